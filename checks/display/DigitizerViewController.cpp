/*
 * Covers the visible screen with coloured cells, as a full grid or as a border with two diagonals,
 * and passes the check once touches have marked them all. The first showing builds the layer and
 * later ones reset it. A touch becomes a point in the layer, the point a cell tag, and markCell
 * lowers digitizerCellsLeft, whose zero leads to passChecking. The time left pauses at a touch and
 * starts afresh at a lift; its end or a volume button settles the check through finishDrawing.
 */
#include "checks/display/DigitizerViewController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/DataManager.h"
#include "core/DesignLayout.h"
#include "core/DeviceCheckObject.h"
#include "core/LanguageManager.h"
#include "native/NativeUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "widgets/ViewParts.h"

namespace {

// Instruction phase, which the grid covers at once.
constexpr const char* HINT_KEY = "digitizer_hint";
constexpr const char* EXIT_KEY = "press_the_volume_buttons_to_exit";
constexpr float HINT_MESSAGE_Y = 572.5f;
constexpr float EXIT_MESSAGE_X = 78;
constexpr float EXIT_MESSAGE_Y = 422.5f;
constexpr float MESSAGE_FONT_SIZE = 35;
constexpr float MESSAGE_WIDTH = 520;

// Default cell sides in design units, for the cross grid and for the full grid.
constexpr float CROSS_CELL_SIDE = 40;
constexpr float FULL_CELL_WIDTH = 70;
constexpr float FULL_CELL_HEIGHT = 90;
// Finer grids than this, far below a fingertip, would only cost time and memory to build.
constexpr float MAX_CELLS_ALONG_A_SIDE = 100;

// Hint panels, centred across the visible area: the first two measured down from the frame's
// top (and lower still under a visible top bar), the third up from its foot.
constexpr const char* HINT_PANEL_IMAGES[] = {
    "images/imgs/img_bg_auto_test_hint_2.png",
    "images/imgs/img_bg_auto_test_hint_3.png",
    "images/imgs/img_bg_auto_test_hint_4.png",
};
constexpr float FIRST_PANEL_BELOW_TOP = 117;
constexpr float SECOND_PANEL_BELOW_TOP = 381;
constexpr float THIRD_PANEL_ABOVE_FOOT = 227;
constexpr float TOP_BAR_HEIGHT = 88;
// Places inside the panels, in the panels' own units.
constexpr engine::Vec2 HINT_LABEL_CENTRE{256, 69};
constexpr float HINT_LABEL_WIDTH = 440;
constexpr float HINT_LABEL_HEIGHT = 110;
constexpr const char* HAND_IMAGE = "images/icos/ico_hint_digitizer_hand.png";
constexpr engine::Vec2 HAND_CENTRE{285, 156};
constexpr engine::Vec2 TIME_LEFT_CENTRE{173, 74};
constexpr float TIME_LEFT_WIDTH = 260;
constexpr float PANEL_FONT_SIZE = 35;
constexpr float GUIDED_SKIP_HALF_WIDTH = 75;
constexpr float GUIDED_SKIP_Y = 8;

// The hand sweeps left and right under the finger it shows, and ends where it began.
constexpr float HAND_FADE_SECONDS = 0.15f;
constexpr float HAND_WAIT_SECONDS = 0.3f;
constexpr float HAND_MOVE_SECONDS = 0.2f;
constexpr float HAND_STEP = 150;
// The directions add up to zero, so the relative moves do not drift when repeated. In steps, the
// hand stands at -1, 0, 1, 0, -1, 0, 1, 0, -1, 0, which spans 150 panel units to either side.
constexpr int HAND_STEPS[] = {-1, 1, 1, -1, -1, 1, 1, -1, -1, 1};
constexpr float HAND_REST_SECONDS = 2;

constexpr float HINT_RETURN_SECONDS = 1;
constexpr float HINT_FADE_SECONDS = 0.15f;
// The last marked cell stays in view this long before the hand-over.
constexpr float PASS_HAND_OVER_DELAY = 0.3f;
constexpr float TICK_SECONDS = 1.0f;

constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr engine::Color4B CLEAR_WHITE{255, 255, 255, 0};
constexpr engine::Color3B TEXT_COLOR{81, 78, 75};

constexpr int AUTO_TEST_Z_ORDER = 5;
// A marked cell drops below the unmarked ones. Diagonal cells are not snapped to the columns and
// can overlap a border cell, so this keeps an unmarked one in full view.
constexpr int TOUCHED_CELL_Z_ORDER = 0;
constexpr int CELL_Z_ORDER = 1;
// Over the cells, under the hint panels and the skip button, which takes its own taps.
constexpr int TOUCH_LAYER_Z_ORDER = 1;
constexpr int CONTROL_Z_ORDER = 2;

// Cells along a side of `visible` screen units for a wanted side in design units: the default
// side stands in for a wanted one that is not a finite positive size smaller than the side,
// and any side holds one cell at least.
int cellsAlong(float visible, float wanted, float fallback, float scale) {
    // A wanted side of zero gives infinity here, which the next condition replaces. With 640
    // visible units, scale 1 and a fallback of 70, it ends as 640 / 70 = 9.14, thus 9 cells.
    float cells = visible / (wanted * scale);
    // The negated comparison also catches a NaN. A wanted side of 5 over 640 units would make 128
    // cells, above the limit, so it gives way to the fallback rather than being cut to 100.
    if (!std::isfinite(wanted) || wanted <= 0 || !(cells > 1) || cells > MAX_CELLS_ALONG_A_SIDE) {
        cells = visible / (fallback * scale);
    }
    if (!std::isfinite(cells) || cells < 1) {
        return 1;
    }
    // Rounding down lets the caller stretch the cells over the whole side: 9 cells over 640 units
    // become about 71.1 wide instead of 70, with no strip left over.
    return static_cast<int>(std::min(cells, MAX_CELLS_ALONG_A_SIDE));
}

}  // namespace

