/*
 * Checks how one screen class serves both the cable charging check and the wireless one, which
 * differ in whether a connected cable helps or blocks the pass. The start reads two Java answers,
 * charging and cable; later charge events carry the charging state themselves, while the cable is
 * looked up again when they arrive. A test therefore sets the power answers before start, and
 * changes them before the event that should see the change. Verdicts are read from the check
 * object and the detector switch calls.
 */
#include "checks/sensors/ChargeViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "tests/support/CheckScreenFixture.h"

namespace {

constexpr const char* DETECTOR = "setChargeDetector";
// Tests look these prompts up by their text, so a change of wording on the screen has to be
// repeated here.
constexpr const char* CONNECT =
    "Please connect the device to a computer or a charger with a USB cable.";
constexpr const char* DISCONNECT = "Please disconnect the cable.";

class ChargeViewControllerTest : public CheckScreenFixture {
protected:
    ChargeViewController* start(ENUM_DEVICE_CHECK_INDEX type, int seconds, bool charging,
                                bool cable) {
        setPower(charging, cable);
        javaSide.clearCalls();
        return startScreen<ChargeViewController>(type, seconds, &ChargeViewController::createScene);
    }
    // Also used in the middle of a test: it changes only what the next query returns and tells the
    // screen nothing, so an event has to follow before the screen reacts.
    void setPower(bool charging, bool cable) {
        javaSide.setAnswer("isCharging", "()Z", charging);
        javaSide.setAnswer("isCableConnected", "()Z", cable);
    }
};

TEST_F(ChargeViewControllerTest, ChargingAtTheStartPassesAfterTheShortDelayWithoutTheDetector) {
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        bool cable;
        const char* reason;
    };
    // The two checks pass at the start on opposite cable answers. The remaining pairing, wireless
    // with a cable, has to wait and is tested further down.
    const Case cases[] = {
        {DEVICE_CHECK_CHARGE, true, "a cable charges the charging check"},
        {DEVICE_CHECK_WIRELESS_CHARGE, false, "no cable charges the wireless check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ChargeViewController* shown = start(c.type, 20, true, c.cable);
        ASSERT_NE(shown, nullptr);
        stepFor(0.25);
        // A report of no charging during the short delay does not cancel the pass that is already
        // on its way.
        shown->didChargeDetector(false);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        stepFor(0.1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
        EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{false});
        step(FRAME);
        EXPECT_TRUE(isNextScreenShown());
    }
}

TEST_F(ChargeViewControllerTest, ChargeEventPassesTheChargingCheck) {
    ASSERT_NE(start(DEVICE_CHECK_CHARGE, 20, false, false), nullptr);
    EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{true});
    ApplicationDelegate app;
    app.didChargeDetector(false);
    step(FRAME);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    // The Java answers still say not charging, so it is the event's own argument that passes the
    // check.
    app.didChargeDetector(true);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(ChargeViewControllerTest, WirelessCheckAsksToUnplugAndPassesOnceUnplugged) {
    settings->isGuidedMode = false;
    ChargeViewController* shown = start(DEVICE_CHECK_WIRELESS_CHARGE, 20, true, true);
    ASSERT_NE(shown, nullptr);
    stepFor(0.1);
    EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{true});
    EXPECT_NE(findShownLabel(shown, DISCONNECT), nullptr);

    // Both Java answers still say true, so the prompt follows the event's argument. The true event
    // below brings the unplug prompt back because the cable still answers as connected.
    shown->didChargeDetector(false);
    EXPECT_NE(findShownLabel(shown, CONNECT), nullptr);
    shown->didChargeDetector(true);
    EXPECT_NE(findShownLabel(shown, DISCONNECT), nullptr);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);

    // With the cable gone, the same event that only changed the prompt before now passes the
    // check.
    setPower(true, false);
    shown->didChargeDetector(true);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
}

TEST_F(ChargeViewControllerTest, WirelessCheckWithAnIdleCableWaitsAndFailsAtZero) {
    settings->isGuidedMode = false;
    // A cable that does not charge is no obstacle yet, so the screen asks to connect rather than
    // to unplug.
    ChargeViewController* shown = start(DEVICE_CHECK_WIRELESS_CHARGE, 2, false, true);
    ASSERT_NE(shown, nullptr);
    stepFor(0.1);
    EXPECT_NE(findShownLabel(shown, CONNECT), nullptr);
    setPower(false, false);
    shown->didChargeDetector(false);
    // The total is 2.6 seconds, after the ticks that use up both seconds. The failing tick comes
    // at 3, inside the next step.
    stepFor(2.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
}

TEST_F(ChargeViewControllerTest, FinishedCheckIgnoresFurtherVerdicts) {
    ChargeViewController* shown = start(DEVICE_CHECK_CHARGE, 20, false, false);
    ASSERT_NE(shown, nullptr);
    // The first verdict here is a failure, so the charge event after it would turn it into a pass
    // if a finished screen still listened.
    shown->failChecking();
    shown->didChargeDetector(true);
    shown->skipChecking();
    stepFor(25);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
}

TEST_F(ChargeViewControllerTest, ButtonsGiveTheirVerdicts) {
    for (const VerdictButton& c : SKIP_AND_FAIL_BUTTONS) {
        SCOPED_TRACE(c.label ? c.label : c.image);
        settings->isGuidedMode = c.isGuidedMode;
        ChargeViewController* shown = start(DEVICE_CHECK_CHARGE, 20, false, false);
        ASSERT_NE(shown, nullptr);
        engine::Node* button = buttonOf(shown, c);
        ASSERT_NE(button, nullptr);
        tapNode(button);
        EXPECT_EQ(check->state, c.state);
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    }
}

TEST_F(ChargeViewControllerTest, GuidedWirelessCheckSwapsToTheBlinkingUnplugPicture) {
    settings->isGuidedMode = true;
    ChargeViewController* shown = start(DEVICE_CHECK_WIRELESS_CHARGE, 20, true, true);
    ASSERT_NE(shown, nullptr);
    // Both pictures exist from the start and only their visibility changes, so these pointers stay
    // usable after the swap below.
    engine::Sprite* unplug = findSprite(shown, "images/imgs/img_hint_disconnect_cable.png");
    engine::Sprite* charger = findSprite(shown, "images/imgs/img_hint_wireless_charger.png");
    ASSERT_NE(unplug, nullptr);
    ASSERT_NE(charger, nullptr);
    EXPECT_TRUE(unplug->isVisible());
    EXPECT_FALSE(charger->isVisible());
    // A drop below full opacity is enough to show that the blinking runs, without tying the test
    // to its exact curve.
    stepFor(0.3);
    EXPECT_LT(unplug->getOpacity(), 255);

    shown->didChargeDetector(false);
    EXPECT_FALSE(unplug->isVisible());
    EXPECT_TRUE(charger->isVisible());
}

TEST_F(ChargeViewControllerTest, EveryNamedImageIsAnAsset) {
    for (const char* image :
         {"images/imgs/img_hint_charge_bg.png", "images/imgs/img_hint_charge_micro_usb.png",
          "images/imgs/img_hint_charge_icon.png", "images/imgs/img_hint_wireless_charger.png",
          "images/imgs/img_hint_iphone5_wireless_charge.png",
          "images/imgs/img_hint_disconnect_cable.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
