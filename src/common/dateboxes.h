#pragma once
// The day, month and year boxes of the screens that type a date: the one way
// a typed date is read before a record keeps it, and the one way the working
// date is shown in them.

#include <cstdint>
#include <optional>
#include <string>

#include "store/workcontext.h"

namespace zandrel {

// A date as records keep it: three 16-bit numbers.
struct BoxedDate {
    std::int16_t day = 0;
    std::int16_t month = 0;
    std::int16_t year = 0;
};

enum class DateBox { Day, Month, Year };

// What the three boxes must hold.
enum class DateRule {
    Fits,        // numbers that fit their fields: a date shown from a record, not typed
    Real,        // a real date of the Hijri calendar: every date a save stores
    RealOrNone,  // a real date, or all three 0 (empty boxes): "no date"
};

// The three boxes' values as the numbers a record keeps; empty when one of
// them does not fit, or when they break `rule`, and then `refused`, when
// given, names the box at fault: the first box that does not fit, or the day
// box for a date that is not real.
std::optional<BoxedDate> readDateBoxes(const std::string& day, const std::string& month, const std::string& year,
                                       DateRule rule, DateBox* refused = nullptr);

// The working date's day, month and year into three boxes; the boxes stay as
// they are when the working date is not a date.
void showWorkingDate(const WorkContext& context, std::string& day, std::string& month, std::string& year);

}  // namespace zandrel
