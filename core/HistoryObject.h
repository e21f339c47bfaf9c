#pragma once

#include <ctime>
#include <string>

#include "core/DeviceCheckObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVector.h"

// One stored result of the history. The history screen fills it from its file.
class HistoryObject : public engine::Ref {
public:
    // A new record whose one reference passes to the caller, with only its file name set; null
    // when it cannot be allocated.
    static HistoryObject* create(const std::string& fileName);

    std::string fileName;
    std::string modelName;
    std::string capacity;
    int passedCount = 0;
    int totalCount = 0;
    // Local calendar time of the test.
    std::tm testTime{};
    // In seconds.
    float testDuration = 0;
    std::string urlResult;
    // The checks rebuilt from the stored request with their stored states, one reference each.
    engine::RefVector<DeviceCheckObject> deviceChecks;

private:
    HistoryObject() = default;
};
