/*
 * Feeds brightness readings to the light screen, steps the clock and checks when the check passes,
 * fails or is skipped. The first finite reading other than zero becomes the reference, and a later
 * finite one that differs from it by more than the threshold passes. The tests also follow two
 * platform settings through the recorded Java calls: an automatic start switches the detector on
 * and sets medium brightness, and a verdict switches the detector off and restores the original.
 * The rest covers the guided pictures, and what happens when the screen is entered again or the
 * app returns from the background.
 */
#include "checks/sensors/LightViewController.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"

namespace {

constexpr const char* DETECTOR = "setLightDetector";
constexpr const char* MEDIUM = "setBrightnessToMedium";
constexpr const char* ORIGINAL = "setBrightnessToOriginal";
constexpr const char* PHONE_DARK_IMAGE = "images/imgs/img_hint_iphone5_light_min.png";
constexpr const char* PHONE_BRIGHT_IMAGE = "images/imgs/img_hint_iphone5_light_max.png";
constexpr const char* LAMP_OFF_IMAGE = "images/imgs/img_hint_light_source_off.png";
constexpr const char* LAMP_ON_IMAGE = "images/imgs/img_hint_light_source_on.png";
constexpr const char* SURFACE_IMAGE = "images/imgs/img_hint_vibration_surface.png";

class LightViewControllerTest : public CheckScreenFixture {
protected:
    // Recorded calls are not cleared here, so a test that starts several screens and counts calls
    // has to clear them before each start. The threshold reaches the check through the callback.
    LightViewController* start(int seconds, float threshold = 0.01f,
                               SceneFactory factory = &LightViewController::createScene) {
        return startScreen<LightViewController>(
            DEVICE_CHECK_LIGHT, seconds, factory,
            [threshold](DeviceCheckObject& prepared) { prepared.brightnessThreshold = threshold; });
    }

    // Another scene over the screen and back: the screen enters again.
    void reenter() {
        // Each scene change gets a frame of its own, so the screen really leaves the stage before
        // it comes back.
        engine::Director* director = engine::Director::getInstance();
        director->pushScene(engine::Scene::create());
        step(FRAME);
        director->popScene();
        step(FRAME);
    }

    static std::string texture(engine::Sprite* sprite) {
        // Cuts off the assets folder and the slash after it, which is the extra 1, to leave a path
        // comparable with the constants above. The texture has to come from that folder: substr
        // throws if the path is shorter than the prefix.
        return sprite->getTexturePath().substr(test::shippedAssetsFolder().string().size() + 1);
    }
};

TEST_F(LightViewControllerTest, ReadingsPassOnceTheyDifferFromTheFirstByMoreThanTheThreshold) {
    struct Case {
        std::vector<float> readings;
        float threshold;
        bool passes;
        const char* reason;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // The values 1, 0.25, 0.75, 1.25 and 1.5 are exact as floats, so a difference of 0.25 really
    // equals the threshold and isn't shifted by rounding. In the first two rows the reference is
    // 120: 120.005 is about 0.005 away and too close for 0.01, while 120.02 is about 0.02 away and
    // passes.
    const Case cases[] = {
        {{0, 0, 120, 120.005f}, 0.01f, false, "zeros do not hold the reference; small change"},
        {{0, 0, 120, 120.005f, 120.02f}, 0.01f, true, "reference 120, then a change"},
        {{1, 1.25f}, 0.25f, false, "a change of exactly the threshold"},
        {{1, 0.75f, 1.5f}, 0.25f, true, "a change beyond the threshold"},
        {{1, 0.7f}, 0.25f, true, "a drop counts as a change"},
        {{nan, 120, 121}, 0.01f, true, "not a number never becomes the reference"},
        {{120, infinity, nan}, 0.01f, false, "non-finite readings are no change"},
    };
    // In guided mode the pass comes after a delay, and this loop lets no time go by.
    settings->isGuidedMode = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        LightViewController* shown = start(20, c.threshold);
        ASSERT_NE(shown, nullptr);
        for (const float reading : c.readings) {
            shown->didUpdateBrightness(reading);
        }
        EXPECT_EQ(check->state == DEVICE_CHECK_STATE_PASSED, c.passes);
    }
}

TEST_F(LightViewControllerTest, AutomaticStartMeasuresAndThePassRestoresTheBrightness) {
    settings->isGuidedMode = false;
    LightViewController* shown = start(20);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{true});
    EXPECT_EQ(countJavaCalls(MEDIUM), 1);
    EXPECT_EQ(countJavaCalls(ORIGINAL), 0);
    stepFor(3);
    EXPECT_NE(findShownLabel(shown, "Pause 17"), nullptr);

