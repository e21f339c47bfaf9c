/*
 * Checks which touches a button takes, what it reports to its handler and what it lets through to
 * the scene below. Touches are injected into the director's event dispatcher, which offers them to
 * the button and to a counting listener on the scene. Tests compare the recorded events with the
 * expected ones and use the counter to tell a swallowed touch from one that passed by.
 */
#include "platform/engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestImage.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/ScrollView.h"
#include "tests/platform/engine/RunningSceneTest.h"

namespace engine::ui {
namespace {

using Type = Widget::TouchEventType;

struct TouchStep {
    TouchPhase phase;
    Vec2 point;
};

// A 100 x 50 button from a 2 x 2 image, centred at (200, 300): it covers x 150 to 250 and
// y 275 to 325. The scene beneath it counts the touches that reach it.
class ButtonTest : public RunningSceneTest {
protected:
    void SetUp() override {
        RunningSceneTest::SetUp();
        auto* listener = EventListenerTouchOneByOne::create();
        // Counts only the start of a touch, so a whole tap adds one.
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBeneath;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                               scene.get());
    }

    // The position is relative to the parent, so the area given above holds only while the parent
    // sits unmoved at the origin. The installed handler records into events; a test that sets its
    // own handler replaces it.
    Button* addButton(Node* parent) {
        Button* button = Button::create(image.getPath());
        button->setScale(50, 25);
        button->setPosition(200, 300);
        button->addTouchEventListener([this, button](Ref* sender, Type type) {
            EXPECT_EQ(sender, button);
            events.push_back(type);
        });
        parent->addChild(button);
        return button;
    }

    // Sends the steps in order as one touch, so a list should open with BEGAN and close with ENDED
    // or CANCELLED.
    void touch(const std::vector<TouchStep>& steps) {
        for (const TouchStep& step : steps) {
            director->getEventDispatcher()->injectTouch(step.phase, 1, step.point);
        }
    }
    void tap(Vec2 point) { touch({{TouchPhase::BEGAN, point}, {TouchPhase::ENDED, point}}); }

