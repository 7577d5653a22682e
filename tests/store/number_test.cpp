#include "store/number.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace zandrel {
namespace {

TEST(BoxValue, TakesTheLongestLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"12abc", 12},
        {"", 0},
        {"  -2.5", -2.5},
        {"\t 7", 7},
        {"+3", 3},
        {"1e3", 1000},
        {"1E-2x", 0.01},
        {"1e", 1},
        {"1e+", 1},
        {"2e-x", 2},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"-", 0},
        {".", 0},
        {"abc", 0},
        {"x12", 0},
        {"1,234", 1},
        {"12 34", 12},
        {"1e+21", 1e21},
        {"1e-07", 1e-7},
        {"0.1", 0.1},
        {"\xD9\xA1\xD9\xA2\xD9\xAB\xD9\xA5", 12.5},  // ١٢٫٥
        {"\xDB\xB4\xDB\xB0", 40},                    // ۴۰ extended digits
        {"3\xD9\xA5"
         "a",
         35},                 // mixed digits
        {"1e\xD9\xA2", 100},  // exponent in Arabic-Indic digits
        {"1e999", std::numeric_limits<double>::infinity()},
        {"-1e999", -std::numeric_limits<double>::infinity()},
        {"1e-999", 0},
        {"0.0000000000000000000000000000001e330", 1e299},
        // Marks that show nothing, wherever they stand, and no-break blanks
        // before the number: the value of the digits the box shows.
        {"\u200F12", 12},            // right-to-left mark
        {"1\u200F2", 12},            // between the digits
        {"\u200E250", 250},          // left-to-right mark
        {"1\u200B000", 1000},        // zero-width space
        {"\u061C5", 5},              // Arabic letter mark
        {"\uFEFF7", 7},              // byte-order mark
        {"\u2067-3.5\u2069", -3.5},  // an isolate around a sign
        {"-\u200F4", -4},            // after the sign
        {"1\u200D.\u200C5", 1.5},    // joiners round the point
        {"2\u202Be\u202C3", 2000},   // embedding before the exponent
        {"\u00A05", 5},              // no-break space
        {"\u202F\u00A0 8", 8},       // narrow no-break space
        {"\u200F", 0},
        {"\u200F\u200Fabc", 0},
        {"4\u00A05", 4},  // a blank inside still ends it
        {"\u200F1e999", std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(boxValue(c.text), c.expected);
    }
}

TEST(BoxValue, NegativeZeroKeepsItsSign) {
    EXPECT_TRUE(std::signbit(boxValue("-0")));
    EXPECT_FALSE(std::signbit(boxValue("-")));
}

