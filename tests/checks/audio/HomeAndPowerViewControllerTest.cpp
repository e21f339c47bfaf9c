/*
 * Exercises the screen that waits for the home or the power key, one class for both kinds. Opening
 * it switches on the detector of its own key, and the state stays untested until the key, a
 * screenshot that needs that key, the skip button or the countdown ends the check. Platform and
 * home-key answer influence the picture and whether a screenshot counts, so tests set them before
 * start(). Here start() does not empty the Java call record, so loops that compare switch lists
 * must clear it themselves.
 */
#include "checks/audio/HomeAndPowerViewController.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"

namespace {

constexpr const char* HOME_DETECTOR = "setHomeDetector";
constexpr const char* POWER_DETECTOR = "setPowerDetector";
constexpr const char* HAND_3_IMAGE = "images/imgs/HandAnimation/hand3.png";

// Anything but the home kind maps to the power detector, so this holds only for the two kinds used
// here.
const char* detectorOf(ENUM_DEVICE_CHECK_INDEX type) {
    return type == DEVICE_CHECK_HOME_BUTTON ? HOME_DETECTOR : POWER_DETECTOR;
}

class HomeAndPowerViewControllerTest : public CheckScreenFixture {
protected:
    void TearDown() override {
        // The platform is set through a static call and would otherwise carry over into the next
        // test. Android is the value the tests that never set it count on.
        engine::Application::setTargetPlatform(engine::Platform::ANDROID);
        CheckScreenFixture::TearDown();
    }
    HomeAndPowerViewController* start(ENUM_DEVICE_CHECK_INDEX type, int seconds) {
        return startScreen<HomeAndPowerViewController>(type, seconds,
                                                       &HomeAndPowerViewController::createScene);
    }
};

TEST_F(HomeAndPowerViewControllerTest, OnlyTheKeyOfTheKindPasses) {
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        bool isHomeKey;
        ENUM_DEVICE_CHECK_STATE expected;
        const char* reason;
    };
    // Pairs each kind with each key, so that a key meant for the other kind is shown to change
    // nothing.
    const Case cases[] = {
        {DEVICE_CHECK_HOME_BUTTON, true, DEVICE_CHECK_STATE_PASSED, "home key on the home check"},
        {DEVICE_CHECK_HOME_BUTTON, false, DEVICE_CHECK_STATE_UNTESTED, "power on the home check"},
        {DEVICE_CHECK_POWER_BUTTON, false, DEVICE_CHECK_STATE_PASSED, "power on the power check"},
        {DEVICE_CHECK_POWER_BUTTON, true, DEVICE_CHECK_STATE_UNTESTED, "home on the power check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Without this, the switches of the previous round would still be in the lists compared
        // below.
        javaSide.clearCalls();
        ASSERT_NE(start(c.type, 20), nullptr);
        EXPECT_EQ(switchCalls(detectorOf(c.type)), std::vector<bool>{true});
        // Lets the countdown run for a while first, so the key is shown to count in the middle of
        // the wait and not just on opening.
        stepFor(2);

        ApplicationDelegate app;
        if (c.isHomeKey) {
            app.didHomeButton();
        } else {
            app.didPowerButton();
        }

        EXPECT_EQ(check->state, c.expected);
        const bool isPassed = c.expected == DEVICE_CHECK_STATE_PASSED;
        // The wrong key leaves the detector on, because the check is still listening for the right
        // one.
        EXPECT_EQ(switchCalls(detectorOf(c.type)),
                  isPassed ? (std::vector<bool>{true, false}) : std::vector<bool>{true});
        // Only the check's own key is ever listened to.
        const char* other = c.type == DEVICE_CHECK_HOME_BUTTON ? POWER_DETECTOR : HOME_DETECTOR;
        EXPECT_TRUE(switchCalls(other).empty());
        step(FRAME);
        EXPECT_EQ(isNextScreenShown(), isPassed);
    }
}

TEST_F(HomeAndPowerViewControllerTest, PausedCheckStillPassesAndLaterKeysChangeNothing) {
    HomeAndPowerViewController* shown = start(DEVICE_CHECK_POWER_BUTTON, 20);
    ASSERT_NE(shown, nullptr);
    shown->pauseChecking();
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    // Pausing does not switch the detector off, which is why the key press below can still pass
    // the check.
    EXPECT_EQ(switchCalls(POWER_DETECTOR), std::vector<bool>{true});

    shown->didPowerButton();
    // The first press has already passed the check. This one, the screenshot and the skip arrive
    // after the verdict and must leave it alone.
    shown->didPowerButton();
    shown->didTakeScreenshot();
    shown->skipChecking();
    // Longer than the limit of 20 seconds, so a countdown still alive after the pass would have
    // had time to fail the check.
    stepFor(25);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    // The detector is switched off once, by the first press. A second false would mean that a
    // later event ended the check again.
    EXPECT_EQ(switchCalls(POWER_DETECTOR), (std::vector<bool>{true, false}));
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

TEST_F(HomeAndPowerViewControllerTest, NoKeyFailsAtTheCountdownsEnd) {
    struct Case {
        int seconds;
        double quietSeconds;  // Still untested after this long.
        const char* reason;
    };
    // The check fails on the tick after zero. With a limit of 2 it is still untested at 2.5 s and
    // has failed by 3.5 s; with a limit of 0 the first tick, after one second, already fails it,
    // so 0.9 s is still quiet and 1.9 s is not.
    const Case cases[] = {
        {2, 2.5, "a two-second limit"},
        {0, 0.9, "no time at all fails at the first tick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        javaSide.clearCalls();
        ASSERT_NE(start(DEVICE_CHECK_HOME_BUTTON, c.seconds), nullptr);
        stepFor(c.quietSeconds);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        stepFor(1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
        // Running out of time has to switch the detector off just as a key press does.
        EXPECT_EQ(switchCalls(HOME_DETECTOR), (std::vector<bool>{true, false}));
        step(FRAME);
        EXPECT_TRUE(isNextScreenShown());
    }
}

TEST_F(HomeAndPowerViewControllerTest, SkipButtonOfEitherLayoutSkips) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        // Each layout has its own skip button, so the mode is set before opening and also passed
        // to skipButton().
        settings->isGuidedMode = isGuidedMode;
        javaSide.clearCalls();
        HomeAndPowerViewController* shown = start(DEVICE_CHECK_POWER_BUTTON, 20);
        ASSERT_NE(shown, nullptr);
        engine::Node* skip = skipButton(shown, isGuidedMode);

        tapNode(skip);

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
        EXPECT_EQ(switchCalls(POWER_DETECTOR), (std::vector<bool>{true, false}));
    }
}

TEST_F(HomeAndPowerViewControllerTest, ScreenshotPassesWhereItNeedsTheKey) {
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        engine::Platform platform;
        bool hasHomeButton;
        ENUM_DEVICE_CHECK_STATE expected;
        const char* reason;
    };
    // A screenshot passes the power kind on an iPhone, and the home kind only on an iPhone or iPad
    // that has a home key. On Android it does not pass the home kind even when there is a home
    // key.
    const Case cases[] = {
        {DEVICE_CHECK_POWER_BUTTON, engine::Platform::IPHONE, false, DEVICE_CHECK_STATE_PASSED,
         "every screenshot needs the power key"},
        {DEVICE_CHECK_HOME_BUTTON, engine::Platform::IPHONE, true, DEVICE_CHECK_STATE_PASSED,
         "a phone with a home key takes it with that key"},
        {DEVICE_CHECK_HOME_BUTTON, engine::Platform::IPAD, true, DEVICE_CHECK_STATE_PASSED,
         "a tablet with a home key as well"},
        {DEVICE_CHECK_HOME_BUTTON, engine::Platform::IPHONE, false, DEVICE_CHECK_STATE_UNTESTED,
         "without a home key the screenshot says nothing of it"},
        {DEVICE_CHECK_HOME_BUTTON, engine::Platform::ANDROID, true, DEVICE_CHECK_STATE_UNTESTED,
         "Android's screenshot keys are others"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Platform and home-key answer are both in place before the screen opens, so that it sees
        // the device of this case from the beginning.
        engine::Application::setTargetPlatform(c.platform);
        javaSide.setAnswer("hasHomeButton", "()Z", c.hasHomeButton);
        HomeAndPowerViewController* shown = start(c.type, 20);
        ASSERT_NE(shown, nullptr);

        ApplicationDelegate app;
        app.didTakeScreenshot();

        // Expected for each case, including those where the check stays untested: noting the
        // screenshot and passing the check are separate matters.
        EXPECT_TRUE(DataManager::getInstance()->didTakeScreenshot);
        EXPECT_EQ(check->state, c.expected);
    }
}

TEST_F(HomeAndPowerViewControllerTest, LayoutShowsTheKindsTextOrPicture) {
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        engine::Platform platform;
        bool hasHomeButton;
        const char* message;
        const char* picture;
    };
    // The power kind has three pictures: one for Android, one for an iPhone with a home key and
    // one for an iPhone without. The text is the same for all three.
    const Case cases[] = {
        {DEVICE_CHECK_HOME_BUTTON, engine::Platform::ANDROID, true, "Press the home button.",
         "images/imgs/img_hint_iphone6_home_button.png"},
        {DEVICE_CHECK_POWER_BUTTON, engine::Platform::ANDROID, true, "Press the power button.",
         "images/imgs/img_hint_android_power_button.png"},
        {DEVICE_CHECK_POWER_BUTTON, engine::Platform::IPHONE, true, "Press the power button.",
         "images/imgs/img_hint_iphone6_power_button.png"},
        {DEVICE_CHECK_POWER_BUTTON, engine::Platform::IPHONE, false, "Press the power button.",
         "images/imgs/img_hint_iphonex_power_button.png"},
    };
    for (const Case& c : cases) {
        for (const bool isGuidedMode : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.picture << (isGuidedMode ? " guided" : ""));
            settings->isGuidedMode = isGuidedMode;
            engine::Application::setTargetPlatform(c.platform);
            javaSide.setAnswer("hasHomeButton", "()Z", c.hasHomeButton);
            HomeAndPowerViewController* shown = start(c.type, 20);
            ASSERT_NE(shown, nullptr);
            engine::Sprite* picture = findSprite(shown, c.picture);
            // A picture that was never created counts as not shown, the same as one that is
            // hidden, so both satisfy the unguided case.
            EXPECT_EQ(picture != nullptr && picture->isVisibleOnStage(), isGuidedMode);
            EXPECT_EQ(findShownLabel(shown, c.message) != nullptr, !isGuidedMode);
            // The remaining time appears in one place per mode: as a line of its own when guided,
            // and inside the pause button's text otherwise.
            EXPECT_EQ(findShownLabel(shown, "Time left: 20") != nullptr, isGuidedMode);
            EXPECT_EQ(findShownLabel(shown, "Pause 20") != nullptr, !isGuidedMode);
        }
    }
}

