#pragma once
// A text that a screen shows in one control and rewrites with every record
// it steps to, kept in room of its own: a record's figures, numbers and names
// are written straight into it, with no string assigned, grown or copied on
// the way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace zandrel {

template <std::size_t Room>
class ShownText {
    static_assert(Room <= 255, "the length is kept in one byte");

public:
    ShownText() = default;
    explicit ShownText(std::string_view text) { assign(text); }

    std::string_view view() const { return {text_.data(), size_}; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    bool empty() const { return size_ == 0; }

    // The room, for a writer that writes up to Room characters and returns
    // where they end; `end` takes that end as the text's.
    char* room() { return text_.data(); }
    void end(const char* at) { size_ = static_cast<std::uint8_t>(at - text_.data()); }
    // A text that has room, cut to it when it has not.
    void assign(std::string_view text) { size_ = static_cast<std::uint8_t>(text.copy(text_.data(), Room)); }

    friend bool operator==(const ShownText& shown, std::string_view text) { return shown.view() == text; }
    friend std::ostream& operator<<(std::ostream& out, const ShownText& shown) { return out << shown.view(); }

private:
    std::uint8_t size_ = 0;
    std::array<char, Room> text_;
};

}  // namespace zandrel