TEST(RoundHalfEven, ExactHalvesGoToTheEvenNeighbour) {
    const double cases[][2] = {
        {12.5, 12},
        {13.5, 14},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {2.4999999999999996, 2},
        {2.5000000000000004, 3},
        {-0.4, 0},
        {7, 7},
        {4503599627370497.0, 4503599627370497.0},
        {1e300, 1e300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(roundHalfEven(c[0]), c[1]);
    }
}

TEST(ToInt, RoundsThenChecksTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(toInt16(32767.4), 32767);
    EXPECT_EQ(toInt16(32767.5), std::nullopt);
    EXPECT_EQ(toInt16(32766.5), 32766);
    EXPECT_EQ(toInt16(-32768.5), -32768);
    EXPECT_EQ(toInt16(-32769.5), std::nullopt);
    EXPECT_EQ(toInt16(12.5), 12);
    EXPECT_EQ(toInt16(nan), std::nullopt);
    EXPECT_EQ(toInt16(inf), std::nullopt);

    EXPECT_EQ(toInt32(2147483647.4), 2147483647);
    EXPECT_EQ(toInt32(2147483647.5), std::nullopt);
    EXPECT_EQ(toInt32(-2147483648.5), -2147483648);
    EXPECT_EQ(toInt32(-2147483649.0), std::nullopt);
    EXPECT_EQ(toInt32(13.5), 14);
    EXPECT_EQ(toInt32(nan), std::nullopt);
    EXPECT_EQ(toInt32(-inf), std::nullopt);
}

TEST(RoundToCents, RoundsTheDecimalValueHalfToEven) {
    const double cases[][2] = {
        {1234.567, 1234.57}, {1.335, 1.34},   {1.345, 1.35}, {1.005, 1.01},  {1.015, 1.02},
        {2.675, 2.68},       {-1.335, -1.34}, {0.125, 0.13}, {0.1251, 0.13}, {9.995, 10.0},
        {99.999, 100.0},     {5, 5},          {0.001, 0},    {1e300, 1e300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(roundToCents(c[0]), c[1]);
    }
}

TEST(PlainForm, IsShortest) {
    EXPECT_EQ(plainForm(3), "3");
    EXPECT_EQ(plainForm(12.5), "12.5");
    EXPECT_EQ(plainForm(-2), "-2");
    EXPECT_EQ(plainForm(0.1), "0.1");
}

// Every magnitude a shop figure reaches is written out in positional digits,
// without grouping; only the far ends keep an exponent.
TEST(PlainForm, IsPositionalWithoutExponentForShopFigures) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {100000, "100000"},
        {1e6, "1000000"},
        {1234567.5, "1234567.5"},
        {-250000, "-250000"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {-0.0005, "-0.0005"},
        {1e-6, "0.000001"},
        {-0.0, "0"},
        {0.0, "0"},
        {1e14, "100000000000000"},
        {999999999999999.9, "1e+15"},
        {99999999999999.9, "99999999999999.9"},
        {123456789.125, "123456789.125"},
        {1e15, "1e+15"},
        {1e21, "1e+21"},
        {9e-7, "9e-07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(plainForm(c.value), c.expected);
    }
}

// What a spreadsheet shows: fifteen significant digits, so the last bits of
// a binary product or sum never show as a tail of nines or a stray digit.
TEST(PlainForm, ShowsFifteenSignificantDigits) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {12 * 3.3 + 24 * 1.15, "67.2"},
        {67.19999999999999, "67.2"},
        {0.1 + 0.2, "0.3"},
        {0.30000000000000004, "0.3"},
        {98.39999999999999, "98.4"},
        {164.99999999999997, "165"},
        {1234.5, "1234.5"},
        {-43, "-43"},
        {999999999.99, "999999999.99"},
        {-999999999.99, "-999999999.99"},
        {1 / 3.0, "0.333333333333333"},
        {-2 / 3.0, "-0.666666666666667"},
        {123456789012.345678, "123456789012.346"},
        {12345678.901234567, "12345678.9012346"},
        {-7.000000000000001, "-7"},
        {1e15, "1e+15"},
        {-1e15, "-1e+15"},
        {1e-6, "0.000001"},
        {0.0000012345678901234567, "0.00000123456789012346"},
        {9.999999999999999e-7, "0.000001"},
        {9.99999999999e-7, "9.99999999999e-07"},
        {-0.0, "0"},
        {1e21, "1e+21"},
        {123456789012345678.0, "123456789012346000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(plainForm(c.value), c.expected);
    }
}

// A box's value is the value of the text it shows: reading the plain form
// back and showing it again gives the same text, so a save stores what the
// user saw, and a figure taken from a box never drifts from one save to the
// next.
TEST(PlainForm, ReadsBackAsTheValueItShows) {
    const double cases[] = {
        0.1,
        1e21,
        -0.0,
        0.0,
        1234.5,
        1 / 3.0,
        1e-7,
        123456789012345678.0,
        100000,
        0.0001,
        1e-6,
        1.0000000000000002e-6,
        999999999999999.9,
        1e15,
        0.1 * 3,
        12345678.901234567,
        -7.000000000000001,
        12 * 3.3 + 24 * 1.15,
        999999999.99,
        std::numeric_limits<double>::min(),
        0.1 + 0.2,
        -1e-300,
        9007199254740993.0,
    };
    for (const double x : cases) {
        const std::string text = plainForm(x);
        SCOPED_TRACE(text);
        const double back = boxValue(text);
        EXPECT_EQ(back, shownValue(x));
        EXPECT_EQ(plainForm(back), text);
        // Fifteen significant digits leave the value within half a unit of
        // its fifteenth digit.
        EXPECT_LE(std::fabs(back - x), std::fabs(x) * 5e-15);
    }
    EXPECT_EQ(shownValue(12 * 3.3 + 24 * 1.15), 67.2);
    EXPECT_EQ(shownValue(0.1 + 0.2), 0.3);
}

// Values of up to fifteen significant digits need no rounding: their plain
// form is the shortest positional text, as to_chars writes it. Cents, eighths
// and small fractions of every sign and size, and every shortest text of a
// sum, product or quotient that has fifteen digits or fewer.
TEST(PlainForm, AValueOfFifteenDigitsOrFewerIsItsShortestText) {
    const auto shortest = [](double v) {
        char buffer[400];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed).ptr);
    };
    const auto significant = [](const std::string& text) {
        const auto first = text.find_first_of("123456789");
        const auto last = text.find_last_of("123456789");
        int n = 0;
        for (auto i = first; i != std::string::npos && i <= last; ++i) n += text[i] != '.';
        return n;
    };
    std::vector<double> values;
    for (int i = -20000; i <= 20000; ++i) {
        values.push_back(i / 100.0);
        values.push_back(i / 8.0);
        values.push_back(i * 1.15);
        values.push_back(i / 3.0);
        values.push_back(i * 1e-6);
        values.push_back(i * 123456789.125);
    }
    for (const double scale : {1e-6, 1e-3, 1.0, 1e3, 1e9, 1e13})
        for (int i = 1; i <= 999; ++i) values.push_back(scale * i + 0.5 * scale);
    int compared = 0;
    for (const double v : values) {
        if (v == 0 || std::fabs(v) < kPlainFormSmallest || std::fabs(v) >= kPlainFormLargest) continue;
        const std::string expected = shortest(v);
        if (significant(expected) > kPlainFormDigits) continue;
        ++compared;
        ASSERT_EQ(plainForm(v), expected) << expected;
    }
    EXPECT_GT(compared, 100000);
}

