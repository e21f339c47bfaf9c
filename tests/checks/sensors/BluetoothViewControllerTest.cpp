/*
 * Runs the Bluetooth check screen against canned Java answers and stepped time, then judges it by
 * the state in the check object and the Java calls it made. A test builds the screen through
 * start, advances time, and delivers an event or a tap. Events arrive through ApplicationDelegate
 * or straight at the screen. The platform's answer has to be in place before the screen is built,
 * since a phone with Bluetooth already on takes a different path.
 */
#include "checks/sensors/BluetoothViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"

namespace {

constexpr const char* DETECTOR = "setBluetoothDetector";
constexpr const char* REQUEST = "enableBluetooth";

class BluetoothViewControllerTest : public CheckScreenFixture {
protected:
    // The call log is cleared after the answer is set and before the screen is built, so later
    // counts cover this start alone.
    BluetoothViewController* start(int seconds, bool isAlreadyOn = false) {
        javaSide.setAnswer("isBluetoothEnabled", "()Z", isAlreadyOn);
        javaSide.clearCalls();
        return startScreen<BluetoothViewController>(DEVICE_CHECK_BLUETOOTH, seconds,
                                                    &BluetoothViewController::createScene);
    }
    size_t requestCount() const { return static_cast<size_t>(countJavaCalls(REQUEST)); }
};

TEST_F(BluetoothViewControllerTest, AlreadyOnPassesAfterTheShortDelayWithoutTheDetector) {
    ASSERT_NE(start(20, true), nullptr);
    stepFor(0.25);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);

    // The total is now 0.35 seconds, so the pass falls between 0.25 and 0.35. That is before the
    // first one-second tick, which is why all 20 seconds are still left.
    stepFor(0.1);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(check->secondsLeft, 20);
    EXPECT_EQ(requestCount(), 0u);
    // The detector was never switched on here, yet the pass still sends one switch-off.
    EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{false});
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(BluetoothViewControllerTest, EnabledEventPassesAndTheRequestRepeatsEveryTick) {
    ASSERT_NE(start(20), nullptr);
    EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{true});
    EXPECT_EQ(requestCount(), 1u);
    // The request at the start and the ticks at 1 and 2 seconds make the 3 requests expected
    // below.
    stepFor(2.5);

    ApplicationDelegate app;
    app.didEnableBluetooth();

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(requestCount(), 3u);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    stepFor(3);
    EXPECT_EQ(requestCount(), 3u);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(BluetoothViewControllerTest, FinishedCheckIgnoresFurtherVerdicts) {
    BluetoothViewController* shown = start(20);
    ASSERT_NE(shown, nullptr);
    shown->didEnableBluetooth();
    shown->didEnableBluetooth();
    shown->failChecking();
    shown->skipChecking();
    // This outlasts the 20-second countdown, so a timer still running would also get its chance to
    // change the verdict.
    stepFor(25);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

TEST_F(BluetoothViewControllerTest, BluetoothLeftOffFailsAtTheCountdownsEnd) {
    ASSERT_NE(start(2), nullptr);
    // Ticks at 1 and 2 seconds use up both seconds and the tick at 3 finds none left, so 2.5 lies
    // just before the failure and 3.5 just after it.
    stepFor(2.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    // The start and the two ticks that still had seconds left; none at the failing tick.
    EXPECT_EQ(requestCount(), 3u);
}

TEST_F(BluetoothViewControllerTest, ButtonsGiveTheirVerdicts) {
    // A verdict is final, so each button gets a fresh screen, and the log cleared by start keeps
    // the switch list to one case.
    for (const VerdictButton& c : SKIP_AND_FAIL_BUTTONS) {
        SCOPED_TRACE(c.label ? c.label : c.image);
        settings->isGuidedMode = c.isGuidedMode;
        BluetoothViewController* shown = start(20);
        ASSERT_NE(shown, nullptr);
        engine::Node* button = buttonOf(shown, c);
        ASSERT_NE(button, nullptr);

        tapNode(button);

        EXPECT_EQ(check->state, c.state);
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    }
}

TEST_F(BluetoothViewControllerTest, GuidedLayoutHidesTheBottomBarAndShowsTheTimeLeft) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        BluetoothViewController* shown = start(20);
        ASSERT_NE(shown, nullptr);
        stepFor(1);
        EXPECT_NE(findShownLabel(shown, "Please turn on Bluetooth."), nullptr);
        // Comparing found-or-not with the mode checks presence in one layout and absence in the
        // other.
        EXPECT_EQ(findShownLabel(shown, "Time left: 19") != nullptr, isGuidedMode);
        EXPECT_EQ(findShownLabel(shown, "Failed") != nullptr, !isGuidedMode);
        EXPECT_EQ(findShownLabel(shown, "Pause 19") != nullptr, !isGuidedMode);
    }
}

TEST_F(BluetoothViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    BluetoothViewController::registerScreen();
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_BLUETOOTH);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<BluetoothViewController>(scene.get()), nullptr);
}

TEST_F(BluetoothViewControllerTest, EveryImageOfTheScreenIsShipped) {
    for (const char* image : {"images/icos/ico_bluetooth2.png", "images/btns/btn_fail_round.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
