/*
 * Opens the glass check's screen in a test engine, feeds it touches and stepped time, and reads
 * back the check's state, its seconds left, the labels and pictures on view and the drawn colours.
 * A test that needs other settings or another pendingColour sets them before it calls start,
 * because the factory handed to start copies the colour into the check just before the scene is
 * made. Unless createInstructionPhase is passed, the screen enters with its question already up.
 * Many waits end just short of or just past a whole second, so that a result falls clearly on one
 * side of a countdown tick.
 */
#include "checks/display/GlassViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"
#include "tests/support/ScreenPicture.h"

namespace {

constexpr const char* QUESTION = "Is the glass free of cracks, scratches and stains?";
constexpr const char* HAND_IMAGE = "images/imgs/HandAnimation/hand.png";
constexpr const char* HINT_PANEL_IMAGE = "images/imgs/img_bg_hint_text.png";
constexpr const char* TIME_LEFT_IMAGE = "images/imgs/img_bg_time_left.png";
// Away from the question and every button.
const engine::Vec2 FINGER{320, 900};
// The question's centre on this 640 x 1136 display, where the frame fills the screen.
const engine::Vec2 QUESTION_CENTRE{320, 604.5f};

// Read by createColoured at the moment a scene is made, so a new value takes effect with the next
// start. TearDown sets it back to red.
std::string pendingColour = "FF0000";

// The colour has to be in the check before createScene runs, since the screen is built from the
// check it is given.
engine::Scene* createColoured(DeviceCheckObject* shown) {
    shown->glassColor = pendingColour;
    return GlassViewController::createScene(shown);
}

// The same with a banner strip that other screens leave room for.
engine::Scene* createUnderABanner(DeviceCheckObject* shown) {
    // This outlives the scene that was made with it; TearDown sets it back to 0 for the tests that
    // follow.
    NativeUtils::bannerHeight = 100;
    return createColoured(shown);
}

// The screen as a check opened without any auto flag: the instruction phase first.
constexpr DataManager::DeviceCheckSceneFactory createInstructionPhase =
    &withoutAutoFlags<&createColoured>;

// Sends one phase of a touch, unlike a whole tap: after BEGAN the finger stays down until a later
// call sends ENDED or CANCELLED. The same TOUCH_ID each time makes the phases belong to one
// finger.
void finger(engine::TouchPhase phase, engine::Vec2 point = FINGER) {
    engine::Director::getInstance()->getEventDispatcher()->injectTouch(phase, TOUCH_ID, point);
}

class GlassViewControllerTest : public CheckScreenFixture {
protected:
    // The picture is let go before the base class takes the fixture down, and the globals that the
    // factories use go back to their defaults, so no test depends on the one before it.
    void TearDown() override {
        picture.reset();
        pendingColour = "FF0000";
        NativeUtils::bannerHeight = 0;
        CheckScreenFixture::TearDown();
    }

    // Drops the picture of the previous screen before a new one is started, which lets a test call
    // this several times in a loop. The result is also kept in shown; callers assert that it is
    // not null before they use it.
    GlassViewController* start(SceneFactory factory = &createColoured, int seconds = 20) {
        picture.reset();
        shown = startScreen<GlassViewController>(DEVICE_CHECK_GLASS, seconds, factory);
        return shown;
    }
    bool isHandShown() const { return isPictureShown(HAND_IMAGE); }
    // Every part of the question that a finger hides, as the layout has them.
    bool isQuestionShown() const {
        const bool isShown = isLabelShown(QUESTION) && isPictureShown(HINT_PANEL_IMAGE);
        if (!settings->isGuidedMode) {
            return isShown;
        }
        // The guided layout adds the time panel, both large buttons and the time label. The label
        // is looked up by the text for the current secondsLeft, so a label that lagged behind the
        // countdown would count as missing.
        return isShown && isPictureShown(TIME_LEFT_IMAGE) && isPictureShown(GUIDED_PASS_IMAGE) &&
               isPictureShown(GUIDED_FAIL_IMAGE) && findShownLabel(shown, timeLeft()) != nullptr;
    }
    // This is not the negation of isQuestionShown: every part listed here must be gone, so with
    // the text hidden but its panel still up both methods return false.
    bool isQuestionHidden() const {
        return !isLabelShown(QUESTION) && !isPictureShown(HINT_PANEL_IMAGE) &&
               !isPictureShown(GUIDED_PASS_IMAGE) && !isPictureShown(TIME_LEFT_IMAGE);
    }
    // Built from the live countdown at each call, so the expected text moves along with the check.
    std::string timeLeft() const { return "Time left: " + std::to_string(check->secondsLeft); }

