/*
 * Checks that utf8text::toValidUtf8 keeps well-formed UTF-8 as it is and puts one replacement
 * character in place of each byte that belongs to no well-formed sequence.
 */
#include "json/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// U+FFFD, the replacement character, in UTF-8.
const std::string R = "\xEF\xBF\xBD";

struct TextCase {
    std::string text;
    std::string expected;
    const char* reason;
};

TEST(Utf8TextTest, ReplacesEachByteOutsideAWellFormedSequence) {
    // Replacement goes by byte, not by sequence: the three bytes of a surrogate give three
    // characters. Some literals are split because a following "b" or "A" would be read as another
    // digit of the hex escape.
    const std::vector<TextCase> cases = {
        {"", "", "an empty text"},
        {std::string("a\0b", 3), std::string("a\0b", 3), "ASCII, NUL included, stays"},
        {"\xC2\x80\xDF\xBF", "\xC2\x80\xDF\xBF", "the first and last two-byte sequences"},
        {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80", "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80",
         "three-byte sequences at the edges of the surrogates"},
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         "U+10000 and U+10FFFF"},
        {"a\xFF"
         "b",
         "a" + R + "b", "a byte that never starts a sequence"},
        {"\xC0\xAF", R + R, "an overlong form of '/'"},
        {"\xE0\x9F\xBF", R + R + R, "an overlong three-byte form"},
        {"\xED\xA0\x80", R + R + R, "a UTF-16 surrogate"},
        {"\xF4\x90\x80\x80", R + R + R + R, "a code point above U+10FFFF"},
        {"gps\xE2\x82", "gps" + R + R, "a sequence cut off by the end"},
        {"\xE2\x82"
         "A",
         R + R + "A", "a sequence cut off by ASCII"},
        {"\x80\xBF", R + R, "lone continuation bytes"},
    };
    for (const TextCase& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        EXPECT_EQ(utf8text::toValidUtf8(testCase.text), testCase.expected);
    }
}

}  // namespace
