/*
 * Drives the appearance question screen with taps and stepped time, then compares the answers and
 * the state it leaves in the check. A test passes its options to start(), which stores them in the
 * file-wide question; createQuestion() copies them into the check before the scene is built from
 * it. Taps go through tapOption() and tapNext(), which find what is visible on the stage, so a
 * hidden control counts as absent. The tests cover radio and switch rows, the countdown, the
 * reminder popup, row reuse in the list and calls that come after a verdict.
 */
#include "checks/display/AppearanceViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/ui/TableView.h"
#include "tests/support/CheckScreenFixture.h"
#include "widgets/SelectorItemView.h"
#include "widgets/ZyPopup.h"

namespace {

constexpr const char* NEXT_IMAGE = "images/btns/btn_next_round2.png";
constexpr const char* RADIO_ON_IMAGE = "images/btns/btn_optional_select_on.png";

// What the factory below gives the check before the screen is made.
struct Question {
    std::vector<std::string> options;
    // True gives radio rows, where one choice replaces another, and makes next ask for a choice.
    // False gives switch rows that toggle independently, and next passes without any.
    bool isOptionRequired = false;
    // Fewer answers than options, as a faulty request could leave them.
    size_t missingAnswers = 0;
};
// The factory is handed over as a plain function that receives nothing but the check, so the
// test's wishes reach it through this variable. It outlives a single test and has to be reset
// after each one.
Question question;

// Fills the check before createScene() gets it. The answers list has one false per option less the
// missing ones: two options with one missing give a list of length 1. The missing count must not
// exceed the number of options, because the unsigned subtraction would wrap to a huge size.
engine::Scene* createQuestion(DeviceCheckObject* shown) {
    shown->options = question.options;
    shown->isOptionRequired = question.isOptionRequired;
    shown->optionAnswers.assign(question.options.size() - question.missingAnswers, false);
    return AppearanceViewController::createScene(shown);
}

class AppearanceViewControllerTest : public CheckScreenFixture {
protected:
    void TearDown() override {
        // Without this reset, a missingAnswers set by one test would shorten the answers list of
        // the next, since start() does not touch that field.
        question = {};
        CheckScreenFixture::TearDown();
    }

    // Stores the question first, because the factory reads it while the screen is being started. A
    // test that wants missing answers sets them before calling this. Calling it again in the same
    // test replaces shown, so pointers to rows of the earlier screen should not be used
    // afterwards.
    AppearanceViewController* start(std::vector<std::string> options, bool isOptionRequired,
                                    int seconds = 20) {
        question.options = std::move(options);
        question.isOptionRequired = isOptionRequired;
        shown = startScreen<AppearanceViewController>(DEVICE_CHECK_APPEARANCE, seconds,
                                                      &createQuestion);
        return shown;
    }
    // The shown item of that option, or null.
    SelectorItemView* itemOf(const std::string& option) const {
        // The cast is sound because the predicate accepts nothing but a SelectorItemView. Items
        // without a selector object are passed over before their title is read.
        return static_cast<SelectorItemView*>(shown->findNode([&](engine::Node* node) {
            auto* item = dynamic_cast<SelectorItemView*>(node);
            return item && item->isVisibleOnStage() && item->getSelectorObject() &&
                   item->getSelectorObject()->title == option;
        }));
    }
    bool tapOption(const std::string& option) const {
        SelectorItemView* item = itemOf(option);
        if (!item) {
            return false;
        }
        item->tapButton();
        return true;
    }
    bool tapNext() const {
        engine::Sprite* nextButton = findSprite(shown, NEXT_IMAGE);
        if (!nextButton || !nextButton->isVisibleOnStage()) {
            return false;
        }
        // The image is drawn inside the button, so the tap goes to the sprite's parent.
        tapNode(nextButton->getParent());
        return true;
    }