// Whole numbers and short decimals are written straight from their digits;
// every other value goes through the rounding to fifteen digits. The text is
// the one the rounding writes, byte for byte, and the shown value the one it
// reads back: cents, quarters and short fractions of every size up to the
// ends of the positional form, the edges where a shortcut stops (2^40 digits,
// 1e15, 1e-6, four decimals below 1e8 and from 2^-15), values one step beside
// them and beside powers of two, and doubles of every exponent.
TEST(PlainForm, WritesWhatTheRoundingWrites) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.1 + 0.2,
                                  0.30000000000000004,
                                  67.19999999999999,
                                  1e15,
                                  -1e15,
                                  1e-6,
                                  -1e-6,
                                  999999999999999.9,
                                  99999999999999.99,
                                  0x1p40 / 100,
                                  0x1p40 / 10,
                                  0x1p40 / 1000,
                                  10995116277.75,
                                  10995116277.76,
                                  109951162777.5,
                                  109951162777.6,
                                  20000000000.5,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::lowest(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(),
                                  9007199254740993.0,
                                  0x1p53,
                                  0x1p63,
                                  -0x1p63};
    for (const double edge : {1e15, 1e-6, 0x1p40 / 100, 0x1p40 / 10, 0x1p40 / 1000, 0x1p40 / 1e6, 1.0, 0.01, 1e8,
                              1e8 - 0.0001, 0x1p-15, 1e-4, 0x1p26, 0x1p13, 0x1p-1, 0x1p-10}) {
        double below = edge;
        double above = edge;
        for (int step = 0; step < 50; ++step) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 1e300);
            for (const double v : {below, above, -below, -above}) values.push_back(v);
        }
        for (int i = -2000; i <= 2000; ++i) values.push_back(edge + i / 100.0);
    }
    for (int i = -500000; i <= 500000; ++i) {
        values.push_back(i / 100.0);
        values.push_back(i / 4.0 + 0.01 * (i % 7));
        values.push_back(i * 0.001);
        values.push_back(i * 1.15);
        values.push_back(i / 7.0);
        values.push_back(i / 10000.0);
        values.push_back(std::ldexp(1.0 + i / 1e6, i % 60 - 20));
    }
    std::mt19937_64 draw(7);
    for (int i = 0; i < 300000; ++i) {
        values.push_back(static_cast<double>(draw() % 100'000'000'000'000) / 100);
        values.push_back(static_cast<double>(draw() % 10'000'000) / std::pow(10.0, static_cast<double>(draw() % 17)));
        values.push_back(std::bit_cast<double>(draw()));
        values.push_back(static_cast<double>(draw() % 1'000'000'000'000) / 10000);
    }
    for (const double v : values) {
        char fast[kPlainFormMaxChars];
        char rounded[kPlainFormMaxChars];
        const std::string_view text(fast, writePlainForm(v, fast));
        const std::string_view expected(rounded, writeRoundedPlainForm(v, rounded));
        ASSERT_EQ(text, expected) << std::hexfloat << v;
        if (std::isfinite(v)) {
            ASSERT_EQ(shownValue(v), boxValue(expected)) << std::hexfloat << v;
        }
    }
}

