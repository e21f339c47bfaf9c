// The station's request through the intake: the input's first section names the request file
// ("request.json", "functionList.json", "testList.txt" or "requestIMM.txt"; "replay:" before a
// name replays a stored request of that name), the rest is its text.

#include <array>
#include <string>
#include <string_view>

#include "core/DataManager.h"
#include "core/SettingManager.h"
#include "fuzz/support/FuzzApp.h"
#include "fuzz/support/FuzzRules.h"

namespace {

using CheckList = engine::RefVector<DeviceCheckObject>;

constexpr std::array<std::string_view, 4> REQUEST_FILES = {"request.json", "functionList.json",
                                                           "testList.txt", "requestIMM.txt"};
constexpr std::string_view REPLAY = "replay:";
// The request modes that the search sets for the format it took.
constexpr int TEXT_REQUEST_MODE = 1;
constexpr int JSON_REQUEST_MODE = 2;

bool isRequestFile(std::string_view name) {
    for (std::string_view file : REQUEST_FILES) {
        if (name == file) {
            return true;
        }
    }
    return false;
}

// The stored request text of a search that found checks, read again as the format that
// stored it, gives up no password.
void expectStoredTextWithoutPassword(const DataManager& data, int requestMode) {
    const std::string stored = data.requestString;
    CheckList again;
    switch (requestMode) {
        case TEXT_REQUEST_MODE:
            again = DataManager::initDeviceChecks("", false, stored);
            break;
        case JSON_REQUEST_MODE:
            again = DataManager::initDeviceChecks3("", false, stored);
            break;
        default:
            again = DataManager::initDeviceChecks2("", false, stored);
            break;
    }
    fuzz::expectNoWifiPassword("the stored request text", again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::FuzzApp& app = fuzz::FuzzApp::get();
    app.reset();
    SettingManager* settings = SettingManager::getInstance();
    settings->isExternalModeEnabled = true;
    settings->isSystemLanguageFollowed = false;
    settings->requestMode = 0;

    std::string_view rest(reinterpret_cast<const char*>(bytes), size);
    std::string name = fuzz::takeSection(rest);
    const std::string text(rest);
    DataManager* data = DataManager::getInstance();
    CheckList checks;
    if (name.starts_with(REPLAY)) {
        checks = DataManager::initDeviceChecksWithUpdateOrNot(name.substr(REPLAY.size()), text);
    } else {
        app.writeShared(isRequestFile(name) ? name : std::string(REQUEST_FILES[2]), text);
        checks = DataManager::initDeviceChecksWithUpdateOrNot("", "");
        if (!checks.empty()) {
            expectStoredTextWithoutPassword(*data, settings->requestMode);
        }
    }
    fuzz::expectDialableNumbers(checks);
    fuzz::expectValidJson("testReport.json", DataManager::getResultString2(checks));
    fuzz::expectValidJson("result.json", DataManager::getResultString3(checks, 1, 2, nullptr, 3));
    return 0;
}
