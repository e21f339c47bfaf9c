/*
 * Checks which cells a table shows, how it reuses them, and how it reports taps and scrolling.
 * FakeTable is both data source and delegate: it supplies cell heights and cells, counts how many
 * it makes, and logs the callbacks in order. A test sets the heights first and then calls
 * reloadData, which makes the table ask for them; after that it moves the offset or injects
 * touches. Cell 0 lies at the bottom of the content, so an offset of -y puts content height y at
 * the view's lower edge.
 */
#include "platform/engine/ui/TableView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "TestImage.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Button.h"
#include "tests/platform/engine/RunningSceneTest.h"

namespace engine::ui {
namespace {

std::string describe(const char* what, ssize_t index) {
    return std::string(what) + " " + std::to_string(index);
}

// Serves cells of the given heights and writes what the table tells it.
class FakeTable : public TableViewDataSource, public TableViewDelegate {
public:
    // An index outside the heights makes at() throw, so a table asking for a cell that does not
    // exist fails the test.
    Size tableCellSizeForIndex(TableView*, ssize_t index) override {
        return {300, heights.at(static_cast<size_t>(index))};
    }
    // A cell handed back for reuse must have lost its index and its parent. The index asked for is
    // ignored because the table itself numbers the cell it gets.
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t) override {
        TableViewCell* cell = table->dequeueCell();
        if (cell) {
            EXPECT_EQ(cell->getIndex(), TableViewCell::INVALID_INDEX);
            EXPECT_EQ(cell->getParent(), nullptr);
        } else {
            cell = TableViewCell::create();
            ++cellsMade;
        }
        // Counts reused cells too, so the difference from cellsMade is the number of reuses.
        ++cellsAsked;
        return cell;
    }
    ssize_t numberOfCellsInTableView(TableView*) override {
        return static_cast<ssize_t>(heights.size());
    }
    void tableCellTouched(TableView* table, TableViewCell* cell, Vec2 point) override {
        char text[64];
        std::snprintf(text, sizeof text, "touched %zd at (%g, %g)", cell->getIndex(), point.x,
                      point.y);
        // Logged before the reload below, which may take the cell away from its index.
        log.emplace_back(text);
        if (reloadWhenTouched) {
            table->reloadData();
        }
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        log.push_back(describe("highlight", cell->getIndex()));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        log.push_back(describe("unhighlight", cell->getIndex()));
    }
    void scrollViewDidScroll(ScrollView* view) override {
        log.push_back("scroll " + std::to_string(static_cast<int>(view->getContentOffset().y)));
    }
    void scrollViewDidBeginDragging(ScrollView*) override { log.emplace_back("drag began"); }
    void scrollViewDidEndDragging(ScrollView*) override { log.emplace_back("drag ended"); }

    // Five cells of 50 make 250 points of content, so in a view 200 high the top is at offset -50.
    std::vector<float> heights = std::vector<float>(5, 50);
    int cellsMade = 0;
    int cellsAsked = 0;
    bool reloadWhenTouched = false;
    std::vector<std::string> log;
};

// The table's view is 300 x 200 at (20, 100) in a holder at (10, 30) scaled by 2, so the
// view covers x 50 to 650 and y 230 to 630 in the world. Not bounceable.
class TableViewTest : public RunningSceneTest {
protected:
    void SetUp() override {
        RunningSceneTest::SetUp();
        holder = Node::create();
        holder->setPosition(10, 30);
        holder->setScale(2);
        scene->addChild(holder);
        table = TableView::create(&fake, {300, 200});
        table->setPosition(20, 100);
        table->setBounceable(false);
        table->setDelegate(&fake);
        holder->addChild(table);
    }

    // A point of the table's view, in the world.
    Vec2 worldOfView(Vec2 inView) const {
        // Undoes the holder's position and scale by hand: the view point (30, 60) is (10 + 2 * 50,
        // 30 + 2 * 160) = (110, 350) in the world.
        return {10 + 2 * (20 + inView.x), 30 + 2 * (100 + inView.y)};
    }
    void touch(TouchPhase phase, Vec2 world) {
        director->getEventDispatcher()->injectTouch(phase, 1, world);
    }
    // Relies on cellAtIndex giving null for a cell that is not in view, so it reflects what the
    // table holds at this moment.
    std::vector<ssize_t> shownIndexes() const {
        std::vector<ssize_t> indexes;
        for (ssize_t index = 0; index < static_cast<ssize_t>(fake.heights.size()); ++index) {
            if (table->cellAtIndex(index)) {
                indexes.push_back(index);
            }
        }
        return indexes;
    }

