#include "checks/audio/EarphoneViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"
#include "widgets/ZyPopup.h"

namespace {

constexpr const char* HEADSET = "setHeadsetDetector";
constexpr const char* PLAY = "startSoundOnEarphone";
constexpr const char* STOP = "stopSoundOnEarphone";
constexpr const char* QUESTION = "Was the sound clear?";
constexpr const char* MESSAGE = "Hold the earpiece to your ear and listen.";
constexpr const char* REMOVE_HEADSET = "Please unplug the headset.";
constexpr const char* HEADSET_IMAGE = "images/imgs/img_hint_headset_plugin_bg.png";
constexpr const char* LISTENER_IMAGE = "images/imgs/img_hint_earphone_human.png";
constexpr const char* PHONE_IMAGE = "images/imgs/img_hint_iphone5_earphone.png";

class EarphoneViewControllerTest : public CheckScreenFixture {
protected:
    void SetUp() override {
        CheckScreenFixture::SetUp();
        // With no headset in, start() leads straight to the verdict phase. Tests of the headset
        // hint have to override this before they call start().
        setHeadsetPluggedIn(false);
    }

    EarphoneViewController* start(int seconds, SceneFactory factory = &createWithAnswerTime) {
        // Cleared before the screen opens, because calls made during opening count: the detector's
        // first switch and the sample's first play are both expected in the record.
        javaSide.clearCalls();
        screen = startScreen<EarphoneViewController>(DEVICE_CHECK_EARPHONE, seconds, factory);
        return screen;
    }

    // The verdict phase has its own, shorter time limit.
    static engine::Scene* createWithAnswerTime(DeviceCheckObject* shown) {
        // The limit is set before the scene is created from the same object. start(20) still gives
        // the check 20 seconds, so a countdown of 20 marks the headset hint and one of 8 marks the
        // verdict phase.
        shown->answerSeconds = ANSWER_SECONDS;
        return EarphoneViewController::createScene(shown);
    }

    void setHeadsetPluggedIn(bool isPluggedIn) {
        // The signature means no arguments and a boolean result. Setting the answer tells the
        // screen nothing, so a test that wants a reaction must also call the matching didHeadset
        // method.
        javaSide.setAnswer("isHeadsetPluggedIn", "()Z", isPluggedIn);
    }

    // The sample's plays on the earpiece, each as its path, loop flag and volume.
    std::vector<std::string> samplePlays() const {
        std::vector<std::string> plays;
        for (const java::JavaCall& call : javaSide.getCalls()) {
            // The size test comes first because the lines below index three arguments. A play call
            // with another number of arguments is left out and then shows up as a missing play in
            // the comparison.
            if (call.method == PLAY && call.arguments.size() == 3) {
                plays.push_back(std::get<std::string>(call.arguments[0]) + " " +
                                (std::get<bool>(call.arguments[1]) ? "looped" : "once") + " " +
                                std::to_string(std::get<float>(call.arguments[2])));
            }
        }
        return plays;
    }

    // The moving phone belongs to the hand hint, which sits on the running screen.
    bool isPhoneMoving() const {
        // Movement itself is not measured. The phone counts when it exists, is visible on stage
        // and is not fully transparent, so one faded out to opacity 0 counts as gone.
        engine::Sprite* phone = findSprite(screen, PHONE_IMAGE);
        return phone && phone->isVisibleOnStage() && phone->getOpacity() > 0;
    }

    // Kept different from the 20 seconds the tests pass to start(), or the two limits could not be
    // told apart by secondsLeft.
    static constexpr int ANSWER_SECONDS = 8;
    // std::to_string writes a float with six decimals, so a volume of 1 has to be spelled 1.000000
    // here.
    static constexpr const char* SAMPLE_PLAY = "sounds/hello.mp3 looped 1.000000";
    // Null until start() sets it, and replaced by each further start() within a test. The helpers
    // that search the screen depend on it.
    EarphoneViewController* screen = nullptr;
};

TEST_F(EarphoneViewControllerTest, StartsTheSampleOnTheEarpieceInTheVerdictPhase) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        ASSERT_NE(start(20), nullptr);

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_EQ(check->secondsLeft, ANSWER_SECONDS);
        // Comparing the whole list proves more than a count: the detector was switched on once and
        // not switched off in between.
        EXPECT_EQ(switchCalls(HEADSET), std::vector<bool>{true});
        EXPECT_EQ(samplePlays(), std::vector<std::string>{SAMPLE_PLAY});
        EXPECT_EQ(countJavaCalls("setSystemVolumeToMax"), 1);
        EXPECT_EQ(findShownLabel(screen, MESSAGE), nullptr);
        EXPECT_EQ(findShownLabel(screen, QUESTION) != nullptr, !isGuidedMode);
        EXPECT_EQ(isShown(findSprite(screen, LISTENER_IMAGE)), isGuidedMode);
        // The phone is looked at half a second after opening, because isPhoneMoving() also asks
        // for some opacity.
        stepFor(0.5);
        EXPECT_EQ(isPhoneMoving(), isGuidedMode);
    }
}

