#pragma once

#include <string>

#include "platform/engine/Ref.h"

// One language that the user can choose.
class LanguageObject : public engine::Ref {
public:
    // A new entry whose one reference passes to the caller; null when it cannot be allocated.
    static LanguageObject* create(const std::string& code, const std::string& name);

    // The language code, as the list gives it.
    std::string code;
    // The display name.
    std::string name;

private:
    LanguageObject() = default;
};
