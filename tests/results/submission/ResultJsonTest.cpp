/*
 * Checks the result JSON piece by piece: the members added from outside, the counts, the
 * descriptions and the time. Most of the work goes through getResultString3, which returns the
 * body and, as a side effect, leaves the address to post to in the global _apiSubmitResult. Tests
 * therefore build first and read the address afterwards. The additions come from
 * additionalInfo.json in the shared folder or from DataManager's additionalInfo, which takes
 * precedence when it holds JSON.
 */
#include <gtest/gtest.h>

#include <string>

#include "SubmissionFixture.h"

namespace {

// Together with the next constant this frames the additions. Both rely on the builder's member
// order: appVersion last before them, results straight after.
constexpr const char* BEFORE_ADDITIONS = R"("appVersion":"1.0.1",)";
constexpr const char* AFTER_ADDITIONS = R"("results":)";

// Adds helpers that cut the additions out of a body, so cases need not repeat the surrounding
// device members.
class ResultJsonTest : public SubmissionFixture {
protected:
    // Passes 0 as the passed count, the list size as the total and 7 as the duration. A null time
    // stands for a run without a result time.
    static std::string build(const CheckList& checks, const std::tm* time = nullptr) {
        return DataManager::getResultString3(checks, 0, static_cast<int>(checks.size()), time, 7);
    }

