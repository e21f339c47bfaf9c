/*
 * Drives the main screen through whole automatic tests, from a request file in the shared folder
 * to the result screen, the result file or the post to the service. Each test writes the request,
 * launches the screen, feeds it platform events through jni or direct calls, and advances time
 * with runFor and step, since starts and hand-overs happen in later frames. Settings and the
 * phone's profile choose the path: guided runs give checks their own screens, inline runs settle
 * them on the dashboard, and sequence mode passes control to the checks' screens. Assertions read
 * the state shared through dataManager, the scene stack and the log of platform calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/LanguageManager.h"
#include "main/LanguageViewController.h"
#include "main/MainViewController.h"
#include "platform/http/HttpClient.h"
#include "platform/http/ScriptedHttpClient.h"
#include "results/ResultViewController.h"
#include "tests/main/main_screen/MainScreenFixture.h"
#include "widgets/ZyActivityIndicator.h"
#include "widgets/ZyButton.h"

namespace {

using Keys = std::vector<std::string>;

class MainAutoTestTest : public MainScreenFixture {
protected:
    // The main screen over the request, its dashboard shown for longer than the proximity
    // start's arming delay.
    MainViewController* showDashboard(const std::string& request) {
        writeShared("testList.txt", request);
        MainViewController* main = launch();
        test::runFor(1.5f);
        // Drops the calls made while launching, so that later reads of the log show only what the
        // test itself causes.
        log->take();
        return main;
    }

    // Lets the start's delayed step and one hand-over run.
    static void letTheRunGoOn() { test::runFor(0.5f); }

    // Keeps the order of the list, so a test can compare the states with its request entry by
    // entry.
    static std::vector<int> statesOf(const engine::RefVector<DeviceCheckObject>& checks) {
        std::vector<int> states;
        for (const DeviceCheckObject* check : checks) {
            states.push_back(check->state);
        }
        return states;
    }
};

TEST_F(MainAutoTestTest, GuidedRunGivesEachCheckItsScreenAndEndsOnTheResultScreen) {
    MainViewController* main = showDashboard("proximity;volumeup;wifi;volumedown;\n");
    ASSERT_NE(main, nullptr);
    // A tap goes through the button and so clicks; the tests that start a run without a tap expect
    // no click.
    test::tapNode(main->autoTestButton);
    EXPECT_TRUE(dataManager->isAutoTestRunning);
    EXPECT_TRUE(test::hasClicked());
    EXPECT_EQ(readShared("status.txt"), "Started");
    EXPECT_EQ(takeCalls("setProximityDetector"), (Keys{"java setProximityDetector(true)"}));

    letTheRunGoOn();
    EXPECT_EQ(getScreenCheckKey(), "proximity");
    EXPECT_EQ(main->autoTestLabel->getString(), LanguageManager::getTranslation("stop"));
    // The sensor event settles the open check, and the short run after it lets the next check's
    // screen come up.
    jni::didProximitySensor(true);
    test::runFor(0.2f);
    EXPECT_EQ(getScreenCheckKey(), "volumeup");
    jni::didVolumeUp();
    test::runFor(0.2f);
    // Wi-Fi is reachable, so the walk settles it on the way.
    EXPECT_EQ(getScreenCheckKey(), "volumedown");
    jni::didVolumeDown();
    test::runFor(0.2f);

    // The result screen shows the dashboard's checks over the main screen.
    const auto* result =
        dynamic_cast<ResultViewController*>(BaseViewController::getCurrentScreen());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(keysOf(result->deviceChecks), keysOf(main->dashboardChecks));
    // Only the main screen and the result screen are left on the stack; a check screen that stayed
    // behind would raise the count.
    EXPECT_EQ(director->getSceneCount(), 2u);
    EXPECT_FALSE(dataManager->isAutoTestRunning);
    EXPECT_TRUE(main->isAutoTestFinished);
    EXPECT_NE(dataManager->autoTestEndTime, 0);
    EXPECT_EQ(statesOf(main->dashboardChecks),
              (std::vector<int>{DEVICE_CHECK_STATE_PASSED, DEVICE_CHECK_STATE_PASSED,
                                DEVICE_CHECK_STATE_PASSED, DEVICE_CHECK_STATE_PASSED}));
    EXPECT_EQ(main->percentLabel->getString(), "100%");
    // The index is back at the beginning, so another run would start from the first check.
    EXPECT_EQ(dataManager->nextCheckIndex, 0);
}

TEST_F(MainAutoTestTest, StatusFileIsWrittenOnlyWhenTheStationHasNone) {
    writeShared("status.txt", "left by the station");
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    main->startAutoTest(true);
    EXPECT_EQ(readShared("status.txt"), "left by the station");
    // Unchanged text alone would not rule out a write of the same content, so the log must show
    // that no write was made.
    EXPECT_TRUE(takeCalls("writeTextToSharing").empty());
}

TEST_F(MainAutoTestTest, RunOfChecksWithoutScreensEndsWithThemUntested) {
    // Without the history the run ends on the main screen and not on the result screen, which is
    // what the later check of the current screen relies on.
    settings->isResultHistoryEnabled = false;
    // Whichever of their screens exist by now, this run must not find them.
    for (const ENUM_DEVICE_CHECK_INDEX type :
         {DEVICE_CHECK_LCD, DEVICE_CHECK_LCD_GUIDED, DEVICE_CHECK_GLASS, DEVICE_CHECK_DIGITIZER}) {
        dataManager->registerDeviceCheckScene(type, nullptr);
    }
    MainViewController* main = showDashboard("lcd;glass;digitizer;\n");
    ASSERT_NE(main, nullptr);
    main->startAutoTest(false);
    test::runFor(1.0f);
    ASSERT_EQ(getMainScreen(), main);
    EXPECT_FALSE(dataManager->isAutoTestRunning);
    EXPECT_TRUE(main->isAutoTestFinished);
    // A check that had no screen to run on keeps its untested state; finishing the run does not
    // turn it into a failure.
    EXPECT_EQ(statesOf(main->dashboardChecks),
              (std::vector<int>{DEVICE_CHECK_STATE_UNTESTED, DEVICE_CHECK_STATE_UNTESTED,
                                DEVICE_CHECK_STATE_UNTESTED}));
}

TEST_F(MainAutoTestTest, RequestThatSaysAutostartStartsByItself) {
    writeShared("testList.txt", "main:autostart;volumeup;\n");
    MainViewController* main = launch();
    ASSERT_NE(main, nullptr);
    // The run is already on when launch returns, before any further frame and without a tap.
    EXPECT_TRUE(dataManager->isAutoTestRunning);
    EXPECT_FALSE(test::hasClicked());
    letTheRunGoOn();
    EXPECT_EQ(getScreenCheckKey(), "volumeup");
}

TEST_F(MainAutoTestTest, CoveringTheSensorOnTheIdleDashboardStartsATest) {
    settings->isResultHistoryEnabled = false;
    // Proximity comes second on purpose: the event that starts the run also settles this check,
    // while volumeup still has to be done on its own screen.
    MainViewController* main = showDashboard("volumeup;proximity;\n");
    ASSERT_NE(main, nullptr);
    jni::didProximitySensor(true);
    // The event reaches the screen through the queue, which hands the start to it again.
    test::step(0);
    test::step(0);
    EXPECT_TRUE(dataManager->isAutoTestRunning);
    EXPECT_FALSE(test::hasClicked());
    ASSERT_NE(dataManager->proximityCheck, nullptr);
    EXPECT_TRUE(dataManager->proximityCheck->isProximityTriggered);
    EXPECT_FALSE(dataManager->isStartedByProximity);
    // The proximity check's detector stays off: it has passed already.
    for (const std::string& call : takeCalls("setProximityDetector")) {
        // The loop accepts calls that switch the detector off, and also no call at all; a single
        // call that switches it on fails the test.
        EXPECT_EQ(call, "java setProximityDetector(false)");
    }

    letTheRunGoOn();
    jni::didVolumeUp();
    test::runFor(0.2f);
    // One key event is enough to finish: the proximity check is not shown again, and the run
    // returns to the main screen.
    ASSERT_EQ(getMainScreen(), main);
    EXPECT_EQ(main->dashboardChecks[1]->resultText, RESULT_TEXT_AUTO_PASSED);
}

TEST_F(MainAutoTestTest, NoProximityStartWhileTheListLoads) {
    // No request file was written, so the list stays unloaded.
    MainViewController* main = launch();
    ASSERT_NE(main, nullptr);
    // Waits past the arming delay, so that the unloaded list is what keeps the sensor from
    // starting a run.
    test::runFor(1.5f);
    jni::didProximitySensor(true);
    test::step(0);
    test::step(0);
    EXPECT_FALSE(dataManager->isAutoTestRunning);
    EXPECT_FALSE(main->isDeviceChecksLoaded);
}

TEST_F(MainAutoTestTest, StopAndStartWithinTheDelayAdvanceOnce) {
    MainViewController* main = showDashboard("volumeup;volumedown;\n");
    ASSERT_NE(main, nullptr);
    main->startAutoTest(true);
    // The stop has to come before the start's delayed step has run, otherwise there would be no
    // pending step left to collide with the second start.
    test::runFor(0.1f);
    main->stopAutoTest(true);
    main->startAutoTest(true);
    letTheRunGoOn();
    EXPECT_EQ(getScreenCheckKey(), "volumeup");
    // The index stands at 2 while the first check is open, as it does for recordback in the inline
    // test. If the step of the stopped run also fired, the run would have moved past volumeup.
    EXPECT_EQ(dataManager->nextCheckIndex, 2);
    EXPECT_EQ(director->getSceneCount(), 2u);
}

TEST_F(MainAutoTestTest, TheButtonTakesNoTapsInTheFirstMoments) {
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    test::tapNode(main->autoTestButton);
    test::runFor(0.1f);
    // The same button stops a running test, so this tap would end the run if it were taken.
    test::tapNode(main->autoTestButton);
    EXPECT_TRUE(dataManager->isAutoTestRunning);
    // Half of the full opacity of 255, which shows the button as inactive.
    EXPECT_EQ(main->autoTestSprite->getOpacity(), 127);
    letTheRunGoOn();
    EXPECT_EQ(getScreenCheckKey(), "volumeup");
}

TEST_F(MainAutoTestTest, StoppingPutsTheDashboardBack) {
    MainViewController* main = showDashboard("volumeup;proximity;\n");
    ASSERT_NE(main, nullptr);
    main->startAutoTest(true);
    test::runFor(0.5f);
    // The check screen covers the main screen; the main screen stops as its button would.
    main->stopAutoTest(false);
    EXPECT_FALSE(dataManager->isAutoTestRunning);
    EXPECT_EQ(dataManager->nextCheckIndex, 0);
    EXPECT_TRUE(main->refreshButton->isVisible());
    EXPECT_FALSE(main->percentLabel->isVisible());
    EXPECT_EQ(main->autoTestLabel->getString(), LanguageManager::getTranslation("start"));
    // The last call decides what state the detector is left in; earlier calls from the run may
    // have switched it either way.
    const Keys detectors = takeCalls("setProximityDetector");
    // Reading the last element of an empty list is undefined, so the test has to end here if
    // nothing was logged.
    ASSERT_FALSE(detectors.empty());
    EXPECT_EQ(detectors.back(), "java setProximityDetector(false)");
}

TEST_F(MainAutoTestTest, StartSwitchesTheBackgroundDetectorsOnAndJoinsTheWifi) {
    // A reachable network would settle the Wi-Fi check without joining, and the connect call would
    // be missing from the log.
    phone->getProfile().isWifiReachable = false;
    MainViewController* main = showDashboard(
        "gps;bluetooth;wifi:MyNet:secret;motion;accelerometer;compass;barometer;light;\n");
    ASSERT_NE(main, nullptr);
    main->startAutoTest(true);
    Keys switches;
    for (const std::string& entry : log->take()) {
        // The pattern with the open bracket matches the switch calls of all detectors, while
        // unrelated calls such as file writes are left out.
        if (entry.find("Detector(") != std::string::npos ||
            entry.find("enableGPSPermission") != std::string::npos ||
            entry.find("enableBluetooth") != std::string::npos ||
            entry.find("connectToWifi") != std::string::npos) {
            switches.push_back(entry);
        }
    }
    // The comparison includes the order of the calls. The request has no proximity check, yet its
    // detector is switched off explicitly, and the Wi-Fi entry is split at its colons into network
    // name and password.
    EXPECT_EQ(switches, (Keys{"java enableGPSPermission()", "java setGPSDetector(true)",
                              "java setBluetoothDetector(true)", "java enableBluetooth()",
                              "java connectToWifi(\"MyNet\", \"secret\")",
                              "java setShakeDetector(true, 1)", "java setShakeDetector(true, 2)",
                              "java setProximityDetector(false)", "java setCompassDetector(true)",
                              "java setBarometerDetector(true)", "java setLightDetector(true)"}));

    main->stopAutoTest(true);
    // The log was emptied after the start, so this holds only what the stop caused.
    Keys offs = takeCalls("setGPSDetector");
    EXPECT_EQ(offs, (Keys{"java setGPSDetector(false)"}));
}

TEST_F(MainAutoTestTest, SequenceModeHandsOverToTheChecksScreens) {
    // Has to be set before the launch, because the hand-over to the sequence begins there.
    settings->isSequenceMode = true;
    writeShared("testList.txt", "volumeup;\n");
    MainViewController* main = launch();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->contentLayer->isVisible());
    EXPECT_NE(dataManager->autoTestStartTime, 0);
    // The list is still empty right after the launch; the two frames that follow bring up the
    // first check's screen.
    EXPECT_TRUE(dataManager->getDeviceChecks().empty());
    test::step(0);
    test::step(0);
    // The start check has no screen here, so the sequence begins with the next check.
    EXPECT_EQ(getScreenCheckKey(), "volumeup");
    jni::didVolumeUp();
    test::runFor(0.2f);
    // With the last check settled, the sequence goes on to its completion screen and not back to
    // the dashboard.
    EXPECT_EQ(getScreenCheckKey(), "COMPLETE");
}

TEST_F(MainAutoTestTest, RefreshToARequestThatIsGoneForgetsTheOldChecks) {
    MainViewController* main = showDashboard("proximity;compass;\n");
    ASSERT_NE(main, nullptr);
    // Makes sure the pointer was set by the first request, since the null expected after the
    // refresh would otherwise prove nothing.
    ASSERT_NE(dataManager->proximityCheck, nullptr);
    // Removing the file before the refresh makes the reload find no request, so the old list has
    // to go without a new one taking its place.
    std::filesystem::remove(environment.getRoot() / "shared" / "testList.txt");
    main->tapTopRefresh();
    EXPECT_FALSE(main->isDeviceChecksLoaded);
    EXPECT_TRUE(dataManager->getDeviceChecks().empty());
    EXPECT_EQ(dataManager->proximityCheck, nullptr);
    EXPECT_EQ(dataManager->compassCheck, nullptr);
    // Events of the old checks' kinds reach no freed check.
    jni::didProximitySensor(true);
    jni::didUpdateHeading(90);
    test::runFor(0.1f);
    EXPECT_FALSE(dataManager->isAutoTestRunning);
}

TEST_F(MainAutoTestTest, ACompletionEntryInTheRequestIsNoTileAndEndsNothing) {
    settings->isResultHistoryEnabled = false;
    MainViewController* main = showDashboard("volumeup;complete;volumedown;\n");
    ASSERT_NE(main, nullptr);
    // The tiles leave the completion entry out but keep the order of the checks around it.
    EXPECT_EQ(keysOf(main->dashboardChecks), (Keys{"volumeup", "volumedown"}));
    main->startAutoTest(true);
    letTheRunGoOn();
    jni::didVolumeUp();
    test::runFor(0.2f);
    // The run passes over the completion entry between the two keys; had it been taken as the end,
    // volumedown would not have come up.
    EXPECT_EQ(getScreenCheckKey(), "volumedown");
    EXPECT_TRUE(dataManager->isAutoTestRunning);
}

TEST_F(MainAutoTestTest, TheIdleStartIsDroppedOnceTheScreenHasGone) {
    MainViewController* main = showDashboard("volumeup;\n");
    ASSERT_NE(main, nullptr);
    jni::didProximitySensor(true);
    // The language screen takes the main screen's place in the frame that hands the start to
    // the queue again, so the start runs once the main screen has gone.
    director->replaceScene(LanguageViewController::createScene(nullptr));
    test::step(0);
    test::step(0);
    EXPECT_FALSE(dataManager->isAutoTestRunning);
}

// Outside guided mode the dashboard runs the checks itself.
class MainInlineTest : public MainAutoTestTest {
protected:
    void SetUp() override {
        MainAutoTestTest::SetUp();
        // Set after the base set-up, so that the base cannot overwrite it, and before any test
        // launches the screen.
        settings->isGuidedMode = false;
    }

    // Starts a run of the request and lets it reach its first check.
    MainViewController* startRun(const std::string& request) {
        MainViewController* main = showDashboard(request);
        main->startAutoTest(true);
        letTheRunGoOn();
        return main;
    }
};

// Walks five checks through one run, each settled by a different platform event. A settled check
// remains the current one until the delayed hand-over, so its state is read first and the run
// moves on afterwards.
TEST_F(MainInlineTest, PlatformEventsSettleTheRunningCheck) {
    MainViewController* main = startRun("home;power;touchid;compass;motion;\n");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->currentCheck, nullptr);
    EXPECT_EQ(main->currentCheck->key, "home");
    EXPECT_TRUE(main->currentCheck->isInProgress);
    // A key of another kind leaves it open.
    main->didPowerButton();
    EXPECT_EQ(main->currentCheck->state, DEVICE_CHECK_STATE_UNTESTED);
    main->didHomeButton();
    EXPECT_EQ(main->currentCheck->state, DEVICE_CHECK_STATE_PASSED);
    letTheRunGoOn();

    EXPECT_EQ(main->currentCheck->key, "power");
    // A cancelled platform dialog fails whatever runs.
    main->didPopupCancelled();
    EXPECT_EQ(main->currentCheck->state, DEVICE_CHECK_STATE_FAILED);
    letTheRunGoOn();

    // Touch ID: a finger enrolled while the app was away passes on the way back.
    EXPECT_EQ(main->currentCheck->key, "touchid");
    // The notice alone does not settle the check; the return to the foreground does, once the
    // profile says that the app had been stopped.
    main->didTouchIDNotEnrolled();
    phone->getProfile().isApplicationStopped = true;
    main->applicationWillEnterForeground();
    EXPECT_EQ(main->currentCheck->state, DEVICE_CHECK_STATE_PASSED);
    letTheRunGoOn();

    // The first heading is the reference; the compass's band of 5 degrees then decides.
    EXPECT_EQ(main->currentCheck->key, "compass");
    main->didUpdateHeading(100);
    // 104 is 4 degrees from the reference of 100 and stays within the band, so the check is still
    // open; 106 is 6 degrees away and passes.
    main->didUpdateHeading(104);
    EXPECT_EQ(main->currentCheck->state, DEVICE_CHECK_STATE_UNTESTED);
    main->didUpdateHeading(106);
    EXPECT_EQ(main->currentCheck->state, DEVICE_CHECK_STATE_PASSED);
    // The reference must stay at the first heading. Had it followed to 104, the heading of 106
    // would be only 2 degrees off and the check would never pass on a slow turn.
    EXPECT_EQ(main->referenceHeading, 100);
    letTheRunGoOn();

    EXPECT_EQ(main->currentCheck->key, "motion");
    main->didShakeThePhone(2);
    letTheRunGoOn();
    EXPECT_FALSE(dataManager->isAutoTestRunning);
    EXPECT_TRUE(main->isAutoTestFinished);
}

TEST_F(MainInlineTest, StoppingTheMicrophoneCheckCleansUpLaterButBeforeANewRun) {
    MainViewController* main = startRun("recordback;home;\n");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->currentCheck, nullptr);
    ASSERT_EQ(main->currentCheck->type, DEVICE_CHECK_MICROPHONE);
    main->stopAutoTest(true);
    // Stopping leaves the check in place for the moment; the clean-up that clears it runs after a
    // delay, which the next wait covers.
    EXPECT_EQ(main->currentCheck->type, DEVICE_CHECK_MICROPHONE);
    test::runFor(0.4f);
    EXPECT_EQ(main->currentCheck, nullptr);
    EXPECT_EQ(dataManager->nextCheckIndex, 0);

    // A start within the delay replaces the list; the clean-up runs first and never reads the
    // old list's check afterwards.
    main->startAutoTest(true);
    letTheRunGoOn();
    ASSERT_NE(main->currentCheck, nullptr);
    main->stopAutoTest(true);
    main->startAutoTest(true);
    // Longer than the clean-up delay, so a clean-up left over from the stopped run would have
    // cleared the new run's check by now.
    test::runFor(1.0f);
    ASSERT_NE(main->currentCheck, nullptr);
    EXPECT_EQ(main->currentCheck->type, DEVICE_CHECK_MICROPHONE);
    // Again the value for an open first check, so the restarted run advanced just once.
    EXPECT_EQ(dataManager->nextCheckIndex, 2);
}

TEST_F(MainInlineTest, APushedScreensSkipCountsAsAFailure) {
    MainViewController* main = startRun("multitouch;home;\n");
    ASSERT_NE(main, nullptr);
    // The multitouch check gets its own screen even outside guided mode, and it is on top after
    // this frame.
    test::step(0);
    BaseViewController* screen = BaseViewController::getCurrentScreen();
    ASSERT_EQ(getScreenCheckKey(), "multitouch");
    // The skip closes the pushed screen and hands the outcome to the main screen, which records a
    // failure and then continues with the next check.
    screen->skipChecking();
    test::step(0);
    ASSERT_EQ(getMainScreen(), main);
    EXPECT_EQ(main->dashboardChecks[0]->state, DEVICE_CHECK_STATE_FAILED);
    letTheRunGoOn();
    EXPECT_EQ(main->currentCheck->key, "home");
}

// The bottom-bar layout without the result screen: the main screen writes the station's
// result file and submits.
class MainSubmissionTest : public MainAutoTestTest {
protected:
    void SetUp() override {
        MainAutoTestTest::SetUp();
        settings->isMiddleBarLayout = false;
        settings->isResultHistoryEnabled = false;
        // Posts go to the scripted client from here on, so each test sees the requests and decides
        // when and how they are answered.
        http::setHttpClient(&httpClient);
    }
    void TearDown() override {
        // The global pointer is cleared while the member it refers to still exists; the client is
        // destroyed only after the tear-down.
        http::setHttpClient(nullptr);
        MainAutoTestTest::TearDown();
    }

    // A finished run of one check, ready to submit.
    MainViewController* finishRun(const std::string& request) {
        MainViewController* main = showDashboard(request);
        main->startAutoTest(true);
        letTheRunGoOn();
        // The request has to name volumeup as its one check: the key event below settles that
        // check and so finishes the run.
        EXPECT_EQ(getScreenCheckKey(), "volumeup");
        jni::didVolumeUp();
        test::runFor(0.2f);
        log->take();
        return main;
    }

    // Answers are queued for the main thread and not delivered inside the call, so a test has to
    // step a frame after responding before it sees the effect.
    http::ScriptedHttpClient httpClient{[](std::function<void()> task) {
        engine::Director::getInstance()->performOnMainThread(std::move(task));
    }};
};

TEST_F(MainSubmissionTest, AutosubmitWritesTheResultAndPostsItOnce) {
    MainViewController* main = finishRun("main:autosubmit;volumeup;\n");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isAutoTestFinished);
    EXPECT_TRUE(isInShared("result.txt"));
    // The request's autosubmit word brings the post about without a tap on the button.
    EXPECT_EQ(httpClient.getRequests().size(), 1u);
    EXPECT_TRUE(main->activityIndicator->isVisible());

    // Not charging: the wait ends, but the indicator stays while the post is on its way.
    test::runFor(1.1f);
    EXPECT_TRUE(main->activityIndicator->isVisible());
    // A further tap while the post is unanswered must not send the result twice, so the count
    // stays at 1.
    main->tapAutoTest(true);
    EXPECT_EQ(httpClient.getRequests().size(), 1u);

    httpClient.respondToNext({true, 200, R"({"status": true})", ""});
    test::step(0);
    // The app ends, and its screens with it.
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(MainSubmissionTest, WhileChargingTheAppEndsOnceTheStationLeavesItsFile) {
    // Set before the run, so that the submission finds the phone charging.
    phone->getProfile().isCharging = true;
    MainViewController* main = finishRun("volumeup;\n");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->autoTestLabel->getString(), LanguageManager::getTranslation("submit"));
    // Without autosubmit the finished run waits for this tap; the button that started the test now
    // submits it.
    test::tapNode(main->autoTestButton);
    // Nothing is posted while the device charges.
    EXPECT_TRUE(httpClient.getRequests().empty());
    // Three seconds pass without the station's file, and the app must still be waiting with its
    // indicator shown.
    test::runFor(3.0f);
    EXPECT_FALSE(director->isEnded());
    EXPECT_TRUE(main->activityIndicator->isVisible());

    writeShared("done.json", "{}");
    // The file is looked for repeatedly during the wait, so one second is enough for the app to
    // notice it and end.
    test::runFor(1.0f);
    EXPECT_TRUE(director->isEnded());
}

TEST_F(MainSubmissionTest, MiddleBarLayoutStartsTheNextRunInstead) {
    // Overrides the bottom-bar layout from the set-up, and has to do so before finishRun launches
    // the screen.
    settings->isMiddleBarLayout = true;
    MainViewController* main = finishRun("main:autosubmit;volumeup;\n");
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(isInShared("result.txt"));
    EXPECT_TRUE(httpClient.getRequests().empty());
    // The finished run has already given way to a new one, with neither a result file nor a post,
    // even though the request asks for autosubmit.
    EXPECT_TRUE(dataManager->isAutoTestRunning);
}

}  // namespace
