/*
 * Keeps typed text apart from the text shown, and links one field at a time to the input method.
 * The shared InputMethod holds the attached field, which attachWithIME and detachWithIME change
 * after asking the delegates. Edits change inputText, and showText then picks that or the
 * placeholder for the label.
 */
#include "platform/engine/ui/TextField.h"

#include "platform/engine/ui/InputMethod.h"

namespace engine::ui {
namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx: 0xA9 matches, 0xC3 does
// not.
bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

TextField* TextField::create(std::string_view placeholder, std::string_view fontName,
                             float fontSize) {
    return createNode<TextField>(placeholder, fontName, fontSize);
}

bool TextField::init(std::string_view placeholderValue, std::string_view fontName, float size) {
    placeholder = placeholderValue;
    const bool isFontFile = fontName.ends_with(".ttf");
    return Label::init(placeholder, LabelFont{std::string(fontName), isFontFile, false}, size,
                       Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
}

// Clears the shared pointer without asking the delegate, since the field is going away and must
// not stay attached.
TextField::~TextField() {
    InputMethod* inputMethod = InputMethod::getInstance();
    if (inputMethod->attachedField == this) {
        inputMethod->attachedField = nullptr;
    }
}

void TextField::setPlaceHolder(std::string_view value) {
    placeholder = value;
    showText();
}

void TextField::setString(std::string_view value) {
    inputText = value;
    showText();
}

bool TextField::attachWithIME() {
    InputMethod* inputMethod = InputMethod::getInstance();
    if (inputMethod->attachedField == this) {
        return true;
    }
    // This field's delegate is asked before the other field is detached, so a refusal here leaves
    // the other attached.
    if (delegate && delegate->onTextFieldAttachWithIME(this)) {
        return false;
    }
    if (TextField* previous = inputMethod->attachedField) {
        if (!previous->detachWithIME()) {
            return false;
        }
    }
    inputMethod->attachedField = this;
    return true;
}

bool TextField::detachWithIME() {
    InputMethod* inputMethod = InputMethod::getInstance();
    if (inputMethod->attachedField != this) {
        return true;
    }
    if (delegate && delegate->onTextFieldDetachWithIME(this)) {
        return false;
    }
    inputMethod->attachedField = nullptr;
    return true;
}

void TextField::insertText(std::string_view typedText) {
    // The delegate takes a C string, and a string_view need not end in a null byte.
    const std::string typed(typedText);
    if (delegate && delegate->onTextFieldInsertText(this, typed.c_str(), typed.size())) {
        return;
    }
    inputText += typed;
    showText();
}

void TextField::deleteBackward() {
    if (inputText.empty()) {
        return;
    }
    // Steps back to the first byte of the last character: for the bytes 61 C3 A9, start goes from
    // 2 to 1, the length is 2 and 61 remains.
    size_t start = inputText.size() - 1;
    while (start > 0 && isContinuationByte(inputText[start])) {
        --start;
    }
    const size_t length = inputText.size() - start;
    if (delegate && delegate->onTextFieldDeleteBackward(this, inputText.c_str() + start, length)) {
        return;
    }
    inputText.erase(start);
    showText();
}

void TextField::showText() {
    // The base version is named because this class's setString would store the placeholder as
    // typed text and call showText again.
    Label::setString(inputText.empty() ? placeholder : inputText);
}

}  // namespace engine::ui
