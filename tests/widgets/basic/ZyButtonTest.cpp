/*
 * Checks when a button calls its callback, when it swallows a touch, and how its colour reaches
 * the fill. The fixture places one button at a known corner, counts callback calls in taps and
 * relies on the catcher behind it for touches that got through. Touches go through the engine's
 * dispatcher, while tapButtonMain is also called directly to reach the tap handling without a
 * touch. Some callbacks change or remove the button that is calling them.
 */
#include "widgets/ZyButton.h"

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "platform/engine/Layer.h"

namespace {

using engine::Vec2;

// The area spans x 100 to 250 and y 200 to 280: a button is placed by its lower-left corner.
constexpr Vec2 CORNER{100, 200};
constexpr engine::Size AREA{150, 80};
// The centre of the area: 100 + 150 / 2 and 200 + 80 / 2. The two outside points lie one unit
// beyond its left and upper edges.
constexpr Vec2 INSIDE{175, 240};
constexpr Vec2 INSIDE_NEAR_CORNER{101, 201};
constexpr Vec2 LEFT_OF_AREA{99, 240};
constexpr Vec2 ABOVE_AREA{175, 281};

class ZyButtonTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        button = ZyButton::create(AREA);
        ASSERT_NE(button, nullptr);
        button->setPosition(CORNER);
        button->callbackTap = [this] { ++taps; };
        scene->addChild(button);
    }

    // Puts `other` where the fixture's button was.
    void replaceButton(ZyButton* other) {
        button->removeFromParent();
        other->setPosition(CORNER);
        scene->addChild(other);
        button = other;
    }

    ZyButton* button = nullptr;
    int taps = 0;
};

TEST_F(ZyButtonTest, ActsOnlyOnATouchLiftedInsideItsArea) {
    struct Case {
        Vec2 down;
        Vec2 up;
        int taps;
        int touchesBelow;
        const char* reason;
    };
    const Case cases[] = {
        {INSIDE, INSIDE, 1, 0, "a tap inside"},
        {INSIDE_NEAR_CORNER, INSIDE_NEAR_CORNER, 1, 0, "the position is the lower-left corner"},
        {INSIDE, ABOVE_AREA, 0, 0, "lifted outside: nothing, and still swallowed"},
        {INSIDE, LEFT_OF_AREA, 0, 0, "lifted on the other side"},
        {LEFT_OF_AREA, INSIDE, 0, 1, "put down outside: it belongs to what is below"},
        {ABOVE_AREA, ABOVE_AREA, 0, 1, "a tap just outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // One button serves all the cases, so both counts start again for each.
        taps = 0;
        touchesBelow = 0;
        touch(c.down, c.up);
        EXPECT_EQ(taps, c.taps);
        EXPECT_EQ(touchesBelow, c.touchesBelow);
    }
}

TEST_F(ZyButtonTest, ACancelledTouchCallsNothing) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->injectTouch(engine::TouchPhase::BEGAN, TOUCH_ID, INSIDE);
    // The touch is cancelled at a point inside the area, so only the phase, not the position, can
    // keep the callback from running.
    dispatcher->injectTouch(engine::TouchPhase::CANCELLED, TOUCH_ID, INSIDE);
    EXPECT_EQ(taps, 0);
}

TEST_F(ZyButtonTest, ADisabledButtonCallsNothingButStillAbsorbsTheTouch) {
    button->setTouchEnabled(false);
    tap(INSIDE);
    button->tapButtonMain();
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(touchesBelow, 0);

    button->setTouchEnabled(true);
    tap(INSIDE);
    button->tapButtonMain();
    // One call from the touch and one from the direct call; the disabled attempts before added
    // none.
    EXPECT_EQ(taps, 2);
}

TEST_F(ZyButtonTest, AHiddenButtonLetsTouchesThrough) {
    button->setVisible(false);
    tap(INSIDE);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(touchesBelow, 1);
}

TEST_F(ZyButtonTest, WithoutACallbackTapsDoNothing) {
    for (const bool isReleased : {false, true}) {
        SCOPED_TRACE(isReleased ? "emptied by releaseAll" : "never assigned");
        ZyButton* other = ZyButton::create(AREA);
        ASSERT_NE(other, nullptr);
        if (isReleased) {
            // The callback is set first, so that a count of 0 later shows releaseAll really
            // dropped it.
            other->callbackTap = [this] { ++taps; };
            other->releaseAll();
        }
        replaceButton(other);

        tap(INSIDE);
        other->tapButtonMain();
        EXPECT_EQ(taps, 0);
        EXPECT_EQ(touchesBelow, 0);
    }
}

TEST_F(ZyButtonTest, ACallbackMayReplaceItself) {
    int replacementTaps = 0;
    button->callbackTap = [&] {
        ++taps;
        // The assignment replaces the very function that is running, so the button has to keep
        // that function alive until it returns. The second tap then reaches only the replacement.
        button->callbackTap = [&] { ++replacementTaps; };
    };
    tap(INSIDE);
    tap(INSIDE);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(replacementTaps, 1);
}

TEST_F(ZyButtonTest, ACallbackMayRemoveTheButton) {
    button->callbackTap = [this] {
        ++taps;
        button->removeFromParent();
        // This line still reads the captured pointer to the fixture after the button has been
        // removed, so the running callback must outlive its place in the button.
        button = nullptr;
    };
    step(0);  // The scene now holds the only reference, which the callback gives up.
    tap(INSIDE);
    EXPECT_EQ(taps, 1);
    // The first tap was swallowed, so this one alone brings the count below to 1.
    tap(INSIDE);
    EXPECT_EQ(touchesBelow, 1) << "the area is gone";
}

TEST_F(ZyButtonTest, IsInvisibleUntilGivenAFillAcrossItsWholeArea) {
    // The search matches on the type, which makes the static cast valid; a null result stays null
    // and fails the assertion.
    auto* fill = static_cast<engine::LayerColor*>(button->findNode(
        [](engine::Node* node) { return dynamic_cast<engine::LayerColor*>(node) != nullptr; }));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getOpacity(), 0);
    EXPECT_EQ(fill->getContentSize(), AREA);

    // The colour is split: red, green and blue become the fill's colour, and the fourth value its
    // opacity.
    button->setColor({76, 190, 57, 128});
    EXPECT_EQ(fill->getColor(), (engine::Color3B{76, 190, 57}));
    EXPECT_EQ(fill->getOpacity(), 128);
    EXPECT_EQ(button->getColor(), engine::Color4B(76, 190, 57, 128));
}

TEST_F(ZyButtonTest, IsFirstEnterUntilItFirstJoinsARunningScene) {
    ZyButton* other = ZyButton::create(AREA);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->isFirstEnter);
    // The scene is already running, so the flag changes within addChild and no step is needed.
    scene->addChild(other);
    EXPECT_FALSE(other->isFirstEnter);
}

}  // namespace