    // The members between "appVersion" and "results": those the additional information added.
    static std::string getAdditions(const std::string& body) {
        const std::size_t start = body.find(BEFORE_ADDITIONS);
        const std::size_t end = body.find(AFTER_ADDITIONS);
        if (start == std::string::npos || end == std::string::npos) {
            // A text that no additions can equal, so a body without the framing members fails even
            // where "" is expected.
            return "<no such members>";
        }
        // Skips the marker itself. The returned part keeps its trailing comma, as in "shop":"A",
        // and is empty when results follows at once.
        const std::size_t from = start + std::string(BEFORE_ADDITIONS).size();
        return body.substr(from, end - from);
    }
};

// Each case gives one file content and expects both the copied members and the address. The two
// are independent: a refused address leaves the members in place, and a file may give an address
// alone.
TEST_F(ResultJsonTest, AdditionalInformationAddsTextMembersAndTheAddress) {
    struct Case {
        const char* file;
        const char* additions;
        const char* address;
        const char* reason;
    };
    // A text imei yields deviceId ahead of the copied members, and a numeric imei yields neither.
    // An address needs http or https in any letter case, a host and no blank. Malformed JSON gives
    // nothing at all, not even the members before the break.
    const Case cases[] = {
        {R"({"additional_info":{"imei":"351","shop":"Nord"},"api_link":"https://s.example/up"})",
         R"("deviceId":"351","imei":"351","shop":"Nord",)", "https://s.example/up",
         "imei adds a second deviceId first; api_link is the address"},
        {R"({"api_link":"http://10.0.0.2:8080/r"})", "", "http://10.0.0.2:8080/r",
         "only the address"},
        {R"({"additional_info":{"api_link":"https://inner.example","tag":"x"}})",
         R"("api_link":"https://inner.example","tag":"x",)", "",
         "an api_link inside additional_info is only copied"},
        {R"({"additional_info":{"n":1,"ok":true,"o":{},"a":[],"z":null,"t":"y"}})", R"("t":"y",)",
         "", "members that are not texts are left out"},
        {R"({"additional_info":{"imei":35,"shop":"Nord"}})", R"("shop":"Nord",)", "",
         "an imei that is not a text adds nothing"},
        {R"({"additional_info":"imei","api_link":7})", "", "", "wrong types count as absent"},
        {R"({"additional_info":{"imei":"1"},"api_link":"ftp://s.example/up"})",
         R"("deviceId":"1","imei":"1",)", "", "an address that is not http or https is refused"},
        {R"({"api_link":"javascript:void"})", "", "", "nor a script link"},
        {R"({"api_link":"https://"})", "", "", "nor a scheme without a host"},
        {R"({"api_link":"https://s.example/a b"})", "", "", "nor one with a blank"},
        {R"({"api_link":"HTTPS://S.EXAMPLE/UP"})", "", "HTTPS://S.EXAMPLE/UP",
         "the scheme in any case"},
        {R"({"additional_info":{"imei":"1"})", "", "", "malformed JSON counts as no file"},
        {R"(["additional_info"])", "", "", "a root that is no object"},
        {"", "", "", "an empty file"},
        {nullptr, "", "", "no file"},
    };
    CheckList checks;
    addCheck(checks, DEVICE_CHECK_WIFI, "wifi", DEVICE_CHECK_STATE_PASSED);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Needed for the last case, which writes no file and would otherwise read the one before
        // it.
        std::filesystem::remove(root / "shared" / "additionalInfo.json");
        // Null means no file, whereas "" writes an empty one; the table covers both.
        if (c.file) {
            writeShared("additionalInfo.json", c.file);
        }
        // The address is global, so one left by an earlier case could otherwise pass for a result
        // of this one.
        _apiSubmitResult.clear();

        EXPECT_EQ(getAdditions(build(checks)), c.additions);
        EXPECT_EQ(_apiSubmitResult, c.address);
    }
}

// Walks through three values of additionalInfo while the same file stays in place, showing when
// the file is used.
TEST_F(ResultJsonTest, LinkInformationWinsOverTheFileAndGivesNoAddress) {
    writeShared("additionalInfo.json",
                R"({"additional_info":{"imei":"1"},"api_link":"https://s.example/up"})");
    // A flat object, without the additional_info wrapper of the file. Its number n is dropped as
    // it would be from the file, but its imei brings no second deviceId.
    DataManager::getInstance()->additionalInfo = R"({"imei":"9","shop":"Nord","n":2})";

    EXPECT_EQ(getAdditions(build({})), R"("imei":"9","shop":"Nord",)");
    EXPECT_EQ(_apiSubmitResult, "");

    DataManager::getInstance()->additionalInfo = "[1]";
    EXPECT_EQ(getAdditions(build({})), "") << "JSON that is no object still keeps the file out";
    EXPECT_EQ(_apiSubmitResult, "");

    // Text that does not parse counts as no link information, so the file supplies members and
    // address again.
    DataManager::getInstance()->additionalInfo = "not json";
    EXPECT_EQ(getAdditions(build({})), R"("deviceId":"1","imei":"1",)");
    EXPECT_EQ(_apiSubmitResult, "https://s.example/up");
}

TEST_F(ResultJsonTest, TheFileIsReadAtEveryBuild) {
    writeShared("additionalInfo.json", R"({"additional_info":{"shop":"A"}})");
    EXPECT_EQ(getAdditions(build({})), R"("shop":"A",)");
    // Rewriting the file between two builds shows that its content is not kept from the first.
    writeShared("additionalInfo.json", R"({"additional_info":{"shop":"B"}})");
    EXPECT_EQ(getAdditions(build({})), R"("shop":"B",)");
}

TEST_F(ResultJsonTest, CountsAppearOnlyWithChecks) {
    const std::string empty = DataManager::getResultString3({}, 0, 0, nullptr, 0);
    // rfind with position 0 matches only at the start, so this is a prefix test: resultCount comes
    // first and the two checkup counts are absent.
    EXPECT_EQ(empty.rfind(R"({"resultCount":"0","deviceManufacturer":)", 0), 0u);
    EXPECT_NE(empty.find(R"("results":[]})"), std::string::npos);

    CheckList checks;
    addCheck(checks, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID, "GPS_BLUETOOTH_TOUCH_ID");
    DeviceCheckObject* camera = addCheck(checks, DEVICE_CHECK_CAMERA, "camera");
    // The combined and the front key give one entry each. With wifi that makes a resultCount of 3,
    // since the start check and the marker give none.
    camera->isBothCamerasWanted = camera->isFrontCameraWanted = true;
    camera->bothCamerasKey = "camera";
    camera->frontCameraKey = "camfront";
    addCheck(checks, DEVICE_CHECK_WIFI, "wifi", DEVICE_CHECK_STATE_PASSED);
    addCheck(checks, DEVICE_CHECK_COMPLETE, "COMPLETE", DEVICE_CHECK_STATE_PASSED);
    // The counts 2 and 4 are written as passed in; only resultCount is derived from the list.
    const std::string body = DataManager::getResultString3(checks, 2, 4, nullptr, 0);
    EXPECT_EQ(body.rfind(R"({"numPassedCheckups":"2","numTotalCheckups":"4","resultCount":"3",)"
                         R"("deviceManufacturer":)",
                         0),
              0u);
}

// The title describes the check's own entry and the combined camera entry. The front and rear
// entries repeat their keys, because the title speaks for the whole check.
TEST_F(ResultJsonTest, DescriptionIsTheTitleAndTheCameraKeysOwn) {
    CheckList checks;
    addCheck(checks, DEVICE_CHECK_BLUETOOTH, "bluetooth")->title = "Bluetooth radio";
    DeviceCheckObject* camera = addCheck(checks, DEVICE_CHECK_CAMERA, "camera");
    camera->title = "Both cameras";
    camera->isBothCamerasWanted = camera->isFrontCameraWanted = camera->isRearCameraWanted = true;
    camera->bothCamerasKey = "camera";
    camera->frontCameraKey = "camfront";
    camera->rearCameraKey = "camrear";

    const std::string body = build(checks);

    EXPECT_NE(body.find(R"("headerKey":"bluetooth","functionNote":"",)"
                        R"("functionDescription":"Bluetooth radio"})"),
              std::string::npos);
    // Runs to the closing brackets, so it also fixes the order combined, front, rear and that
    // nothing follows.
    EXPECT_NE(body.find(R"("headerKey":"camera","functionNote":"CAMFRONT: 0, CAMREAR: 0",)"
                        R"("functionDescription":"Both cameras"},)"
                        R"({"status":"0","headerKey":"camfront","functionNote":"",)"
                        R"("functionDescription":"camfront"},)"
                        R"({"status":"0","headerKey":"camrear","functionNote":"",)"
                        R"("functionDescription":"camrear"}]})"),
              std::string::npos);
}

TEST_F(ResultJsonTest, TimeIsLocalWithWholeHoursOfOffset) {
    struct Case {
        const char* zone;
        std::time_t time;
        const char* expected;
        const char* reason;
    };
    // Offsets lose their minutes toward zero: 5:30 east gives 5, and 3:30 west gives -3, not -4.
    // At 14 hours east, 23:59:59 UTC becomes 13:59:59 on the next day, here in the next year.
    const Case cases[] = {
        {"IST-5:30", 1700000000, R"("testTime":"2023-11-15 03:43:20","gmtTimezone":"5",)",
         "half an hour east is truncated"},
        {"NST3:30", 1700000000, R"("testTime":"2023-11-14 18:43:20","gmtTimezone":"-3",)",
         "and west, toward zero"},
        {"UTC0", 946684799, R"("testTime":"1999-12-31 23:59:59","gmtTimezone":"0",)",
         "padded fields at a year's end"},
        {"AAA-14", 946684799, R"("testTime":"2000-01-01 13:59:59","gmtTimezone":"14",)",
         "the farthest east"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Has to precede localtime_r, which converts by the zone in force at that moment.
        setTimeZone(c.zone);
        std::tm local{};
        ASSERT_NE(localtime_r(&c.time, &local), nullptr);
        EXPECT_NE(build({}, &local).find(c.expected), std::string::npos) << build({}, &local);
    }
    // Without a time both members stay in the body as empty strings, and the duration is still
    // written.
    EXPECT_NE(build({}).find(R"("testTime":"","gmtTimezone":"","testDuration":"7",)"),
              std::string::npos)
        << "no result time";
}

// The second run finds no file, so an address kept from the first would show. A submission can
// thus not go to the address of an earlier run.
TEST_F(ResultJsonTest, WriteAndSubmitStartsEveryBuildWithoutAnAddress) {
    writeShared("additionalInfo.json", R"({"api_link":"https://s.example/up"})");
    DataManager::getResultStringWithWriteAndSubmit({}, nullptr, nullptr, false);
    EXPECT_EQ(_apiSubmitResult, "https://s.example/up");

    std::filesystem::remove(root / "shared" / "additionalInfo.json");
    DataManager::getResultStringWithWriteAndSubmit({}, nullptr, nullptr, false);
    EXPECT_EQ(_apiSubmitResult, "");
}

}  // namespace
