#include "store/text.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <string>

namespace zandrel {
namespace {

std::string bytesOf(std::initializer_list<unsigned char> list) { return std::string(list.begin(), list.end()); }

TEST(TrimBlanks, TrimsOnlyBlanksAtBothEnds) {
    const char* cases[][2] = {
        {"  abc  ", "abc"},
        {"abc", "abc"},
        {"", ""},
        {"    ", ""},
        {" a b ", "a b"},
        {"\tab\t", "\tab\t"},
        {" \xD8\xB3\xD9\x83\xD8\xB1 ", "\xD8\xB3\xD9\x83\xD8\xB1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(trimBlanks(c[0]), c[1]);
    }
}

TEST(Windows1256, EncodesArabicOneByteACharacter) {
    // "سكر ٥ كغ" (sugar 5 kg).
    EXPECT_EQ(toWindows1256("\xD8\xB3\xD9\x83\xD8\xB1 \xD9\xA5 \xD9\x83\xD8\xBA"),
              bytesOf({0xD3, 0xDF, 0xD1, ' ', '5', ' ', 0xDF, 0xDB}));
}

TEST(Windows1256, MapsMissingCharactersToTheirUsualEquivalentOrQuestionMark) {
    struct Case {
        const char* utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"\xDB\x8C", bytesOf({0xED})},                        // Farsi yeh -> yeh
        {"\xDA\xA9", bytesOf({0x98})},                        // keheh has its own byte
        {"\xD9\xA0\xD9\xA9", "09"},                           // Arabic-Indic digits
        {"\xDB\xB0\xDB\xB9", "09"},                           // extended Arabic-Indic digits
        {"١٫٥", "1.5"},                                       // Arabic decimal separator
        {"١٬٢٣٤", "1,234"},                                   // Arabic thousands separator
        {"\xEF\xBA\x8F\xEF\xBA\x92", bytesOf({0xC8, 0xC8})},  // beh, isolated and medial forms
        {"\xEF\xBA\x80", bytesOf({0xC1})},                    // hamza, first presentation form
        {"\xEF\xBB\xB4", bytesOf({0xED})},                    // yeh, last letter form
        {"\xEF\xBB\xB5", "?"},                                // lam-alef ligature
        {"\xE4\xB8\xAD", "?"},                                // a Chinese character
        {"\xF0\x9F\x98\x80", "?"},                            // an emoji
        {"a\xFF"
         "b",
         "a?b"},                  // invalid byte
        {"\xD8", "?"},            // cut sequence
        {"\xC0\x80", "??"},       // overlong
        {"\xED\xA0\x80", "???"},  // surrogate
        {"\xE2\x82"
         "x",
         "??x"},  // sequence broken by ASCII
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(toWindows1256(c.utf8), c.expected);
    }
}

// What a save refuses: the characters the file cannot keep, each once, in
// the order typed; a text the file keeps (a "?" typed as such among it) gives
// none.
TEST(Windows1256, NamesTheCharactersTheFileCannotKeep) {
    const struct {
        const char* utf8;
        const char* unkept;
    } cases[] = {
        {"سبب € 中", "中"},
        {"سبب 中 و 中 و 😀", "中 😀"},
        {"١٫٥", ""},
        {"١٬٢٣٤", ""},
        {"لماذا?", ""},
        {"ﻵ", "ﻵ"},
        {"a\xFF"
         "b\xFE",
         "\xEF\xBF\xBD"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(unkeptCharacters(c.utf8), c.unkept);
        EXPECT_EQ(windows1256Holds(c.utf8), std::string(c.unkept).empty());
    }
}

// Every byte of the code page decodes to the character that ICU's converter
// gives and encodes back to the same byte; only the zero byte is dropped.
TEST(Windows1256, EveryByteRoundTripsAndMatchesIcu) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* icu = ucnv_open("windows-1256", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(fromWindows1256(std::string(1, '\0')), "");
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = fromWindows1256(byte);
        std::string expected;
        icu::UnicodeString(byte.data(), 1, icu, status).toUTF8String(expected);
        ASSERT_TRUE(U_SUCCESS(status));
        EXPECT_EQ(utf8, expected);
        EXPECT_EQ(toWindows1256(utf8), byte);
    }
    ucnv_close(icu);
}

TEST(Windows1256, DecodingDropsZeroBytes) {
    EXPECT_EQ(fromWindows1256(bytesOf({'a', 0, 0xC8, 0})), "a\xD8\xA8");
    EXPECT_EQ(fromWindows1256(std::string(5, '\0')), "");
}

// A text converts as its bytes do one by one, wherever runs of blanks and
// zero bytes (a field's padding) start and end and however long they are,
// and wherever eight bytes of ASCII, or ASCII with a zero byte among it,
// fall against the eight bytes converted at a time.
TEST(Windows1256, RunsOfPaddingConvertAsTheirBytesOneByOne) {
    const std::string pieces[] = {"",
                                  "a",
                                  "\xC8",
                                  "\xC8\xE1",
                                  " ",
                                  std::string(1, '\0'),
                                  "7 x",
                                  "milk 1 L x12",
                                  std::string("ab\0cdefgh\x7F", 10)};
    for (const auto& before : pieces)
        for (const auto& after : pieces)
            for (const char pad : {' ', '\0'})
                for (std::size_t run = 0; run <= 19; ++run) {
                    const std::string bytes = before + std::string(run, pad) + after + std::string(run / 2, pad);
                    SCOPED_TRACE(testing::Message() << before.size() << " " << run << " " << int{pad});
                    std::string expected;
                    for (const char b : bytes) expected += fromWindows1256(std::string(1, b));
                    EXPECT_EQ(fromWindows1256(bytes), expected);
                    std::string assigned = "an old text longer than the new one";
                    assignFromWindows1256(assigned, bytes);
                    EXPECT_EQ(assigned, expected);
                }
}

TEST(FoldedForSearch, BringsTheFormsTypedForOneAnotherTogether) {
    struct Case {
        const char* typed;
        const char* folded;  // UTF-8 of the folded bytes
    };
    const Case cases[] = {
        {"جبنة", "جبنه"},   {"جبنه", "جبنه"},
        {"أرز", "ارز"},     {"إبريق", "ابريق"},
        {"آيس", "ايس"},     {"ارز", "ارز"},
        {"حلوى", "حلوي"},   {"شای", "شاي"},
        {"کعک", "كعك"},     {"كعك", "كعك"},
        {"لـــبن", "لبن"},  {"سُكَّرٌ", "سكر"},
        {"مًٍَُِْ", "م"},         {"Pepsi COLA", "pepsi cola"},
        {"é", "é"},         {"", ""},
        {"ؤ ئ ء", "ؤ ئ ء"},  // hamza on waw and yeh, and the lone hamza, stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(foldedForSearch(toWindows1256(c.typed)), toWindows1256(c.folded));
    }
}

TEST(FixedText, CutsPadsAndTellsNeverSetFromBlank) {
    FixedText<5> field;
    EXPECT_TRUE(field.neverSet());
    EXPECT_EQ(field.shown(), "");

    field.set("");
    EXPECT_FALSE(field.neverSet());
    EXPECT_EQ(field.bytes, (std::array<std::uint8_t, 5>{' ', ' ', ' ', ' ', ' '}));
    EXPECT_EQ(field.shown(), "");

    field.set("ab");
    EXPECT_EQ(field.bytes, (std::array<std::uint8_t, 5>{'a', 'b', ' ', ' ', ' '}));
    EXPECT_EQ(field.shown(), "ab");

    field.set("abcdefg");
    EXPECT_EQ(field.bytes, (std::array<std::uint8_t, 5>{'a', 'b', 'c', 'd', 'e'}));

    // Six Arabic letters (two UTF-8 bytes each) cut to five characters.
    field.set("\xD8\xA8\xD8\xAA\xD8\xAB\xD8\xAC\xD8\xAD\xD8\xAE");
    EXPECT_EQ(field.bytes, (std::array<std::uint8_t, 5>{0xC8, 0xCA, 0xCB, 0xCC, 0xCD}));
    EXPECT_EQ(field.shown(), "\xD8\xA8\xD8\xAA\xD8\xAB\xD8\xAC\xD8\xAD");

    // A character that the code page lacks still takes one place.
    field.set("\xF0\x9F\x98\x80xyz");
    EXPECT_EQ(field.shown(), "?xyz");
}

TEST(FixedText, ShownTextIsTrimmedAndZeroBytesAreNotBlanks) {
    FixedText<6> field;
    field.bytes = {' ', 'a', ' ', 'b', 0, 0};
    EXPECT_EQ(field.shown(), "a b");
    field.bytes = {0, 0, 'a', 0, 0, 0};
    EXPECT_FALSE(field.neverSet());
    EXPECT_EQ(field.shown(), "a");
}

// The shown text drops zero bytes and trims the blanks that are then at its
// ends, wherever zeros and blanks mix; a blank between two characters and a
// no-break blank (0xA0) stay.
TEST(FixedText, ShownTextTrimsBlanksAndZerosMixedAtBothEnds) {
    struct Case {
        std::array<std::uint8_t, 6> bytes;
        const char* shown;
    };
    const Case cases[] = {
        {{0, ' ', 0, 'a', 0, ' '}, "a"},
        {{' ', 0, ' ', 0, ' ', 0}, ""},
        {{'a', 0, ' ', 0, 'b', ' '}, "a b"},
        {{0xA0, ' ', 'a', ' ', 0, 0xA0}, "\xC2\xA0 a \xC2\xA0"},
        {{0xC8, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE}, "\xD8\xA8\xD8\xAA\xD8\xAB\xD8\xAC\xD8\xAD\xD8\xAE"},
        {{' ', ' ', ' ', ' ', ' ', 'z'}, "z"},
    };
    for (const Case& c : cases) {
        FixedText<6> field;
        field.bytes = c.bytes;
        EXPECT_EQ(field.shown(), c.shown) << c.shown;
    }
}

// A field longer than a word is trimmed across its padding wherever the
// text begins and ends, a no-break blank (0xA0) amid the padding included.
TEST(FixedText, ShownTextOfALongFieldIsTrimmedAcrossItsPadding) {
    struct Case {
        std::string bytes;  // up to 24 bytes, the rest zero
        std::string shown;
    };
    const Case cases[] = {
        {std::string(24, ' '), ""},
        {std::string(24, '\0'), ""},
        {std::string(7, ' ') + "a", "a"},
        {std::string(8, ' ') + "a", "a"},
        {std::string(9, '\0') + "ab", "ab"},
        {std::string(15, ' ') + std::string(1, '\0') + "z", "z"},
        {"a" + std::string(23, ' '), "a"},
        {std::string(23, ' ') + "a", "a"},
        {std::string(16, '\0') + "abcdefgh", "abcdefgh"},
        {std::string(3, ' ') + "\xA0" + std::string(12, ' ') + "x", "\xC2\xA0" + std::string(12, ' ') + "x"},
        {"x" + std::string(12, ' ') + "\xA0" + std::string(10, ' '), "x" + std::string(12, ' ') + "\xC2\xA0"},
        {std::string(4, ' ') + std::string(4, '\0') + "\xC7\xE1" + std::string(9, ' '), "\xD8\xA7\xD9\x84"},
    };
    for (const Case& c : cases) {
        FixedText<24> field;
        std::copy(c.bytes.begin(), c.bytes.end(), field.bytes.begin());
        EXPECT_EQ(field.shown(), c.shown) << c.shown;
    }
}

}  // namespace
}  // namespace zandrel