    Node* holder = nullptr;
    FakeTable fake;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, CellsStackFromTheBottomInTheirOwnHeights) {
    fake.heights = {30, 50, 20, 60};
    // Set before the reload, so the first offset is worked out for a view 100 high: 100 - 160 =
    // -60.
    table->setViewSize({300, 100});
    table->reloadData();
    // 160 points of content; the first reload shows its top, from 60 up.
    EXPECT_EQ(table->getContentSize(), Size(300, 160));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -60));
    EXPECT_EQ(shownIndexes(), (std::vector<ssize_t>{1, 2, 3}));
    struct Case {
        ssize_t index;
        float bottom;
    };
    for (const Case& test : {Case{1, 30}, Case{2, 80}, Case{3, 100}}) {
        SCOPED_TRACE(test.index);
        EXPECT_EQ(table->cellAtIndex(test.index)->getPosition(), Vec2(0, test.bottom));
        EXPECT_EQ(table->cellAtIndex(test.index)->getIndex(), test.index);
    }
    // The view now shows 0 to 100. Cell 3 begins at exactly 100 and is left out: touching the edge
    // does not count as being in view.
    table->setContentOffset({0, 0});
    EXPECT_EQ(shownIndexes(), (std::vector<ssize_t>{0, 1, 2}));
}

TEST_F(TableViewTest, MakesCellsOnlyForTheViewAndReusesThoseThatLeaveIt) {
    fake.heights.assign(20, 50);
    table->reloadData();
    EXPECT_EQ(shownIndexes(), (std::vector<ssize_t>{16, 17, 18, 19}));
    EXPECT_EQ(fake.cellsMade, 4);
    // Moves by half a cell, from the top of 1000 points down to 0. At -775 the view shows 775 to
    // 975, which touches cells 15 to 19; at -750 cell 19 has left and can serve as cell 14 in the
    // next step.
    for (float offset = -775; offset <= 0; offset += 25) {
        table->setContentOffset({0, offset});
    }
    EXPECT_EQ(shownIndexes(), (std::vector<ssize_t>{0, 1, 2, 3}));
    // Half-shown cells count, so five cells were in view at times.
    EXPECT_EQ(fake.cellsMade, 5);
    // Four cells at the reload and sixteen more on the way down: each index is asked for once, so
    // a cell that stays in view is not fetched again.
    EXPECT_EQ(fake.cellsAsked, 20);
    // Cells waiting for reuse are not children of the container.
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 4u);
}