TEST_F(EarphoneViewControllerTest, VerdictsSwitchTheEarpieceOffAndMoveOnAtOnce) {
    for (const VerdictButton& c : PASS_AND_FAIL_BUTTONS) {
        // A case without a label is named by its image in the failure trace.
        SCOPED_TRACE(testing::Message() << (c.label ? c.label : c.image));
        settings->isGuidedMode = c.isGuidedMode;
        ASSERT_NE(start(20), nullptr);
        engine::Node* button = shownButtonOf(screen, c);
        ASSERT_NE(button, nullptr);

        tapNode(button);

        // State, detector and sound are compared before the clock moves, so the tap itself must do
        // all three. Only the hand-over to the next screen is given a frame.
        EXPECT_EQ(check->state, c.state);
        EXPECT_EQ(switchCalls(HEADSET), (std::vector<bool>{true, false}));
        EXPECT_EQ(countJavaCalls(STOP), 1);
        step(FRAME);
        EXPECT_TRUE(hasHandedOver());
    }
}

TEST_F(EarphoneViewControllerTest, FailsWhenTheAnswerTimeRunsOut) {
    ASSERT_NE(start(20), nullptr);
    stepFor(ANSWER_SECONDS + 0.5);
    // The countdown goes down once a second. After 8.5 s it has reached 0, yet the check still
    // waits; the tick after zero fails it, which falls before 9.5 s.
    EXPECT_EQ(check->secondsLeft, 0);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(countJavaCalls(STOP), 1);
}

TEST_F(EarphoneViewControllerTest, HeadsetInAtTheStartWaitsForTheUnplugUnderAnAutoFlag) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        // Set again in each round, since the round before ended with the headset out.
        setHeadsetPluggedIn(true);
        ASSERT_NE(start(20), nullptr);
        EXPECT_TRUE(samplePlays().empty());
        EXPECT_EQ(isShown(findSprite(screen, HEADSET_IMAGE)), isGuidedMode);
        EXPECT_NE(findShownLabel(screen, REMOVE_HEADSET), nullptr);
        EXPECT_EQ(ZyPopup::getInstance()->isShowing, !isGuidedMode);
        // While the hint is up the check's own limit of 20 runs, not the answer time of 8.
        EXPECT_EQ(check->secondsLeft, 20);

        setHeadsetPluggedIn(false);
        screen->didHeadsetUnplugged();
        // The unplug event is only queued by the call above. The sample must not start until the
        // next frame handles it.
        EXPECT_TRUE(samplePlays().empty());
        step(FRAME);

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_EQ(samplePlays(), std::vector<std::string>{SAMPLE_PLAY});
        EXPECT_FALSE(isShown(findSprite(screen, HEADSET_IMAGE)));
        EXPECT_EQ(findShownLabel(screen, REMOVE_HEADSET), nullptr);
        EXPECT_FALSE(ZyPopup::getInstance()->isShowing);
        EXPECT_EQ(check->secondsLeft, ANSWER_SECONDS);
    }
}

