#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine/Label.h"

namespace engine::ui {

class TextField;

// Asked before the keyboard changes a text field; each operation returns true to refuse.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(TextField*) { return false; }
    virtual bool onTextFieldDetachWithIME(TextField*) { return false; }
    // `text` is what was typed, `length` its size in bytes.
    virtual bool onTextFieldInsertText(TextField*, const char*, size_t) { return false; }
    // `text` is the last character of the field, which the key would delete, and
    // `length` its size in bytes.
    virtual bool onTextFieldDeleteBackward(TextField*, const char*, size_t) { return false; }
};

// A label that the keyboard types into while it is attached to the input method. The
// label shows the placeholder while the typed text is empty.
class TextField : public Label {
public:
    // A font name ending in ".ttf" names a font file; any other a system font.
    static TextField* create(std::string_view placeholder, std::string_view fontName,
                             float fontSize);
    bool init(std::string_view placeholderValue, std::string_view fontName, float size);
    ~TextField() override;

    void setDelegate(TextFieldDelegate* value) { delegate = value; }
    TextFieldDelegate* getDelegate() const { return delegate; }
    void setPlaceHolder(std::string_view value);
    const std::string& getPlaceHolder() const { return placeholder; }
    // The typed text. These hide the label's own pair, which gives the text shown.
    void setString(std::string_view value);
    const std::string& getString() const { return inputText; }
    void setCursorEnabled(bool value) { cursorEnabled = value; }
    bool isCursorEnabled() const { return cursorEnabled; }

    // Opens the keyboard for this field, closing it for any other first. False when this
    // field's delegate refuses, or the other field's delegate refuses to let go.
    bool attachWithIME();
    // Closes the keyboard when it is open for this field. False when the delegate refuses.
    bool detachWithIME();

private:
    friend class InputMethod;
    void insertText(std::string_view typedText);
    void deleteBackward();
    void showText();

    TextFieldDelegate* delegate = nullptr;
    std::string placeholder;
    std::string inputText;
    bool cursorEnabled = false;
};

}  // namespace engine::ui
