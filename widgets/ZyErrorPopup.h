#pragma once

#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/ui/ScrollView.h"
#include "widgets/MessageBox.h"

// A message box that belongs to the screen that made it: a one-line title that shrinks to fit,
// a message that scrolls, and up to two buttons. The screen makes it once when it builds its
// interface, adds it to its layer at z 2 and reuses it, callbacks included, for every show; it
// is destroyed with the screen. Texts are shown as given. Main thread only.
class ZyErrorPopup : public MessageBox {
public:
    // A new autoreleased, hidden box, or null when set-up fails.
    static ZyErrorPopup* create();

    bool init() override;

    // The common view step, with nothing to do here.
    void releaseAll() {}

    // Show as an information box that closes on any tap, as a question with Cancel and OK, or
    // as a notice with Cancel alone. The message is centred, or left-aligned when asked.
    void show(const std::string& title, const std::string& message, bool leftAligned);
    void showWithOptions(const std::string& title, const std::string& message, bool leftAligned);
    void showWithOneOption(const std::string& title, const std::string& message, bool leftAligned);
    // Hides the box, calling nothing.
    void hide();
    using MessageBox::setShowing;

    void setTitle(const std::string& title);
    // Lays the message out in the scrolling area and shows it from its first line.
    void setMessage(const std::string& message, bool leftAligned);

private:
    void present(AnswerButtons shown, const std::string& title, const std::string& message,
                 bool leftAligned);
    // Puts a message label into the scrolling area, its top at the content's top.
    void fitMessage(engine::Label* label);

    engine::Label* titleLabel = nullptr;
    engine::Label* messageLabel = nullptr;
    // Null except while the left-aligned form shows.
    engine::Label* leftMessageLabel = nullptr;
    engine::ui::ScrollView* messageScrollView = nullptr;
};
