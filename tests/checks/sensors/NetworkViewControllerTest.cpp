/*
 * Covers the one screen that serves both the Wi-Fi and the mobile data check. start() fixes what
 * the platform reports at opening; the tests then send network events, press buttons or let time
 * pass, and read the verdict and the recorded Java calls. If the wanted network is there already,
 * the check passes after a short delay and the detector is not switched on. Otherwise the detector
 * runs until the matching event, a button or the end of the countdown decides. A Wi-Fi check
 * without a connection also asks the platform to join the network named in the request.
 */
#include "checks/sensors/NetworkViewController.h"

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

constexpr const char* DETECTOR = "setNetworkDetector";
constexpr const char* JOIN = "connectToWifi";
constexpr const char* WIFI_OFF_IMAGE = "images/imgs/img_hint_cellular_wifi_off.png";
constexpr const char* TURN_ON_WIFI = "Please turn on Wi-Fi.";
constexpr const char* TURN_ON_CELLULAR = "Please turn on mobile data.";
constexpr const char* TURN_OFF_WIFI = "Please turn off Wi-Fi.";
constexpr const char* TITLE = "Mobile network";
// Has to match the screen's own delay: the first test looks 0.05 seconds before and 0.05 seconds
// after this moment.
constexpr float PASS_DELAY = 0.3f;

class NetworkViewControllerTest : public CheckScreenFixture {
protected:
    // The screen of `type` with the platform's networks as given when it starts.
    NetworkViewController* start(ENUM_DEVICE_CHECK_INDEX type, bool isWifi, bool isCellular,
                                 int seconds = 20) {
        // Both answers have to be in place before the screen opens, since they decide whether it
        // passes by itself or starts the detector.
        javaSide.setAnswer("isWifiReachable", "()Z", isWifi);
        javaSide.setAnswer("isCellularReachable", "()Z", isCellular);
        javaSide.clearCalls();
        return startScreen<NetworkViewController>(type, seconds, &createWithNetwork);
    }

    // The join requests, each as its name and password.
    std::vector<std::vector<java::JavaArgument>> joins() const {
        std::vector<std::vector<java::JavaArgument>> calls;
        for (const java::JavaCall& call : javaSide.getCalls()) {
            if (call.method == JOIN) {
                calls.push_back(call.arguments);
            }
        }
        return calls;
    }

private:
    // The request names the network to join and the title.
    static engine::Scene* createWithNetwork(DeviceCheckObject* shown) {
        // Filled in before the scene is created, because the join request has already gone out by
        // the time start() returns.
        shown->wifiName = "Station Net";
        shown->wifiPassword = "s3cret";
        shown->title = TITLE;
        return NetworkViewController::createScene(shown);
    }
};

TEST_F(NetworkViewControllerTest, NetworkThereAtTheStartPassesADelayLaterWithoutTheDetector) {
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        bool isWifi;
        bool isCellular;
        const char* reason;
    };
    const Case cases[] = {
        {DEVICE_CHECK_WIFI, true, false, "Wi-Fi check, Wi-Fi connected"},
        {DEVICE_CHECK_WIFI, true, true, "Wi-Fi check, both connected"},
        {DEVICE_CHECK_CELLULAR, false, true, "cellular check, mobile data on"},
        {DEVICE_CHECK_CELLULAR, true, true, "cellular check, Wi-Fi connected as well"},
    };
    settings->isGuidedMode = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        NetworkViewController* shown = start(c.type, c.isWifi, c.isCellular);
        ASSERT_NE(shown, nullptr);
        // Events before the pass change nothing.
        shown->didWifiReached();
        shown->didNetworkNotReached();
        shown->didCellularReached();
        // A matching event normally passes at once, so an untested state here shows that the
        // events above didn't cut the delay short.
        stepFor(PASS_DELAY - 0.05);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        EXPECT_EQ(findShownLabel(shown, TURN_OFF_WIFI), nullptr);

        stepFor(0.1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
        // The list lacks a true because the detector was not switched on; the end of the check
        // sends the switch-off regardless.
        EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{false});
        EXPECT_TRUE(joins().empty());
    }
}

TEST_F(NetworkViewControllerTest, WifiCheckJoinsTheRequestsNetworkOnceAndPassesOnWifi) {
    NetworkViewController* shown = start(DEVICE_CHECK_WIFI, false, true);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{true});
    const std::vector<std::vector<java::JavaArgument>> expected{
        {std::string("Station Net"), std::string("s3cret")}};
    EXPECT_EQ(joins(), expected);

    // Mobile data is no pass for a Wi-Fi check, and losing the network neither fails it nor sends
    // a second join request.
    shown->didCellularReached();
    shown->didNetworkNotReached();
    stepFor(3);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    EXPECT_EQ(joins().size(), 1u);

    // This event takes the way through the delegate, so the forwarding to the screen is tested
    // along with the pass.
    ApplicationDelegate app;
    app.didWifiReached();

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(NetworkViewControllerTest, CellularHintFollowsTheWifiEventsUntilMobileDataPasses) {
    settings->isGuidedMode = false;
    // Wi-Fi is connected and mobile data is not, so the screen opens by asking for Wi-Fi to be
    // turned off.
    NetworkViewController* shown = start(DEVICE_CHECK_CELLULAR, true, false);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{true});
    EXPECT_TRUE(joins().empty());
    EXPECT_NE(findShownLabel(shown, TURN_OFF_WIFI), nullptr);

    // With Wi-Fi gone the hint moves on to mobile data. When Wi-Fi comes back below, the first
    // hint returns and the check stays undecided.
    shown->didNetworkNotReached();
    EXPECT_NE(findShownLabel(shown, TURN_ON_CELLULAR), nullptr);
    EXPECT_EQ(findShownLabel(shown, TURN_OFF_WIFI), nullptr);

    shown->didWifiReached();
    EXPECT_NE(findShownLabel(shown, TURN_OFF_WIFI), nullptr);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);

    shown->didCellularReached();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
}

