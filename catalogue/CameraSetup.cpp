#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/RequestEntry.h"
#include "catalogue/RequestText.h"
#include "core/DataManager.h"
#include "core/LanguageManager.h"
#include "native/NativeUtils.h"

namespace {

constexpr const char* SHARED_CAMERA_KEY = "CAMERA";
constexpr const char* SHARED_CAMERA_TITLE = "camera";
// "position" of a camera that faces the user.
constexpr int FRONT_POSITION = 2;
constexpr int NO_PICKER_SECONDS = -1;

struct CameraTypeKey {
    std::string_view deviceType;
    const char* key;
};

// Check keys of the listed cameras by type name, compared whole and with case. Any other type
// is a wide-angle camera whose key follows its side.
constexpr CameraTypeKey CAMERA_TYPE_KEYS[] = {
    {"AVCaptureDeviceTypeBuiltInTelephotoCamera", "CAMTELEPHOTO"},
    {"AVCaptureDeviceTypeBuiltInUltraWideCamera", "CAMULTRAWIDE"},
    {"AVCaptureDeviceTypeBuiltInTrueDepthCamera", "CAMTRUEDEPTH"},
};
constexpr const char* WIDE_ANGLE_FRONT_KEY = "CAMWIDEANGLEFRONT";
constexpr const char* WIDE_ANGLE_REAR_KEY = "CAMWIDEANGLEREAR";

// How the image picker judges the photos of a "cameras" entry, shared by all its checks.
struct PickerMode {
    bool isManual = false;
    int seconds = NO_PICKER_SECONDS;
    std::vector<std::string> failureReasons;
};

std::string lowerPart(const RequestEntry& entry, std::size_t index) {
    return index < entry.parts.size() ? requesttext::toLowerAscii(entry.parts[index]) : "";
}

// Whether a side is judged by the photo alone, after its part was found non-empty.
bool isAutomaticWord(const std::string& lowerWord) {
    return lowerWord != "manual";
}

// The "camera" and "camera_manual" entries: both sides, and the judging from parts 1 to 3.
void addBothCameras(DeviceCheckObject* check, const RequestEntry& entry) {
    if (!entry.parts.empty()) {
        // Once manual, a later entry's first part is not read.
        if (!check->isCameraManual) {
            const std::string mode = lowerPart(entry, 0);
            if (!mode.empty()) {
                check->isCameraManual = mode == "manual";
            }
            check->isFrontCameraAutomatic = !check->isCameraManual;
            check->isRearCameraAutomatic = !check->isCameraManual;
        }
        const std::string front = lowerPart(entry, 1);
        if (!check->isFrontCameraAutomatic && !front.empty()) {
            check->isFrontCameraAutomatic = isAutomaticWord(front);
        }
        const std::string rear = lowerPart(entry, 2);
        if (!check->isRearCameraAutomatic && !rear.empty()) {
            check->isRearCameraAutomatic = isAutomaticWord(rear);
        }
    }
    check->isBothCamerasWanted = true;
    check->bothCamerasKey = entry.key;
}

// The "camfront" and "camrear" entries: one side, judged by the user unless part 1 says
// otherwise.
void addOneCamera(DeviceCheckObject* check, const RequestEntry& entry, bool isFront) {
    const std::string mode = lowerPart(entry, 0);
    if (!mode.empty()) {
        check->isCameraManual = true;
        (isFront ? check->isFrontCameraAutomatic : check->isRearCameraAutomatic) =
            isAutomaticWord(mode);
    }
    if (isFront) {
        check->isFrontCameraWanted = true;
        check->frontCameraKey = entry.key;
    } else {
        check->isRearCameraWanted = true;
        check->rearCameraKey = entry.key;
    }
}

PickerMode getPickerMode(const RequestEntry& entry) {
    PickerMode mode;
    if (entry.parts.empty()) {
        return mode;
    }
    const std::string word = lowerPart(entry, 0);
    std::size_t firstReason = 1;
    if (word == "manual") {
        mode.isManual = true;
    } else if (word == "semi") {
        mode.isManual = true;
        if (entry.parts.size() < 2) {
            return mode;
        }
        mode.seconds = requesttext::parseFloatAsInt(entry.parts[1]);
        // A negative wait is no wait, and its part counts as the first reason.
        firstReason = mode.seconds >= 0 ? 2 : 1;
    }
    if (firstReason < entry.parts.size()) {
        mode.failureReasons.assign(entry.parts.begin() + static_cast<std::ptrdiff_t>(firstReason),
                                   entry.parts.end());
    }
    return mode;
}

std::string getCameraKey(const std::string& deviceType, bool isFront) {
    for (const CameraTypeKey& row : CAMERA_TYPE_KEYS) {
        if (deviceType == row.deviceType) {
            return row.key;
        }
    }
    return isFront ? WIDE_ANGLE_FRONT_KEY : WIDE_ANGLE_REAR_KEY;
}

// One check per described camera, in list order; a description that is not a JSON object with
// a string "deviceType" adds none.
void addCameraChecks(const std::vector<std::string>& descriptions, int seconds,
                     const PickerMode& mode, engine::RefVector<DeviceCheckObject>& checks) {
    for (const std::string& description : descriptions) {
        rapidjson::Document document;
        if (!requesttext::parseJsonObject(description, document)) {
            continue;
        }
        const std::optional<std::string> deviceType =
            requesttext::getStringMember(document, "deviceType");
        if (!deviceType) {
            continue;
        }
        const std::optional<std::string> position =
            requesttext::getStringMember(document, "position");
        const bool isFront = position && requesttext::parseInt(*position) == FRONT_POSITION;
        const std::string key = getCameraKey(*deviceType, isFront);
        DeviceCheckObject* check = DataManager::getDeviceCheck(key, key, seconds, "", "");
        if (check == nullptr) {
            continue;
        }
        check->cameraId = requesttext::getStringMember(document, "uniqueID").value_or("");
        check->cameraIndex = requesttext::getStringMember(document, "index").value_or("");
        check->cameraDeviceType = *deviceType;
        check->isFrontCamera = isFront;
        check->isPickerManual = mode.isManual;
        check->pickerSeconds = mode.seconds;
        check->cameraOptions = mode.failureReasons;
        check->cameraOptionAnswers.assign(mode.failureReasons.size(), false);
        if (!check->cameraIndex.empty()) {
            const std::string number = std::to_string(requesttext::parseInt(check->cameraIndex));
            check->key = key + number;
            // Joined, not formatted: the translation is station text.
            check->title = LanguageManager::getTranslation(key) + " " + number;
        }
        DataManager::appendDeviceCheck(checks, check);
    }
}

}  // namespace

void DataManager::addCameraGroupChecks(const RequestEntry& entry, const std::string& lowerKey,
                                       engine::RefVector<DeviceCheckObject>& checks,
                                       DeviceCheckObject*& sharedCameraCheck) {
    if (lowerKey == "cameras") {
        const PickerMode mode = getPickerMode(entry);
        const int seconds = entry.seconds;
        // The Java side answers inside this call, and the bridge empties the slot when it
        // returns, so the references never outlive the list.
        NativeUtils::getCameras([&checks, &mode, seconds](const std::vector<std::string>& list) {
            addCameraChecks(list, seconds, mode, checks);
        });
        return;
    }
    if (sharedCameraCheck == nullptr) {
        DeviceCheckObject* check =
            getDeviceCheck(SHARED_CAMERA_KEY, SHARED_CAMERA_TITLE, entry.seconds, "", "");
        if (check == nullptr) {
            return;
        }
        appendDeviceCheck(checks, check);
        sharedCameraCheck = check;
    }
    if (lowerKey == "camfront" || lowerKey == "camrear") {
        addOneCamera(sharedCameraCheck, entry, lowerKey == "camfront");
    } else {
        addBothCameras(sharedCameraCheck, entry);
    }
}
