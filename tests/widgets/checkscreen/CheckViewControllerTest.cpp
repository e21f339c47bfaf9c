/*
 * Runs a small screen derived from the check template through its countdown, pause, automatic and
 * verdict phases. The fixture starts the screen for a check, the tests move time on or press its
 * buttons, and the results are read from the check's state and seconds, the labels and the
 * recorded detector calls. A verdict writes the state and switches the detector off at once, but
 * the change of scene needs another frame. Several tests therefore look at the state before that
 * step and at the running scene after it.
 */
#include "widgets/CheckViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "tests/support/CheckScreenFixture.h"

namespace {

// The name under which the detector's calls are recorded: true switches it on and false off.
constexpr const char* DETECTOR = "setBarometerDetector";

// A check screen decided by one platform event, with an automatic phase and a verdict phase
// of its own, as the screens that derive from the template build them.
class SampleCheckScreen : public CheckViewController {
public:
    using CheckViewController::init;

    static engine::Scene* createScene(DeviceCheckObject* shownCheck) {
        return makeScene<SampleCheckScreen>(shownCheck);
    }
    // The layout is added only if the template accepted the check, so a failed set-up ends here
    // and init returns false.
    bool init(DeviceCheckObject* shownCheck) override {
        return CheckViewController::init(shownCheck) && addEventCheckLayout("the_proximity_hint");
    }

    // The pressure is not looked at; the arrival of an event is enough to pass.
    void didUpdateBarometer(float /*pressure*/) override { passChecking(); }

    void showAutoTestInterface() override {
        // The layer is built on the first call and only shown again later, so a restart adds no
        // second verdict bar, while the timer below begins anew.
        if (!autoTestLayer) {
            autoTestLayer = engine::Layer::create();
            contentLayer->addChild(autoTestLayer);
            addVerdictBar(autoTestLayer);
        }
        autoTestLayer->setVisible(true);
        startTimeLeftTimer(AUTOMATIC_SECONDS);
    }
    void showEndCheckingInterface() override { startAnswerCountdown(); }
    // Counts the calls, so that tests can tell whether a restart went through the verdict phase.
    void hideEndCheckingInterface() override { ++verdictPhaseHidden; }

    static constexpr int AUTOMATIC_SECONDS = 2;
    int verdictPhaseHidden = 0;

    // Widened for the tests.
    using CheckViewController::guidedSkipButton;
    using CheckViewController::instructionNode;
    using CheckViewController::passButton;
    using CheckViewController::pauseButton;
    using CheckViewController::pauseLabel;
    using CheckViewController::skipButton;
    using CheckViewController::timeLeftLabel;

protected:
    // This and stopChecking leave one recorded call each. A list of exactly true and false
    // therefore proves one start and one stop, with no repeated switching.
    void startDetectors() override { NativeUtils::setBarometerDetector(true); }
    void stopChecking() override { NativeUtils::setBarometerDetector(false); }
};

class CheckViewControllerTest : public CheckScreenFixture {
protected:
    SampleCheckScreen* start(int seconds) {
        return startScreen<SampleCheckScreen>(DEVICE_CHECK_BAROMETER, seconds,
                                              &SampleCheckScreen::createScene);
    }
};

TEST_F(CheckViewControllerTest, CountdownShowsTheSecondsLeftAndFailsAtZero) {
    // A check of 3 seconds shows 3, then 2, 1 and 0, and fails one second after the 0, four
    // seconds in all. With 0 seconds the inner loop is skipped, and it still takes a full second
    // to fail.
    for (const int seconds : {0, 1, 3}) {
        SCOPED_TRACE(testing::Message() << seconds << " seconds");
        SampleCheckScreen* screen = start(seconds);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->pauseLabel->getString(), "Pause " + std::to_string(seconds));
        EXPECT_EQ(screen->timeLeftLabel->getString(), "Time left: " + std::to_string(seconds));

        for (int shown = seconds - 1; shown >= 0; --shown) {
            stepFor(1);
            EXPECT_EQ(check->secondsLeft, shown);
            EXPECT_EQ(screen->pauseLabel->getString(), "Pause " + std::to_string(shown));
            EXPECT_EQ(screen->timeLeftLabel->getString(), "Time left: " + std::to_string(shown));
            EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        }
        // The wait is split just before the tick, to show that 0 stays up for a whole second
        // before the failure.
        stepFor(0.9);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED) << "a tick is 1.0 s";
        EXPECT_FALSE(isNextScreenShown());
        stepFor(0.1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
        step(FRAME);
        EXPECT_TRUE(isNextScreenShown());
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
        // The recorded calls would otherwise add up, and the next length would find more than one
        // start and stop.
        javaSide.clearCalls();
    }
}

