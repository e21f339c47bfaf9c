/*
 * Types into and taps on a text box on a live screen, and checks when the keyboard opens, what the
 * owner's callbacks are told and how the text is laid out. Setup finds the engine text field
 * inside the box, and the tests compare it with the field the keyboard is attached to. Tap, attach
 * and detach callbacks add to one shared list, so the tests can check their order too. Typing goes
 * through the keyboard object, which reaches the box only while its field is attached.
 */
#include "widgets/ZyTextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitFixture.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/ui/InputMethod.h"
#include "platform/engine/ui/TextField.h"

namespace {

using engine::Vec2;
using engine::ui::InputMethod;

// The box spans x 100 to 400 and y 500 to 560: it is placed by its lower-left corner.
constexpr Vec2 CORNER{100, 500};
constexpr engine::Size BOX{300, 60};
// The middle of the box. OUTSIDE has the same x but lies 140 above the top edge.
constexpr Vec2 INSIDE{250, 530};
constexpr Vec2 OUTSIDE{250, 700};
constexpr const char* PLACEHOLDER = "Your name";

class ZyTextFieldTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        screen = runScreen();
        ASSERT_NE(screen, nullptr);
        catchTouchesBelow(screen);
        box = ZyTextField::create(BOX, PLACEHOLDER, "sans-serif", 30);
        ASSERT_NE(box, nullptr);
        box->setPosition(CORNER);
        box->callbackTap = [this] { events.push_back("tap"); };
        box->callbackAttach = [this] { events.push_back("attach"); };
        box->callbackDetach = [this] { events.push_back("detach"); };
        screen->addChild(box);
        field = findIn<engine::ui::TextField>(box);
        ASSERT_NE(field, nullptr);
    }

    static InputMethod* keyboard() { return InputMethod::getInstance(); }

    BaseViewController* screen = nullptr;
    ZyTextField* box = nullptr;
    // Belongs to the box's node tree; this raw pointer does not keep it alive.
    engine::ui::TextField* field = nullptr;
    std::vector<std::string> events;
};

TEST_F(ZyTextFieldTest, ATapOpensTheKeyboardAndATouchEndingElsewhereClosesIt) {
    tap(INSIDE);
    EXPECT_EQ(keyboard()->getAttachedField(), field);
    // The keyboard attaches before the tap is reported, so an owner's tap callback already finds
    // it open.
    EXPECT_EQ(events, (std::vector<std::string>{"attach", "tap"}));
    EXPECT_TRUE(hasClicked());

    tap(INSIDE);
    EXPECT_EQ(keyboard()->getAttachedField(), field) << "a second tap keeps it open";
    EXPECT_EQ(events.back(), "tap");

    events.clear();
    // The touch starts at x 250 and ends at x 290, both off the box. The end point less the corner
    // gives (190, 200) as the box's last touch location.
    touch(OUTSIDE, {OUTSIDE.x + 40, OUTSIDE.y});
    EXPECT_EQ(keyboard()->getAttachedField(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"detach"}));
    EXPECT_EQ(box->lastTouchLocation, Vec2(OUTSIDE.x + 40 - CORNER.x, OUTSIDE.y - CORNER.y))
        << "where the touch ended, in the box's coordinates";
    EXPECT_EQ(touchesBelow, 1) << "the touch is not taken from what lies below";
}

