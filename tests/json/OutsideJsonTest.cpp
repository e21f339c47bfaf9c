/*
 * Checks the outsidejson functions that read JSON arriving from outside the program and write it
 * back. Two parse paths are covered, one over a constant text and one that decodes inside the
 * caller's buffer, followed by the document writer and the two helpers for use with a plain
 * rapidjson Writer. The cases concentrate on nesting too deep for recursion, stray bytes such as
 * NUL, and text that is not valid UTF-8. The input tables carry a reason or a text prefix into the
 * failure trace, so a failing row can be told apart.
 */
#include "json/OutsideJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

// Deeper than a recursive parse or write could go on the stack.
constexpr std::size_t DEEP = 200000;

// A depth of 2 gives "[[]]". Callers unbalance the result by dropping the first bracket or adding
// one at the end.
std::string nestedArrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Arrays and objects in turn: [{"a":[{"a":...null...}]}].
std::string nestedValues(std::size_t depth) {
    std::string text;
    for (std::size_t level = 0; level < depth; ++level) {
        text += level % 2 == 0 ? "[" : R"({"a":)";
    }
    text += "null";
    // Closers go out from the innermost level to the outermost, so each matches its opener: depth
    // 2 gives [{"a":null}]. The test before the decrement lets the unsigned counter stop after
    // level 0.
    for (std::size_t level = depth; level-- > 0;) {
        text += level % 2 == 0 ? "]" : "}";
    }
    return text;
}

struct ParseCase {
    std::string text;
    bool isJson;
    const char* reason;
};

TEST(OutsideJsonTest, ParsesWholeJsonTextsOnly) {
    const std::vector<ParseCase> cases = {
        {R"({"a":[1,"b",null]})", true, "an object"},
        {"\"text\"", true, "any value at the root"},
        {"\xEF\xBB\xBF{}", true, "a byte-order mark is skipped"},
        {nestedValues(DEEP), true, "nesting deeper than any stack"},
        {"", false, "no text"},
        {"{} x", false, "text after the value"},
        {std::string("{}\0x", 4), false, "a NUL after the value, where the parser would stop"},
        {std::string("{\"a\":\"b\0\"}", 10), false, "a NUL inside a string"},
        {nestedArrays(DEEP).substr(1), false, "deep nesting that does not close"},
    };
    for (const ParseCase& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        rapidjson::Document document;
        EXPECT_EQ(outsidejson::parse(testCase.text, document), testCase.isJson);
    }
}

TEST(OutsideJsonTest, ParsesInPlaceWithTheStringsInsideTheText) {
    std::string text = R"({"key":"va\"lue"})";
    // The parse rewrites the buffer, so the offset of the value has to be looked up in a copy
    // taken beforehand.
    const std::string original = text;
    rapidjson::Document document;
    ASSERT_TRUE(outsidejson::parseInPlace(text, document));
    const rapidjson::Value& value = document["key"];
    EXPECT_EQ(std::string(value.GetString(), value.GetStringLength()), "va\"lue");
    // The value starts at offset 8, just after {"key":", which shows that the string was decoded
    // where it stood and not copied elsewhere.
    EXPECT_EQ(value.GetString() - text.data(), static_cast<long>(original.find("va")));

    // The loop variable is a copy because the parse needs a buffer it may change. A byte-order
    // mark is refused here, although parse() skips it.
    for (std::string malformed :
         {std::string("\xEF\xBB\xBF{}"), std::string("{}\0{", 4), nestedArrays(DEEP) + "]"}) {
        SCOPED_TRACE(malformed.substr(0, 8));
        EXPECT_FALSE(outsidejson::parseInPlace(malformed, document));
    }
    std::string deep = nestedValues(DEEP);
    EXPECT_TRUE(outsidejson::parseInPlace(deep, document));
}

TEST(OutsideJsonTest, WritesBackWhatItRead) {
    // These texts have no spaces and use the writer's own escapes, so a round trip can be compared
    // byte for byte. The 64-bit limits would lose digits if they passed through a double.
    const std::vector<std::string> texts = {
        R"({"s":"q\"b\\n\u0001","i":-5,"u":4294967295,"l":-9223372036854775808,)"
        R"("ul":18446744073709551615,"d":1.5,"t":true,"f":false,"n":null,"e":[[],{}]})",
        "[]",
        "7",
        nestedValues(DEEP),
    };
    for (const std::string& text : texts) {
        // The prefix keeps the trace short for the deeply nested text.
        SCOPED_TRACE(text.substr(0, 20));
        rapidjson::Document document;
        ASSERT_TRUE(outsidejson::parse(text, document));
        EXPECT_EQ(outsidejson::write(document), text);
    }
}

TEST(OutsideJsonTest, WritesEveryTextAsValidUtf8AndEveryNumberAsJson) {
    rapidjson::Document document;
    ASSERT_TRUE(outsidejson::parse("{\"k\xFF\":[\"\xC3\",\"caf\xC3\xA9\"]}", document));
    // JSON has no form for NaN or infinity, so the writer is expected to put null in their place.
    document["k\xFF"].PushBack(std::nan(""), document.GetAllocator());
    document["k\xFF"].PushBack(HUGE_VAL, document.GetAllocator());

    const std::string text = outsidejson::write(document);

    EXPECT_EQ(text, "{\"k\xEF\xBF\xBD\":[\"\xEF\xBF\xBD\",\"caf\xC3\xA9\",null,null]}");
    rapidjson::Document strict;
    strict.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
    EXPECT_FALSE(strict.HasParseError());
}

TEST(OutsideJsonTest, WriterHelpersMakeKeysAndStringsValidUtf8) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    outsidejson::writeKey(writer, "a\x80");
    // The explicit length of 3 keeps the trailing NUL in the string; each byte of the cut-off
    // sequence is replaced, and the NUL becomes an escape.
    outsidejson::writeString(writer, std::string("\xE2\x82\0", 3));
    writer.EndObject();
    EXPECT_EQ(std::string(buffer.GetString(), buffer.GetSize()),
              "{\"a\xEF\xBF\xBD\":\"\xEF\xBF\xBD\xEF\xBF\xBD\\u0000\"}");
}

}  // namespace
