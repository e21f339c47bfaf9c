#pragma once

#include <functional>
#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ScrollView.h"

// A message box that belongs to the screen that made it: a one-line title that shrinks to fit,
// a message that scrolls, and up to two buttons. The screen makes it once when it builds its
// interface, adds it to its layer at z 2 and reuses it, callbacks included, for every show; it
// is destroyed with the screen. Texts are shown as given. Main thread only.
class ZyErrorPopup : public engine::Node {
public:
    // A new autoreleased, hidden box, or null when set-up fails.
    static ZyErrorPopup* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The common view steps, with nothing to do here.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll() {}

    // Show as an information box that closes on any tap, as a question with Cancel and OK, or
    // as a notice with Cancel alone. The message is centred, or left-aligned when asked.
    void show(const std::string& title, const std::string& message, bool leftAligned);
    void showWithOptions(const std::string& title, const std::string& message, bool leftAligned);
    void showWithOneOption(const std::string& title, const std::string& message, bool leftAligned);
    // Hides the box, calling nothing.
    void hide();
    void setShowing(bool showing);

    void setTitle(const std::string& title);
    // Lays the message out in the scrolling area and shows it from its first line.
    void setMessage(const std::string& message, bool leftAligned);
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

    void present(Form form, const std::string& title, const std::string& message, bool leftAligned);
    // Puts a message label into the scrolling area, its top at the content's top.
    void fitMessage(engine::Label* label);
    void answer(const std::function<void()>& callback);

    bool isModal = false;
    engine::Sprite* backgroundSprite = nullptr;
    engine::LayerColor* dimLayer = nullptr;
    engine::ui::Button* tapOutButton = nullptr;
    engine::ui::Button* cancelButton = nullptr;
    engine::ui::Button* okButton = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* messageLabel = nullptr;
    // Null except while the left-aligned form shows.
    engine::Label* leftMessageLabel = nullptr;
    engine::ui::ScrollView* messageScrollView = nullptr;
};
