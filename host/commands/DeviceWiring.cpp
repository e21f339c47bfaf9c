#include "host/commands/DeviceWiring.h"

#include <algorithm>
#include <cctype>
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
    } else if (detector == "setAudioFrequencyDetector" && !profile.isMicrophoneDead) {
        jni::didAudioFrequencyDetection(sensors.audioFrequency);
    } else if (detector == "set3DTouchDetector") {
        jni::did3DTouch(sensors.touchForce);
    }
}

// The camera's pictures: a grey scene, lit brighter while the torch is on, or black in a dark
// room until the torch lights it.
constexpr int FRAME_WIDTH = 64;
constexpr int FRAME_HEIGHT = 48;
constexpr uint8_t SCENE_GREY = 90;
constexpr uint8_t TORCH_LIT_GREY = 200;
constexpr uint8_t DARK_ROOM_GREY = 0;

std::vector<unsigned char> takePicture(int width, int height, uint8_t grey) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4,
                                      grey);
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
        pixels[alpha] = 255;
    }
    return pixels;
}

uint8_t findFrameGrey(device::CameraFrames frames, bool isTorchOn) {
    if (frames == device::CameraFrames::FLAT) {
        return SCENE_GREY;
    }
    if (isTorchOn) {
        return TORCH_LIT_GREY;
    }
    return frames == device::CameraFrames::DARK ? DARK_ROOM_GREY : SCENE_GREY;
}

// The picker's answer as the profile gives it: the photo of the scene, the same with half its
// bytes cut off, or the user's cancel.
void postPickerAnswer(const device::DeviceProfile& profile) {
    const device::PickerAnswer answer = profile.pickerAnswer;
    const int width = profile.photoWidth;
    const int height = profile.photoHeight;
    engine::Director::getInstance()->performOnMainThread([answer, width, height] {
        if (answer == device::PickerAnswer::CANCEL) {
            NativeUtils::didCancelImagePickerController();
            return;
        }
        std::vector<unsigned char> photo = takePicture(width, height, SCENE_GREY);
        const size_t size =
            answer == device::PickerAnswer::SHORT_BUFFER ? photo.size() / 2 : photo.size();
        jni::didFinishPickingMediaWithData(IMAGE_PICKER_SOURCE_CAMERA, photo.data(), size, width,
                                           height);
    });
}

// The picker answers after it has shown, in a later frame, as the Java side does. Opened on
// the front camera without the user to judge, it goes on to the rear camera's photo by itself;
// a cancel closes it.
java::JavaResult answerWithPhotos(const device::DeviceProfile& profile,
                                  std::span<const java::JavaArgument> arguments) {
    const auto flag = [arguments](size_t index) {
        const bool* value =
            index < arguments.size() ? std::get_if<bool>(&arguments[index]) : nullptr;
        return value && *value;
    };
    postPickerAnswer(profile);
    if (flag(1) && !flag(2) && profile.pickerAnswer != device::PickerAnswer::CANCEL) {
        postPickerAnswer(profile);
    }
    return {};
}

// The accelerometer's readings, one a frame while it is on: a still phone shows only a noise
// smaller than any maker's band; while the motor runs the readings swing by the maker's
// vibration, for as long as one buzz of the motor lasts.
constexpr int MOTOR_BUZZ_SAMPLES = 25;
constexpr float STILL_NOISE[] = {0, 0.001f, 0.0005f};

struct MakerVibration {
    const char* manufacturer;
    float swing;
};
// By the whole lower-case name of the maker; other makers swing by the default.
constexpr MakerVibration MAKER_VIBRATIONS[] = {
    {"motorola", 0.3f},
    {"xiaomi", 0.2f},
};
constexpr float DEFAULT_VIBRATION_SWING = 0.05f;

float findVibrationSwing(const std::string& manufacturer) {
    std::string maker = manufacturer;
    std::transform(maker.begin(), maker.end(), maker.begin(), [](unsigned char character) {
        return static_cast<char>(std::tolower(character));
    });
    for (const MakerVibration& vibration : MAKER_VIBRATIONS) {
        if (maker == vibration.manufacturer) {
            return vibration.swing;
        }
    }
    return DEFAULT_VIBRATION_SWING;
}

struct Motion {
    int motorSamplesLeft = 0;
    size_t sampleCount = 0;
};
Motion motion;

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
        jni::didAudioFrequencyDetection(data->soundFrequencies[index] +
                                        phone.getProfile().heardToneOffset);
    }
}

void reportAccelerometerSample(device::SimulatedDevice& phone) {
    if (!phone.isDetectorOn("setAccelerometerDetector")) {
        return;
    }
    const device::DeviceProfile& profile = phone.getProfile();
    const device::SensorReadings& sensors = profile.sensors;
    const size_t sample = motion.sampleCount++;
    const bool isVibrating = motion.motorSamplesLeft > 0 && !profile.isVibrationMotorDead;
    motion.motorSamplesLeft = std::max(motion.motorSamplesLeft - 1, 0);
    float z = sensors.accelerationZ;
    if (!isVibrating) {
        z += STILL_NOISE[sample % std::size(STILL_NOISE)];
    } else if (sample % 2 == 1) {
        z += findVibrationSwing(profile.deviceManufacturer);
    }
    jni::didUpdateAccelerometer(sensors.accelerationX, sensors.accelerationY, z);
}

void connectDeviceToCore(device::SimulatedDevice& phone) {
    motion = {};
    earpieceSound.clear();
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
    phone.setHandler("openImagePicker", "(IZZZ)V",
                     [&phone](std::span<const java::JavaArgument> arguments) {
                         return answerWithPhotos(phone.getProfile(), arguments);
                     });
    phone.setHandler("openImagePickerPlus", "(ILjava/lang/String;ZLjava/lang/String;I)V",
                     [&phone](std::span<const java::JavaArgument>) {
                         postPickerAnswer(phone.getProfile());
                         return java::JavaResult{};
                     });
    phone.setHandler(
        "captureImageBufferCamera", "()V", [&phone](std::span<const java::JavaArgument>) {
            const uint8_t grey = findFrameGrey(phone.getProfile().cameraFrames,
                                               phone.isDetectorOn("setFlashLightDetector"));
            engine::Director::getInstance()->performOnMainThread([grey] {
                std::vector<unsigned char> frame = takePicture(FRAME_WIDTH, FRAME_HEIGHT, grey);
                jni::didCaptureImageBufferCameraOutput(frame.data(), frame.size(), FRAME_WIDTH,
                                                       FRAME_HEIGHT);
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
        if (change.method == "setVibrationDetector") {
            motion.motorSamplesLeft = change.isOn ? MOTOR_BUZZ_SAMPLES : 0;
        }
        if (change.isOn) {
            sendReading(phone.getProfile(), change.method);
        }
    });
}

}  // namespace host
