/*
 * These tests put files into the history folder, let the simulated phone answer the request for
 * the folder's list, and then read the rows, tap them and examine the result screen that opens.
 * The answer reaches the screen through a callback slot in NativeUtils, so several checks look at
 * whether that slot is filled. Files have to be written before the screen is shown, because the
 * list is asked for at that moment. Scene changes and answers take effect in a frame, which is why
 * a zero-length step follows them.
 */
#include "results/HistoryViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/HistoryObject.h"
#include "native/NativeUtils.h"
#include "results/HistoryFile.h"
#include "results/ResultViewController.h"
#include "tests/results/ResultScreenFixture.h"
#include "widgets/HistoryItemView.h"
#include "widgets/ZyActivityIndicator.h"

namespace {

constexpr const char* LINK = "https://api.quillfen.example/r/7f3a9c";
// A request with a Wi-Fi entry, a camera made of both its sides, and checks that background
// detectors settle.
constexpr const char* REQUEST = "wifi:Office:hunter2;proximity;bluetooth;camera;camfront;gps;";

class HistoryViewControllerTest : public ResultScreenFixture {
protected:
    void SetUp() override {
        ResultScreenFixture::SetUp();
        answerListRequests(true);
    }

    void TearDown() override {
        // The hook is removed before the base teardown runs, so a list request made during
        // teardown gets no answer.
        phone->onHistoryFilesRequested(nullptr);
        ResultScreenFixture::TearDown();
    }

    // Whether the phone answers the request for the history folder's list inside it.
    void answerListRequests(bool isAnswered) {
        // With an empty hook the request stays open, and a test can deliver the answer itself, at
        // a moment it picks, by calling didFinishGetHistoryFiles.
        phone->onHistoryFilesRequested(
            isAnswered
                ? [](std::vector<std::string> list) { NativeUtils::didFinishGetHistoryFiles(list); }
                : device::SimulatedDevice::ListHook());
    }

    void writeHistory(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // the function returns. Binary mode keeps the bytes as given, which the damaged files
        // depend on.
        std::ofstream(historyFolder() / name, std::ios::binary) << text;
    }

    // A history file of a stored text request with these result entries.
    void writeRecord(const std::string& name, const std::string& request,
                     const std::string& results, const std::string& link) const {
        // The entries are spliced in as raw JSON, objects separated by commas without the
        // brackets. The whole object is then handed over as text, since the history file holds the
        // result as a string and not as a nested object.
        const std::string resultString = R"({"modelName":"Pixel 9","capacity":"128 GB",)"
                                         R"("testDuration":"75","results":[)" +
                                         results + "]}";
        writeHistory(name,
                     historyfile::formatFileText("testList.txt", request, resultString, link));
    }

    HistoryViewController* showHistory() {
        return showOverRecordingScreen<HistoryViewController>(&HistoryViewController::createScene);
    }

    // The rows' summaries from the top.
    static std::vector<std::string> shownRecords(HistoryViewController* screen) {
        // The order is that of historyObjects and the name comes from the record. The row lookup
        // only proves that a visible row is bound to it; a record without one gives a placeholder
        // that makes the comparison fail at its position.
        std::vector<std::string> rows;
        for (HistoryObject* record : screen->historyObjects) {
            const HistoryItemView* row = rowOf(screen, record);
            rows.push_back(row ? record->fileName : "<no row>");
        }
        return rows;
    }

    // Rows are matched by the record's pointer, so two records with equal text are not confused.
    // Hidden rows are passed over, and the cast after the search holds because the predicate
    // accepts only HistoryItemView nodes.
    static HistoryItemView* rowOf(engine::Node* screen, const HistoryObject* record) {
        return static_cast<HistoryItemView*>(screen->findNode([record](engine::Node* node) {
            auto* row = dynamic_cast<HistoryItemView*>(node);
            return row && row->getHistoryObject() == record && row->isVisible();
        }));
    }

