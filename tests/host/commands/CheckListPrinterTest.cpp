/*
 * Checks the JSON and the text table that are written from a list of device checks. Most tests put
 * values into a one-entry list, write it and parse the JSON back with a strict reader, so both the
 * syntax and the content are covered. The expected field names are taken from the text of the
 * check's own header, so a field declared there but not written makes a test fail. The table is
 * read line by line instead, since its layout is what counts.
 */
#include "host/commands/CheckListPrinter.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using CheckList = engine::RefVector<DeviceCheckObject>;

// The field names of the check as its header declares them, in order: every line of the public
// part that declares a value rather than an operation.
std::vector<std::string> readDeclaredFields() {
    std::ifstream file(DEVICE_CHECK_OBJECT_HEADER);
    std::stringstream text;
    text << file.rdbuf();
    const std::string header = text.str();
    const std::size_t begin = header.find("public:");
    const std::size_t end = header.find("private:", begin);
    std::istringstream body(header.substr(begin, end - begin));
    std::vector<std::string> names;
    for (std::string line; std::getline(body, line);) {
        const std::size_t first = line.find_first_not_of(' ');
        // Skips blank lines, comments, operations and lines without a semicolon. A field is
        // therefore found only if its declaration fits on one line and has no parenthesis, not
        // even in its initialiser or in a comment behind it. The test for a blank line comes first
        // because compare throws when its start lies beyond the end of the line.
        if (first == std::string::npos || line.compare(first, 2, "//") == 0 ||
            line.find('(') != std::string::npos || line.find(';') == std::string::npos) {
            continue;
        }
        // Cuts off the initialiser and takes the last word. For example, "    int count = 0;"
        // becomes "    int count ", loses the space at its end and yields "count".
        std::string declaration = line.substr(0, line.find_first_of("={;"));
        declaration.erase(declaration.find_last_not_of(' ') + 1);
        names.push_back(declaration.substr(declaration.find_last_of(' ') + 1));
    }
    return names;
}

// The output parsed by a reader that rejects any text that is not UTF-8.
rapidjson::Document parseStrictly(const std::string& json) {
    rapidjson::Document document;
    document.Parse<rapidjson::kParseValidateEncodingFlag>(json.data(), json.size());
    return document;
}

CheckList makeList(ENUM_DEVICE_CHECK_INDEX type) {
    CheckList checks;
    DeviceCheckObject* check = DeviceCheckObject::create(type);
    checks.pushBack(check);
    // The list holds its own reference, so the one from create is given back and the list alone
    // owns the check.
    check->release();
    return checks;
}

TEST(CheckListPrinterTest, WritesEveryFieldOfTheCheckUnderItsName) {
    const std::vector<std::string> declared = readDeclaredFields();
    ASSERT_GT(declared.size(), 80u) << "the header could not be read";

    const rapidjson::Document document =
        parseStrictly(host::writeCheckListJson(makeList(DEVICE_CHECK_GPS), {}));
    ASSERT_FALSE(document.HasParseError());
    std::vector<std::string> written;
    for (const auto& member : document["checks"][0].GetObject()) {
        written.emplace_back(member.name.GetString());
    }
    // The parser keeps members in the order they were written, so this compares the order with the
    // header as well as the names.
    EXPECT_EQ(written, declared);
}

TEST(CheckListPrinterTest, WritesTheSummaryAfterTheChecks) {
    host::RequestSummary summary;
    summary.list = "deviceChecks";
    summary.requestMode = 3;
    // The text is JSON itself but is written as a string with its quotes escaped, not as a nested
    // object, so the same characters come back.
    summary.clickedStatusText = R"({"clicked":"1"})";
    summary.soundFiles = {"a.mp3"};
    summary.soundFrequencies = {440};
    const rapidjson::Document document =
        parseStrictly(host::writeCheckListJson(makeList(DEVICE_CHECK_GPS), summary));
    ASSERT_FALSE(document.HasParseError());
    EXPECT_STREQ(document.MemberBegin()->name.GetString(), "checks");
    EXPECT_STREQ(document["list"].GetString(), "deviceChecks");
    EXPECT_EQ(document["requestMode"].GetInt(), 3);
    EXPECT_STREQ(document["clickedStatusText"].GetString(), R"({"clicked":"1"})");
    EXPECT_STREQ(document["soundFiles"][0].GetString(), "a.mp3");
    EXPECT_EQ(document["soundFrequencies"][0].GetDouble(), 440);
}

struct TextCase {
    std::string text;
    std::string expected;
    const char* reason;
};

