#pragma once

#include <string>

#include "core/ENUM_SETTING_TYPE.h"
#include "platform/engine/Ref.h"

// One row of the settings menu.
class SettingObject : public engine::Ref {
public:
    // A new row whose one reference passes to the caller; null when it cannot be allocated. A
    // kind without a row gives that type with empty texts. The sharing and rating rows keep the
    // store link that the Java side gives now, even an empty one.
    static SettingObject* create(ENUM_SETTING_TYPE type);

    ENUM_SETTING_TYPE type = SETTING_TYPE_LANGUAGE;
    // Translation key of the row's name.
    std::string key;
    std::string iconPath;
    // The web address the row opens; empty for rows that open a screen.
    std::string link;

private:
    SettingObject() = default;
};
