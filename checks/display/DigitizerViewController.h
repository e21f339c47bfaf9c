#pragma once

#include <array>
#include <vector>

#include "platform/engine/Layer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Touch.h"
#include "platform/engine/Types.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The touch-screen check (kind 11): a grid of cells covers the whole display, every cell a
// moving or lifting finger passes over changes colour, and the check passes when none is left.
// The cross form shows only the border cells and both diagonals. The drawing phase starts on
// every entry; its limit stands still while a finger is down and starts again from its full
// value at every lift. A volume key ends the check early: a pass with no cell left, else a fail.
class DigitizerViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for digitizer checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override { CheckViewController::initInterface(); }
    void loadData() override {}
    // The drawing phase, whatever the auto flags.
    void loadInterface() override;
    void releaseAll() override {}

    // In the drawing phase's coordinates: the point where a finger goes down is not marked.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // A touch the system takes away ends like a lift, without marking, so the limit runs again.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void didVolumeUp() override;
    void didVolumeDown() override;

    // The last cell stays in view for a moment before the hand-over.
    void passChecking() override;

    // Builds the grid on first use, else colours every cell untouched again; then the
    // drawing phase's limit and, in guided mode, the hand.
    void showAutoTestInterface() override;

    // Marks the cell under the point, in the drawing phase's coordinates; a point outside the
    // grid marks nothing.
    void updateAutoTestItem(engine::Vec2 point);
    // The hints hide while a finger is down and fade in again a second after it lifts.
    void hideAutoTestHint();
    void showAutoTestHint();

protected:
    // At the limit's end a pass with no cell left, else a fail.
    void updateTimeLeftTimer(float delta) override;
    void startDetectors() override;
    void stopChecking() override;

private:
    bool buildAutoTestLayer();
    bool addCells();
    bool addHintPanels();
    engine::LayerColor* addCell(float left, float bottom, int cellTag);
    // The cell with that tag, or null where the grid has none.
    engine::LayerColor* cellByTag(int cellTag) const;
    bool isTouched(int cellTag) const;
    void markCell(int cellTag);
    int firstDiagonalTag(int row) const;
    int secondDiagonalTag(int row) const;
    // The hints and the limit again once no finger is down.
    void liftFinger();
    // The end of the drawing phase by time or by a volume key.
    void finishDrawing();
    void showHints();
    void startHandAnimation();
    // The drawing phase's limit in seconds.
    int drawingSeconds() const;
    bool isDrawingShown() const;

    int rowCount = 0;
    int columnCount = 0;
    engine::Size cellSize;
    // The grid's area in the drawing phase's coordinates: the whole visible area.
    engine::Size gridSize;
    int lastCellTag = 0;
    bool isTouching = false;
    // Indexed by tag - 1: the cells of the grid and of the two diagonals, null where the cross
    // grid leaves a place empty, and whether each was touched.
    std::vector<engine::LayerColor*> cells;
    std::vector<bool> touchedCells;
    std::array<engine::Sprite*, 3> hintPanels{};
    engine::Label* hintLabel = nullptr;
    engine::Sprite* handIcon = nullptr;
    engine::Vec2 handIconHome;
    engine::LayerColor* touchLayer = nullptr;
};