engine::Scene* DigitizerViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<DigitizerViewController>(shownCheck);
}

void DigitizerViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_DIGITIZER, &createScene);
}

bool DigitizerViewController::init(DeviceCheckObject* shownCheck) {
    if (!CheckViewController::init(shownCheck) || !addCheckIconAndTitle() ||
        !addInstructionMessage(HINT_KEY, HINT_MESSAGE_Y) ||
        !addThreeButtonBottomBar(ThirdButton::START)) {
        return false;
    }
    engine::Label* exitLabel = createTextLabel(
        LanguageManager::getTranslation(EXIT_KEY), ZyLabel::FONT_TYPE_REGULAR, MESSAGE_FONT_SIZE,
        MESSAGE_WIDTH, engine::TextHAlignment::LEFT, engine::Vec2(0, 0.5f));
    if (!exitLabel) {
        return false;
    }
    exitLabel->setPosition(scaled(engine::Vec2(EXIT_MESSAGE_X, EXIT_MESSAGE_Y)));
    instructionNode->addChild(exitLabel);
    return true;
}

void DigitizerViewController::loadInterface() {
    CheckViewController::loadInterface();
    tapStart(true);
}

// Returning true claims the touch, so that its moves and its end arrive here too. Touching down
// marks no cell; a tap without movement is marked by onTouchEnded.
bool DigitizerViewController::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    if (!isDrawingShown() || check->isFinished()) {
        return false;
    }
    unschedule(timeLeftSelector);
    hideAutoTestHint();
    return true;
}

void DigitizerViewController::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (isDrawingShown()) {
        updateAutoTestItem(autoTestLayer->convertToNodeSpace(touch->getLocation()));
    }
}

// The last position is handled before the lift, since a tap or a fast stroke may end in a cell
// that no move reported. That can mark the last cell and pass the check, which is why liftFinger
// tests isFinished again.
void DigitizerViewController::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (!isDrawingShown() || check->isFinished()) {
        return;
    }
    updateAutoTestItem(autoTestLayer->convertToNodeSpace(touch->getLocation()));
    liftFinger();
}

// Counts as a lift, so that the timer stopped at touch-down runs again, but its position marks
// nothing.
void DigitizerViewController::onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    if (isDrawingShown()) {
        liftFinger();
    }
}

void DigitizerViewController::didVolumeUp() {
    if (isDrawingShown()) {
        finishDrawing();
    }
}

void DigitizerViewController::didVolumeDown() {
    if (isDrawingShown()) {
        finishDrawing();
    }
}

