/*
 * Feeds request texts to DataManager's three readers and compares the check lists they return.
 * initDeviceChecks takes entries ended by semicolons, initDeviceChecks2 a JSON object with a
 * "list_func" array, and initDeviceChecks3 one with a "requests" array. A text comes in either as
 * the last argument or through a file the test writes first. Most tests compare whole rows and
 * then single fields of the checks. A read also leaves state in dataManager, settings and
 * LanguageManager that lasts until a later read, so the loops that look at this state set it again
 * before each case.
 */
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "tests/catalogue/intake/IntakeFixture.h"
#include "tests/results/AllocationCounter.h"

namespace {

using Reader = CheckList (*)(std::string fileName, bool fromSharing, std::string content);

// One read of a text handed in and the rows it must give. The rows include START_ROW and
// COMPLETE_ROW; an empty list means that the reader returns nothing at all, not even those two.
struct ReaderCase {
    Reader reader;
    std::string text;
    std::vector<CheckRow> expected;
    const char* reason;
};

// Both read helpers pass an empty file name and false for fromSharing, so the request can come
// from the text alone. Tests that need a stored request name or text must go through a file and
// call the readers directly.
class RequestReadersTest : public IntakeFixture {
protected:
    // A read of a text handed in, as a history replay does it.
    static CheckList readText(const std::string& text) {
        return DataManager::initDeviceChecks("", false, text);
    }
    // Takes the "requests" layout. A "list_func" text needs initDeviceChecks2, since this reader
    // would find no entries in it.
    static CheckList readJsonRequest(const std::string& text) {
        return DataManager::initDeviceChecks3("", false, text);
    }

    // The cases run one after another in the same fixture, so state left by one read is still
    // there for the next. Use it for cases whose rows do not depend on such state. EXPECT rather
    // than ASSERT lets the remaining cases run after a failure, and the trace tells which one
    // failed.
    void runCases(const std::vector<ReaderCase>& cases) {
        for (const ReaderCase& testCase : cases) {
            SCOPED_TRACE(testCase.reason);
            const CheckList checks = testCase.reader("", false, testCase.text);
            EXPECT_EQ(rowsOf(checks), testCase.expected);
        }
    }
};

// One entry may give several rows or none: microphones and cameras give a row for each device,
// buttons five rows, and complete in mid-list gives none, because the completion row is added at
// the end. "lost" has no semicolon after it and is dropped. Gps2 matches no known key but still
// gets a check, of type DEVICE_CHECK_NONE.
TEST_F(RequestReadersTest, TextRequestBecomesTheCheckListOfItsEntries) {
    writeShared("testList.txt",
                "GPS;Bluetooth;flash:MANUAL;call:123:advance;wifi:home:se:cret;Gps2;microphones;"
                "cameras;appearance:option:Scratched:Clean;buttons;complete;digitizer:x;lost");
    // With true for fromSharing the name is looked up in the shared folder, where writeShared has
    // put the file.
    const CheckList checks = DataManager::initDeviceChecks("testList.txt", true, "");

    const std::vector<CheckRow> expected = {
        START_ROW,
        {"GPS", DEVICE_CHECK_GPS, "GPS", 60},
        {"Bluetooth", DEVICE_CHECK_BLUETOOTH, "Bluetooth", 60},
        {"flash", DEVICE_CHECK_FLASH, "flash", 60},
        {"call", DEVICE_CHECK_CALL, "call", 60},
        {"wifi", DEVICE_CHECK_WIFI, "wifi", 60},
        {"Gps2", DEVICE_CHECK_NONE, "Gps2", 60},
        {"MICBOTTOM1", DEVICE_CHECK_MICROPHONE, "MICBOTTOM 1", 60},
        {"MICFRONT", DEVICE_CHECK_MICROPHONE, "MICFRONT", 60},
        {"CAMWIDEANGLEREAR1", DEVICE_CHECK_CAMERA, "CAMWIDEANGLEREAR 1", 60},
        {"CAMWIDEANGLEFRONT", DEVICE_CHECK_CAMERA, "CAMWIDEANGLEFRONT", 60},
        {"appearance", DEVICE_CHECK_APPEARANCE, "appearance", 60},
        {"POWERBUTTON", DEVICE_CHECK_POWER_BUTTON, "powerbutton", 60},
        {"HOMEBUTTON", DEVICE_CHECK_HOME_BUTTON, "homebutton", 60},
        {"VOLUMEDOWN", DEVICE_CHECK_VOLUME_DOWN, "volumedown", 60},
        {"VOLUMEUP", DEVICE_CHECK_VOLUME_UP, "volumeup", 60},
        {"MUTESWITCH", DEVICE_CHECK_MUTE_SWITCH, "muteswitch", 60},
        {"digitizer", DEVICE_CHECK_DIGITIZER, "digitizer", 60},
        COMPLETE_ROW,
    };
    // ASSERT, because the lines below index up to checks[17] and a shorter list would be read past
    // its end.
    ASSERT_EQ(rowsOf(checks), expected);
    EXPECT_TRUE(checks[3]->isManual);
    EXPECT_EQ(checks[4]->phoneNumber, "123");
    EXPECT_TRUE(checks[4]->isCallAdvance);
    EXPECT_EQ(checks[5]->wifiName, "home");
    // The name ends at the second colon and the rest belongs to the password, so
    // "wifi:home:se:cret" gives "home" and "se:cret", with the later colon kept.
    EXPECT_EQ(checks[5]->wifiPassword, "se:cret");
    EXPECT_EQ(checks[7]->microphoneId, "7");
    EXPECT_EQ(checks[10]->cameraId, "1");
    EXPECT_TRUE(checks[10]->isFrontCamera);
    EXPECT_TRUE(checks[11]->isOptionRequired);
    // The first part, "option", sets the flag above and is not itself an option. The extra
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(checks[11]->options, (std::vector<std::string>{"Scratched", "Clean"}));
    EXPECT_TRUE(checks[17]->isDigitizerCross);
    // These compare pointers: dataManager must refer to the very checks in the returned list, not
    // to equal copies.
    EXPECT_EQ(dataManager->gpsCheck, checks[1]);
    EXPECT_EQ(dataManager->bluetoothCheck, checks[2]);
    EXPECT_EQ(dataManager->wifiCheck, checks[5]);
    EXPECT_EQ(dataManager->requestName, "testList.txt");
}

// An entry without func_key takes the key before it, so "second compass" becomes another Compass
// check, though with the default 60 seconds and not the 30 of its predecessor. An empty func_name
// falls back to the key. The ads entry gives no row.
TEST_F(RequestReadersTest, FunctionListBecomesTheCheckListOfItsEntries) {
    // Makes the compass checks start as not supported, so that "supported-features" has something
    // to clear. The feature is written COMPASS and the key Compass, which also shows that case
    // does not matter.
    phone->getProfile().isCompassNotSupported = true;
    writeAsset("functionList.json", R"({
      "portindex": "Port 3", "ads": "0",
      "list_func": [
        {"func_key": "Compass", "func_name": "compass_title", "property": {"timeout": 30}},
        {"func_name": "second compass"},
        {"func_key": "VIBRATION", "func_name": "", "property": {"timeout": 0, "question": ["manual"]}},
        {"func_key": "unknown-key", "func_name": "Mystery"},
        {"func_key": "microphones", "func_name": "mics", "property": {"timeout": 45}},
        {"func_key": "cameras", "property": {"question": ["manual", "Blurry"]}},
        {"func_key": "earandmic", "func_name": "ear_mic", "property": {"timeout": 20}},
        {"func_key": "ads"}
      ],
      "supported-features": ["COMPASS"]
    })");
    // With false for fromSharing the name means an asset, hence writeAsset above.
    const CheckList checks = DataManager::initDeviceChecks2("functionList.json", false, "");

