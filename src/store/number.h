#pragma once
// Numbers as the screens read, round and show them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zandrel {

// The value of a box: leading blanks skipped, the longest leading decimal
// number (sign, digits, fraction, exponent) taken, 0 when there is none.
// Arabic-Indic digits and the Arabic decimal separator count as digits.
double boxValue(std::string_view text);

// To the nearest whole number, an exact half to the even neighbour.
double roundHalfEven(double value);

// Rounds half to even and checks the range of the field; empty when the value
// (or a NaN or infinity) does not fit.
std::optional<std::int16_t> toInt16(double value);
std::optional<std::int32_t> toInt32(double value);

// Rounds to two decimals as the money form shows them: on the value's
// shortest decimal text, an exact half away from zero (1234.567 gives
// 1234.57, 1.345 gives 1.35), so a stored average is the one the screen showed.
double roundToCents(double value);

// The shortest positional text that reads back as the same double, without
// grouping: "3", "12.5", "-2", "100000", "0.0001"; negative zero is "0".
// Magnitudes from kPlainFormLargest up and below kPlainFormSmallest keep the
// shortest text, exponent and all ("1e+21"); they too read back exactly.
inline constexpr double kPlainFormLargest = 1e15;
inline constexpr double kPlainFormSmallest = 1e-6;
std::string plainForm(double value);

// "##,##0.00": 1234.5 gives "1,234.50", -0.5 gives "-0.50".
std::string moneyForm(double value);

}  // namespace zandrel
