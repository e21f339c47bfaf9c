#pragma once

#include <string>

#include "core/DeviceCheckObject.h"
#include "core/ENUM_RESULT_TYPE.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Types.h"

// One result group of a finished test: its look and how many of its checks passed.
class ResultObject : public engine::Ref {
public:
    // A new group whose one reference passes to the caller, with no checks; null when it cannot
    // be allocated. A type outside the groups keeps empty texts and black.
    static ResultObject* create(ENUM_RESULT_TYPE type);

    // Appends the check, which the group then keeps alive, and counts it; a null check changes
    // nothing.
    void addDeviceCheckObject(DeviceCheckObject* check);

    ENUM_RESULT_TYPE type = RESULT_TYPE_DISPLAY;
    // Translation key of the group's name.
    std::string key;
    std::string iconPath;
    // The group's circular badge image.
    std::string badgePath;
    engine::Color3B color;
    // Checks of the group in the passed state.
    int passedCount = 0;
    int totalCount = 0;
    // In the order added, one reference each.
    engine::RefVector<DeviceCheckObject> deviceChecks;

private:
    ResultObject() = default;
};
