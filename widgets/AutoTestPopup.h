#pragma once

#include <functional>
#include <string>

#include "core/DeviceCheckObject.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"

class DeviceCheckItemView;

// The prompt of the main screen's inline automatic test: the running check's tile with its
// seconds left, one instruction or question, and a fail button, a pass button, both or neither.
// At most one exists. It sits on the current screen (the running scene's child with the screen
// tag) and forgets itself, with its callbacks, when it leaves the scene graph, so the next use
// makes a new one without callbacks. The message is shown as given. Main thread only.
class AutoTestPopup : public engine::Node {
public:
    // The singleton; when there is none, a new popup attached nowhere.
    static AutoTestPopup* getInstance();
    // Makes sure the singleton sits on `parent` at `z`: a popup already there stays with its
    // state and callbacks; otherwise the old one is forgotten and taken off, and a new hidden
    // popup without callbacks is added. Nothing happens for a null parent.
    static void addToParent(engine::Node* parent, int z);
    // Attach to the current screen and show the check with the message: without buttons, with
    // fail and pass, and with fail alone. A null check keeps the check shown before. Nothing
    // happens while there is no current screen.
    static void show(DeviceCheckObject* check, const std::string& message, bool leftAligned);
    static void showWithOptions(DeviceCheckObject* check, const std::string& message,
                                bool leftAligned);
    static void showWithOneOption(DeviceCheckObject* check, const std::string& message,
                                  bool leftAligned);
    // Hides the singleton and stops its countdown, calling nothing.
    static void hide();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The common view steps; releaseAll does what leaving the scene graph does.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll();

    void setDeviceCheckObject(DeviceCheckObject* newCheck);
    // A new message label in place of the last one: centred and wrapped in its box, or on one
    // line from the left edge, shrunk to fit.
    void setMessage(const std::string& message, bool leftAligned);
    // Starts or stops the once-a-second refresh of the seconds left.
    void setScheduleMain(bool on);
    // Shows the stored check's seconds left; the main screen counts them down.
    void updateCountdownTimer(float dt);
    // The answers of the tap-out area, the pass button and the fail button. Each hides the
    // popup before it calls back, so a callback may show it again.
    void tapDismiss();
    void tapOk();
    void tapCancel();

    bool isFirstEnter = true;
    bool isShowing = false;
    // Called after a tap closed the popup without buttons, after pass, and after fail.
    std::function<void()> callbackDismiss;
    std::function<void()> callbackOk;
    std::function<void()> callbackCancel;

private:
    enum class Form { NO_BUTTONS, PASS_AND_FAIL, FAIL_ONLY };

    static void showForm(Form form, DeviceCheckObject* check, const std::string& message,
                         bool leftAligned);
    void present(Form form, DeviceCheckObject* newCheck, const std::string& message,
                 bool leftAligned);
    void setShowing(bool showing);
    void showSecondsLeft();
    void answer(const std::function<void()>& callback);

    bool isModal = false;
    // Held, because the main screen rebuilds its check list for every test while the tile
    // and the countdown still read the check shown last.
    engine::RefPtr<DeviceCheckObject> check;
    engine::Sprite* backgroundSprite = nullptr;
    DeviceCheckItemView* checkItemView = nullptr;
    engine::Label* messageLabel = nullptr;
    engine::LayerColor* dimLayer = nullptr;
    engine::ui::Button* tapOutButton = nullptr;
    engine::ui::Button* failButton = nullptr;
    engine::ui::Button* passButton = nullptr;

    // The screen the popup sits on is its parent link, which the engine clears when the screen
    // goes, so no second pointer to it can outlive it.
    inline static engine::RefPtr<AutoTestPopup> _instance;
};