    // The timeout of a group entry goes to each of its checks, so both microphones get 45, but its
    // title "mics" is not used: the rows carry the devices' own names. A timeout of 0 counts as
    // none and gives 60.
    const std::vector<CheckRow> expected = {
        START_ROW,
        {"Compass", DEVICE_CHECK_COMPASS, "compass_title", 30},
        {"Compass", DEVICE_CHECK_COMPASS, "second compass", 60},
        {"VIBRATION", DEVICE_CHECK_VIBRATION, "VIBRATION", 60},
        {"unknown-key", DEVICE_CHECK_NONE, "Mystery", 60},
        {"MICBOTTOM1", DEVICE_CHECK_MICROPHONE, "MICBOTTOM 1", 45},
        {"MICFRONT", DEVICE_CHECK_MICROPHONE, "MICFRONT", 45},
        {"CAMWIDEANGLEREAR1", DEVICE_CHECK_CAMERA, "CAMWIDEANGLEREAR 1", 60},
        {"CAMWIDEANGLEFRONT", DEVICE_CHECK_CAMERA, "CAMWIDEANGLEFRONT", 60},
        {"earandmic", DEVICE_CHECK_EAR_AND_MIC, "ear_mic", 20},
        COMPLETE_ROW,
    };
    ASSERT_EQ(rowsOf(checks), expected);
    EXPECT_FALSE(checks[1]->isNotSupported) << "named by supported-features";
    EXPECT_TRUE(checks[2]->isNotSupported) << "only the first check of a key is named";
    EXPECT_TRUE(checks[3]->isManual);
    EXPECT_TRUE(checks[7]->isPickerManual);
    EXPECT_EQ(checks[7]->cameraOptions, std::vector<std::string>{"Blurry"});
    EXPECT_EQ(checks[9]->microphoneId, "9");
    // With two checks of one key the later one is kept here, whereas "supported-features" clears
    // the earlier one. Code that uses compassCheck therefore sees the check that is still marked
    // as not supported.
    EXPECT_EQ(dataManager->compassCheck, checks[2]);
    EXPECT_TRUE(settings->isPortIndexShown);
    EXPECT_EQ(settings->portIndexText, "Port 3");
    EXPECT_FALSE(settings->isAdsShown) << "the member decides over the entry";
    EXPECT_EQ(dataManager->requestName, "functionList.json");
}

