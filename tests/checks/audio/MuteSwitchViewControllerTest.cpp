/*
 * Runs the mute switch check's screen on stepped time and reads the outcome from the state of the
 * check. A test opens the screen with a time limit, then sends an event, a tap or plain seconds,
 * and compares the state. The verdict and the hand-over are separate steps: the state changes at
 * once, while the next screen shows one frame later. The guided-mode setting and the target
 * platform shape the layout, so tests set them before they open the screen.
 */
#include "checks/audio/MuteSwitchViewController.h"

#include <gtest/gtest.h>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"

namespace {

constexpr const char* HINT_IMAGE = "images/imgs/img_hint_mute_switch.png";

class MuteSwitchViewControllerTest : public CheckScreenFixture {
protected:
    // The platform is set through a static call and outlives the test object. The layout test
    // leaves it at iPad or Android depending on where it ends, so it goes back to Android here,
    // also after a failed assertion.
    void TearDown() override {
        engine::Application::setTargetPlatform(engine::Platform::ANDROID);
        CheckScreenFixture::TearDown();
    }
    // Tests assert that the result is not null before they use it, so a screen that did not open
    // ends the test instead of crashing it.
    MuteSwitchViewController* start(int seconds) {
        return startScreen<MuteSwitchViewController>(DEVICE_CHECK_MUTE_SWITCH, seconds,
                                                     &MuteSwitchViewController::createScene);
    }
};

TEST_F(MuteSwitchViewControllerTest, MuteSwitchEventPassesAndHandsOver) {
    ASSERT_NE(start(20), nullptr);
    stepFor(3);

    // Through the application delegate, which hands it to the current screen.
    ApplicationDelegate app;
    app.didMuteSwitch();

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_FALSE(isNextScreenShown());
    // The verdict above is readable without a frame, but the scene change needs one.
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(MuteSwitchViewControllerTest, NoEventFailsAtTheCountdownsEnd) {
    ASSERT_NE(start(2), nullptr);
    // Two whole seconds have passed at 2.5 s and the check is still open; it fails within the
    // second that follows. Stopping at half seconds keeps both readings clear of a tick.
    stepFor(2.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(MuteSwitchViewControllerTest, PausedCountdownStandsStillAndResumes) {
    MuteSwitchViewController* shown = start(3);
    ASSERT_NE(shown, nullptr);
    // One whole second has passed at 1.5 s, which takes the countdown from 3 to 2.
    stepFor(1.5);
    shown->pauseChecking();
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    // Far longer than the time left, so a countdown that kept running would have failed the check
    // here.
    stepFor(10);
    EXPECT_EQ(check->secondsLeft, 2);
    // The same call pauses and resumes, depending on the state it finds.
    shown->pauseChecking();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    stepFor(3.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(MuteSwitchViewControllerTest, SkipButtonOfEitherLayoutSkips) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        // The layout is chosen when the screen is built, so the setting has to come before the
        // start.
        settings->isGuidedMode = isGuidedMode;
        MuteSwitchViewController* shown = start(20);
        ASSERT_NE(shown, nullptr);
        engine::Node* skip = skipButton(shown, isGuidedMode);

        tapNode(skip);

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    }
}

TEST_F(MuteSwitchViewControllerTest, FinishedCheckIgnoresFurtherVerdicts) {
    MuteSwitchViewController* shown = start(2);
    ASSERT_NE(shown, nullptr);
    // The skip settles the check. The three calls after it and the expired limit of 2 s must leave
    // both the state and the scenes alone.
    shown->skipChecking();
    shown->didMuteSwitch();
    shown->failChecking();
    shown->pauseChecking();
    stepFor(5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    // The main scene and the next check's screen: the hand-over happened once.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

TEST_F(MuteSwitchViewControllerTest, MessageAndHintFollowTheLayoutAndPlatform) {
    struct Case {
        bool isGuidedMode;
        engine::Platform platform;
        const char* message;  // Null when no message shows.
        const char* reason;
    };
    const Case cases[] = {
        {false, engine::Platform::ANDROID, "Flip the mute switch.", "plain layout"},
        {false, engine::Platform::IPAD,
         "Please make sure that your iPad uses its side switch to mute, then flip it.",
         "an iPad's switch may lock rotation instead"},
        {true, engine::Platform::ANDROID, nullptr, "guided: the picture instead of the text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        settings->isGuidedMode = c.isGuidedMode;
        engine::Application::setTargetPlatform(c.platform);
        MuteSwitchViewController* shown = start(20);
        ASSERT_NE(shown, nullptr);

        engine::Sprite* hint = findSprite(shown, HINT_IMAGE);
        // The layouts exclude each other: guided mode shows the picture and the remaining time,
        // the plain one shows buttons with text. Guided mode can be skipped too, but its button
        // carries no "Skip" label.
        EXPECT_EQ(hint != nullptr && hint->isVisibleOnStage(), c.isGuidedMode);
        EXPECT_EQ(findShownLabel(shown, "Time left: 20") != nullptr, c.isGuidedMode);
        EXPECT_EQ(findShownLabel(shown, "Skip") != nullptr, !c.isGuidedMode);
        EXPECT_EQ(findShownLabel(shown, "Pause 20") != nullptr, !c.isGuidedMode);
        if (c.message) {
            EXPECT_NE(findShownLabel(shown, c.message), nullptr);
        } else {
            // The guided case runs as Android, so this is the wording that would appear if the
            // text were not left out.
            EXPECT_EQ(findShownLabel(shown, "Flip the mute switch."), nullptr);
        }
    }
}

TEST_F(MuteSwitchViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    // Registration comes first because the flow is then asked for the screen by the index of the
    // check alone.
    MuteSwitchViewController::registerScreen();
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_MUTE_SWITCH);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<MuteSwitchViewController>(scene.get()), nullptr);
}

TEST_F(MuteSwitchViewControllerTest, EveryImageOfTheScreenIsShipped) {
    for (const char* image : {HINT_IMAGE, "images/icos/ico_mute_switch.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
