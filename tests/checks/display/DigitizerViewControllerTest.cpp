/*
 * Drives the digitizer check's screen with injected touches, volume keys and stepped time, then
 * reads the result from the check object and the cell nodes. A test sets the shared grid
 * description, start() builds the screen through a factory that copies that description into the
 * check, and the helpers find the screen's nodes again by image or tag. The grid must therefore be
 * set before start(), because the screen takes its cells from the check as it is created. Cells
 * are numbered from 1, row by row from the bottom left, and the expectations on colours, counts
 * and stacking order rely on that numbering.
 */
#include "checks/display/DigitizerViewController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/Layer.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"

namespace {

constexpr const char* FIRST_PANEL = "images/imgs/img_bg_auto_test_hint_2.png";
constexpr const char* HAND_IMAGE = "images/icos/ico_hint_digitizer_hand.png";
constexpr const char* DETECTOR = "setVolumeButtonDetector";
constexpr engine::Color3B CELL_COLOR{255, 255, 255};
constexpr engine::Color3B TOUCHED_COLOR{116, 120, 207};
// Ordered comparisons with this value are false, so a test for "too small" or "too large" alone
// would let it through. That is why it appears among the sizes and the touch points.
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

// What the factory below gives the check and the display before the screen is made; the
// defaults are the catalogue's for a full grid on the design display.
struct Grid {
    engine::Size display{640, 1136};
    bool isCross = false;
    // The wanted size is in units of the 640-wide design display and is not the final one. Only
    // whole columns are kept: 640 / 70 is 9.14, so 9 columns remain and are stretched to 71.1.
    float cellWidth = 70;
    float cellHeight = 90;
    engine::Color3B touchedColor = TOUCHED_COLOR;
    // The limit for the drawing itself, separate from the seconds given to start(); a value below
    // 1 hands over to those.
    int drawingSeconds = 20;
};
// The factory receives nothing but the check, so a test's settings reach it through this variable.
// It keeps its value between the cases of a loop until TearDown resets it.
Grid grid;

// The visible rectangle and the check's fields are set before createScene, since the number and
// size of the cells follow from both.
engine::Scene* createGrid(DeviceCheckObject* shown) {
    engine::Director::getInstance()->setVisibleRect(engine::Vec2(), grid.display);
    shown->isDigitizerCross = grid.isCross;
    shown->digitizerCellWidth = grid.cellWidth;
    shown->digitizerCellHeight = grid.cellHeight;
    shown->digitizerCellColor = CELL_COLOR;
    shown->digitizerTouchedColor = grid.touchedColor;
    shown->digitizerSeconds = grid.drawingSeconds;
    return DigitizerViewController::createScene(shown);
}

// The same touch id is used for each phase, so consecutive calls describe one finger. A BEGAN must
// come before its MOVED and ENDED.
void inject(engine::TouchPhase phase, engine::Vec2 point) {
    engine::Director::getInstance()->getEventDispatcher()->injectTouch(phase, TOUCH_ID, point);
}

// One finger put down at the first point, moved through the others and lifted at the last.
void drag(const std::vector<engine::Vec2>& points) {
    // Needs at least one point, as front() and back() are undefined on an empty vector. With
    // exactly one, the finger goes down and lifts in the same place.
    inject(engine::TouchPhase::BEGAN, points.front());
    for (size_t index = 1; index < points.size(); ++index) {
        inject(engine::TouchPhase::MOVED, points[index]);
    }
    inject(engine::TouchPhase::ENDED, points.back());
}

class DigitizerViewControllerTest : public CheckScreenFixture {
protected:
    // Without the reset, a display or cell size set by one test would carry over into the next one
    // run in the same process.
    void TearDown() override {
        grid = {};
        CheckScreenFixture::TearDown();
    }