// Timeouts are texts in this layout, and the integer at their start counts: "25s" gives 25 and "
// +15" gives 15. "abc" has no digits and "-5" is not positive, so both fall back to 60.
TEST_F(RequestReadersTest, JsonRequestBecomesTheCheckListOfItsEntries) {
    // Both flags start false, so the true values expected at the end must come from this request.
    settings->isPortIndexShown = false;
    settings->isAdsShown = false;
    const CheckList checks = readJsonRequest(R"({
      "portindex": "",
      "requests": [
        {"headerKey": "Touchid", "functionDescription": "fingerprint", "timeout": "25s",
         "headerParams": ["semi", "12abc"]},
        {"headerKey": "placedown", "functionDescription": "put it down", "timeout": "abc",
         "headerParams": ["A", "B", "LEFT"]},
        {"headerKey": "camera", "functionDescription": "cam", "timeout": "40",
         "headerParams": ["manual", "auto"]},
        {"headerKey": "camfront"},
        {"headerKey": "main", "headerParams": ["AutoStart", "SHOWALL"]},
        {"headerKey": "cameras", "functionDescription": "cams", "timeout": " +15"},
        {"headerKey": "microphone", "timeout": "10"},
        {"headerKey": "LCD", "functionDescription": "", "timeout": "-5"},
        {"headerKey": "ads"}
      ]
    })");

    // The main, camfront and ads entries add no rows: main sets flags, camfront changes the camera
    // check already made, and ads changes a setting. The camera row shows its own key and title,
    // not the description "cam".
    const std::vector<CheckRow> expected = {
        START_ROW,
        {"Touchid", DEVICE_CHECK_TOUCH_ID, "fingerprint", 25},
        {"placedown", DEVICE_CHECK_PLACEDOWN, "put it down", 60},
        {"CAMERA", DEVICE_CHECK_CAMERA, "camera", 40},
        {"CAMWIDEANGLEREAR1", DEVICE_CHECK_CAMERA, "CAMWIDEANGLEREAR 1", 15},
        {"CAMWIDEANGLEFRONT", DEVICE_CHECK_CAMERA, "CAMWIDEANGLEFRONT", 15},
        {"MICBOTTOM1", DEVICE_CHECK_MICROPHONE, "MICBOTTOM 1", 10},
        {"MICFRONT", DEVICE_CHECK_MICROPHONE, "MICFRONT", 10},
        {"LCD", DEVICE_CHECK_LCD_GUIDED, "LCD", 60},
        COMPLETE_ROW,
    };
    ASSERT_EQ(rowsOf(checks), expected);
    EXPECT_TRUE(checks[1]->isTouchIDSemi);
    // "12abc" counts as 12, by the same reading of leading digits as the timeouts.
    EXPECT_EQ(checks[1]->touchIDLinuxSeconds, 12);
    EXPECT_EQ(checks[2]->placedownText, "A");
    EXPECT_EQ(checks[2]->placedownSubtext, "B");
    EXPECT_TRUE(checks[2]->isPlacedownLeft);
    // The camera entry and the later camfront entry end up in this one check, so its flags are the
    // sum of both.
    EXPECT_TRUE(checks[3]->isCameraManual);
    EXPECT_TRUE(checks[3]->isFrontCameraAutomatic);
    EXPECT_FALSE(checks[3]->isRearCameraAutomatic);
    EXPECT_TRUE(checks[3]->isBothCamerasWanted);
    EXPECT_TRUE(checks[3]->isFrontCameraWanted) << "a later camfront entry joins the check";
    // The parameters of main match in any case, here "AutoStart" and "SHOWALL". A flag that is not
    // named stays off.
    EXPECT_TRUE(dataManager->isAutoStart);
    EXPECT_TRUE(dataManager->isShowAll);
    EXPECT_FALSE(dataManager->isAutoSubmit);
    EXPECT_TRUE(settings->isPortIndexShown) << "an empty port index still shows the bar";
    EXPECT_EQ(settings->portIndexText, "");
    EXPECT_TRUE(settings->isAdsShown) << "the entry decides without the member";
}

// Splitting goes by the semicolon alone and trims nothing, so " gps" and "gps\n" miss the key
// lookup and become checks of type DEVICE_CHECK_NONE. Where no test remains, as for "COMPLETE;",
// the result is an empty list rather than a start and a completion row.
TEST_F(RequestReadersTest, TextEntriesEndWithTheirSemicolonAndKeepEveryCharacter) {
    runCases({
        {&DataManager::initDeviceChecks,
         "gps;bluetooth;",
         {START_ROW,
          {"gps", DEVICE_CHECK_GPS, "gps", 60},
          {"bluetooth", DEVICE_CHECK_BLUETOOTH, "bluetooth", 60},
          COMPLETE_ROW},
         "every entry ends with a semicolon"},
        {&DataManager::initDeviceChecks,
         "gps;bluetooth",
         {START_ROW, {"gps", DEVICE_CHECK_GPS, "gps", 60}, COMPLETE_ROW},
         "text after the last semicolon is no entry"},
        {&DataManager::initDeviceChecks, "gps", {}, "a text without a semicolon has no entries"},
        {&DataManager::initDeviceChecks,
         "gps;;",
         {START_ROW,
          {"gps", DEVICE_CHECK_GPS, "gps", 60},
          {"", DEVICE_CHECK_NONE, "", 60},
          COMPLETE_ROW},
         "two semicolons in a row make an entry with an empty key"},
        {&DataManager::initDeviceChecks,
         " gps;gps\n;",
         {START_ROW,
          {" gps", DEVICE_CHECK_NONE, " gps", 60},
          {"gps\n", DEVICE_CHECK_NONE, "gps\n", 60},
          COMPLETE_ROW},
         "blanks and line breaks stay part of the key"},
        {&DataManager::initDeviceChecks,
         "head@#gps;@#bluetooth;",
         {START_ROW,
          {"gps", DEVICE_CHECK_GPS, "gps", 60},
          {"@#bluetooth", DEVICE_CHECK_NONE, "@#bluetooth", 60},
          COMPLETE_ROW},
         "outside external mode only the head goes"},
        {&DataManager::initDeviceChecks,
         "gps;complete;bluetooth;",
         {START_ROW,
          {"gps", DEVICE_CHECK_GPS, "gps", 60},
          {"bluetooth", DEVICE_CHECK_BLUETOOTH, "bluetooth", 60},
          COMPLETE_ROW},
         "the reader's own completion marker is the only one"},
        {&DataManager::initDeviceChecks, "COMPLETE;", {}, "a marker entry alone is no test"},
    });
}

