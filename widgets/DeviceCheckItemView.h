#pragma once

#include <cstdint>
#include <string>

#include "core/DeviceCheckObject.h"
#include "platform/engine/Action.h"
#include "platform/engine/Label.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"

// A dashboard tile of one check: its icon, a status badge in the top-right corner and its
// translated title, with a spinner and a countdown over the icon while the check runs. Its
// position is its centre; its content size is the item size.
class DeviceCheckItemView : public engine::Sprite {
public:
    // A new autoreleased tile showing nothing yet, or null when set-up fails. Sizes are in
    // points; `scale` is the screen's layout scale.
    static DeviceCheckItemView* create(engine::Size itemSize, float scale);

    virtual bool init(engine::Size size, float factor);
    void onEnter() override;

    // The common view steps, with nothing to do here.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll() {}

    // Shows the check's icon, status and title; null changes nothing.
    void setDeviceCheckObject(DeviceCheckObject* check);
    DeviceCheckObject* getDeviceCheckObject() const { return deviceCheckObject.get(); }
    // A tile that is not valid is dimmed to half opacity; the spinner and countdown are not.
    void setValid(bool valid);
    bool isValid() const { return isValidItem; }
    // Shows the tile at full opacity with the spinner turning and the countdown, or hides both.
    void setInProgress(bool inProgress);
    void setLblCountdown(const std::string& text);

    bool isFirstEnter = true;
    // The shown check's index in its screen's list; written and read by the screen only.
    int itemIndex = 0;

private:
    // The icon, the status badge and the title; the spinner and the countdown keep theirs.
    void setTileOpacity(uint8_t alpha);

    engine::Size itemSize;
    float scale = 0;
    bool isValidItem = false;
    // Held, so that a tile left showing a check of a replaced list never points at freed memory.
    engine::RefPtr<DeviceCheckObject> deviceCheckObject;
    engine::Sprite* icon = nullptr;
    engine::Sprite* statusIcon = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::RefPtr<engine::Action> spinnerAnimation;
    engine::Sprite* spinnerSprite = nullptr;
    engine::Label* countdownLabel = nullptr;
};