void DigitizerViewController::passChecking() {
    if (check->isFinished()) {
        return;
    }
    stopChecking();
    // Both timers stop before the delayed hand-over, or a tick within that delay could still act
    // on a check already decided.
    unschedule(countdownSelector);
    unschedule(timeLeftSelector);
    check->state = DEVICE_CHECK_STATE_PASSED;
    runAction(engine::Sequence::create(
        engine::DelayTime::create(PASS_HAND_OVER_DELAY),
        engine::CallFunc::create([] { DataManager::getInstance()->pushNextScene(0, nullptr); })));
}

// The layer is kept between showings, so a repeat only restores colours, z-orders, flags and the
// count. Null slots, such as the inner squares of the cross grid, must not be counted, or the
// count could not reach zero.
void DigitizerViewController::showAutoTestInterface() {
    if (autoTestLayer) {
        check->digitizerCellsLeft = 0;
        for (size_t index = 0; index < cells.size(); ++index) {
            if (engine::LayerColor* cell = cells[index]) {
                cell->setLocalZOrder(CELL_Z_ORDER);
                cell->setColor(check->digitizerCellColor);
                touchedCells[index] = false;
                ++check->digitizerCellsLeft;
            }
        }
        lastCellTag = 0;
    } else if (!buildAutoTestLayer()) {
        // A grid that cannot be shown could never pass; the check must not hang either.
        failChecking();
        return;
    }
    autoTestLayer->setVisible(true);
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{skipButton, pauseButton, startButton}) {
        node->setVisible(false);
    }
    startTimeLeftTimer(drawingSeconds());
    if (isGuidedMode()) {
        startHandAnimation();
    }
}

void DigitizerViewController::updateAutoTestItem(engine::Vec2 point) {
    // Also false for a point that is not a number.
    if (!(point.x >= 0 && point.x < gridSize.width && point.y >= 0 && point.y < gridSize.height)) {
        return;
    }
    // Rounding at the far edges must not step past the last row or column.
    const int row = std::min(static_cast<int>(point.y / cellSize.height), rowCount - 1);
    const int column = std::min(static_cast<int>(point.x / cellSize.width), columnCount - 1);
    // Tags number the grid row by row from 1, with row 0 at the bottom. With 16 columns and 28
    // rows of 40-unit cells, the point (130, 85) lies in row 2, column 3, and gets 2 * 16 + 3 + 1
    // = 36.
    const int cellTag = row * columnCount + column + 1;
    if (cellTag == lastCellTag) {
        return;
    }
    // The lookup must come first, because isTouched indexes without a range check. An inner square
    // of the cross grid has no cell, so its points go on to the diagonals.
    if (cellByTag(cellTag) && !isTouched(cellTag)) {
        markCell(cellTag);
        return;
    }
    if (!check->isDigitizerCross) {
        return;
    }
    // A diagonal cell is as high as its row, so testing the two cells of the touched row is
    // enough. One call marks one cell at most; where the two overlap, the next event at the same
    // place can mark the other.
    for (const int diagonalTag : {firstDiagonalTag(row), secondDiagonalTag(row)}) {
        const engine::LayerColor* cell = cellByTag(diagonalTag);
        if (cell && cell->getBoundingBox().containsPoint(point) && !isTouched(diagonalTag)) {
            markCell(diagonalTag);
            return;
        }
    }
}

void DigitizerViewController::hideAutoTestHint() {
    // Set even when the hints are already hidden, because their delayed return may be pending. The
    // early exit below leaves that action running, and showHints gives up when it sees this flag.
    // The first panel's visibility stands for the whole set.
    isTouching = true;
    if (!hintPanels[0]->isVisible()) {
        return;
    }
    autoTestLayer->stopAllActions();
    for (engine::Sprite* panel : hintPanels) {
        panel->setVisible(false);
    }
    guidedSkipButton->setVisible(false);
    topBarLayer->setVisible(false);
    handIcon->stopAllActions();
}

void DigitizerViewController::showAutoTestHint() {
    if (hintPanels[0]->isVisible()) {
        return;
    }
    isTouching = false;
    // Cancels a return still pending from an earlier lift. After lifts at 0 and 0.8 seconds with a
    // touch between them, the hints come back at 1.8 seconds, not at 1.0.
    autoTestLayer->stopAllActions();
    autoTestLayer->runAction(
        engine::Sequence::create(engine::DelayTime::create(HINT_RETURN_SECONDS),
                                 engine::CallFunc::create([this] { showHints(); })));
    check->secondsLeft = drawingSeconds();
    updateBottomLayers();
}

