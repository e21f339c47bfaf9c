/*
 * Pins down how request text becomes values: case folding, number reading, file name and phone
 * number checks, JSON objects, and the split of a text entry into key, value and parts. The
 * helpers take plain strings, so no folder or device is set up and the tests share no state.
 * Tables list an input, its expected result and a reason, which SCOPED_TRACE adds to a failure.
 * EXPECT_EQ lets the remaining rows run after a mismatch. Many rows sit right beside a limit,
 * because there clamping, refusing and ignoring give different results.
 */
#include "catalogue/RequestText.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "catalogue/RequestEntry.h"

namespace {

using namespace std::string_literals;

TEST(RequestTextTest, LowerCasesOnlyAsciiLetters) {
    // Every byte value once: only A-Z may change, and each by exactly 32.
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        all.push_back(static_cast<char>(byte));
    }
    const std::string lower = requesttext::toLowerAscii(all);
    // The first byte is NUL, so code that stopped at a terminator would return an empty string.
    // The loop below indexes up to 255, hence ASSERT and not EXPECT.
    ASSERT_EQ(lower.size(), all.size());
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const int expected = byte >= 'A' && byte <= 'Z' ? byte + 32 : byte;
        // Plain char may be signed: byte 200 would then read back as -56 and never equal 200, so
        // the cast comes before the comparison.
        EXPECT_EQ(static_cast<unsigned char>(lower[static_cast<std::size_t>(byte)]), expected);
    }
}

