#include "store/number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace zandrel {
namespace {

// Reads one digit at text[i] (ASCII, Arabic-Indic U+0660..0669 or extended
// Arabic-Indic U+06F0..06F9), advancing i past it.
bool takeDigit(std::string_view text, std::size_t& i, char& digit) {
    if (i >= text.size()) return false;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= '0' && c <= '9') {
        digit = static_cast<char>(c);
        ++i;
        return true;
    }
    if (i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if ((c == 0xD9 && next >= 0xA0 && next <= 0xA9) || (c == 0xDB && next >= 0xB0 && next <= 0xB9)) {
            digit = static_cast<char>('0' + (next & 0x0F));
            i += 2;
            return true;
        }
    }
    return false;
}

bool takeDecimalPoint(std::string_view text, std::size_t& i) {
    if (i < text.size() && text[i] == '.') {
        ++i;
        return true;
    }
    if (text.substr(i, 2) == "\xD9\xAB") {  // U+066B Arabic decimal separator
        i += 2;
        return true;
    }
    return false;
}

// A decimal number as its digits: sign, integer digits, fraction digits.
struct DecimalText {
    bool negative = false;
    std::string whole;
    std::string fraction;
};

// The shortest decimal digits of a finite value, in positional notation.
DecimalText decimalDigits(double value) {
    std::array<char, 400> buffer;
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed).ptr;
    std::string_view text(buffer.data(), end - buffer.data());
    DecimalText d;
    if (!text.empty() && text[0] == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    d.whole = std::string(text.substr(0, point));
    if (point != std::string_view::npos) d.fraction = std::string(text.substr(point + 1));
    return d;
}

// Rounds the decimal digits to two fraction digits, an exact half away from
// zero, as the money form shows amounts.
void roundToTwoDecimals(DecimalText& d) {
    d.fraction.resize(std::max<std::size_t>(d.fraction.size(), 2), '0');
    const std::string rest = d.fraction.substr(2);
    d.fraction.resize(2);
    if (rest.empty() || rest[0] < '5') return;
    std::string digits = d.whole + d.fraction;
    std::size_t k = digits.size();
    while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
    if (k == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[k - 1];
    d.whole = digits.substr(0, digits.size() - 2);
    d.fraction = digits.substr(digits.size() - 2);
}

double readDecimal(const DecimalText& d) {
    const std::string text = (d.negative ? "-" : "") + d.whole + "." + d.fraction;
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

double boxValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;

    // The number is copied in ASCII so that from_chars reads it exactly and
    // without regard to the locale.
    std::string ascii;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (negative) ascii += '-';
    bool anyDigit = false;
    // Decimal position of the first significant digit, used only to tell an
    // overflow from an underflow.
    long magnitude = 0;
    bool significant = false;
    char digit;
    while (takeDigit(text, i, digit)) {
        ascii += digit;
        anyDigit = true;
        if (digit != '0') significant = true;
        if (significant) ++magnitude;
    }
    if (takeDecimalPoint(text, i)) {
        ascii += '.';
        while (takeDigit(text, i, digit)) {
            ascii += digit;
            anyDigit = true;
            if (digit != '0') significant = true;
            if (!significant) --magnitude;
        }
    }
    if (!anyDigit) return 0;

    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        bool exponentDigit = false;
        long exponentValue = 0;
        while (takeDigit(text, j, digit)) {
            exponent += digit;
            exponentDigit = true;
            if (exponentValue < 100000) exponentValue = exponentValue * 10 + (digit - '0');
        }
        if (exponentDigit) {
            ascii += exponent;
            magnitude += exponent[1] == '-' ? -exponentValue : exponentValue;
        }
    }

    double value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -value : value;
    }
    return value;
}

double roundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    // Exact for every finite double: value - floor(value) loses no bits.
    const double below = std::floor(value);
    const double rest = value - below;
    double rounded = below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded = below + 1.0;
    return rounded == 0.0 ? std::copysign(0.0, value) : rounded;
}

