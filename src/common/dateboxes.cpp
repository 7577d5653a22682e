/*
 * Carries Hijri dates between three text boxes and numbers: reading takes the boxes in the order
 * day, month, year and stops at the first that fails, and showing fills them from the context's
 * date text.
 */
#include "common/dateboxes.h"

#include "store/hijri.h"
#include "store/number.h"

namespace zandrel {

std::optional<BoxedDate> readDateBoxes(const std::string& day, const std::string& month, const std::string& year,
                                       DateRule rule, DateBox* refused) {
    const auto refuse = [refused](DateBox box) -> std::optional<BoxedDate> {
        if (refused) *refused = box;
        return std::nullopt;
    };
    const std::optional<std::int16_t> d = toInt16(boxValue(day));
    if (!d) return refuse(DateBox::Day);
    const std::optional<std::int16_t> m = toInt16(boxValue(month));
    if (!m) return refuse(DateBox::Month);
    const std::optional<std::int16_t> y = toInt16(boxValue(year));
    if (!y) return refuse(DateBox::Year);
    const BoxedDate date{*d, *m, *y};
    if (rule == DateRule::Fits) return date;
    // Three zeros stand for no date here; 0, 0, 5 goes on to the check below.
    if (rule == DateRule::RealOrNone && date.day == 0 && date.month == 0 && date.year == 0) return date;
    // Numbers that together make no date are blamed on the day box, whichever part is wrong.
    if (!typedHijriDate(boxValue(day), boxValue(month), boxValue(year))) return refuse(DateBox::Day);
    return date;
}

void showWorkingDate(const WorkContext& context, std::string& day, std::string& month, std::string& year) {
    const std::optional<HijriDate> date = parseHijriText(context.dateText);
    // Text that does not parse leaves the boxes as they were.
    if (!date) return;
    day = std::to_string(date->day);
    month = std::to_string(date->month);
    year = std::to_string(date->year);
}

}  // namespace zandrel
