/*
 * Checks how a scroll view turns requested offsets, touches and animations into a content offset,
 * and how it clips what it draws. The fixture shows 600 points of content through a view 200 high,
 * so the offset runs from 200 - 600 = -400, the top of the content, to 0, its bottom. Tests set an
 * offset or inject touches in world coordinates, run frames where motion takes time, and compare
 * the offset, the values the delegate recorded, or the calls a recording canvas received.
 */
#include "platform/engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/Layer.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"
#include "tests/platform/engine/RunningSceneTest.h"

namespace engine::ui {
namespace {

// Reads the offset from the view during the callback, so the list holds the value in force at each
// report, in order.
class RecordingScrollDelegate : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override {
        offsets.push_back(view->getContentOffset().y);
    }
    std::vector<float> offsets;
};

// Writes where clips open and close, in world coordinates, and what fills between them.
class RecordingCanvas : public Canvas {
public:
    // Only the first corner of the first polygon is written, so there must be at least one polygon
    // with a corner. The cast drops fractions, which suits the whole-number positions used here.
    void fillPolygons(const AffineTransform& transform,
                      const std::vector<std::vector<Vec2>>& polygons, Color4F) override {
        calls.push_back("fill at y " + std::to_string(static_cast<int>(
                                           transform.apply(polygons.front().front()).y)));
    }
    // Calls to these empty overrides leave nothing in the list, so expected lists name only fills
    // and clips.
    void strokePolygon(const AffineTransform&, const std::vector<Vec2>&, float, Color4F) override {}
    void fillCircle(const AffineTransform&, Vec2, float, Color4F) override {}
    void drawSegment(const AffineTransform&, Vec2, Vec2, float, Color4F) override {}
    void drawImage(const AffineTransform&, const Texture2D&, const ImageBox&, Color4F) override {}
    void drawText(const AffineTransform&, const TextBox&) override {}
    // Writes all corners in the order given, so an expected string fixes the winding and starting
    // corner as well as the area.
    void pushClip(const AffineTransform& transform, const std::vector<Vec2>& polygon) override {
        std::string call = "clip";
        for (Vec2 corner : polygon) {
            const Vec2 world = transform.apply(corner);
            call += " (" + std::to_string(static_cast<int>(world.x)) + ", " +
                    std::to_string(static_cast<int>(world.y)) + ")";
        }
        calls.push_back(call);
    }
    void popClip() override { calls.emplace_back("end clip"); }
    void beginStencil() override {}
    void beginStencilled(StencilMode) override {}
    void endStencilled() override {}

    std::vector<std::string> calls;
};

// A view of 300 x 200 at (50, 100) onto 600 points of content.
class ScrollViewTest : public RunningSceneTest {
protected:
    void SetUp() override {
        RunningSceneTest::SetUp();
        scrollView = ScrollView::create({300, 200});
        scrollView->setPosition(50, 100);
        scrollView->setContentSize({300, 600});
        // Attached after the position and content size are set, so the recorded offsets begin with
        // what the test itself causes.
        scrollView->setDelegate(&delegate);
        scene->addChild(scrollView);
    }

    // Plays a whole drag with a single jump and no frame in between, so an offset read right
    // afterwards holds only the effect of the touches, without any later motion.
    void drag(Vec2 from, Vec2 to) {
        EventDispatcher* dispatcher = director->getEventDispatcher();
        dispatcher->injectTouch(TouchPhase::BEGAN, 1, from);
        dispatcher->injectTouch(TouchPhase::MOVED, 1, to);
        dispatcher->injectTouch(TouchPhase::ENDED, 1, to);
    }

    ScrollView* scrollView = nullptr;
    RecordingScrollDelegate delegate;
};

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer) {
    Node* child = Node::create();
    scrollView->addChild(child, 2, 7);
    EXPECT_EQ(child->getParent(), scrollView->getContainer());
    EXPECT_EQ(scrollView->getContainer()->getChildByTag(7), child);
    scrollView->setContentOffset({0, -120});
    // The container sits 120 below the view's origin, so the child's origin is at (50, 100 - 120)
    // in the world.
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(50, -20));
    scrollView->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);
    scrollView->removeAllChildren();
    // Clearing the children must reach only those inside the container; the container itself
    // stays, or later children would have nowhere to go.
    EXPECT_EQ(scrollView->getContainer()->getParent(), scrollView);
}

