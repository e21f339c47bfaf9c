#pragma once

#include "core/BaseViewController.h"
#include "platform/engine/Node.h"

// An overlay of which at most one exists, `Overlay` itself, on the current screen (the running
// scene's child with the screen tag) at z 2; showing it first attaches it there, making a new
// one when the screen changed. When it leaves the scene graph it detaches itself and is
// forgotten with its callbacks. Nothing holds the singleton but its parent, so one made while
// unattached lasts only to the end of the frame unless it is attached. Main thread only.
template <typename Overlay>
class ScreenOverlay : public engine::Node {
public:
    // The singleton; a new hidden one, attached nowhere, when there is none. Null when it
    // cannot be made.
    static Overlay* getInstance() {
        if (!instance) {
            instance = engine::createNode<Overlay>();
        }
        return existing();
    }

    // Makes sure the singleton sits on `parent` at `z`; a singleton elsewhere is replaced.
    static void addToParent(engine::Node* parent, int z) { attachTo(parent, z); }

    ~ScreenOverlay() override {
        // A singleton that was never attached dies with the frame that made it.
        if (instance == this) {
            instance = nullptr;
        }
    }

    void onEnter() override {
        Node::onEnter();
        isFirstEnter = false;
    }

    void onExit() override {
        Node::onExit();
        detachAndForget();
    }

    // The common view steps; releaseAll empties this overlay's callbacks, then detaches the
    // singleton and forgets it.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll() {
        forgetCallbacks();
        // Last: detaching may free this overlay.
        if (instance) {
            instance->detachAndForget();
        }
    }

    bool isFirstEnter = true;

protected:
    // The singleton when there is one, else null; never makes one.
    static Overlay* existing() { return static_cast<Overlay*>(instance); }

    // The singleton on the current screen, made when needed; null without a screen.
    static Overlay* attachToCurrentScreen() {
        constexpr int SCREEN_Z_ORDER = 2;
        return attachTo(BaseViewController::getCurrentScreen(), SCREEN_Z_ORDER);
    }

    static Overlay* attachTo(engine::Node* parent, int z) {
        if (!parent) {
            return nullptr;
        }
        if (instance && instance->getParent() == parent) {
            return existing();
        }
        if (instance) {
            instance->detachAndForget();
        }
        Overlay* made = engine::createNode<Overlay>();
        if (!made) {
            return nullptr;
        }
        instance = made;
        parent->addChild(made, z);
        return made;
    }

    // Empties the callbacks that the overlay holds.
    virtual void forgetCallbacks() = 0;

private:
    void detachAndForget() {
        if (instance == this) {
            instance = nullptr;
        }
        forgetCallbacks();
        // Safe inside the parent's own exit step; the removal also stops every timer and
        // action.
        removeFromParent();
    }

    // Of the base type, so that the destructor may still compare it once the overlay's own
    // part is gone.
    static inline ScreenOverlay* instance = nullptr;
};