void DigitizerViewController::updateTimeLeftTimer(float /*delta*/) {
    // Zero stays for one tick: from 3 seconds the ticks leave 2, 1 and 0, and the fourth settles
    // the check.
    if (check->secondsLeft < 1) {
        finishDrawing();
        return;
    }
    check->secondsLeft = std::max(check->secondsLeft - 1, 0);
    updateBottomLayers();
}

void DigitizerViewController::startDetectors() {
    NativeUtils::setVolumeButtonDetector(true, false);
}

void DigitizerViewController::stopChecking() {
    NativeUtils::setVolumeButtonDetector(false, false);
}

bool DigitizerViewController::buildAutoTestLayer() {
    const engine::Size visibleSize = NativeUtils::getVisibleSize(check, false);
    const engine::Vec2 frameOffset((visibleSize.width - DESIGN_WIDTH * scale) / 2,
                                   (visibleSize.height - DESIGN_HEIGHT * scale) / 2);
    engine::LayerColor* layer =
        engine::LayerColor::create(WHITE, visibleSize.width, visibleSize.height);
    engine::LayerColor* touches =
        engine::LayerColor::create(CLEAR_WHITE, visibleSize.width, visibleSize.height);
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    if (!layer || !touches || !listener) {
        return false;
    }
    // The layer moves back by the margin around the design frame to cover the whole visible area.
    // A visible width 110 units greater than the frame's gives an offset of 55 and an x of -55.
    layer->setPosition(frameOffset * -1);
    gridSize = visibleSize;
    const bool isCross = check->isDigitizerCross;
    columnCount = cellsAlong(visibleSize.width, check->digitizerCellWidth,
                             isCross ? CROSS_CELL_SIDE : FULL_CELL_WIDTH, scale);
    rowCount = cellsAlong(visibleSize.height, check->digitizerCellHeight,
                          isCross ? CROSS_CELL_SIDE : FULL_CELL_HEIGHT, scale);
    cellSize = engine::Size(visibleSize.width / static_cast<float>(columnCount),
                            visibleSize.height / static_cast<float>(rowCount));
    // Set before the parts are built, because addCells and addHintPanels attach to it. On failure
    // it returns to null, so isDrawingShown stays false, and contentLayer has not received the
    // layer yet.
    autoTestLayer = layer;
    if (!addCells() || !addHintPanels() || !addGuidedSkipButton(layer)) {
        autoTestLayer = nullptr;
        cells.clear();
        touchedCells.clear();
        return false;
    }
    guidedSkipButton->setPosition(visibleSize.width / 2 - scaled(GUIDED_SKIP_HALF_WIDTH),
                                  frameOffset.y + scaled(GUIDED_SKIP_Y));
    guidedSkipButton->setLocalZOrder(CONTROL_Z_ORDER);
    guidedSkipButton->setCascadeOpacityEnabled(true);
    touchLayer = touches;
    layer->addChild(touchLayer, TOUCH_LAYER_Z_ORDER);
    contentLayer->addChild(layer, AUTO_TEST_Z_ORDER);

    // The screen's own listener lies behind the grid; swallowing here hands each touch to the
    // handlers once.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, touchLayer);
    handIconHome = handIcon->getPosition();
    return true;
}

