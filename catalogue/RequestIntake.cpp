/*
 * Turns a request into a list of checks in one of two ways. Given a stored file name and its
 * content, it replays that text through the matching reader and then puts back the per-kind checks
 * and audio holder of the running test. Given neither, it tries the known files in table order
 * until one yields checks, then records the request mode and, in external mode, the status text
 * and its file name.
 */
#include <array>
#include <string>
#include <string_view>
#include <tuple>

#include "core/DataManager.h"
#include "core/SettingManager.h"

namespace {

using CheckList = engine::RefVector<DeviceCheckObject>;
using Reader = CheckList (*)(std::string fileName, bool fromSharing, std::string content);

constexpr const char* JSON_STATUS_TEXT = R"({"clicked":"1"})";
constexpr const char* JSON_STATUS_FILE = "clicked.json";
constexpr const char* TEXT_STATUS_TEXT = "Started";
constexpr const char* TEXT_STATUS_FILE = "status.txt";

constexpr int TEXT_REQUEST_MODE = 1;
constexpr int JSON_REQUEST_MODE = 2;
constexpr int FUNCTION_LIST_MODE = 3;

// The mode and status fields take effect only when this step's reader yields checks.
struct SearchStep {
    const char* fileName;
    Reader reader;
    int requestMode;
    const char* statusText;
    const char* statusFileName;
};

// In this order; the first step whose file yields checks wins. A function list that holds the
// entries of a text request is taken as one at the end.
constexpr std::array SEARCH_STEPS = {
    SearchStep{"request.json", &DataManager::initDeviceChecks3, JSON_REQUEST_MODE, JSON_STATUS_TEXT,
               JSON_STATUS_FILE},
    SearchStep{"functionList.json", &DataManager::initDeviceChecks2, FUNCTION_LIST_MODE,
               JSON_STATUS_TEXT, JSON_STATUS_FILE},
    SearchStep{"testList.txt", &DataManager::initDeviceChecks, TEXT_REQUEST_MODE, TEXT_STATUS_TEXT,
               TEXT_STATUS_FILE},
    SearchStep{"requestIMM.txt", &DataManager::initDeviceChecks, TEXT_REQUEST_MODE,
               TEXT_STATUS_TEXT, TEXT_STATUS_FILE},
    SearchStep{"functionList.json", &DataManager::initDeviceChecks, TEXT_REQUEST_MODE,
               TEXT_STATUS_TEXT, TEXT_STATUS_FILE},
};

struct StoredRequestReader {
    std::string_view fileName;
    Reader reader;
};

// File names as a history file stores them, compared exactly.
constexpr std::array STORED_REQUEST_READERS = {
    StoredRequestReader{"request.json", &DataManager::initDeviceChecks3},
    StoredRequestReader{"functionList.json", &DataManager::initDeviceChecks2},
    StoredRequestReader{"testList.txt", &DataManager::initDeviceChecks},
    StoredRequestReader{"requestIMM.txt", &DataManager::initDeviceChecks},
};

}  // namespace

CheckList DataManager::initDeviceChecksWithUpdateOrNot(std::string fileName, std::string content) {
    DataManager* data = getInstance();
    SettingManager* settings = SettingManager::getInstance();
    if (!data || !settings) {
        return {};
    }
    // Cleared before any return, so a replay or a failed search leaves no status from an earlier
    // one.
    data->clickedStatusText.clear();
    data->clickedStatusFileName.clear();
    // Name and content come together or not at all; one without the other gives an empty list.
    if (fileName.empty() != content.empty()) {
        return {};
    }

    if (!fileName.empty()) {
        for (const StoredRequestReader& stored : STORED_REQUEST_READERS) {
            if (stored.fileName != fileName) {
                continue;
            }
            // The replayed checks are only shown, so the running test keeps the checks that its
            // background events settle and the holder of its audio passes.
            const auto pointers = data->getPerKindChecks();
            // A reader nulls fields such as gpsCheck before it builds its list, so their values
            // are copied here, not just their addresses.
            std::array<DeviceCheckObject*, std::tuple_size_v<decltype(pointers)>> perKindChecks{};
            for (std::size_t i = 0; i < pointers.size(); ++i) {
                perKindChecks[i] = *pointers[i];
            }
            // This reference keeps the holder alive while the reader puts a new one in its place.
            const engine::RefPtr<DeviceCheckObject> audioResults = data->audioResultsCheck;
            // With content given, the reader opens no file and leaves requestName and
            // requestString as they are.
            CheckList checks = stored.reader("", false, content);
            for (std::size_t i = 0; i < pointers.size(); ++i) {
                *pointers[i] = perKindChecks[i];
            }
            data->audioResultsCheck = audioResults;
            return checks;
        }
        return {};
    }

    const bool fromSharing = settings->isExternalModeEnabled;
    for (const SearchStep& step : SEARCH_STEPS) {
        CheckList checks = step.reader(step.fileName, fromSharing, "");
        if (checks.empty()) {
            // A reader also empties a list with nothing beyond its start check, so a file without
            // usable entries passes the turn on. A functionList.json that is no JSON fails the
            // second step; if the last step gets checks from it as text, requestMode becomes 1,
            // not 3.
            continue;
        }
        settings->requestMode = step.requestMode;
        if (fromSharing) {
            data->clickedStatusText = step.statusText;
            data->clickedStatusFileName = step.statusFileName;
        }
        return checks;
    }
    // No file gave checks: requestMode keeps its former value and the status stays empty.
    return {};
}