    // Taps the row of record `index`; the screen that shows then, or null.
    ResultViewController* openRecord(HistoryViewController* screen, size_t index) {
        // The checked access throws when the list is shorter than expected, so a missing record
        // fails the test instead of reading past the end.
        const HistoryItemView* row = rowOf(screen, screen->historyObjects.at(index));
        if (!row) {
            return nullptr;
        }
        test::tapNode(row);
        test::step(0);
        return currentScreen<ResultViewController>();
    }
};

TEST_F(HistoryViewControllerTest, ListsEveryWellFormedNameOnceWithTheCountsAndTimeItGives) {
    // Two of these names are well formed: fourteen digits of time and three numbers. The others
    // have no such form, a time of only ten digits, or two numbers after the time. The text "{}"
    // is enough because the rows are filled from the name alone.
    for (const char* name : {"20260703140509_18_20_7.json", "20251224090000_3_3_7.json",
                             "notes.txt", "2026070314_1_2_7.json", "20260703140509_1_2.json"}) {
        writeHistory(name, "{}");
    }
    HistoryViewController* screen = showHistory();
    ASSERT_NE(screen, nullptr);
    // The 2025 record comes first although it was written second.
    EXPECT_EQ(shownRecords(screen), (std::vector<std::string>{"20251224090000_3_3_7.json",
                                                              "20260703140509_18_20_7.json"}));
    EXPECT_NE(test::findLabel(screen, "Result history"), nullptr);
    // The name's 18 and 20 give 18/20, which is 90%.
    EXPECT_NE(test::findLabel(screen, "18/20 (90%) Passed"), nullptr);
    EXPECT_NE(test::findLabel(screen, "14:05:09 03/07/2026"), nullptr);
    const HistoryItemView* first = rowOf(screen, screen->historyObjects[0]);
    const HistoryItemView* second = rowOf(screen, screen->historyObjects[1]);
    // World y grows upwards, so the greater y is the higher row.
    EXPECT_GT(test::worldCentre(first).y, test::worldCentre(second).y) << "record 0 on top";

    NativeUtils::didFinishGetHistoryFiles({"20260703140509_18_20_7.json"});
    EXPECT_EQ(shownRecords(screen), std::vector<std::string>{"20260703140509_18_20_7.json"})
        << "a second answer replaces the list";

    // POSIX zone strings count hours west of Greenwich, so -8 means UTC+8. The same name then
    // shows 15:05:09 instead of 14:05:09: its time is converted to the phone's zone and not copied
    // as written.
    setTimeZone("<+08>-8");
    screen = showHistory();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(test::findLabel(screen, "15:05:09 03/07/2026"), nullptr) << "an hour further east";
}

TEST_F(HistoryViewControllerTest, BlocksTouchesUntilTheListComesAndForgetsItsSlotWhenLeaving) {
    answerListRequests(false);
    HistoryViewController* screen = showHistory();
    ASSERT_NE(screen, nullptr);
    auto* spinner = test::findIn<ZyActivityIndicator>(screen);
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(test::countCalls(*phone, "getHistoryFiles"), 1);

    // Covered before the answer: the answer finds no slot, and coming back asks again.
    director->pushScene(RecordingScreen::createScene());
    test::step(0);
    EXPECT_FALSE(NativeUtils::_callbackGetHistoryFiles);
    NativeUtils::didFinishGetHistoryFiles({"20260703140509_18_20_7.json"});
    EXPECT_TRUE(screen->historyObjects.empty());
    director->popScene();
    test::step(0);
    EXPECT_EQ(test::countCalls(*phone, "getHistoryFiles"), 2);
    // An empty list is still an answer. It hides the spinner and also counts as answered later,
    // when coming back makes no third request.
    NativeUtils::didFinishGetHistoryFiles({});
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_TRUE(screen->historyObjects.empty()) << "an empty folder, an empty table";

    // Answered, the list is not asked for again.
    director->pushScene(RecordingScreen::createScene());
    test::step(0);
    director->popScene();
    test::step(0);
    EXPECT_EQ(test::countCalls(*phone, "getHistoryFiles"), 2);

    director->popScene();
    test::step(0);
    test::step(0);
    EXPECT_FALSE(NativeUtils::_callbackGetHistoryFiles) << "gone, the screen is called no more";
    // There is no expectation after this call: with the slot empty and the screen gone it simply
    // has to return without touching the old screen.
    NativeUtils::didFinishGetHistoryFiles({"20260703140509_18_20_7.json"});
}

TEST_F(HistoryViewControllerTest, ReopensAResultItWroteWithItsStatesAndLinkWithoutPosting) {
    // A finished run of the request, shown and accepted, leaves its history file.
    settings->isExternalModeEnabled = true;
    std::ofstream(environment.getRoot() / "shared" / "testList.txt") << REQUEST;
    // The six request entries give five checks here, because camera and camfront become one check
    // with two sides.
    CheckList run = historyfile::filterReplayedChecks(
        DataManager::initDeviceChecksWithUpdateOrNot("", ""), false, false);
    ASSERT_EQ(run.size(), 5u);
    // The states go by position: wifi passed, proximity skipped, bluetooth not supported, camera
    // passed, gps failed.
    const std::vector<ENUM_DEVICE_CHECK_STATE> states = {
        DEVICE_CHECK_STATE_PASSED, DEVICE_CHECK_STATE_SKIPPED, DEVICE_CHECK_STATE_NOT_SUPPORTED,
        DEVICE_CHECK_STATE_PASSED, DEVICE_CHECK_STATE_FAILED};
    for (size_t index = 0; index < run.size(); ++index) {
        run[index]->state = states[index];
    }
    DeviceCheckObject* camera = run[3];
    ASSERT_EQ(camera->type, DEVICE_CHECK_CAMERA);
    camera->isFrontCameraPassed = true;
    camera->isRearCameraPassed = true;
    ASSERT_NE(showResult(run), nullptr);
    // The accepted answer puts LINK into the history file; before it the file holds the default
    // link.
    client.respondToNext(answer(200, R"({"urlResult":")" + std::string(LINK) + R"("})"));
    test::step(0);
    ASSERT_EQ(historyFiles().size(), 1u);
    const std::string name = historyFiles()[0];

    HistoryViewController* screen = showHistory();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->historyObjects.size(), 1u);
    // The finished run has already posted, so the count is taken here and compared after each
    // opening.
    const size_t posts = client.getRequests().size();
    // The second opening shows that replaying a record does not use it up or change it.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ResultViewController* result = openRecord(screen, 0);
        ASSERT_NE(result, nullptr);
        std::vector<std::string> shown;
        for (const DeviceCheckObject* check : result->deviceChecks) {
            EXPECT_EQ(std::find(run.begin(), run.end(), check), run.end()) << "rebuilt afresh";
            shown.push_back(check->key + " " + std::to_string(check->state));
        }
        // Skipped proximity comes back as 2, the same number as failed gps, so the file does not
        // keep those two states apart.
        EXPECT_EQ(shown, (std::vector<std::string>{"wifi 3", "proximity 2", "bluetooth 4",
                                                   "CAMERA 3", "gps 2"}));
        EXPECT_EQ(code(result)->getText(), LINK);
        EXPECT_TRUE(code(result)->isVisible());
        EXPECT_NE(test::findLabel(result, "14:05:09 03/07/2026"), nullptr);
        // A live result posts once a second, so one and a half seconds would be enough to reveal a
        // post.
        test::runFor(1.5f);
        EXPECT_EQ(client.getRequests().size(), posts) << "a stored result is not posted";
        director->popScene();
        test::step(0);
    }
    EXPECT_EQ(historyFiles(), std::vector<std::string>{name}) << "and not written again";
}