TEST(RequestTextTest, ReadsTheLeadingIntegerClampedToTheIntRange) {
    struct Case {
        std::string text;
        int expected;
        const char* reason;
    };
    // Out-of-range numbers stick to the nearest limit instead of wrapping: 2147483648 must not
    // turn into INT_MIN. The two longest rows do not fit 64 bits either, so reading into a wider
    // integer and clamping afterwards is not enough. A text without digits gives 0, which a caller
    // cannot tell from a written 0.
    const Case cases[] = {
        {"12", 12, "digits"},
        {"  \t-7x", -7, "blanks, a sign and trailing letters"},
        {"+30", 30, "a plus sign"},
        {"01", 1, "a leading zero"},
        {"7.9", 7, "the fraction is not read"},
        {"abc", 0, "no digits"},
        {"", 0, "empty"},
        {"-", 0, "a sign alone"},
        {"- 5", 0, "a blank after the sign"},
        {"2147483647", INT_MAX, "the largest int"},
        {"2147483648", INT_MAX, "one past the largest int"},
        {"-2147483648", INT_MIN, "the smallest int"},
        {"-2147483649", INT_MIN, "one past the smallest int"},
        {"99999999999999999999999999999", INT_MAX, "far beyond any integer type"},
        {"-99999999999999999999999999999", INT_MIN, "far below any integer type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(requesttext::parseInt(c.text), c.expected);
    }
}

TEST(RequestTextTest, ReadsTheLeadingDecimalNumberWithoutNanOrInfinity) {
    struct Case {
        std::string text;
        std::optional<double> expected;
        const char* reason;
    };
    // Too small and too large differ: 1e-400 is still a number and reads as 0, while 1e999 gives
    // no value. The limit applies to the whole number, not to its digits: 0.0000001e400 is 1e393,
    // above the largest double of about 1.8e308.
    const Case cases[] = {
        {"1000", 1000.0, "digits"},
        {"1000hz.wav", 1000.0, "a file name that begins with a number"},
        {" -12.5px", -12.5, "blanks, a sign, a fraction, trailing letters"},
        {"+.5", 0.5, "a plus sign and no integer digits"},
        {"2e3", 2000.0, "an exponent"},
        {"7e", 7.0, "an exponent without digits is not part of the number"},
        {"1e-400", 0.0, "too small for a double reads as 0"},
        {"tone.wav", std::nullopt, "no number"},
        {".", std::nullopt, "a point alone"},
        {"", std::nullopt, "empty"},
        {"nan", std::nullopt, "not a number"},
        {"-inf", std::nullopt, "infinity"},
        {"infinity", std::nullopt, "infinity spelt out"},
        {"1e999", std::nullopt, "too large for a double"},
        {"-1e999", std::nullopt, "too large for a double, negative"},
        {"0.0000001e400", std::nullopt, "too large once the exponent counts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Exact comparison works because the expected values, such as 12.5 and 0.5, have exact
        // binary forms. An empty optional equals only nullopt, so a 0 returned for "no number"
        // would fail.
        EXPECT_EQ(requesttext::parseFloat(c.text), c.expected);
    }
}

TEST(RequestTextTest, TruncatesDecimalNumbersToTheIntRange) {
    struct Case {
        std::string text;
        int expected;
        const char* reason;
    };
    // 1e999 has no value in parseFloat but must be INT_MAX here, and -1e999 INT_MIN, so falling
    // back to 0 whenever parseFloat returns nothing would break these rows. 3e9 fits a double but
    // not an int, and converting it without clamping first is undefined behaviour.
    const Case cases[] = {
        {"7.9", 7, "toward zero"},
        {"-3.7", -3, "toward zero when negative"},
        {"abc", 0, "no number"},
        {"nan", 0, "not a number"},
        {"3e9", INT_MAX, "beyond the int range"},
        {"-3e9", INT_MIN, "below the int range"},
        {"1e999", INT_MAX, "beyond a double"},
        {"-1e999", INT_MIN, "below a double"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(requesttext::parseFloatAsInt(c.text), c.expected);
    }
}

TEST(RequestTextTest, PlainFileNamesStayInTheirFolder) {
    struct Case {
        std::string name;
        bool expected;
        const char* reason;
    };
    // The s suffix in the last row keeps all nine characters. Without it the string would end at
    // the NUL and become "1000", which the first row accepts. Single points inside a name pass,
    // but two in a row are refused wherever they stand.
    const Case cases[] = {
        {"1000", true, "a number"},
        {"1000hz.wav", true, "a name with an extension"},
        {"a.b.c", true, "points inside the name"},
        {"", false, "empty"},
        {"../1000", false, "the folder above"},
        {"..", false, "the folder above, alone"},
        {"a..b", false, "two points anywhere"},
        {"sub/1000", false, "a subfolder"},
        {"/etc/passwd", false, "an absolute path"},
        {"sub\\1000", false, "a backslash"},
        {".hidden", false, "a leading point"},
        {"1000\0.wav"s, false, "a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(requesttext::isPlainFileName(c.name), c.expected);
    }
}

TEST(RequestTextTest, PhoneNumbersAreAPlusAndDigitsOnly) {
    struct Case {
        std::string text;
        std::string expected;
        const char* reason;
    };
    // Only blanks, brackets and dashes are skipped; any other stray character empties the whole
    // result, so "12a" gives "" and not "12". An empty result therefore means refused or nothing
    // to dial.
    const Case cases[] = {
        {"900", "900", "the default number"},
        {"+1 (555) 010-9999", "+15550109999", "blanks, brackets and dashes dropped"},
        {"+", "", "a plus alone"},
        {"", "", "empty"},
        {"12a", "", "a letter"},
        {"++1", "", "two plus signs"},
        {"1+2", "", "a plus inside"},
        {"*#06#", "", "a service code"},
        {"12\t34", "", "a tab is not dropped"},
        {"\xef\xbc\x91", "", "a full-width digit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(requesttext::cleanPhoneNumber(c.text), c.expected);
    }
}

TEST(RequestTextTest, JsonObjectsMustBeTheWholeText) {
    struct Case {
        std::string text;
        bool expected;
        const char* reason;
    };
    // The row with a NUL byte holds four characters, and a parser that stopped at the NUL would
    // see a valid "{}". The last row opens 100000 arrays: parsing with one stack frame per bracket
    // could exhaust the stack, where a plain false is expected.
    const Case cases[] = {
        {R"({"a":"b"})", true, "an object"},
        {"{\"a\":\"b\"}\n  ", true, "blanks after it"},
        {R"({"a":"b"} x)", false, "text after it"},
        {R"({"a":"b"}{})", false, "two values"},
        {R"(["a"])", false, "an array"},
        {R"("a")", false, "a string"},
        {R"({"a":"b",})", false, "a trailing comma"},
        {"\xef\xbb\xbf{}", false, "a byte-order mark"},
        {R"({"a":)", false, "truncated"},
        {"{}\0{"s, false, "a NUL byte and more after it"},
        {std::string(100000, '['), false, "deeply nested and unfinished"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // A new document for each row keeps the value or error of one parse out of the next.
        rapidjson::Document document;
        EXPECT_EQ(requesttext::parseJsonObject(c.text, document), c.expected);
    }
}

TEST(RequestTextTest, StringMembersAreTypeTestedAndTheFirstOneCounts) {
    rapidjson::Document document;
    ASSERT_TRUE(requesttext::parseJsonObject(
        R"({"name":"first","name":"second","number":7,"empty":"","nul":"a\u0000b"})", document));
    EXPECT_EQ(requesttext::getStringMember(document, "name"), "first");
    // A member of another type counts as missing and is not converted to "7", while an empty
    // string is still a value.
    EXPECT_EQ(requesttext::getStringMember(document, "number"), std::nullopt);
    EXPECT_EQ(requesttext::getStringMember(document, "empty"), "");
    EXPECT_EQ(requesttext::getStringMember(document, "missing"), std::nullopt);
    EXPECT_EQ(requesttext::getStringMember(document, "nul"), "a\0b"s);
}

TEST(RequestEntryTest, TextEntriesSplitAtEveryColonWithoutTrimming) {
    struct Case {
        std::string text;
        std::string key;
        std::optional<std::string> value;
        std::vector<std::string> parts;
        const char* reason;
    };
    // The first colon ends the key; the rest is kept whole as the value and also split into parts.
    // "call:900:advance" thus gives "900:advance" and {"900", "advance"}. No colon means no value
    // and no parts, but "cameras:" has an empty value and one empty part.
    const Case cases[] = {
        {"gps", "gps", std::nullopt, {}, "no value"},
        {"call:900:advance", "call", "900:advance", {"900", "advance"}, "two parts"},
        {"cameras:", "cameras", "", {""}, "one empty part"},
        {"camera:manual::auto", "camera", "manual::auto", {"manual", "", "auto"}, "empty part"},
        {"x:a:", "x", "a:", {"a", ""}, "an empty last part"},
        {" gps \n", " gps \n", std::nullopt, {}, "blanks stay part of the key"},
        {"", "", std::nullopt, {}, "an empty entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const RequestEntry entry = RequestEntry::fromText(c.text);
        EXPECT_EQ(entry.key, c.key);
        // The title starts as a copy of the key and the time limit as 60 seconds, whatever the
        // entry's value says.
        EXPECT_EQ(entry.title, c.key);
        EXPECT_EQ(entry.seconds, 60);
        EXPECT_EQ(entry.value, c.value);
        EXPECT_EQ(entry.parts, c.parts);
    }
}

}  // namespace
