/*
 * Tests the error box that an owner creates, adds to its own screen and shows in one of three
 * forms. SetUp puts one box on a fresh HostScreen and gives it recording callbacks, and the tests
 * show it, tap it through PARTS and compare answers with what the form allows. Most tests show the
 * same box several times, because a later show must not inherit the button places, title size,
 * scroll position or message of an earlier one. Positions are compared in world coordinates, so
 * labels inside the scroll view and parts outside it can be measured against each other.
 */
#include "widgets/ZyErrorPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupFixture.h"
#include "platform/engine/ui/ScrollView.h"

namespace {

using engine::Vec2;

constexpr const char* TITLE = "error";
constexpr const char* MESSAGE = "The result file could not be written.";
constexpr const char* CANCEL_IMAGE = "ZyErrorPopup/zyerrorpopupCancel.png";
constexpr const char* OK_IMAGE = "ZyErrorPopup/zyerrorpopupOk.png";
constexpr const char* BOX_IMAGE = "ZyErrorPopup/zyerrorpopupBg.png";
// The owners put the box above their content.
constexpr int OWNER_Z_ORDER = 2;
constexpr float TITLE_FONT_SIZE = 30;
constexpr float MESSAGE_VIEW_HEIGHT = 230;

enum class Form { INFORMATION, QUESTION, NOTICE };

// A message of `lines` numbered lines.
std::string linesOfText(int lines) {
    std::string text;
    for (int line = 1; line <= lines; ++line) {
        text += (line > 1 ? "\nline " : "line ") + std::to_string(line);
    }
    return text;
}

// The message area scrolls and takes its own touches, so the box is tapped on its title.
const BoxParts PARTS{OK_IMAGE, CANCEL_IMAGE,
                     [](engine::Node* box) -> engine::Node* { return findLabel(box, TITLE); }};

class ZyErrorPopupTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        screen = pushScreen();
        ASSERT_NE(screen, nullptr);
        box = ZyErrorPopup::create();
        ASSERT_NE(box, nullptr);
        // As its child the box is held by the screen, so the raw pointer stays good for as long as
        // the screen does.
        screen->addChild(box, OWNER_Z_ORDER);
        // Once is enough: the box keeps its callbacks when it hides and when it is shown again.
        recordAnswers(box);
    }

    void showIn(Form form, const std::string& message, bool leftAligned = false) {
        switch (form) {
            case Form::INFORMATION:
                box->show(TITLE, message, leftAligned);
                break;
            case Form::QUESTION:
                box->showWithOptions(TITLE, message, leftAligned);
                break;
            case Form::NOTICE:
                box->showWithOneOption(TITLE, message, leftAligned);
                break;
        }
    }

    void tapAt(Target target) const { tapOn(box, PARTS, target); }

    engine::ui::ScrollView* scrollView() const {
        // The predicate accepts nothing but scroll views, so the cast is right for whatever is
        // found; without one the result is null.
        return static_cast<engine::ui::ScrollView*>(box->findNode([](engine::Node* node) {
            return dynamic_cast<engine::ui::ScrollView*>(node) != nullptr;
        }));
    }

    // The world y of a label's top edge, and of the scroll view's window's top.
    static float topOf(const engine::Label* label) {
        // A node's origin is its lower left corner with y growing upwards, so its height is the y
        // of its top edge. The conversion includes the scroll offset.
        return label->convertToWorldSpace({0, label->getContentSize().height}).y;
    }
    // Uses the window's fixed height, since the scroll view's content size is the height of the
    // text and would give the top of the text instead.
    float viewTop() const { return scrollView()->convertToWorldSpace({0, MESSAGE_VIEW_HEIGHT}).y; }

    HostScreen* screen = nullptr;
    ZyErrorPopup* box = nullptr;
};

