#pragma once

#include "platform/engine/Action.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"

// A small spinner placed where a screen wants it: its position is the wheel's centre, and
// the wheel is as wide as the size given (the height is not used). Hidden until started.
class ZyIndicator : public engine::Node {
public:
    // A new autoreleased, hidden indicator, or null when set-up fails.
    static ZyIndicator* create(engine::Size size);

    virtual bool init(engine::Size size);
    void onEnter() override;
    void onExit() override;

    // The common view steps, with nothing to do here.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll() {}

    // Shows the node and runs the wheel from its first frame; nothing while already running.
    void startAnimating();
    // Hides the node and stops the wheel; nothing while not running.
    void stopAnimating();

    bool isFirstEnter = true;

private:
    bool isAnimating = false;
    engine::RefPtr<engine::Action> spinnerAnimation;
    engine::Sprite* spinnerSprite = nullptr;
};