TEST_F(TableViewTest, ATapUnhighlightsThenReportsThePointInTheCell) {
    table->reloadData();  // Cells 1 to 4 in view, the view's bottom at 50 in the content.
    struct Case {
        Vec2 lifted;
        const char* touched;
        const char* reason;
    };
    const Case cases[] = {
        {{30, 60}, "touched 2 at (30, 10)", "lifted where it went down"},
        {{33, 62}, "touched 2 at (33, 12)", "moved less than the tap distance"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        fake.log.clear();
        // View height 60 is content height 110, inside cell 2, which spans 100 to 150; hence the
        // 10 in the reported point.
        touch(TouchPhase::BEGAN, worldOfView({30, 60}));
        // The move must leave no entry of its own, and the point reported later is where the
        // finger was lifted, not where it went down.
        touch(TouchPhase::MOVED, worldOfView(test.lifted));
        touch(TouchPhase::ENDED, worldOfView(test.lifted));
        EXPECT_EQ(fake.log,
                  (std::vector<std::string>{"highlight 2", "unhighlight 2", test.touched}));
    }
}

TEST_F(TableViewTest, ADragUnhighlightsAndReportsItsStartScrollsAndEnd) {
    fake.heights.assign(10, 50);
    table->reloadData();  // Offset -300: the view shows 300 to 500 of the content.
    EXPECT_EQ(fake.log, (std::vector<std::string>{"scroll -300"}));
    fake.log.clear();
    // Content height 360 lies in cell 7, which spans 350 to 400.
    touch(TouchPhase::BEGAN, worldOfView({30, 60}));
    // This is 40 points in the world but 20 in the scaled table, and the content follows the
    // finger in the table's own units: -300 becomes -280.
    touch(TouchPhase::MOVED, worldOfView({30, 80}));
    touch(TouchPhase::MOVED, worldOfView({30, 110}));
    touch(TouchPhase::ENDED, worldOfView({30, 110}));
    EXPECT_EQ(fake.log, (std::vector<std::string>{"highlight 7", "drag began", "scroll -280",
                                                  "unhighlight 7", "scroll -250", "drag ended"}));
    // Released while moving 30 points a frame, the content runs on into its lower end.
    fake.log.clear();
    director->runFor(1);
    EXPECT_EQ(table->getContentOffset().y, 0);
    EXPECT_EQ(fake.log.back(), "scroll 0");
    // The run after the release is not part of the drag, so its end must not be reported as a
    // second drag end.
    EXPECT_EQ(std::count(fake.log.begin(), fake.log.end(), "drag ended"), 0);
}

TEST_F(TableViewTest, DecelerationStopsOnRequestOrUnderAFinger) {
    fake.heights.assign(20, 50);
    struct Case {
        bool byFinger;
        const char* reason;
    };
    for (const Case& test : {Case{false, "stopDeceleration"}, Case{true, "a finger on the view"}}) {
        SCOPED_TRACE(test.reason);
        table->reloadData();
        // Back to the top for each case, so that both drags lead from -800 to -780.
        table->setContentOffset({0, -800});
        touch(TouchPhase::BEGAN, worldOfView({30, 60}));
        touch(TouchPhase::MOVED, worldOfView({30, 70}));
        touch(TouchPhase::MOVED, worldOfView({30, 80}));
        touch(TouchPhase::ENDED, worldOfView({30, 80}));
        director->step(FRAME);
        const float decelerating = table->getContentOffset().y;
        // One frame after the release the content has already gone further than the drag took it,
        // so there is motion to stop.
        EXPECT_GT(decelerating, -780);
        if (test.byFinger) {
            touch(TouchPhase::BEGAN, worldOfView({30, 60}));
        } else {
            table->stopDeceleration();
        }
        director->runFor(0.5f);
        // Exact equality: the content must rest where it was when stopped, without one more frame
        // of movement.
        EXPECT_EQ(table->getContentOffset().y, decelerating);
        // Lifts the finger the second case left on the view; in the first case the touch has
        // already ended.
        touch(TouchPhase::CANCELLED, worldOfView({30, 60}));
    }
}

TEST_F(TableViewTest, AnOffsetInADurationMovesEvenlyAndStaysWithinTheContent) {
    fake.heights.assign(20, 50);
    table->reloadData();
    struct Case {
        float target;
        float halfway;
        float end;
        const char* reason;
    };
    const Case cases[] = {
        {-500, -650, -500, "within the content"},
        {100, -400, 0, "past the lower end"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        table->setContentOffset({0, -800});
        // Cleared after the jump to -800, so only the scrolls of the timed motion are counted.
        fake.log.clear();
        table->setContentOffsetInDuration({0, test.target}, 0.3f);
        director->runFor(0.15f);
        EXPECT_NEAR(table->getContentOffset().y, test.halfway, 0.01f);
        director->runFor(0.15f);
        EXPECT_EQ(table->getContentOffset().y, test.end);
        EXPECT_EQ(fake.log.size(), 18u) << "one scroll a frame";
        director->runFor(0.1f);
        // Once the duration is over the table must stop reporting, even though frames go on.
        EXPECT_EQ(fake.log.size(), 18u);
    }
}

TEST_F(TableViewTest, ReloadKeepsTheOffsetWithinTheNewContent) {
    fake.heights.assign(20, 50);
    table->reloadData();
    table->setContentOffset({0, -300});
    struct Case {
        size_t count;
        float offset;
        std::vector<ssize_t> shown;
        const char* reason;
    };
    // The cases build on each other, each reload starting from the offset the last one left. The
    // lowest offset allowed is 200 less the content height: -300 for 10 cells, -400 for 12, 100
    // for 2 and 200 for none.
    const Case cases[] = {
        {10, -300, {6, 7, 8, 9}, "the old offset is the new top"},
        {12, -300, {6, 7, 8, 9}, "more cells above"},
        {2, 100, {0, 1}, "content lower than the view sits at its top"},
        {0, 200, {}, "no cells"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reason);
        fake.heights.assign(test.count, 50);
        table->reloadData();
        EXPECT_EQ(table->getContentOffset().y, test.offset);
        EXPECT_EQ(shownIndexes(), test.shown);
        // Cells of the previous content must have left the container, not just have become
        // unreachable by index.
        EXPECT_EQ(table->getContainer()->getChildrenCount(), test.shown.size());
    }
}

TEST_F(TableViewTest, AChangedViewSizeShowsTheCellsNowInView) {
    fake.heights.assign(20, 50);
    table->reloadData();
    table->setContentOffset({0, -300});
    // No reload follows: the new size alone has to bring cells in or out. The offset stays, so the
    // view shows 300 to 400, then 300 to 560, where cell 11 is in by only 10 points.
    table->setViewSize({300, 100});
    EXPECT_EQ(shownIndexes(), (std::vector<ssize_t>{6, 7}));
    table->setViewSize({300, 260});
    EXPECT_EQ(shownIndexes(), (std::vector<ssize_t>{6, 7, 8, 9, 10, 11}));
}

TEST_F(TableViewTest, TouchesOutsideTheViewPassToNodesBeneath) {
    table->reloadData();
    fake.log.clear();
    int touchesBeneath = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++touchesBeneath;
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene.get());
    // One point beyond the top, left and right edges, so a view taken even slightly too large
    // would be noticed.
    const Vec2 outside[] = {worldOfView({30, 201}), worldOfView({-1, 60}), worldOfView({301, 60})};
    for (const Vec2& point : outside) {
        touch(TouchPhase::BEGAN, point);
        touch(TouchPhase::ENDED, point);
    }
    EXPECT_EQ(touchesBeneath, 3);
    EXPECT_TRUE(fake.log.empty());
    touch(TouchPhase::BEGAN, worldOfView({30, 60}));
    touch(TouchPhase::ENDED, worldOfView({30, 60}));
    // A touch inside the view is swallowed by the table, so the scene's listener does not hear of
    // it.
    EXPECT_EQ(touchesBeneath, 3);
}

TEST_F(TableViewTest, AButtonInACellTakesTheTapInsteadOfTheCell) {
    // Declared before the button is made because the picture's file goes when this object does.
    TestImage image(10, 10);
    std::vector<Widget::TouchEventType> events;
    table->reloadData();
    fake.log.clear();
    Button* button = Button::create(image.getPath());
    button->setPosition(35, 15);
    button->addTouchEventListener(
        [&](Ref*, Widget::TouchEventType type) { events.push_back(type); });
    table->cellAtIndex(2)->addChild(button);
    // The button is at 15 in cell 2, so at 115 in the content and 65 in the view.
    touch(TouchPhase::BEGAN, worldOfView({35, 65}));
    touch(TouchPhase::ENDED, worldOfView({35, 65}));
    EXPECT_EQ(events.size(), 2u);
    // Not even a highlight is logged, so the cell has no part in the touch from its beginning.
    EXPECT_TRUE(fake.log.empty());
}

TEST_F(TableViewTest, TheTouchedCallbackMayReloadTheTable) {
    table->reloadData();
    fake.reloadWhenTouched = true;
    touch(TouchPhase::BEGAN, worldOfView({30, 60}));
    touch(TouchPhase::ENDED, worldOfView({30, 60}));
    director->step(FRAME);
    // Reloading at an unchanged offset adds no scroll entry, so the tap stays last in the log.
    EXPECT_EQ(fake.log.back(), "touched 2 at (30, 10)");
    EXPECT_EQ(shownIndexes(), (std::vector<ssize_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace engine::ui
