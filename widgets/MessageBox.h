#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "core/BaseViewController.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "platform/engine/ui/Button.h"

// The answer buttons that a message box shows: none, Cancel alone, or both.
enum class AnswerButtons { NONE, CANCEL, BOTH };

// How a message box looks; x in the box image's own units.
struct MessageBoxLook {
    const char* tapOutImage;
    const char* backgroundImage;
    const char* cancelImage;
    const char* okImage;
    uint8_t dimOpacity;
    // The box's centre below the top of the visible area, in design units; in its middle when
    // not given.
    std::optional<float> boxCentreFromTop;
    // Where Cancel and OK sit across the box when both show.
    float cancelX;
    float okX;
};

// What the app's message boxes share: a box over the dimmed screen, its Cancel and OK buttons,
// and its three answers with their callbacks. A box shown without buttons closes on any tap;
// one shown with buttons answers only through them. Main thread only.
class MessageBox : public engine::Node {
public:
    void onEnter() override;
    void onExit() override;

    // The common view steps, with nothing to do here.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}

    // The answers of the tap-out area, OK and Cancel. Each hides the box before it calls back,
    // so a callback may show it again.
    void tapDismiss();
    void tapOk();
    void tapCancel();

    bool isFirstEnter = true;
    bool isShowing = false;
    // Called after a tap closed a box shown without buttons, after OK, and after Cancel.
    std::function<void()> callbackDismiss;
    std::function<void()> callbackOk;
    std::function<void()> callbackCancel;

protected:
    // Sets the node up, hidden, with the box over the dimmed screen and both answer buttons,
    // made and wired but not yet on the box. False when a part cannot be made.
    bool initBox(const MessageBoxLook& look);
    // Puts the answer buttons on the box, above what it holds so far.
    void addAnswerButtons(engine::Vec2 cancelPosition, engine::Vec2 okPosition);
    // Shows the box with those buttons: both at the look's x, or Cancel alone centred across.
    void presentAnswers(AnswerButtons shown);
    // Shows or hides the box, calling nothing.
    virtual void setShowing(bool showing);
    void forgetCallbacks();

    engine::Sprite* backgroundSprite = nullptr;
    engine::ui::Button* cancelButton = nullptr;
    engine::ui::Button* okButton = nullptr;

private:
    void answer(const std::function<void()>& callback);

    bool isModal = false;
    float cancelX = 0;
    float okX = 0;
};

// A message box of which at most one exists, `Box` itself. It sits on the current screen (the
// running scene's child with the screen tag) and forgets itself, with its callbacks, when it
// leaves the scene graph, so the next use makes a new box without callbacks.
template <typename Box>
class SingletonMessageBox : public MessageBox {
public:
    // The singleton; when there is none, a new box attached nowhere.
    static Box* getInstance() {
        if (!instance) {
            instance = engine::createNode<Box>();
        }
        return instance.get();
    }

    // Makes sure the singleton sits on `parent` at `z`: a box already there stays with its
    // state and callbacks; otherwise the old box is forgotten and taken off, and a new hidden
    // box without callbacks is added. Nothing happens for a null parent.
    static void addToParent(engine::Node* parent, int z) {
        if (!parent || (instance && instance->getParent() == parent)) {
            return;
        }
        if (instance) {
            // Forgotten before it is taken off, so its leaving finds it no longer the singleton.
            const engine::RefPtr<Box> old = std::move(instance);
            old->removeFromParent();
        }
        instance = engine::createNode<Box>();
        if (instance) {
            parent->addChild(instance.get(), z);
        }
    }

    // Hides the singleton, calling nothing.
    static void hide() {
        if (instance) {
            static_cast<SingletonMessageBox*>(instance.get())->setShowing(false);
        }
    }

    void onExit() override {
        MessageBox::onExit();
        releaseAll();
    }

    // What leaving the scene graph does.
    void releaseAll() {
        unscheduleAllCallbacks();
        if (instance.get() == this) {
            instance.reset();
        }
        forgetCallbacks();
        // A screen that comes back must not bring an old box with it. The engine lets a child
        // leave during its parent's exit step without disturbing the other children's.
        removeFromParent();
    }

protected:
    // The singleton, attached to the current screen above its content first; null while there
    // is no current screen.
    static Box* onCurrentScreen() {
        constexpr int SCREEN_Z_ORDER = 3;
        BaseViewController* screen = BaseViewController::getCurrentScreen();
        if (!screen) {
            return nullptr;
        }
        addToParent(screen, SCREEN_Z_ORDER);
        return instance && instance->getParent() == screen ? instance.get() : nullptr;
    }

private:
    // The screen the box sits on is its parent link, which the engine clears when the screen
    // goes, so no second pointer to it can outlive it.
    inline static engine::RefPtr<Box> instance;
};
