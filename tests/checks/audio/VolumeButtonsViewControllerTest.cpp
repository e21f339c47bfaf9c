/*
 * Tests one screen that serves both the volume-up and the volume-down check; the type passed to
 * start decides which key passes. Key presses and headset events are reported to it, and the tests
 * then compare the check's state with the on/off calls for the key and headset listeners. A key
 * press acts at once, while plugging and unplugging act a frame later. The screen also asks the
 * Java side whether a headset is in, so that answer has to be set before the start or event that
 * depends on it.
 */
#include "checks/audio/VolumeButtonsViewController.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"
#include "widgets/ZyPopup.h"

namespace {

// Passed to switchCalls. The two listeners are followed separately because a headset hint switches
// the keys off while the headset is still listened for.
constexpr const char* KEYS = "setVolumeButtonDetector";
constexpr const char* HEADSET = "setHeadsetDetector";
constexpr const char* VOLUME_UP_IMAGE = "images/imgs/img_hint_volume_up.png";
constexpr const char* VOLUME_DOWN_IMAGE = "images/imgs/img_hint_volume_down.png";
constexpr const char* HEADSET_IMAGE = "images/imgs/img_hint_headset_plugin_bg.png";
constexpr const char* REMOVE_HEADSET = "Please unplug the headset.";

// Rounds of a loop share one fixture, so a headset answer set in one round has to be put back at
// the beginning of the next.
class VolumeButtonsViewControllerTest : public CheckScreenFixture {
protected:
    // A running check of this kind stays untested until its verdict; there is no waiting state as
    // in checks that set one at their start.
    VolumeButtonsViewController* start(ENUM_DEVICE_CHECK_INDEX type, int seconds) {
        return startScreen<VolumeButtonsViewController>(type, seconds,
                                                        &VolumeButtonsViewController::createScene);
    }
    // Changes only what the Java side answers when asked; "()Z" is the JNI signature of a method
    // without arguments that returns a boolean. It reports no event, so a test that needs one
    // calls didHeadsetPlugged or didHeadsetUnplugged as well.
    void setHeadsetPluggedIn(bool isPluggedIn) {
        javaSide.setAnswer("isHeadsetPluggedIn", "()Z", isPluggedIn);
    }
};

// Pairs both types with both keys. The wrong key must be ignored, not counted as a failure, so the
// check stays open for the right one.
TEST_F(VolumeButtonsViewControllerTest, OnlyTheMatchingKeyPasses) {
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        bool isUp;
        ENUM_DEVICE_CHECK_STATE expected;
        const char* reason;
    };
    const Case cases[] = {
        {DEVICE_CHECK_VOLUME_UP, true, DEVICE_CHECK_STATE_PASSED, "up on the up check"},
        {DEVICE_CHECK_VOLUME_UP, false, DEVICE_CHECK_STATE_UNTESTED, "down on the up check"},
        {DEVICE_CHECK_VOLUME_DOWN, false, DEVICE_CHECK_STATE_PASSED, "down on the down check"},
        {DEVICE_CHECK_VOLUME_DOWN, true, DEVICE_CHECK_STATE_UNTESTED, "up on the down check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        javaSide.clearCalls();
        ASSERT_NE(start(c.type, 20), nullptr);
        EXPECT_EQ(switchCalls(HEADSET), std::vector<bool>{true});
        EXPECT_EQ(switchCalls(KEYS), std::vector<bool>{true});
        stepFor(2);

        ApplicationDelegate app;
        if (c.isUp) {
            app.didVolumeUp();
        } else {
            app.didVolumeDown();
        }

        EXPECT_EQ(check->state, c.expected);
        const bool isPassed = c.expected == DEVICE_CHECK_STATE_PASSED;
        // A pass switches both listeners off once. After the wrong key both have only their first
        // on call, which shows that the screen is still listening.
        EXPECT_EQ(switchCalls(KEYS),
                  isPassed ? (std::vector<bool>{true, false}) : std::vector<bool>{true});
        EXPECT_EQ(switchCalls(HEADSET),
                  isPassed ? (std::vector<bool>{true, false}) : std::vector<bool>{true});
        // The next screen comes up a frame after the verdict; for the wrong key the same frame
        // must change nothing.
        step(FRAME);
        EXPECT_EQ(isNextScreenShown(), isPassed);
    }
}

TEST_F(VolumeButtonsViewControllerTest, NoKeyFailsAtTheCountdownsEndAndSwitchesBothOff) {
    ASSERT_NE(start(DEVICE_CHECK_VOLUME_UP, 2), nullptr);
    // With a limit of 2 the check is still open at 2.5 seconds and fails by 3.5, as the verdict
    // comes one tick after the countdown reaches zero.
    stepFor(2.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(switchCalls(KEYS), (std::vector<bool>{true, false}));
    EXPECT_EQ(switchCalls(HEADSET), (std::vector<bool>{true, false}));
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

// No plug event is sent here, only the answer changes, so the screen has to ask about the headset
// when the key is pressed. The right key then brings the hint instead of a pass.
TEST_F(VolumeButtonsViewControllerTest, KeyWithAHeadsetInShowsTheHintAndRestartsTheCountdown) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        javaSide.clearCalls();
        // The previous round left the headset plugged in, and a start in that state would show the
        // hint at once.
        setHeadsetPluggedIn(false);
        VolumeButtonsViewController* shown = start(DEVICE_CHECK_VOLUME_UP, 5);
        ASSERT_NE(shown, nullptr);
        stepFor(3.5);
        ASSERT_EQ(check->secondsLeft, 2);

        setHeadsetPluggedIn(true);
        shown->didVolumeUp();

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        // The seconds jump from 2 back to the full 5, giving the user time to unplug the headset
        // and press again.
        EXPECT_EQ(check->secondsLeft, 5);
        EXPECT_EQ(switchCalls(KEYS), (std::vector<bool>{true, false}));
        // The guided layout draws the hint into the screen with its picture, the plain one opens
        // the popup; only one of the two may show.
        EXPECT_EQ(isShown(findSprite(shown, HEADSET_IMAGE)), isGuidedMode);
        // The guided hint's own label, or the plain layout's message box.
        EXPECT_NE(findShownLabel(shown, REMOVE_HEADSET), nullptr);
        EXPECT_EQ(ZyPopup::getInstance()->isShowing, !isGuidedMode);
        EXPECT_FALSE(isShown(findSprite(shown, VOLUME_UP_IMAGE)));
        // The full time limit runs again from the hint.
        stepFor(5.5);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        // Nobody reacts to the hint, so the restarted limit of 5 runs out and the check fails
        // within the sixth second.
        stepFor(1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    }
}

// The headset picture expected below belongs to the guided layout, so this test relies on the
// fixture's settings having that mode on.
TEST_F(VolumeButtonsViewControllerTest, HeadsetInAtTheStartKeepsTheKeysOff) {
    setHeadsetPluggedIn(true);
    VolumeButtonsViewController* shown = start(DEVICE_CHECK_VOLUME_DOWN, 20);
    ASSERT_NE(shown, nullptr);
    // The hint switches the key listening off; it was never on.
    EXPECT_EQ(switchCalls(KEYS), std::vector<bool>{false});
    EXPECT_TRUE(isShown(findSprite(shown, HEADSET_IMAGE)));
    EXPECT_FALSE(isShown(findSprite(shown, VOLUME_DOWN_IMAGE)));
}

TEST_F(VolumeButtonsViewControllerTest, UnplugUnderAnAutoFlagStartsTheKeysAgain) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        javaSide.clearCalls();
        setHeadsetPluggedIn(false);
        VolumeButtonsViewController* shown = start(DEVICE_CHECK_VOLUME_UP, 20);
        ASSERT_NE(shown, nullptr);

        // The answer is changed before the event is sent, so that the two agree when the queued
        // handler runs.
        setHeadsetPluggedIn(true);
        shown->didHeadsetPlugged();
        // The handlers act through the main-thread queue, at the next frame.
        EXPECT_EQ(switchCalls(KEYS), std::vector<bool>{true});
        step(FRAME);
        EXPECT_EQ(switchCalls(KEYS), (std::vector<bool>{true, false}));

        setHeadsetPluggedIn(false);
        shown->didHeadsetUnplugged();
        step(FRAME);

        // The third value is the new start of the keys. Comparing the whole list also shows that
        // the plug and unplug events caused one switch each.
        EXPECT_EQ(switchCalls(KEYS), (std::vector<bool>{true, false, true}));
        EXPECT_FALSE(isShown(findSprite(shown, HEADSET_IMAGE)));
        EXPECT_EQ(findShownLabel(shown, REMOVE_HEADSET), nullptr);
        EXPECT_FALSE(ZyPopup::getInstance()->isShowing);
        EXPECT_EQ(isShown(findSprite(shown, VOLUME_UP_IMAGE)), isGuidedMode);
        // A key that passes now proves that the screen is usable again, beyond having its hint
        // removed.
        shown->didVolumeUp();
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    }
}