// A whole number is written as to_string writes it: around the edge where
// its digits stop coming eight at a time, at both ends of 64 bits, at every
// count of digits, and at random.
TEST(WholeNumber, IsWrittenAsToStringWritesIt) {
    std::vector<std::int64_t> values = {
        std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
        std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()};
    std::int64_t power = 1;
    for (int zeros = 0; zeros <= 18; ++zeros) {
        for (std::int64_t near = -2; near <= 2; ++near) {
            values.push_back(power + near);
            values.push_back(-power - near);
        }
        if (zeros < 18) power *= 10;
    }
    for (std::int64_t i = -100'000; i <= 100'000; ++i) values.push_back(i);
    std::mt19937_64 draw(11);
    for (int i = 0; i < 100'000; ++i) {
        values.push_back(static_cast<std::int64_t>(draw() % 100'000'000) - 50'000'000);
        values.push_back(static_cast<std::int64_t>(draw()));
    }
    for (const std::int64_t v : values) {
        char written[kWholeNumberMaxChars];
        ASSERT_EQ(std::string_view(written, writeWholeNumber(v, written)), std::to_string(v));
    }
}

// The value a box shows is the value of the plain form read back, for the
// values whose text is their shortest text (which read back as themselves)
// as for those rounded to fifteen digits, at both ends of the positional
// form and beyond it.
TEST(ShownValue, IsThePlainFormReadBack) {
    std::vector<double> values = {-0.0,
                                  0.0,
                                  1e-6,
                                  9.99999999999e-7,
                                  9.999999999999999e-7,
                                  1e15,
                                  999999999999999.9,
                                  99999999999999.9,
                                  -99999999999999.9,
                                  67.19999999999999,
                                  0.30000000000000004,
                                  12 * 3.3 + 24 * 1.15,
                                  1 / 3.0,
                                  -2 / 3.0,
                                  123456789012.345678,
                                  1099511627775.5,
                                  1099511627776.5,
                                  1e300,
                                  -1e-300,
                                  std::numeric_limits<double>::denorm_min(),
                                  9007199254740993.0};
    for (int i = -3000; i <= 3000; ++i) {
        values.push_back(i / 100.0);
        values.push_back(i * 1.15);
        values.push_back(i / 7.0);
        values.push_back(i * 1e-7);
        values.push_back(i * 3.3e11);
    }
    for (const double x : values) {
        SCOPED_TRACE(plainForm(x));
        const double shown = shownValue(x);
        const double back = boxValue(plainForm(x));
        EXPECT_EQ(shown, back);
        EXPECT_EQ(std::signbit(shown), std::signbit(back));
    }
}

TEST(MoneyForm, GroupsThousandsWithTwoDecimals) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {1234.5, "1,234.50"},
        {0, "0.00"},
        {-0.0, "0.00"},
        {-1234567.891, "-1,234,567.89"},
        {0.005, "0.01"},
        {1.005, "1.01"},
        {-0.005, "-0.01"},
        {-0.001, "0.00"},
        {-0.5, "-0.50"},
        {999.995, "1,000.00"},
        {999999.999, "1,000,000.00"},
        {100, "100.00"},
        {1000, "1,000.00"},
        {123456, "123,456.00"},
        {1e21, "1,000,000,000,000,000,000,000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(moneyForm(c.value), c.expected);
    }
}

}  // namespace
}  // namespace zandrel