TEST_F(ZyTextFieldTest, TheOwnerDecidesOnEveryInsertionAndDeletion) {
    std::vector<std::string> asked;
    std::vector<size_t> lengths;
    bool isRefusing = false;
    // The answer is read through a reference, so each case can switch it without setting new
    // callbacks. Returning true refuses the change.
    box->callbackInsertText = [&](const char* text, size_t length) {
        asked.emplace_back(text, length);
        lengths.push_back(length);
        return isRefusing;
    };
    box->callbackDeleteBackward = [&](const char* text, size_t length) {
        asked.emplace_back("delete " + std::string(text, length));
        lengths.push_back(length);
        return isRefusing;
    };
    // Opens the keyboard by a direct call instead of a touch.
    box->tapButtonMain();
    ASSERT_EQ(keyboard()->getAttachedField(), field);

    struct Case {
        bool isDeletion;
        std::string typed;
        bool refuse;
        std::string asked;
        size_t length;
        std::string text;
        const char* reason;
    };
    // The cases run on one field and each starts from the text the one before left, so their order
    // matters. The two bytes C3 A9 are one UTF-8 character: it is reported with length 2, and one
    // accepted deletion takes both bytes.
    const Case cases[] = {
        {false, "Ab", false, "Ab", 2, "Ab", "accepted"},
        {false, "7", true, "7", 1, "Ab", "refused"},
        {false, "\xC3\xA9", false, "\xC3\xA9", 2, "Ab\xC3\xA9", "the length is in bytes"},
        {true, "", true, "delete \xC3\xA9", 2, "Ab\xC3\xA9", "a refused deletion"},
        {true, "", false, "delete \xC3\xA9", 2, "Ab", "the whole last character goes"},
        {true, "", false, "delete b", 1, "A", "one more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        asked.clear();
        lengths.clear();
        isRefusing = c.refuse;
        if (c.isDeletion) {
            keyboard()->deleteBackward();
        } else {
            keyboard()->insertText(c.typed);
        }
        EXPECT_EQ(asked, (std::vector<std::string>{c.asked}));
        EXPECT_EQ(lengths, (std::vector<size_t>{c.length}));
        EXPECT_EQ(field->getString(), c.text);
    }
}

TEST_F(ZyTextFieldTest, RefusingEveryInsertionKeepsTheFieldEmpty) {
    box->callbackInsertText = [](const char*, size_t) { return true; };
    tap(INSIDE);
    for (const char* typed : {"a", "Hello", "1", " "}) {
        keyboard()->insertText(typed);
    }
    EXPECT_EQ(field->getString(), "");
    // The qualified call reads the string the label draws, while the field's own getString gives
    // only what was entered.
    EXPECT_EQ(field->Label::getString(), PLACEHOLDER) << "the placeholder still shows";

    box->callbackInsertText = nullptr;
    keyboard()->insertText("ok");
    EXPECT_EQ(field->getString(), "ok") << "without a callback everything is accepted";
}

TEST_F(ZyTextFieldTest, ADisabledBoxIgnoresTapsAndOneWithoutKeyboardOnlyReportsThem) {
    box->isTouchEnabled = false;
    tap(INSIDE);
    // The direct call must respect the switch just as the touch does.
    box->tapButtonMain();
    EXPECT_EQ(keyboard()->getAttachedField(), nullptr);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(hasClicked());
    EXPECT_EQ(touchesBelow, 0) << "the area still absorbs the touch";

    box->isTouchEnabled = true;
    // Keeps the tap callback but leaves the keyboard shut, so "tap" is recorded without an
    // "attach".
    box->isKeyboardOnTap = false;
    tap(INSIDE);
    EXPECT_EQ(keyboard()->getAttachedField(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"tap"}));

    box->releaseAll();
    tap(INSIDE);
    // The count stays at the one tap recorded before the callbacks were emptied.
    EXPECT_EQ(events.size(), 1u) << "releaseAll empties the tap callback";
}

TEST_F(ZyTextFieldTest, TheTextStartsAtTheLeftMarginWhateverAnchorIsAsked) {
    box->setAnchorPoint({1, 1});
    box->setMarginLeft(20);
    EXPECT_EQ(box->getAnchorPoint(), Vec2(0, 0)) << "the box keeps its lower-left anchor";
    EXPECT_EQ(field->getAnchorPoint(), Vec2(0, 0.5f));
    // The field's left edge at half its height, expected at (120, 530): the corner's x plus the
    // margin of 20, and the middle of the 60 high box.
    const Vec2 textLeft = field->convertToWorldSpace({0, field->getContentSize().height / 2});
    EXPECT_EQ(textLeft, Vec2(CORNER.x + 20, CORNER.y + BOX.height / 2));
    // The margin is taken off the width, which leaves 280 by 60.
    EXPECT_EQ(field->getContentSize(), engine::Size(BOX.width - 20, BOX.height));

    field->setString("A name far too long to fit into the box at its size");
    EXPECT_LT(field->getRenderingFontSize(), 30) << "too long a text shrinks";
}

TEST_F(ZyTextFieldTest, ABoxThatGoesAwayClosesTheKeyboardEvenIfItsFieldLivesOn) {
    // Records any insertion that still reaches this callback after the box is gone.
    box->callbackInsertText = [this](const char*, size_t) {
        events.push_back("insert");
        return false;
    };
    tap(INSIDE);
    ASSERT_EQ(keyboard()->getAttachedField(), field);
    // Keeps the field alive past its box, so the keyboard can't be closed merely by the field's
    // own destruction.
    engine::RefPtr<engine::ui::TextField> outlivingField(field);
    box->removeFromParent();
    box = nullptr;
    step(0);
    EXPECT_EQ(keyboard()->getAttachedField(), nullptr);
    // Drops what the tap and the removal recorded, so that only a late insertion could fill the
    // list again.
    events.clear();
    keyboard()->insertText("x");
    EXPECT_TRUE(events.empty());
}

}  // namespace
