/*
 * Opens the GPS screen against a recorded Java side and a clock stepped by hand, and checks which
 * state each path leaves in the check object. start() builds the screen through createWait, which
 * reads two file-level variables, so a test sets those before it calls start(). Normally the
 * screen waits for a fix, which passes the check, while a countdown runs towards failure. A fix
 * already held by the first check of the sequence leads to a question with its own buttons
 * instead. Results are read from the check, the shown labels and buttons, and the recorded
 * detector and permission calls.
 */
#include "checks/sensors/GPSViewController.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/RefVector.h"
#include "tests/support/CheckScreenFixture.h"
#include "widgets/ZyIndicator.h"

namespace {

constexpr const char* DETECTOR = "setGPSDetector";
constexpr const char* PERMISSION = "enableGPSPermission";
constexpr const char* LOCATION_OFF = "Please turn on location services.";
constexpr const char* LOCATION_ON =
    "Your device needs the GPS sensor, Wi-Fi and location services for this check. Please wait "
    "for a location fix.";
constexpr const char* QUESTION = "Is the location shown correct?";

// The wait's own limit, which the factories below give the check.
int waitSeconds = 20;
// Whether the sequence's start check holds a fix when the screen opens.
bool isFixOnStartCheck = false;

// Handed to startScreen as a plain function pointer, so it can't capture anything and takes its
// settings from the two variables above. The seconds set here are what the wait counts, not the 60
// that start() passes: with waitSeconds at 3 the screen opens on "Time left: 3".
engine::Scene* createWait(DeviceCheckObject* shown) {
    shown->answerSeconds = waitSeconds;
    if (isFixOnStartCheck) {
        engine::RefPtr<DeviceCheckObject> start(
            DeviceCheckObject::create(DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID));
        // Gives back the reference that came with create(); from here the RefPtr, and then the
        // sequence, keep the object alive.
        start->release();
        start->isLocationReceived = true;
        engine::RefVector<DeviceCheckObject> sequence;
        // The start check has to be first, since the restart test reaches it through front() to
        // take its fix away.
        sequence.pushBack(start.get());
        sequence.pushBack(shown);
        // The sequence is in place before the scene is created, so the screen finds the fix when
        // it opens.
        DataManager::getInstance()->setSequenceDeviceChecks(sequence);
    }
    return GPSViewController::createScene(shown);
}

class GPSViewControllerTest : public CheckScreenFixture {
protected:
    // The two variables outlive a test, so without this a wait shortened to 3 seconds would carry
    // over into the next one. The values must match their initial ones above.
    void TearDown() override {
        waitSeconds = 20;
        isFixOnStartCheck = false;
        CheckScreenFixture::TearDown();
    }

    // The location answer is set first because the opening message depends on it. Clearing the
    // recorded calls just before the screen opens makes every count cover this screen alone, even
    // when a test starts several in a loop.
    GPSViewController* start(bool isLocationOn = false) {
        javaSide.setAnswer("isGPSLocationEnabled", "()Z", isLocationOn);
        javaSide.clearCalls();
        shown = startScreen<GPSViewController>(DEVICE_CHECK_GPS, 60, &createWait);
        return shown;
    }
    // The round tap area that shows that label, and whether it shows at that x.
    bool isButtonShownAt(const char* label, float x) const {
        // A missing button and a button at another x both give false, so a false result doesn't
        // prove that the button is absent.
        const engine::Node* button = buttonLabelled(shown, label);
        return button && button->getPositionX() == x;
    }
    // Null in the layout without guided mode, so callers check the pointer before they ask for
    // visibility.
    ZyIndicator* spinner() const { return test::findIn<ZyIndicator>(shown->contentLayer); }
    bool isGuidedSkipShown() const {
        const engine::Node* skip = buttonDrawn(shown, GUIDED_SKIP_IMAGE);
        return skip && skip->isVisibleOnStage();
    }

    // The screen opened last, replaced by each start(). The helpers above search it, so they need
    // a start() first.
    GPSViewController* shown = nullptr;
};

TEST_F(GPSViewControllerTest, FixPassesAtOnceAndIsKeptInTheCheck) {
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{true});
    EXPECT_EQ(countJavaCalls(PERMISSION), 1);
    stepFor(3);

