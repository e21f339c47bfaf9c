#include "host/commands/DeviceWiring.h"

#include <string>
#include <vector>

#include "native/JniEntryPoints.h"
#include "native/NativeUtils.h"

namespace host {

namespace {

// The first reading of a detector that has just been switched on.
void sendReading(const device::SensorReadings& sensors, const std::string& detector) {
    if (detector == "setGPSDetector") {
        jni::didUpdateLocation(sensors.latitude, sensors.longitude, sensors.altitude);
    } else if (detector == "setCompassDetector") {
        jni::didUpdateHeading(sensors.heading);
    } else if (detector == "setBarometerDetector") {
        jni::didUpdateBarometer(sensors.pressure);
    } else if (detector == "setLightDetector") {
        jni::didUpdateBrightness(sensors.brightness);
    } else if (detector == "setAccelerometerDetector") {
        jni::didUpdateAccelerometer(sensors.accelerationX, sensors.accelerationY,
                                    sensors.accelerationZ);
    } else if (detector == "setAudioFrequencyDetector") {
        jni::didAudioFrequencyDetection(sensors.audioFrequency);
    } else if (detector == "set3DTouchDetector") {
        jni::did3DTouch(sensors.touchForce);
    }
}

}  // namespace

void connectDeviceToCore(device::SimulatedDevice& phone) {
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
    phone.onDetectorSwitched([&phone](const device::DetectorSwitch& change) {
        if (change.isOn) {
            sendReading(phone.getProfile().sensors, change.method);
        }
    });
}

}  // namespace host
