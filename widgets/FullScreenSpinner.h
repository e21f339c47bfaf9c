#pragma once

#include "platform/engine/Action.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "platform/engine/ui/Button.h"

// What the full-screen busy spinners share: a dimmed box with a turning wheel in the middle of
// the visible area above the banner strip, and a blocker over the whole visible area that can
// swallow every touch. It stays at the origin of the screen layer it is added to and is hidden
// until started.
class FullScreenSpinner : public engine::Node {
public:
    void onEnter() override;
    void onExit() override;

    // The common view steps, with nothing to do here.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll() {}

    // Shows the spinner and runs the wheel from its first frame; touches are swallowed while
    // it shows exactly when `blockTouches` is set. Nothing while already running, whatever
    // `blockTouches` says.
    void startAnimating(bool blockTouches);
    // Hides the spinner and stops the wheel; nothing while not running.
    void stopAnimating();

    bool isFirstEnter = true;

protected:
    // The images of a spinner: its blocker, its box and its wheel's frames, named
    // `framePrefix` followed by "01.png" to "12.png".
    struct Images {
        const char* blocker;
        const char* background;
        const char* framePrefix;
    };

    // Sets the node up, hidden, at the screen's layout scale, with the wheel drawn at
    // `wheelScale` of it. False when a part cannot be made.
    bool initSpinner(float scaleValue, const Images& images, float wheelScale);
    // What a start does beyond the shared steps.
    virtual void didStartAnimating() {}

    bool isAnimating = false;
    float scale = 1;
    // The wheel's centre, which the parts share.
    engine::Vec2 centre;

private:
    engine::RefPtr<engine::Action> spinnerAnimation;
    engine::ui::Button* touchBlocker = nullptr;
    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* spinnerSprite = nullptr;
};