    // The first reading sets the reference, and the second is 10 away from it, far beyond the
    // threshold of 0.01.
    shown->didUpdateBrightness(50);
    shown->didUpdateBrightness(60);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    EXPECT_EQ(countJavaCalls(ORIGINAL), 1);
    step(FRAME);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), checkScene);
}

TEST_F(LightViewControllerTest, WithoutAutoFlagsTheDetectorStaysOffAndTheCountdownFails) {
    // The wrapped factory opens the screen without its automatic start, so the check stays
    // untested instead of waiting, yet the countdown still runs.
    ASSERT_NE(start(2, 0.01f, &withoutAutoFlags<&LightViewController::createScene>), nullptr);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    EXPECT_TRUE(switchCalls(DETECTOR).empty());
    EXPECT_EQ(countJavaCalls(MEDIUM), 0);
    stepFor(2.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    // Ending the check switches the detector off and restores the brightness even though neither
    // had been changed, so the list holds a lone false.
    EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{false});
    EXPECT_EQ(countJavaCalls(ORIGINAL), 1);
}

TEST_F(LightViewControllerTest, CountdownEndFailsAndNothingChangesTheVerdictAfter) {
    LightViewController* shown = start(2);
    ASSERT_NE(shown, nullptr);
    stepFor(2.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);

    // These two readings would count as a change if the screen were still measuring. Together with
    // the calls after them they must leave the state, the detector and the brightness as the
    // failure left them.
    shown->didUpdateBrightness(10);
    shown->didUpdateBrightness(90);
    shown->passChecking();
    shown->skipChecking();
    shown->tapStart(true);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    EXPECT_EQ(countJavaCalls(ORIGINAL), 1);
    EXPECT_EQ(countJavaCalls(MEDIUM), 1);
}

TEST_F(LightViewControllerTest, GuidedPassComesADelayAfterTheChangeAndIgnoresReadingsBetween) {
    LightViewController* shown = start(20);
    ASSERT_NE(shown, nullptr);
    // Looked up by its dark image before any reading, because the sprite changes its texture
    // later. The kept pointer then shows which image it has.
    engine::Sprite* phone = findSprite(shown, PHONE_DARK_IMAGE);
    ASSERT_NE(phone, nullptr);
    shown->didUpdateBrightness(50);
    shown->didUpdateBrightness(60);
    stepFor(0.2);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    EXPECT_EQ(texture(phone), PHONE_BRIGHT_IMAGE);

    // The pass still comes 0.35 seconds after the change. If these readings started the delay
    // again, just 0.15 seconds of it would have gone by and the check would still be waiting.
    shown->didUpdateBrightness(0);
    shown->didUpdateBrightness(99);
    stepFor(0.15);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    EXPECT_EQ(countJavaCalls(ORIGINAL), 1);
}

TEST_F(LightViewControllerTest, GuidedLampBlinksThreeTimesThenHolds) {
    struct Case {
        double at;
        const char* image;
    };
    // Off at 0, 0.6 and 1.2; on at 0.3, 0.9 and 1.5 until the loop starts again at 4.8.
    const Case cases[] = {{0.15, LAMP_OFF_IMAGE}, {0.45, LAMP_ON_IMAGE},  {0.75, LAMP_OFF_IMAGE},
                          {1.05, LAMP_ON_IMAGE},  {1.35, LAMP_OFF_IMAGE}, {1.65, LAMP_ON_IMAGE},
                          {4.65, LAMP_ON_IMAGE},  {4.95, LAMP_OFF_IMAGE}, {5.25, LAMP_ON_IMAGE}};
    LightViewController* shown = start(20);
    ASSERT_NE(shown, nullptr);
    engine::Sprite* lamp = findSprite(shown, LAMP_OFF_IMAGE);
    ASSERT_NE(lamp, nullptr);
    EXPECT_NE(findSprite(shown, SURFACE_IMAGE), nullptr);
    double now = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // The times count from the start, so each round steps just the difference, for example 3
        // seconds from 1.65 to 4.65. Every sample lies 0.15 seconds from the nearest switch of the
        // lamp, which leaves room for frame rounding.
        stepFor(c.at - now);
        now = c.at;
        EXPECT_EQ(texture(lamp), c.image);
    }
}