TEST_F(NetworkViewControllerTest, GuidedCellularHintBlinksThePictureInPlaceOfTheTitle) {
    NetworkViewController* shown = start(DEVICE_CHECK_CELLULAR, false, false);
    ASSERT_NE(shown, nullptr);
    engine::Sprite* picture = findSprite(shown, WIFI_OFF_IMAGE);
    ASSERT_NE(picture, nullptr);
    // The picture is part of the guided layout from the start and stays hidden until Wi-Fi is
    // reached.
    EXPECT_FALSE(picture->isVisibleOnStage());
    EXPECT_NE(findShownLabel(shown, TURN_ON_CELLULAR), nullptr);
    EXPECT_NE(findShownLabel(shown, TITLE), nullptr);

    shown->didWifiReached();
    EXPECT_TRUE(picture->isVisibleOnStage());
    EXPECT_NE(findShownLabel(shown, TURN_OFF_WIFI), nullptr);
    EXPECT_EQ(findShownLabel(shown, TURN_ON_CELLULAR), nullptr);
    EXPECT_EQ(findShownLabel(shown, TITLE), nullptr);
    // Half way through the first fade out, then back to opaque after the fade in.
    stepFor(0.3);
    // One fade takes 0.6 seconds, so at 0.3 the opacity is about half of 255. The tolerance of 8
    // equals roughly 0.02 seconds of fading. The next 0.9 seconds reach 1.2, the end of one fade
    // out and one fade in.
    EXPECT_NEAR(picture->getOpacity(), 128, 8);
    stepFor(0.9);
    EXPECT_EQ(picture->getOpacity(), 255);

    // Losing Wi-Fi undoes the whole change: the picture is hidden, and the title and the mobile
    // data hint return.
    shown->didNetworkNotReached();
    EXPECT_FALSE(picture->isVisibleOnStage());
    EXPECT_EQ(findShownLabel(shown, TURN_OFF_WIFI), nullptr);
    EXPECT_NE(findShownLabel(shown, TURN_ON_CELLULAR), nullptr);
    EXPECT_NE(findShownLabel(shown, TITLE), nullptr);
}

TEST_F(NetworkViewControllerTest, CountdownEndFailsAndNothingChangesTheVerdictAfter) {
    NetworkViewController* shown = start(DEVICE_CHECK_WIFI, false, false, 2);
    ASSERT_NE(shown, nullptr);
    // Two seconds have run out by now, but the check is still open; the failure follows within the
    // next second.
    stepFor(2.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));

    // Before the failure this event would have passed the check. Now neither it nor the two direct
    // calls may alter the state or switch the detector again.
    shown->didWifiReached();
    shown->passChecking();
    shown->skipChecking();
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
}

TEST_F(NetworkViewControllerTest, ButtonsOfEitherLayoutGiveTheirVerdicts) {
    for (const VerdictButton& c : SKIP_AND_FAIL_BUTTONS) {
        SCOPED_TRACE(c.label ? c.label : c.image);
        // Set before start(), because the layout, and with it the button to look for, is chosen
        // when the screen opens.
        settings->isGuidedMode = c.isGuidedMode;
        NetworkViewController* shown = start(DEVICE_CHECK_CELLULAR, false, false);
        ASSERT_NE(shown, nullptr);
        engine::Node* button = buttonOf(shown, c);
        ASSERT_NE(button, nullptr);

        tapNode(button);

        EXPECT_EQ(check->state, c.state);
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    }
}

TEST_F(NetworkViewControllerTest, PauseStopsTheCountdownButNotTheNetworkEvents) {
    settings->isGuidedMode = false;
    NetworkViewController* shown = start(DEVICE_CHECK_WIFI, false, false, 2);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(findShownLabel(shown, TURN_ON_WIFI), nullptr);
    // The label carries the seconds left, so the button has this name just until the first tick.
    tapNode(buttonLabelled(shown, "Pause 2"));
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    // Longer than the 2 second countdown, which would have failed the check if the pause hadn't
    // stopped it.
    stepFor(5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);

    shown->didWifiReached();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
}

TEST_F(NetworkViewControllerTest, RegisteredScreenIsWhatTheFlowOpensForBothKindsAndItsImagesShip) {
    // A single registration has to cover both check types, which the loop then opens one after the
    // other.
    NetworkViewController::registerScreen();
    for (const ENUM_DEVICE_CHECK_INDEX type : {DEVICE_CHECK_WIFI, DEVICE_CHECK_CELLULAR}) {
        SCOPED_TRACE(type);
        const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(type);
        ASSERT_NE(scene.get(), nullptr);
        EXPECT_NE(screenOf<NetworkViewController>(scene.get()), nullptr);
    }
    for (const char* image :
         {WIFI_OFF_IMAGE, "images/icos/ico_wifi.png", "images/icos/ico_cellular.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
