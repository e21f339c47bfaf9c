/*
 * Keeps the one shared object, swaps its check lists and counts progress. A swap installs the new
 * list first, then clears the per-kind pointers that would be left without a listed check, and
 * finally marks the change for waiting hand-overs. The counting methods read only the list they
 * are given.
 */
#include "core/DataManager.h"

#include <new>
#include <utility>

DataManager* DataManager::getInstance() {
    if (!_instance) {
        // A failed allocation leaves the pointer null, so callers must test the result; the next
        // call tries again.
        _instance = new (std::nothrow) DataManager();
    }
    return _instance;
}

void DataManager::preload() {
    getInstance();
}

void DataManager::resetForTesting() {
    // Rebuilding in place keeps every pointer to the one object valid and leaves no field out.
    this->~DataManager();
    // The static _instance lies outside the object and keeps its value. The Ref base is rebuilt as
    // well, its reference count included.
    new (this) DataManager();
}

void DataManager::setDeviceChecks(engine::RefVector<DeviceCheckObject> checks) {
    // The old checks stay alive until the pointers into them are cleared.
    engine::RefVector<DeviceCheckObject> replaced = std::exchange(deviceChecks, std::move(checks));
    // Runs after the exchange because it tests the pointers against both current lists.
    forgetChecksOf(replaced);
    ++listChanges;
}

void DataManager::setSequenceDeviceChecks(engine::RefVector<DeviceCheckObject> checks) {
    engine::RefVector<DeviceCheckObject> replaced =
        std::exchange(sequenceDeviceChecks, std::move(checks));
    forgetChecksOf(replaced);
    ++listChanges;
}

void DataManager::forgetChecksOf(const engine::RefVector<DeviceCheckObject>& replaced) {
    for (DeviceCheckObject** pointer : getPerKindChecks()) {
        DeviceCheckObject* check = *pointer;
        // A check may sit in both lists, so leaving one is not enough to drop its pointer. A
        // pointer to a check of a list still being built is untouched, as the replaced list does
        // not hold it.
        if (check && replaced.contains(check) && !deviceChecks.contains(check) &&
            !sequenceDeviceChecks.contains(check)) {
            *pointer = nullptr;
        }
    }
}

std::array<DeviceCheckObject**, 9> DataManager::getPerKindChecks() {
    return {&gpsCheck,     &bluetoothCheck, &wifiCheck,      &motionCheck, &accelerometerCheck,
            &compassCheck, &proximityCheck, &barometerCheck, &lightCheck};
}

float DataManager::getPercentOfAutoTestProgress(
    const engine::RefVector<DeviceCheckObject>& checks) {
    int supported = 0;
    int finished = 0;
    for (const DeviceCheckObject* check : checks) {
        if (!check->isNotSupported) {
            ++supported;
            finished += check->isFinished() ? 1 : 0;
        }
    }
    // With five checks, one unsupported and three finished, this gives 3 / 4 = 0.75.
    return supported == 0 ? 0.0f : static_cast<float>(finished) / static_cast<float>(supported);
}

int DataManager::getPassedOfAutoTestProgress(const engine::RefVector<DeviceCheckObject>& checks) {
    int passed = 0;
    for (const DeviceCheckObject* check : checks) {
        if (!check->isNotSupported && check->state == DEVICE_CHECK_STATE_PASSED) {
            ++passed;
        }
    }
    return passed;
}

int DataManager::getFailedOfAutoTestProgress(const engine::RefVector<DeviceCheckObject>& checks) {
    int failed = 0;
    for (const DeviceCheckObject* check : checks) {
        // A skipped check counts as failed here.
        if (!check->isNotSupported && (check->state == DEVICE_CHECK_STATE_SKIPPED ||
                                       check->state == DEVICE_CHECK_STATE_FAILED)) {
            ++failed;
        }
    }
    return failed;
}

float DataManager::getPercentOfPassedDeviceChecks(
    const engine::RefVector<DeviceCheckObject>& checks) {
    int supported = 0;
    for (const DeviceCheckObject* check : checks) {
        supported += check->isNotSupported ? 0 : 1;
    }
    const int passed = getPassedOfAutoTestProgress(checks);
    return supported == 0 ? 0.0f : static_cast<float>(passed) / static_cast<float>(supported);
}

bool DataManager::isAllCheckupsOver(const engine::RefVector<DeviceCheckObject>& checks) {
    if (checks.empty()) {
        return false;
    }
    for (const DeviceCheckObject* check : checks) {
        // Unsupported checks are not left out here, so one that is not yet over holds back the
        // whole list.
        if (!check->isOver()) {
            return false;
        }
    }
    return true;
}
