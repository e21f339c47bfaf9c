/*
 * Checks how a finished test is written to a history file and read back. The file name carries the
 * time, the counts and the offset from UTC; the file text is a JSON object of strings, and the
 * result inside it is JSON again, stored as text. readFileName and readFileText answer an empty
 * optional for input they reject, while restoreRecord takes what it can from the inner result and
 * falls back to defaults for the rest. The input is built in memory, mostly as tables of cases.
 */
#include "results/HistoryFile.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <climits>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/DeviceCheckObject.h"
#include "core/HistoryObject.h"
#include "platform/engine/RefVector.h"
#include "tests/support/CheckObjects.h"

namespace {

using CheckList = engine::RefVector<DeviceCheckObject>;

// In seconds, the unit of tm_gmtoff, which is positive east of UTC.
constexpr long HOUR = 3600;

// Takes the calendar year and a month from 1 to 12 and turns them into the tm counts: July 2026
// becomes tm_year 126 and tm_mon 6. The weekday, day of the year and daylight flag stay 0, as
// nothing normalises the value.
std::tm makeTime(int year, int month, int day, int hour, int minute, int second, long offset) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    time.tm_gmtoff = offset;
    return time;
}

// Sets the key that restoreRecord matches against an entry's headerKey. The list holds the check;
// the returned pointer serves to set and compare its fields.
DeviceCheckObject* addCheck(CheckList& checks, ENUM_DEVICE_CHECK_INDEX type,
                            const std::string& key) {
    DeviceCheckObject* check = test::addCheck(checks, type);
    check->key = key;
    return check;
}

// A result JSON whose "results" hold these (headerKey, status) texts.
std::string resultJson(const std::vector<std::pair<std::string, std::string>>& results) {
    // The texts go in without escaping, so a key or status must hold no quote or backslash. A
    // vector of pairs keeps the order and allows the same key twice, which the wifi entries need.
    std::string text = R"({"modelName":"Pixel 9","capacity":"128 GB","testDuration":"75",)"
                       R"("results":[)";
    const char* separator = "";
    for (const auto& [key, status] : results) {
        text += separator;
        text += R"({"status":")" + status + R"(","headerKey":")" + key + R"("})";
        separator = ",";
    }
    return text + "]}";
}

