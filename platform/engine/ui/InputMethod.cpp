/*
 * Hands keyboard input to the attached text field, holding a reference during each call so that
 * the field outlives it even if handling the input releases it.
 */
#include "platform/engine/ui/InputMethod.h"

#include "platform/engine/RefPtr.h"
#include "platform/engine/ui/TextField.h"

namespace engine::ui {

InputMethod* InputMethod::getInstance() {
    static InputMethod* inputMethod = new InputMethod();
    return inputMethod;
}

void InputMethod::insertText(std::string_view text) {
    // Empty text is dropped before it reaches the field.
    if (attachedField && !text.empty()) {
        RefPtr<TextField> keep(attachedField);
        attachedField->insertText(text);
    }
}

void InputMethod::deleteBackward() {
    if (attachedField) {
        RefPtr<TextField> keep(attachedField);
        attachedField->deleteBackward();
    }
}

}  // namespace engine::ui
