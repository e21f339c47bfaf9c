#pragma once

#include "core/DeviceCheckObject.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/RefVector.h"

namespace test {

// Takes over the one reference that a model object's `create` hands to its caller; null stays
// null.
template <typename T>
engine::RefPtr<T> adopt(T* object) {
    engine::RefPtr<T> held(object);
    if (object) {
        object->release();
    }
    return held;
}

// Appends a new check of that kind; the list holds the only reference.
inline DeviceCheckObject* addCheck(engine::RefVector<DeviceCheckObject>& checks,
                                   ENUM_DEVICE_CHECK_INDEX type) {
    DeviceCheckObject* check = DeviceCheckObject::create(type);
    checks.pushBack(check);
    check->release();
    return check;
}

}  // namespace test
