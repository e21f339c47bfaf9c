/*
 * Exercises the screen that asks for location, Bluetooth and Touch ID to be switched on before the
 * checks begin. Its ticks mirror what the Java side reports, but the check passes on the Start
 * button or by starting itself, not on the ticks. The one-second tick drives the countdown, the
 * refresh of the ticks and the repeated Bluetooth request, so a pause stops all three. Tests call
 * report to set the services, start to build the screen, and then step time, tap or send a
 * delegate event. The helpers read the screen kept by the latest start.
 */
#include "checks/sensors/GPSBluetoothTouchIDViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/VersionManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/RefVector.h"
#include "tests/support/CheckScreenFixture.h"
#include "widgets/ZyPopup.h"

namespace {

constexpr const char* TICK_IMAGE = "images/icos/ico_checkbox_on.png";
constexpr const char* BLUETOOTH_REQUEST = "enableBluetooth";
// A place on the screen away from every tap area.
const engine::Vec2 EMPTY_PLACE{320, 700};

// Serves as a scene factory for start. The flag is raised just before the screen is created, so
// the new screen finds it already set.
engine::Scene* createStartingByItself(DeviceCheckObject* shown) {
    DataManager::getInstance()->isAutoStart = true;
    return GPSBluetoothTouchIDViewController::createScene(shown);
}

class GPSBluetoothTouchIDViewControllerTest : public CheckScreenFixture {
protected:
    // The defaults describe a phone with everything off but a fingerprint sensor present, which is
    // what report({}) gives.
    struct Services {
        bool isLocationOn = false;
        bool isBluetoothOn = false;
        bool isTouchIDOn = false;
        bool isTouchIDMissing = false;
    };

    GPSBluetoothTouchIDViewController* start(
        int seconds = 10, SceneFactory factory = &GPSBluetoothTouchIDViewController::createScene) {
        javaSide.clearCalls();
        shown = startScreen<GPSBluetoothTouchIDViewController>(DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID,
                                                               seconds, factory);
        return shown;
    }
    // Changes only the answers. The ticks follow at the next refresh, which a test brings about by
    // stepping a second or by returning to the foreground.
    void report(const Services& services) {
        javaSide.setAnswer("isGPSLocationEnabled", "()Z", services.isLocationOn);
        javaSide.setAnswer("isBluetoothEnabled", "()Z", services.isBluetoothOn);
        javaSide.setAnswer("isTouchIDEnabled", "()Z", services.isTouchIDOn);
        javaSide.setAnswer("isTouchIDNotSupported", "()Z", services.isTouchIDMissing);
    }
    // The tick of the row centred that high, in design units of this display.
    engine::Node* tickAt(float y) const {
        // The path is searched for the name because it may carry more than the asset's own path.
        // The height then tells the rows apart, as they share one picture. Hidden ticks are found
        // too, so the callers can ask about visibility.
        return shown->contentLayer->findNode([y](engine::Node* node) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            return sprite && sprite->getTexturePath().find(TICK_IMAGE) != std::string::npos &&
                   sprite->getPositionY() == y;
        });
    }
    // Gives location, Bluetooth and Touch ID in that order, from the top row down. It needs a
    // started screen with its rows at exactly these heights, so a change of layout has to be
    // carried over here.
    std::vector<bool> ticksShown() const {
        return {tickAt(602)->isVisibleOnStage(), tickAt(502)->isVisibleOnStage(),
                tickAt(402)->isVisibleOnStage()};
    }
    int bluetoothRequests() const { return countJavaCalls(BLUETOOTH_REQUEST); }
    // The Java methods of the start's services that the screen called, in order.
    std::vector<std::string> serviceCalls() const {
        std::vector<std::string> methods;
        for (const java::JavaCall& call : javaSide.getCalls()) {
            // The outer loop keeps the order in which the calls were made, and the names differ,
            // so a call is added at most once.
            for (const char* method : {"enableGPSPermission", "setGPSDetector",
                                       "setBluetoothDetector", BLUETOOTH_REQUEST}) {
                if (call.method == method) {
                    methods.push_back(call.method);
                }
            }
        }
        return methods;
    }

    GPSBluetoothTouchIDViewController* shown = nullptr;
};

