#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/engine/EventListener.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Types.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/TextField.h"

// A one-line text entry box over an invisible tap area. A tap opens the platform keyboard
// for it, a touch that ends anywhere outside it closes the keyboard, and the owner's
// function objects watch the keyboard and may refuse what is typed or deleted. Its position
// is the box's lower-left corner.
class ZyTextField : public engine::Node, public engine::ui::TextFieldDelegate {
public:
    // A new autoreleased box of `size` points showing `placeholder` while empty, or null when
    // set-up fails. A font name ending in ".ttf" names a font file, any other a system font.
    static ZyTextField* create(engine::Size size, const std::string& placeholder,
                               const std::string& fontName, float fontSize);

    virtual bool init(engine::Size boxSize, const std::string& placeholder,
                      const std::string& fontName, float fontSize);
    ~ZyTextField() override;
    void onEnter() override;

    // The keyboard's questions; the box never refuses to open or close it.
    bool onTextFieldAttachWithIME(engine::ui::TextField* sender) override;
    bool onTextFieldDetachWithIME(engine::ui::TextField* sender) override;
    // `text` and its `length` in bytes go to the owner's callback, whose true refuses them.
    bool onTextFieldInsertText(engine::ui::TextField* sender, const char* text,
                               size_t length) override;
    bool onTextFieldDeleteBackward(engine::ui::TextField* sender, const char* text,
                                   size_t length) override;

    // The common view steps; only releaseAll has work here.
    void initData() {}
    void initInterface() {}
    void loadInterface() {}
    void releaseAll();

    // Acts as a finished tap on the box.
    void tapButtonMain();
    // The fill: colour (r, g, b) at opacity a.
    void setColor(engine::Color4B fill);
    // The text always hangs from the middle of its left edge, whatever point is given; the
    // box itself keeps its lower-left anchor.
    void setAnchorPoint(engine::Vec2 point) override;
    void setHorizontalAlignment(engine::TextHAlignment alignment);
    void setVerticalAlignment(engine::TextVAlignment alignment);
    void setTextColor(engine::Color4B textColor);
    void enableWrap(bool enabled);
    // Moves the text `margin` points in from the left edge.
    void setMarginLeft(float margin);

    bool isFirstEnter = true;
    // Where the last touch on the screen began, moved or ended, in the box's coordinates.
    engine::Vec2 lastTouchLocation;
    // While false a tap does nothing.
    bool isTouchEnabled = true;
    // While false a tap leaves the keyboard as it is.
    bool isKeyboardOnTap = true;
    std::function<void()> callbackTap;
    std::function<void()> callbackAttach;
    std::function<void()> callbackDetach;
    std::function<bool(const char* text, size_t length)> callbackInsertText;
    std::function<bool(const char* text, size_t length)> callbackDeleteBackward;

private:
    void keepTouchLocation(engine::Touch* touch);

    engine::Size size;
    float createdFontSize = 0;
    // Registered on the first entry; the dispatcher holds it.
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::LayerColor* colorLayer = nullptr;
    engine::ui::TextField* textField = nullptr;
    engine::ui::Button* tapButton = nullptr;
};
