#pragma once
// Who works, where and on which day: set by the login and the branch choice,
// read by every screen that saves.

#include <cstdint>
#include <string>

#include "store/hijri.h"

namespace zandrel {

struct WorkContext {
    std::int32_t accountantNumber = 0;  // record number in the accountants file; 0 before a login
    std::int32_t branchNumber = 0;      // 1 to 4 after a login; 0 before
    std::string dateText;               // "yyyy/mm/dd" and four blanks, Hijri

    bool loggedIn() const { return accountantNumber >= 1 && branchNumber >= 1; }
};

// "yyyy/mm/dd    ": the fourteen characters of a working date.
inline std::string workingDateText(const std::string& yyyymmdd) { return yyyymmdd + "    "; }

// The working date as the day count that save stamps carry; 0 when the text
// is not a date (the login only ever sets a real one).
inline double workingDayCount(const WorkContext& context) { return dayCountFromText(context.dateText).value_or(0.0); }

// The save stamp a saved record carries: who saved it, in which branch, on
// which working day.
template <class Record>
void stampSave(Record& record, const WorkContext& context) {
    record.savedBy = context.accountantNumber;
    record.savedInBranch = context.branchNumber;
    record.savedOn = workingDayCount(context);
}

}  // namespace zandrel
