// The station's files in the shared folder. The input's sections: "additionalInfo.json", the
// additional information that a link hands in, and "biometric.json". The status and done files
// are only looked for, never read.

#include <string>
#include <string_view>

#include "checks/sensors/TouchIDViewController.h"
#include "core/BaseViewController.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "fuzz/support/FuzzApp.h"
#include "fuzz/support/FuzzRules.h"
#include "native/WebLink.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "results/ResultGlobals.h"

namespace {

using CheckList = engine::RefVector<DeviceCheckObject>;

constexpr float FRAME_SECONDS = 1.0f / 60;
constexpr int FRAMES_AFTER_READ = 3;

// Keeps the order of the kinds, which readFingerprintVerdict() relies on when it takes the check
// at index 1. The list ends up as the holder of each check, because the reference from create() is
// released after pushBack().
CheckList makeChecks(std::initializer_list<ENUM_DEVICE_CHECK_INDEX> kinds) {
    CheckList checks;
    for (const ENUM_DEVICE_CHECK_INDEX kind : kinds) {
        DeviceCheckObject* made = DeviceCheckObject::create(kind);
        checks.pushBack(made);
        made->release();
    }
    return checks;
}

void writeResultWithInfo(const std::string& linkInfo) {
    // Taken as a copy, because writing the result may replace the global address.
    const std::string serviceAddress = _apiSubmitResult;
    DataManager::getInstance()->additionalInfo = linkInfo;
    const CheckList checks = makeChecks({DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID, DEVICE_CHECK_GPS});
    fuzz::expectValidJson("result.json", DataManager::getResultString3(checks, 1, 1, nullptr, 1));
    // An address that stayed as it was passes without a look; only a new one has to be a web link.
    if (_apiSubmitResult != serviceAddress && !isWebLink(_apiSubmitResult)) {
        fuzz::fail("the submission address is no web link", _apiSubmitResult);
    }
}

// The fingerprint check waiting for the station's verdict reads the file once.
void readFingerprintVerdict() {
    DataManager* data = DataManager::getInstance();
    const CheckList checks =
        makeChecks({DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID, DEVICE_CHECK_TOUCH_ID});
    // Index 1 is the DEVICE_CHECK_TOUCH_ID entry made above. The local list keeps it alive until
    // this function ends.
    DeviceCheckObject* check = checks.at(1);
    // These fields are set before the screen is created from the check, so that it starts out
    // waiting for the station.
    check->isTouchIDLinux = true;
    check->touchIDLinuxSeconds = 1;
    data->setDeviceChecks(checks);
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    director->step(0);
    engine::Scene* scene = TouchIDViewController::createScene(check);
    if (!scene) {
        return;
    }
    director->pushScene(scene);
    director->step(0);
    // The cast gives null when the tagged child is missing or of another type; the read is then
    // skipped and the frames below still run.
    if (auto* screen = dynamic_cast<TouchIDViewController*>(
            scene->getChildByTag(BaseViewController::SCREEN_TAG))) {
        // Called directly, so that the read does not depend on how many frames have passed.
        screen->readStatusFromLinuxToFinish(0);
    }
    // Three frames of 1/60 second advance the engine by 0.05 seconds, enough for work put off to
    // the next frames to run.
    for (int frame = 0; frame < FRAMES_AFTER_READ; ++frame) {
        director->step(FRAME_SECONDS);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::FuzzApp& app = fuzz::FuzzApp::get();
    app.reset();
    std::string_view rest(reinterpret_cast<const char*>(bytes), size);
    // Each takeSection() call moves on through the input, so these calls must keep the order of
    // the sections. Both files are in place before either function below runs.
    app.writeShared("additionalInfo.json", fuzz::takeSection(rest));
    const std::string linkInfo = fuzz::takeSection(rest);
    app.writeShared("biometric.json", fuzz::takeSection(rest));
    writeResultWithInfo(linkInfo);
    readFingerprintVerdict();
    return 0;
}