    DigitizerViewController* start(SceneFactory factory = &createGrid, int seconds = 60) {
        // Cleared before the screen starts, so that switchCalls() reports this screen's switching
        // on and off and nothing from an earlier case of the same loop.
        javaSide.clearCalls();
        shown = startScreen<DigitizerViewController>(DEVICE_CHECK_DIGITIZER, seconds, factory);
        return shown;
    }
    // The layer that holds the cells, the hint panels and the touch layer.
    engine::Node* drawingLayer() const {
        // The layer is reached through a hint panel that is its direct child, so moving that panel
        // to another parent would break the cell lookups too.
        engine::Sprite* panel = findSprite(shown, FIRST_PANEL);
        return panel ? panel->getParent() : nullptr;
    }
    // The tag is the cell's number: row * columns + column + 1 in the full part of the grid. Call
    // it after a successful start(), because the layer is used without a null check.
    engine::Node* cell(int tag) const { return drawingLayer()->getChildByTag(tag); }
    // The middle of the cell of that row and column in a full grid of the given size.
    static engine::Vec2 middleOf(int row, int column, engine::Size cellSize) {
        // Row 0 is at the bottom. For row 3, column 3 of the default grid this gives 3.5 * 71.1 =
        // 248.9 and 3.5 * 94.7 = 331.3, far enough from the edges for rounding not to matter.
        return {(static_cast<float>(column) + 0.5f) * cellSize.width,
                (static_cast<float>(row) + 0.5f) * cellSize.height};
    }
    // Reads the counter kept on the check, not the colours of the nodes, so tests compare the two
    // separately.
    int cellsLeft() const { return check->digitizerCellsLeft; }

    // The design display's default grid: 9 columns and 12 rows.
    static constexpr engine::Size DEFAULT_CELL{640.0f / 9, 1136.0f / 12};