TEST(CheckListPrinterTest, WritesEveryTextAsValidUtf8) {
    // The UTF-8 form of U+FFFD, the replacement character.
    const std::string replacement = "\xEF\xBF\xBD";
    // Each byte that belongs to no valid sequence is replaced on its own: the four bytes F4 90 80
    // 80 give four replacements, and E2 82 before "A" gives two and leaves the "A". Some literals
    // are split because a hex escape swallows all hex digits that follow, and "b" and "A" are such
    // digits. The text with the NUL is built with its length, or it would end after "a".
    const std::vector<TextCase> cases = {
        {"gps", "gps", "ASCII stays"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "two-, three- and four-byte sequences stay"},
        {std::string("a\0b", 3), std::string("a\0b", 3), "a NUL byte survives as an escape"},
        {"a\xFF"
         "b",
         "a" + replacement + "b", "a byte that never starts a sequence"},
        {"\xC0\xAF", replacement + replacement, "an overlong form of '/'"},
        {"\xED\xA0\x80", replacement + replacement + replacement, "a UTF-16 surrogate"},
        {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement,
         "a code point above U+10FFFF"},
        {"gps\xE2\x82", "gps" + replacement + replacement, "a sequence cut off by the end"},
        {"\xE2\x82"
         "A",
         replacement + replacement + "A", "a sequence cut off by ASCII"},
        {"\x80", replacement, "a lone continuation byte"},
    };
    for (const TextCase& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        CheckList checks = makeList(DEVICE_CHECK_NONE);
        checks.at(0)->key = testCase.text;
        const rapidjson::Document document = parseStrictly(host::writeCheckListJson(checks, {}));
        ASSERT_FALSE(document.HasParseError());
        const rapidjson::Value& key = document["checks"][0]["key"];
        // The length is passed along because a plain C string would stop at the NUL and return "a"
        // for the three-byte case.
        EXPECT_EQ(std::string(key.GetString(), key.GetStringLength()), testCase.expected);
    }
}

TEST(CheckListPrinterTest, WritesFloatsThatReadBackExactly) {
    // Covers both ends of the float range and values without an exact decimal form. The last
    // literal is 2^24 + 1, which a float cannot hold, so it is already rounded to 16777216 here.
    const std::vector<float> values = {0.1f,
                                       -2.5f,
                                       1e-7f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(),
                                       16777217.0f};
    for (const float value : values) {
        SCOPED_TRACE(value);
        CheckList checks = makeList(DEVICE_CHECK_LIGHT);
        checks.at(0)->brightnessThreshold = value;
        const rapidjson::Document document = parseStrictly(host::writeCheckListJson(checks, {}));
        ASSERT_FALSE(document.HasParseError());
        // JSON numbers are read as doubles, so the written digits must be enough for the narrowing
        // to land on the same float.
        EXPECT_EQ(static_cast<float>(document["checks"][0]["brightnessThreshold"].GetDouble()),
                  value);
    }
    CheckList checks = makeList(DEVICE_CHECK_LIGHT);
    // JSON has no number for NaN or infinity. Both must be written as null, which keeps the
    // document readable.
    checks.at(0)->brightnessThreshold = std::nanf("");
    checks.at(0)->initialBrightness = std::numeric_limits<float>::infinity();
    const rapidjson::Document document = parseStrictly(host::writeCheckListJson(checks, {}));
    ASSERT_FALSE(document.HasParseError());
    EXPECT_TRUE(document["checks"][0]["brightnessThreshold"].IsNull());
    EXPECT_TRUE(document["checks"][0]["initialBrightness"].IsNull());
}

TEST(CheckListPrinterTest, TableKeepsEachCheckOnOneLine) {
    CheckList checks = makeList(DEVICE_CHECK_NONE);
    // The line break in the key and the tab and control character in the title would break the row
    // or shift its columns if they were printed raw, so the table must show them as escapes.
    checks.at(0)->key = "g\xC3\xA9\nps";
    checks.at(0)->title = "two\twords\x01";
    checks.at(0)->seconds = 60;
    const std::string table = host::writeCheckListTable(checks, {});
    std::istringstream lines(table);
    std::string heading;
    std::string row;
    std::getline(lines, heading);
    std::getline(lines, row);
    EXPECT_EQ(heading.find('#'), heading.find_first_not_of(' '));
    EXPECT_NE(row.find("g\xC3\xA9\\nps"), std::string::npos) << row;
    // Columns line up by characters, not bytes: the row has one byte more than it shows.
    EXPECT_EQ(heading.find("seconds") + std::string("seconds").size(), row.find("60") + 2 - 1)
        << heading << "\n"
        << row;
    EXPECT_NE(row.find(R"(two\twords\x01)"), std::string::npos) << row;
    EXPECT_NE(row.find("unknown key"), std::string::npos) << row;
    std::string blank;
    std::getline(lines, blank);
    // An empty line directly after the row shows that the check did not spill onto a second one.
    EXPECT_EQ(blank, "");
}

}  // namespace