    // The fix goes in through the delegate rather than straight to the screen, so the forwarding
    // between them is covered too.
    ApplicationDelegate app;
    app.didUpdateLocation(52.5f, 13.25f, 34);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_TRUE(check->isLocationReceived);
    EXPECT_FLOAT_EQ(check->latitude, 52.5f);
    EXPECT_FLOAT_EQ(check->longitude, 13.25f);
    EXPECT_FLOAT_EQ(check->altitude, 34);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    EXPECT_EQ(findShownLabel(shown, QUESTION), nullptr);
    // The state changes within the call, but the next screen needs one more frame to appear.
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

// The location is still stored after a skip, while the state stays skipped and the detector gets
// no second switch-off.
TEST_F(GPSViewControllerTest, FixAfterTheVerdictIsKeptButChangesNothing) {
    ASSERT_NE(start(), nullptr);
    shown->skipChecking();
    shown->didUpdateLocation(1, 2, 3);
    shown->failChecking();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    EXPECT_TRUE(check->isLocationReceived);
    EXPECT_FLOAT_EQ(check->altitude, 3);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    // 25 seconds outlast the 20 second wait, so a countdown left running would end here and could
    // open a further scene.
    stepFor(25);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

TEST_F(GPSViewControllerTest, WaitCountsTheAnswerSecondsDownAndFailsAtZero) {
    waitSeconds = 3;
    ASSERT_NE(start(), nullptr);
    EXPECT_NE(findShownLabel(shown, "Time left: 3"), nullptr);
    // Zero is displayed for a while before the check fails: with 3 seconds the label reads 0 at
    // 3.5 and the failure comes by 4.5. The half second keeps the assertions away from the moment
    // of a tick.
    stepFor(3.5);
    EXPECT_NE(findShownLabel(shown, "Time left: 0"), nullptr);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(GPSViewControllerTest, MessageAndSpinnerFollowLocationServices) {
    struct Case {
        bool isGuidedMode;
        bool isLocationOn;
        const char* message;
        const char* reason;
    };
    const Case cases[] = {
        {true, false, LOCATION_OFF, "guided, off"},
        {true, true, LOCATION_ON, "guided, on"},
        {false, false, LOCATION_OFF, "not guided, off"},
        {false, true, LOCATION_ON, "not guided, on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        settings->isGuidedMode = c.isGuidedMode;
        ASSERT_NE(start(c.isLocationOn), nullptr);
        EXPECT_NE(findShownLabel(shown, c.message), nullptr);
        // The guided layout has a spinner in both cases and hides it while location services are
        // off; the other layout has none.
        if (c.isGuidedMode) {
            ASSERT_NE(spinner(), nullptr);
            EXPECT_EQ(spinner()->isVisibleOnStage(), c.isLocationOn);
        } else {
            EXPECT_EQ(spinner(), nullptr);
        }
    }
}

TEST_F(GPSViewControllerTest, WaitButtonsOfEachLayout) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        ASSERT_NE(start(), nullptr);
        // One second takes the wait from 20 to 19, the number expected in the pause button and in
        // the guided label.
        stepFor(1);
        EXPECT_EQ(isButtonShownAt("Restart", 88), !isGuidedMode);
        EXPECT_EQ(isButtonShownAt("Pause 19", 268), !isGuidedMode);
        EXPECT_EQ(isButtonShownAt("Failed", 448), !isGuidedMode);
        // Neither layout offers a pass by hand while the wait runs.
        EXPECT_EQ(buttonLabelled(shown, "Passed"), nullptr);
        EXPECT_EQ(findShownLabel(shown, "Time left: 19") != nullptr, isGuidedMode);
        EXPECT_EQ(isGuidedSkipShown(), isGuidedMode);
    }
}

TEST_F(GPSViewControllerTest, ButtonsGiveTheirVerdicts) {
    const VerdictButton buttons[] = {
        {false, "Failed", nullptr, DEVICE_CHECK_STATE_FAILED},
        {true, nullptr, GUIDED_SKIP_IMAGE, DEVICE_CHECK_STATE_SKIPPED},
    };
    for (const VerdictButton& c : buttons) {
        // Each row sets either a label or an image and leaves the other null, so the one that is
        // set names the case.
        SCOPED_TRACE(c.label ? c.label : c.image);
        settings->isGuidedMode = c.isGuidedMode;
        ASSERT_NE(start(), nullptr);
        engine::Node* button = buttonOf(shown, c);
        ASSERT_NE(button, nullptr);

        tapNode(button);

        EXPECT_EQ(check->state, c.state);
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    }
}

TEST_F(GPSViewControllerTest, CancelledPopupSkips) {
    ASSERT_NE(start(), nullptr);
    ApplicationDelegate app;
    app.didPopupCancelled();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
}

TEST_F(GPSViewControllerTest, RestartInTheWaitStartsItAgain) {
    settings->isGuidedMode = false;
    waitSeconds = 5;
    ASSERT_NE(start(), nullptr);
    stepFor(3);
    ASSERT_TRUE(tapButton("Restart"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESTARTED);
    EXPECT_EQ(check->secondsLeft, 5);
    EXPECT_EQ(countJavaCalls(PERMISSION), 2);
    // Three of the five seconds were used before the restart. A countdown that had kept running
    // would fail within these 5.5 seconds, while one begun again fails in the second after them.
    stepFor(5.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESTARTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(GPSViewControllerTest, ReturnAfterARealStopShowsTheNewStateAndWaitsAgain) {
    struct Case {
        bool isStopped;
        bool isRestarted;
        const char* reason;
    };
    const Case cases[] = {
        {true, true, "back from a real stop"},
        {false, false, "back without a stop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        waitSeconds = 10;
        javaSide.setAnswer("isApplicationStopped", "()Z", c.isStopped);
        ASSERT_NE(start(false), nullptr);
        stepFor(4);
        // Location services come on while the app is away, and the message picks that up after a
        // real stop alone. start(false) turns them off again for the next case.
        javaSide.setAnswer("isGPSLocationEnabled", "()Z", true);

        ApplicationDelegate app;
        app.applicationWillEnterForeground();

        EXPECT_NE(findShownLabel(shown, c.isRestarted ? LOCATION_ON : LOCATION_OFF), nullptr);
        // Four seconds of ten are gone, so 6 are left if the wait goes on and 10 if it begins
        // again.
        EXPECT_EQ(check->secondsLeft, c.isRestarted ? 10 : 6);
        EXPECT_EQ(countJavaCalls(PERMISSION), c.isRestarted ? 2 : 1);
    }
}

TEST_F(GPSViewControllerTest, FixOnTheStartCheckAsksTheQuestion) {
    struct Case {
        bool isGuidedMode;
        const char* tapped;
        ENUM_DEVICE_CHECK_STATE expected;
    };
    const Case cases[] = {
        {false, "Passed", DEVICE_CHECK_STATE_PASSED},
        {false, "Failed", DEVICE_CHECK_STATE_FAILED},
        {true, "Passed", DEVICE_CHECK_STATE_PASSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        settings->isGuidedMode = c.isGuidedMode;
        isFixOnStartCheck = true;
        waitSeconds = 8;
        ASSERT_NE(start(true), nullptr);
        // The question is marked by the waiting state, whereas the wait for a fix leaves the check
        // untested.
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_EQ(check->secondsLeft, 8);
        EXPECT_NE(findShownLabel(shown, QUESTION), nullptr);
        EXPECT_EQ(findShownLabel(shown, LOCATION_ON), nullptr);
        // The picture is hidden and can still be found; a restart that leads back to the wait
        // shows it again.
        EXPECT_FALSE(findSprite(shown, "images/icos/ico_gps2.png")->isVisibleOnStage());
        // With a fix already there, the screen asks for no permission.
        EXPECT_EQ(countJavaCalls(PERMISSION), 0);
        // The question's bar in both layouts.
        EXPECT_TRUE(isButtonShownAt("Restart", 46));
        EXPECT_TRUE(isButtonShownAt("Failed", 194));
        EXPECT_TRUE(isButtonShownAt("Pause 8", 342));
        EXPECT_TRUE(isButtonShownAt("Passed", 490));
        // The guided wait's controls would lie over that bar.
        EXPECT_EQ(findShownLabel(shown, "Time left: 8"), nullptr);
        EXPECT_FALSE(isGuidedSkipShown());
        EXPECT_TRUE(spinner() == nullptr || !spinner()->isVisibleOnStage());

        ASSERT_TRUE(tapButton(c.tapped));
        EXPECT_EQ(check->state, c.expected);
    }
}

TEST_F(GPSViewControllerTest, RestartFromTheQuestionWaitsOnceTheStartCheckHasNoFix) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        isFixOnStartCheck = true;
        ASSERT_NE(start(true), nullptr);
        ASSERT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        // With the fix still there the question comes straight back.
        ASSERT_TRUE(tapButton("Restart"));
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_NE(findShownLabel(shown, QUESTION), nullptr);

        // Takes away the fix that createWait put on the first check, so the next restart has
        // nothing to ask about. The following round builds a new sequence with a fix.
        DataManager::getInstance()->getSequenceDeviceChecks().front()->isLocationReceived = false;
        ASSERT_TRUE(tapButton("Restart"));

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESTARTED);
        EXPECT_EQ(findShownLabel(shown, QUESTION), nullptr);
        EXPECT_NE(findShownLabel(shown, LOCATION_ON), nullptr);
        EXPECT_TRUE(findSprite(shown, "images/icos/ico_gps2.png")->isVisibleOnStage());
        // The single request belongs to the second restart; neither the opening nor the first
        // restart, which both led to the question, made one.
        EXPECT_EQ(countJavaCalls(PERMISSION), 1);
        EXPECT_EQ(buttonLabelled(shown, "Passed"), nullptr);
        // The wait's layout again: the bottom bar, or the guided controls.
        EXPECT_EQ(isButtonShownAt("Restart", 88), !isGuidedMode);
        EXPECT_EQ(isButtonShownAt("Failed", 448), !isGuidedMode);
        EXPECT_EQ(findShownLabel(shown, "Time left: 20") != nullptr, isGuidedMode);
        EXPECT_EQ(isGuidedSkipShown(), isGuidedMode);
        EXPECT_EQ(spinner() != nullptr && spinner()->isVisibleOnStage(), isGuidedMode);
    }
}

TEST_F(GPSViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    GPSViewController::registerScreen();
    // The RefPtr keeps the scene alive while the test searches it for the screen.
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_GPS);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<GPSViewController>(scene.get()), nullptr);
}

TEST_F(GPSViewControllerTest, EveryImageOfTheScreenIsShipped) {
    // This list is written by hand, so an image added to the screen has to be added here as well.
    for (const char* image : {"images/icos/ico_gps2.png", "images/btns/btn_restart_round.png",
                              "images/btns/btn_pause_round.png", "images/btns/btn_fail_round.png",
                              "images/btns/btn_pass_round.png", GUIDED_SKIP_IMAGE}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
