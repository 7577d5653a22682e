#pragma once
// The item card (Form6). Items are found by code through the item index.
// Every save appends a whole new record and points the index at it; the
// record it replaces, read inside the save's unit, stays in the file, and
// everything the user did not type on the card (the other branches' figures,
// the movements, the figures postings keep) is carried over from it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/screenhost.h"
#include "common/shownboxes.h"
#include "store/datafiles.h"
#include "store/workcontext.h"

namespace zandrel {

class ItemCardScreen {
public:
    static constexpr int kShownBranches = 10;  // gn1(0..9): stock of branches 1 to 10
    // The rows of gn the user types in; the others are read-only.
    static constexpr std::array<int, 5> kTypedRows{0, 1, 10, 12, 13};
    static bool isTypedRow(int row);
    // Beside the figures the user types only the stock category number
    // `ms1(3)`: the suppliers' names `ms` and numbers `ms1(0..2)`, and the
    // expiry date `td`, `tm`, `ty`, are shown, not typed.
    static bool isTypedMs1(int i) { return i == 3; }
    static constexpr bool kTypedMs = false;
    static constexpr bool kTypedExpiry = false;

    ItemCardScreen(RecordStore& store, const WorkContext& context, ScreenHost& host);

    // Fills `co` with the prompt and the category names as stored.
    void load();
    void enterNo();
    // Enter in a supplier's number, ms1(0) to ms1(2): its name, from the
    // suppliers file, and the focus on.
    void enterMs1(int i);
    // Enter in nx, gn, ms1(3), td(0), tm(0), ty(0) or dem: the focus moves
    // along the card's path.
    void enterIn(const std::string& control);
    void save();
    // Command2: the codes of the index in use, into `li`, which shows.
    void showCodeList();
    void clickCode(int line);
    // The mouse over `Im`.
    void hideCodeList();
    // Command3: the movement inquiry of the item last brought up.
    void showMovements();

    std::string no;                  // the item code
    std::array<std::string, 3> nx;   // the name, then two other names
    std::vector<std::string> co;     // entry 0 the prompt, entry k category record k
    int coIndex = -1;                // the selected entry; -1 none
    std::array<std::string, 19> gn;  // the figures of the current branch, by FigureRow
    // gn1(10), the eleventh line of the branch table, is only ever cleared.
    std::array<std::string, 11> gn1;  // the stock of branches 1 to 10
    std::array<std::string, 4> ms;    // the suppliers' names; ms(3) the stock category
    std::array<std::string, 4> ms1;   // their numbers; ms1(3) the stock category's number
    std::string td;                   // the expiry date: day,
    std::string tm;                   // month
    std::string ty;                   // and year
    std::string dem;                  // the notes
    std::string lf;                   // the record the last save appended
    std::vector<std::int32_t> li;     // the codes in use, as the code list shows them
    bool liVisible = false;           // the code list shows
    // The item number handed to the movement inquiry (its label `sn`).
    std::string sn;

private:
    // What a save takes from the card, converted to the fields it fills.
    struct CardValues {
        std::int32_t code = 0;
        std::int16_t categoryRecord = 0;
        std::array<std::int32_t, 4> supplierNumbers{};
        std::int16_t day = 0, month = 0, year = 0;
        std::array<double, kFigureRows> figures{};
    };
    // The check step of a save: the card's texts converted, each refusal with
    // its message; empty after a message, and nothing is read or written.
    std::optional<CardValues> takeCardValues() const;
    // The write step: inside one unit, the item looked up by its code, then
    // its record appended at the fresh count (`n`) and the index pointed at it.
    Status writeCard(const CardValues& values, std::int32_t& n);
    // The boxes the user types, in one order: nx(0..2), co, the typed rows
    // of gn, ms1(3), dem.
    std::vector<std::string> typedBoxes() const;
    static constexpr std::size_t kCoBox = 3;                    // co's place among them
    static constexpr std::size_t kFirstFigureBox = kCoBox + 1;  // gn(kTypedRows[0])'s
    // Whether the user chose another category since the lookup of `code`.
    bool categoryTyped(std::int32_t code) const;
    // The working record's fields from the card, over the record read inside
    // the unit. A new item takes every box as the card shows it. A stored
    // item takes only the boxes the user can type, and of those, when the
    // card brought the item up, only the ones changed since: every other
    // field, the figures postings and transfers keep included, stays as the
    // file holds it now, whatever another copy saved after the lookup.
    void fillRecord(ItemRecord& working, bool stored, const CardValues& values, std::int16_t categoryRecord,
                    const CategoryRecord& category) const;
    int branch() const;
    void fillFrom(const ItemRecord& record);
    void clearCard();

    RecordStore& store_;
    const WorkContext& context_;
    ScreenHost& host_;
    ShownBoxes shown_;  // by item code
};

}  // namespace zandrel
