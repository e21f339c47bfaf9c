#pragma once

#include "core/SettingObject.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "platform/engine/ui/TableViewCell.h"

// One row of the settings menu as a table cell: a grey background of the row's size from the
// cell's lower-left corner, the row's icon and its translated name.
class SettingItemView : public engine::ui::TableViewCell {
public:
    // A new autoreleased row showing nothing yet, or null when set-up fails. `scaleSize` is the
    // menu's scale in x and y.
    static SettingItemView* create(engine::Size rowSize, engine::Size scaleSize);

    virtual bool init(engine::Size size, engine::Size scales);
    void onEnter() override;

    // The common view steps, with nothing to do here.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll() {}

    // Shows the row; null changes nothing.
    void setSettingObject(SettingObject* row);
    SettingObject* getSettingObject() const { return settingObject.get(); }
    void setHighlighted(bool highlighted);
    // The point, in the cell's coordinates, lies on the row's background and not on the gap
    // that the cell may have above it.
    bool isOnBackground(engine::Vec2 pointInCell) const;

    bool isFirstEnter = true;
    // The shown row's index in the menu's list; written by the menu.
    int itemIndex = 0;

private:
    engine::Size rowSize;
    engine::Size scaleSize;
    engine::RefPtr<SettingObject> settingObject;
    engine::LayerColor* rowBackground = nullptr;
    engine::Sprite* icon = nullptr;
    engine::Label* titleLabel = nullptr;
};
