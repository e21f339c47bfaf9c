/*
 * Exercises one screen class that serves two kinds of check: one passes when the headset's volume
 * keys are pressed down then up, the other plays a looped sample and takes the user's verdict.
 * start() opens either kind on a cleared Java call record, and tests then send events directly to
 * the screen or through ApplicationDelegate, which reaches the running screen by itself. The
 * headset answer has to be changed before the matching event is sent. A plug-in is handled on the
 * next frame, while the tests expect a pull-out and a key press to act within the call.
 */
#include "checks/audio/HeadsetViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"
#include "widgets/ZyPopup.h"

namespace {

constexpr const char* HEADSET = "setHeadsetDetector";
constexpr const char* KEYS = "setVolumeButtonDetector";
constexpr const char* SAMPLE = "sounds/hello.mp3";
constexpr const char* PRESS_DOWN = "Press the volume down button.";
constexpr const char* PRESS_UP = "Press the volume up button.";
constexpr const char* QUESTION = "Was the sound clear?";
constexpr const char* PLUG_IN = "Please plug in a headset.";
constexpr const char* HEADSET_IMAGE = "images/imgs/img_hint_headset_plugin_bg.png";
constexpr const char* SUCCESS_IMAGE = "images/imgs/img_hint_headset_plugin_success.png";
constexpr const char* PLAYING_IMAGE = "images/icos/ico_speaker_play_in_progress.png";

class HeadsetViewControllerTest : public CheckScreenFixture {
protected:
    void SetUp() override {
        CheckScreenFixture::SetUp();
        // With a headset in, start() goes past the plug-in hint. Tests of the hint set this to
        // false before they open the screen.
        setHeadsetPluggedIn(true);
    }

    HeadsetViewController* start(ENUM_DEVICE_CHECK_INDEX type, int seconds,
                                 SceneFactory factory = &HeadsetViewController::createScene) {
        // Calls made while the screen opens belong to the test, so the record is emptied before
        // and not after.
        javaSide.clearCalls();
        screen = startScreen<HeadsetViewController>(type, seconds, factory);
        return screen;
    }

    void setHeadsetPluggedIn(bool isPluggedIn) {
        javaSide.setAnswer("isHeadsetPluggedIn", "()Z", isPluggedIn);
    }

    int countSamplePlays() const {
        int plays = 0;
        for (const audio::AudioCall& call : audio::AudioEngine::calls()) {
            // Each comparison adds 0 or 1. Only a looped play of the sample at volume 1 counts, so
            // a play with other settings would make the total too low.
            plays += call.operation == audio::AudioOperation::PLAY && call.path == SAMPLE &&
                     call.loop && call.volume == 1.0f;
        }
        return plays;
    }

    bool isPlugInHintShown(bool isGuidedMode) const {
        // Guided mode shows a picture, the other mode a popup with text. The popup alone is not
        // enough, since it could be showing another message.
        return isGuidedMode ? isShown(findSprite(screen, HEADSET_IMAGE))
                            : ZyPopup::getInstance()->isShowing &&
                                  findShownLabel(screen, PLUG_IN) != nullptr;
    }

    static engine::Scene* createTitled(DeviceCheckObject* shown) {
        // Set ahead of createScene() so that the screen is built with the title already in place.
        shown->title = TITLE;
        return HeadsetViewController::createScene(shown);
    }

    static constexpr const char* TITLE = "Wired headset";
    HeadsetViewController* screen = nullptr;
};

TEST_F(HeadsetViewControllerTest, KeysPassOnlyDownThenUp) {
    ASSERT_NE(start(DEVICE_CHECK_HEADSET_BUTTONS, 20), nullptr);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    EXPECT_EQ(switchCalls(KEYS), std::vector<bool>{true});
    EXPECT_NE(findShownLabel(screen, PRESS_DOWN), nullptr);
    // Takes no pointer to the screen: the calls below also prove that the delegate passes key
    // events on to whichever screen is running.
    ApplicationDelegate app;

    app.didVolumeUp();
    // An up before any down is ignored: the flag stays false and the text still asks for down.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    EXPECT_FALSE(check->isHeadsetVolumeUpPressed);
    EXPECT_NE(findShownLabel(screen, PRESS_DOWN), nullptr);

    app.didVolumeDown();
    EXPECT_TRUE(check->isHeadsetVolumeDownPressed);
    EXPECT_NE(findShownLabel(screen, PRESS_UP), nullptr);
    // A second down changes nothing.
    app.didVolumeDown();
    EXPECT_NE(findShownLabel(screen, PRESS_UP), nullptr);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);