TEST_F(ZyErrorPopupTest, EachFormAnswersOnlyThroughItsOwnControls) {
    struct Case {
        Form form;
        Target target;
        std::vector<std::string> answers;
        bool isShowingAfter;
        const char* reason;
    };
    const Case cases[] = {
        {Form::INFORMATION, Target::DIMMED_CORNER, {"dismiss"}, false, "closes on the dim"},
        {Form::INFORMATION, Target::BOX, {"dismiss"}, false, "and on the box"},
        {Form::QUESTION, Target::OK, {"ok"}, false, "OK retries"},
        {Form::QUESTION, Target::CANCEL, {"cancel"}, false, "Cancel gives up"},
        {Form::QUESTION, Target::DIMMED_CORNER, {}, true, "a question ignores the dim"},
        {Form::QUESTION, Target::BOX, {}, true, "and the box"},
        {Form::NOTICE, Target::CANCEL, {"cancel"}, false, "the notice's one button"},
        {Form::NOTICE, Target::DIMMED_CORNER, {}, true, "a notice ignores the dim"},
    };
    // The rows share one box and one screen, so the answers and the touch count are cleared before
    // each tap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        showIn(c.form, MESSAGE);
        answers.clear();
        screen->touchesReached = 0;

        tapAt(c.target);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(box->isShowing, c.isShowingAfter);
        EXPECT_EQ(box->isVisible(), c.isShowingAfter);
        EXPECT_EQ(screen->touchesReached, 0) << "the box swallows every tap";
        // A question or notice tapped beside its buttons is still open here and is closed for the
        // next row.
        box->hide();
    }
}

TEST_F(ZyErrorPopupTest, TheNoticeCentresCancelAndTheQuestionSplitsTheButtonsAgain) {
    struct Case {
        Form form;
        bool isOkShown;
        // Cancel's and OK's centres from the box's centre, in box widths.
        float cancelOffset;
        float okOffset;
        const char* reason;
    };
    // Cancel at 169 and OK at 339 in a box of 508 units.
    const Case cases[] = {
        {Form::QUESTION, true, (169.f - 254) / 508, (339.f - 254) / 508, "both, split"},
        {Form::NOTICE, false, 0, 0, "Cancel alone, centred"},
        {Form::QUESTION, true, (169.f - 254) / 508, (339.f - 254) / 508, "both again"},
    };
    // The question comes both before and after the notice, so the last row fails if Cancel stays
    // centred or OK stays hidden.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        showIn(c.form, MESSAGE);
        engine::Sprite* background = findSprite(box, BOX_IMAGE);
        const float boxWidth = background->getBoundingBox().size.width;
        const float boxCentreX = worldCentre(background).x;
        engine::ui::Button* ok = findButton(box, OK_IMAGE);
        // Cancel is visible in both forms, so its place is checked in every row. In the question
        // it lies (169 - 254) / 508, about 0.167 of the box width, left of the centre, and OK lies
        // as far to the right.
        EXPECT_NEAR(worldCentre(findButton(box, CANCEL_IMAGE)).x,
                    boxCentreX + c.cancelOffset * boxWidth, 0.01f);
        EXPECT_EQ(ok->isVisible(), c.isOkShown);
        if (c.isOkShown) {
            EXPECT_NEAR(worldCentre(ok).x, boxCentreX + c.okOffset * boxWidth, 0.01f);
        }
    }
}

TEST_F(ZyErrorPopupTest, KeepsItsCallbacksSoARetryThatFailsAgainShowsItAgain) {
    int attempts = 0;
    // Replaces the recorder for OK, so the taps are counted in attempts and not in answers.
    box->callbackOk = [&] {
        ++attempts;
        EXPECT_FALSE(box->isShowing) << "hidden before the callback";
        EXPECT_TRUE(hasClicked()) << "the tap sound comes first";
        box->showWithOptions(TITLE, MESSAGE, false);
    };
    box->showWithOptions(TITLE, MESSAGE, false);
    tapAt(Target::OK);
    // Still open although the tap hid it: the box hides first and calls back second, so the show
    // inside the callback has the last word.
    EXPECT_TRUE(box->isShowing);

    // Leaving the scene graph and coming back keeps the box and its callbacks.
    pushScreen();
    popScreen();
    EXPECT_EQ(box->getParent(), screen);
    EXPECT_TRUE(box->isShowing);
    tapAt(Target::OK);
    // One tap before the other screen was pushed and one after it was popped; a callback lost on
    // the way would leave this at 1.
    EXPECT_EQ(attempts, 2);
    EXPECT_TRUE(box->isVisible());
}