TEST_F(GPSBluetoothTouchIDViewControllerTest, StartPassesAndLeavesTheDetectorsOn) {
    ASSERT_NE(start(), nullptr);
    // The order counts: permission is asked for before the location detector goes on. The start
    // sends the Bluetooth request twice, which is the base for the counts in later tests.
    EXPECT_EQ(serviceCalls(), (std::vector<std::string>{"enableGPSPermission", "setGPSDetector",
                                                        "setBluetoothDetector", BLUETOOTH_REQUEST,
                                                        BLUETOOTH_REQUEST}));
    ASSERT_TRUE(tapButton("Start"));

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_TRUE(test::hasClicked());
    // A single true means that no switch-off followed: unlike the single-sensor screens, this one
    // leaves its detectors running when it finishes.
    EXPECT_EQ(switchCalls("setGPSDetector"), std::vector<bool>{true});
    EXPECT_EQ(switchCalls("setBluetoothDetector"), std::vector<bool>{true});
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(GPSBluetoothTouchIDViewControllerTest, RequestThatStartsByItselfPassesOnEntry) {
    // With no seconds to spend, the first tick would fail the check, so the pass has to come
    // during the start, before any time is stepped.
    ASSERT_NE(start(0, &createStartingByItself), nullptr);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(GPSBluetoothTouchIDViewControllerTest, NoTimeLimitFailsOnTheFirstTick) {
    ASSERT_NE(start(0), nullptr);
    EXPECT_NE(findShownLabel(shown, "Pause 0"), nullptr);
    stepFor(0.9);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    // The total is 1.1 seconds, just past the first tick, which finds zero seconds left and fails
    // at once.
    stepFor(0.2);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(switchCalls("setGPSDetector"), std::vector<bool>{true});
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(GPSBluetoothTouchIDViewControllerTest, TicksShowWhatThePlatformReportsAtEverySecond) {
    report({});
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(ticksShown(), (std::vector<bool>{false, false, false}));
    // Each service is switched on alone, so a tick tied to the wrong answer would show. The last
    // entry turns everything off again to prove that ticks also disappear. Five seconds in all
    // stay within the countdown of 10.
    for (const Services& services :
         {Services{true, false, false}, Services{false, true, false}, Services{false, false, true},
          Services{true, true, true}, Services{}}) {
        report(services);
        stepFor(1);
        EXPECT_EQ(ticksShown(), (std::vector<bool>{services.isLocationOn, services.isBluetoothOn,
                                                   services.isTouchIDOn}));
    }
    // The rows' texts, numbered.
    for (const char* text : {"1. GPS location services", "2. Bluetooth", "3. Touch ID"}) {
        EXPECT_NE(findShownLabel(shown, text), nullptr) << text;
    }
}

TEST_F(GPSBluetoothTouchIDViewControllerTest, PhoneWithoutFingerprintSensorNeverShowsItsRow) {
    // Touch ID is reported as on and as missing at once, so its row can be hidden only because the
    // missing answer wins.
    report({true, true, true, true});
    ASSERT_NE(start(), nullptr);
    stepFor(2);
    EXPECT_EQ(findShownLabel(shown, "3. Touch ID"), nullptr);
    EXPECT_FALSE(findSprite(shown, "images/icos/ico_touch_id.png")->isVisibleOnStage());
    EXPECT_EQ(ticksShown(), (std::vector<bool>{true, true, false}));
    // The row's state is not even queried when the sensor is absent.
    EXPECT_EQ(countJavaCalls("isTouchIDEnabled"), 0);
}

TEST_F(GPSBluetoothTouchIDViewControllerTest, BluetoothIsAskedForUntilItsEventIsRecorded) {
    // Bluetooth already on still asks: only the event settles it.
    report({false, true, false});
    ASSERT_NE(start(), nullptr);
    engine::RefVector<DeviceCheckObject> sequence;
    // The check has to be in the sequence before the event arrives, so that the delegate can find
    // it and record the event on it.
    sequence.pushBack(check);
    DataManager::getInstance()->setSequenceDeviceChecks(sequence);
    ASSERT_EQ(bluetoothRequests(), 2);
    // One request for each tick takes the count from 2 to 4.
    stepFor(2);
    EXPECT_EQ(bluetoothRequests(), 4);

    ApplicationDelegate app;
    app.didEnableBluetooth();
    ASSERT_TRUE(check->isBluetoothTriggered);
    stepFor(3);

    EXPECT_EQ(bluetoothRequests(), 4);
    // The Bluetooth event only ends the requests. Unlike on the Bluetooth check's own screen, it
    // gives no verdict here.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
}

TEST_F(GPSBluetoothTouchIDViewControllerTest, PauseStopsTheCountdownAndTheRefresh) {
    ASSERT_NE(start(), nullptr);
    stepFor(2);
    ASSERT_TRUE(tapButton("Pause 8"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    const int requests = bluetoothRequests();
    // The services change during the pause, so ticks that are still hidden five seconds later show
    // that the refresh has stopped as well.
    report({true, true, true});
    stepFor(5);
    EXPECT_EQ(bluetoothRequests(), requests);
    EXPECT_EQ(ticksShown(), (std::vector<bool>{false, false, false}));
    EXPECT_NE(findShownLabel(shown, "Pause 8"), nullptr);

    ASSERT_TRUE(tapButton("Pause 8"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    // One second after resuming brings exactly one tick: one more request, the ticks caught up,
    // and the count going from 8 to 7.
    stepFor(1);
    EXPECT_EQ(bluetoothRequests(), requests + 1);
    EXPECT_EQ(ticksShown(), (std::vector<bool>{true, true, true}));
    EXPECT_NE(findShownLabel(shown, "Pause 7"), nullptr);
}

TEST_F(GPSBluetoothTouchIDViewControllerTest, EveryThirdTouchOnTheScreenShowsTheVersion) {
    ASSERT_NE(start(60), nullptr);
    const std::string version = "version: " + VersionManager::getInstance()->versionText;
    // Taps on the tap areas are not the screen's.
    ASSERT_TRUE(tapButton("Pause 60"));
    ASSERT_TRUE(tapButton("Pause 60"));
    tap(EMPTY_PLACE);
    tap(EMPTY_PLACE);
    EXPECT_FALSE(ZyPopup::getInstance()->isShowing);
    tap(EMPTY_PLACE);
    EXPECT_TRUE(ZyPopup::getInstance()->isShowing);
    EXPECT_NE(findShownLabel(shown, "App Info"), nullptr);
    EXPECT_NE(findShownLabel(shown, version), nullptr);

    // The box takes the next tap to close; the count has started again.
    tap(EMPTY_PLACE);
    EXPECT_FALSE(ZyPopup::getInstance()->isShowing);
    // Had the closing tap been counted, the box would be back after these two. It takes a third.
    tap(EMPTY_PLACE);
    tap(EMPTY_PLACE);
    EXPECT_FALSE(ZyPopup::getInstance()->isShowing);
    tap(EMPTY_PLACE);
    EXPECT_TRUE(ZyPopup::getInstance()->isShowing);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
}

TEST_F(GPSBluetoothTouchIDViewControllerTest, ReturnAfterARealStopRefreshesTheTicks) {
    struct Case {
        bool isStopped;
        bool isFinished;
        bool isRefreshed;
        const char* reason;
    };
    const Case cases[] = {
        {true, false, true, "back from a real stop"},
        {false, false, false, "back without a stop"},
        {true, true, false, "back to a finished check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        report({});
        javaSide.setAnswer("isApplicationStopped", "()Z", c.isStopped);
        ASSERT_NE(start(), nullptr);
        if (c.isFinished) {
            // The state is written directly, so the screen stays in place and is not handed over
            // as it would be by a real pass.
            check->state = DEVICE_CHECK_STATE_PASSED;
        }
        report({true, true, true});

        ApplicationDelegate app;
        // No time is stepped after the new report, so a changed tick can come only from this
        // return and not from the one-second refresh.
        app.applicationWillEnterForeground();

        EXPECT_EQ(ticksShown(), std::vector<bool>(3, c.isRefreshed));
    }
}

TEST_F(GPSBluetoothTouchIDViewControllerTest, SameLayoutInEitherMode) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        ASSERT_NE(start(), nullptr);
        EXPECT_NE(findShownLabel(shown, "Check that these are on"), nullptr);
        EXPECT_NE(findShownLabel(shown, "Start"), nullptr);
        EXPECT_NE(findShownLabel(shown, "Pause 10"), nullptr);
        // The guided skip picture must be missing even in guided mode, since this screen has a
        // single layout.
        EXPECT_EQ(buttonDrawn(shown, GUIDED_SKIP_IMAGE), nullptr);
    }
}

TEST_F(GPSBluetoothTouchIDViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    // Registration has to come first, because the flow finds the screen for this check type
    // through it.
    GPSBluetoothTouchIDViewController::registerScreen();
    const engine::RefPtr<engine::Scene> scene =
        sceneTheFlowOpens(DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<GPSBluetoothTouchIDViewController>(scene.get()), nullptr);
}

TEST_F(GPSBluetoothTouchIDViewControllerTest, EveryImageOfTheScreenIsShipped) {
    for (const char* image :
         {TICK_IMAGE, "images/icos/ico_gps.png", "images/icos/ico_bluetooth.png",
          "images/icos/ico_touch_id.png", "images/btns/btn_start_left.png",
          "images/btns/btn_pause_right.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