TEST_F(HomeAndPowerViewControllerTest, GuidedPowerCheckOnAndroidPressesTheKeyAgainAndAgain) {
    // The long limit keeps the countdown from ending the check while the hand is followed for more
    // than four seconds.
    HomeAndPowerViewController* shown = start(DEVICE_CHECK_POWER_BUTTON, 60);
    ASSERT_NE(shown, nullptr);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Sprite* hand = findSprite(scene, HAND_3_IMAGE);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(findSprite(scene, "images/imgs/HandAnimation/hand4.png"), nullptr);

    // Each round arrives 0.65 s after it starts and starts over 3 s after it arrived.
    struct Moment {
        double seconds;
        bool isAtKey;
    };
    // The first round arrives at 0.65 s, so the hand is at the key at 0.7. It starts over at 3.65
    // s, so at 3.72 it is away again, and the second arrival at 4.3 s puts it back at the key by
    // 4.35.
    const Moment moments[] = {{0.7, true}, {3.72, false}, {4.35, true}};
    const double opened = engine::Director::getInstance()->getTotalTime();
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.seconds);
        // Steps only the difference between the wanted moment and the time already reached. Adding
        // fixed steps instead would let frame rounding build up from one moment to the next, and
        // the margins here are as small as 0.05 s.
        stepFor(opened + moment.seconds - engine::Director::getInstance()->getTotalTime());
        const engine::Vec2 at = worldCentre(hand);
        // Half a unit of tolerance absorbs rounding in the position, while a hand that is still
        // travelling lies outside it.
        EXPECT_EQ(at.distance(engine::Vec2(302, 502)) < 0.5f, moment.isAtKey)
            << at.x << ", " << at.y;
    }
}