TEST_F(VolumeButtonsViewControllerTest, UnplugWithoutAnAutoFlagStartsNothing) {
    setHeadsetPluggedIn(true);
    VolumeButtonsViewController* shown = start(DEVICE_CHECK_VOLUME_UP, 20);
    ASSERT_NE(shown, nullptr);
    // Cleared after the start, so the hint has come up as in an automatic run and only the
    // unplugging meets the changed flag. The keys then stay off and the hint stays up.
    DataManager::getInstance()->isAutoTestRunning = false;

    setHeadsetPluggedIn(false);
    shown->didHeadsetUnplugged();
    step(FRAME);

    // The hint switches the key listening off; it was never on.
    EXPECT_EQ(switchCalls(KEYS), std::vector<bool>{false});
    EXPECT_TRUE(isShown(findSprite(shown, HEADSET_IMAGE)));
}

// Pausing doesn't switch the keys off, unlike the headset hint, so the right key decides the check
// without a resume.
TEST_F(VolumeButtonsViewControllerTest, PausedCheckStillPassesOnTheMatchingKey) {
    VolumeButtonsViewController* shown = start(DEVICE_CHECK_VOLUME_DOWN, 20);
    ASSERT_NE(shown, nullptr);
    shown->pauseChecking();
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    EXPECT_EQ(switchCalls(KEYS), std::vector<bool>{true});
    shown->didVolumeDown();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
}

