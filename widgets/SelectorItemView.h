#pragma once

#include <functional>

#include "core/SelectorObject.h"
#include "platform/engine/Label.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "widgets/ZyButton.h"

// A row of one option: its translated title and a switch or radio button on the right that
// flips the option's on flag when tapped. Its position is its centre; its content size is the
// item size.
class SelectorItemView : public engine::Sprite {
public:
    // A new autoreleased row showing nothing yet, or null when set-up fails. Sizes are in
    // points; `scale` is the screen's layout scale.
    static SelectorItemView* create(engine::Size itemSize, float scale);

    virtual bool init(engine::Size size, float factor);
    void onEnter() override;

    // The common view steps, with nothing to do here.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll() {}

    // Shows the option with its on flag; null changes nothing.
    void setSelectorObject(SelectorObject* option);
    SelectorObject* getSelectorObject() const { return selectorObject.get(); }
    // Draws the button on or off as a radio button or a switch; the option is not written.
    // Without its image the button is hidden, so the option cannot be tapped.
    void setOn(bool on, bool radioStyle);
    // Acts as a tap on the button.
    void tapButton();

    bool isFirstEnter = true;
    // The shown option's index in its screen's list; written and read by the screen only.
    int itemIndex = 0;
    // Called after a tap flipped the shown option and redrew the button.
    std::function<void()> callbackChanged;

private:
    engine::Size itemSize;
    float scale = 0;
    // Held, so that a tap never writes into an option its screen has let go.
    engine::RefPtr<SelectorObject> selectorObject;
    engine::Label* titleLabel = nullptr;
    ZyButton* switchButton = nullptr;
    engine::Sprite* switchImage = nullptr;
};
