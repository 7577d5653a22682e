#pragma once
// What a record screen's typed boxes showed when it brought up a stored
// record, so that its save writes onto the record read inside its unit only
// the boxes the user changed since. Every other field keeps what the file
// holds at the save, whatever another copy of the program saved after the
// screen read the record: the totals postings and settlements keep, the
// movements, and what another user changed in a box this user left alone.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zandrel {

class ShownBoxes {
public:
    // The boxes, in the screen's own order, as bringing up record `number`
    // filled them.
    void remember(std::int32_t number, std::vector<std::string> boxes) {
        number_ = number;
        boxes_ = std::move(boxes);
    }
    void forget() {
        number_ = 0;
        boxes_.clear();
    }
    // Whether box `i`, now holding `now`, goes into record `number`: always
    // when the screen did not bring that record up (a new record), else when
    // the box changed since.
    bool typed(std::int32_t number, std::size_t i, const std::string& now) const {
        return number == 0 || number != number_ || i >= boxes_.size() || boxes_[i] != now;
    }

private:
    std::int32_t number_ = 0;
    std::vector<std::string> boxes_;
};

}  // namespace zandrel
