#pragma once

#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "widgets/MessageBox.h"

// The app's general message box: a title and a message on a box over the dimmed screen, as an
// information box that closes on any tap, a question with Cancel and OK, or a notice with Cancel
// alone. At most one exists, on the current screen, and it forgets itself with its callbacks
// when it leaves the scene graph (see SingletonMessageBox). Texts are shown as given. Main
// thread only.
class ZyPopup : public SingletonMessageBox<ZyPopup> {
public:
    // Attach to the current screen and show: the information box, the question and the
    // notice. Nothing happens while there is no current screen.
    static void show(const std::string& title, const std::string& message);
    static void showWithOptions(const std::string& title, const std::string& message);
    static void showWithOneOption(const std::string& title, const std::string& message);

    bool init() override;

    void setTitle(const std::string& title);
    void setMessage(const std::string& message);

private:
    static void showForm(AnswerButtons shown, const std::string& title, const std::string& message);
    void present(AnswerButtons shown, const std::string& title, const std::string& message);

    engine::Sprite* buttonBackgroundSprite = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* messageLabel = nullptr;
};