TEST_F(EarphoneViewControllerTest, HeadsetPluggedInTheVerdictPhaseStopsTheSample) {
    ASSERT_NE(start(20), nullptr);
    stepFor(2.5);
    // Two ticks have passed after 2.5 s, so 8 has become 6. This shows the answer countdown was
    // running, which makes the 20 below a real reset.
    ASSERT_EQ(check->secondsLeft, ANSWER_SECONDS - 2);

    setHeadsetPluggedIn(true);
    screen->didHeadsetPlugged();
    step(FRAME);

    EXPECT_EQ(countJavaCalls(STOP), 1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    EXPECT_EQ(check->secondsLeft, 20);
    EXPECT_FALSE(isShown(findSprite(screen, LISTENER_IMAGE)));
    EXPECT_TRUE(isShown(findSprite(screen, HEADSET_IMAGE)));
    // Half a second is the time after which the first test finds the phone visible, so its absence
    // here means the hand hint is gone and not merely late.
    stepFor(0.5);
    EXPECT_FALSE(isPhoneMoving());
    // The check's full time limit runs from the hint, and a headset left in fails it.
    stepFor(20);
    // About 20.5 s have passed since the hint came up: the countdown is at 0 but the check has not
    // failed. The next tick does that.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(EarphoneViewControllerTest, RestartWithoutAnAutoFlagWaitsForTheUser) {
    settings->isGuidedMode = false;
    ASSERT_NE(start(20), nullptr);
    // Turned off only after opening, so the first play still starts by itself and the later unplug
    // finds no auto flag.
    DataManager::getInstance()->isAutoTestRunning = false;
    setHeadsetPluggedIn(true);
    screen->didHeadsetPlugged();
    step(FRAME);
    setHeadsetPluggedIn(false);
    screen->didHeadsetUnplugged();
    step(FRAME);
    // The one play is the one from the opening. Unplugging added none, and the hint's popup stays
    // although the headset is out.
    EXPECT_EQ(samplePlays().size(), 1u);
    EXPECT_TRUE(ZyPopup::getInstance()->isShowing);

    // The popup takes the first tap; then the restart plays the sample from the start.
    ZyPopup::hide();
    ASSERT_TRUE(tapButton("Restart"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    EXPECT_EQ(samplePlays().size(), 2u);
    EXPECT_EQ(check->secondsLeft, ANSWER_SECONDS);
    EXPECT_NE(findShownLabel(screen, QUESTION), nullptr);
}

TEST_F(EarphoneViewControllerTest, PausePausesTheEarpieceWithTheCountdown) {
    settings->isGuidedMode = false;
    ASSERT_NE(start(20), nullptr);
    stepFor(1.5);
    // One tick has passed after 1.5 s, so the button reads "Pause 7". The second tap can look for
    // the same text only because the number stands still during the pause.
    const std::string pause = "Pause " + std::to_string(ANSWER_SECONDS - 1);
    ASSERT_TRUE(tapButton(pause));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    EXPECT_EQ(countJavaCalls("pauseSoundOnEarphone"), 1);
    stepFor(3);
    // Three seconds of pause would have brought 7 down to 4 if the countdown had kept running.
    EXPECT_EQ(check->secondsLeft, ANSWER_SECONDS - 1);
    ASSERT_TRUE(tapButton(pause));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    EXPECT_EQ(countJavaCalls("resumeSoundOnEarphone"), 1);
    stepFor(1);
    EXPECT_EQ(check->secondsLeft, ANSWER_SECONDS - 2);
}

TEST_F(EarphoneViewControllerTest, WithoutAnAutoFlagTheStartButtonStarts) {
    settings->isGuidedMode = false;
    // The answer-time factory is wrapped rather than replaced, so the shorter verdict limit still
    // applies in this run.
    ASSERT_NE(start(20, &withoutAutoFlags<&createWithAnswerTime>), nullptr);
    EXPECT_NE(findShownLabel(screen, MESSAGE), nullptr);
    EXPECT_TRUE(samplePlays().empty());
    ASSERT_TRUE(tapButton("Start"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    EXPECT_EQ(samplePlays(), std::vector<std::string>{SAMPLE_PLAY});
    EXPECT_EQ(findShownLabel(screen, MESSAGE), nullptr);
    EXPECT_NE(findShownLabel(screen, QUESTION), nullptr);
}

TEST_F(EarphoneViewControllerTest, FinishedCheckIgnoresLateEvents) {
    ASSERT_NE(start(20), nullptr);
    screen->didHeadsetUnplugged();  // Queued before the verdict, run after it.
    tapNode(buttonDrawn(screen, "images/btns/btn_pass_round2.png"));
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    screen->didHeadsetPlugged();
    screen->failChecking();
    screen->pauseChecking();
    // Long enough for the queued unplug to be handled after the verdict. It must not play the
    // sample a second time.
    stepFor(3);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(samplePlays().size(), 1u);
    EXPECT_EQ(countJavaCalls(STOP), 1);
    // A second hand-over caused by the late calls would show in the number of scenes.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

TEST_F(EarphoneViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    EarphoneViewController::registerScreen();
    // The scene comes from the flow and not from createScene(), so this covers the registration.
    // screenOf() then checks that the scene holds this class of screen.
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_EARPHONE);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<EarphoneViewController>(scene.get()), nullptr);
}

TEST_F(EarphoneViewControllerTest, EveryImageOfTheScreenIsShipped) {
    for (const char* image :
         {LISTENER_IMAGE, PHONE_IMAGE, HEADSET_IMAGE, "images/icos/ico_earphone.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