    // Replaced by every start; a pointer taken from an earlier screen must not be used after that.
    GlassViewController* shown = nullptr;
    // Null until a test makes one, which it does after start, because start resets it.
    std::unique_ptr<ScreenPicture> picture;
};

TEST_F(GlassViewControllerTest, ColourFillsTheWholeDisplayBannerStripIncluded) {
    struct Case {
        const char* glassColor;
        engine::Color3B expected;
    };
    // 123456 has three different channels, 0x12, 0x34 and 0x56, so swapped channels would show.
    // Lower case digits work like upper case ones, text such as zz that is no hex number gives
    // black, and the last two of the eight digits in FFFFFF99 leave the colour white.
    const Case cases[] = {
        {"FF0000", {255, 0, 0}},       {"00ff00", {0, 255, 0}}, {"123456", {0x12, 0x34, 0x56}},
        {"000000", {0, 0, 0}},         {"", {0, 0, 0}},         {"zz", {0, 0, 0}},
        {"FFFFFF99", {255, 255, 255}},
    };
    settings->isGuidedMode = false;
    // With advertisements on and a banner height of 100, a screen that kept room for the banner
    // would leave a strip uncoloured.
    settings->isAdsEnabled = true;
    settings->isAdsShown = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glassColor);
        pendingColour = c.glassColor;
        ASSERT_NE(start(&createUnderABanner), nullptr);
        ASSERT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        picture = std::make_unique<ScreenPicture>();
        ASSERT_TRUE(picture->isReady());
        // The picture needs a frame drawn after it was made before colours can be read from it.
        step(FRAME);
        // The points at 0.5, 639.5 and 1135.5 lie half a point inside the edges of the 640 x 1136
        // display. A strip 100 points high along the edge at y = 0 would take in both (0.5, 0.5)
        // and (639.5, 50).
        for (const engine::Vec2 point :
             {engine::Vec2(0.5f, 0.5f), engine::Vec2(639.5f, 1135.5f), engine::Vec2(0.5f, 1135.5f),
              engine::Vec2(639.5f, 50), engine::Vec2(320, 900)}) {
            SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
            EXPECT_EQ(picture->colourAt(point), c.expected);
        }
    }
}

