/*
 * Checks the files and the posted body that DataManager makes from a check list, mainly by
 * comparing them with texts written out in full. The request mode and the test times sit in
 * singletons, so a test sets them before it calls the writing method. That call builds the text,
 * writes it to the shared folder, from which readShared takes it back, and with submit also posts
 * a body that the simulated client records. The answer to a write travels separately, through a
 * callback that may come late, be replaced or be null.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "SubmissionFixture.h"

namespace {

// 2023-11-14 22:13:20 UTC, 03:43:20 the next morning at UTC+5:30.
constexpr std::time_t END_TIME = 1700000000;
// The distance of 95 seconds comes back as "testDuration":"95" in the result JSON.
constexpr std::time_t START_TIME = END_TIME - 95;

// Fixes the zone and both test times, so that the expected texts can hold a literal date, offset
// and duration.
class ResultFilesTest : public SubmissionFixture {
protected:
    // The base set-up comes first, so nothing it prepares can overwrite the zone and times chosen
    // here.
    void SetUp() override {
        SubmissionFixture::SetUp();
        // In this notation a minus means east of UTC, so local time is UTC plus 5:30. The half
        // hour shows up in testTime but not in gmtTimezone, which holds the whole hours only: "5".
        setTimeZone("IST-5:30");
        DataManager::getInstance()->autoTestStartTime = START_TIME;
        DataManager::getInstance()->autoTestEndTime = END_TIME;
    }

    // The start check; Bluetooth passed by its detector; GPS timed out without a fix; an
    // appearance check with the second of two options chosen; the front-and-rear camera check
    // of the keys "camera" and "camfront" with only the front photo accepted; the marker.
    static CheckList makeFixtureList() {
        // Six checks, of which bluetooth, appearance and the marker passed, give the counts 3 and
        // 6. They yield five entries: the start check and the marker give none, and the camera
        // check gives two. Changing this list means changing all three expected texts.
        CheckList checks;
        addCheck(checks, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID, "GPS_BLUETOOTH_TOUCH_ID");
        addCheck(checks, DEVICE_CHECK_BLUETOOTH, "bluetooth", DEVICE_CHECK_STATE_PASSED)
            ->resultText = "AUTO PASSED";
        // No coordinates are set, hence the zeros in the note. The failed state is what gives
        // REASON: TIMEOUT.
        addCheck(checks, DEVICE_CHECK_GPS, "gps", DEVICE_CHECK_STATE_FAILED);
        DeviceCheckObject* appearance =
            addCheck(checks, DEVICE_CHECK_APPEARANCE, "appearance", DEVICE_CHECK_STATE_PASSED);
        appearance->options = {"Scratched", "Clean"};
        // Answers pair with options by index: false, true becomes the outcome "01" and the note
        // "Scratched: 0, Clean: 1". The passed state does not show in the entry.
        appearance->optionAnswers = {false, true};
        DeviceCheckObject* camera =
            addCheck(checks, DEVICE_CHECK_CAMERA, "camera", DEVICE_CHECK_STATE_FAILED);
        // The rear camera is not wanted by itself, so it gets no entry of its own, yet the
        // combined note still reports it as CAMREAR.
        camera->isBothCamerasWanted = true;
        camera->isFrontCameraWanted = true;
        camera->bothCamerasKey = "camera";
        camera->frontCameraKey = "camfront";
        // Camera entries follow these flags: camfront passes although the check's state is failed,
        // while the combined entry fails for want of the rear photo.
        camera->isFrontCameraPassed = true;
        // The text "Finished" reaches no output. The closing FINISHED of the result text is fixed
        // and appears even for an empty list.
        addCheck(checks, DEVICE_CHECK_COMPLETE, "COMPLETE", DEVICE_CHECK_STATE_PASSED)->resultText =
            "Finished";
        return checks;
    }

    // Writes, collecting the write answers.
    void writeAndSubmit(const CheckList& checks, bool submit) {
        // The first callback captures the fixture, so it must not run after the test has ended.
        // The second one ignores its two flags, since the tests look at the recorded requests
        // instead.
        DataManager::getResultStringWithWriteAndSubmit(
            checks, [this](bool ok, const std::string&) { writeAnswers.push_back(ok); },
            [](bool, bool) {}, submit);
    }

    // One element per answer, so its length also shows whether a write was answered twice or not
    // at all.
    std::vector<bool> writeAnswers;
};

// Written by hand from the formats, in the order of the fixture list.
const char* const EXPECTED_RESULT_TEXT =
    "bluetooth#PASSED#AUTO PASSED;"
    "gps#FAILED#LONGITUDE: 0.000000, LATITUDE: 0.000000, ALTITUDE: 0.000000, PERMISSION: 1, "
    "REASON: TIMEOUT;"
    "appearance#01#Scratched: 0, Clean: 1;"
    "camera#FAILED#CAMFRONT: PASSED, CAMREAR: FAILED;"
    "camfront#PASSED#;"
    "FINISHED";

// Holds the same outcomes and notes as the result text, in the same order, but as JSON and without
// a closing marker.
const char* const EXPECTED_TEST_REPORT =
    R"({"list_func":[)"
    R"({"result":"PASSED","funcname":"bluetooth","note":"AUTO PASSED"},)"
    R"({"result":"FAILED","funcname":"gps","note":"LONGITUDE: 0.000000, LATITUDE: 0.000000, )"
    R"(ALTITUDE: 0.000000, PERMISSION: 1, REASON: TIMEOUT"},)"
    R"({"result":"01","funcname":"appearance","note":"Scratched: 0, Clean: 1"},)"
    R"({"result":"FAILED","funcname":"camera","note":"CAMFRONT: PASSED, CAMREAR: FAILED"},)"
    R"({"result":"PASSED","funcname":"camfront","note":""}]})";

// deviceId stands here twice: first the phone's own, then the one derived from imei. Counts,
// duration and status are JSON strings, and the outcomes are digits, also inside the combined
// camera note (CAMFRONT: 1). Member order matters because the whole text is compared.
const char* const EXPECTED_RESULT_JSON =
    R"({"numPassedCheckups":"3","numTotalCheckups":"6","resultCount":"5",)"
    R"("deviceManufacturer":"Simulated","deviceId":"0000000000000000",)"
    R"("modelName":"Simulated Phone 1","platformType":"2","systemName":"Android",)"
    R"("systemVersion":"13","modelIdentifier":"simulated1",)"
    R"("hardwareDescription":"Simulated Phone 1","capacity":"64",)"
    R"("testTime":"2023-11-15 03:43:20","gmtTimezone":"5","testDuration":"95",)"
    R"("deviceColor":"Black","appVersion":"1.0.1",)"
    R"("deviceId":"35-209900-176148-1","imei":"35-209900-176148-1","shop":"Nord 7",)"
    R"("results":[)"
    R"({"status":"1","headerKey":"bluetooth","functionNote":"AUTO PASSED",)"
    R"("functionDescription":"bluetooth"},)"
    R"({"status":"0","headerKey":"gps","functionNote":"LONGITUDE: 0.000000, )"
    R"(LATITUDE: 0.000000, ALTITUDE: 0.000000, PERMISSION: 1, REASON: TIMEOUT",)"
    R"("functionDescription":"gps"},)"
    R"({"status":"01","headerKey":"appearance","functionNote":"Scratched: 0, Clean: 1",)"
    R"("functionDescription":"appearance"},)"
    R"({"status":"0","headerKey":"camera","functionNote":"CAMFRONT: 1, CAMREAR: 0",)"
    R"("functionDescription":"camera"},)"
    R"({"status":"1","headerKey":"camfront","functionNote":"",)"
    R"("functionDescription":"camfront"}]})";

// The number in slot must not turn up in the result JSON, as only text members are copied.
// api_link lies outside additional_info and so serves as the address to post to.
const char* const ADDITIONAL_INFO =
    R"({"additional_info":{"imei":"35-209900-176148-1","shop":"Nord 7","slot":4},)"
    R"("api_link":"https://station.example/upload"})";

// Modes 2 and 0 lead to the same file and text, so result.json is also the fallback.
TEST_F(ResultFilesTest, RequestModePicksTheStationFileAndItsExactText) {
    struct Case {
        int requestMode;
        const char* fileName;
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {1, "result.txt", EXPECTED_RESULT_TEXT, "a text request"},
        {3, "testReport.json", EXPECTED_TEST_REPORT, "a function list"},
        {2, "result.json", EXPECTED_RESULT_JSON, "a JSON request: the result JSON itself"},
        {0, "result.json", EXPECTED_RESULT_JSON, "any other mode"},
    };
    writeShared("additionalInfo.json", ADDITIONAL_INFO);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Without this, the case for mode 0 could pass on the result.json left by the case for
        // mode 2.
        std::filesystem::remove(root / "shared" / c.fileName);
        writeAnswers.clear();
        SettingManager::getInstance()->requestMode = c.requestMode;

        writeAndSubmit(makeFixtureList(), false);

        EXPECT_EQ(readShared(c.fileName), c.text);
        // Compares the whole vector, so exactly one answer, and a successful one, is required for
        // each write.
        EXPECT_EQ(writeAnswers, std::vector<bool>{true});
    }
    EXPECT_EQ(client.getRequests().size(), 0u) << "nothing is posted without submit";
}

// Mode 1 puts the plain text into the file, which makes it visible that the body is built
// separately.
TEST_F(ResultFilesTest, ThePostedBodyIsTheResultJsonWhateverTheFile) {
    writeShared("additionalInfo.json", ADDITIONAL_INFO);
    SettingManager::getInstance()->requestMode = 1;

    writeAndSubmit(makeFixtureList(), true);

    // Stops the test when nothing was posted, since the next lines index the first request.
    ASSERT_EQ(client.getRequests().size(), 1u);
    EXPECT_EQ(client.getRequests()[0].body, EXPECTED_RESULT_JSON);
    EXPECT_EQ(client.getRequests()[0].url, "https://station.example/upload");
    EXPECT_EQ(readShared("result.txt"), EXPECTED_RESULT_TEXT);
}

TEST_F(ResultFilesTest, AFailedWriteDoesNotHoldTheSubmissionBack) {
    // A folder inside a plain file can be neither made nor written.
    writeShared("blocker", "");
    // The path runs through "blocker", which is a file, so creating the folder fails on the real
    // file system and no failure has to be simulated.
    phone->getProfile().sharedFolder = (root / "shared" / "blocker" / "shared").string();
    std::vector<std::string> messages;
    DataManager::getResultStringWithWriteAndSubmit(
        makeFixtureList(),
        [&](bool ok, const std::string& message) {
            messages.push_back((ok ? "ok " : "failed ") + message);
        },
        nullptr, true);

    // The request mode is not set here, and the message names the default file. A single message
    // also shows that posting adds no second write answer.
    EXPECT_EQ(messages, std::vector<std::string>{"failed Could not write result.json"});
    EXPECT_EQ(client.getRequests().size(), 1u);
}

TEST_F(ResultFilesTest, EmptyListsGiveTheBareFormats) {
    const CheckList empty;
    EXPECT_EQ(DataManager::getResultString(empty), "FINISHED");
    EXPECT_EQ(DataManager::getResultString2(empty), R"({"list_func":[]})");

    // Unlike the empty list, this one holds checks, but only the two kinds that give no entries.
    CheckList bare;
    addCheck(bare, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID, "GPS_BLUETOOTH_TOUCH_ID");
    addCheck(bare, DEVICE_CHECK_COMPLETE, "COMPLETE", DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(DataManager::getResultString(bare), "FINISHED");
    EXPECT_EQ(DataManager::getResultString2(bare), R"({"list_func":[]})");

    writeAndSubmit(bare, false);
    // The marker counts as passed, hence 1 of 2, while resultCount counts entries and is 0.
    EXPECT_NE(readShared("result.json")
                  .find(R"("numPassedCheckups":"1","numTotalCheckups":"2",)"
                        R"("resultCount":"0")"),
              std::string::npos)
        << "total counts every check of the list";
}

TEST_F(ResultFilesTest, WriteAllAddsNotSupportedChecks) {
    CheckList checks;
    // The state supplies the word NOTSUPPORTED; the flag is what keeps the check out until
    // write-all is on.
    addCheck(checks, DEVICE_CHECK_BAROMETER, "barometer", DEVICE_CHECK_STATE_NOT_SUPPORTED)
        ->isNotSupported = true;
    EXPECT_EQ(DataManager::getResultString(checks), "FINISHED");

    DataManager::getInstance()->isWriteAll = true;
    EXPECT_EQ(DataManager::getResultString(checks), "barometer#NOTSUPPORTED#;FINISHED");
    EXPECT_EQ(DataManager::getResultString2(checks),
              R"({"list_func":[{"result":"NOTSUPPORTED","funcname":"barometer","note":""}]})");
}

// The result text copies quotes, line breaks and even its own separators # and ; as they are. The
// JSON escapes the quote and the line break but leaves the UTF-8 bytes of the umlaut and the sharp
// s alone.
TEST_F(ResultFilesTest, TextsAreWrittenUnescapedOrJsonEscaped) {
    CheckList checks;
    addCheck(checks, DEVICE_CHECK_WIFI, "wi\"fi#;\n", DEVICE_CHECK_STATE_PASSED)->resultText =
        "Gr\xC3\xBC\xC3\x9F";
    EXPECT_EQ(DataManager::getResultString(checks),
              "wi\"fi#;\n#PASSED#Gr\xC3\xBC\xC3\x9F;FINISHED");
    EXPECT_EQ(DataManager::getResultString2(checks),
              "{\"list_func\":[{\"result\":\"PASSED\",\"funcname\":\"wi\\\"fi#;\\n\","
              "\"note\":\"Gr\xC3\xBC\xC3\x9F\"}]}");
}

TEST_F(ResultFilesTest, OptionTextsThatAreNotUtf8AreWrittenWithReplacements) {
    const std::string replacement = "\xEF\xBF\xBD";
    CheckList checks = makeFixtureList();
    // Index 3 is the appearance check of the fixture list. The byte FF never occurs in UTF-8, and
    // C3 opens a two-byte sequence that the text ends before completing. Each is expected to
    // become one replacement character.
    checks[3]->options = {"Scr\xFFtched", "Cl\xC3"};
    SettingManager::getInstance()->requestMode = 3;
    writeAndSubmit(checks, true);
    ASSERT_EQ(client.getRequests().size(), 1u);
    SettingManager::getInstance()->requestMode = 2;
    // Runs without submit, so the request of the first run stays the only one and its body can be
    // examined below.
    writeAndSubmit(checks, false);

    const std::vector<std::pair<std::string, const char*>> texts = {
        {readShared("testReport.json"), "testReport.json"},
        {readShared("result.json"), "result.json"},
        {client.getRequests()[0].body, "the posted body"},
    };
    for (const auto& [text, reason] : texts) {
        SCOPED_TRACE(reason);
        rapidjson::Document document;
        // RapidJSON checks the encoding of strings only when given this flag; without it, broken
        // bytes would parse without error.
        document.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
        EXPECT_FALSE(document.HasParseError()) << "valid UTF-8 JSON";
        EXPECT_NE(text.find("Scr" + replacement + "tched: 0, Cl" + replacement + ": 1"),
                  std::string::npos);
    }
}

TEST_F(ResultFilesTest, WriteAnswerGoesToTheLatestCallback) {
    // The Java side answers only when the test says so.
    std::vector<std::pair<bool, std::string>> heldAnswers;
    // Keeps the answers back, so both writes are under way before either is answered.
    phone->onSharingFileWritten(
        [&](bool ok, std::string message) { heldAnswers.emplace_back(ok, message); });
    // Both callbacks hold a reference to this vector, so it has to outlive the answers given
    // below.
    std::vector<std::string> received;
    const CheckList checks = makeFixtureList();
    DataManager::getResultStringWithWriteAndSubmit(
        checks, [&](bool, const std::string&) { received.push_back("first"); }, nullptr, false);
    DataManager::getResultStringWithWriteAndSubmit(
        checks,
        [&](bool ok, const std::string& message) {
            received.push_back(std::string("second ") + (ok ? "ok " : "failed ") + message);
        },
        nullptr, false);
    ASSERT_EQ(heldAnswers.size(), 2u);

    // Both answers reach the second callback: the later call replaced the first one, and answering
    // does not use the callback up. What was held back is not replayed; the test makes up its own
    // answers.
    NativeUtils::didFinishWriteTextToSharing(false, "disk full");
    NativeUtils::didFinishWriteTextToSharing(true, "written");

    EXPECT_EQ(received, (std::vector<std::string>{"second failed disk full", "second ok written"}));
}

TEST_F(ResultFilesTest, AWriteWithoutCallbackDropsItsAnswer) {
    DataManager::getResultStringWithWriteAndSubmit(makeFixtureList(), nullptr, nullptr, false);
    // substr gives an empty string for an empty file, so a missing text fails the comparison
    // instead of throwing.
    EXPECT_EQ(readShared("result.json").substr(0, 1), "{");
}

TEST_F(ResultFilesTest, NoResultTextHoldsTheWifiPassword) {
    // Covers both list formats. The password has a colon in it, and the searches below look for
    // the part after that colon, so a leak of just the tail is caught too.
    const std::vector<CheckList> lists = {
        DataManager::initDeviceChecks("testList.txt", false, "wifi:home:se:cret;bluetooth"),
        DataManager::initDeviceChecks3(
            "request.json", false,
            R"({"requests":[{"headerKey":"wifi","functionDescription":"Wi-Fi",)"
            R"("headerParams":["home","se:cret"]}]})"),
    };
    for (const CheckList& checks : lists) {
        // An empty list would meet every "not found" expectation below without testing anything.
        ASSERT_FALSE(checks.empty());
        for (DeviceCheckObject* check : checks) {
            check->state = DEVICE_CHECK_STATE_PASSED;
        }
        const std::string body = DataManager::getResultString3(checks, 1, 1, nullptr, 0);
        EXPECT_EQ(DataManager::getResultString(checks).find("cret"), std::string::npos);
        EXPECT_EQ(DataManager::getResultString2(checks).find("cret"), std::string::npos);
        EXPECT_EQ(body.find("cret"), std::string::npos);
        // Proves that the Wi-Fi check really was written, so the missing password is not due to a
        // missing entry.
        EXPECT_NE(body.find(R"("headerKey":"wifi")"), std::string::npos);
    }
}

}  // namespace
