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
#include <functional>
#include <optional>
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
inline constexpr const char* kPendingLinesShownMessage =
    "اصناف تحويل لم يحفظ، نقل مخزونها قبل ان يتوقف البرنامج: احفظ التحويل او الغه";
inline constexpr const char* kPendingLinesDamagedMessage =
    "اصناف تحويل لم يحفظ في هذا الفرع تالفة فلم تعرض: راجع مخزون الاصناف";

class TransferScreen {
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
    std::string rf;  // the permit number
    std::string gf;  // the notes, stored as their value
    // The controls of the twenty rows, indexed by row; row 19 is the entry row.
    std::array<std::string, kGridRows> nl, no, nx, nx1, nx2, km, nx3, nx4;
    bool km19Enabled = false;
    int scrollPosition = 0;  // the value of `V`, the slot shown in display row 0
    std::string asn = "0";   // the number of lines

    std::int16_t fromBranch = 0;  // 0 until confirmed
    std::int16_t toBranch = 0;
    // The stored lines, slots 0 to linesEntered - 1; every slot beyond is
    // empty. The header fields are filled when the transfer is saved.
    InvoiceRecord transfer;
    std::int16_t linesEntered = 0;
    // The item record each stored line moved its quantity in.
    std::array<std::int32_t, kInvoiceLines> lineItemRecord{};

    // Only the entry row's boxes are typed into; the display rows show the
    // stored lines.
    static bool isTypedRow(int row) { return row == kEntryRow; }
    // The date boxes show the working date; none of them is typed into.
    static constexpr bool kTypedDates = false;

    // The slot shown in the entry row: `nl(19)` minus 1.
    int currentLine() const;

    // The screen loads, and shows the lines a copy that died left confirmed
    // in this branch. False (after one message) when no accountant has logged
    // in, his record or the branch's lines cannot be read, or another copy
    // holds the branch's transfer screen; the screen must then close.
    bool open();

    void confirmBranch(int box);  // Enter in tf(box)
    // Enter in td(1), tm(1), ty(1), rf or gf: the focus moves along the path.
    void enterIn(const std::string& control);
    void lookUpItem();         // Enter in no(19)
    void commitLine();         // Enter in km(19)
    void loadLine(int row);    // a click on nl(row), row 0 to 18
    void deleteLine();         // a click on nl(19)
    void scrollTo(int value);  // a change of `V`
    void showLines();
    void saveTransfer();    // "حفظ"
    void cancelTransfer();  // "الغاء"
    // The window is closed: unsaved lines are saved or moved back first, as
    // the user answers; Cancel keeps the screen open.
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

    bool save();
    // The screen's confirmed lines as the store keeps them.
    PendingTransfer pendingLines() const;
    // Keeps `lines` as the branch's confirmed lines, inside the running unit.
    Status keepLines(const PendingTransfer& lines);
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
    // The line figures each column of the grid shows.
    std::array<FigureColumn, 5> figureColumns();
    bool readStatus(const Status& status);

    RecordStore& store_;
    const WorkContext& context_;
    ScreenHost& host_;
    std::optional<FoundItem> found_;
    bool holdsBranch_ = false;
};

}  // namespace zandrel
