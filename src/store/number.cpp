#include "store/number.h"

#include "store/bytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace zandrel {
namespace {

// The length of the mark at text[i] that shows nothing, 0 when there is
// none: a box shows a pasted or typed amount with such marks as the same
// digits without them (zero-width space, joiners, left-to-right and
// right-to-left marks, embeddings and isolates, the Arabic letter mark, the
// byte-order mark).
std::size_t invisibleMarkAt(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0; };
    if (at(0) == 0xD8 && at(1) == 0x9C) return 2;                   // U+061C
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return 3;  // U+FEFF
    if (at(0) != 0xE2) return 0;
    if (at(1) == 0x80 && ((at(2) >= 0x8B && at(2) <= 0x8F) || (at(2) >= 0xAA && at(2) <= 0xAE))) return 3;
    if (at(1) == 0x81 && at(2) >= 0xA6 && at(2) <= 0xA9) return 3;  // U+2066..2069
    return 0;
}

void skipInvisibleMarks(std::string_view text, std::size_t& i) {
    while (const std::size_t length = invisibleMarkAt(text, i)) i += length;
}

// The length of the blank at text[i], 0 when there is none: a space, a tab,
// a no-break space (U+00A0, U+202F) or a mark that shows nothing.
std::size_t blankAt(std::string_view text, std::size_t i) {
    if (i >= text.size()) return 0;
    if (text[i] == ' ' || text[i] == '\t') return 1;
    if (text.substr(i, 2) == "\xC2\xA0") return 2;
    if (text.substr(i, 3) == "\xE2\x80\xAF") return 3;
    return invisibleMarkAt(text, i);
}

// Reads one digit at text[i] (ASCII, Arabic-Indic U+0660..0669 or extended
// Arabic-Indic U+06F0..06F9), advancing i past it. The invisible marks before
// it are passed over even when no digit follows, so that what comes after
// the number (a point, an exponent) is read from past them.
bool takeDigit(std::string_view text, std::size_t& i, char& digit) {
    skipInvisibleMarks(text, i);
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
    skipInvisibleMarks(text, i);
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
    while (const std::size_t length = blankAt(text, i)) i += length;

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
        skipInvisibleMarks(text, j);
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

constexpr double kPowersOfTen[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                   1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

// A number of `decimals` decimals as its digits without the point.
struct ShortDecimal {
    std::uint64_t digits = 0;
    int decimals = 0;
};

// A positive finite double as mantissa / 2^shift, the mantissa with its
// leading bit.
struct Binary {
    std::uint64_t mantissa = 0;
    int shift = 0;
    bool powerOfTwo = false;
};

Binary binaryOf(double magnitude) {
    constexpr std::uint64_t kFractionBits = (std::uint64_t{1} << 52) - 1;
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto fraction = bits & kFractionBits;
    return {fraction | (std::uint64_t{1} << 52), 1075 - static_cast<int>(bits >> 52), fraction == 0};
}

// Whether the binary value, below 2^52, is a whole number.
bool isWhole(const Binary& b) {
    return b.shift <= 0 || (b.shift < 64 && (b.mantissa & ((std::uint64_t{1} << b.shift) - 1)) == 0);
}

// The nearest whole number to `scaled`, which is below 2^40: a candidate,
// checked by the caller, so a tie may go either way.
std::uint64_t nearestWhole(double scaled) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled + 0.5));
}

// Whether the value (not a whole number, from 2^-7 up) is the double nearest
// to a number of two decimals, m / 100, and if so m: in whole numbers, with
// the value as mantissa / 2^shift, m × 2^shift is within 50 of 100 × mantissa
// (within 25 below a power of two, where the step below is half the step
// above). A number of two decimals is never halfway between two doubles
// (when m / 100 has as few bits as a midpoint it is a double itself), so
// no tie is to be broken.
bool nearestHundredths(const Binary& b, std::uint64_t& m) {
    if (b.shift < 1 || b.shift > 59) return false;
    const std::uint64_t scaled = b.mantissa * 100;  // below 2^60
    m = (scaled + (std::uint64_t{1} << (b.shift - 1))) >> b.shift;
    const auto off = static_cast<std::int64_t>(m << b.shift) - static_cast<std::int64_t>(scaled);
    return off < 50 && off > (b.powerOfTwo ? -25 : -50);
}

