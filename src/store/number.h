#pragma once
// Numbers as the screens read, round and show them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zandrel {

// The value of a box: leading blanks skipped, the longest leading decimal
// number (sign, digits, fraction, exponent) taken, 0 when there is none.
// Arabic-Indic digits and the Arabic decimal separator count as digits. The
// marks that show nothing (bidi marks, zero-width characters, the byte-order
// mark) are passed over wherever they stand in the number, and a no-break
// space counts as a blank, so the value is that of the digits the box shows.
double boxValue(std::string_view text);

// To the nearest whole number, an exact half to the even neighbour.
double roundHalfEven(double value);

// Rounds half to even and checks the range of the field; empty when the value
// (or a NaN or infinity) does not fit.
std::optional<std::int16_t> toInt16(double value);
std::optional<std::int32_t> toInt32(double value);

// A quantity, price or amount a user types is below this magnitude: past it a
// figure no longer holds a cent exactly, and a move added to a stored figure
// and taken back again may not give the stored figure.
inline constexpr double kTypedFigureLimit = 1e15;
// Whether `figure` is one a user may type: finite and below the limit.
bool typedFigureFits(double figure);
// Whether `change` may be added to the stored `figure`: it fits as typed, so
// does the sum, and taking `change` off the sum again gives back `figure` as
// every screen shows it (to 15 significant digits), so that a move can be
// undone and below the limit no part of the change is lost. The last bit of a fraction (4 +
// 0.1 − 0.1 is 4.000000000000001) is not a loss: no screen or total shows it.
bool addsExactly(double figure, double change);

// Rounds to two decimals as the money form shows them: on the value's
// shortest decimal text, an exact half away from zero (1234.567 gives
// 1234.57, 1.345 gives 1.35), so a stored average is the one the screen showed.
double roundToCents(double value);

// The value rounded to 15 significant digits, the precision a spreadsheet
// shows, written as its shortest positional text without grouping: "3",
// "12.5", "-2", "100000", "0.0001"; 67.19999999999999 gives "67.2" and
// 0.30000000000000004 gives "0.3"; negative zero is "0". Magnitudes from
// kPlainFormLargest up and below kPlainFormSmallest (after the rounding) keep
// an exponent ("1e+21"). The text reads back (boxValue) as the rounded value,
// so what a screen stores from a box is what the box showed.
inline constexpr double kPlainFormLargest = 1e15;
inline constexpr double kPlainFormSmallest = 1e-6;
inline constexpr int kPlainFormDigits = 15;
std::string plainForm(double value);
// The plain form written at `out`, which has room for kPlainFormMaxChars
// characters; returns where it ends. For the screens and files that write
// many figures without a string each.
inline constexpr std::size_t kPlainFormMaxChars = 32;
char* writePlainForm(double value, char* out);
// The plain form as the rounding to fifteen digits writes it, without the
// shortcuts writePlainForm takes for whole numbers and short decimals: the
// same text for every value.
char* writeRoundedPlainForm(double value, char* out);
// A whole number's decimal digits, with a sign when it is negative, written
// at `out`, which has room for kWholeNumberMaxChars characters; returns where
// they end.
inline constexpr std::size_t kWholeNumberMaxChars = 20;
char* writeWholeNumber(std::int64_t value, char* out);
// The plain form, and a whole number's decimal digits, into `out` in the room
// it has: a screen that shows a record's figures in the same strings each
// time builds none.
void assignPlainForm(std::string& out, double value);
void assignWholeNumber(std::string& out, std::int64_t value);

// The value a box shows for `value` in plain form: boxValue(plainForm(value));
// a value that is not finite is returned as it is. A figure the logic
// computes and stores (a line total) is stored as shown.
double shownValue(double value);

// "##,##0.00": 1234.5 gives "1,234.50", -0.5 gives "-0.50".
std::string moneyForm(double value);

}  // namespace zandrel
