/*
 * Builds the result JSON as one object: counts, device facts, test time, additional information
 * and finally the array of entries. The helpers write through one streaming writer, so the order
 * of the calls is the order of the members, and a member cannot be changed once written. Apart
 * from returning the text, the build can store a submission address in _apiSubmitResult, so code
 * that needs that address has to build the JSON first.
 */
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/RequestText.h"
#include "core/DataManager.h"
#include "core/LanguageManager.h"
#include "core/VersionManager.h"
#include "json/OutsideJson.h"
#include "native/NativeUtils.h"
#include "native/WebLink.h"
#include "results/ResultGlobals.h"
#include "results/ResultLines.h"

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

constexpr const char* ADDITIONAL_INFO_FILE_NAME = "additionalInfo.json";
constexpr long SECONDS_PER_HOUR = 3600;

// Texts from the station and the Java side need not be UTF-8; the result JSON always is.
void writeMember(Writer& writer, const char* name, const std::string& value) {
    writer.Key(name);
    outsidejson::writeString(writer, value);
}

// Passes explicit lengths, because a parsed JSON string may contain a NUL character that would cut
// a C string short. Both values must be strings, which the caller checks for the value; object
// member names are strings by definition.
void writeMember(Writer& writer, const rapidjson::Value& name, const rapidjson::Value& value) {
    outsidejson::writeKey(writer, {name.GetString(), name.GetStringLength()});
    outsidejson::writeString(writer, {value.GetString(), value.GetStringLength()});
}

// Numbers leave as JSON strings: a count of 12 is written as "12" with its quotes.
std::string formatInt(long value) {
    return std::to_string(value);
}

std::string formatTestTime(const std::tm* time) {
    // A missing time gives an empty text, so the member is still written.
    if (!time) {
        return "";
    }
    // Large enough for any field values: six ints of at most 11 characters, five separators and
    // the terminator take 72 bytes.
    char text[96];
    // The year counts from 1900 and the month from 0, so year 124, month 0 and day 5 print as
    // "2024-01-05".
    std::snprintf(text, sizeof(text), "%.4i-%.2i-%.2i %.2i:%.2i:%.2i", time->tm_year + 1900,
                  time->tm_mon + 1, time->tm_mday, time->tm_hour, time->tm_min, time->tm_sec);
    return text;
}

// Whole hours east of UTC, truncated toward zero.
std::string formatTimezone(const std::tm* time) {
    // An offset of 19800 seconds (5.5 hours) gives "5", and -12600 (-3.5 hours) gives "-3".
    return time ? formatInt(time->tm_gmtoff / SECONDS_PER_HOUR) : "";
}

// Each text member of the object; members of any other type are left out.
void writeTextMembers(Writer& writer, const rapidjson::Value& object) {
    // GetObject requires an object, so callers test the type first.
    for (const auto& member : object.GetObject()) {
        if (member.value.IsString()) {
            writeMember(writer, member.name, member.value);
        }
    }
}

// Additional information handed in through a link, when it is JSON, wins over the station's
// file; only the file names a submission address.
void writeAdditionalInfo(Writer& writer, const std::string& linkInfo) {
    rapidjson::Document document;
    if (outsidejson::parse(linkInfo, document)) {
        // JSON that is not an object, such as an array, adds no members but still keeps the file
        // from being read. On this path the submission address is left as it was.
        if (document.IsObject()) {
            writeTextMembers(writer, document);
        }
        return;
    }
    const std::string text = NativeUtils::readTextFromSharing(ADDITIONAL_INFO_FILE_NAME, nullptr);
    // Text that does not parse to an object adds nothing and leaves the submission address alone.
    if (!requesttext::parseJsonObject(text, document)) {
        return;
    }
    const auto info = document.FindMember("additional_info");
    if (info != document.MemberEnd() && info->value.IsObject()) {
        if (const std::optional<std::string> imei =
                requesttext::getStringMember(info->value, "imei")) {
            writeMember(writer, "deviceId", *imei);
        }
        writeTextMembers(writer, info->value);
    }
    // Only a web address is posted to; any other link leaves the service's own address.
    const std::optional<std::string> link = requesttext::getStringMember(document, "api_link");
    // The link stands beside "additional_info", not inside it, so it is taken even when that
    // member is absent or is no object.
    if (link && isWebLink(*link)) {
        _apiSubmitResult = *link;
    }
}

void writeResults(Writer& writer, const std::vector<resultlines::ResultEntry>& entries) {
    // The array is written even when there are no entries, so readers find "results" in each
    // document.
    writer.Key("results");
    writer.StartArray();
    for (const resultlines::ResultEntry& entry : entries) {
        writer.StartObject();
        writeMember(writer, "status", entry.outcome);
        writeMember(writer, "headerKey", entry.key);
        writeMember(writer, "functionNote", entry.detail);
        // The description is translated while the JSON is built, so it depends on the translations
        // in force at that moment, unlike the key written above it.
        writeMember(writer, "functionDescription",
                    LanguageManager::getTranslation(entry.descriptionKey));
        writer.EndObject();
    }
    writer.EndArray();
}

}  // namespace

std::string DataManager::getResultString3(const engine::RefVector<DeviceCheckObject>& checks,
                                          int passed, int total, const std::tm* time,
                                          int duration) {
    const DataManager* data = getInstance();
    const std::vector<resultlines::ResultEntry> entries = resultlines::getResultEntries(
        checks, resultlines::ResultFormat::RESULT_JSON, data && data->isWriteAll);
    const VersionManager* version = VersionManager::getInstance();

    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    // Without checks both counts are left out instead of being written as zero.
    if (total > 0) {
        writeMember(writer, "numPassedCheckups", formatInt(passed));
        writeMember(writer, "numTotalCheckups", formatInt(total));
    }
    // Counts entries, not checks. A single camera request that wants both cameras together, the
    // front one and the rear one has a total of 1 and a resultCount of 3.
    writeMember(writer, "resultCount", formatInt(static_cast<long>(entries.size())));
    writeMember(writer, "deviceManufacturer", NativeUtils::getDeviceManufacturer());
    writeMember(writer, "deviceId", NativeUtils::getDeviceId());
    writeMember(writer, "modelName", NativeUtils::getHardwareDescription());
    writeMember(writer, "platformType", NativeUtils::getPlatformType());
    writeMember(writer, "systemName", NativeUtils::getSystemName());
    writeMember(writer, "systemVersion", NativeUtils::getSystemVersion());
    writeMember(writer, "modelIdentifier", NativeUtils::getHardwareMachine());
    writeMember(writer, "hardwareDescription", NativeUtils::getHardwareDescription());
    writeMember(writer, "capacity", NativeUtils::getTotalCapacity(0, false, true));
    writeMember(writer, "testTime", formatTestTime(time));
    writeMember(writer, "gmtTimezone", formatTimezone(time));
    writeMember(writer, "testDuration", formatInt(duration));
    writeMember(writer, "deviceColor", NativeUtils::getDeviceColor());
    writeMember(writer, "appVersion", version ? version->versionText : "");
    // Has to come between the device facts and the results, since it adds members to the object
    // that is still open.
    writeAdditionalInfo(writer, data ? data->additionalInfo : "");
    writeResults(writer, entries);
    writer.EndObject();
    // The buffer belongs to this call, so the text is copied out before it goes away.
    return std::string(buffer.GetString(), buffer.GetSize());
}