// Whether `magnitude` (positive, not a whole number) is the double nearest to
// a number of k decimals whose digits without the point make a number below
// 2^40 (thirteen digits at the most), and if so the fewest such decimals:
// with k decimals, the nearest number of k decimals is m / 10^k, and its text
// reads back as `magnitude` exactly when that quotient, rounded as a division
// of two exact doubles is, equals `magnitude`. Below 2^40 the product
// magnitude × 10^k is within far less than a half of m, so m is the only
// candidate, and the first k that reads back gives the fewest digits, which
// is the text the shortest conversion writes. Two decimals are tried first,
// the most figures have: when they read back, one decimal does exactly when
// the last digit is 0 (two numbers of two decimals are 0.01 apart, far more
// than a double's step below 2^40 / 100), and when they do not, one does
// not either.
bool findShortDecimal(double magnitude, const Binary& b, ShortDecimal& found) {
    int k = 1;
    if (magnitude * 100 < 0x1p40) {
        std::uint64_t m = 0;
        if (nearestHundredths(b, m)) {
            found = m % 10 == 0 ? ShortDecimal{m / 10, 1} : ShortDecimal{m, 2};
            return true;
        }
        k = 3;
    }
    for (; k < static_cast<int>(std::size(kPowersOfTen)); ++k) {
        const double scaled = magnitude * kPowersOfTen[k];
        if (scaled >= 0x1p40) return false;
        const std::uint64_t m = nearestWhole(scaled);
        if (static_cast<double>(m) / kPowersOfTen[k] == magnitude) {
            found = {m, k};
            return true;
        }
    }
    return false;
}

// Writes the short decimal at `out`, with its sign: the whole part's digits
// (0 when there are none), the point, and the decimals with their leading
// zeros.
char* writeShortDecimal(bool negative, const ShortDecimal& d, char* out, char* last) {
    if (negative) *out++ = '-';
    // One and two decimals, the most figures have, divide by a constant, far
    // quicker than by a power of ten looked up.
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;
    if (d.decimals == 1) {
        whole = d.digits / 10;
        fraction = d.digits % 10;
    } else if (d.decimals == 2) {
        whole = d.digits / 100;
        fraction = d.digits % 100;
    } else {
        const auto scale = static_cast<std::uint64_t>(kPowersOfTen[d.decimals]);
        whole = d.digits / scale;
        fraction = d.digits % scale;
    }
    out = std::to_chars(out, last, whole).ptr;
    *out++ = '.';
    for (int i = d.decimals - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return out + d.decimals;
}

// Figures of at most four decimals below kFourDecimalsBelow, nearly every
// figure a shop stores, are written from whole-number arithmetic alone: the
// test for them has no division, and their digits come eight at a time.
constexpr double kFourDecimalsBelow = 1e8;

// Whether `magnitude` (positive or zero) is below kFourDecimalsBelow and the
// double nearest to a number of four decimals m / 10^4, and if so m. With the
// value as mantissa / 2^shift, m / 10^4 is nearest when m × 2^shift is within
// 5000 of 10^4 × mantissa (2500 below a power of two, where the step below is
// half the step above); both sides are taken over 16, as 10^4 × mantissa has
// no room in 64 bits. No such number is halfway between two doubles below
// 2^48, so there is no tie. From 2^-15 up the shift is below 64 and keeps
// 16 × m × 2^(shift - 4) below 2^64; below it only zero has four decimals.
bool nearestTenThousandths(double magnitude, std::uint64_t& m) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int exponent = static_cast<int>(bits >> 52);
    if (exponent < 1023 - 15 || !(magnitude < kFourDecimalsBelow)) {
        m = 0;
        return bits == 0;
    }
    const std::uint64_t scaled = 625 * (fraction | std::uint64_t{1} << 52);
    const int shift = 1075 - 4 - exponent;
    m = (scaled + (std::uint64_t{1} << (shift - 1))) >> shift;
    // Within 2^(shift - 1) either way, which the difference of the unsigned
    // words holds as a signed one.
    const auto off = static_cast<std::int64_t>((m << shift) - scaled);
    return off <= 312 && off >= (fraction == 0 ? -156 : -312);
}

