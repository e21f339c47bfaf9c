#pragma once

#include <functional>
#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"

// The app's general message box: a title and a message on a box over the dimmed screen, as an
// information box that closes on any tap, a question with Cancel and OK, or a notice with Cancel
// alone. At most one exists. It sits on the current screen (the running scene's child with the
// screen tag) and forgets itself, with its callbacks, when it leaves the scene graph, so the next
// use makes a new box without callbacks. Texts are shown as given. Main thread only.
class ZyPopup : public engine::Node {
public:
    // The singleton; when there is none, a new box attached nowhere.
    static ZyPopup* getInstance();
    // Makes sure the singleton sits on `parent` at `z`: a box already there stays with its
    // state and callbacks; otherwise the old box is forgotten and taken off, and a new hidden
    // box without callbacks is added. Nothing happens for a null parent.
    static void addToParent(engine::Node* parent, int z);
    // Attach to the current screen and show: the information box, the question and the
    // notice. Nothing happens while there is no current screen.
    static void show(const std::string& title, const std::string& message);
    static void showWithOptions(const std::string& title, const std::string& message);
    static void showWithOneOption(const std::string& title, const std::string& message);
    // Hides the singleton, calling nothing.
    static void hide();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The common view steps; releaseAll does what leaving the scene graph does.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll();

    void setTitle(const std::string& title);
    void setMessage(const std::string& message);
    // The answers of the tap-out area, OK and Cancel. Each hides the box before it calls back,
    // so a callback may show it again.
    void tapDismiss();
    void tapOk();
    void tapCancel();

    bool isFirstEnter = true;
    bool isShowing = false;
    // Called after a tap closed an information box, after OK, and after Cancel.
    std::function<void()> callbackDismiss;
    std::function<void()> callbackOk;
    std::function<void()> callbackCancel;

private:
    enum class Form { INFORMATION, QUESTION, NOTICE };

    static void showForm(Form form, const std::string& title, const std::string& message);
    void present(Form form, const std::string& title, const std::string& message);
    void setShowing(bool showing);
    void answer(const std::function<void()>& callback);

    bool isModal = false;
    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* buttonBackgroundSprite = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* messageLabel = nullptr;
    engine::LayerColor* dimLayer = nullptr;
    engine::ui::Button* tapOutButton = nullptr;
    engine::ui::Button* cancelButton = nullptr;
    engine::ui::Button* okButton = nullptr;

    // The screen the box sits on is its parent link, which the engine clears when the screen
    // goes, so no second pointer to it can outlive it.
    inline static engine::RefPtr<ZyPopup> _instance;
};
