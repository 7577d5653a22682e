#pragma once
// The transfer screen, Form15 "التحويل": stock of several items moved from one
// branch to another. Unlike an invoice, a line moves its item's stock as soon
// as its quantity is confirmed; "حفظ" then appends the transfer record to the
// transfers file. Every stock movement (confirming or confirming again a line,
// removing a confirmed line, cancelling the transfer) and the save is one unit
// of work: it reads the item records it changes inside the unit and moves the
// quantity, so another line or another copy's sale of the same item in between
// is never lost. Stock never stays moved without either a confirmed line on
// the screen or a saved transfer record: each unit that moves a line's stock
// also keeps the confirmed lines in the store (store/pendingtransfer.h), the
// save and "الغاء" clear them, and the next opening in the branch of a copy
// that died with lines confirmed shows them back, to save or to cancel. One
// copy at a time holds a branch's transfer screen.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/linegrid.h"
#include "common/screenhost.h"
#include "store/datafiles.h"
#include "store/pendingtransfer.h"
#include "store/workcontext.h"

namespace zandrel {

// The highest branch number: the last of an item's branch columns.
inline constexpr int kHighestBranch = kBranchColumns - 1;

inline constexpr const char* kBranchNumberMessage = "ادخل رقم الفرع";
inline constexpr const char* kSameBranchMessage = "نفس الفرع";
inline constexpr const char* kPermitNumberInvalidMessage = "رقم الاذن غير صحيح";
// The entry row's item number was changed after its lookup.
inline constexpr const char* kLineItemChangedMessage = "dd";
inline constexpr const char* kUnsavedTransferQuestion = "التحويل غير محفوظ، هل تريد حفظه؟";
// Said when the screen opens on confirmed lines that were neither saved as a
// transfer nor cancelled: a copy that stopped, or a screen closed while the
// server was out of reach.
inline constexpr const char* kPendingLinesShownMessage =
    "اصناف تحويل لم يحفظ، نقل مخزونها قبل ان تغلق شاشة التحويل: احفظ التحويل او الغه";
inline constexpr const char* kPendingLinesDamagedMessage =
    "اصناف تحويل لم يحفظ في هذا الفرع تالفة فلم تعرض: راجع مخزون الاصناف";
// Asked, after the store's own message, when closing the screen (by "الغاء"
// or by the window's close) could reach neither the save nor the move back of
// the lines on the database server.
inline constexpr const char* kCloseUnreachedQuestion =
    "تبقى اصناف التحويل ومخزونها كما حفظت على الخادم اخر مرة، وما بقي منها لم يحفظ ولم يلغ تعرضه شاشة التحويل عند "
    "فتحها من جديد في هذا الفرع لتحفظه او تلغيه. هل تغلق الشاشة؟";

class TransferScreen final : public LineGrid {
public:
    TransferScreen(RecordStore& store, const WorkContext& context, ScreenHost& host);
    // Lets go of the branch's transfer screen.
    ~TransferScreen();
    TransferScreen(const TransferScreen&) = delete;
    TransferScreen& operator=(const TransferScreen&) = delete;

    std::string mh;                             // the logged-in accountant's name
    std::array<std::string, 2> tf;              // the from-branch and the to-branch as typed
    std::array<bool, 2> tfEnabled{true, true};  // a confirmed branch is disabled
    // Element 0: the date; element 1: the transfer date (both the working date).
    std::array<std::string, 2> td, tm, ty;
    std::string rf;               // the permit number
    std::string gf;               // the notes, stored as their value
    std::int16_t fromBranch = 0;  // 0 until confirmed
    std::int16_t toBranch = 0;
    // The stored lines, slots 0 to linesEntered - 1; every slot beyond is
    // empty. The header fields are filled when the transfer is saved. Each
    // stored line moved its quantity in the item record `lineItemRecord`
    // names.
    InvoiceRecord transfer;

    // The date boxes show the working date; none of them is typed into.
    static constexpr bool kTypedDates = false;

    // The screen loads, and shows the lines a copy that died left confirmed
    // in this branch. False (after one message) when no accountant has logged
    // in, his record or the branch's lines cannot be read, or another copy
    // holds the branch's transfer screen; the screen must then close.
    bool open();

    void confirmBranch(int box);  // Enter in tf(box)
    // Enter in td(1), tm(1), ty(1), rf or gf: the focus moves along the path.
    void enterIn(const std::string& control);
    void lookUpItem();       // Enter in no(19)
    void commitLine();       // Enter in km(19)
    void loadLine(int row);  // a click on nl(row), row 0 to 18
    void deleteLine();       // a click on nl(19)
    void saveTransfer();     // "حفظ"
    // "الغاء": the lines' stock moves back and the screen closes.
    void cancelTransfer();
    // The window is closed: unsaved lines are saved or moved back first, as
    // the user answers; Cancel keeps the screen open.
    //
    // When the database server cannot be reached, the lines can be neither
    // saved nor moved back, and a screen that waited for either could never
    // close. Both closings then say what stays on the server and close when
    // the user says so, having acted on no line.
    void closeWindow();

private:
    // The item that the entry row's lookup found (or that a line taken back
    // into the entry row moved): confirming the quantity moves this item.
    struct FoundItem {
        std::int32_t itemRecord = 0;
        std::int32_t code = 0;
        std::string name;
        double fromStock = 0;  // as shown in nx1(19) and nx2(19)
        double toStock = 0;
    };

    InvoiceRecord& lineRecord() override { return transfer; }
    std::span<const FigureColumn> figureColumns() const override { return figures_; }
    // A save or a move back whose failure is that the server could not be
    // reached puts the failure in `unreached`, when given, instead of showing
    // it.
    bool save(Status* unreached = nullptr);
    // The screen's confirmed lines as the store keeps them.
    PendingTransfer pendingLines() const;
    // Keeps `lines` as the branch's confirmed lines, inside the running unit.
    Status keepLines(const PendingTransfer& lines);
    // Takes `lines` as the screen's stored lines.
    void takeLines(const PendingTransfer& lines);
    // Takes over the lines a copy that died left in the branch.
    void showPendingLines(const PendingTransfer& lines);
    // Moves `quantity` of the item in record `itemRecord` from the
    // from-branch to the to-branch (a negative quantity moves it back), read
    // and written inside the running unit of work.
    Status moveStock(std::int32_t code, std::int32_t itemRecord, double quantity);
    // Moves stored line `line`'s quantity back, inside the running unit.
    Status moveLineBack(int line);
    // Moves the stock of every stored line back, in one unit of work.
    Status moveAllBack();
    void clearLines();
    void emptyEntryRow();
    bool readStatus(const Status& status, Status* unreached = nullptr);
    // After `failure`, the server out of reach: closes the screen when the
    // user says so.
    void closeUnreached(const Status& failure);

    // The line figure each column shows: nx1 and nx2 the item's stock in the
    // from-branch and the to-branch before the move, km the quantity moved,
    // nx3 and nx4 the two stocks after it.
    const std::array<FigureColumn, 5> figures_{
        {{nx1, kFromBefore}, {nx2, kToBefore}, {nx3, kFromAfter}, {nx4, kToAfter}, {km, kMoved}}};

    RecordStore& store_;
    const WorkContext& context_;
    ScreenHost& host_;
    std::optional<FoundItem> found_;
    bool holdsBranch_ = false;
};

}  // namespace zandrel