    TestImage image{2, 2};
    std::vector<Type> events;
    int touchesBeneath = 0;
};

TEST_F(ButtonTest, ReportsEndedOnlyForATouchLiftedInside) {
    addButton(scene.get());
    const Vec2 inside(200, 300);
    const Vec2 outside(300, 300);
    struct Case {
        std::vector<TouchStep> steps;
        std::vector<Type> expected;
        const char* reason;
    };
    // Where the touch begins decides whether the button takes it at all, and where it is lifted
    // decides between ENDED and CANCELED. Leaving the area on the way does not matter: (160, 280)
    // lies inside again, so that drag still ends with ENDED. A platform cancel gives CANCELED even
    // inside the area.
    const Case cases[] = {
        {{{TouchPhase::BEGAN, inside}, {TouchPhase::ENDED, {240, 320}}},
         {Type::BEGAN, Type::ENDED},
         "lifted inside"},
        {{{TouchPhase::BEGAN, inside}, {TouchPhase::MOVED, outside}, {TouchPhase::ENDED, outside}},
         {Type::BEGAN, Type::MOVED, Type::CANCELED},
         "lifted outside"},
        {{{TouchPhase::BEGAN, inside},
          {TouchPhase::MOVED, outside},
          {TouchPhase::MOVED, {160, 280}},
          {TouchPhase::ENDED, {160, 280}}},
         {Type::BEGAN, Type::MOVED, Type::MOVED, Type::ENDED},
         "dragged out and back in"},
        {{{TouchPhase::BEGAN, inside}, {TouchPhase::CANCELLED, inside}},
         {Type::BEGAN, Type::CANCELED},
         "cancelled by the platform while inside"},
        {{{TouchPhase::BEGAN, {250, 325}}, {TouchPhase::ENDED, {250, 325}}},
         {Type::BEGAN, Type::ENDED},
         "on the corner, which counts as inside"},
        {{{TouchPhase::BEGAN, {251, 300}},
          {TouchPhase::MOVED, inside},
          {TouchPhase::ENDED, inside}},
         {},
         "began just right of the area"},
        {{{TouchPhase::BEGAN, {200, 326}}, {TouchPhase::ENDED, {200, 326}}},
         {},
         "just above the area"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        events.clear();
        touch(test.steps);
        EXPECT_EQ(events, test.expected);
    }
}

// A button that reports nothing still blocks what lies under it. Being disabled, having touch
// disabled or having no handler changes the events, not the swallowing.
TEST_F(ButtonTest, SwallowsTouchesOnItsAreaInEveryState) {
    struct Case {
        bool hasHandler;
        bool touchEnabled;
        bool enabled;
        std::vector<Type> expected;
        const char* reason;
    };
    const Case cases[] = {
        {true, true, true, {Type::BEGAN, Type::ENDED}, "an active button"},
        {false, true, true, {}, "no handler, like a touch blocker"},
        {true, false, true, {}, "touch disabled"},
        {true, true, false, {}, "disabled"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        Button* button = addButton(scene.get());
        if (!test.hasHandler) {
            button->addTouchEventListener(nullptr);
        }
        button->setTouchEnabled(test.touchEnabled);
        button->setEnabled(test.enabled);
        events.clear();
        touchesBeneath = 0;
        tap({200, 300});
        EXPECT_EQ(events, test.expected);
        EXPECT_EQ(touchesBeneath, 0);
        // Ten points right of the edge at 250, so the touch must reach the scene. This shows that
        // the button blocks its own area only.
        tap({260, 300});
        EXPECT_EQ(touchesBeneath, 1);
        // Otherwise the next case would have two buttons in the same place, and the older one
        // could answer the tap.
        button->removeFromParent();
    }
}

// Unlike a disabled button, one that can't be seen must let the touch through, so the counter has
// to show 1 in each case.
TEST_F(ButtonTest, TakesNoTouchesWhileItOrAnAncestorIsHiddenOrOffStage) {
    struct Case {
        bool hideButton;
        bool hideParent;
        bool parentOnStage;
        const char* reason;
    };
    const Case cases[] = {
        {true, false, true, "button hidden"},
        {false, true, true, "parent hidden"},
        {false, false, false, "parent never added to the scene"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        // Holds the parent for the case in which no scene does.
        RefPtr<Node> parent = Node::create();
        if (test.parentOnStage) {
            scene->addChild(parent.get());
        }
        Button* button = addButton(parent.get());
        button->setVisible(!test.hideButton);
        parent->setVisible(!test.hideParent);
        events.clear();
        touchesBeneath = 0;
        tap({200, 300});
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(touchesBeneath, 1);
        parent->removeFromParent();
    }
}

TEST_F(ButtonTest, MissesWhereAClippingScrollViewHidesIt) {
    // The view shows the lowest 200 points of 600; the button starts 100 points above it.
    ScrollView* scrollView = ScrollView::create({400, 200});
    scrollView->setContentSize({400, 600});
    scrollView->setContentOffset({0, 0});
    scene->addChild(scrollView);
    Button* button = addButton(scrollView);
    // The button covers y 275 to 325 while the view ends at 200, so the tap hits its area but not
    // its visible part.
    tap({200, 300});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(touchesBeneath, 1);

    // Moves the content down by 150, which brings the button's centre from 300 to 150 and into the
    // view.
    scrollView->setContentOffset({0, -150});
    tap({200, 150});
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
    // The point is given as seen on stage. Within the content the button still sits at y 300,
    // where 150 would miss it.
    EXPECT_TRUE(button->hitTest({200, 150}));
}

// The button leaves the scene while its own touch is being delivered, so the dispatcher has to
// cope with a listener that goes away in the middle. The first tap is swallowed and the second
// reaches the scene, which makes one touch beneath in total.
TEST_F(ButtonTest, AHandlerMayRemoveItsOwnButton) {
    Button* button = addButton(scene.get());
    button->addTouchEventListener([button](Ref*, Type type) {
        if (type == Type::ENDED) {
            button->removeFromParent();
        }
    });
    tap({200, 300});
    director->step(FRAME);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    tap({200, 300});
    EXPECT_EQ(touchesBeneath, 1);
}

// Creation fails with a null pointer, so callers that can't be sure of the image have to check the
// result before using it.
TEST_F(ButtonTest, IsNotMadeFromAMissingImage) {
    EXPECT_EQ(Button::create("/no/such/image.png"), nullptr);
    EXPECT_EQ(Button::create(""), nullptr);
}

}  // namespace
}  // namespace engine::ui