TEST_F(ZyErrorPopupTest, ATooLongTitleShrinksToOneLineAndTheNextStartsAtFullSize) {
    const std::string longTitle =
        "The status file for the test station could not be written to the shared folder";
    box->showWithOptions(longTitle, MESSAGE, false);
    const engine::Label* title = findLabel(box, longTitle);
    ASSERT_NE(title, nullptr);
    const float width = title->getDimensions().width;
    // The title's area is 108 units narrower than the box, so 400 in a box 508 wide. It is a fixed
    // width that the text must shrink into.
    EXPECT_NEAR(width, findSprite(box, BOX_IMAGE)->getContentSize().width - 108, 0.01f);
    EXPECT_LT(title->getRenderingFontSize(), TITLE_FONT_SIZE);
    // Measures the title at its shrunken size. Width and height are both compared, because a text
    // that wrapped could fit across and still take two lines.
    const engine::TextExtent line = engine::Label::getTextLayouter().measure(
        title->getFont(), title->getRenderingFontSize(), longTitle, 0);
    EXPECT_LE(line.width, width) << "fits across";
    EXPECT_LE(line.height, title->getDimensions().height) << "on one line";

    // A short title after the long one shows that the smaller size does not stick.
    box->showWithOptions(TITLE, MESSAGE, false);
    ASSERT_NE(findLabel(box, TITLE), nullptr);
    EXPECT_FLOAT_EQ(findLabel(box, TITLE)->getRenderingFontSize(), TITLE_FONT_SIZE);
}

TEST_F(ZyErrorPopupTest, ALongMessageScrollsAndEveryShowStartsAtItsFirstLine) {
    const std::string longMessage = linesOfText(30);
    box->showWithOptions(TITLE, longMessage, false);
    engine::ui::ScrollView* view = scrollView();
    ASSERT_NE(view, nullptr);
    const engine::Label* message = findLabel(box, longMessage);
    ASSERT_NE(message, nullptr);
    EXPECT_FLOAT_EQ(view->getViewSize().height, MESSAGE_VIEW_HEIGHT);
    // Thirty lines must be taller than the window, or the drag below would have nothing to scroll.
    EXPECT_GT(view->getContentSize().height, MESSAGE_VIEW_HEIGHT);
    EXPECT_FLOAT_EQ(view->getContentSize().height, message->getContentSize().height);
    EXPECT_NEAR(topOf(message), viewTop(), 0.01f) << "the first line shows";

    // A finger drags the text up to read on.
    const Vec2 start = view->convertToWorldSpace({100, 60});
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The drag comes in steps, as from a finger: 40 units up, then 120 from the start, and it is
    // released where the last move ended.
    dispatcher->injectTouch(engine::TouchPhase::BEGAN, TOUCH_ID, start);
    dispatcher->injectTouch(engine::TouchPhase::MOVED, TOUCH_ID, start + Vec2(0, 40));
    dispatcher->injectTouch(engine::TouchPhase::MOVED, TOUCH_ID, start + Vec2(0, 120));
    dispatcher->injectTouch(engine::TouchPhase::ENDED, TOUCH_ID, start + Vec2(0, 120));
    // Gives any movement after the release time to settle before the position is read.
    step(1);
    // Asks for more than 50 of the 120 units dragged, so the check does not depend on how much of
    // the drag the view uses up before it begins to scroll.
    EXPECT_GT(topOf(message), viewTop() + 50) << "scrolled on";
    EXPECT_TRUE(box->isShowing) << "a drag on the text is no answer";

    // The same text again, so the return to the top cannot depend on the message having changed.
    // The label found before the drag is read once more, which needs the box to keep it between
    // two centred shows.
    box->showWithOptions(TITLE, longMessage, false);
    EXPECT_NEAR(topOf(message), viewTop(), 0.01f) << "from the first line again";
}

