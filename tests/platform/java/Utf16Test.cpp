/*
 * Checks conversion between UTF-8 and UTF-16 in both directions, against the C library's converter
 * for bulk input and against hand-written expectations for malformed text. The converter's output
 * arrives as bytes, so it is joined into code units before it is compared with the result of
 * utf16FromUtf8. A separate well-formedness check also covers inputs for which the converter gives
 * no answer. Ill-formed input is expected to turn into U+FFFD, not to fail, and the tests share no
 * state.
 */
#include "platform/java/Utf16.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <optional>

namespace java {
namespace {

using CodeUnits = std::vector<uint16_t>;

// The C library's converter, as a reference that shares nothing with ours. None for input
// that it finds malformed.
std::optional<std::string> convertWithIconv(const char* to, const char* from,
                                            std::string_view input) {
    // The target encoding comes first, then the source. A pair of encodings that iconv does not
    // support also gives none.
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    // Large enough for a single call without a retry: UTF-32 to UTF-8 or UTF-16 needs at most 4
    // bytes for 4, and UTF-8 to UTF-16 at most 2 for 1.
    std::string output(input.size() * 4 + 16, '\0');
    // iconv wants a pointer to mutable input, so it works on a copy.
    std::string source(input);
    char* in = source.data();
    size_t inLeft = source.size();
    char* out = output.data();
    size_t outLeft = output.size();
    const size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    output.resize(output.size() - outLeft);
    return output;
}

CodeUnits codeUnitsFromLittleEndian(const std::string& bytes) {
    CodeUnits units;
    for (size_t index = 0; index + 1 < bytes.size(); index += 2) {
        // The casts to unsigned char keep a signed char from spreading its sign bit over the other
        // byte: 0x3D, 0xD8 gives 0xD83D.
        units.push_back(static_cast<uint16_t>(static_cast<unsigned char>(bytes[index]) |
                                              static_cast<unsigned char>(bytes[index + 1]) << 8));
    }
    return units;
}

bool isWellFormedUtf16(const CodeUnits& units) {
    for (size_t index = 0; index < units.size(); ++index) {
        // The low half of a valid pair is skipped below, so a low surrogate met here has no high
        // one before it.
        if (units[index] >= 0xDC00 && units[index] <= 0xDFFF) {
            return false;
        }
        if (units[index] >= 0xD800 && units[index] <= 0xDBFF) {
            if (index + 1 == units.size() || units[index + 1] < 0xDC00 ||
                units[index + 1] > 0xDFFF) {
                return false;
            }
            ++index;
        }
    }
    return true;
}

TEST(Utf16Test, EveryScalarValueConvertsLikeTheCLibraryBothWays) {
    std::string utf32;
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        // Surrogates are not scalar values, and one of them would make the whole UTF-32 input
        // malformed.
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            continue;
        }
        for (int shift = 0; shift < 32; shift += 8) {
            utf32.push_back(static_cast<char>((codePoint >> shift) & 0xFF));
        }
    }
    const std::optional<std::string> utf8 = convertWithIconv("UTF-8", "UTF-32LE", utf32);
    const std::optional<std::string> utf16 = convertWithIconv("UTF-16LE", "UTF-32LE", utf32);
    ASSERT_TRUE(utf8 && utf16);
    const CodeUnits expectedUnits = codeUnitsFromLittleEndian(*utf16);

    // Plain comparison inside EXPECT_TRUE keeps a failure from printing megabytes of text.
    EXPECT_TRUE(utf16FromUtf8(*utf8) == expectedUnits);
    EXPECT_TRUE(utf8FromUtf16(expectedUnits) == *utf8);
}

// The reference cases of the Unicode Standard (section 3.9, "U+FFFD Substitution of Maximal
// Subparts"), with a few of our own.
TEST(Utf16Test, EachMaximalIllFormedSubsequenceBecomesOneReplacement) {
    constexpr uint16_t R = 0xFFFD;
    struct Case {
        std::string_view input;
        CodeUnits expected;
        const char* reason;
    };
    // Letters after a byte are also written as escapes, because a hex escape takes in every hex
    // digit that follows: "\xBFA" would be one escape. In the first case F1 80 80, E1 80 and C2
    // are three truncated sequences, hence three replacements before 0x62.
    const Case cases[] = {
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         {0x61, R, R, R, 0x62, R, 0x63, R, R, 0x64},
         "truncated sequences and stray continuation bytes"},
        {"\xC0\xAF\xE0\x80\xBF\xF0\x81\x82\x41", {R, R, R, R, R, R, R, R, 0x41}, "overlong forms"},
        {"\xED\xA0\x80\xED\xBF\xBF\xED\xAF\x41",
         {R, R, R, R, R, R, R, R, 0x41},
         "surrogates encoded in UTF-8"},
        {"\xF4\x91\x92\x93\xFF\x41\x80\xBF\x42",
         {R, R, R, R, R, 0x41, R, R, 0x42},
         "above U+10FFFF, and a byte that never occurs"},
        {"\xE1\x80\xE2\xF0\x91\x92\xF1\xBF\x41",
         {R, R, R, R, 0x41},
         "one replacement per truncated sequence"},
        {"\xF0\x9F\x98", {R}, "an emoji cut off at the end of the text"},
        {std::string_view("a\0b", 3), {0x61, 0x00, 0x62}, "NUL is a character like any other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(utf16FromUtf8(c.input), c.expected);
    }
}

TEST(Utf16Test, EveryTwoByteInputGivesWellFormedUtf16) {
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const char bytes[] = {static_cast<char>(first), static_cast<char>(second)};
            const std::string_view input(bytes, 2);
            const CodeUnits units = utf16FromUtf8(input);
            SCOPED_TRACE(testing::Message() << "bytes " << first << ", " << second);
            ASSERT_TRUE(isWellFormedUtf16(units));
            const std::optional<std::string> reference =
                convertWithIconv("UTF-16LE", "UTF-8", input);
            if (reference) {
                ASSERT_EQ(units, codeUnitsFromLittleEndian(*reference));
            } else {
                // U+FFFD itself takes three bytes in UTF-8, so in the result of a two-byte input
                // it can only stand for malformed bytes.
                ASSERT_NE(std::find(units.begin(), units.end(), 0xFFFD), units.end());
            }
        }
    }
}

TEST(Utf16Test, UnpairedSurrogatesBecomeReplacements) {
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        CodeUnits input;
        std::string expected;
        const char* reason;
    };
    // The pair D83D, DE00 is 0x10000 + (0x3D << 10) + 0x200 = U+1F600, or F0 9F 98 80. In the last
    // case the first high surrogate must be replaced alone, without taking the second one with it.
    const Case cases[] = {
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80", "a pair is one character"},
        {{0xD83D}, R, "a high surrogate at the end"},
        {{0xDE00, 0x41}, R + "A", "a low surrogate alone"},
        {{0xD83D, 0x41}, R + "A", "a high surrogate before a plain character"},
        {{0xDE00, 0xD83D}, R + R, "a pair in the wrong order"},
        {{0xD83D, 0xD83D, 0xDE00}, R + "\xF0\x9F\x98\x80", "two highs, then a low"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(utf8FromUtf16(c.input), c.expected);
    }
}

}  // namespace
}  // namespace java
