#include "host/commands/DeviceWiring.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/DataManager.h"
#include "native/ImagePickerDelegate.h"
#include "native/JniEntryPoints.h"
#include "native/NativeUtils.h"
#include "platform/ads/AdPlugin.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Director.h"
#include "platform/java/RecordingJavaSide.h"

namespace host {

namespace {

// The first reading of a detector that has just been switched on. With location services off
// no fix comes.
void sendReading(const device::DeviceProfile& profile, const std::string& detector) {
    const device::SensorReadings& sensors = profile.sensors;
    if (detector == "setGPSDetector") {
        if (profile.isGPSLocationEnabled) {
            jni::didUpdateLocation(sensors.latitude, sensors.longitude, sensors.altitude);
        }
    } else if (detector == "setCompassDetector") {
        jni::didUpdateHeading(sensors.heading);
    } else if (detector == "setBarometerDetector") {
        jni::didUpdateBarometer(sensors.pressure);
    } else if (detector == "setLightDetector") {
        jni::didUpdateBrightness(sensors.brightness);
    } else if (detector == "setAccelerometerDetector") {
        jni::didUpdateAccelerometer(sensors.accelerationX, sensors.accelerationY,
                                    sensors.accelerationZ);
    } else if (detector == "setAudioFrequencyDetector" && !profile.isMicrophoneDead) {
        jni::didAudioFrequencyDetection(sensors.audioFrequency);
    } else if (detector == "set3DTouchDetector") {
        jni::did3DTouch(sensors.touchForce);
    }
}

// The camera's pictures: a grey scene, lit brighter while the torch is on.
constexpr int PICTURE_WIDTH = 64;
constexpr int PICTURE_HEIGHT = 48;
constexpr uint8_t SCENE_GREY = 90;
constexpr uint8_t TORCH_LIT_GREY = 200;

std::vector<unsigned char> takePicture(uint8_t grey) {
    std::vector<unsigned char> pixels(static_cast<size_t>(PICTURE_WIDTH) * PICTURE_HEIGHT * 4,
                                      grey);
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
        pixels[alpha] = 255;
    }
    return pixels;
}

void postPhoto() {
    engine::Director::getInstance()->performOnMainThread([] {
        std::vector<unsigned char> photo = takePicture(SCENE_GREY);
        jni::didFinishPickingMediaWithData(IMAGE_PICKER_SOURCE_CAMERA, photo.data(), photo.size(),
                                           PICTURE_WIDTH, PICTURE_HEIGHT);
    });
}

// The picker answers after it has shown, in a later frame, as the Java side does. Opened on
// the front camera without the user to judge, it goes on to the rear camera's photo by itself.
java::JavaResult answerWithPhotos(std::span<const java::JavaArgument> arguments) {
    const auto flag = [arguments](size_t index) {
        const bool* value =
            index < arguments.size() ? std::get_if<bool>(&arguments[index]) : nullptr;
        return value && *value;
    };
    postPhoto();
    if (flag(1) && !flag(2)) {
        postPhoto();
    }
    return {};
}

java::JavaResult answerWithPhoto(std::span<const java::JavaArgument>) {
    postPhoto();
    return {};
}

// The path of the sound that the audio engine started last and still plays; empty for none.
std::string findPlayingSound() {
    std::vector<std::pair<int, std::string>> playing;
    for (const audio::AudioCall& call : audio::AudioEngine::calls()) {
        switch (call.operation) {
            case audio::AudioOperation::PLAY:
                playing.emplace_back(call.id, call.path);
                break;
            case audio::AudioOperation::STOP:
                std::erase_if(playing,
                              [&call](const auto& sound) { return sound.first == call.id; });
                break;
            case audio::AudioOperation::STOP_ALL:
            case audio::AudioOperation::END:
                playing.clear();
                break;
            default:
                break;
        }
    }
    return playing.empty() ? std::string() : playing.back().second;
}

// The sound the earpiece plays now; empty for none.
std::string earpieceSound;

}  // namespace

void reportHeardTone(device::SimulatedDevice& phone) {
    if (!phone.isDetectorOn("setAudioFrequencyDetector") || phone.getProfile().isMicrophoneDead) {
        return;
    }
    const std::string playing = earpieceSound.empty() ? findPlayingSound() : earpieceSound;
    const DataManager* data = DataManager::getInstance();
    if (playing.empty() || !data) {
        return;
    }
    const auto tone = std::find(data->soundFiles.begin(), data->soundFiles.end(), playing);
    const auto index = static_cast<size_t>(tone - data->soundFiles.begin());
    if (tone != data->soundFiles.end() && index < data->soundFrequencies.size()) {
        jni::didAudioFrequencyDetection(data->soundFrequencies[index]);
    }
}

void connectDeviceToCore(device::SimulatedDevice& phone) {
    ads::AdPlugin::setLoadOutcome(phone.getProfile().adsLoad ? ads::LoadOutcome::LOADED
                                                             : ads::LoadOutcome::FAILED);
    phone.onCamerasRequested(
        [](std::vector<std::string> list) { NativeUtils::didFinishGetCameras(list); });
    phone.onMicrophonesRequested(
        [](std::vector<std::string> list) { NativeUtils::didFinishGetMicrophones(list); });
    phone.onHistoryFilesRequested(
        [](std::vector<std::string> list) { NativeUtils::didFinishGetHistoryFiles(list); });
    phone.onSharingFileRead(
        [](bool ok, std::string text) { NativeUtils::didFinishReadTextFromSharing(ok, text); });
    phone.onSharingFileWritten([](bool ok, std::string message) {
        NativeUtils::didFinishWriteTextToSharing(ok, message);
    });
    phone.setHandler("openImagePicker", "(IZZZ)V", answerWithPhotos);
    phone.setHandler("openImagePickerPlus", "(ILjava/lang/String;ZLjava/lang/String;I)V",
                     answerWithPhoto);
    phone.setHandler("captureImageBufferCamera", "()V",
                     [&phone](std::span<const java::JavaArgument>) {
                         const bool isTorchOn = phone.isDetectorOn("setFlashLightDetector");
                         engine::Director::getInstance()->performOnMainThread([isTorchOn] {
                             std::vector<unsigned char> frame =
                                 takePicture(isTorchOn ? TORCH_LIT_GREY : SCENE_GREY);
                             jni::didCaptureImageBufferCameraOutput(frame.data(), frame.size(),
                                                                    PICTURE_WIDTH, PICTURE_HEIGHT);
                         });
                         return java::JavaResult{};
                     });
    phone.setHandler("startSoundOnEarphone", "(Ljava/lang/String;ZF)V",
                     [](std::span<const java::JavaArgument> arguments) {
                         const auto* path =
                             arguments.empty() ? nullptr : std::get_if<std::string>(&arguments[0]);
                         earpieceSound = path ? *path : std::string();
                         return java::JavaResult{};
                     });
    phone.setHandler("stopSoundOnEarphone", "()V", [](std::span<const java::JavaArgument>) {
        earpieceSound.clear();
        return java::JavaResult{};
    });
    phone.onDetectorSwitched([&phone](const device::DetectorSwitch& change) {
        if (change.isOn) {
            sendReading(phone.getProfile(), change.method);
        }
    });
}

}  // namespace host