// In external mode the text is cut up to its last @#, not just its first.
// "xlanguage=fr@#gps;@#bluetooth;" loses "xlanguage=fr" and then "gps;", which leaves
// "bluetooth;". The code comes from the part after = in the head, and a code that is refused does
// not stop the entries from being read.
TEST_F(RequestReadersTest, ExternalModeTakesTheLanguageFromTheTextHead) {
    settings->isExternalModeEnabled = true;
    struct LanguageCase {
        std::string text;
        std::string expectedCode;
        std::vector<std::string> expectedKeys;
        const char* reason;
    };
    const std::vector<LanguageCase> cases = {
        {"xlanguage=fr@#gps;@#bluetooth;",
         "fr",
         {"bluetooth"},
         "the head and a second segment both go"},
        {"xlanguage@#gps;", "en", {"gps"}, "a head without = sets no code"},
        {"xlanguage=de=ch@#gps;", "en", {"gps"}, "de=ch is no language code"},
        {"xlanguage=../fr@#gps;", "en", {"gps"}, "a path is no language code"},
        {"@#gps;", "en", {"gps"}, "an empty head"},
        {"gps;bluetooth;", "en", {"gps", "bluetooth"}, "no head"},
    };
    for (const LanguageCase& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        // Needed in each turn: the first case leaves "fr" in force, and the later ones set no
        // code, so they would find "fr" instead of "en".
        resetLanguage();
        const CheckList checks = readText(testCase.text);
        std::vector<std::string> keys;
        // Skips the start check and the completion check. Written as i + 1 < size() because size()
        // - 1 would wrap round to a huge number for an empty list.
        for (size_t i = 1; i + 1 < checks.size(); ++i) {
            keys.push_back(checks[i]->key);
        }
        EXPECT_EQ(keys, testCase.expectedKeys);
        EXPECT_EQ(LanguageManager::getLanguageCode(), testCase.expectedCode);
    }
}

TEST_F(RequestReadersTest, JsonLanguageCountsOnlyInExternalModeWithoutThePlatformLanguage) {
    // The station's language files are in use, so a code accepted is a file read.
    phone->getProfile().otherFolder = (root / "other").string();
    std::filesystem::create_directories(root / "other" / "languages");
    // An empty object is enough content, since the test looks at the language code and the file
    // names asked for, not at translations.
    for (const char* name : {"base.json", "en.json", "fr.json"}) {
        std::ofstream(root / "other" / "languages" / name) << "{}";
    }
    struct LanguageCase {
        bool isExternal;
        bool isSystemLanguageFollowed;
        // A JSON value with its own quotes, pasted into the request as it stands. That is how the
        // bare 7 arrives as a number and not as a text.
        std::string language;
        std::string expectedCode;
        const char* reason;
    };
    const std::vector<LanguageCase> cases = {
        {true, false, R"("fr")", "fr", "external mode takes the request's language"},
        {false, false, R"("fr")", "en", "outside external mode the language is ignored"},
        {true, true, R"("fr")", "en", "the platform language wins"},
        {true, false, R"("")", "en", "an empty code sets none"},
        {true, false, R"("../../etc")", "en", "a path is no language code"},
        {true, false, R"("abcdefghijklmnopq")", "en", "seventeen characters are too many"},
        {true, false, "7", "en", "a number is no language"},
    };
    for (const LanguageCase& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        settings->isExternalModeEnabled = testCase.isExternal;
        settings->isSystemLanguageFollowed = testCase.isSystemLanguageFollowed;
        // The request below holds both "list_func" and "requests", so one text serves both readers
        // and the language rules are checked alike for each.
        for (Reader reader : {&DataManager::initDeviceChecks2, &DataManager::initDeviceChecks3}) {
            resetLanguage();
            // Loads the files for "en" before the recorded calls are cleared, so the calls
            // examined below stem from the read under test.
            LanguageManager::loadFileWithExternalOrNot(true);
            ASSERT_EQ(LanguageManager::getLanguageCode(), "en");
            phone->clearCalls();
            EXPECT_FALSE(reader("", false,
                                R"({"language":)" + testCase.language +
                                    R"(,"list_func":[{"func_key":"gps"}],)"
                                    R"("requests":[{"headerKey":"gps"}]})")
                             .empty());
            EXPECT_EQ(LanguageManager::getLanguageCode(), testCase.expectedCode);
            // A refused code must not be used as part of a file name either. The language code
            // staying "en" would not show this, so the recorded calls are searched: for
            // "../../etc" a lookup of that path would appear here. Argument 1 holds the file name.
            for (const java::JavaCall& call : phone->getCalls()) {
                if (call.method == "readTextFromFolder") {
                    const std::string& name = std::get<std::string>(call.arguments.at(1));
                    EXPECT_TRUE(name == "en.json" || name == "fr.json") << name;
                }
            }
        }
    }
}

// Absent and empty differ. The entry {} repeats both key and title of the one before, while an
// empty functionDescription is present and makes the title fall back to the key. A member of the
// wrong type is absent, so it carries over too. What the right type is depends on the reader:
// initDeviceChecks3 wants the timeout as text and initDeviceChecks2 as an integer, and each
// ignores the other form.
TEST_F(RequestReadersTest, JsonEntriesCarryKeyAndTitleOverAndTakeNothingOfAnotherType) {
    runCases({
        {&DataManager::initDeviceChecks3,
         R"({"requests":[{"headerKey":"gps","functionDescription":"one"},{},
            {"functionDescription":""}]})",
         {START_ROW,
          {"gps", DEVICE_CHECK_GPS, "one", 60},
          {"gps", DEVICE_CHECK_GPS, "one", 60},
          {"gps", DEVICE_CHECK_GPS, "gps", 60},
          COMPLETE_ROW},
         "an entry without key or title takes the one before it"},
        {&DataManager::initDeviceChecks3,
         R"({"requests":[{"headerKey":"gps","functionDescription":"one"},
            {"headerKey":5,"functionDescription":["x"],"timeout":30}]})",
         {START_ROW,
          {"gps", DEVICE_CHECK_GPS, "one", 60},
          {"gps", DEVICE_CHECK_GPS, "one", 60},
          COMPLETE_ROW},
         "members of another type count as absent"},
        {&DataManager::initDeviceChecks3,
         R"({"requests":[{"headerKey":"gps","headerKey":"bluetooth","timeout":"30",
            "timeout":"40"}]})",
         {START_ROW, {"gps", DEVICE_CHECK_GPS, "gps", 30}, COMPLETE_ROW},
         "the first of two members of one name counts"},
        {&DataManager::initDeviceChecks3,
         R"({"requests":["gps",7,null,{"headerKey":"bluetooth"}]})",
         {START_ROW, {"bluetooth", DEVICE_CHECK_BLUETOOTH, "bluetooth", 60}, COMPLETE_ROW},
         "elements that are not objects are no entries"},
        {&DataManager::initDeviceChecks3,
         R"({"requests":"gps"})",
         {},
         "entries of another type than an array are none"},
        {&DataManager::initDeviceChecks3,
         R"({"requests":[],"requests":[{"headerKey":"gps"}]})",
         {},
         "the first, empty list counts"},
        {&DataManager::initDeviceChecks2,
         R"({"list_func":[{"func_key":"gps","property":[30]},
            {"func_key":"bluetooth","property":{"timeout":"30"}}]})",
         {START_ROW,
          {"gps", DEVICE_CHECK_GPS, "gps", 60},
          {"bluetooth", DEVICE_CHECK_BLUETOOTH, "bluetooth", 60},
          COMPLETE_ROW},
         "a property or timeout of another type counts as absent"},
    });
}