// Events are placed on both sides of the skip: one queued before it and run later, the others sent
// after it. None may change the state or touch the listeners again.
TEST_F(VolumeButtonsViewControllerTest, FinishedCheckIgnoresLateEvents) {
    VolumeButtonsViewController* shown = start(DEVICE_CHECK_VOLUME_UP, 2);
    ASSERT_NE(shown, nullptr);
    shown->didHeadsetUnplugged();  // Queued before the verdict, run after it.
    tapNode(skipButton(shown, true));
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    shown->didHeadsetPlugged();
    shown->didVolumeUp();
    shown->failChecking();
    // Long enough for the queued handlers and for the limit of 2 seconds, which would have failed
    // an open check by 3.5.
    stepFor(5);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    // Had the queued unplug event still acted, a further true would stand at the end of the key
    // list.
    EXPECT_EQ(switchCalls(KEYS), (std::vector<bool>{true, false}));
    EXPECT_EQ(switchCalls(HEADSET), (std::vector<bool>{true, false}));
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

// Each type appears in both layouts, and each row checks text and picture together: the plain
// layout must show the message without the picture, the guided one the picture without the
// message.
TEST_F(VolumeButtonsViewControllerTest, LayoutShowsTheKindsTextOrPicture) {
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        bool isGuidedMode;
        const char* message;
        const char* image;
    };
    const Case cases[] = {
        {DEVICE_CHECK_VOLUME_UP, false, "Press the volume up button.", VOLUME_UP_IMAGE},
        {DEVICE_CHECK_VOLUME_DOWN, false, "Press the volume down button.", VOLUME_DOWN_IMAGE},
        {DEVICE_CHECK_VOLUME_UP, true, "Press the volume up button.", VOLUME_UP_IMAGE},
        {DEVICE_CHECK_VOLUME_DOWN, true, "Press the volume down button.", VOLUME_DOWN_IMAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.message << (c.isGuidedMode ? " guided" : ""));
        settings->isGuidedMode = c.isGuidedMode;
        VolumeButtonsViewController* shown = start(c.type, 20);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(findShownLabel(shown, c.message) != nullptr, !c.isGuidedMode);
        EXPECT_EQ(isShown(findSprite(shown, c.image)), c.isGuidedMode);
        // The seconds are shown either beside the guided picture or on the plain pause button.
        // Both still read 20 because no time is stepped after the start.
        EXPECT_EQ(findShownLabel(shown, "Time left: 20") != nullptr, c.isGuidedMode);
        EXPECT_EQ(findShownLabel(shown, "Pause 20") != nullptr, !c.isGuidedMode);
    }
}

TEST_F(VolumeButtonsViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    VolumeButtonsViewController::registerScreen();
    // One registration has to cover both types, so the flow is asked for each of them.
    for (const ENUM_DEVICE_CHECK_INDEX type : {DEVICE_CHECK_VOLUME_UP, DEVICE_CHECK_VOLUME_DOWN}) {
        SCOPED_TRACE(type);
        const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(type);
        ASSERT_NE(scene.get(), nullptr);
        EXPECT_NE(screenOf<VolumeButtonsViewController>(scene.get()), nullptr);
    }
}

TEST_F(VolumeButtonsViewControllerTest, EveryImageOfTheScreenIsShipped) {
    // The jack, success and remove pictures are not looked for by the tests above, so a missing
    // file would only be noticed here.
    for (const char* image : {VOLUME_UP_IMAGE, VOLUME_DOWN_IMAGE, HEADSET_IMAGE,
                              "images/imgs/img_hint_headset_plugin_jack.png",
                              "images/imgs/img_hint_headset_plugin_success.png",
                              "images/imgs/img_hint_headset_plugin_remove.png",
                              "images/icos/ico_volume_up.png", "images/icos/ico_volume_down.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