TEST_F(ZyErrorPopupTest, AShortMessageStartsAtTheTopOfItsArea) {
    for (const bool leftAligned : {false, true}) {
        SCOPED_TRACE(leftAligned ? "left-aligned" : "centred");
        box->showWithOptions(TITLE, MESSAGE, leftAligned);
        const engine::Label* message = findLabel(box, MESSAGE);
        ASSERT_NE(message, nullptr);
        // Makes sure that the text leaves part of the area empty; if it filled the area, its top
        // would say nothing about where short texts go.
        EXPECT_LT(message->getContentSize().height, MESSAGE_VIEW_HEIGHT);
        EXPECT_NEAR(topOf(message), viewTop(), 0.01f);
        // Converting the zero point gives the lower left corner, and x is its left edge.
        const float viewLeft = scrollView()->convertToWorldSpace({}).x;
        EXPECT_NEAR(message->convertToWorldSpace({}).x, viewLeft, 0.01f)
            << "both forms span the area's width from its left edge";
        EXPECT_EQ(message->getHorizontalAlignment(),
                  leftAligned ? engine::TextHAlignment::LEFT : engine::TextHAlignment::CENTER);
    }
}

TEST_F(ZyErrorPopupTest, OnlyTheLastMessageShowsWhicheverFormItTakes) {
    struct Case {
        const char* message;
        bool leftAligned;
        const char* reason;
    };
    const Case cases[] = {
        {"first", false, "centred"},
        {"second", true, "left-aligned after centred"},
        {"third", true, "left-aligned again: the earlier label goes"},
        {"fourth", false, "centred after left-aligned"},
    };
    // The order covers each change of form: centred to left-aligned, left-aligned to left-aligned,
    // and back to centred. Sorting the rows would lose some of these.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        box->showWithOptions(TITLE, c.message, c.leftAligned);
        engine::ui::ScrollView* view = scrollView();
        // Counts labels that have text and not all labels, because one that stays in the container
        // emptied shows nothing and is allowed.
        const int withText = countNodes(view->getContainer(), [](engine::Node* node) {
            auto* label = dynamic_cast<engine::Label*>(node);
            return label && !label->getString().empty();
        });
        EXPECT_EQ(withText, 1);
        EXPECT_NE(findLabel(view, c.message), nullptr);
    }
}

TEST_F(ZyErrorPopupTest, TextsAreShownExactlyAsGiven) {
    // Percent signs would be altered or swallowed if a text were used as a format string, so
    // finding the exact texts shows that they are passed on as they are.
    const std::string title = "%s%s%n";
    const std::string message = "Write failed: 100% of %d";
    box->showWithOptions(title, message, false);
    EXPECT_NE(findLabel(box, title), nullptr);
    EXPECT_NE(findLabel(box, message), nullptr);
}

TEST_F(ZyErrorPopupTest, IsMadeHiddenAndHideCallsNothing) {
    // A second box that was never shown, since the fixture's own box could not tell how a new one
    // starts once a test has used it.
    ZyErrorPopup* other = ZyErrorPopup::create();
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->isVisible());
    EXPECT_FALSE(other->isShowing);

    box->showWithOptions(TITLE, MESSAGE, false);
    box->hide();
    EXPECT_FALSE(box->isVisible());
    // All three callbacks have recorders, so an empty list shows that hide from outside counts as
    // no answer.
    EXPECT_TRUE(answers.empty());
    // Shows the box without any of the show forms, and must change the flag and the visibility
    // together.
    box->setShowing(true);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isShowing);
}

}  // namespace
