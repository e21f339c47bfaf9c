/*
 * Turns a list of checks into the text the station's request mode asks for, writes it to a shared
 * file and, when told to, submits the result JSON. The write-and-submit method drives the rest: it
 * stores the callbacks in the process-wide globals, builds the JSON body, picks the file's format
 * and starts the write. The JSON is built in each mode, because the submission sends it whatever
 * the file holds and because building it can set the submission address. The two text builders
 * take their entries from resultlines, so they agree on which checks appear.
 */
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <string>
#include <utility>

#include "core/DataManager.h"
#include "core/SettingManager.h"
#include "json/OutsideJson.h"
#include "native/NativeUtils.h"
#include "results/ResultGlobals.h"
#include "results/ResultLines.h"
#include "results/Submission.h"

namespace {

// requestMode values that pick a station file other than "result.json".
constexpr int TEXT_REQUEST_MODE = 1;
constexpr int FUNCTION_LIST_REQUEST_MODE = 3;

constexpr const char* RESULT_TEXT_FILE_NAME = "result.txt";
constexpr const char* TEST_REPORT_FILE_NAME = "testReport.json";
constexpr const char* RESULT_JSON_FILE_NAME = "result.json";

int countPassed(const engine::RefVector<DeviceCheckObject>& checks) {
    int passed = 0;
    for (const DeviceCheckObject* check : checks) {
        // A null entry counts as not passed. The total given beside this count is the plain list
        // size, so checks that yield no result entry are part of that total.
        passed += check && check->state == DEVICE_CHECK_STATE_PASSED ? 1 : 0;
    }
    return passed;
}

bool isWriteAllSet() {
    const DataManager* data = DataManager::getInstance();
    // Without a data manager the flag reads as false, which leaves not-supported checks out.
    return data && data->isWriteAll;
}

// Truncated toward zero and clamped to the int range.
int getWholeSeconds(std::time_t start, std::time_t end) {
    // Clamped while still a double, because converting an out-of-range double to int is undefined.
    // An end before the start gives a negative number of seconds.
    const double seconds = std::difftime(end, start);
    return static_cast<int>(
        std::clamp(seconds, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

std::string DataManager::getResultString(const engine::RefVector<DeviceCheckObject>& checks) {
    std::string text;
    for (const resultlines::ResultEntry& entry : resultlines::getResultEntries(
             checks, resultlines::ResultFormat::RESULT_TEXT, isWriteAllSet())) {
        text += entry.key + "#" + entry.outcome + "#" + entry.detail + ";";
    }
    // The closing word is added even without entries, so an empty list gives exactly "FINISHED".
    return text + "FINISHED";
}

std::string DataManager::getResultString2(const engine::RefVector<DeviceCheckObject>& checks) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("list_func");
    writer.StartArray();
    for (const resultlines::ResultEntry& entry : resultlines::getResultEntries(
             checks, resultlines::ResultFormat::TEST_REPORT, isWriteAllSet())) {
        writer.StartObject();
        // The station's keys and option texts need not be UTF-8; the file always is.
        writer.Key("result");
        outsidejson::writeString(writer, entry.outcome);
        writer.Key("funcname");
        outsidejson::writeString(writer, entry.key);
        writer.Key("note");
        outsidejson::writeString(writer, entry.detail);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void DataManager::getResultStringWithWriteAndSubmit(engine::RefVector<DeviceCheckObject> checks,
                                                    WriteResultCallback writeCallback,
                                                    SubmitResultCallback submitCallback,
                                                    bool submit) {
    _callbackWriteResult = std::move(writeCallback);
    _callbackSubmitResult = std::move(submitCallback);
    // Must be emptied before the body is built: the build may store this request's own address
    // here, and an address left from an earlier call would otherwise be used again.
    _apiSubmitResult.clear();

    const DataManager* data = getInstance();
    const std::time_t startTime = data ? data->autoTestStartTime : 0;
    const std::time_t endTime = data ? data->autoTestEndTime : 0;
    std::tm resultTime{};
    // The result is null when the time cannot be converted, which the JSON build writes as empty
    // texts. Otherwise it points into resultTime, which therefore has to outlive that build.
    const std::tm* time = localtime_r(&endTime, &resultTime);
    const int duration = getWholeSeconds(startTime, endTime);
    const std::string body = getResultString3(checks, countPassed(checks),
                                              static_cast<int>(checks.size()), time, duration);

    std::string text = body;
    const char* fileName = RESULT_JSON_FILE_NAME;
    switch (SettingManager::getInstance()->requestMode) {
        case TEXT_REQUEST_MODE:
            text = getResultString(checks);
            fileName = RESULT_TEXT_FILE_NAME;
            break;
        case FUNCTION_LIST_REQUEST_MODE:
            text = getResultString2(checks);
            fileName = TEST_REPORT_FILE_NAME;
            break;
        default:
            break;
    }
    // The answer goes to whichever write callback is stored when it arrives.
    NativeUtils::writeTextToSharing(text, fileName, [](bool ok, const std::string& message) {
        // A copy is called, so a callback that starts another hand-over can replace the global
        // without destroying the function that is running.
        const WriteResultCallback callback = _callbackWriteResult;
        if (callback) {
            callback(ok, message);
        }
    });
    // Sends the JSON body even when the file got one of the other formats, and whether or not the
    // write succeeds.
    if (submit) {
        checkToSubmitResult(body);
    }
}