TEST_F(RequestReadersTest, NumbersBeyondTheIntRangeAreClampedAndOthersCountAsAbsent) {
    // Pastes the timeout without quotes, so it is read as a JSON number; jsonRequest below puts it
    // in quotes and makes it a text.
    const auto functionList = [](const std::string& timeout) {
        return R"({"list_func":[{"func_key":"multitouch","property":{"timeout":)" + timeout +
               "}}]}";
    };
    const auto jsonRequest = [](const std::string& timeout) {
        return R"({"requests":[{"headerKey":"multitouch","timeout":")" + timeout + R"("}]})";
    };
    struct NumberCase {
        std::string request;
        Reader reader;
        int expectedSeconds;
        // The expected multiTouchSeconds, which follows another rule than seconds. A value that is
        // present but not positive makes seconds 60, yet multiTouchSeconds keeps it: "nan" gives
        // 60 and 0, and a huge negative number gives 60 and INT_MIN. When the timeout counts as
        // absent, as for 30.5, both are 60.
        int expectedPhaseSeconds;
        const char* reason;
    };
    // 3000000000 is above INT_MAX, 2147483647, but fits in 64 bits and is clamped.
    // 18446744073709551616 is 2 to the power of 64, one more than an unsigned 64-bit integer
    // holds, so it is handled like a fraction and ignored. The same size written as text is
    // clamped, as a text has no such limit.
    const std::vector<NumberCase> cases = {
        {functionList("30"), &DataManager::initDeviceChecks2, 30, 30, "an integer"},
        {functionList("3000000000"), &DataManager::initDeviceChecks2, INT_MAX, INT_MAX,
         "an integer beyond the range takes the nearer bound"},
        {functionList("-3000000000"), &DataManager::initDeviceChecks2, 60, INT_MIN,
         "a negative integer beyond the range"},
        {functionList("18446744073709551616"), &DataManager::initDeviceChecks2, 60, 60,
         "an integer beyond 64 bits is a floating-point number"},
        {functionList("30.5"), &DataManager::initDeviceChecks2, 60, 60, "a fraction is no integer"},
        {functionList("1e300"), &DataManager::initDeviceChecks2, 60, 60,
         "a huge floating-point number"},
        {jsonRequest("99999999999999999999"), &DataManager::initDeviceChecks3, INT_MAX, INT_MAX,
         "a text beyond the range takes the nearer bound"},
        {jsonRequest("-99999999999999999999"), &DataManager::initDeviceChecks3, 60, INT_MIN,
         "a negative text beyond the range"},
        {jsonRequest("nan"), &DataManager::initDeviceChecks3, 60, 0, "nan has no digits"},
        {jsonRequest("\\u0033\\u0030"), &DataManager::initDeviceChecks3, 30, 30,
         "escapes are decoded"},
    };
    for (const NumberCase& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        const CheckList checks = testCase.reader("", false, testCase.request);
        // Start, multitouch and completion, which makes checks[1] the one to look at.
        ASSERT_EQ(checks.size(), 3u);
        EXPECT_EQ(checks[1]->seconds, testCase.expectedSeconds);
        EXPECT_EQ(checks[1]->multiTouchSeconds, testCase.expectedPhaseSeconds);
    }
}

// The two members treat absence differently. Without "ads" the setting stays as it was, but
// without "portindex" the bar is hidden and its text emptied. A number in place of a text counts
// as absence, so "portindex":5 hides the bar. For "ads" the leading integer decides: " -7x" gives
// -7, which is not 0, so ads are shown.
TEST_F(RequestReadersTest, RequestWideMembersApplyAfterTheEntries) {
    struct MemberCase {
        std::string members;
        bool expectedAds;
        bool expectedPortIndexShown;
        std::string expectedPortIndexText;
        const char* reason;
    };
    const std::vector<MemberCase> cases = {
        {R"("ads":"2","portindex":"P1")", true, true, "P1", "ads text holding 2"},
        {R"("ads":"0")", false, false, "", "ads 0 hides; no port index hides the bar"},
        {R"("ads":"")", false, false, "", "an empty ads text hides"},
        {R"("ads":" -7x")", true, false, "", "the integer the text begins with"},
        {R"("ads":"99999999999999999999")", true, false, "", "a huge number is not 0"},
        {R"("ads":1,"portindex":5)", true, false, "", "members of another type count as absent"},
        {"", true, false, "", "without members ads stay as they were"},
    };
    for (const MemberCase& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        // Set again for each case, as the reads change these settings. The old text must be gone
        // after every read, whether replaced or emptied.
        settings->isAdsShown = true;
        settings->isPortIndexShown = true;
        settings->portIndexText = "old";
        // The comma goes in only when a member comes before it; "{," would be malformed JSON and
        // give an empty list.
        const std::string members = testCase.members.empty() ? "" : testCase.members + ",";
        EXPECT_FALSE(
            readJsonRequest("{" + members + R"("requests":[{"headerKey":"gps"}]})").empty());
        EXPECT_EQ(settings->isAdsShown, testCase.expectedAds);
        EXPECT_EQ(settings->isPortIndexShown, testCase.expectedPortIndexShown);
        EXPECT_EQ(settings->portIndexText, testCase.expectedPortIndexText);
    }
}