// Two numbers below 10^4 as four digit characters each, the first number's
// in the low four bytes and each first digit in the lowest byte of its four:
// the halves are split by 100, then each quarter by 10, all in one word. The
// constants divide exactly in that range: n × 10486 / 2^20 is n / 100 below
// 43699, and n × 103 / 2^10 is n / 10 below 179.
std::uint64_t eightDigits(std::uint32_t first, std::uint32_t second) {
    const std::uint64_t halves = first | std::uint64_t{second} << 32;
    const std::uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F'0000007F;
    const std::uint64_t quarters = hundreds | (halves - 100 * hundreds) << 16;
    const std::uint64_t tens = (quarters * 103 >> 10) & 0x000F000F'000F000F;
    return (tens | (quarters - 10 * tens) << 8) | 0x30303030'30303030;
}

// The digits of `whole` (below 10^8), written as eight shifted past their
// leading zeros: eight characters are written, the digits counted.
char* writeWholeDigits(std::uint32_t whole, char* out) {
    const std::uint64_t digits = eightDigits(whole / 10000, whole % 10000);
    // The leading zeros are the low bytes that hold '0'; the last digit stays.
    const int leading = std::countr_zero((digits ^ 0x30303030'30303030) | std::uint64_t{1} << 56) / 8;
    bytes::putLittle(reinterpret_cast<std::uint8_t*>(out), digits >> (8 * leading));
    return out + 8 - leading;
}

// m / 10^4 (m below 10^12), with its sign: the whole part's digits, then the
// point and the four decimals, counted only up to the last that is not zero.
// Up to 17 characters are written, more than are counted.
char* writeFourDecimals(bool negative, std::uint64_t m, char* out) {
    *out = '-';
    out += negative;
    std::uint64_t fraction = 0;
    if (m < 100'000'000) {
        // A whole part below 10^4, as most figures have: its digits and the
        // decimals' come in one word.
        const auto small = static_cast<std::uint32_t>(m);
        const std::uint64_t digits = eightDigits(small / 10000, small % 10000);
        const int leading = std::countr_zero(((digits ^ 0x30303030) & 0xFFFFFFFF) | std::uint64_t{1} << 24) / 8;
        bytes::putLittle(reinterpret_cast<std::uint8_t*>(out), static_cast<std::uint32_t>(digits) >> (8 * leading));
        out += 4 - leading;
        fraction = digits >> 32;
    } else {
        out = writeWholeDigits(static_cast<std::uint32_t>(m / 10000), out);
        fraction = eightDigits(static_cast<std::uint32_t>(m % 10000), 0) & 0xFFFFFFFF;
    }
    bytes::putLittle(reinterpret_cast<std::uint8_t*>(out), '.' | fraction << 8);
    // The decimals shown end with the highest of the four bytes that does not
    // hold '0': the bit width of their digits, taken with a bit set below
    // them so that none is zero, in whole bytes.
    const std::uint64_t fractionDigits = fraction ^ 0x30303030;
    const int shown = (std::bit_width(fractionDigits << 1 | 1) + 6) / 8;
    return out + shown + (shown != 0);
}

}  // namespace

// Rounded to fifteen digits, read back, and written positional or, at the far
// ends, with an exponent. Scientific with fifteen digits is the longest text
// written here (23 characters); the rounded value's own text is no longer.
// Kept out of writePlainForm, which it would slow with a frame that whole
// numbers and short decimals do not need.
[[gnu::noinline]] char* writeRoundedPlainForm(double value, char* out) {
    char* const last = out + kPlainFormMaxChars;
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    if (!std::isfinite(value)) return std::to_chars(out, last, value).ptr;
    const char* end = std::to_chars(out, last, value, std::chars_format::scientific, kPlainFormDigits - 1).ptr;
    double rounded = value;
    std::from_chars(out, end, rounded);
    const double magnitude = std::fabs(rounded);
    const bool positional = magnitude >= kPlainFormSmallest && magnitude < kPlainFormLargest;
    return positional ? std::to_chars(out, last, rounded, std::chars_format::fixed).ptr
                      : std::to_chars(out, last, rounded).ptr;
}

namespace {

// The figures that writePlainForm does not write from four decimals: whole
// numbers and short decimals below kPlainFormLargest are still written from
// their digits, and only the others rounded.
[[gnu::noinline]] char* writeOtherPlainForm(double value, double magnitude, char* out) {
    char* const last = out + kPlainFormMaxChars;
    if (magnitude >= kPlainFormSmallest && magnitude < kPlainFormLargest) {
        const Binary b = binaryOf(magnitude);
        if (isWhole(b)) {
            if (value < 0) *out++ = '-';
            return std::to_chars(out, last, b.mantissa >> b.shift).ptr;
        }
        ShortDecimal d;
        if (findShortDecimal(magnitude, b, d)) return writeShortDecimal(value < 0, d, out, last);
    }
    return writeRoundedPlainForm(value, out);
}

}  // namespace

// Fifteen significant digits are the most that every double keeps through a
// decimal text and back, so the rounded value's shortest text has at most
// fifteen digits. Positional digits for every magnitude a shop figure takes;
// to_chars alone would pick the shorter "1e+05" for 100000. Only magnitudes
// the fixed form would spell with long runs of zeros keep the exponent.
// Most figures are whole numbers or have a few decimals, and need no
// rounding: a whole number below kPlainFormLargest has fifteen digits at the
// most, and so has a short decimal number; both are written straight from
// their digits, as the rounded form would write them, and those of four
// decimals at the most below kFourDecimalsBelow without a branch on them.
char* writePlainForm(double value, char* out) {
    const double magnitude = std::fabs(value);
    std::uint64_t m = 0;
    if (nearestTenThousandths(magnitude, m)) return writeFourDecimals(value < 0, m, out);
    return writeOtherPlainForm(value, magnitude, out);
}

std::string plainForm(double value) {
    char buffer[kPlainFormMaxChars];
    return std::string(buffer, writePlainForm(value, buffer));
}

void assignPlainForm(std::string& out, double value) {
    char buffer[kPlainFormMaxChars];
    out.assign(buffer, writePlainForm(value, buffer));
}

// A record number, code, count or date part is below 10^8: its digits are
// written eight at a time.
char* writeWholeNumber(std::int64_t value, char* out) {
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
    if (magnitude >= 100'000'000) return std::to_chars(out, out + kWholeNumberMaxChars, value).ptr;
    *out = '-';
    return writeWholeDigits(static_cast<std::uint32_t>(magnitude), out + (value < 0));
}

void assignWholeNumber(std::string& out, std::int64_t value) {
    char buffer[kWholeNumberMaxChars];
    out.assign(buffer, writeWholeNumber(value, buffer));
}

// A value that is not finite stays so, for the step's own check to refuse.
// A whole number or a short decimal number is written as its shortest text,
// which reads back as the value itself, so only the others are written and
// read back.
double shownValue(double value) {
    if (!std::isfinite(value)) return value;
    if (value == 0) return 0.0;
    const double magnitude = std::fabs(value);
    if (magnitude >= kPlainFormSmallest && magnitude < kPlainFormLargest) {
        const Binary b = binaryOf(magnitude);
        ShortDecimal d;
        if (isWhole(b) || findShortDecimal(magnitude, b, d)) return value;
    }
    char buffer[kPlainFormMaxChars];
    return boxValue(std::string_view(buffer, writeRoundedPlainForm(value, buffer)));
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