    // Replaced by each start(), so nodes found under an earlier screen have to be looked up again.
    DigitizerViewController* shown = nullptr;
};

TEST_F(DigitizerViewControllerTest, GridFillsTheVisibleAreaWithCellsOfTheWantedSize) {
    struct Case {
        Grid grid;
        int columns;
        int rows;
        int cells;
        const char* reason;
    };
    const engine::Size phone{1080, 1920};
    // The scale is 1080 / 640 = 1.6875, and what fits is rounded down before stretching: 90 *
    // 1.6875 = 151.875, 1920 / 151.875 = 12.6, so 12 rows of 160. At the fine end, 5 x 5 would
    // need 128 columns and 227 rows and is refused, while 1136 / 11.4 still gives 99 rows.
    const Case cases[] = {
        {{phone}, 9, 12, 108, "70 x 90 at scale 1.6875: cells of 120 x 160"},
        {{phone, true}, 9, 12, 58, "the cross: 38 border cells and two diagonals of 10"},
        {{phone, false, 30, 30}, 21, 37, 21 * 37, "a finer grid"},
        {{}, 9, 12, 108, "the design display"},
        {{{640, 1136}, false, 0, -5}, 9, 12, 108, "sizes that are not positive: the default"},
        {{{640, 1136}, false, NOT_A_NUMBER, INFINITE},
         9,
         12,
         108,
         "sizes that are not numbers: the default"},
        {{{640, 1136}, false, 640, 2000},
         9,
         12,
         108,
         "sizes not smaller than the screen: the default"},
        {{{640, 1136}, true, 1e-30f, 2000},
         16,
         28,
         16 * 2 + 26 * 2 + 26 * 2,
         "the cross falls back to its own default, 40 x 40"},
        {{{640, 1136}, false, 5, 5}, 9, 12, 108, "cells too small to touch: the default"},
        {{{640, 1136}, false, 300, 11.4f}, 2, 99, 2 * 99, "the finest grid kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        grid = c.grid;
        // An ASSERT leaves the whole test, later cases included, because the lines below would use
        // a null screen.
        ASSERT_NE(start(), nullptr);
        ASSERT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
        EXPECT_EQ(cellsLeft(), c.cells);

        // The cells tile the visible area exactly, the last one in its top-right corner.
        const engine::Size size(c.grid.display.width / static_cast<float>(c.columns),
                                c.grid.display.height / static_cast<float>(c.rows));
        ASSERT_NE(cell(1), nullptr);
        EXPECT_FLOAT_EQ(cell(1)->getContentSize().width, size.width);
        EXPECT_FLOAT_EQ(cell(1)->getContentSize().height, size.height);
        // This holds for the cross as well: its border cells keep their full-grid numbers, so the
        // top-right corner is still columns * rows although far fewer cells exist.
        const engine::Node* last = cell(c.columns * c.rows);
        ASSERT_NE(last, nullptr);
        // A cell's position is its lower-left corner, so adding its size must land on the
        // display's edge.
        EXPECT_FLOAT_EQ(last->getPositionX() + size.width, c.grid.display.width);
        EXPECT_FLOAT_EQ(last->getPositionY() + size.height, c.grid.display.height);
    }
}

TEST_F(DigitizerViewControllerTest, DisplayWithoutAreaStillHasOneCellThatNoTouchMarks) {
    // No size can be worked out by dividing an empty area, yet one cell must remain: with a count
    // of zero the check would look finished before it began.
    grid.display = {0, 0};
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(cellsLeft(), 1);
    // On a normal grid this same point marks cell 1; here the cell has no area to hit.
    shown->updateAutoTestItem({0, 0});
    EXPECT_EQ(cellsLeft(), 1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
}

TEST_F(DigitizerViewControllerTest, WipingEveryCellPassesAndLeavesAfterAMoment) {
    struct Case {
        engine::Color3B touchedColor;
        const char* reason;
    };
    // With equal colours a wiped cell looks untouched, so progress cannot be judged by colour. The
    // second case fails if it is.
    const Case cases[] = {
        {TOUCHED_COLOR, "the usual colours"},
        {CELL_COLOR, "a touched colour like the untouched one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        grid.touchedColor = c.touchedColor;
        ASSERT_NE(start(), nullptr);
        // Down on the first cell, which only the move back onto it at the end marks.
        const engine::Vec2 first = middleOf(0, 0, DEFAULT_CELL);
        inject(engine::TouchPhase::BEGAN, first);
        for (int row = 0; row < 12; ++row) {
            for (int index = 0; index < 9; ++index) {
                // Odd rows run backwards so that the finger moves between neighbours: row 0 ends
                // in column 8, and row 1 starts at 8 - 0 = 8.
                const int column = row % 2 == 0 ? index : 8 - index;
                // The finger already rests on this cell. A move onto it now would mark it and
                // leave nothing for the final step.
                if (row != 0 || column != 0) {
                    inject(engine::TouchPhase::MOVED, middleOf(row, column, DEFAULT_CELL));
                }
            }
        }
        EXPECT_EQ(cellsLeft(), 1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
        inject(engine::TouchPhase::MOVED, first);
        EXPECT_EQ(cellsLeft(), 0);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
        EXPECT_EQ(cell(108)->getColor(), c.touchedColor);
        // Cell 108 was wiped midway, not last, so this also shows that the change of order happens
        // for cells along the path.
        EXPECT_EQ(cell(108)->getLocalZOrder(), 0);
        // The detector is switched off by the verdict itself, while the finger is still down.
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));

        // The pause after a pass lies between the two steps: not over after 0.25 s, over after
        // 0.35 s in total.
        stepFor(0.25);
        EXPECT_FALSE(hasHandedOver());
        stepFor(0.1);
        EXPECT_TRUE(isNextScreenShown());
        // Lifted only after the hand-over, so that the next case does not begin with a finger
        // down.
        inject(engine::TouchPhase::ENDED, first);
    }
}

TEST_F(DigitizerViewControllerTest, TheFingersFirstPointIsNotMarkedButWhereItLiftsIs) {
    ASSERT_NE(start(), nullptr);
    // Down and up at one point: the BEGAN marks nothing and the ENDED marks the cell, number 3 * 9
    // + 3 + 1 = 31.
    tap(middleOf(3, 3, DEFAULT_CELL));
    EXPECT_EQ(cellsLeft(), 107);
    EXPECT_EQ(cell(3 * 9 + 3 + 1)->getColor(), TOUCHED_COLOR);

    drag({middleOf(5, 5, DEFAULT_CELL), middleOf(6, 5, DEFAULT_CELL)});
    // One less, not two: the last point is both moved to and lifted from, and the second hit on
    // the same cell does not count again.
    EXPECT_EQ(cellsLeft(), 106);
    EXPECT_EQ(cell(5 * 9 + 5 + 1)->getColor(), CELL_COLOR);
    EXPECT_EQ(cell(6 * 9 + 5 + 1)->getColor(), TOUCHED_COLOR);

    // Over cells already wiped nothing changes.
    drag(
        {middleOf(3, 2, DEFAULT_CELL), middleOf(3, 3, DEFAULT_CELL), middleOf(6, 5, DEFAULT_CELL)});
    // Cell (3, 2) is still untouched, but the finger merely started there, so it does not lower
    // the count either.
    EXPECT_EQ(cellsLeft(), 106);
}

TEST_F(DigitizerViewControllerTest, TheGridsCornersAreFoundFromTheirEdgesInward) {
    // 9 x 12 cells over 640 x 1136: the left and bottom edges belong to the grid, the right
    // and top ones to the next column and row, which do not exist.
    struct Case {
        engine::Vec2 point;
        int cellNumber;
        const char* reason;
    };
    // Column and row are the point divided by the cell size, rounded down. For {0, 1135.9} that is
    // column 0 and row 11, so number 11 * 9 + 0 + 1 = 100.
    const Case cases[] = {
        {{0, 0}, 1, "the bottom-left corner"},
        {{639.9f, 0}, 9, "just inside the right edge"},
        {{0, 1135.9f}, 100, "just inside the top edge"},
        {{639.9f, 1135.9f}, 108, "just inside the top-right corner"},
        {{640.0f / 9, 1136.0f / 12}, 11, "a cell's own lower-left corner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ASSERT_NE(start(), nullptr);
        // Called directly, without a touch, so the rule about a finger's first point plays no part
        // in the lookup.
        shown->updateAutoTestItem(c.point);
        EXPECT_EQ(cellsLeft(), 107);
        EXPECT_EQ(cell(c.cellNumber)->getColor(), TOUCHED_COLOR);
    }
}

TEST_F(DigitizerViewControllerTest, TouchesOutsideTheGridMarkNothing) {
    struct Case {
        engine::Vec2 point;
        const char* reason;
    };
    // Checking the cell number alone is not enough: {640, 100} gives column 9 in row 1, number 19,
    // which is a real cell at the start of row 2. Likewise -5 / 71.1 cut towards zero would be
    // column 0, and converting a NaN to an integer is undefined in C++.
    const Case cases[] = {
        {{-5, 100}, "left of the first column"},
        {{640, 100}, "on the right edge, where the next row would begin"},
        {{700, 1200}, "beyond the top-right corner"},
        {{100, -0.5f}, "below the first row"},
        {{100, 1136}, "on the top edge"},
        {{NOT_A_NUMBER, 100}, "a point that is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ASSERT_NE(start(), nullptr);
        inject(engine::TouchPhase::BEGAN, middleOf(4, 4, DEFAULT_CELL));
        // The point goes in by the direct call, by a move and by a lift, so that none of the three
        // ways marks a cell.
        shown->updateAutoTestItem(c.point);
        inject(engine::TouchPhase::MOVED, c.point);
        inject(engine::TouchPhase::ENDED, c.point);
        EXPECT_EQ(cellsLeft(), 108);
    }
}

TEST_F(DigitizerViewControllerTest, CrossGridMarksDiagonalCellsWhereTheyLie) {
    // 9 x 12 cells of 120 x 160. In row 5 the rising diagonal's cell spans x 438 to 558 and
    // the falling one's 522 to 642; between the border columns there is no other cell.
    grid = {{1080, 1920}, true};
    ASSERT_NE(start(), nullptr);
    ASSERT_EQ(cellsLeft(), 58);
    // Diagonal cells are numbered after the 108 places of the full grid, first the rising ones by
    // row, then the falling ones 12 further on: 114 and 126 for row 5.
    constexpr int RISING = 108 + 5 + 1;
    constexpr int FALLING = 108 + 12 + 5 + 1;
    EXPECT_FLOAT_EQ(cell(RISING)->getPositionX(), 438);
    // The two diagonals mirror each other: 1080 - 438 - 120 = 522.
    EXPECT_FLOAT_EQ(cell(FALLING)->getPositionX(), 522);

    // A height of 880 is the middle of row 5, as 880 / 160 = 5.5. The finger starts on the left
    // border cell, which therefore stays unmarked.
    inject(engine::TouchPhase::BEGAN, {60, 880});
    inject(engine::TouchPhase::MOVED, {300, 880});
    EXPECT_EQ(cellsLeft(), 58);
    inject(engine::TouchPhase::MOVED, {450, 880});
    EXPECT_EQ(cell(RISING)->getColor(), TOUCHED_COLOR);
    EXPECT_EQ(cellsLeft(), 57);
    // Where both lie, the one still untouched.
    inject(engine::TouchPhase::MOVED, {540, 880});
    EXPECT_EQ(cell(FALLING)->getColor(), TOUCHED_COLOR);
    EXPECT_EQ(cellsLeft(), 56);
    // 1000 lies in the last column, from 960 to 1080, which is border cell 5 * 9 + 8 + 1 = 54.
    inject(engine::TouchPhase::MOVED, {1000, 880});
    EXPECT_EQ(cellsLeft(), 55);
    // Wiped cells lie under the untouched ones they overlap.
    EXPECT_EQ(cell(RISING)->getLocalZOrder(), 0);
    EXPECT_EQ(cell(FALLING)->getLocalZOrder(), 0);
    EXPECT_EQ(cell(5 * 9 + 8 + 1)->getLocalZOrder(), 0);
    // The cell where the finger went down was not wiped, so it keeps the upper order.
    EXPECT_EQ(cell(5 * 9 + 1)->getLocalZOrder(), 1);
    inject(engine::TouchPhase::ENDED, {1000, 880});
}

TEST_F(DigitizerViewControllerTest, LimitStandsWhileAFingerIsDownAndRestartsAtEveryLift) {
    grid.drawingSeconds = 3;
    ASSERT_NE(start(), nullptr);
    EXPECT_NE(findShownLabel(shown, "Time left: 3"), nullptr);
    // Stopping halfway between two ticks keeps the result clear of frame rounding: the ticks at 1
    // s and 2 s have brought 3 down to 1.
    stepFor(2.5);
    EXPECT_NE(findShownLabel(shown, "Time left: 1"), nullptr);

    inject(engine::TouchPhase::BEGAN, middleOf(1, 1, DEFAULT_CELL));
    // Far longer than the limit of 3 s, so a countdown still running under the finger would have
    // failed the check.
    stepFor(10);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    inject(engine::TouchPhase::ENDED, middleOf(1, 1, DEFAULT_CELL));
    EXPECT_EQ(check->secondsLeft, 3);

    // A touch the system takes away counts as a lift.
    stepFor(2.5);
    inject(engine::TouchPhase::BEGAN, middleOf(2, 2, DEFAULT_CELL));
    stepFor(5);
    engine::Director::getInstance()->getEventDispatcher()->injectTouch(
        engine::TouchPhase::CANCELLED, TOUCH_ID, middleOf(2, 2, DEFAULT_CELL));
    EXPECT_EQ(check->secondsLeft, 3);

    // 3, 2, 1 and 0 shown, then the fail at the fourth tick.
    stepFor(3.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    stepFor(0.6);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    // A fail hands over at the next frame, without the short pause that follows a pass.
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
}

TEST_F(DigitizerViewControllerTest, DrawingLimitBelowOneSecondTakesTheChecksOwn) {
    grid.drawingSeconds = 0;
    ASSERT_NE(start(&createGrid, 5), nullptr);
    EXPECT_NE(findShownLabel(shown, "Time left: 5"), nullptr);
    // The label shows 0 at the fifth tick and the fail comes with the sixth, so 5.5 s is still
    // running and 6.5 s is not.
    stepFor(5.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(DigitizerViewControllerTest, VolumeKeyPassesWithNoCellLeftAndFailsOtherwise) {
    struct Case {
        bool isUp;
        int cellsLeft;
        ENUM_DEVICE_CHECK_STATE expected;
        const char* reason;
    };
    const Case cases[] = {
        {true, 1, DEVICE_CHECK_STATE_FAILED, "volume up with a cell left"},
        {false, 108, DEVICE_CHECK_STATE_FAILED, "volume down before any touch"},
        {true, 0, DEVICE_CHECK_STATE_PASSED, "volume up with no cell left"},
        {false, 0, DEVICE_CHECK_STATE_PASSED, "volume down with no cell left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ASSERT_NE(start(), nullptr);
        // Writing the counter directly leaves the cells untouched, which shows that the key's
        // verdict depends on the count alone and not on which key was pressed.
        check->digitizerCellsLeft = c.cellsLeft;

        ApplicationDelegate app;
        c.isUp ? app.didVolumeUp() : app.didVolumeDown();

        EXPECT_EQ(check->state, c.expected);
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    }
}

TEST_F(DigitizerViewControllerTest, HintsHideUnderAFingerAndFadeInASecondAfterItLifts) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        // Set before start(), since the screen's first layout already depends on the mode: the top
        // bar is shown in guided mode only.
        settings->isGuidedMode = isGuidedMode;
        ASSERT_NE(start(), nullptr);
        engine::Node* panel = findSprite(shown, FIRST_PANEL);
        engine::Node* skip = buttonDrawn(shown, GUIDED_SKIP_IMAGE);
        ASSERT_NE(skip, nullptr);
        EXPECT_TRUE(panel->isVisibleOnStage());
        EXPECT_EQ(shown->topBarLayer->isVisible(), isGuidedMode);

        inject(engine::TouchPhase::BEGAN, middleOf(6, 6, DEFAULT_CELL));
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(skip->isVisible());
        EXPECT_FALSE(shown->topBarLayer->isVisible());
        inject(engine::TouchPhase::ENDED, middleOf(6, 6, DEFAULT_CELL));
        stepFor(0.9);
        EXPECT_FALSE(panel->isVisible());

        // A finger down again before the second is over keeps them hidden.
        inject(engine::TouchPhase::BEGAN, middleOf(6, 6, DEFAULT_CELL));
        // This is 1.4 s after the first lift, so the reveal that lift had scheduled must have been
        // cancelled by the new touch.
        stepFor(0.5);
        EXPECT_FALSE(panel->isVisible());
        inject(engine::TouchPhase::ENDED, middleOf(6, 6, DEFAULT_CELL));
        // Just past the second, to catch the fade under way: visible but not yet at full opacity.
        // It is complete by 1.25 s.
        stepFor(1.05);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(skip->isVisible());
        EXPECT_LT(panel->getOpacity(), 255);
        // Bringing the hints back must not show a top bar that was hidden before the touch.
        EXPECT_EQ(shown->topBarLayer->isVisible(), isGuidedMode);
        stepFor(0.2);
        EXPECT_EQ(panel->getOpacity(), 255);
        EXPECT_EQ(skip->getOpacity(), 255);
    }
}

TEST_F(DigitizerViewControllerTest, GuidedHandSweepsLeftAndRightAndRestsWhereItBegan) {
    ASSERT_NE(start(), nullptr);
    engine::Sprite* hand = findSprite(shown, HAND_IMAGE);
    ASSERT_NE(hand, nullptr);
    const engine::Vec2 home = hand->getPosition();
    EXPECT_EQ(hand->getOpacity(), 0);
    stepFor(0.2);
    EXPECT_EQ(hand->getOpacity(), 255);
    // Fade 0.15 s and wait 0.3 s; then moves of 0.2 s: left, right, right, ...
    constexpr float FRAME_OF_MOVE = 150 / 0.2f * FRAME;
    // Measured from the screen's start: 0.15 + 0.3 + 0.2 = 0.65 s ends the first move, and two
    // more end at 1.05 s.
    stepUntil(0.65);
    EXPECT_NEAR(hand->getPositionX(), home.x - 150, FRAME_OF_MOVE);
    stepUntil(1.05);
    EXPECT_NEAR(hand->getPositionX(), home.x + 150, FRAME_OF_MOVE);
    // After the tenth move it rests where it began for 2 s.
    stepUntil(3);
    EXPECT_EQ(hand->getPosition(), home);

    settings->isGuidedMode = false;
    ASSERT_NE(start(), nullptr);
    hand = findSprite(shown, HAND_IMAGE);
    // In guided mode the hand would be three quarters through its third move by now, about 112
    // units right of home, so an unchanged position proves that it does not sweep.
    stepFor(1);
    EXPECT_EQ(hand->getOpacity(), 255);
    EXPECT_EQ(hand->getPosition(), home);
}

TEST_F(DigitizerViewControllerTest, GridCoversTheInstructionsWhateverTheAutoFlags) {
    // The two limits differ on purpose: 30 s for drawing against the check's own 10 s, so the
    // remaining time tells which one is counting.
    grid.drawingSeconds = 30;
    ASSERT_NE(start(&withoutAutoFlags<&createGrid>, 10), nullptr);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    for (const char* label : {"Skip", "Start", "Pause 10"}) {
        EXPECT_EQ(findShownLabel(shown, label), nullptr) << label;
    }
    // The instruction phase's countdown of 10 s no longer runs.
    stepFor(15);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    // 30 - 15 = 15; the shorter countdown would have run out at least 4 s earlier.
    EXPECT_EQ(check->secondsLeft, 15);
}

TEST_F(DigitizerViewControllerTest, SkipButtonSkipsInEitherModeAndMarksNothing) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        ASSERT_NE(start(), nullptr);
        engine::Node* skip = buttonDrawn(shown, GUIDED_SKIP_IMAGE);
        ASSERT_NE(skip, nullptr);
        EXPECT_NEAR(contentCentre(skip).x, 320, 0.5);

        // The button lies over the grid, so if its touch also reached the drawing layer, the lift
        // would wipe the cell below and leave 107.
        tapNode(skip);

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
        EXPECT_EQ(cellsLeft(), 108);
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
        step(FRAME);
        EXPECT_TRUE(hasHandedOver());
    }
}

TEST_F(DigitizerViewControllerTest, FinishedCheckIgnoresFurtherVerdicts) {
    ASSERT_NE(start(), nullptr);
    ApplicationDelegate app;
    // With 108 cells left the volume key fails the check, which gives the first verdict that must
    // stand.
    app.didVolumeUp();
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);

    shown->passChecking();
    shown->skipChecking();
    app.didVolumeDown();
    // Longer than the 20 s drawing limit and its final tick, so a countdown left running would
    // have fired by now.
    stepFor(25);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    // The state alone would not reveal a second hand-over, so the number of scenes is checked as
    // well.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

TEST_F(DigitizerViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    // Registration has to come first, because the flow is then asked for the screen by its check
    // type instead of calling createScene directly.
    DigitizerViewController::registerScreen();
    // Held by a RefPtr so that the scene stays alive for both expectations below.
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_DIGITIZER);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<DigitizerViewController>(scene.get()), nullptr);
}

TEST_F(DigitizerViewControllerTest, EveryImageOfTheScreenIsShipped) {
    for (const char* image :
         {FIRST_PANEL, "images/imgs/img_bg_auto_test_hint_3.png",
          "images/imgs/img_bg_auto_test_hint_4.png", HAND_IMAGE, GUIDED_SKIP_IMAGE,
          "images/icos/ico_digitizer.png", "images/btns/btn_skip_round.png",
          "images/btns/btn_pause_round.png", "images/btns/btn_start_round.png"}) {
        // EXPECT with a trace lets the loop go on after a missing image, so one run names all that
        // are absent.
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