TEST_F(RequestReadersTest, SupportedFeaturesClearTheFirstCheckOfTheirKeyOnly) {
    // All three checks in the request below start as not supported, so a false in the results can
    // only come from the features list.
    phone->getProfile().isBarometerNotSupported = true;
    phone->getProfile().isLightNotSupported = true;
    struct FeatureCase {
        std::string features;
        // In the order barometer, Barometer, light. The first two share a key apart from case, and
        // naming it twice does not move on to the second check: {false, true, false}.
        std::vector<bool> expectedNotSupported;
        const char* reason;
    };
    const std::vector<FeatureCase> cases = {
        {R"(["BAROMETER"])", {false, true, true}, "another case clears the first check"},
        {R"(["barometer "])", {true, true, true}, "a trailing blank clears nothing"},
        {R"(["barometer","barometer","Light"])", {false, true, false}, "named twice"},
        {R"([7,null,"light"])", {true, true, false}, "elements of another type are skipped"},
        {R"("light")", {true, true, true}, "a list of another type is none"},
    };
    for (const FeatureCase& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        const CheckList checks =
            readJsonRequest(R"({"requests":[{"headerKey":"barometer"},{"headerKey":"Barometer"},)"
                            R"({"headerKey":"light"}],"supported-features":)" +
                            testCase.features + "}");
        ASSERT_EQ(checks.size(), 5u);
        EXPECT_EQ((std::vector<bool>{checks[1]->isNotSupported, checks[2]->isNotSupported,
                                     checks[3]->isNotSupported}),
                  testCase.expectedNotSupported);
    }
}

