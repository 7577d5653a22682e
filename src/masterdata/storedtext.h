#pragma once
// Texts put into boxes as the record holds them: decoded, with the trailing
// blanks that fill the field (the save trims them again).

#include <string>
#include <string_view>

#include "store/text.h"

namespace zandrel {

template <std::size_t N>
std::string storedText(const FixedText<N>& text) {
    return fromWindows1256(std::string_view(reinterpret_cast<const char*>(text.bytes.data()), N));
}

// A typed text as it reads back once stored: trimmed and passed through the
// code page, so that a search compares it with stored names on equal terms.
inline std::string asStoredForm(std::string_view typed) { return fromWindows1256(toWindows1256(trimBlanks(typed))); }

}  // namespace zandrel