TEST_F(CheckViewControllerTest, VerdictsWriteTheirStateAndHandOverToTheNextScreen) {
    struct Case {
        bool isGuidedMode;
        // The screen is created anew for each case, so the verdict is a function that gets it as
        // an argument, not a lambda that captures it.
        void (*verdict)(SampleCheckScreen*);
        ENUM_DEVICE_CHECK_STATE state;
        const char* reason;
    };
    const Case cases[] = {
        {true, [](SampleCheckScreen* s) { s->didUpdateBarometer(1013); }, DEVICE_CHECK_STATE_PASSED,
         "the platform event passes"},
        {true, [](SampleCheckScreen* s) { tapNode(s->guidedSkipButton); },
         DEVICE_CHECK_STATE_SKIPPED, "the guided skip button skips"},
        {false, [](SampleCheckScreen* s) { tapNode(s->skipButton); }, DEVICE_CHECK_STATE_SKIPPED,
         "the bottom bar's skip button skips"},
        {true, [](SampleCheckScreen* s) { s->tapFailed(); }, DEVICE_CHECK_STATE_FAILED,
         "a fail tap fails"},
        {false, [](SampleCheckScreen* s) { s->tapPassed(); }, DEVICE_CHECK_STATE_PASSED,
         "a pass tap passes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        settings->isGuidedMode = c.isGuidedMode;
        javaSide.clearCalls();
        SampleCheckScreen* screen = start(10);
        ASSERT_NE(screen, nullptr);
        stepFor(2);
        // Two seconds in, the detector has been switched on once and not yet off, so the stop
        // found below comes from the verdict.
        EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{true});

        c.verdict(screen);

        EXPECT_EQ(check->state, c.state);
        EXPECT_EQ(check->resultText, "");
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
        engine::Director* director = engine::Director::getInstance();
        EXPECT_EQ(director->getRunningScene(), checkScene) << "the hand-over takes a frame";
        step(FRAME);
        // In guided mode the next check's screen follows; otherwise control goes back to the main
        // scene.
        if (c.isGuidedMode) {
            EXPECT_TRUE(isNextScreenShown());
            EXPECT_EQ(DataManager::getInstance()->nextCheckIndex, 3);
        } else {
            EXPECT_EQ(director->getRunningScene(), mainScene) << "the inline test goes on";
        }
        // Far longer than the 10 second countdown, so a timer still running would have changed
        // both values.
        stepFor(20);
        EXPECT_EQ(check->state, c.state) << "no tick comes after the verdict";
        // Ten seconds less the two that passed before the verdict.
        EXPECT_EQ(check->secondsLeft, 8);
    }
}

TEST_F(CheckViewControllerTest, FinishedCheckIgnoresEveryFurtherVerdict) {
    SampleCheckScreen* screen = start(1);
    ASSERT_NE(screen, nullptr);
    // The first verdict is the one that counts; the calls that follow are made without a step in
    // between, while the finished screen is still the running scene.
    screen->didUpdateBarometer(1013);
    // A tick due in the same frame, and every other way to a verdict after it.
    screen->failChecking();
    screen->skipChecking();
    screen->tapSkip();
    screen->pauseChecking();
    screen->tapStart(false);
    screen->tapRestart();
    screen->didUpdateBarometer(1013);
    // Long enough for the 1 second countdown to have failed the check, had it still been running.
    stepFor(3);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    // The later calls must neither switch the detector off a second time nor on again.
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    // A restart is refused before it reaches the verdict phase.
    EXPECT_EQ(screen->verdictPhaseHidden, 0);
    // One hand-over only: the main scene, the screen and the next screen.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
    EXPECT_EQ(DataManager::getInstance()->nextCheckIndex, 3);
}

TEST_F(CheckViewControllerTest, PauseHoldsTheCountdownAndPausingAgainRunsItOn) {
    // The pause button belongs to the bottom bar, which is hidden in guided mode and could not be
    // tapped there.
    settings->isGuidedMode = false;
    SampleCheckScreen* screen = start(5);
    ASSERT_NE(screen, nullptr);
    stepFor(2);
    ASSERT_EQ(check->secondsLeft, 3);

    tapNode(screen->pauseButton);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    // More than enough to use up the 3 seconds left, so an unchanged value means that the
    // countdown really stands still.
    stepFor(10);
    EXPECT_EQ(check->secondsLeft, 3);

    // The same method pauses and continues, depending on the state. Continuing gives a state of
    // its own, not the one from before the pause.
    screen->pauseChecking();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    // The countdown goes on from 3 to 2; it does not start again from 5.
    stepFor(1);
    EXPECT_EQ(check->secondsLeft, 2);

    screen->pauseChecking();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED) << "state 6 pauses again";
    // Pausing holds only the countdown, so the platform's events still decide the check.
    screen->didUpdateBarometer(1013);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED) << "an event passes a paused check";
}