TEST_F(LightViewControllerTest, ReentryStartsAgainUnlessAPopupWasCancelled) {
    struct Case {
        bool isPopupCancelled;
        std::vector<bool> detector;
        int secondsLeft;
    };
    // Entering again switches the detector on a second time, with no off between, and sets the
    // countdown back to 20. After a cancelled popup neither happens, and the 3 seconds already
    // used leave 17.
    const Case cases[] = {{false, {true, true}, 20}, {true, {true}, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isPopupCancelled ? "popup cancelled" : "no popup");
        javaSide.clearCalls();
        LightViewController* shown = start(20);
        ASSERT_NE(shown, nullptr);
        stepFor(3);
        if (c.isPopupCancelled) {
            shown->didPopupCancelled();
        }
        reenter();
        EXPECT_EQ(switchCalls(DETECTOR), c.detector);
        EXPECT_EQ(check->secondsLeft, c.secondsLeft);
    }
}

TEST_F(LightViewControllerTest, ReturnFromAStoppedAppStartsAgainEvenAfterACancelledPopup) {
    for (const bool isStopped : {true, false}) {
        SCOPED_TRACE(isStopped ? "stopped" : "not stopped");
        javaSide.setAnswer("isApplicationStopped", "()Z", isStopped);
        javaSide.clearCalls();
        LightViewController* shown = start(20);
        ASSERT_NE(shown, nullptr);
        stepFor(3);
        // Holds back a new start on re-entry, as the test above shows, but not the one after a
        // real stop.
        shown->didPopupCancelled();

        ApplicationDelegate app;
        app.applicationWillEnterForeground();

        EXPECT_EQ(check->secondsLeft, isStopped ? 20 : 17);
        EXPECT_EQ(countJavaCalls(MEDIUM), isStopped ? 2 : 1);
    }
}

TEST_F(LightViewControllerTest, SkipButtonOfEitherLayoutSkipsAndRestoresTheBrightness) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        // Each round counts the calls of its own screen, so those of the round before have to go.
        javaSide.clearCalls();
        LightViewController* shown = start(20);
        ASSERT_NE(shown, nullptr);
        engine::Node* skip = skipButton(shown, isGuidedMode);
        ASSERT_NE(skip, nullptr);

        tapNode(skip);

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
        EXPECT_EQ(countJavaCalls(ORIGINAL), 1);
    }
}

TEST_F(LightViewControllerTest, ReadingThatOnlyLeavesTheDelegatesReferenceIsTheLastAndFails) {
    LightViewController* shown = start(3);
    ASSERT_NE(shown, nullptr);
    // The delegate works on the check registered here, so it has to be set before the first
    // reading arrives.
    DataManager::getInstance()->lightCheck = check;
    ApplicationDelegate app;

    // The delegate keeps the first reading; the screen's reference is the second.
    app.didUpdateBrightness(100);
    app.didUpdateBrightness(100.008f);
    // About 0.015 from the delegate's reference of 100, which is beyond 0.01, but about 0.007 from
    // the screen's 100.008, which is not. The delegate therefore marks the check as triggered
    // while the screen goes on waiting.
    app.didUpdateBrightness(100.015f);
    EXPECT_TRUE(check->isLightTriggered);
    stepFor(3.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    // One switch-off more than a countdown end gives by itself, since the delegate had already
    // triggered before it.
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false, false}));
}

TEST_F(LightViewControllerTest, RegisteredScreenIsWhatTheFlowOpensAndItsImagesShip) {
    // Registration has to come first, because the flow is then asked to open a scene by check type
    // alone.
    LightViewController::registerScreen();
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_LIGHT);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<LightViewController>(scene.get()), nullptr);
    for (const char* image : {SURFACE_IMAGE, PHONE_DARK_IMAGE, PHONE_BRIGHT_IMAGE, LAMP_OFF_IMAGE,
                              LAMP_ON_IMAGE, "images/icos/ico_light.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
