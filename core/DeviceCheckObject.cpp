/*
 * Creates checks and answers questions about their state and camera kind from the stored fields
 * alone.
 */
#include "core/DeviceCheckObject.h"

#include <new>

DeviceCheckObject* DeviceCheckObject::create(ENUM_DEVICE_CHECK_INDEX type) {
    return new (std::nothrow) DeviceCheckObject(type);
}

bool DeviceCheckObject::isFinished() const {
    return state == DEVICE_CHECK_STATE_SKIPPED || state == DEVICE_CHECK_STATE_FAILED ||
           state == DEVICE_CHECK_STATE_PASSED;
}

bool DeviceCheckObject::isOver() const {
    // Not supported is over but not finished, so a later verdict can still replace it.
    return isFinished() || state == DEVICE_CHECK_STATE_NOT_SUPPORTED;
}

bool DeviceCheckObject::isListedCamera() const {
    return type == DEVICE_CHECK_CAMERA && (!cameraId.empty() || !cameraDeviceType.empty());
}