TEST_F(CheckViewControllerTest, GuidedLayoutSwapsTheBottomBarForTheTimeLeftAndTheLargeSkip) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        SampleCheckScreen* screen = start(7);
        ASSERT_NE(screen, nullptr);

        // The bottom bar's nodes exist in both modes and are merely hidden in guided mode, so they
        // can be used without a null check.
        EXPECT_EQ(screen->skipButton->isVisibleOnStage(), !isGuidedMode);
        EXPECT_EQ(screen->pauseButton->isVisibleOnStage(), !isGuidedMode);
        EXPECT_EQ(screen->instructionNode->isVisibleOnStage(), !isGuidedMode);
        EXPECT_EQ(findShownLabel(screen, "Cover the top of the screen with your hand.") != nullptr,
                  !isGuidedMode);
        EXPECT_EQ(findShownLabel(screen, "Time left: 7") != nullptr, isGuidedMode);
        // These two are created in guided mode only and are null otherwise, so code that touches
        // them has to allow for that.
        EXPECT_EQ(screen->guidedSkipButton != nullptr, isGuidedMode);
        EXPECT_EQ(screen->timeLeftLabel != nullptr, isGuidedMode);
    }
}

TEST_F(CheckViewControllerTest, LeavingTheSceneGraphStopsTheCountdown) {
    SampleCheckScreen* screen = start(3);
    ASSERT_NE(screen, nullptr);
    engine::Director* director = engine::Director::getInstance();
    // The pushed scene covers the screen without destroying it, so its pointer and its check can
    // still be used. The step of no time below carries out the change.
    director->pushScene(engine::Scene::create());
    step(0);

    // On a running screen this would be enough to count 3 down to 0 and fail.
    stepFor(10);

    EXPECT_EQ(check->secondsLeft, 3);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
}

TEST_F(CheckViewControllerTest, AutomaticPhaseRunsOnItsOwnTimerAndFailsAtZero) {
    SampleCheckScreen* screen = start(10);
    ASSERT_NE(screen, nullptr);
    stepFor(1);

    screen->tapStart(false);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    // The automatic phase takes over the same field: 9 seconds were left of the countdown, and now
    // it holds the 2 of the phase.
    EXPECT_EQ(check->secondsLeft, SampleCheckScreen::AUTOMATIC_SECONDS);
    EXPECT_FALSE(screen->instructionNode->isVisible());
    EXPECT_EQ(screen->timeLeftLabel->getString(), "Time left: 2");
    stepFor(1);
    EXPECT_EQ(screen->timeLeftLabel->getString(), "Time left: 1");
    // The pause label keeps the 9 from the countdown's last tick, which shows that the two timers
    // do not run side by side.
    EXPECT_EQ(screen->pauseLabel->getString(), "Pause 9") << "the countdown stopped";
    // As in the countdown, 0 is shown for a full second first, so a phase of 2 seconds fails after
    // 3.
    stepFor(1);
    EXPECT_EQ(screen->timeLeftLabel->getString(), "Time left: 0");
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    // Entering the automatic phase does not switch the detector on a second time.
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
}

TEST_F(CheckViewControllerTest, VerdictPhaseCountsTheAnswerTimeAndRestartMeasuresAgain) {
    SampleCheckScreen* screen = start(10);
    ASSERT_NE(screen, nullptr);
    // Set after the screen was started, so the 4 on the label shows that the value is read when
    // the verdict phase begins.
    check->answerSeconds = 4;
    screen->tapStart(true);
    // Called directly, in place of a measurement that has come to its end.
    screen->showEndCheckingInterface();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    EXPECT_EQ(screen->pauseLabel->getString(), "Pause 4");

    // A restart hides the verdict phase once and goes back to the measurement, not to the first
    // countdown with its instructions.
    screen->tapRestart();
    EXPECT_EQ(screen->verdictPhaseHidden, 1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING) << "restarted into the measurement";
    tapNode(screen->passButton);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
}

