#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// What the sensors report once their detector is on; the host sends these as platform events.
struct SensorReadings {
    float latitude = 0;
    float longitude = 0;
    // Metres.
    float altitude = 0;
    // Degrees.
    float heading = 0;
    // Hectopascals.
    float pressure = 0;
    // Lux.
    float brightness = 0;
    float accelerationX = 0;
    float accelerationY = 0;
    float accelerationZ = 0;
    // Hertz.
    float audioFrequency = 0;
    float touchForce = 0;
};

// How the image picker answers: with a whole photo, with fewer bytes than the photo's size
// says, or not at all because the user cancelled it.
enum class PickerAnswer { PHOTO, SHORT_BUFFER, CANCEL };
// What the camera's frames show: a grey scene lit brighter while the torch is on, a dark room
// (black frames while the torch is off), or a torch that lights nothing (the same grey either
// way).
enum class CameraFrames { LIT, DARK, FLAT };
// The headset's keys: they work, they give nothing when pressed, or the headset has none.
enum class HeadsetKeys { WORKING, STUCK, ABSENT };

// One simulated phone: what it has, what state it is in, what it tells about itself and where
// its files are. Every flag is named as the Java query that answers it.
struct DeviceProfile {
    // Capabilities: true when the device lacks the feature.
    bool isTouchIDNotSupported = false;
    bool is3DTouchNotSupported = false;
    bool isCompassNotSupported = false;
    // The shake kinds: 1 motion, 2 accelerometer.
    bool isMotionNotSupported = false;
    bool isAccelerometerNotSupported = false;
    bool isFlashLightNotSupported = false;
    bool isEarphoneNotSupported = false;
    bool isPhoneCallNotSupported = false;
    bool isProximityNotSupported = false;
    bool isVibrationNotSupported = false;
    bool isCellularNotSupported = false;
    bool isBarometerNotSupported = false;
    bool isLightNotSupported = false;
    bool isWirelessChargeNotSupported = false;
    bool hasTopNotch = false;
    bool hasHomeButton = true;

    // States and permissions.
    bool isGPSLocationEnabled = true;
    bool isBluetoothEnabled = false;
    bool isTouchIDEnabled = true;
    bool isHeadsetPluggedIn = false;
    bool isMicrophoneEnabled = true;
    bool isCameraEnabled = true;
    bool isWifiReachable = true;
    bool isCellularReachable = false;
    bool isPhoneCallReachable = true;
    bool isCharging = false;
    bool isCableConnected = false;
    bool isTouchIDEnrollable = true;
    bool isApplicationStopped = false;
    bool isReadFilePermissionEnabled = true;
    bool isDisplayOverOtherApps = false;
    bool isAnotherActivityStarted = false;
    bool isAllPermissionsEnabled = true;

    // Device and app information, as the Java side gives it.
    std::string appName = "Self Test";
    std::string appVersion = "1.0";
    std::string appBuild = "1";
    // The store link is this prefix followed by the app id.
    std::string storeURLPrefix = "https://store.example/apps/";
    std::string deviceManufacturer = "Simulated";
    std::string deviceId = "0000000000000000";
    std::string deviceName = "Simulated phone";
    std::string systemName = "Android";
    std::string systemVersion = "13";
    std::string hardwareMachine = "simulated1";
    std::string hardwareDescription = "Simulated Phone 1";
    std::string deviceColor = "Black";
    std::string cpuInfos = "{}";
    std::string availableCapacity = "32";
    std::string inUseMemory = "2";
    std::string totalMemory = "4";
    std::string totalCapacity = "64";
    std::string deviceModel = "SIM-1";
    std::string deviceIpAddress = "192.168.0.2";

    // Host folders: the station's shared folder, the stored results, and the folder whose
    // sub-folders are the named folders of the Java side ("languages", say).
    std::string sharedFolder;
    std::string historyFolder;
    std::string otherFolder;

    // One JSON object text per camera and per microphone, as the Java side lists them.
    std::vector<std::string> cameras;
    std::vector<std::string> microphones;

    SensorReadings sensors;

    // The ad network: true when the banners that the app asks for load, false when every
    // load fails.
    bool adsLoad = true;
    // Broken parts. A dead microphone hears nothing, tones and readings alike.
    bool isMicrophoneDead = false;
    // Keys that give nothing when pressed, by the names of `getKeyNames`.
    std::vector<std::string> stuckKeys;
    // A dead vibration motor leaves the accelerometer reading a still phone while it runs.
    bool isVibrationMotorDead = false;

    // The camera, the microphone and the headset's keys, as the host plays them.
    PickerAnswer pickerAnswer = PickerAnswer::PHOTO;
    // The picked photo's width and height in pixels; either may be 0, a photo without a size.
    int photoWidth = 64;
    int photoHeight = 48;
    CameraFrames cameraFrames = CameraFrames::LIT;
    // Hertz added to every tone that the microphone hears; 0 hears each tone as it is played.
    float heardToneOffset = 0;
    HeadsetKeys headsetKeys = HeadsetKeys::WORKING;
};

// The largest photo side that a profile may give, in pixels.
constexpr int MAX_PHOTO_SIDE = 4096;

// A flag of the profile together with the name of the Java query, and JSON member, that
// gives it.
struct ProfileFlag {
    std::string_view name;
    bool DeviceProfile::*field;
};

// The flags that a Java query of their own name answers; the shake kinds are not among them.
std::span<const ProfileFlag> getQueryFlags();

// The names of the phone's keys that a profile may list as stuck.
std::span<const std::string_view> getKeyNames();
bool isKeyStuck(const DeviceProfile& profile, std::string_view keyName);

// A profile from a JSON object whose members are named as the fields ("sensors" an object of
// readings, "cameras" and "microphones" arrays of objects or of object texts). Members that are
// missing or of the wrong type keep their defaults; text that is not a JSON object gives none.
// Relative folders are taken from `profileFolder`, the folder of the profile's file.
std::optional<DeviceProfile> readDeviceProfile(std::string_view json,
                                               const std::filesystem::path& profileFolder = {});
// The same from a file; a file that cannot be read gives none.
std::optional<DeviceProfile> loadDeviceProfile(const std::string& path);

// Where a profile text breaks, for the person who wrote it: JSON that does not parse (with its
// line and column), a text that is not an object, or the first member of the wrong type; empty
// when the profile is sound. Top-level members that no field is named after go to `unknown`.
std::string findProfileFault(std::string_view json, std::vector<std::string>& unknown);

}  // namespace device
