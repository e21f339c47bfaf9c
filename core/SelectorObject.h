#pragma once

#include <string>

#include "platform/engine/Ref.h"

// One option row that the user can switch on or off.
class SelectorObject : public engine::Ref {
public:
    // A new row, not chosen, whose one reference passes to the caller; null when it cannot be
    // allocated.
    static SelectorObject* create(const std::string& title, bool isRadio);

    // Translation key of the option's text.
    std::string title;
    bool isOn = false;
    // Sound file of a loop-back tone; speaker-and-microphone screen only.
    std::string filePath;
    // Expected frequency of that tone in Hz.
    float frequency = 0;
    // The row is a radio button of a single choice, else a switch.
    bool isRadio = false;

private:
    SelectorObject() = default;
};