bool DigitizerViewController::addCells() {
    const size_t gridCells = static_cast<size_t>(rowCount) * static_cast<size_t>(columnCount);
    // Tag t lives in slot t - 1: the grid first, then one slot a row for each diagonal. For 16
    // columns and 28 rows that is 448 + 56 = 504 slots. The cross grid leaves its inner squares
    // null, the full grid both diagonal ranges.
    cells.assign(gridCells + 2 * static_cast<size_t>(rowCount), nullptr);
    touchedCells.assign(cells.size(), false);
    check->digitizerCellsLeft = 0;
    lastCellTag = 0;
    const bool isCross = check->isDigitizerCross;
    const float width = cellSize.width;
    const float height = cellSize.height;
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < columnCount; ++column) {
            const bool isBorder =
                row == 0 || row == rowCount - 1 || column == 0 || column == columnCount - 1;
            if ((!isCross || isBorder) &&
                !addCell(static_cast<float>(column) * width, static_cast<float>(row) * height,
                         row * columnCount + column + 1)) {
                return false;
            }
        }
    }
    if (!isCross) {
        return true;
    }
    // Both diagonals run between the border's inner corners, one cell a row, not snapped to
    // the columns.
    const float innerWidth = gridSize.width - 2 * width;
    // With fewer than three rows this is zero or less, but then the loop below does not run and
    // nothing is divided by it.
    const float innerHeight = gridSize.height - 2 * height;
    for (int row = 1; row <= rowCount - 2; ++row) {
        const float bottom = static_cast<float>(row) * height;
        const float middle = bottom + height / 2;
        // Maps the height of the cell's middle from the inner height onto the inner width. With
        // 40-unit cells in a 640 by 1120 grid, row 1 has its middle at 60, so the centre is 40 +
        // 560 * 20 / 1040 = 50.8. The left edge at 30.8 then overlaps the border column by about 9
        // units.
        const float rising = width + innerWidth * (middle - height) / innerHeight;
        const float falling =
            width + innerWidth * (gridSize.height - height - middle) / innerHeight;
        if (!addCell(rising - width / 2, bottom, firstDiagonalTag(row)) ||
            !addCell(falling - width / 2, bottom, secondDiagonalTag(row))) {
            return false;
        }
    }
    return true;
}

bool DigitizerViewController::addHintPanels() {
    const engine::Size visibleSize = autoTestLayer->getContentSize();
    // The layer lies lower than the frame by the bottom margin, so its negated y is the frame's
    // foot in the layer's own coordinates.
    const float frameBottom = -autoTestLayer->getPositionY();
    // A visible top bar pushes the upper two panels from 117 and 381 to 205 and 469 design units
    // below the frame's top.
    const float topBarDrop = topBarLayer->isVisible() ? TOP_BAR_HEIGHT : 0;
    const float heights[] = {DESIGN_HEIGHT - FIRST_PANEL_BELOW_TOP - topBarDrop,
                             DESIGN_HEIGHT - SECOND_PANEL_BELOW_TOP - topBarDrop,
                             THIRD_PANEL_ABOVE_FOOT};
    for (size_t index = 0; index < hintPanels.size(); ++index) {
        engine::Sprite* panel = engine::Sprite::create(HINT_PANEL_IMAGES[index]);
        if (!panel) {
            return false;
        }
        // The scale reaches the panel's children as well, so the labels and the hand are placed
        // without scaled().
        panel->setScale(scale);
        panel->setPosition(visibleSize.width / 2, frameBottom + scaled(heights[index]));
        // Labels and the hand fade with their panel.
        panel->setCascadeOpacityEnabled(true);
        autoTestLayer->addChild(panel, CONTROL_Z_ORDER);
        hintPanels[index] = panel;
    }
    hintLabel = createLineLabel(ZyLabel::FONT_TYPE_REGULAR, PANEL_FONT_SIZE,
                                engine::Size(HINT_LABEL_WIDTH, HINT_LABEL_HEIGHT),
                                engine::TextHAlignment::CENTER, TEXT_COLOR);
    handIcon = engine::Sprite::create(HAND_IMAGE);
    timeLeftLabel = createLineLabel(ZyLabel::FONT_TYPE_REGULAR, PANEL_FONT_SIZE,
                                    engine::Size(TIME_LEFT_WIDTH, 0),
                                    engine::TextHAlignment::CENTER, TEXT_COLOR);
    if (!hintLabel || !handIcon || !timeLeftLabel) {
        return false;
    }
    // On two lines the message keeps a size that reads well in the panel.
    hintLabel->enableWrap(true);
    hintLabel->setString(LanguageManager::getTranslation(HINT_KEY));
    hintLabel->setPosition(HINT_LABEL_CENTRE);
    hintPanels[0]->addChild(hintLabel);
    handIcon->setPosition(HAND_CENTRE);
    hintPanels[1]->addChild(handIcon);
    timeLeftLabel->setPosition(TIME_LEFT_CENTRE);
    hintPanels[2]->addChild(timeLeftLabel);
    return true;
}

engine::LayerColor* DigitizerViewController::addCell(float left, float bottom, int cellTag) {
    const engine::Color3B fill = check->digitizerCellColor;
    engine::LayerColor* cell = engine::LayerColor::create(
        engine::Color4B(fill.r, fill.g, fill.b, 255), cellSize.width, cellSize.height);
    if (cell) {
        cell->setPosition(left, bottom);
        autoTestLayer->addChild(cell, CELL_Z_ORDER, cellTag);
        cells[static_cast<size_t>(cellTag - 1)] = cell;
        ++check->digitizerCellsLeft;
    }
    return cell;
}

