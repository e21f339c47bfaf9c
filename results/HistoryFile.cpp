#include "results/HistoryFile.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/RequestText.h"
#include "json/OutsideJson.h"

namespace historyfile {

namespace {

constexpr long SECONDS_PER_HOUR = 3600;
constexpr char PART_SEPARATOR = '_';
// The time, the passed count, the total count and the stored offset.
constexpr std::size_t NAME_PARTS = 4;
// Year, month, day, hour and minute; the seconds may be missing.
constexpr std::size_t SHORTEST_TIME_PART = 12;

// The result JSON's status of a check the device cannot do, and that of a failed one.
constexpr int NOT_SUPPORTED_STATUS = 2;
constexpr int FAILED_STATUS = 0;

void writeMember(rapidjson::Writer<rapidjson::StringBuffer>& writer, const char* name,
                 const std::string& value) {
    writer.Key(name);
    outsidejson::writeString(writer, value);
}

std::vector<std::string_view> splitName(std::string_view name) {
    std::vector<std::string_view> parts;
    for (std::size_t begin = 0;;) {
        const std::size_t end = name.find(PART_SEPARATOR, begin);
        parts.push_back(name.substr(begin, end == std::string_view::npos ? end : end - begin));
        if (end == std::string_view::npos) {
            return parts;
        }
        begin = end + 1;
    }
}

int clampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// The number at the start of the text as atof reads it; 0 for none and for one no float holds.
float readFloat(const std::optional<std::string>& text) {
    const std::optional<double> number = requesttext::parseFloat(text.value_or(""));
    if (!number || *number > FLT_MAX || *number < -FLT_MAX) {
        return 0;
    }
    return static_cast<float>(*number);
}

ENUM_DEVICE_CHECK_STATE stateOfStatus(int status) {
    if (status == NOT_SUPPORTED_STATUS) {
        return DEVICE_CHECK_STATE_NOT_SUPPORTED;
    }
    return status == FAILED_STATUS ? DEVICE_CHECK_STATE_FAILED : DEVICE_CHECK_STATE_PASSED;
}

// The one check made from the "camera", "camfront" and "camrear" entries reports them under the
// keys the request wrote, never under its own key.
bool isSharedCameraEntry(const DeviceCheckObject& check, const std::string& key) {
    return check.type == DEVICE_CHECK_CAMERA && !check.isListedCamera() &&
           ((check.isBothCamerasWanted && check.bothCamerasKey == key) ||
            (check.isFrontCameraWanted && check.frontCameraKey == key) ||
            (check.isRearCameraWanted && check.rearCameraKey == key));
}

// Each key that a check reports under, with the check: its own key and, for the shared camera
// check, the keys of its entries. Sorted by key and, within a key, in list order, so that each
// entry of a record is placed by one look-up rather than a walk over the whole list.
using ReportingKeys = std::vector<std::pair<std::string_view, DeviceCheckObject*>>;

ReportingKeys indexReportingKeys(const engine::RefVector<DeviceCheckObject>& checks) {
    ReportingKeys keys;
    for (DeviceCheckObject* check : checks) {
        keys.emplace_back(check->key, check);
        for (const std::string* entryKey :
             {&check->bothCamerasKey, &check->frontCameraKey, &check->rearCameraKey}) {
            if (isSharedCameraEntry(*check, *entryKey)) {
                keys.emplace_back(*entryKey, check);
            }
        }
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return keys;
}

// The last check that reports the key.
DeviceCheckObject* findReportingCheck(const ReportingKeys& keys, std::string_view key) {
    const auto after = std::upper_bound(
        keys.begin(), keys.end(), key,
        [](std::string_view wanted, const auto& entry) { return wanted < entry.first; });
    if (after == keys.begin() || std::prev(after)->first != key) {
        return nullptr;
    }
    return std::prev(after)->second;
}

void restoreStates(const rapidjson::Value& result,
                   const engine::RefVector<DeviceCheckObject>& checks) {
    const auto results = result.IsObject() ? result.FindMember("results") : result.MemberEnd();
    if (!result.IsObject() || results == result.MemberEnd() || !results->value.IsArray()) {
        return;
    }
    const ReportingKeys keys = indexReportingKeys(checks);
    std::vector<const DeviceCheckObject*> failedCameras;
    for (const rapidjson::Value& entry : results->value.GetArray()) {
        if (!entry.IsObject()) {
            continue;
        }
        const std::string key = requesttext::getStringMember(entry, "headerKey").value_or("");
        DeviceCheckObject* check = findReportingCheck(keys, key);
        if (!check) {
            continue;
        }
        const int status =
            requesttext::parseInt(requesttext::getStringMember(entry, "status").value_or(""));
        const bool isCamera = isSharedCameraEntry(*check, key);
        // One failed side fails the shared camera check, whatever its other entries say.
        if (isCamera &&
            std::find(failedCameras.begin(), failedCameras.end(), check) != failedCameras.end()) {
            continue;
        }
        check->state = stateOfStatus(status);
        if (isCamera && check->state == DEVICE_CHECK_STATE_FAILED) {
            failedCameras.push_back(check);
        }
    }
}

}  // namespace

std::string formatFileName(const std::tm& time, int passed, int total) {
    char name[128];
    std::snprintf(name, sizeof(name), "%.4i%.2i%.2i%.2i%.2i%.2i_%i_%i_%i.json", time.tm_year + 1900,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec, passed,
                  total, static_cast<int>(time.tm_gmtoff / SECONDS_PER_HOUR));
    return name;
}

std::string formatFileText(const std::string& requestName, const std::string& requestString,
                           const std::string& resultString, const std::string& urlResult) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writeMember(writer, "requestName", requestName);
    writeMember(writer, "requestString", requestString);
    writeMember(writer, "resultString", resultString);
    writeMember(writer, "urlResult", urlResult);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::optional<NameFields> readFileName(std::string_view name, long currentOffset) {
    if (!requesttext::isPlainFileName(name)) {
        return std::nullopt;
    }
    const std::vector<std::string_view> parts = splitName(name);
    if (parts.size() < NAME_PARTS || parts[0].size() < SHORTEST_TIME_PART) {
        return std::nullopt;
    }
    const std::string_view time = parts[0];
    const auto digits = [time](std::size_t begin, std::size_t length) {
        return begin < time.size() ? requesttext::parseInt(time.substr(begin, length)) : 0;
    };
    NameFields fields;
    fields.passedCount = requesttext::parseInt(parts[1]);
    fields.totalCount = requesttext::parseInt(parts[2]);
    const int storedOffsetHours = requesttext::parseInt(parts[3]);
    std::tm& testTime = fields.testTime;
    testTime.tm_year = digits(0, 4) - 1900;
    testTime.tm_mon = digits(4, 2) - 1;
    testTime.tm_mday = digits(6, 2);
    testTime.tm_hour = clampToInt(int64_t{digits(8, 2)} + currentOffset / SECONDS_PER_HOUR -
                                  int64_t{storedOffsetHours});
    testTime.tm_min = digits(10, 2);
    testTime.tm_sec = digits(12, 2);
    testTime.tm_gmtoff = currentOffset;
    return fields;
}

std::optional<StoredResult> readFileText(std::string_view text) {
    rapidjson::Document document;
    if (!requesttext::parseJsonObject(text, document)) {
        return std::nullopt;
    }
    auto requestName = requesttext::getStringMember(document, "requestName");
    auto requestString = requesttext::getStringMember(document, "requestString");
    auto resultString = requesttext::getStringMember(document, "resultString");
    if (!requestName || !requestString || !resultString) {
        return std::nullopt;
    }
    return StoredResult{std::move(*requestName), std::move(*requestString),
                        std::move(*resultString),
                        requesttext::getStringMember(document, "urlResult")};
}

engine::RefVector<DeviceCheckObject> filterReplayedChecks(
    const engine::RefVector<DeviceCheckObject>& checks, bool isSequenceMode, bool isShowAll) {
    engine::RefVector<DeviceCheckObject> shown;
    // The first and last entries are the start check and the completion marker.
    const std::size_t first = !isSequenceMode && !checks.empty() ? 1 : 0;
    const std::size_t end = !isSequenceMode && !checks.empty() ? checks.size() - 1 : checks.size();
    for (std::size_t index = first; index < end; ++index) {
        DeviceCheckObject* check = checks[index];
        if (check->type != DEVICE_CHECK_NONE && (isShowAll || !check->isNotSupported)) {
            shown.pushBack(check);
        }
    }
    return shown;
}

void restoreRecord(HistoryObject& record, const StoredResult& stored) {
    rapidjson::Document result;
    if (!requesttext::parseJsonObject(stored.resultString, result)) {
        result.SetObject();
    }
    record.modelName = requesttext::getStringMember(result, "modelName").value_or("");
    record.capacity = requesttext::getStringMember(result, "capacity").value_or("");
    record.testDuration = readFloat(requesttext::getStringMember(result, "testDuration"));
    if (stored.urlResult) {
        record.urlResult = *stored.urlResult;
    }
    restoreStates(result, record.deviceChecks);
}

}  // namespace historyfile
