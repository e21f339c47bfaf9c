#pragma once

#include <sys/types.h>

#include "core/SelectorObject.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/TableView.h"
#include "widgets/CheckViewController.h"
#include "widgets/SelectorItemView.h"

class DeviceCheckObject;

// The appearance question (kind 38): the check's options as rows the user ticks, switches when
// any number may be chosen, radio buttons when exactly one must be (isOptionRequired). The
// choices go into the check's optionAnswers. Nothing starts by itself: the countdown's end
// passes once a row was touched and fails otherwise; the fail button fails; in guided mode a
// next button passes with a choice, or asks for one while the countdown stands still.
class AppearanceViewController : public CheckViewController,
                                 public engine::ui::TableViewDataSource,
                                 public engine::ui::TableViewDelegate {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for appearance checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    // The table: one row per option, the first option in the bottom cell.
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, ssize_t index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table,
                                                ssize_t index) override;
    ssize_t numberOfCellsInTableView(engine::ui::TableView* table) override;
    // Only the row's own button changes its option.
    void tableCellTouched(engine::ui::TableView* /*table*/, engine::ui::TableViewCell* /*cell*/,
                          engine::Vec2 /*pointInCell*/) override {}

    // The options from the check, at the first entry.
    void initData() override;
    void initInterface() override { CheckViewController::initInterface(); }
    void loadData() override {}
    // The table drawn again from the options, then the labels; never an automatic start.
    void loadInterface() override;
    void releaseAll() override {}

    // The guided next button.
    void tapNext();

protected:
    // At zero, a pass when a row was touched, whatever its flag is now; else a fail.
    void updateCountdownTimer(float delta) override;

private:
    // The rule after the item showing the option at `index` flipped it.
    void optionChanged(SelectorItemView* item, size_t index);
    void writeAnswer(const SelectorObject* option);
    void resumeCountdown();

    engine::RefVector<SelectorObject> optionObjects;
    // The option of the row touched last; one of optionObjects, null until a row is touched.
    SelectorObject* lastChangedOption = nullptr;
    // The item that showed it; held, since the table may let its cell go.
    engine::RefPtr<SelectorItemView> lastChangedItemView;
    engine::Node* optionsNode = nullptr;
    engine::ui::TableView* optionsTable = nullptr;
};