TEST_F(GlassViewControllerTest, StartGoesStraightToTheQuestion) {
    settings->isGuidedMode = false;
    ASSERT_NE(start(createInstructionPhase, 20), nullptr);
    EXPECT_TRUE(isLabelShown("Press Start to test."));
    EXPECT_FALSE(isLabelShown(QUESTION));
    stepFor(2);
    // Two of the 20 seconds are gone by now, so a countdown that simply ran on would stand at 18.
    // The 9 expected below can only come from the answer time, which Start loads.
    check->answerSeconds = 9;

    ASSERT_TRUE(tapButton("Start"));

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    EXPECT_EQ(check->secondsLeft, 9);
    EXPECT_TRUE(isLabelShown(QUESTION));
    EXPECT_FALSE(isLabelShown("Press Start to test."));
    for (const char* label : {"Restart", "Failed", "Pause 9", "Passed"}) {
        EXPECT_TRUE(isLabelShown(label)) << label;
    }
    EXPECT_FALSE(isLabelShown("Skip"));
    EXPECT_FALSE(isLabelShown("Start"));
    // Nine ticks have brought the count from 9 to 0 and the check still waits; the tenth tick, 10
    // s after Start, fails it. A limit of n seconds therefore ends after n + 1.
    stepFor(9.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(GlassViewControllerTest, AnAutoFlagStartsTheQuestionOnEntry) {
    struct Case {
        // A pointer to a member lets one loop set a different flag in each case; nullptr stands
        // for setting none.
        bool DataManager::*flag;
        const char* reason;
    };
    const Case cases[] = {
        {&DataManager::isSingleCheck, "a single check from the dashboard"},
        {&DataManager::isAutoTestRunning, "the automatic test"},
        {&DataManager::isAutoStart, "a request that starts by itself"},
        {nullptr, "no flag: the instructions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ASSERT_NE(start(createInstructionPhase), nullptr);
        DataManager* dataManager = DataManager::getInstance();
        // Both are cleared before the case's own flag is set, so that neither can start the
        // question in place of the flag under test.
        dataManager->isSingleCheck = false;
        dataManager->isAutoStart = false;
        if (c.flag) {
            dataManager->*c.flag = true;
        }
        // The screen was built while no flag was set, so its entry is run again now that the flag
        // is in place.
        shown->loadInterface();
        EXPECT_EQ(check->state, c.flag ? DEVICE_CHECK_STATE_WAITING : DEVICE_CHECK_STATE_UNTESTED);
        EXPECT_EQ(isLabelShown(QUESTION), c.flag != nullptr);
    }
}

TEST_F(GlassViewControllerTest, AFingerHeldStopsTheCountdownAndHidesTheQuestionUntilItLifts) {
    for (const bool isGuidedMode : {false, true}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        ASSERT_NE(start(&createColoured, 3), nullptr);
        stepFor(1.5);
        // One tick has passed after 1.5 s: 3 became 2.
        ASSERT_EQ(check->secondsLeft, 2);
        ASSERT_TRUE(isQuestionShown());
        // The top bar belongs to the guided layout and has to go and come back together with the
        // question.
        EXPECT_EQ(shown->topBarLayer->isVisible(), isGuidedMode);

        finger(engine::TouchPhase::BEGAN);
        EXPECT_TRUE(isQuestionHidden());
        EXPECT_FALSE(shown->topBarLayer->isVisible());
        // Held far longer than the time left: the countdown stands still.
        stepFor(10);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_EQ(check->secondsLeft, 2);
        // Outside guided mode the verdict bar stays.
        EXPECT_EQ(isLabelShown("Passed"), !isGuidedMode);
        EXPECT_EQ(isLabelShown("Pause 2"), !isGuidedMode);

        finger(engine::TouchPhase::ENDED);
        // The countdown runs on at once; the question waits a second.
        stepFor(0.95);
        EXPECT_TRUE(isQuestionHidden());
        stepFor(0.1);
        EXPECT_EQ(check->secondsLeft, 1);
        EXPECT_TRUE(isQuestionShown());
        EXPECT_EQ(shown->topBarLayer->isVisible(), isGuidedMode);
        // By 2.05 s after the lift two ticks have taken the count from 2 to 0, and the check still
        // waits. The next second brings the tick that fails it.
        stepFor(1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        stepFor(1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    }
}

TEST_F(GlassViewControllerTest, QuestionFadesBackIn) {
    ASSERT_NE(start(), nullptr);
    finger(engine::TouchPhase::BEGAN);
    finger(engine::TouchPhase::ENDED);
    stepFor(1.05);
    // The same node is read twice: just after the question returns, when it is visible but still
    // partly transparent, and 0.2 s later, when the fade must be complete.
    const engine::Node* panel = findSprite(shown, HINT_PANEL_IMAGE);
    ASSERT_TRUE(panel->isVisibleOnStage());
    EXPECT_LT(panel->getOpacity(), 255);
    EXPECT_LT(findShownLabel(shown, QUESTION)->getOpacity(), 255);
    stepFor(0.2);
    EXPECT_EQ(panel->getOpacity(), 255);
    EXPECT_EQ(findShownLabel(shown, QUESTION)->getOpacity(), 255);
}

TEST_F(GlassViewControllerTest, AFingerPutDownAgainWithinASecondKeepsTheQuestionHidden) {
    ASSERT_NE(start(), nullptr);
    finger(engine::TouchPhase::BEGAN);
    finger(engine::TouchPhase::ENDED);
    // Half of the one-second wait is over when the finger comes down again. The return that was
    // due must be called off, or the question would appear 0.5 s into the hold that follows.
    stepFor(0.5);
    finger(engine::TouchPhase::BEGAN);
    stepFor(2);
    EXPECT_TRUE(isQuestionHidden());
    finger(engine::TouchPhase::ENDED);
    // The wait counts anew from the second lift: still hidden after 0.9 s, back after 1.1 s.
    stepFor(0.9);
    EXPECT_TRUE(isQuestionHidden());
    stepFor(0.2);
    EXPECT_TRUE(isQuestionShown());
}

TEST_F(GlassViewControllerTest, AFingerTakenAwayByThePlatformCountsAsLifted) {
    ASSERT_NE(start(&createColoured, 5), nullptr);
    finger(engine::TouchPhase::BEGAN);
    // The platform can end a touch with CANCELLED and no ENDED. If the screen ignored that phase,
    // the countdown would stand still for good and the question would stay hidden.
    finger(engine::TouchPhase::CANCELLED);
    stepFor(1.05);
    EXPECT_EQ(check->secondsLeft, 4);
    EXPECT_TRUE(isQuestionShown());
}

TEST_F(GlassViewControllerTest, FingersBeforeTheQuestionOnlyHoldTheCountdown) {
    settings->isGuidedMode = false;
    ASSERT_NE(start(createInstructionPhase, 3), nullptr);
    finger(engine::TouchPhase::BEGAN);
    // Five seconds would use up the limit of 3 if the countdown ran, and the instructions must
    // stay in view under the finger.
    stepFor(5);
    EXPECT_EQ(check->secondsLeft, 3);
    EXPECT_TRUE(isLabelShown("Press Start to test."));
    finger(engine::TouchPhase::ENDED);
    stepFor(1.05);
    EXPECT_EQ(check->secondsLeft, 2);
    // At 4.05 s after the lift four ticks have passed: 2, 1, 0 and the one that fails the check.
    stepFor(3);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(GlassViewControllerTest, LiftingAFingerKeepsAPausedCountdownStopped) {
    settings->isGuidedMode = false;
    ASSERT_NE(start(&createColoured, 5), nullptr);
    ASSERT_TRUE(tapButton("Pause 5"));
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    // A tap ends in a lift, which restarts a countdown that a finger held. One stopped by the
    // Pause button has to stay stopped until that button is tapped again.
    tap(FINGER);
    stepFor(3);
    EXPECT_EQ(check->secondsLeft, 5);
    ASSERT_TRUE(tapButton("Pause 5"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    stepFor(1.05);
    EXPECT_EQ(check->secondsLeft, 4);
}

TEST_F(GlassViewControllerTest, RestartRunsTheAnswerTimeAgainAndKeepsTheColour) {
    settings->isGuidedMode = false;
    ASSERT_NE(start(&createColoured, 20), nullptr);
    picture = std::make_unique<ScreenPicture>();
    ASSERT_TRUE(picture->isReady());
    stepFor(3.5);
    ASSERT_EQ(check->secondsLeft, 17);
    ASSERT_TRUE(tapButton("Restart"));
    // Restart returns to the waiting question itself and not to the instructions, with the full 20
    // seconds in place of the 17 left.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    EXPECT_EQ(check->secondsLeft, 20);
    EXPECT_TRUE(isLabelShown("Pause 20"));
    step(FRAME);
    EXPECT_EQ(picture->colourAt({320, 900}), (engine::Color3B{255, 0, 0}));
    EXPECT_TRUE(isQuestionShown());
}

TEST_F(GlassViewControllerTest, VerdictButtonsOfEitherLayout) {
    // Each entry names its layout, the state it leads to and its button, by label or, where the
    // label is null, by image. The layout is set before start so that the screen is built with it.
    for (const VerdictButton& c : PASS_AND_FAIL_BUTTONS) {
        SCOPED_TRACE(c.label ? c.label : c.image);
        settings->isGuidedMode = c.isGuidedMode;
        ASSERT_NE(start(), nullptr);
        engine::Node* button = shownButtonOf(shown, c);
        ASSERT_NE(button, nullptr);
        tapNode(button);
        EXPECT_EQ(check->state, c.state);
        // The hand-over to what follows the check shows after the next frame, not within the tap
        // itself.
        step(FRAME);
        EXPECT_TRUE(hasHandedOver());
    }
}

TEST_F(GlassViewControllerTest, InstructionsAreSkippedByTheLayoutsSkipButton) {
    for (const bool isGuidedMode : {false, true}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        ASSERT_NE(start(createInstructionPhase), nullptr);
        // Guided, the small bar is hidden and the large skip button shows the time left.
        EXPECT_EQ(isLabelShown("Start"), !isGuidedMode);
        EXPECT_EQ(isLabelShown("Time left: 20"), isGuidedMode);
        // The two layouts have different skip buttons, and the helper picks the one that belongs
        // to the mode.
        engine::Node* skip = skipButton(shown, isGuidedMode);
        ASSERT_NE(skip, nullptr);
        tapNode(skip);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
        step(FRAME);
        EXPECT_TRUE(hasHandedOver());
    }
}

TEST_F(GlassViewControllerTest, GuidedHandPointsAtTheQuestionAndHidesWithIt) {
    ASSERT_NE(start(), nullptr);
    // The hand arrives 0.65 s after it sets out.
    stepFor(0.7);
    ASSERT_TRUE(isHandShown());
    EXPECT_LT(worldCentre(findSprite(shown, HAND_IMAGE)).distance(QUESTION_CENTRE), 0.01f);
    EXPECT_FALSE(isLabelShown("Skip"));
    EXPECT_FALSE(isPictureShown("images/btns/btn_restart_round.png"));

    finger(engine::TouchPhase::BEGAN);
    EXPECT_FALSE(isHandShown());
    finger(engine::TouchPhase::ENDED);
    // One second until the question returns and 0.65 s for the hand's way make 1.65 s, so the hand
    // has just arrived after 1.7 s.
    stepFor(1.7);
    ASSERT_TRUE(isHandShown());
    EXPECT_LT(worldCentre(findSprite(shown, HAND_IMAGE)).distance(QUESTION_CENTRE), 0.01f);

    settings->isGuidedMode = false;
    ASSERT_NE(start(), nullptr);
    stepFor(0.7);
    EXPECT_FALSE(isHandShown());
}

TEST_F(GlassViewControllerTest, FinishedCheckIgnoresFurtherVerdictsAndFingers) {
    ASSERT_NE(start(&createColoured, 2), nullptr);
    tapNode(shownButtonDrawn(GUIDED_PASS_IMAGE));
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    // The screen lies under the next one by now, and its methods are called directly as late
    // callbacks would call them. None may change the verdict or open another screen.
    shown->failChecking();
    shown->skipChecking();
    shown->pauseChecking();
    shown->tapRestart();
    shown->tapStart(false);
    finger(engine::TouchPhase::BEGAN);
    finger(engine::TouchPhase::ENDED);
    // Ten seconds outlast the limit of 2, so a countdown still running would turn the pass into a
    // failure.
    stepFor(10);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    // The next check's screen over this one, and no other.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

TEST_F(GlassViewControllerTest, EveryEntryTakesDownTheBannerAndThePortIndexBar) {
    settings->isAdsShown = true;
    settings->isPortIndexShown = true;
    ASSERT_NE(start(), nullptr);
    EXPECT_FALSE(
        NativeUtils::isShowRequested[static_cast<size_t>(NativeUtils::AdPlacement::BOTTOM)]);
    // Both settings ask for the bars, so it is the screen's own entry that has to hide them.
    EXPECT_FALSE(shown->portIndexLayer->isVisible());
}

TEST_F(GlassViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    GlassViewController::registerScreen();
    // The reference keeps the scene alive while it is examined. The search by type finds nothing
    // if the flow opened some other screen for this check.
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_GLASS);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<GlassViewController>(scene.get()), nullptr);
}

TEST_F(GlassViewControllerTest, EveryImageOfTheScreenIsShipped) {
    // Looks up the files alone, without opening the screen, and covers both layouts. A picture
    // newly used by the screen needs an entry here.
    for (const char* image :
         {"images/icos/ico_glass.png", HINT_PANEL_IMAGE, TIME_LEFT_IMAGE, GUIDED_PASS_IMAGE,
          GUIDED_FAIL_IMAGE, "images/btns/btn_restart_round.png", "images/btns/btn_pass_round.png",
          "images/btns/btn_fail_round.png", "images/btns/btn_start_round.png", HAND_IMAGE}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