// The text is parsed as a whole before anything is applied, so an error at its very end still
// leaves flags and settings alone, even when the entries before it were complete. The request name
// does change, and the stored text is emptied.
TEST_F(RequestReadersTest, MalformedJsonIsNoRequestAndChangesOnlyTheRequestText) {
    // Brackets that are never closed. A parser that calls itself for each level could run out of
    // stack here before it finds the error.
    const std::string deep(100000, '[');
    // Each text breaks one rule, such as a missing bracket, an array as the root, a byte order
    // mark, text after the end, a trailing comma, a comment, a number too large for a double, or a
    // raw control character. Texts with a NUL are joined through std::string, since a plain
    // literal would end at it, and the escaped bytes stand outside the raw literals, which decode
    // no escapes.
    const std::vector<std::string> malformed = {
        R"({"requests":[{"headerKey":"gps"})",
        R"([{"headerKey":"gps"}])",
        "\xEF\xBB\xBF"
        R"({"requests":[{"headerKey":"gps"}]})",
        R"({"requests":[{"headerKey":"gps"}]} x)",
        R"({"requests":[{"headerKey":"gps"}]} {})",
        std::string(R"({"requests":[{"headerKey":"gps"}]})") + '\0' + "x",
        std::string(R"({"requests":[{"headerKey":"g)") + '\0' + R"(ps"}]})",
        R"({"requests":[{"headerKey":"gps",}]})",
        R"({/*c*/"requests":[{"headerKey":"gps"}]})",
        R"({"requests":[{"headerKey":"gps"}],"x":1e400})",
        "{\"requests\":[{\"headerKey\":\"g\x01ps\"}]}",
        R"({"x":)" + deep,
        "\"gps\"",
        R"({"requests":[{"headerKey":"wifi","headerParams":["home","secret"]}])",
        R"({"requests":[{"headerKey":"wifi","headerParams":["home","secret"]}]} x)",
    };
    for (const std::string& text : malformed) {
        // Keeps the trace short; one of the texts is over 100000 characters long.
        SCOPED_TRACE(text.substr(0, 60));
        // Values that differ from what a read would leave, set anew for each text, so that a reset
        // shows as false and a stored text as no longer "wifi:home:;".
        dataManager->isAutoStart = true;
        settings->isPortIndexShown = true;
        dataManager->requestName = "testList.txt";
        dataManager->requestString = "wifi:home:;";
        writeShared("request.json", text);
        EXPECT_TRUE(DataManager::initDeviceChecks3("request.json", true, "").empty());
        EXPECT_TRUE(dataManager->isAutoStart) << "no reset";
        EXPECT_TRUE(settings->isPortIndexShown) << "no request-wide member";
        // A text whose passwords cannot be found is never kept for the history.
        EXPECT_EQ(dataManager->requestName, "request.json");
        EXPECT_EQ(dataManager->requestString, "");
    }

    writeShared("functionList.json",
                R"({"list_func":[{"func_key":"wifi","property":{"question":["home","secret"]}}])");
    EXPECT_TRUE(DataManager::initDeviceChecks2("functionList.json", true, "").empty());
    EXPECT_EQ(dataManager->requestName, "functionList.json");
    EXPECT_EQ(dataManager->requestString, "") << "the function list alike";

    dataManager->requestString = "wifi:home:;";
    // This read fails too, but without a file, so both name and text stay: the name is still the
    // one from the function list above.
    EXPECT_TRUE(readJsonRequest(R"({"requests":[)").empty());
    EXPECT_EQ(dataManager->requestName, "functionList.json");
    EXPECT_EQ(dataManager->requestString, "wifi:home:;") << "a text handed in is not stored";
}

// Here the brackets are closed and the JSON is valid, so it must be accepted. The nesting stands
// once in a member the reader has no use for and once among the parameters of gps, so skipping a
// value and reading parameters both have to cope with it. Any recursion, in releasing the values
// as well, would take a stack frame for each of the 200000 levels.
TEST_F(RequestReadersTest, DeeplyNestedValuesAreReadWithoutRecursion) {
    const std::string depth(200000, '[');
    const std::string closing(200000, ']');
    const CheckList checks = readJsonRequest(R"({"x":)" + depth + closing +
                                             R"(,"requests":[{"headerKey":"gps",)"
                                             R"("headerParams":[)" +
                                             depth + closing + "]}]}");
    EXPECT_EQ(rowsOf(checks), (std::vector<CheckRow>{
                                  START_ROW, {"gps", DEVICE_CHECK_GPS, "gps", 60}, COMPLETE_ROW}));
}

// The allocations that reading a JSON request of `count` entries and as many "supported-features"
// names takes. Keys and names are longer than a string holds without allocating, so that every
// lower-cased copy of one counts; no name matches a key, so each one is looked up in full.
int countReadAllocations(int count) {
    std::string entries;
    std::string features;
    for (int i = 0; i < count; ++i) {
        const std::string separator = i == 0 ? "" : ",";
        entries += separator + R"({"headerKey":"Listed-Feature-)" + std::to_string(i) + R"("})";
        features += separator + R"("Unlisted-Feature-)" + std::to_string(i) + R"(")";
    }
    const std::string text =
        R"({"requests":[)" + entries + R"(],"supported-features":[)" + features + "]}";
    // Read after the text is complete, so building it does not count. The size check below
    // likewise waits until the second reading has been taken.
    const int before = getAllocationCount();
    const CheckList checks = DataManager::initDeviceChecks3("", false, text);
    const int allocations = getAllocationCount() - before;
    // Unknown keys still become checks, so all entries are there, plus start and completion. This
    // shows that the counted read did the full work.
    EXPECT_EQ(checks.size(), static_cast<std::size_t>(count) + 2);
    return allocations;
}

// Counts allocations instead of time, so the result does not hang on the speed or load of the
// machine.
TEST_F(RequestReadersTest, ReadingTakesWorkInProportionToTheRequest) {
    const int single = countReadAllocations(1000);
    const int doubled = countReadAllocations(2000);
    // Lower-casing every key again for each name would make twice the request four times the work.
    EXPECT_LT(doubled, single * 5 / 2) << single << " allocations for 1000 entries";
}

// The reset happens once there is a text to read. A read that finds none ends before it and keeps
// flags, holder and request name.
TEST_F(RequestReadersTest, ReadsThatEndEarlyLeaveThePreviousRequestInForce) {
    ASSERT_FALSE(readText("main:autostart;gps;").empty());
    // Held here, so a new holder could never take its address.
    const engine::RefPtr<DeviceCheckObject> holder = dataManager->audioResultsCheck;
    ASSERT_TRUE(holder);
    struct EarlyEnd {
        Reader reader;
        std::string fileName;
        bool fromSharing;
        const char* reason;
    };
    const std::vector<EarlyEnd> cases = {
        {&DataManager::initDeviceChecks, "", false, "neither a name nor a text"},
        {&DataManager::initDeviceChecks, "testList.txt", true, "no such shared file"},
        {&DataManager::initDeviceChecks, "testList.txt", false, "no such asset"},
        {&DataManager::initDeviceChecks3, "empty.json", true, "an empty file"},
    };
    // testList.txt is never written in this test, so the cases naming it find no file, while this
    // one finds a file without content.
    writeShared("empty.json", "");
    for (const EarlyEnd& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        EXPECT_TRUE(testCase.reader(testCase.fileName, testCase.fromSharing, "").empty());
        EXPECT_TRUE(dataManager->isAutoStart);
        EXPECT_EQ(dataManager->audioResultsCheck.get(), holder.get());
        // Unlike malformed JSON, which does store its file name, a file that gives no text leaves
        // the name alone.
        EXPECT_EQ(dataManager->requestName, "");
    }
}

// An empty result does not tell whether the state was touched: this request has no test and
// returns nothing, yet it resets the flags and the kept checks and makes a new holder. A caller
// must not take an empty list as a sign that the previous request is still in force.
TEST_F(RequestReadersTest, EveryReadThatHasARequestResetsTheRequestState) {
    ASSERT_FALSE(readText("main:autostart:autosubmit:writeall;gps;").empty());
    dataManager->didTakeScreenshot = true;
    // Keeps the old holder alive, so the new one must have another address and the comparison
    // below means something.
    const engine::RefPtr<DeviceCheckObject> previousHolder = dataManager->audioResultsCheck;

    const CheckList checks = readJsonRequest(R"({"requests":[{"headerKey":"main"}]})");

    EXPECT_TRUE(checks.empty()) << "only the start check: no test";
    EXPECT_FALSE(dataManager->isAutoStart);
    EXPECT_FALSE(dataManager->isAutoSubmit);
    EXPECT_FALSE(dataManager->didTakeScreenshot);
    EXPECT_TRUE(dataManager->isWriteAll) << "never cleared";
    EXPECT_EQ(dataManager->gpsCheck, nullptr);
    ASSERT_NE(dataManager->audioResultsCheck.get(), nullptr);
    EXPECT_NE(dataManager->audioResultsCheck.get(), previousHolder.get());
    EXPECT_EQ(dataManager->audioResultsCheck->type, DEVICE_CHECK_AUDIO_RESULTS);
    EXPECT_EQ(dataManager->frequencyTolerance, 5);
    EXPECT_EQ(dataManager->frequencyHitCount, 2);
    EXPECT_EQ(dataManager->soundFiles.size(), 4u) << "the default tones fill an empty list";
    EXPECT_EQ(dataManager->soundLabels.size(), 4u);

    // The flags are cleared first and then set from the entries, so autostart is on again although
    // the list is empty.
    EXPECT_TRUE(readText("main:autostart;").empty());
    EXPECT_TRUE(dataManager->isAutoStart) << "a request without checks keeps its flags";
}

TEST_F(RequestReadersTest, SoundFileNamesStayInsideTheSharedFolder) {
    writeShared("1000", "tone");
    // Lies one level above the shared folder, so "../2000" would lead to a file that exists. It
    // must be refused for its name, not because nothing is there.
    std::ofstream(root / "2000") << "outside";
    // Of the four names, "../2000" and "/etc/passwd" contain a path, and ".1000" begins with a
    // dot. "1000" is a plain name and is kept, and its frequency of 1000 is taken from the name.
    const CheckList checks = readText("microphone:../2000:/etc/passwd:.1000:1000;");
    // Start, the two microphones of the phone and completion; a refused sound name does not cost a
    // check.
    ASSERT_EQ(checks.size(), 4u);
    EXPECT_EQ(dataManager->soundFiles, std::vector<std::string>{sharedPath("1000")});
    EXPECT_EQ(dataManager->soundFrequencies, std::vector<float>{1000.0f});

    // With every name refused the list is empty, and the four default tones fill it as if none had
    // been given.
    ASSERT_FALSE(readText("microphone:..:../2000;").empty());
    EXPECT_EQ(dataManager->soundFiles.size(), 4u) << "no plain name: the default tones";
    EXPECT_EQ(dataManager->soundFiles.front(), "sounds/sine_tone_200hz_3s.mp3");
}

// The text is what the file holds, and expectedStored is what requestString must hold after the
// read. The two are equal where there is no password to take out.
struct SecretCase {
    Reader reader;
    std::string fileName;
    std::string text;
    std::string expectedStored;
    const char* reason;
};

// The password is cut out of the text in place and the rest stays character for character, so a
// history can show or replay it. In JSON the second parameter becomes "", which keeps the later
// ones in position: ["guest","pw2","x"] becomes ["guest","","x"]. The last case shows that the
// reader, not the file name, decides which format applies.
TEST_F(RequestReadersTest, StoredRequestTextHasNoWifiPassword) {
    const std::vector<SecretCase> cases = {
        {&DataManager::initDeviceChecks, "testList.txt", "gps;wifi:home:se:cret;bluetooth;",
         "gps;wifi:home:;bluetooth;", "text: everything after the name goes"},
        {&DataManager::initDeviceChecks, "testList.txt", "head@#WiFi:home:pw;wifi:x:y",
         "head@#WiFi:home:;wifi:x:y", "text: any case; text after the last ; is no entry"},
        {&DataManager::initDeviceChecks, "testList.txt", "wifi:home;wifi:home:;gps;",
         "wifi:home;wifi:home:;gps;", "text: no password"},
        {&DataManager::initDeviceChecks3, "request.json",
         R"({"requests":[{"headerKey":"wifi","headerParams":["home","p\"w\u0041"]},)"
         R"({"headerParams":["guest","pw2","x"]},{"headerKey":"gps","headerParams":["a","b"]}]})",
         R"({"requests":[{"headerKey":"wifi","headerParams":["home",""]},)"
         R"({"headerParams":["guest","","x"]},{"headerKey":"gps","headerParams":["a","b"]}]})",
         "JSON: every Wi-Fi entry, the key carried over, escapes included"},
        {&DataManager::initDeviceChecks3, "request.json",
         R"({"requests":[{"headerKey":"WIFI","headerParams":["pw"]}]})",
         R"({"requests":[{"headerKey":"WIFI","headerParams":["pw"]}]})",
         "JSON: one part is no password"},
        {&DataManager::initDeviceChecks2, "functionList.json",
         R"({"list_func":[{"func_key":"wifi","property":{"question":["home","secret"]}}]})",
         R"({"list_func":[{"func_key":"wifi","property":{"question":["home",""]}}]})",
         "function list"},
        {&DataManager::initDeviceChecks, "functionList.json", "wifi:home:secret;", "wifi:home:;",
         "a function list read as a text request"},
    };
    for (const SecretCase& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        // Goes through a file, because a text handed in is not stored.
        writeShared(testCase.fileName, testCase.text);
        const CheckList checks = testCase.reader(testCase.fileName, true, "");
        // A refused request also leaves a text without a password, namely an empty one. This makes
        // sure the request was really read.
        ASSERT_FALSE(checks.empty());
        EXPECT_EQ(dataManager->requestString, testCase.expectedStored);
        EXPECT_EQ(dataManager->requestString.find("secret"), std::string::npos);
    }
}

// Only the stored text loses the password; the check made from the same read needs it to join the
// network.
TEST_F(RequestReadersTest, WifiCheckKeepsItsPasswordAndTheStoredTextRebuildsWithoutIt) {
    writeShared("testList.txt", "wifi:home:secret;");
    const CheckList checks = DataManager::initDeviceChecks("testList.txt", true, "");
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(checks[1]->wifiPassword, "secret");

    // The text is copied on its way into the reader, which takes it by value, so the read cannot
    // change its own input through requestString.
    const CheckList rebuilt = readText(dataManager->requestString);
    ASSERT_EQ(rebuilt.size(), 3u);
    EXPECT_EQ(rebuilt[1]->wifiName, "home");
    // A replay from the stored text knows the network but not its password, so code that runs such
    // a check must cope with an empty one.
    EXPECT_EQ(rebuilt[1]->wifiPassword, "");
    EXPECT_EQ(dataManager->requestString, "wifi:home:;") << "a text handed in is not stored";
}

}  // namespace