TEST_F(HistoryViewControllerTest, ReplayLeavesTheDashboardAndItsBackgroundChecksAsTheyWere) {
    // The file has entries for only two of the requested checks. Proximity is second in the
    // request, and its status "1" must come back as passed at index 1.
    writeRecord("20260703140509_1_3_7.json", REQUEST,
                R"({"status":"1","headerKey":"proximity"},{"status":"0","headerKey":"bluetooth"})",
                LINK);
    settings->isExternalModeEnabled = true;
    std::ofstream(environment.getRoot() / "shared" / "testList.txt") << REQUEST;
    struct Case {
        bool hasDashboard;
        const char* reason;
    };
    const Case cases[] = {
        {true, "a dashboard whose detectors are armed"},
        {false, "no dashboard yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The list is emptied first, so the second case does not inherit the dashboard of the
        // first.
        dataManager->setDeviceChecks({});
        DeviceCheckObject* proximity = nullptr;
        if (c.hasDashboard) {
            dataManager->setDeviceChecks(DataManager::initDeviceChecksWithUpdateOrNot("", ""));
            proximity = dataManager->proximityCheck;
            ASSERT_NE(proximity, nullptr);
        }
        // This is a reference to the live list, while the vector below copies its pointers.
        // Comparing the two after the replay shows whether checks were replaced, added or removed.
        const CheckList& listed = dataManager->getDeviceChecks();
        const std::vector<DeviceCheckObject*> dashboard(listed.begin(), listed.end());
        DeviceCheckObject* bluetooth = dataManager->bluetoothCheck;
        const DeviceCheckObject* audioResults = dataManager->audioResultsCheck.get();

        HistoryViewController* screen = showHistory();
        ASSERT_NE(screen, nullptr);
        ResultViewController* result = openRecord(screen, 0);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->deviceChecks[1]->state, DEVICE_CHECK_STATE_PASSED);

        EXPECT_EQ(std::vector<DeviceCheckObject*>(listed.begin(), listed.end()), dashboard);
        EXPECT_EQ(dataManager->proximityCheck, proximity);
        EXPECT_EQ(dataManager->bluetoothCheck, bluetooth);
        EXPECT_EQ(dataManager->audioResultsCheck.get(), audioResults);

        // With both screens gone the replayed checks are freed; the detectors' events must
        // reach only the dashboard's checks.
        director->popToRootScene();
        test::step(0);
        getDelegate()->didProximitySensor(true);
        getDelegate()->didEnableBluetooth();
        // Without a dashboard there is no check to look at; the two events above then only have to
        // pass without harm.
        if (proximity) {
            EXPECT_TRUE(proximity->isProximityTriggered);
            EXPECT_TRUE(bluetooth->isBluetoothTriggered);
        }
    }
}