engine::LayerColor* DigitizerViewController::cellByTag(int cellTag) const {
    if (cellTag < 1 || static_cast<size_t>(cellTag) > cells.size()) {
        return nullptr;
    }
    return cells[static_cast<size_t>(cellTag - 1)];
}

bool DigitizerViewController::isTouched(int cellTag) const {
    return touchedCells[static_cast<size_t>(cellTag - 1)];
}

// The tag must name an existing, unmarked cell: the pointer is used without a null test, and
// marking a cell twice would lower the count twice.
void DigitizerViewController::markCell(int cellTag) {
    engine::LayerColor* cell = cellByTag(cellTag);
    touchedCells[static_cast<size_t>(cellTag - 1)] = true;
    check->digitizerCellsLeft = std::max(check->digitizerCellsLeft - 1, 0);
    cell->setLocalZOrder(TOUCHED_CELL_Z_ORDER);
    cell->setColor(check->digitizerTouchedColor);
    lastCellTag = cellTag;
    if (check->digitizerCellsLeft <= 0) {
        passChecking();
    }
}

// With 16 columns and 28 rows, row 2 gets 448 + 2 + 1 = 451 here and 479 from secondDiagonalTag,
// so neither range meets the other or the grid's tags.
int DigitizerViewController::firstDiagonalTag(int row) const {
    return rowCount * columnCount + row + 1;
}

int DigitizerViewController::secondDiagonalTag(int row) const {
    return rowCount * columnCount + rowCount + row + 1;
}

void DigitizerViewController::liftFinger() {
    if (check->isFinished()) {
        return;
    }
    showAutoTestHint();
    if (!isScheduled(timeLeftSelector)) {
        schedule(timeLeftSelector, TICK_SECONDS);
    }
}

void DigitizerViewController::finishDrawing() {
    if (check->digitizerCellsLeft < 1) {
        passChecking();
    } else {
        failChecking();
    }
}

void DigitizerViewController::showHints() {
    // Nothing once a finger is down again or the check was decided.
    if (isTouching || check->isFinished()) {
        return;
    }
    for (engine::Node* node : std::initializer_list<engine::Node*>{
             hintPanels[0], hintPanels[1], hintPanels[2], guidedSkipButton}) {
        node->stopAllActions();
        // Made transparent before becoming visible, so the hints fade in instead of flashing at
        // full strength.
        node->setOpacity(0);
        node->setVisible(true);
        node->runAction(engine::FadeIn::create(HINT_FADE_SECONDS));
    }
    const DataManager* dataManager = DataManager::getInstance();
    topBarLayer->setVisible(isGuidedMode() && dataManager && dataManager->isAutoTestRunning);
    if (isGuidedMode()) {
        startHandAnimation();
    }
}

void DigitizerViewController::startHandAnimation() {
    handIcon->stopAllActions();
    handIcon->setOpacity(0);
    // A touch may have stopped the hand in mid-sweep, and its moves are relative, so each start
    // goes back to the stored place. One round takes 0.15 + 0.3 + 10 * 0.2 + 2 = 4.45 seconds.
    handIcon->setPosition(handIconHome);
    engine::ActionList steps{
        engine::RefPtr<engine::Action>(engine::FadeIn::create(HAND_FADE_SECONDS)),
        engine::RefPtr<engine::Action>(engine::DelayTime::create(HAND_WAIT_SECONDS))};
    for (const int direction : HAND_STEPS) {
        steps.emplace_back(engine::MoveBy::create(
            HAND_MOVE_SECONDS, engine::Vec2(static_cast<float>(direction) * HAND_STEP, 0)));
    }
    steps.emplace_back(engine::DelayTime::create(HAND_REST_SECONDS));
    handIcon->runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
}

int DigitizerViewController::drawingSeconds() const {
    // A drawing limit below one second would fail the check a second after every lift; the
    // check's own limit stands in for it.
    return check->digitizerSeconds >= 1 ? check->digitizerSeconds : check->seconds;
}

bool DigitizerViewController::isDrawingShown() const {
    return autoTestLayer && autoTestLayer->isVisible();
}
