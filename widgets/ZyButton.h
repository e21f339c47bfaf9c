#pragma once

#include <functional>

#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Types.h"
#include "platform/engine/ui/Button.h"

// An invisible rectangular tap area with an optional colour fill. Its position is the area's
// lower-left corner; children that callers add are drawn above the fill. It reports a finished
// tap (a touch lifted inside the area) through `callbackTap` and plays no sound itself.
class ZyButton : public engine::Node {
public:
    // A new autoreleased button of `size` points, or null when set-up fails.
    static ZyButton* create(engine::Size size);

    virtual bool init(engine::Size size);
    void onEnter() override;

    // The common view steps; only releaseAll has work here.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll();

    // While disabled, a tap calls nothing, but the area still absorbs touches.
    void setTouchEnabled(bool enabled);
    // Acts as a finished tap.
    void tapButtonMain();
    // The fill: colour (r, g, b) at opacity a.
    void setColor(engine::Color4B fill);
    engine::Color4B getColor() const;

    bool isFirstEnter = true;
    std::function<void()> callbackTap;

private:
    bool isTouchEnabled = true;
    engine::LayerColor* colorLayer = nullptr;
    engine::ui::Button* tapButton = nullptr;
};