TEST_F(CheckViewControllerTest, AutoStartFlagsAreTheSingleCheckTheRunningTestAndTheRequest) {
    struct Case {
        bool isSingleCheck;
        bool isAutoTestRunning;
        bool isAutoStart;
        bool expected;
    };
    // Any one of the three flags is enough, so each is tried alone, and the first row shows that
    // nothing else turns the answer true.
    const Case cases[] = {
        {false, false, false, false},
        {true, false, false, true},
        {false, true, false, true},
        {false, false, true, true},
    };
    DataManager* dataManager = DataManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isSingleCheck << c.isAutoTestRunning << c.isAutoStart);
        // The flags sit in a shared object and keep their values, so all three are written for
        // each row.
        dataManager->isSingleCheck = c.isSingleCheck;
        dataManager->isAutoTestRunning = c.isAutoTestRunning;
        dataManager->isAutoStart = c.isAutoStart;
        EXPECT_EQ(CheckViewController::hasAutoStartFlags(), c.expected);
    }
}

TEST_F(CheckViewControllerTest, FullDisplayKindsTakeDownTheBannerAndThePortIndexBar) {
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        // One value for both, as the banner and the port index bar come and go together.
        bool isShown;
        const char* reason;
    };
    const Case cases[] = {
        {DEVICE_CHECK_LCD, false, "the colour sequence"},
        {DEVICE_CHECK_LCD_SCREEN, false, "the last of the LCD kinds"},
        {DEVICE_CHECK_DIGITIZER, false, "the digitizer"},
        {DEVICE_CHECK_GLASS, false, "the glass check"},
        {DEVICE_CHECK_BAROMETER, true, "an ordinary check keeps both"},
        {DEVICE_CHECK_MULTITOUCH, true, "the multi-touch check is no full-display kind"},
    };
    // Both are switched on in the settings, so that where they are missing only the kind of check
    // can be the reason.
    settings->isAdsShown = true;
    settings->isPortIndexShown = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The same screen class is used for all kinds, so the difference comes from the template
        // and the check's type, not from a derived screen.
        SampleCheckScreen* screen =
            startScreen<SampleCheckScreen>(c.type, 10, &SampleCheckScreen::createScene);
        ASSERT_NE(screen, nullptr);
        // What is read is the request for the bottom banner, kept in an array with the placement
        // as its index.
        EXPECT_EQ(
            NativeUtils::isShowRequested[static_cast<size_t>(NativeUtils::AdPlacement::BOTTOM)],
            c.isShown);
        EXPECT_EQ(screen->portIndexLayer->isVisible(), c.isShown);
    }
}

TEST_F(CheckViewControllerTest, ForegroundRuleNeedsAStoppedActivityAndAnUnfinishedCheck) {
    struct Case {
        bool isStopped;
        ENUM_DEVICE_CHECK_STATE state;
        bool expected;
    };
    // Both conditions must hold: an untested or running check counts only with a stopped activity,
    // and a skipped, failed or passed one never does.
    const Case cases[] = {
        {true, DEVICE_CHECK_STATE_UNTESTED, true},   {true, DEVICE_CHECK_STATE_RUNNING, true},
        {false, DEVICE_CHECK_STATE_UNTESTED, false}, {true, DEVICE_CHECK_STATE_SKIPPED, false},
        {true, DEVICE_CHECK_STATE_FAILED, false},    {true, DEVICE_CHECK_STATE_PASSED, false},
    };
    SampleCheckScreen* screen = start(10);
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stopped " << c.isStopped << ", state " << c.state);
        // The Java side is made to give this answer; "()Z" is the JNI signature of a method
        // without arguments that returns a boolean.
        javaSide.setAnswer("isApplicationStopped", "()Z", c.isStopped);
        // The state is written directly, without a verdict, so the screen stays in place and can
        // serve all the rows.
        check->state = c.state;
        EXPECT_EQ(screen->isBackFromStop(), c.expected);
    }
}

TEST_F(CheckViewControllerTest, SetUpRefusesAMissingCheck) {
    // A missing check yields no scene at all, so callers have to test the result before they show
    // it.
    EXPECT_EQ(SampleCheckScreen::createScene(nullptr), nullptr);
}

TEST_F(CheckViewControllerTest, EveryImageOfTheStandardElementsIsShipped) {
    // The files are looked up by name, without building a screen, and the trace names the one that
    // is missing.
    for (const char* image :
         {"images/btns/btn_skip_left.png", "images/btns/btn_pause_right.png",
          "images/btns/btn_skip_round.png", "images/btns/btn_pause_round.png",
          "images/btns/btn_start_round.png", "images/btns/btn_fail_round.png",
          "images/btns/btn_pass_round.png", "images/btns/btn_restart_round.png",
          "images/btns/btn_fail_round2.png", "images/btns/btn_pass_round2.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