std::optional<std::int16_t> toInt16(double value) {
    const double rounded = roundHalfEven(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::optional<std::int32_t> toInt32(double value) {
    const double rounded = roundHalfEven(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

// Works on the shortest decimal text of the value, so that a value typed as
// 1.335 is rounded as the decimal 1.335 rather than as its binary neighbour
// 1.33499999999999996447.
double roundToCents(double value) {
    if (!std::isfinite(value)) return value;
    DecimalText d = decimalDigits(value);
    roundToTwoDecimals(d);
    return readDecimal(d);
}

namespace {

// The shortest positional text of `value`, not a whole number, written at
// `out` when its digits without the point make a number below 2^40 (thirteen
// digits at the most): with k decimals, the nearest number of k decimals is
// m / 10^k, and its text reads back as `value` exactly when that quotient,
// rounded as a division of two exact doubles is, equals `value`. Below 2^40
// the product value × 10^k is within far less than a half of m, so m is the
// only candidate, and the first k that reads back gives the fewest digits,
// which is the text the shortest conversion writes. Null past 2^40.
char* shortDecimalText(double value, char* out) {
    constexpr double kPowersOfTen[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                       1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
    const double magnitude = std::fabs(value);
    for (int k = 1; k < static_cast<int>(std::size(kPowersOfTen)); ++k) {
        const double scaled = magnitude * kPowersOfTen[k];
        if (scaled >= 0x1p40) return nullptr;
        const double m = std::nearbyint(scaled);
        if (m / kPowersOfTen[k] != magnitude) continue;
        char digits[16];
        char* digitsEnd = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(m)).ptr;
        const int count = static_cast<int>(digitsEnd - digits);
        if (value < 0) *out++ = '-';
        if (count <= k) {
            *out++ = '0';
            *out++ = '.';
            out = std::fill_n(out, k - count, '0');
            return std::copy(digits, digitsEnd, out);
        }
        out = std::copy(digits, digitsEnd - k, out);
        *out++ = '.';
        return std::copy(digitsEnd - k, digitsEnd, out);
    }
    return nullptr;
}

}  // namespace

// Fifteen significant digits are the most that every double keeps through a
// decimal text and back, so the rounded value's shortest text has at most
// fifteen digits. Positional digits for every magnitude a shop figure takes;
// to_chars alone would pick the shorter "1e+05" for 100000. Only magnitudes
// the fixed form would spell with long runs of zeros keep the exponent.
char* writePlainForm(double value, char* out) {
    char* const last = out + kPlainFormMaxChars;
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    if (!std::isfinite(value)) return std::to_chars(out, last, value).ptr;
    // Most figures are whole numbers or have a few decimals, and need no
    // rounding: a whole number below kPlainFormLargest has fifteen digits at
    // the most, and so has a short decimal number.
    if (std::fabs(value) >= kPlainFormSmallest && std::fabs(value) < kPlainFormLargest) {
        if (value == std::trunc(value)) return std::to_chars(out, last, static_cast<std::int64_t>(value)).ptr;
        if (char* end = shortDecimalText(value, out)) return end;
    }
    // Scientific with fifteen digits is the longest text written here (23
    // characters); the rounded value's own text is no longer.
    const char* end = std::to_chars(out, last, value, std::chars_format::scientific, kPlainFormDigits - 1).ptr;
    double rounded = value;
    std::from_chars(out, end, rounded);
    const double magnitude = std::fabs(rounded);
    const bool positional = magnitude >= kPlainFormSmallest && magnitude < kPlainFormLargest;
    return positional ? std::to_chars(out, last, rounded, std::chars_format::fixed).ptr
                      : std::to_chars(out, last, rounded).ptr;
}

std::string plainForm(double value) {
    char buffer[kPlainFormMaxChars];
    return std::string(buffer, writePlainForm(value, buffer));
}

void assignPlainForm(std::string& out, double value) {
    char buffer[kPlainFormMaxChars];
    out.assign(buffer, writePlainForm(value, buffer));
}

void assignWholeNumber(std::string& out, std::int64_t value) {
    char buffer[24];
    out.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// A value that is not finite stays so, for the step's own check to refuse.
// A whole number or a short decimal number is written as its shortest text,
// which reads back as the value itself, so only the others are written and
// read back.
double shownValue(double value) {
    if (!std::isfinite(value)) return value;
    if (value == 0) return 0.0;
    const double magnitude = std::fabs(value);
    char buffer[kPlainFormMaxChars];
    if (magnitude >= kPlainFormSmallest && magnitude < kPlainFormLargest &&
        (value == std::trunc(value) || shortDecimalText(value, buffer) != nullptr))
        return value;
    return boxValue(std::string_view(buffer, writePlainForm(value, buffer)));
}

// The same two decimals as roundToCents, grouped (0.005 gives "0.01").
std::string moneyForm(double value) {
    if (!std::isfinite(value)) return plainForm(value);
    DecimalText d = decimalDigits(value);
    roundToTwoDecimals(d);
    std::string out;
    if (d.negative &&
        (d.whole.find_first_not_of('0') != std::string::npos || d.fraction.find_first_not_of('0') != std::string::npos))
        out += '-';
    for (std::size_t k = 0; k < d.whole.size(); ++k) {
        if (k > 0 && (d.whole.size() - k) % 3 == 0) out += ',';
        out += d.whole[k];
    }
    out += '.';
    out += d.fraction;
    return out;
}

bool typedFigureFits(double figure) { return std::isfinite(figure) && std::fabs(figure) < kTypedFigureLimit; }

bool addsExactly(double figure, double change) {
    const double sum = figure + change;
    return typedFigureFits(change) && std::isfinite(figure) && typedFigureFits(sum) &&
           plainForm(sum - change) == plainForm(figure);
}

}  // namespace zandrel