    app.didVolumeUp();
    EXPECT_TRUE(check->isHeadsetVolumeUpPressed);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    // Both detectors go off within the passing key press, before any frame has run.
    EXPECT_EQ(switchCalls(KEYS), (std::vector<bool>{true, false}));
    EXPECT_EQ(switchCalls(HEADSET), (std::vector<bool>{true, false}));
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(HeadsetViewControllerTest, KeysCountOnlyWhileTheyAreAskedFor) {
    settings->isGuidedMode = false;
    ASSERT_NE(start(DEVICE_CHECK_HEADSET_BUTTONS, 20,
                    &withoutAutoFlags<&HeadsetViewController::createScene>),
              nullptr);
    ApplicationDelegate app;
    // Before the start, with the headset in.
    app.didVolumeDown();
    app.didVolumeUp();
    // The headset is in, but the check has not been started, so neither key may count or set its
    // flag.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    EXPECT_FALSE(check->isHeadsetVolumeDownPressed);
    EXPECT_FALSE(check->isHeadsetVolumeUpPressed);

    ASSERT_TRUE(tapButton("Start"));
    app.didVolumeDown();
    // Down has been accepted, so a single up would now pass the check. That is what gives the
    // ignored up further below its meaning.
    ASSERT_NE(findShownLabel(screen, PRESS_UP), nullptr);
    // Pulled out and put back in: the hint stays until a restart, and so do the keys.
    setHeadsetPluggedIn(false);
    app.didHeadsetUnplugged();
    setHeadsetPluggedIn(true);
    app.didHeadsetPlugged();
    // Runs the queued plug-in. Without an auto flag it does not restart the check, so the hint
    // remains.
    step(FRAME);
    app.didVolumeUp();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    EXPECT_FALSE(check->isHeadsetVolumeUpPressed);

    // The restart discards the earlier down, so the full order of down then up is needed again.
    screen->tapRestart(false);
    app.didVolumeDown();
    app.didVolumeUp();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
}

TEST_F(HeadsetViewControllerTest, RestartAsksForTheKeysInOrderAgain) {
    settings->isGuidedMode = false;
    ASSERT_NE(start(DEVICE_CHECK_HEADSET_BUTTONS, 20), nullptr);
    // Two ticks bring the countdown from 20 to 18, so the 20 after the restart can only come from
    // a reset.
    stepFor(2.5);
    screen->didVolumeDown();
    ASSERT_NE(findShownLabel(screen, PRESS_UP), nullptr);

    // The keys' bar reads restart, pause, fail.
    ASSERT_TRUE(tapButton("Restart"));

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    EXPECT_EQ(check->secondsLeft, 20);
    EXPECT_NE(findShownLabel(screen, PRESS_DOWN), nullptr);
    // The flag on the check object survives the restart, so it does not tell which key is due. The
    // up sent below is still refused, since the restarted order begins with down.
    EXPECT_TRUE(check->isHeadsetVolumeDownPressed);
    // A restart switches the key detector off and on again, not merely on a second time.
    EXPECT_EQ(switchCalls(KEYS), (std::vector<bool>{true, false, true}));
    // The keys kind passes by its keys alone, so it offers a button for failing but none for
    // passing.
    EXPECT_EQ(buttonLabelled(screen, "Passed"), nullptr);
    EXPECT_NE(buttonLabelled(screen, "Failed"), nullptr);
    screen->didVolumeUp();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    screen->didVolumeDown();
    screen->didVolumeUp();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
}

TEST_F(HeadsetViewControllerTest, SpeakerPlaysTheSampleAtMediumVolumeAndPausesWithTheCountdown) {
    settings->isGuidedMode = false;
    ASSERT_NE(start(DEVICE_CHECK_HEADSET_SPEAKER, 20), nullptr);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    // Two volumes are involved: the system's is set to medium through Java, while the sample
    // itself plays at 1, as countSamplePlays() requires.
    EXPECT_EQ(countJavaCalls("setSystemVolumeToMedium"), 1);
    EXPECT_EQ(countSamplePlays(), 1);
    EXPECT_TRUE(isShown(findSprite(screen, PLAYING_IMAGE)));
    EXPECT_NE(findShownLabel(screen, QUESTION), nullptr);
    // The speaker kind must not touch the key detector at all, not even to switch it off.
    EXPECT_TRUE(switchCalls(KEYS).empty());
    stepFor(1.5);

    // One tick after 1.5 s takes 20 to 19, and the button's text carries that number. It stays at
    // 19 during the pause, so the same text finds the button again.
    ASSERT_TRUE(tapButton("Pause 19"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    // Pause, resume and stop are all expected with the same 0, so they act on one play and no new
    // one is started between them.
    EXPECT_EQ(audio::AudioEngine::calls().back(), audio::AudioCall::pause(0));
    stepFor(3);
    EXPECT_EQ(check->secondsLeft, 19);
    ASSERT_TRUE(tapButton("Pause 19"));
    EXPECT_EQ(audio::AudioEngine::calls().back(), audio::AudioCall::resume(0));

    ASSERT_TRUE(tapButton("Passed"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(audio::AudioEngine::calls().back(), audio::AudioCall::stop(0));
}

TEST_F(HeadsetViewControllerTest, NoHeadsetShowsTheHintUntilOneIsPluggedIn) {
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        bool isGuidedMode;
    };
    const Case cases[] = {
        {DEVICE_CHECK_HEADSET_BUTTONS, true},
        {DEVICE_CHECK_HEADSET_BUTTONS, false},
        {DEVICE_CHECK_HEADSET_SPEAKER, true},
        {DEVICE_CHECK_HEADSET_SPEAKER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << (c.isGuidedMode ? " guided" : ""));
        settings->isGuidedMode = c.isGuidedMode;
        // Needed in each round, because the previous one ended with the headset plugged in.
        setHeadsetPluggedIn(false);
        ASSERT_NE(start(c.type, 20), nullptr);
        EXPECT_TRUE(isPlugInHintShown(c.isGuidedMode));
        // Without a headset the check has not begun, so it stays untested and does not wait for an
        // answer.
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        EXPECT_EQ(countSamplePlays(), 0);
        // The keys kind switches its detector off when it shows the hint, even though it was never
        // on. The speaker kind makes no such call.
        EXPECT_EQ(switchCalls(KEYS), c.type == DEVICE_CHECK_HEADSET_BUTTONS
                                         ? std::vector<bool>{false}
                                         : std::vector<bool>{});
        if (c.isGuidedMode) {
            // The jack goes in, then the success mark shows.
            EXPECT_FALSE(isShown(findSprite(screen, SUCCESS_IMAGE)));
            stepFor(0.6);
            EXPECT_TRUE(isShown(findSprite(screen, SUCCESS_IMAGE)));
        }

        setHeadsetPluggedIn(true);
        // The event is queued and handled by the step below. With an auto flag set it starts the
        // check without any tap.
        screen->didHeadsetPlugged();
        step(FRAME);

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_FALSE(isPlugInHintShown(c.isGuidedMode));
        const bool isKeys = c.type == DEVICE_CHECK_HEADSET_BUTTONS;
        // Plugging in leads to a different phase for each kind: the keys kind asks for the first
        // key in silence, the speaker kind plays the sample once.
        EXPECT_EQ(countSamplePlays(), isKeys ? 0 : 1);
        EXPECT_EQ(findShownLabel(screen, PRESS_DOWN) != nullptr, isKeys);
    }
}

TEST_F(HeadsetViewControllerTest, PlugInWithoutAnAutoFlagWaitsForTheStart) {
    setHeadsetPluggedIn(false);
    settings->isGuidedMode = false;
    ASSERT_NE(start(DEVICE_CHECK_HEADSET_SPEAKER, 3,
                    &withoutAutoFlags<&HeadsetViewController::createScene>),
              nullptr);
    ASSERT_TRUE(tapButton("Start"));
    // Start is answered with the hint, because no headset is in. From here the limit of 3 seconds
    // runs.
    EXPECT_TRUE(isPlugInHintShown(false));
    setHeadsetPluggedIn(true);
    screen->didHeadsetPlugged();
    step(FRAME);
    // Plugging in without an auto flag neither starts the check nor stops the hint's countdown.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    // The countdown of the hint fails the check.
    stepFor(3.5);
    // At about 3.5 s the countdown stands at 0 and the check is still untested. The fourth tick
    // fails it.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(HeadsetViewControllerTest, HeadsetPulledOutStopsTheSampleAndTheKeys) {
    for (const ENUM_DEVICE_CHECK_INDEX type :
         {DEVICE_CHECK_HEADSET_BUTTONS, DEVICE_CHECK_HEADSET_SPEAKER}) {
        SCOPED_TRACE(type);
        ASSERT_NE(start(type, 20), nullptr);
        stepFor(2.5);
        // Down from 20 after two ticks, so the return to 20 after the pull-out is visible.
        ASSERT_EQ(check->secondsLeft, 18);
        const bool isKeys = type == DEVICE_CHECK_HEADSET_BUTTONS;

        setHeadsetPluggedIn(false);
        ApplicationDelegate app;
        app.didHeadsetUnplugged();

        // No frame is stepped after the pull-out, so the hint, the reset countdown and the
        // switched-off sound must all be there when the call returns.
        EXPECT_TRUE(isPlugInHintShown(true));
        EXPECT_EQ(check->secondsLeft, 20);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_EQ(switchCalls(KEYS),
                  isKeys ? (std::vector<bool>{true, false}) : std::vector<bool>{});
        // The last audio call has to be a stop for both kinds, including the keys kind, which
        // plays no sample.
        EXPECT_EQ(audio::AudioEngine::calls().back().operation, audio::AudioOperation::STOP);
        EXPECT_EQ(findShownLabel(screen, isKeys ? PRESS_DOWN : QUESTION), nullptr);
        // A key of the keys check with no headset in only shows the hint again, with the
        // full time limit.
        stepFor(2);
        app.didVolumeDown();
        app.didVolumeUp();
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_FALSE(check->isHeadsetVolumeDownPressed);
        // Two seconds after the pull-out both kinds stand at 18. In the keys kind a key press
        // brings the hint back and resets to 20; in the speaker kind the keys do nothing and 18
        // remains.
        EXPECT_EQ(check->secondsLeft, isKeys ? 20 : 18);

        // Plugging it back restarts the check with a fresh key order.
        setHeadsetPluggedIn(true);
        app.didHeadsetPlugged();
        step(FRAME);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_EQ(findShownLabel(screen, PRESS_DOWN) != nullptr, isKeys);
        // For the speaker kind the total is 2: one play from the opening and one from the restart
        // after the headset came back.
        EXPECT_EQ(countSamplePlays(), isKeys ? 0 : 2);
    }
}

TEST_F(HeadsetViewControllerTest, GuidedVerdictPhaseOffersTheButtonsOfTheKind) {
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        bool isSkipShown;
        bool areVerdictsShown;
    };
    const Case cases[] = {
        {DEVICE_CHECK_HEADSET_BUTTONS, true, false},
        {DEVICE_CHECK_HEADSET_SPEAKER, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_NE(start(c.type, 20), nullptr);
        EXPECT_EQ(findShownLabel(screen, "Time left: 20") != nullptr, true);
        // Guided mode draws its buttons as images, so none of the text labels used in the other
        // mode may appear.
        for (const char* label : {"Skip", "Pause 20", "Restart", "Failed", "Passed", "Start"}) {
            EXPECT_EQ(findShownLabel(screen, label), nullptr) << label;
        }
        EXPECT_EQ(isShown(shownButtonDrawn(screen, GUIDED_PASS_IMAGE)), c.areVerdictsShown);
        // Both kinds draw this button with the same image, so only the state after the tap tells
        // them apart: skipped for the keys, failed for the speaker.
        engine::Node* failOrSkip = shownButtonDrawn(screen, GUIDED_FAIL_IMAGE);
        ASSERT_NE(failOrSkip, nullptr);
        tapNode(failOrSkip);
        EXPECT_EQ(check->state,
                  c.isSkipShown ? DEVICE_CHECK_STATE_SKIPPED : DEVICE_CHECK_STATE_FAILED);
    }
}

TEST_F(HeadsetViewControllerTest, FailsWhenTheAnswerTimeRunsOut) {
    ASSERT_NE(start(DEVICE_CHECK_HEADSET_BUTTONS, 3), nullptr);
    // With a limit of 3 the countdown shows 0 after 3.5 s, and the failure follows on the tick
    // after it.
    stepFor(3.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(switchCalls(KEYS), (std::vector<bool>{true, false}));
}

TEST_F(HeadsetViewControllerTest, FinishedCheckIgnoresLateEvents) {
    ASSERT_NE(start(DEVICE_CHECK_HEADSET_BUTTONS, 20), nullptr);
    screen->didHeadsetPlugged();  // Queued before the verdict, run after it.
    tapNode(shownButtonDrawn(screen, GUIDED_FAIL_IMAGE));
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    screen->didVolumeDown();
    screen->didVolumeUp();
    setHeadsetPluggedIn(false);
    screen->didHeadsetUnplugged();
    screen->passChecking();
    // Gives the plug-in queued before the tap time to run. It must not revive the skipped check.
    stepFor(3);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    EXPECT_FALSE(check->isHeadsetVolumeDownPressed);
    // Only the opening and the skip switched the detector. The late keys and the pull-out add
    // nothing, although before the verdict a pull-out would show the hint.
    EXPECT_EQ(switchCalls(KEYS), (std::vector<bool>{true, false}));
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

TEST_F(HeadsetViewControllerTest, TitleAndMessageNameTheKind) {
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        const char* message;
    };
    const Case cases[] = {
        {DEVICE_CHECK_HEADSET_BUTTONS,
         "1. Plug in a headset.\n2. Press the headset's volume buttons."},
        {DEVICE_CHECK_HEADSET_SPEAKER,
         "1. Plug in a headset.\n2. Put the headphones on and listen."},
    };
    settings->isGuidedMode = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Opened without auto flags, because otherwise the check would start by itself and leave
        // the phase in which this message is shown.
        ASSERT_NE(start(c.type, 20, &withoutAutoFlags<&createTitled>), nullptr);
        EXPECT_NE(findShownLabel(screen, c.message), nullptr);
        // The title keeps its natural width, followed by a blank.
        engine::Label* title = findShownLabel(screen, std::string(TITLE) + " ");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getDimensions().width, 0);
    }
}

TEST_F(HeadsetViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    // One registration covers both kinds, so it is made once, outside the loop.
    HeadsetViewController::registerScreen();
    for (const ENUM_DEVICE_CHECK_INDEX type :
         {DEVICE_CHECK_HEADSET_BUTTONS, DEVICE_CHECK_HEADSET_SPEAKER}) {
        SCOPED_TRACE(type);
        const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(type);
        ASSERT_NE(scene.get(), nullptr);
        EXPECT_NE(screenOf<HeadsetViewController>(scene.get()), nullptr);
    }
}

TEST_F(HeadsetViewControllerTest, EveryImageOfTheScreenIsShipped) {
    // Also names the jack and the two icons, which the tests above do not look for on the screen.
    for (const char* image :
         {HEADSET_IMAGE, SUCCESS_IMAGE, PLAYING_IMAGE,
          "images/imgs/img_hint_headset_plugin_jack.png", "images/icos/ico_headset.png",
          "images/icos/ico_headset_buttons.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
