#pragma once

#include <string>

#include "platform/engine/Ref.h"

// One title and value row of the device-information table.
class InfoObject : public engine::Ref {
public:
    // A new row whose one reference passes to the caller; null when it cannot be allocated.
    static InfoObject* create(const std::string& title, const std::string& value);

    std::string title;
    std::string value;

private:
    InfoObject() = default;
};
