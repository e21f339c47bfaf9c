// The Java side's byte buffers through their JNI entry points: a picker photo reaching the
// camera screen, or a camera frame reaching the flashlight screen. The input's first byte picks
// the receiver and how the camera screen judges, the next two pairs give the width and height
// as the Java side states them, and the rest are the bytes.

#include <cstdint>
#include <vector>

#include "checks/display/CameraViewController.h"
#include "checks/display/FlashLightViewController.h"
#include "core/BaseViewController.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "fuzz/support/FuzzApp.h"
#include "native/JniEntryPoints.h"
#include "native/NativeUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"

namespace {

constexpr size_t HEADER_SIZE = 5;
constexpr float FRAME_SECONDS = 1.0f / 60;

int16_t readSize(const uint8_t* bytes) {
    return static_cast<int16_t>(bytes[0] | bytes[1] << 8);
}

// The check's screen over a bare main scene, as the flow opens it; null when it cannot be made.
template <typename Screen>
Screen* showScreen(ENUM_DEVICE_CHECK_INDEX kind, bool isManual) {
    engine::RefVector<DeviceCheckObject> checks;
    for (const ENUM_DEVICE_CHECK_INDEX made : {DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID, kind}) {
        DeviceCheckObject* check = DeviceCheckObject::create(made);
        check->seconds = 10;
        check->answerSeconds = 10;
        checks.pushBack(check);
        check->release();
    }
    DeviceCheckObject* check = checks.at(1);
    check->isBothCamerasWanted = true;
    check->isCameraManual = isManual;
    check->isPickerManual = isManual;
    DataManager::getInstance()->setDeviceChecks(checks);
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    director->step(0);
    engine::Scene* scene = Screen::createScene(check);
    if (!scene) {
        return nullptr;
    }
    director->pushScene(scene);
    director->step(0);
    return dynamic_cast<Screen*>(scene->getChildByTag(BaseViewController::SCREEN_TAG));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < HEADER_SIZE) {
        return 0;
    }
    fuzz::FuzzApp& app = fuzz::FuzzApp::get();
    app.reset();
    const bool isFrame = (bytes[0] & 1) != 0;
    const bool isManual = (bytes[0] & 2) != 0;
    const int width = readSize(bytes + 1);
    const int height = readSize(bytes + 3);
    // A copy of the Java side's own, which the receiver may not keep.
    std::vector<unsigned char> data(bytes + HEADER_SIZE, bytes + size);
    if (isFrame) {
        auto* screen = showScreen<FlashLightViewController>(DEVICE_CHECK_FLASH, isManual);
        if (!screen) {
            return 0;
        }
        NativeUtils::_delegateBufferCamera = screen;
        jni::didCaptureImageBufferCameraOutput(data.data(), data.size(), width, height);
        // The same frame with every byte inverted: a change of light.
        for (unsigned char& byte : data) {
            byte = static_cast<unsigned char>(~byte);
        }
        jni::didCaptureImageBufferCameraOutput(data.data(), data.size(), width, height);
    } else {
        auto* screen = showScreen<CameraViewController>(DEVICE_CHECK_CAMERA, isManual);
        if (!screen) {
            return 0;
        }
        NativeUtils::_delegateImagePicker = screen;
        jni::didFinishPickingMediaWithData(0, data.data(), data.size(), width, height);
    }
    engine::Director::getInstance()->step(FRAME_SECONDS);
    return 0;
}