TEST_F(ScrollViewTest, ScrollToTopShowsTheTopOfTheContent) {
    struct Case {
        float contentHeight;
        float expectedOffset;
        const char* reason;
    };
    const Case cases[] = {
        {600, -400, "taller than the view"},
        {200, 0, "as high as the view"},
        {50, 150, "lower than the view: its top at the view's top"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        // The offset expected is view height less content height: 200 - 600 = -400, 200 - 200 = 0
        // and 200 - 50 = 150. The last is positive because low content is lifted to the view's
        // top.
        scrollView->setContentSize({300, test.contentHeight});
        scrollView->scrollToTop();
        EXPECT_EQ(scrollView->getContentOffset(), Vec2(0, test.expectedOffset));
    }
}

TEST_F(ScrollViewTest, WithoutBounceOffsetsAndDragsStayWithinTheContent) {
    scrollView->setBounceable(false);
    struct Case {
        float requested;
        float expected;
        const char* reason;
    };
    const Case cases[] = {
        {-150, -150, "within the content"},
        {30, 0, "past the bottom end"},
        {-401, -400, "past the top end"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        scrollView->setContentOffset({0, test.requested});
        EXPECT_EQ(scrollView->getContentOffset().y, test.expected);
    }
    scrollView->setContentOffset({0, -150});
    drag({200, 200}, {200, 260});
    EXPECT_EQ(scrollView->getContentOffset().y, -90);
    // Ends any motion left from the release, so the next drag starts from -90 and its 90 points
    // lead exactly to the lower end.
    scrollView->stopDeceleration();
    drag({200, 200}, {200, 290});
    EXPECT_EQ(scrollView->getContentOffset().y, 0);
    // The second drag was released while moving towards the end; a second of frames must not carry
    // the content past it.
    director->runFor(1);
    EXPECT_EQ(scrollView->getContentOffset().y, 0);
}

TEST_F(ScrollViewTest, WithBounceADragPastTheEndSlidesBackOnRelease) {
    // Nothing turns bouncing on here, so this relies on it being the default. The 50 point drag
    // takes -20 to 30, past the end at 0, and the way back is over within 0.15 s.
    scrollView->setContentOffset({0, -20});
    drag({200, 200}, {200, 250});
    EXPECT_EQ(scrollView->getContentOffset().y, 30);
    director->runFor(0.15f);
    EXPECT_EQ(scrollView->getContentOffset().y, 0);
}

TEST_F(ScrollViewTest, ADragFollowsTheFingerFromWhereTheTouchBegan) {
    scrollView->setContentOffset({0, -300});
    EventDispatcher* dispatcher = director->getEventDispatcher();
    dispatcher->injectTouch(TouchPhase::BEGAN, 1, {200, 200});
    dispatcher->injectTouch(TouchPhase::MOVED, 1, {200, 195});
    EXPECT_EQ(scrollView->getContentOffset().y, -300) << "still within the tap distance";
    // The distance counts from where the touch began, 200 - 180 = 20, so the 5 points held back
    // earlier are included: -320 rather than -315.
    dispatcher->injectTouch(TouchPhase::MOVED, 1, {200, 180});
    EXPECT_EQ(scrollView->getContentOffset().y, -320);
    dispatcher->injectTouch(TouchPhase::MOVED, 1, {200, 170});
    EXPECT_EQ(scrollView->getContentOffset().y, -330);
    dispatcher->injectTouch(TouchPhase::CANCELLED, 1, {200, 170});
    EXPECT_EQ(delegate.offsets, (std::vector<float>{-300, -320, -330}));
}

TEST_F(ScrollViewTest, ATouchOutsideTheViewIsNotTaken) {
    scrollView->setContentOffset({0, -300});
    // The view covers x 50 to 350 and y 100 to 300. One drag starts above it and one to its left,
    // and both move far enough to scroll had they been taken.
    drag({200, 320}, {200, 400});
    drag({40, 200}, {40, 300});
    EXPECT_EQ(scrollView->getContentOffset().y, -300);
}

TEST_F(ScrollViewTest, AnAnimatedOffsetMovesEvenlyOverItsDuration) {
    scrollView->setContentOffset({0, -400}, true);
    EXPECT_EQ(scrollView->getContentOffset().y, 0);
    director->runFor(0.05f);
    // The animation lasts 0.15 s, so after a third of the time a third of the 400 points is
    // covered.
    EXPECT_NEAR(scrollView->getContentOffset().y, -400.0f / 3, 0.01f);
    director->runFor(0.1f);
    EXPECT_EQ(scrollView->getContentOffset().y, -400);
    // One report for each of the nine frames in 0.15 s, and none for the call that started the
    // animation.
    EXPECT_EQ(delegate.offsets.size(), 9u);
}

TEST_F(ScrollViewTest, DrawsItsContentOnlyInsideTheViewWhileClipping) {
    scrollView->addChild(LayerColor::create(Color4B::WHITE, 300, 600));
    // Puts the bottom of the content at world y 100 - 100 = 0, below the view's lower edge at 100,
    // so the fill starts outside the clip.
    scrollView->setContentOffset({0, -100});
    struct Case {
        bool clipping;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, {"clip (50, 100) (350, 100) (350, 300) (50, 300)", "fill at y 0", "end clip"}},
        {false, {"fill at y 0"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.clipping);
        scrollView->setClippingToBounds(test.clipping);
        RecordingCanvas canvas;
        // Visiting the scene directly draws into the recording canvas without running a frame. A
        // new canvas for each case keeps the call lists apart.
        scene->visit(canvas, {}, 1);
        EXPECT_EQ(canvas.calls, test.expected);
    }
}

}  // namespace
}  // namespace engine::ui
