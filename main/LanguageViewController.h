#pragma once

#include <sys/types.h>

#include <functional>

#include "core/BaseViewController.h"
#include "core/LanguageObject.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/TableView.h"
#include "widgets/ZyButton.h"

// Lets the user pick the app's language from LanguageManager's list. Cancel and Done both end
// in the completion callback, which rebuilds the main screen; Done switches the language first.
// The row the user touched stays the selection whatever the table redraws.
class LanguageViewController : public BaseViewController,
                               public engine::ui::TableViewDataSource,
                               public engine::ui::TableViewDelegate {
public:
    using BaseViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails. The
    // callback may be empty.
    static engine::Scene* createScene(std::function<void()> callback);
    bool init(std::function<void()> callback);

    void onExit() override;

    void initData() override {}
    void initInterface() override;
    void loadData() override {}
    // Takes LanguageManager's list afresh and reloads the table.
    void loadInterface() override;
    void releaseAll() override;

    void tapCancel();
    void tapDone();

    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, ssize_t index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table,
                                                ssize_t index) override;
    ssize_t numberOfCellsInTableView(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell,
                          engine::Vec2 pointInCell) override;

private:
    class LanguageCell;

    // The list's language at the cell index, or null outside the list.
    LanguageObject* languageAtCell(ssize_t index) const;

    std::function<void()> completionCallback;
    // A copy of LanguageManager's list, one reference each.
    engine::RefVector<LanguageObject> languageObjects;
    // Held, so that it outlives a reload of the list.
    engine::RefPtr<LanguageObject> selectedLanguage;
    // The cell that shows selectedLanguage, or null while no cell does; the table owns it.
    LanguageCell* selectedCell = nullptr;
    ZyButton* cancelButton = nullptr;
    ZyButton* doneButton = nullptr;
    engine::ui::TableView* tableView = nullptr;
    float rowWidth = 0;
    float rowHeight = 0;
    // Visible height / 1136: the separator's height and the gap between rows.
    float separatorHeight = 0;
};
