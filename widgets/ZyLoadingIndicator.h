#pragma once

#include <string>

#include "platform/engine/Action.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"

// The full-screen busy spinner with a short title in the middle of its wheel: a dimmed box
// and the wheel centred in the visible area above the banner strip, and a blocker over the
// whole visible area that can swallow every touch. It stays at the origin of the screen layer
// it is added to and is hidden until started.
class ZyLoadingIndicator : public engine::Node {
public:
    // A new autoreleased, hidden indicator laid out at the screen's layout scale, or null
    // when set-up fails.
    static ZyLoadingIndicator* create(float scale);

    virtual bool init(float scaleValue);
    void onEnter() override;
    void onExit() override;

    // The common view steps, with nothing to do here.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll() {}

    // Shows the spinner with an empty title and runs the wheel from its first frame; touches
    // are swallowed while it shows exactly when `blockTouches` is set. Nothing while already
    // running.
    void startAnimating(bool blockTouches);
    // Shows `title` inside the wheel, on one line, shrunk to fit; nothing while not running.
    void updateTitle(const std::string& title);
    // Hides the spinner and stops the wheel; nothing while not running.
    void stopAnimating();

    bool isFirstEnter = true;

private:
    bool isAnimating = false;
    float scale = 1;
    engine::RefPtr<engine::Action> spinnerAnimation;
    engine::ui::Button* touchBlocker = nullptr;
    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* spinnerSprite = nullptr;
    engine::Label* titleLabel = nullptr;
};