TEST_F(HistoryViewControllerTest, FileThatIsCutMistypedOrHostileListsAndOpensSafely) {
    const std::string good = historyfile::formatFileText(
        "testList.txt", "gps;", R"({"results":[{"status":"1","headerKey":"gps"}]})", LINK);
    struct Case {
        std::string text;
        bool isOpened;
        const char* reason;
    };
    const Case cases[] = {
        {good, true, "a whole file"},
        {good.substr(0, good.size() / 2), false, "a file cut in half"},
        {"", false, "an empty file"},
        {R"({"requestName":"testList.txt","requestString":["gps;"],"resultString":"{}"})", false,
         "a request that is no text"},
        {R"({"requestName":"testList.txt","requestString":"gps;"})", false, "no result"},
        {std::string(100000, '{'), false, "nested deeper than any stack"},
        {R"({"requestName":"../etc/request.json","requestString":"gps;","resultString":"x",)"
         R"json("urlResult":"javascript:alert(1)"})json",
         true, "an unknown request and a hostile link: an empty result"},
    };
    int name = 0;
    for (const Case& c : cases) {
        // The index becomes the last digit of the seconds, 20260703140500 for the first case and
        // 20260703140506 for the seventh, so the list keeps the order of the cases. This works for
        // up to ten cases.
        writeHistory("2026070314050" + std::to_string(name++) + "_1_1_7.json", c.text);
    }
    // The content is whole but the name is not well formed, so the list must hold exactly as many
    // records as there are cases.
    writeHistory("..hidden_1_1_7.json", good);
    HistoryViewController* screen = showHistory();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->historyObjects.size(), std::size(cases));

    for (size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.reason);
        ResultViewController* result = openRecord(screen, index);
        EXPECT_EQ(result != nullptr, c.isOpened);
        if (result) {
            EXPECT_TRUE(code(result)->isVisible());
            director->popScene();
            test::step(0);
        }
        // This holds either way: a file that cannot be read leaves the history screen in place,
        // and an opened one has just been popped.
        EXPECT_EQ(currentScreen<HistoryViewController>(), screen);
    }
}

}  // namespace