TEST_F(HomeAndPowerViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    // Called once for both kinds. The loop then opens each through the flow and checks the class
    // of the screen it gets.
    HomeAndPowerViewController::registerScreen();
    for (const ENUM_DEVICE_CHECK_INDEX type :
         {DEVICE_CHECK_HOME_BUTTON, DEVICE_CHECK_POWER_BUTTON}) {
        SCOPED_TRACE(type);
        const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(type);
        ASSERT_NE(scene.get(), nullptr);
        EXPECT_NE(screenOf<HomeAndPowerViewController>(scene.get()), nullptr);
    }
}

TEST_F(HomeAndPowerViewControllerTest, EveryImageOfTheScreenIsShipped) {
    // Includes hand pictures and icons that no layout test above expects to see, so a missing one
    // would otherwise go unnoticed here.
    for (const char* image :
         {"images/imgs/img_hint_iphone6_home_button.png",
          "images/imgs/img_hint_android_power_button.png",
          "images/imgs/img_hint_iphone6_power_button.png",
          "images/imgs/img_hint_iphonex_power_button.png", "images/imgs/HandAnimation/hand2.png",
          HAND_3_IMAGE, "images/imgs/HandAnimation/hand4.png", "images/icos/ico_home_button.png",
          "images/icos/ico_power_button.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
