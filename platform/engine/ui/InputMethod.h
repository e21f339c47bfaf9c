#pragma once

#include <string_view>

namespace engine::ui {

class TextField;

// The platform keyboard. At most one text field is attached at a time, and what the user
// types goes to it. The platform, or a test in its place, types through this object.
class InputMethod {
public:
    static InputMethod* getInstance();
    InputMethod(const InputMethod&) = delete;
    InputMethod& operator=(const InputMethod&) = delete;

    // The field the keyboard types into, or null while the keyboard is closed.
    TextField* getAttachedField() const { return attachedField; }

    // The user typed text, or pressed the delete key; nothing happens while no field is
    // attached.
    void insertText(std::string_view text);
    void deleteBackward();

private:
    friend class TextField;
    InputMethod() = default;

    TextField* attachedField = nullptr;
};

}  // namespace engine::ui
