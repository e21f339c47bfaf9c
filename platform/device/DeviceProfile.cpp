#include "platform/device/DeviceProfile.h"

#include <rapidjson/document.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "json/OutsideJson.h"

namespace device {

namespace {

constexpr ProfileFlag QUERY_FLAGS[] = {
    {"isTouchIDNotSupported", &DeviceProfile::isTouchIDNotSupported},
    {"is3DTouchNotSupported", &DeviceProfile::is3DTouchNotSupported},
    {"isCompassNotSupported", &DeviceProfile::isCompassNotSupported},
    {"isFlashLightNotSupported", &DeviceProfile::isFlashLightNotSupported},
    {"isEarphoneNotSupported", &DeviceProfile::isEarphoneNotSupported},
    {"isPhoneCallNotSupported", &DeviceProfile::isPhoneCallNotSupported},
    {"isProximityNotSupported", &DeviceProfile::isProximityNotSupported},
    {"isVibrationNotSupported", &DeviceProfile::isVibrationNotSupported},
    {"isCellularNotSupported", &DeviceProfile::isCellularNotSupported},
    {"isBarometerNotSupported", &DeviceProfile::isBarometerNotSupported},
    {"isLightNotSupported", &DeviceProfile::isLightNotSupported},
    {"isWirelessChargeNotSupported", &DeviceProfile::isWirelessChargeNotSupported},
    {"hasTopNotch", &DeviceProfile::hasTopNotch},
    {"hasHomeButton", &DeviceProfile::hasHomeButton},
    {"isGPSLocationEnabled", &DeviceProfile::isGPSLocationEnabled},
    {"isBluetoothEnabled", &DeviceProfile::isBluetoothEnabled},
    {"isTouchIDEnabled", &DeviceProfile::isTouchIDEnabled},
    {"isHeadsetPluggedIn", &DeviceProfile::isHeadsetPluggedIn},
    {"isMicrophoneEnabled", &DeviceProfile::isMicrophoneEnabled},
    {"isCameraEnabled", &DeviceProfile::isCameraEnabled},
    {"isWifiReachable", &DeviceProfile::isWifiReachable},
    {"isCellularReachable", &DeviceProfile::isCellularReachable},
    {"isPhoneCallReachable", &DeviceProfile::isPhoneCallReachable},
    {"isCharging", &DeviceProfile::isCharging},
    {"isCableConnected", &DeviceProfile::isCableConnected},
    {"isTouchIDEnrollable", &DeviceProfile::isTouchIDEnrollable},
    {"isApplicationStopped", &DeviceProfile::isApplicationStopped},
    {"isReadFilePermissionEnabled", &DeviceProfile::isReadFilePermissionEnabled},
    {"isDisplayOverOtherApps", &DeviceProfile::isDisplayOverOtherApps},
    {"isAnotherActivityStarted", &DeviceProfile::isAnotherActivityStarted},
    {"isAllPermissionsEnabled", &DeviceProfile::isAllPermissionsEnabled},
};

constexpr ProfileFlag SHAKE_FLAGS[] = {
    {"isMotionNotSupported", &DeviceProfile::isMotionNotSupported},
    {"isAccelerometerNotSupported", &DeviceProfile::isAccelerometerNotSupported},
};

struct TextMember {
    const char* name;
    std::string DeviceProfile::*field;
};

constexpr TextMember TEXT_MEMBERS[] = {
    {"appName", &DeviceProfile::appName},
    {"appVersion", &DeviceProfile::appVersion},
    {"appBuild", &DeviceProfile::appBuild},
    {"storeURLPrefix", &DeviceProfile::storeURLPrefix},
    {"deviceManufacturer", &DeviceProfile::deviceManufacturer},
    {"deviceId", &DeviceProfile::deviceId},
    {"deviceName", &DeviceProfile::deviceName},
    {"systemName", &DeviceProfile::systemName},
    {"systemVersion", &DeviceProfile::systemVersion},
    {"hardwareMachine", &DeviceProfile::hardwareMachine},
    {"hardwareDescription", &DeviceProfile::hardwareDescription},
    {"deviceColor", &DeviceProfile::deviceColor},
    {"cpuInfos", &DeviceProfile::cpuInfos},
    {"availableCapacity", &DeviceProfile::availableCapacity},
    {"inUseMemory", &DeviceProfile::inUseMemory},
    {"totalMemory", &DeviceProfile::totalMemory},
    {"totalCapacity", &DeviceProfile::totalCapacity},
    {"deviceModel", &DeviceProfile::deviceModel},
    {"deviceIpAddress", &DeviceProfile::deviceIpAddress},
    {"sharedFolder", &DeviceProfile::sharedFolder},
    {"historyFolder", &DeviceProfile::historyFolder},
    {"otherFolder", &DeviceProfile::otherFolder},
};

struct ReadingMember {
    const char* name;
    float SensorReadings::*field;
};

constexpr ReadingMember READING_MEMBERS[] = {
    {"latitude", &SensorReadings::latitude},
    {"longitude", &SensorReadings::longitude},
    {"altitude", &SensorReadings::altitude},
    {"heading", &SensorReadings::heading},
    {"pressure", &SensorReadings::pressure},
    {"brightness", &SensorReadings::brightness},
    {"accelerationX", &SensorReadings::accelerationX},
    {"accelerationY", &SensorReadings::accelerationY},
    {"accelerationZ", &SensorReadings::accelerationZ},
    {"audioFrequency", &SensorReadings::audioFrequency},
    {"touchForce", &SensorReadings::touchForce},
};

const rapidjson::Value* findMember(const rapidjson::Value& object, const char* name) {
    const auto member = object.FindMember(name);
    return member == object.MemberEnd() ? nullptr : &member->value;
}

void readFlag(const rapidjson::Value& object, const ProfileFlag& flag, DeviceProfile& profile) {
    const std::string name(flag.name);
    if (const rapidjson::Value* value = findMember(object, name.c_str());
        value != nullptr && value->IsBool()) {
        profile.*flag.field = value->GetBool();
    }
}

// Objects are written back as their JSON text; texts are taken as they are.
void readList(const rapidjson::Value& object, const char* name, std::vector<std::string>& list) {
    const rapidjson::Value* value = findMember(object, name);
    if (value == nullptr || !value->IsArray()) {
        return;
    }
    list.clear();
    for (const rapidjson::Value& element : value->GetArray()) {
        if (element.IsString()) {
            list.emplace_back(element.GetString(), element.GetStringLength());
        } else if (element.IsObject()) {
            list.push_back(outsidejson::write(element));
        }
    }
}

void readSensors(const rapidjson::Value& object, SensorReadings& sensors) {
    const rapidjson::Value* value = findMember(object, "sensors");
    if (value == nullptr || !value->IsObject()) {
        return;
    }
    for (const ReadingMember& member : READING_MEMBERS) {
        const rapidjson::Value* reading = findMember(*value, member.name);
        // A number that no float holds counts as absent, as one that is not finite would.
        if (reading != nullptr && reading->IsNumber() &&
            std::abs(reading->GetDouble()) <= std::numeric_limits<float>::max()) {
            sensors.*member.field = static_cast<float>(reading->GetDouble());
        }
    }
}

}  // namespace

std::span<const ProfileFlag> getQueryFlags() {
    return QUERY_FLAGS;
}

std::optional<DeviceProfile> readDeviceProfile(std::string_view json) {
    rapidjson::Document document;
    if (!outsidejson::parse(json, document) || !document.IsObject()) {
        return std::nullopt;
    }
    DeviceProfile profile;
    for (const ProfileFlag& flag : QUERY_FLAGS) {
        readFlag(document, flag, profile);
    }
    for (const ProfileFlag& flag : SHAKE_FLAGS) {
        readFlag(document, flag, profile);
    }
    for (const TextMember& member : TEXT_MEMBERS) {
        const rapidjson::Value* value = findMember(document, member.name);
        if (value != nullptr && value->IsString()) {
            profile.*member.field = std::string(value->GetString(), value->GetStringLength());
        }
    }
    readList(document, "cameras", profile.cameras);
    readList(document, "microphones", profile.microphones);
    readSensors(document, profile.sensors);
    return profile;
}

std::optional<DeviceProfile> loadDeviceProfile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::optional<DeviceProfile> profile = readDeviceProfile(text.str());
    if (!profile) {
        return std::nullopt;
    }
    // Folders are given relative to the profile's own folder.
    const std::filesystem::path base = std::filesystem::path(path).parent_path();
    for (std::string* folder :
         {&profile->sharedFolder, &profile->historyFolder, &profile->otherFolder}) {
        if (!folder->empty() && std::filesystem::path(*folder).is_relative()) {
            *folder = (base / *folder).lexically_normal().string();
        }
    }
    return profile;
}

}  // namespace device
