// The Java side's lists. The input's sections: the camera descriptions and the microphone
// descriptions, one a line, as a request with every camera and microphone entry reads them; the
// history file names, one a line, as the history screen lists them; and the text of the first
// listed record's file, as reopening the record reads it.

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseViewController.h"
#include "core/DataManager.h"
#include "core/HistoryObject.h"
#include "core/SettingManager.h"
#include "fuzz/support/FuzzApp.h"
#include "fuzz/support/FuzzRules.h"
#include "native/NativeUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "results/HistoryViewController.h"

namespace {

using CheckList = engine::RefVector<DeviceCheckObject>;

constexpr const char* EVERY_DEVICE_ENTRY =
    "cameras;camera;camfront;camrear;camera:manual;microphones;datamining-mics;"
    "microphone:advance:8:3:1000;recordback;";

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

void readDeviceEntries(fuzz::FuzzApp& app, const std::string& cameras,
                       const std::string& microphones) {
    app.getPhone().getProfile().cameras = linesOf(cameras);
    app.getPhone().getProfile().microphones = linesOf(microphones);
    SettingManager::getInstance()->isExternalModeEnabled = true;
    app.writeShared("testList.txt", EVERY_DEVICE_ENTRY);
    const CheckList checks = DataManager::initDeviceChecksWithUpdateOrNot("", "");
    fuzz::expectValidJson("testReport.json", DataManager::getResultString2(checks));
    fuzz::expectValidJson("result.json", DataManager::getResultString3(checks, 1, 2, nullptr, 3));
}

// The history screen lists the names, then reopens the first record listed, whose file holds
// the text.
void listAndReopenHistory(fuzz::FuzzApp& app, const std::string& names, const std::string& text) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = HistoryViewController::createScene();
    if (!scene) {
        return;
    }
    director->runWithScene(scene);
    director->step(0);
    NativeUtils::didFinishGetHistoryFiles(linesOf(names));
    director->step(0);
    auto* screen =
        dynamic_cast<HistoryViewController*>(scene->getChildByTag(BaseViewController::SCREEN_TAG));
    if (!screen || screen->historyObjects.empty()) {
        return;
    }
    HistoryObject* record = screen->historyObjects.at(0);
    std::ofstream(app.getHistoryFolder() / record->fileName, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    screen->openHistoryObject(record);
    director->step(0);
    fuzz::expectDialableNumbers(record->deviceChecks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::FuzzApp& app = fuzz::FuzzApp::get();
    app.reset();
    std::string_view rest(reinterpret_cast<const char*>(bytes), size);
    const std::string cameras = fuzz::takeSection(rest);
    const std::string microphones = fuzz::takeSection(rest);
    const std::string historyNames = fuzz::takeSection(rest);
    const std::string historyText = fuzz::takeSection(rest);
    readDeviceEntries(app, cameras, microphones);
    listAndReopenHistory(app, historyNames, historyText);
    return 0;
}