// The offset is cut to whole hours toward zero: -12600 seconds is -3.5 hours and is written as -3,
// where rounding down would give -4; 20700 seconds is 5.75 hours and is written as 5.
TEST(HistoryFileTest, NamesTheFileByTimeCountsAndWholeHoursFromUtc) {
    struct Case {
        std::tm time;
        int passed;
        int total;
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {makeTime(2026, 7, 3, 14, 5, 9, 7 * HOUR), 18, 20, "20260703140509_18_20_7.json", "UTC+7"},
        {makeTime(2026, 1, 31, 0, 0, 0, -(3 * HOUR + 30 * 60)), 0, 0, "20260131000000_0_0_-3.json",
         "UTC-3:30 truncates toward zero"},
        {makeTime(2025, 12, 1, 23, 59, 59, 5 * HOUR + 45 * 60), 3, 4, "20251201235959_3_4_5.json",
         "UTC+5:45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(historyfile::formatFileName(c.time, c.passed, c.total), c.name);
    }
}

// Reading moves the hour by the current offset minus the written one, both in whole hours. Hour 14
// written at +7 reads as 14 + (8 - 7) = 15 at UTC+8, 14 + (-3 - 7) = 4 at UTC-3:30 and 14 + (-12 -
// 7) = -5 at UTC-12.
TEST(HistoryFileTest, NameGivesBackItsCountsAndTimeAtTheOffsetOfNow) {
    const std::string name =
        historyfile::formatFileName(makeTime(2026, 7, 3, 14, 5, 9, 7 * HOUR), 18, 20);
    struct Case {
        long currentOffset;
        int hour;
        const char* reason;
    };
    const Case cases[] = {
        {7 * HOUR, 14, "still at the offset it was written at"},
        {8 * HOUR, 15, "one hour further east"},
        {-(3 * HOUR + 30 * 60), 4, "at UTC-3:30, ten hours back"},
        {-12 * HOUR, -5, "the hour is not normalised"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto fields = historyfile::readFileName(name, c.currentOffset);
        ASSERT_TRUE(fields.has_value());
        EXPECT_EQ(fields->passedCount, 18);
        EXPECT_EQ(fields->totalCount, 20);
        const std::tm& time = fields->testTime;
        EXPECT_EQ(time.tm_year + 1900, 2026);
        EXPECT_EQ(time.tm_mon + 1, 7);
        // The day and the minutes stay as written, even when the hour falls below 0 or the offset
        // has a half hour.
        EXPECT_EQ(time.tm_mday, 3);
        EXPECT_EQ(time.tm_hour, c.hour);
        EXPECT_EQ(time.tm_min, 5);
        EXPECT_EQ(time.tm_sec, 9);
        EXPECT_EQ(time.tm_gmtoff, c.currentOffset);
        // Not worked out from the date: 3 July 2026 is a Friday, which would be 5.
        EXPECT_EQ(time.tm_wday, 0);
        EXPECT_EQ(time.tm_yday, 0);
        EXPECT_EQ(time.tm_isdst, 0);
    }
}

// A name needs at least four parts between underscores and a time of at least twelve characters,
// with no folder and no leading dot. Numbers are read up to the first character that does not fit,
// so "0.json" and "x" both give 0.
TEST(HistoryFileTest, NameThatIsShortOrHostileIsNoRecordAndNumbersNeverOverflow) {
    struct Case {
        const char* name;
        bool isRecord;
        int passed;
        int total;
        int hour;
        int second;
        const char* reason;
    };
    // The hour in the overflow case is 14 + 0 - (-2147483648) = 2147483662, past INT_MAX, so it
    // becomes INT_MAX. The name starting with "../" has sixteen characters before its first
    // underscore, so its length alone would not rule it out.
    const Case cases[] = {
        {"20260703140509_18_20.json", false, 0, 0, 0, 0, "three parts"},
        {"20260703140509.json", false, 0, 0, 0, 0, "one part"},
        {"", false, 0, 0, 0, 0, "empty"},
        {"20260703140_18_20_0.json", false, 0, 0, 0, 0, "a time of eleven characters"},
        {"../2026070314050_1_2_0.json", false, 0, 0, 0, 0, "a path out of the folder"},
        {"sub/20260703140509_1_2_0.json", false, 0, 0, 0, 0, "a path into a folder"},
        {".20260703140509_1_2_0.json", false, 0, 0, 0, 0, "a hidden file"},
        {"202607031405_1_2_0.json", true, 1, 2, 14, 0, "twelve characters: no seconds"},
        {"2026070314059_1_2_0.json", true, 1, 2, 14, 9, "thirteen characters: one digit"},
        {"20260703140509_99999999999_-99999999999_0.json", true, INT_MAX, INT_MIN, 14, 9,
         "counts beyond the int range take its bounds"},
        {"20260703140509_-2147483648_x_-2147483648", true, INT_MIN, 0, INT_MAX, 9,
         "an hour moved past the int range takes its bound"},
        {"20260703140509_1_2_0.json_extra_parts", true, 1, 2, 14, 9, "parts after four"},
        {"abcdefghijklmn_1_2_0.json", true, 1, 2, 0, 0, "letters read as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto fields = historyfile::readFileName(c.name, 0);
        ASSERT_EQ(fields.has_value(), c.isRecord);
        if (fields) {
            EXPECT_EQ(fields->passedCount, c.passed);
            EXPECT_EQ(fields->totalCount, c.total);
            EXPECT_EQ(fields->testTime.tm_hour, c.hour);
            EXPECT_EQ(fields->testTime.tm_sec, c.second);
        }
    }
}

TEST(HistoryFileTest, TextIsOneCompactObjectOfFourTextsThatReadsBack) {
    const std::string request = "wifi:Office:;gps;\n\"quoted\"\\";
    const std::string text = historyfile::formatFileText("testList.txt", request,
                                                         R"({"results":[]})", "https://x.example");
    // The member order and the lack of spaces are part of the comparison. The result JSON becomes
    // a string with its own quotes escaped, so it has to be parsed a second time to reach its
    // entries, which restoreRecord does.
    EXPECT_EQ(text,
              R"({"requestName":"testList.txt","requestString":"wifi:Office:;gps;\n\"quoted\"\\",)"
              R"("resultString":"{\"results\":[]}","urlResult":"https://x.example"})");
    const auto stored = historyfile::readFileText(text);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->requestName, "testList.txt");
    EXPECT_EQ(stored->requestString, request);
    EXPECT_EQ(stored->resultString, R"({"results":[]})");
    EXPECT_EQ(stored->urlResult, "https://x.example");
}

// Invalid bytes become U+FFFD, which is EF BF BD in UTF-8. C3 A9 is a whole character and stays;
// FF is never valid and the last C3 lacks its second byte, so each becomes one mark, as does the
// lone continuation byte 80.
TEST(HistoryFileTest, TextReplacesBytesThatAreNotUtf8) {
    const std::string text =
        historyfile::formatFileText("request.json", "caf\xC3\xA9 \xFF\xC3", "\x80", "");
    rapidjson::Document document;
    // RapidJSON checks the encoding of its input only when given this flag; without it, stray
    // bytes inside a string would parse.
    document.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
    ASSERT_FALSE(document.HasParseError()) << "the file is valid UTF-8 JSON";
    const auto stored = historyfile::readFileText(text);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->requestString, "caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(stored->resultString, "\xEF\xBF\xBD");
}

// requestName, requestString and resultString are required and must be strings. The link is
// optional: missing or of another type, it is nullopt and the rest is still read.
TEST(HistoryFileTest, TextThatIsCutMistypedOrHostileIsNoResult) {
    const std::string whole =
        R"({"requestName":"testList.txt","requestString":"gps;","resultString":"{}"})";
    struct Case {
        std::string text;
        bool isResult;
        std::optional<std::string> urlResult;
        const char* reason;
    };
    // Dropping the last character loses the closing brace, and the first twenty end inside the
    // name, after "test". The deep case is 200000 balanced brackets, where a parser that calls
    // itself for each level would run out of stack.
    const Case cases[] = {
        {whole, true, std::nullopt, "no link"},
        {whole.substr(0, whole.size() - 1), false, std::nullopt, "cut before its end"},
        {whole.substr(0, 20), false, std::nullopt, "cut in a text"},
        {"", false, std::nullopt, "empty"},
        {R"(["requestName","requestString","resultString"])", false, std::nullopt, "an array"},
        {R"({"requestName":"testList.txt","requestString":"gps;"})", false, std::nullopt,
         "no result"},
        {R"({"requestName":"testList.txt","requestString":7,"resultString":"{}"})", false,
         std::nullopt, "a request that is a number"},
        {R"({"requestName":null,"requestString":"gps;","resultString":"{}"})", false, std::nullopt,
         "a name that is null"},
        {R"({"requestName":"a","requestString":"b","resultString":{"results":[]}})", false,
         std::nullopt, "a result that is an object"},
        {R"({"requestName":"a","requestString":"b","resultString":"c","urlResult":5})", true,
         std::nullopt, "a link that is a number counts as absent"},
        {R"({"requestName":"a","requestString":"b","resultString":"c","urlResult":"u"})", true, "u",
         "a link"},
        {whole + "x", false, std::nullopt, "text after the object"},
        {"\xEF\xBB\xBF" + whole, false, std::nullopt, "a byte-order mark"},
        {std::string(200000, '[') + std::string(200000, ']'), false, std::nullopt,
         "nested deeper than any stack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto stored = historyfile::readFileText(c.text);
        ASSERT_EQ(stored.has_value(), c.isResult);
        if (stored) {
            EXPECT_EQ(stored->urlResult, c.urlResult);
        }
    }
}

// The frame is the combined check at the start and COMPLETE at the end; sequence mode keeps both.
// DEVICE_CHECK_NONE is dropped in all three cases, and the check that is not supported stays just
// with showall.
TEST(HistoryFileTest, ReplayedListDropsItsFrameKindZeroAndWhatIsNotSupported) {
    CheckList checks;
    addCheck(checks, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID, "GPS_BLUETOOTH_TOUCH_ID");
    DeviceCheckObject* gps = addCheck(checks, DEVICE_CHECK_GPS, "gps");
    addCheck(checks, DEVICE_CHECK_NONE, "nothing");
    DeviceCheckObject* mute = addCheck(checks, DEVICE_CHECK_MUTE_SWITCH, "mute");
    mute->isNotSupported = true;
    DeviceCheckObject* wifi = addCheck(checks, DEVICE_CHECK_WIFI, "wifi");
    DeviceCheckObject* complete = addCheck(checks, DEVICE_CHECK_COMPLETE, "COMPLETE");

    struct Case {
        bool isSequenceMode;
        bool isShowAll;
        std::vector<DeviceCheckObject*> shown;
        const char* reason;
    };
    const Case cases[] = {
        {false, false, {gps, wifi}, "the dashboard's list"},
        {false, true, {gps, mute, wifi}, "showall keeps what is not supported"},
        {true, false, {checks[0], gps, wifi, complete}, "sequence mode keeps the frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const CheckList shown =
            historyfile::filterReplayedChecks(checks, c.isSequenceMode, c.isShowAll);
        // Compares pointers, so the filtered list must hold the same check objects in their old
        // order, not copies.
        EXPECT_EQ(std::vector<DeviceCheckObject*>(shown.begin(), shown.end()), c.shown);
    }
    EXPECT_TRUE(historyfile::filterReplayedChecks({}, false, false).empty());
}

// A status is read as a number: 0 fails, 2 is not supported, and the other values here, 1, 10 and
// one too big for 64 bits, pass. Entries find their check by key; "unknown" matches none and
// changes nothing.
TEST(HistoryFileTest, RecordTakesItsStoredStatesModelAndLink) {
    const auto record = test::adopt(HistoryObject::create("20260703140509_1_9_0.json"));
    record->urlResult = "kept";
    CheckList& checks = record->deviceChecks;
    DeviceCheckObject* bluetooth = addCheck(checks, DEVICE_CHECK_BLUETOOTH, "bluetooth");
    DeviceCheckObject* mute = addCheck(checks, DEVICE_CHECK_MUTE_SWITCH, "mute");
    DeviceCheckObject* gps = addCheck(checks, DEVICE_CHECK_GPS, "gps");
    DeviceCheckObject* appearance = addCheck(checks, DEVICE_CHECK_APPEARANCE, "look");
    DeviceCheckObject* scratches = addCheck(checks, DEVICE_CHECK_APPEARANCE, "scratches");
    // Both checks share a key, and both entries go to the later check: 0 sets it to failed, then 1
    // sets it to passed.
    DeviceCheckObject* firstWifi = addCheck(checks, DEVICE_CHECK_WIFI, "wifi");
    DeviceCheckObject* lastWifi = addCheck(checks, DEVICE_CHECK_WIFI, "wifi");
    DeviceCheckObject* placedown = addCheck(checks, DEVICE_CHECK_PLACEDOWN, "placedown");
    DeviceCheckObject* flash = addCheck(checks, DEVICE_CHECK_FLASH, "flash");
    DeviceCheckObject* light = addCheck(checks, DEVICE_CHECK_LIGHT, "light");
    // Starts as passed, so ending as failed shows that a status without digits is applied and not
    // skipped.
    light->state = DEVICE_CHECK_STATE_PASSED;

    historyfile::StoredResult stored;
    stored.resultString = resultJson({{"bluetooth", "1"},
                                      {"mute", "2"},
                                      {"gps", "0"},
                                      {"look", "010"},
                                      {"scratches", "000"},
                                      {"wifi", "0"},
                                      {"wifi", "1"},
                                      {"flash", "99999999999999999999"},
                                      {"light", "not a number"},
                                      {"unknown", "1"}});
    historyfile::restoreRecord(*record, stored);

    EXPECT_EQ(bluetooth->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(mute->state, DEVICE_CHECK_STATE_NOT_SUPPORTED);
    EXPECT_EQ(gps->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(appearance->state, DEVICE_CHECK_STATE_PASSED) << "010 reads as 10";
    EXPECT_EQ(scratches->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(firstWifi->state, DEVICE_CHECK_STATE_UNTESTED) << "both land on the later one";
    EXPECT_EQ(lastWifi->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(placedown->state, DEVICE_CHECK_STATE_UNTESTED) << "named by no entry";
    EXPECT_EQ(flash->state, DEVICE_CHECK_STATE_PASSED) << "a huge status is still non-zero";
    EXPECT_EQ(light->state, DEVICE_CHECK_STATE_FAILED) << "a status without digits is 0";
    EXPECT_EQ(record->modelName, "Pixel 9");
    EXPECT_EQ(record->capacity, "128 GB");
    EXPECT_FLOAT_EQ(record->testDuration, 75);
    EXPECT_EQ(record->urlResult, "kept") << "no stored link keeps the record's";

    stored.urlResult = "https://quillfen.example/r/1";
    historyfile::restoreRecord(*record, stored);
    EXPECT_EQ(record->urlResult, "https://quillfen.example/r/1");
}

// The shared check takes entries under three keys, and a failure stays: 0, 1, 0 ends as failed,
// and the 1 in between does not lift it. The two wifi entries differ, as there the last one wins.
TEST(HistoryFileTest, SharedCameraCheckTakesItsStateFromItsOwnEntries) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> results;
        ENUM_DEVICE_CHECK_STATE state;
        const char* reason;
    };
    const Case cases[] = {
        {{{"camera", "1"}, {"camfront", "1"}, {"camrear", "1"}},
         DEVICE_CHECK_STATE_PASSED,
         "every side passed"},
        {{{"camera", "0"}, {"camfront", "1"}, {"camrear", "0"}},
         DEVICE_CHECK_STATE_FAILED,
         "a later passed entry does not undo a failed one"},
        {{{"camfront", "1"}, {"camrear", "0"}}, DEVICE_CHECK_STATE_FAILED, "the rear side failed"},
        {{{"CAMWIDEANGLEREAR0", "1"}}, DEVICE_CHECK_STATE_UNTESTED, "only a listed camera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto record = test::adopt(HistoryObject::create("20260703140509_1_9_0.json"));
        // Its own key, CAMERA, is in none of the entries; the three keys set below do the
        // matching.
        DeviceCheckObject* camera = addCheck(record->deviceChecks, DEVICE_CHECK_CAMERA, "CAMERA");
        camera->isBothCamerasWanted = true;
        camera->isFrontCameraWanted = true;
        camera->isRearCameraWanted = true;
        camera->bothCamerasKey = "camera";
        camera->frontCameraKey = "camfront";
        camera->rearCameraKey = "camrear";
        // Same kind as the shared check but with its own key and cameraId, so an entry for it must
        // leave the shared check untested.
        DeviceCheckObject* listed =
            addCheck(record->deviceChecks, DEVICE_CHECK_CAMERA, "CAMWIDEANGLEREAR0");
        listed->cameraId = "0";

        historyfile::StoredResult stored;
        stored.resultString = resultJson(c.results);
        historyfile::restoreRecord(*record, stored);

        EXPECT_EQ(camera->state, c.state);
    }
}

// A result that does not parse gives no members at all, so the cut one loses its model name
// although the name comes before the cut. In one that parses, a member of the wrong type is
// treated as missing on its own.
TEST(HistoryFileTest, ResultOfTheWrongShapeCountsAsMissingMembers) {
    struct Case {
        std::string resultString;
        const char* modelName;
        float duration;
        ENUM_DEVICE_CHECK_STATE state;
        const char* reason;
    };
    // "1e999" is too large for a float and "nan" is no number, and both give 0, while "12.5s" is
    // read up to the s. The numeric status still belongs to a matching headerKey, so it is applied
    // as an empty text, which reads as 0 and fails the check.
    const Case cases[] = {
        {R"({"modelName":"Pixel","testDuration":"12.5s","results":[]})", "Pixel", 12.5f,
         DEVICE_CHECK_STATE_UNTESTED, "a duration followed by text"},
        {"not json", "", 0, DEVICE_CHECK_STATE_UNTESTED, "a result that does not parse"},
        {R"({"modelName":"Pixel","results":[{"status":"1","headerKey":"bluetooth"})", "", 0,
         DEVICE_CHECK_STATE_UNTESTED, "a cut result"},
        {R"({"modelName":7,"testDuration":75,"results":{"headerKey":"bluetooth"}})", "", 0,
         DEVICE_CHECK_STATE_UNTESTED, "members of the wrong types"},
        {R"({"testDuration":"1e999","results":[7,"x",null,{"headerKey":3,"status":"1"}]})", "", 0,
         DEVICE_CHECK_STATE_UNTESTED, "a duration no float holds, entries of the wrong types"},
        {R"({"testDuration":"nan","results":[{"status":1,"headerKey":"bluetooth"}]})", "", 0,
         DEVICE_CHECK_STATE_FAILED, "a status that is a number counts as empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto record = test::adopt(HistoryObject::create("20260703140509_1_9_0.json"));
        // An earlier value, so the cases that expect an empty name show that restoring clears it,
        // unlike urlResult, which is kept when no link is stored.
        record->modelName = "old";
        DeviceCheckObject* bluetooth =
            addCheck(record->deviceChecks, DEVICE_CHECK_BLUETOOTH, "bluetooth");
        historyfile::StoredResult stored;
        stored.resultString = c.resultString;
        historyfile::restoreRecord(*record, stored);

        EXPECT_EQ(record->modelName, c.modelName);
        EXPECT_FLOAT_EQ(record->testDuration, c.duration);
        EXPECT_EQ(bluetooth->state, c.state);
    }
}

}  // namespace