    AppearanceViewController* shown = nullptr;
};

TEST_F(AppearanceViewControllerTest, RadioRowsKeepExactlyTheLastChoice) {
    ASSERT_NE(start({"scratches", "dents", "cracks"}, true), nullptr);
    struct Case {
        const char* tapped;
        std::vector<bool> answers;
        const char* reason;
    };
    // The cases run on one screen and build on each other: "cracks" has to clear the answer that
    // "scratches" set, and its second tap must not switch it off as a switch row would.
    const Case cases[] = {
        {"scratches", {true, false, false}, "a first choice"},
        {"cracks", {false, false, true}, "another row takes the choice over"},
        {"cracks", {false, false, true}, "the chosen row tapped again stays chosen"},
        {"dents", {false, true, false}, "and over again"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        ASSERT_TRUE(tapOption(current.tapped));
        EXPECT_EQ(check->optionAnswers, current.answers);
        EXPECT_TRUE(itemOf(current.tapped)->getSelectorObject()->isOn);
        EXPECT_NE(findSprite(itemOf(current.tapped), RADIO_ON_IMAGE), nullptr);
    }
    // Choosing a row records an answer but gives no verdict; that takes next or the end of the
    // countdown.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
}

TEST_F(AppearanceViewControllerTest, SwitchRowsToggleOnTheirOwn) {
    ASSERT_NE(start({"scratches", "dents", "cracks"}, false), nullptr);
    ASSERT_TRUE(tapOption("scratches"));
    ASSERT_TRUE(tapOption("cracks"));
    EXPECT_EQ(check->optionAnswers, (std::vector<bool>{true, false, true}));
    ASSERT_TRUE(tapOption("scratches"));
    EXPECT_EQ(check->optionAnswers, (std::vector<bool>{false, false, true}));
}

// What counts at the end is whether a row was touched, not what the answers say: "dents" tapped
// twice leaves both answers false and still passes. With a limit of 2 seconds the state is
// unchanged at 2.5 and decided by 3.5, so the verdict comes after zero has been shown for a while,
// not on reaching it.
TEST_F(AppearanceViewControllerTest, CountdownEndPassesOnlyAfterARowWasTouched) {
    struct Case {
        std::vector<const char*> taps;
        bool isOptionRequired;
        ENUM_DEVICE_CHECK_STATE expected;
        const char* reason;
    };
    const Case cases[] = {
        {{}, false, DEVICE_CHECK_STATE_FAILED, "no row touched"},
        {{"dents", "dents"},
         false,
         DEVICE_CHECK_STATE_PASSED,
         "a switch turned on and off again was still touched"},
        {{"dents"}, true, DEVICE_CHECK_STATE_PASSED, "a radio choice"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        ASSERT_NE(start({"scratches", "dents"}, current.isOptionRequired, 2), nullptr);
        for (const char* option : current.taps) {
            ASSERT_TRUE(tapOption(option));
        }
        stepFor(2.5);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        stepFor(1);
        EXPECT_EQ(check->state, current.expected);
        // The verdict is set before the flow moves on, so one more frame runs before the handover
        // is looked for.
        step(FRAME);
        EXPECT_TRUE(hasHandedOver());
    }
}

// Unlike the countdown, next passes an untouched question as long as no choice is required. A
// required choice with an empty list can never be met, so next keeps showing the reminder there.
TEST_F(AppearanceViewControllerTest, GuidedNextPassesWithWhatTheQuestionNeeds) {
    struct Case {
        bool isOptionRequired;
        std::vector<std::string> options;
        std::vector<const char*> taps;
        bool passes;
        const char* reason;
    };
    const Case cases[] = {
        {false, {"scratches", "dents"}, {}, true, "no choice needed"},
        {false, {}, {}, true, "no options and no choice needed"},
        {true, {"scratches", "dents"}, {"dents"}, true, "a required choice made"},
        {true, {"scratches", "dents"}, {}, false, "a required choice missing"},
        {true, {}, {}, false, "no options but a choice required"},
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.reason);
        ASSERT_NE(start(current.options, current.isOptionRequired), nullptr);
        for (const char* option : current.taps) {
            ASSERT_TRUE(tapOption(option));
        }
        ASSERT_TRUE(tapNext());
        EXPECT_EQ(check->state,
                  current.passes ? DEVICE_CHECK_STATE_PASSED : DEVICE_CHECK_STATE_UNTESTED);
        // The popup and the pass exclude each other: a refused next opens the reminder and leaves
        // the check untested.
        EXPECT_EQ(ZyPopup::getInstance()->isShowing, !current.passes);
    }
}

TEST_F(AppearanceViewControllerTest, CountdownStandsStillWhileTheReminderIsOpen) {
    ASSERT_NE(start({"scratches", "dents"}, true, 10), nullptr);
    stepFor(3);
    ASSERT_EQ(check->secondsLeft, 7);
    ASSERT_TRUE(tapNext());
    EXPECT_TRUE(findShownLabel(shown, "Please select an option.") != nullptr);
    // Twenty seconds is well past the 7 that are left, so a countdown that ran on behind the popup
    // would have ended the check here.
    stepFor(20);
    EXPECT_EQ(check->secondsLeft, 7);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);

    ZyPopup::getInstance()->tapCancel();
    // Counting resumes from 7 after the cancel: at 7.5 seconds the check is still open, at 8.5 it
    // has failed, because no row was touched.
    stepFor(7.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(AppearanceViewControllerTest, ButtonsOutsideGuidedMode) {
    settings->isGuidedMode = false;
    ASSERT_NE(start({"scratches"}, false), nullptr);
    EXPECT_FALSE(tapNext());
    ASSERT_TRUE(tapButton("Pause 20"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    // Longer than the 20-second limit, to prove that the pause holds the countdown.
    stepFor(30);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    ASSERT_TRUE(tapButton("Failed"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    step(FRAME);
    EXPECT_TRUE(hasHandedOver());

    ASSERT_NE(start({"scratches"}, false), nullptr);
    ASSERT_TRUE(tapOption("scratches"));
    ASSERT_TRUE(tapButton("Skip"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
}

TEST_F(AppearanceViewControllerTest, GuidedModeHidesTheBottomBarAndShowsTheTimeLeft) {
    ASSERT_NE(start({"scratches"}, false), nullptr);
    EXPECT_EQ(findShownLabel(shown, "Skip"), nullptr);
    EXPECT_EQ(findShownLabel(shown, "Failed"), nullptr);
    EXPECT_NE(findShownLabel(shown, "Time left: 20"), nullptr);
    stepFor(2);
    EXPECT_NE(findShownLabel(shown, "Time left: 18"), nullptr);
}

TEST_F(AppearanceViewControllerTest, NothingStartsByItselfAndTheStateStaysAsFound) {
    // The fixture's check runs in an automatic test.
    ASSERT_NE(start({"scratches"}, true), nullptr);
    stepFor(5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    ASSERT_TRUE(tapOption("scratches"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
}

TEST_F(AppearanceViewControllerTest, OptionsReadFromTheTopDown) {
    ASSERT_NE(start({"scratches", "dents", "cracks"}, false), nullptr);
    // A missing row gives 0. The last comparison with 0 therefore keeps a missing "cracks" from
    // passing as simply the lowest row.
    const auto heightOf = [&](const char* option) {
        SelectorItemView* item = itemOf(option);
        return item ? worldCentre(item).y : 0.0f;
    };
    EXPECT_GT(heightOf("scratches"), heightOf("dents"));
    EXPECT_GT(heightOf("dents"), heightOf("cracks"));
    EXPECT_GT(heightOf("cracks"), 0);
}

TEST_F(AppearanceViewControllerTest, AnswersBeyondTheListAreNotWritten) {
    // Two options now share a one-entry answers list, so "dents" at index 1 has no place in it.
    // The taps go outside, inside and outside again: the last one still clears the entry of
    // "scratches", which leaves a single false.
    question.missingAnswers = 1;
    ASSERT_NE(start({"scratches", "dents"}, true), nullptr);
    ASSERT_TRUE(tapOption("dents"));
    ASSERT_TRUE(tapOption("scratches"));
    ASSERT_TRUE(tapOption("dents"));
    EXPECT_EQ(check->optionAnswers, std::vector<bool>{false});
}

TEST_F(AppearanceViewControllerTest, ARowReusedForAnotherOptionIsDrawnFromItsOwnChoice) {
    std::vector<std::string> options;
    // Twelve rows are meant to be more than the list shows at once, so that scrolling makes it
    // reuse row views.
    for (int index = 0; index < 12; ++index) {
        options.push_back("option" + std::to_string(index));
    }
    ASSERT_NE(start(options, true), nullptr);
    SelectorItemView* item = itemOf("option0");
    ASSERT_NE(item, nullptr);
    item->tapButton();
    ASSERT_TRUE(item->getSelectorObject()->isOn);

    // Scrolled to the bottom of the list, the row that showed the first option shows another.
    auto* table = static_cast<engine::ui::TableView*>(shown->findNode(
        [](engine::Node* node) { return dynamic_cast<engine::ui::TableView*>(node) != nullptr; }));
    ASSERT_NE(table, nullptr);
    // Offset zero shows the end of the list. The item pointer is kept across the scroll on
    // purpose, and the assertions below make sure that the same view now carries another option.
    table->setContentOffset(engine::Vec2(0, 0));
    SelectorObject* reshown = item->getSelectorObject();
    ASSERT_NE(reshown->title, "option0");
    ASSERT_TRUE(item->isVisibleOnStage());

    item->tapButton();

    EXPECT_TRUE(reshown->isOn);
    EXPECT_NE(findSprite(item, RADIO_ON_IMAGE), nullptr);
    std::vector<bool> answers(12, false);
    // The index is read from the title after the six letters of "option", so "option11" gives 11.
    // Just that entry may be true, since the radio choice has to move away from the first option.
    answers[static_cast<size_t>(std::stoi(reshown->title.substr(6)))] = true;
    EXPECT_EQ(check->optionAnswers, answers);
}

TEST_F(AppearanceViewControllerTest, FinishedCheckIgnoresFurtherVerdicts) {
    ASSERT_NE(start({"scratches"}, true), nullptr);
    ASSERT_TRUE(tapOption("scratches"));
    ASSERT_TRUE(tapNext());
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);

    // These calls go straight to the screen, as the buttons may no longer be reachable once it has
    // handed over. Neither they nor the 25 seconds, longer than the limit, may change the verdict
    // or the scene stack.
    shown->failChecking();
    shown->skipChecking();
    shown->pauseChecking();
    shown->tapNext();
    stepFor(25);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

TEST_F(AppearanceViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    AppearanceViewController::registerScreen();
    // The reference keeps the scene alive while its screen is looked up; registration has to come
    // first for the flow to know which screen to open.
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_APPEARANCE);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<AppearanceViewController>(scene.get()), nullptr);
}

TEST_F(AppearanceViewControllerTest, EveryImageOfTheScreenIsShipped) {
    for (const char* image : {NEXT_IMAGE, RADIO_ON_IMAGE, "images/btns/btn_fail_round.png",
                              "images/icos/ico_appearance.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
