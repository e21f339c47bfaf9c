/*
 * Drives the step that turns a request file into a list of device checks, on a simulated phone
 * with temporary folders. Called with an empty name and text, initDeviceChecksWithUpdateOrNot
 * searches for a file and records its name, mode and status in the DataManager and SettingManager
 * singletons. Called with either of them, it rebuilds a list from that stored text and reads no
 * file. The singletons outlive a single call, so the table tests set the fields they compare
 * before each row.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "tests/catalogue/intake/IntakeFixture.h"

namespace {

// In external mode a successful search leaves one of two pairs of status text and file name. The
// pair follows the form of the content and not the file's name: a functionList.json that holds
// "compass;" gets the text pair.
constexpr const char* JSON_STATUS = R"({"clicked":"1"})";
constexpr const char* JSON_STATUS_FILE = "clicked.json";
constexpr const char* TEXT_STATUS = "Started";
constexpr const char* TEXT_STATUS_FILE = "status.txt";

// The two texts yield different first checks, gps and bluetooth, so the key of a result shows
// which file was used.
const std::string JSON_REQUEST = R"({"requests":[{"headerKey":"gps"}]})";
const std::string FUNCTION_LIST = R"({"list_func":[{"func_key":"bluetooth"}]})";

class RequestIntakeTest : public IntakeFixture {
protected:
    // The file names that the search read from the shared folder, in order.
    std::vector<std::string> getSharedReads() const {
        // Calls pile up in the phone's record until clearCalls, so a test that looks at a second
        // search must clear them in between. A read is listed even when the file does not exist. A
        // call whose first argument is missing or no string throws here and fails the test.
        std::vector<std::string> names;
        for (const java::JavaCall& call : phone->getCalls()) {
            if (call.method == "readTextFromSharing") {
                names.push_back(std::get<std::string>(call.arguments.at(0)));
            }
        }
        return names;
    }
};

struct SearchCase {
    // Selects the one folder that is searched: the shared folder when true, the assets when false.
    // There is no fallback from one to the other.
    bool isExternal;
    std::map<std::string, std::string> sharedFiles;
    std::map<std::string, std::string> assetFiles;
    // The key of the first check after the start check; empty for no list.
    std::string expectedFirstKey;
    // 1 for a text request, 2 for a JSON request, 3 for a function list. It stays at the 0 set
    // before the call when no file yields checks.
    int expectedRequestMode;
    std::string expectedStatusText;
    std::string expectedStatusFileName;
    // The last file read, even if it gave no checks; empty when no file was found.
    std::string expectedRequestName;
    const char* reason;
};

TEST_F(RequestIntakeTest, SearchTakesTheFirstRequestFileThatYieldsChecks) {
    const std::vector<SearchCase> cases = {
        {true,
         {{"testList.txt", "gps;"}},
         {},
         "gps",
         1,
         TEXT_STATUS,
         TEXT_STATUS_FILE,
         "testList.txt",
         "a text request in the shared folder"},
        {false,
         {},
         {{"request.json", JSON_REQUEST}},
         "gps",
         2,
         "",
         "",
         "request.json",
         "outside external mode there is no status"},
        {true,
         {{"request.json", JSON_REQUEST}, {"testList.txt", "bluetooth;"}},
         {},
         "gps",
         2,
         JSON_STATUS,
         JSON_STATUS_FILE,
         "request.json",
         "the JSON request comes first"},
        {true,
         {{"request.json", R"({"requests":[]})"}, {"functionList.json", FUNCTION_LIST}},
         {},
         "bluetooth",
         3,
         JSON_STATUS,
         JSON_STATUS_FILE,
         "functionList.json",
         "a request without checks counts as missing"},
        {true,
         {{"functionList.json", "compass;"}},
         {},
         "compass",
         1,
         TEXT_STATUS,
         TEXT_STATUS_FILE,
         "functionList.json",
         "a function list holding a text request"},
        {true,
         {{"requestIMM.txt", "light;"}, {"request.json", "{"}},
         {},
         "light",
         1,
         TEXT_STATUS,
         TEXT_STATUS_FILE,
         "requestIMM.txt",
         "a malformed request counts as missing"},
        {false,
         {{"request.json", JSON_REQUEST}},
         {{"testList.txt", "light;"}},
         "light",
         1,
         "",
         "",
         "testList.txt",
         "outside external mode the shared folder is not searched"},
        {true,
         {},
         {{"request.json", JSON_REQUEST}},
         "",
         0,
         "",
         "",
         "",
         "in external mode the assets are not searched"},
        {true,
         {{"request.json", R"({"requests":[{"headerKey":"main"}]})"}},
         {},
         "",
         0,
         "",
         "",
         "request.json",
         "nothing yields checks: the last file read stays the request text"},
    };
    for (const SearchCase& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        // Files left from the row before could win the search: the request.json of the third row
        // would be found ahead of the functionList.json that a later row is about.
        std::filesystem::remove_all(root / "shared");
        std::filesystem::remove_all(root / "assets" / "files");
        std::filesystem::create_directories(root / "shared");
        std::filesystem::create_directories(root / "assets" / "files");
        for (const auto& [name, text] : testCase.sharedFiles) {
            writeShared(name, text);
        }
        for (const auto& [name, text] : testCase.assetFiles) {
            writeAsset(name, text);
        }
        settings->isExternalModeEnabled = testCase.isExternal;
        // 0 is none of the modes a search sets, so a mode left untouched can be told from one that
        // was written.
        settings->requestMode = 0;
        dataManager->requestName.clear();
        // The status must be overwritten or emptied by every search, also by one that finds
        // nothing, so a leftover "old" fails the row.
        dataManager->clickedStatusText = "old";
        dataManager->clickedStatusFileName = "old";

        // Both arguments empty is what asks for a search.
        const CheckList checks = DataManager::initDeviceChecksWithUpdateOrNot("", "");

        if (testCase.expectedFirstKey.empty()) {
            EXPECT_TRUE(checks.empty());
        } else {
            // A list with any check has at least the start check, one entry and the complete
            // check. ASSERT guards the index below, and its failure ends the whole test, not just
            // this row.
            ASSERT_GE(checks.size(), 3u);
            EXPECT_EQ(checks[1]->key, testCase.expectedFirstKey);
        }
        EXPECT_EQ(settings->requestMode, testCase.expectedRequestMode);
        EXPECT_EQ(dataManager->clickedStatusText, testCase.expectedStatusText);
        EXPECT_EQ(dataManager->clickedStatusFileName, testCase.expectedStatusFileName);
        EXPECT_EQ(dataManager->requestName, testCase.expectedRequestName);
    }
}

TEST_F(RequestIntakeTest, SearchStopsAtTheFirstFileThatYieldsChecks) {
    settings->isExternalModeEnabled = true;
    writeShared("request.json", JSON_REQUEST);
    writeShared("testList.txt", "bluetooth;");
    ASSERT_FALSE(DataManager::initDeviceChecksWithUpdateOrNot("", "").empty());
    // testList.txt would yield checks too, but it must not even be opened once request.json has.
    EXPECT_EQ(getSharedReads(), std::vector<std::string>{"request.json"});

    phone->clearCalls();
    std::filesystem::remove(root / "shared" / "request.json");
    std::filesystem::remove(root / "shared" / "testList.txt");
    EXPECT_TRUE(DataManager::initDeviceChecksWithUpdateOrNot("", "").empty());
    // With nothing to find, the full search order shows. functionList.json is tried twice, first
    // as a function list and at the very end as a text request, which is how one that holds
    // "compass;" still works.
    EXPECT_EQ(getSharedReads(),
              (std::vector<std::string>{"request.json", "functionList.json", "testList.txt",
                                        "requestIMM.txt", "functionList.json"}));
}

TEST_F(RequestIntakeTest, SearchKeepsNoTextOfAFunctionListThatDoesNotParse) {
    settings->isExternalModeEnabled = true;
    // A text from an earlier request, so that the empty string expected below proves it was
    // cleared and not merely never set.
    dataManager->requestString = "gps;";
    writeShared("functionList.json",
                R"({"list_func":[{"func_key":"wifi","property":{"question":["home","secret"]}})");
    EXPECT_TRUE(DataManager::initDeviceChecksWithUpdateOrNot("", "").empty());
    EXPECT_EQ(getSharedReads().back(), "functionList.json") << "read as a text request at last";
    // The name of the file is kept although its text is dropped.
    EXPECT_EQ(dataManager->requestName, "functionList.json");
    EXPECT_EQ(dataManager->requestString, "");

    // A ";" in it makes entries of no kind, and so checks, but the text is still JSON, whose
    // password the text rules cannot find.
    writeShared("functionList.json",
                R"({"list_func":[{"func_key":"gps;"},{"func_key":"wifi","property":)"
                R"({"question":["home","secret"]}})");
    // The checks are still returned; only the text is not stored, since it would carry the
    // password along.
    EXPECT_FALSE(DataManager::initDeviceChecksWithUpdateOrNot("", "").empty());
    EXPECT_EQ(getSharedReads().back(), "functionList.json");
    EXPECT_EQ(dataManager->requestString, "");
    // The text must count as JSON although a byte-order mark and a blank stand before its bracket.
    // Its "gps;" again makes checks, so an empty list is not what keeps the text out.
    writeShared("functionList.json", "\xEF\xBB\xBF [{\"func_key\":\"gps;wifi:home:secret;");
    EXPECT_FALSE(DataManager::initDeviceChecksWithUpdateOrNot("", "").empty());
    EXPECT_EQ(dataManager->requestString, "") << "after a byte-order mark too";

    // A "main" entry sets options such as autostart and makes no check, so this well-formed
    // request gives an empty list.
    writeShared("testList.txt", "main:autostart;");
    EXPECT_TRUE(DataManager::initDeviceChecks("testList.txt", true, "").empty());
    EXPECT_EQ(dataManager->requestName, "testList.txt");
    EXPECT_EQ(dataManager->requestString, "") << "a text request without checks alike";
}

struct RebuildCase {
    std::string fileName;
    std::string content;
    // The complete list with its start and complete checks, or empty when nothing can be rebuilt.
    std::vector<std::string> expectedKeys;
    const char* reason;
};

TEST_F(RequestIntakeTest, RebuildReadsTheStoredTextByItsFileName) {
    // The name alone picks the reader, and no second reader is tried: "gps;" under
    // functionList.json gives nothing here, while a search would go on to read it as a text
    // request.
    const std::vector<RebuildCase> cases = {
        {"testList.txt", "gps;", {"GPS_BLUETOOTH_TOUCH_ID", "gps", "COMPLETE"}, "a text request"},
        {"requestIMM.txt",
         "gps;",
         {"GPS_BLUETOOTH_TOUCH_ID", "gps", "COMPLETE"},
         "the other text request"},
        {"request.json",
         JSON_REQUEST,
         {"GPS_BLUETOOTH_TOUCH_ID", "gps", "COMPLETE"},
         "a JSON request"},
        {"functionList.json",
         FUNCTION_LIST,
         {"GPS_BLUETOOTH_TOUCH_ID", "bluetooth", "COMPLETE"},
         "a function list"},
        {"functionList.json", "gps;", {}, "a stored function list is read as one only"},
        {"Request.json", JSON_REQUEST, {}, "names are compared with their case"},
        {"result.json", JSON_REQUEST, {}, "no reader for that name"},
        {"testList.txt", "", {}, "a name without a text"},
        {"", "gps;", {}, "a text without a name"},
    };
    // A decoy: if a row with a missing name or text fell back to searching, it would find this
    // file and return a light check instead of an empty list.
    writeShared("testList.txt", "light;");
    for (const RebuildCase& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        settings->isExternalModeEnabled = true;
        // The text rows would change this to 1 and the function list to 3 if a rebuild set the
        // mode as a search does.
        settings->requestMode = 2;
        // Marker values that no row supplies. A rebuild must leave the name and text of the
        // current request alone, yet it does empty the status fields set below.
        dataManager->requestName = "stored";
        dataManager->requestString = "stored text";
        dataManager->clickedStatusText = "old";
        dataManager->clickedStatusFileName = "old";
        // Without this the reads of earlier calls would count against the row's check that no file
        // is read.
        phone->clearCalls();

        const CheckList checks =
            DataManager::initDeviceChecksWithUpdateOrNot(testCase.fileName, testCase.content);

        std::vector<std::string> keys;
        for (const DeviceCheckObject* check : checks) {
            keys.push_back(check->key);
        }
        EXPECT_EQ(keys, testCase.expectedKeys);
        EXPECT_EQ(settings->requestMode, 2);
        EXPECT_EQ(dataManager->requestName, "stored");
        EXPECT_EQ(dataManager->requestString, "stored text");
        EXPECT_EQ(dataManager->clickedStatusText, "");
        EXPECT_EQ(dataManager->clickedStatusFileName, "");
        EXPECT_TRUE(getSharedReads().empty()) << "no file is read";
    }
}

TEST_F(RequestIntakeTest, RebuildAppliesTheStoredRequestButKeepsTheRunningTestsChecks) {
    settings->isExternalModeEnabled = true;
    writeShared("testList.txt", "gps;compass;");
    // Makes the found list the running test's own, with the start check at 0, gps at 1 and compass
    // at 2. The replay below must not redirect the pointers into this list.
    dataManager->setDeviceChecks(DataManager::initDeviceChecksWithUpdateOrNot("", ""));
    DeviceCheckObject* gps = dataManager->gpsCheck;
    ASSERT_NE(gps, nullptr);
    ASSERT_EQ(gps, dataManager->getDeviceChecks()[1]);
    // Kept as a bare address to see later whether the replay put another object in its place.
    DeviceCheckObject* holder = dataManager->audioResultsCheck.get();

    const CheckList replayed = DataManager::initDeviceChecksWithUpdateOrNot(
        "request.json",
        R"({"portindex":"P","requests":[{"headerKey":"gps"},)"
        R"({"headerKey":"light"},{"headerKey":"main","headerParams":["autostart"]}]})");

    // Start, gps, light and complete; the "main" entry adds none.
    ASSERT_EQ(replayed.size(), 4u);
    // The replay has a gps check of its own, but the pointer must still lead to the running test's
    // object. The same holds for compass, which the replay lacks, and for light, which only the
    // replay has and which must stay null.
    EXPECT_EQ(dataManager->gpsCheck, gps);
    EXPECT_EQ(dataManager->compassCheck, dataManager->getDeviceChecks()[2]);
    EXPECT_EQ(dataManager->lightCheck, nullptr);
    EXPECT_EQ(dataManager->audioResultsCheck.get(), holder);
    EXPECT_TRUE(dataManager->isAutoStart) << "the stored request's flags apply";
    // Switched on by the "portindex" member; the fixture starts with it off.
    EXPECT_TRUE(settings->isPortIndexShown);
}

TEST_F(RequestIntakeTest, AssetsListHasEveryKindTheCatalogueMakes) {
    // Replaces the fixture's temporary assets with the real ones. External mode is off after
    // SetUp, so the search looks there.
    files->setAssetsPath(SELFTEST_ASSETS_DIR);
    const CheckList checks = DataManager::initDeviceChecksWithUpdateOrNot("", "");

    ASSERT_FALSE(checks.empty());
    EXPECT_EQ(dataManager->requestName, "request.json");
    EXPECT_EQ(settings->requestMode, 2);
    EXPECT_EQ(checks.front()->type, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID);
    EXPECT_EQ(checks.back()->type, DEVICE_CHECK_COMPLETE);
    std::set<int> kinds;
    for (const DeviceCheckObject* check : checks) {
        EXPECT_NE(check->type, DEVICE_CHECK_NONE) << check->key;
        kinds.insert(check->type);
    }
    std::set<int> made;
    // The expected set is built from the enum range, so a new kind between the two ends fails this
    // test until the assets request makes it or it is excluded below. The loop relies on the
    // values having no gaps.
    for (int kind = DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID; kind <= DEVICE_CHECK_COMPLETE; ++kind) {
        // The sets are compared for equality, so these kinds must be absent: a request that began
        // to make one of them would fail as well.
        const bool isNeverMade =
            kind == 12 || (kind >= 33 && kind <= 35) || kind == DEVICE_CHECK_AUDIO_RESULTS;
        if (!isNeverMade) {
            made.insert(kind);
        }
    }
    EXPECT_EQ(kinds, made);
    // A set hides repeats, so the number of complete checks is counted separately.
    EXPECT_EQ(std::count_if(checks.begin(), checks.end(),
                            [](const DeviceCheckObject* check) {
                                return check->type == DEVICE_CHECK_COMPLETE;
                            }),
              1);
}

}  // namespace
