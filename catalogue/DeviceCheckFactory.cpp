/*
 * Turns a request key into a ready DeviceCheckObject and later gives that check its icon.
 * getDeviceCheck finds the kind from the lower-cased key, creates the object, fills in its
 * options, support flag, texts and time limits, and points the matching DataManager field, if
 * there is one, at it. The check comes back carrying a creation reference, which appendDeviceCheck
 * gives up once the list holds it. Callers may set more fields between these two steps. The icon
 * is chosen from the finished check, because a camera's icon depends on fields that are filled in
 * after creation.
 */
#include <array>
#include <string_view>
#include <utility>

#include "catalogue/RequestText.h"
#include "core/DataManager.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "platform/engine/FileUtils.h"

namespace {

// Stands in for a limit below one second, but only in the general limits set through
// settleSeconds. The limits of single kinds, such as multiTouchSeconds, take the request's number
// as it came.
constexpr int DEFAULT_SECONDS = 60;
constexpr float COMPASS_HEADING_TOLERANCE = 5.0f;
// This and the loopback time are fixed: applyOptions stores them whatever limit the request
// carries.
constexpr int CALL_SECONDS = 30;
constexpr int LOOPBACK_SECONDS = 5;
constexpr float LIGHT_BRIGHTNESS_THRESHOLD = 0.01f;

// The dead-pixel colours in the order they are shown: red, green, blue, white, black.
constexpr std::array<engine::Color3B, 5> LCD_COLORS = {{
    {255, 0, 0},
    {0, 255, 0},
    {0, 0, 255},
    {255, 255, 255},
    {0, 0, 0},
}};

// Keys are compared whole with a lower-cased request key, so a row holding a capital letter would
// never match. Several keys may share a kind, and the first matching row wins.
struct KeyKind {
    std::string_view key;
    ENUM_DEVICE_CHECK_INDEX kind;
};

// Lower-cased request keys and the kind each names. The three LCD keys that depend on guided
// mode are not here.
constexpr KeyKind KEY_KINDS[] = {
    {"gps_bluetooth_touch_id", DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID},
    {"gps", DEVICE_CHECK_GPS},
    {"bluetooth", DEVICE_CHECK_BLUETOOTH},
    {"proximitysensor", DEVICE_CHECK_PROXIMITY},
    {"proximity-sensor", DEVICE_CHECK_PROXIMITY},
    {"proximity", DEVICE_CHECK_PROXIMITY},
    {"motionsensor", DEVICE_CHECK_MOTION},
    {"motion-sensor", DEVICE_CHECK_MOTION},
    {"motion", DEVICE_CHECK_MOTION},
    {"gyroscope", DEVICE_CHECK_MOTION},
    {"accelerometer", DEVICE_CHECK_ACCELEROMETER},
    {"compass", DEVICE_CHECK_COMPASS},
    {"lcd2", DEVICE_CHECK_LCD},
    {"lcd_screen", DEVICE_CHECK_LCD_SCREEN},
    {"digitizer", DEVICE_CHECK_DIGITIZER},
    {"touchscreen", DEVICE_CHECK_DIGITIZER},
    {"volumeup", DEVICE_CHECK_VOLUME_UP},
    {"volumedown", DEVICE_CHECK_VOLUME_DOWN},
    {"muteswitch", DEVICE_CHECK_MUTE_SWITCH},
    {"home", DEVICE_CHECK_HOME_BUTTON},
    {"homebutton", DEVICE_CHECK_HOME_BUTTON},
    {"power", DEVICE_CHECK_POWER_BUTTON},
    {"powerbutton", DEVICE_CHECK_POWER_BUTTON},
    {"flash", DEVICE_CHECK_FLASH},
    {"vibration", DEVICE_CHECK_VIBRATION},
    {"call", DEVICE_CHECK_CALL},
    {"speaker", DEVICE_CHECK_SPEAKER},
    {"recordback", DEVICE_CHECK_MICROPHONE},
    {"audio-loopback", DEVICE_CHECK_MICROPHONE},
    {"audioloopback", DEVICE_CHECK_MICROPHONE},
    {"microphone", DEVICE_CHECK_MICROPHONE},
    {"microphones", DEVICE_CHECK_MICROPHONE},
    {"mictop", DEVICE_CHECK_MICROPHONE},
    {"micbottom", DEVICE_CHECK_MICROPHONE},
    {"micfront", DEVICE_CHECK_MICROPHONE},
    {"micrear", DEVICE_CHECK_MICROPHONE},
    {"button_headphone", DEVICE_CHECK_HEADSET_BUTTONS},
    {"headset-buttons", DEVICE_CHECK_HEADSET_BUTTONS},
    {"headsetbutton", DEVICE_CHECK_HEADSET_BUTTONS},
    {"headsetbtnfunc", DEVICE_CHECK_HEADSET_BUTTONS},
    {"headsetbuttons", DEVICE_CHECK_HEADSET_BUTTONS},
    {"hphone", DEVICE_CHECK_HEADSET_SPEAKER},
    {"headset-speaker", DEVICE_CHECK_HEADSET_SPEAKER},
    {"headsetspeaker", DEVICE_CHECK_HEADSET_SPEAKER},
    {"touchid", DEVICE_CHECK_TOUCH_ID},
    {"multitouch", DEVICE_CHECK_MULTITOUCH},
    {"3dtouch", DEVICE_CHECK_TOUCH_3D},
    {"threedtouch", DEVICE_CHECK_TOUCH_3D},
    {"earphone", DEVICE_CHECK_EARPHONE},
    {"earandmic", DEVICE_CHECK_EAR_AND_MIC},
    {"camera", DEVICE_CHECK_CAMERA},
    {"camera_manual", DEVICE_CHECK_CAMERA},
    {"cameras", DEVICE_CHECK_CAMERA},
    {"camfront", DEVICE_CHECK_CAMERA},
    {"camrear", DEVICE_CHECK_CAMERA},
    {"camwideangle", DEVICE_CHECK_CAMERA},
    {"camwideanglefront", DEVICE_CHECK_CAMERA},
    {"camwideanglerear", DEVICE_CHECK_CAMERA},
    {"camtelephoto", DEVICE_CHECK_CAMERA},
    {"camtelephotofront", DEVICE_CHECK_CAMERA},
    {"camtelephotorear", DEVICE_CHECK_CAMERA},
    {"camultrawide", DEVICE_CHECK_CAMERA},
    {"camultrawidefront", DEVICE_CHECK_CAMERA},
    {"camultrawiderear", DEVICE_CHECK_CAMERA},
    {"camtruedepth", DEVICE_CHECK_CAMERA},
    {"camtruedepthfront", DEVICE_CHECK_CAMERA},
    {"camtruedepthrear", DEVICE_CHECK_CAMERA},
    {"wifi", DEVICE_CHECK_WIFI},
    {"cellular", DEVICE_CHECK_CELLULAR},
    {"charge", DEVICE_CHECK_CHARGE},
    {"wireless-charge", DEVICE_CHECK_WIRELESS_CHARGE},
    {"wirelesscharge", DEVICE_CHECK_WIRELESS_CHARGE},
    {"appearance", DEVICE_CHECK_APPEARANCE},
    {"barometer", DEVICE_CHECK_BAROMETER},
    {"light", DEVICE_CHECK_LIGHT},
    {"brightness", DEVICE_CHECK_LIGHT},
    {"glass", DEVICE_CHECK_GLASS},
    {"placedown", DEVICE_CHECK_PLACEDOWN},
    {"place-down", DEVICE_CHECK_PLACEDOWN},
    {"complete", DEVICE_CHECK_COMPLETE},
};

// Dead-pixel keys whose layout follows guided mode.
constexpr std::string_view GUIDED_LCD_KEYS[] = {"lcd", "lcd-deadpixels", "lcddeadpixels"};

// Preferred picture for the motion and accelerometer checks; the compass picture takes its place
// when this asset is absent.
constexpr const char* GYROSCOPE_ICON = "images/icos/ico_gyroscope.png";
constexpr const char* COMPASS_ICON = "images/icos/ico_compass.png";
// Preferred over HEADSET_ICON for the headset button check, under the same rule.
constexpr const char* HEADSET_BUTTONS_ICON = "images/icos/ico_headset_buttons.png";
constexpr const char* HEADSET_ICON = "images/icos/ico_headset.png";
constexpr const char* CAMERA_ICON = "images/icos/ico_camera.png";
constexpr const char* SELFIE_CAMERA_ICON = "images/icos/ico_camera_selfie.png";

// A kind found neither here nor in the switch of getDeviceCheckIconFilePath has no icon and gets
// an empty path, as the completion marker does.
struct KindIcon {
    ENUM_DEVICE_CHECK_INDEX kind;
    const char* path;
};

// Kinds whose icon is fixed. Motion, accelerometer, microphone, headset keys and camera choose
// theirs from the check or the assets.
constexpr KindIcon KIND_ICONS[] = {
    {DEVICE_CHECK_GPS, "images/icos/ico_gps2.png"},
    {DEVICE_CHECK_BLUETOOTH, "images/icos/ico_bluetooth2.png"},
    {DEVICE_CHECK_PROXIMITY, "images/icos/ico_proximity.png"},
    {DEVICE_CHECK_COMPASS, COMPASS_ICON},
    {DEVICE_CHECK_LCD, "images/icos/ico_lcd_test.png"},
    {DEVICE_CHECK_LCD_GUIDED, "images/icos/ico_lcd_test.png"},
    {DEVICE_CHECK_LCD_SCREEN, "images/icos/ico_lcd_test.png"},
    {DEVICE_CHECK_DIGITIZER, "images/icos/ico_digitizer.png"},
    {DEVICE_CHECK_VOLUME_UP, "images/icos/ico_volume_up.png"},
    {DEVICE_CHECK_VOLUME_DOWN, "images/icos/ico_volume_down.png"},
    {DEVICE_CHECK_MUTE_SWITCH, "images/icos/ico_mute_switch.png"},
    {DEVICE_CHECK_HOME_BUTTON, "images/icos/ico_home_button.png"},
    {DEVICE_CHECK_POWER_BUTTON, "images/icos/ico_power_button.png"},
    {DEVICE_CHECK_FLASH, "images/icos/ico_flash_light.png"},
    {DEVICE_CHECK_VIBRATION, "images/icos/ico_vibration.png"},
    {DEVICE_CHECK_CALL, "images/icos/ico_phone_call.png"},
    {DEVICE_CHECK_SPEAKER, "images/icos/ico_speaker.png"},
    {DEVICE_CHECK_HEADSET_SPEAKER, HEADSET_ICON},
    {DEVICE_CHECK_TOUCH_ID, "images/icos/ico_touch_id2.png"},
    {DEVICE_CHECK_MULTITOUCH, "images/icos/ico_multi_touch.png"},
    {DEVICE_CHECK_TOUCH_3D, "images/icos/ico_3d_touch.png"},
    {DEVICE_CHECK_EARPHONE, "images/icos/ico_earphone.png"},
    {DEVICE_CHECK_EAR_AND_MIC, "images/icos/ico_earphone.png"},
    {DEVICE_CHECK_WIFI, "images/icos/ico_wifi.png"},
    {DEVICE_CHECK_CELLULAR, "images/icos/ico_cellular.png"},
    {DEVICE_CHECK_CHARGE, "images/icos/ico_charge.png"},
    {DEVICE_CHECK_WIRELESS_CHARGE, "images/icos/ico_wireless_charge.png"},
    {DEVICE_CHECK_APPEARANCE, "images/icos/ico_appearance.png"},
    {DEVICE_CHECK_BAROMETER, "images/icos/ico_barometer.png"},
    {DEVICE_CHECK_LIGHT, "images/icos/ico_light.png"},
    {DEVICE_CHECK_GLASS, "images/icos/ico_glass.png"},
    {DEVICE_CHECK_PLACEDOWN, "images/icos/ico_placedown.png"},
};

// The type name must equal the check's cameraDeviceType exactly, case included.
struct CameraTypeIcon {
    std::string_view deviceType;
    const char* path;
};

// Icons of the listed cameras by their type name; the wide-angle camera's depends on its side.
constexpr CameraTypeIcon CAMERA_TYPE_ICONS[] = {
    {"AVCaptureDeviceTypeBuiltInTelephotoCamera", "images/icos/ico_camera_telephoto.png"},
    {"AVCaptureDeviceTypeBuiltInUltraWideCamera", "images/icos/ico_camera_ultrawide.png"},
    {"AVCaptureDeviceTypeBuiltInTrueDepthCamera", SELFIE_CAMERA_ICON},
};
constexpr std::string_view WIDE_ANGLE_CAMERA_TYPE = "AVCaptureDeviceTypeBuiltInWideAngleCamera";

// Expects a key already in lower case. The guided keys come first because their kind depends on a
// setting read at this moment: "lcd" gives DEVICE_CHECK_LCD_GUIDED in guided mode and
// DEVICE_CHECK_LCD otherwise, while "lcd2" is DEVICE_CHECK_LCD in both. A key in neither table
// gives DEVICE_CHECK_NONE, which is not treated as an error here.
ENUM_DEVICE_CHECK_INDEX findKind(const std::string& lowerKey) {
    for (const std::string_view key : GUIDED_LCD_KEYS) {
        if (lowerKey == key) {
            // Without a settings object the plain layout is used.
            const SettingManager* settings = SettingManager::getInstance();
            const bool isGuided = settings != nullptr && settings->isGuidedMode;
            return isGuided ? DEVICE_CHECK_LCD_GUIDED : DEVICE_CHECK_LCD;
        }
    }
    for (const KeyKind& row : KEY_KINDS) {
        if (lowerKey == row.key) {
            return row.kind;
        }
    }
    return DEVICE_CHECK_NONE;
}

// The kind's defaults and the options its mode and extra texts give.
void applyOptions(DeviceCheckObject* check, int seconds, const std::string& mode,
                  const std::string& extra) {
    // Only this copy is lower-cased, for comparing option words. The Wi-Fi name and glass colour
    // below are stored from the original text, since a network name is case-sensitive.
    const std::string lowerMode = requesttext::toLowerAscii(mode);
    switch (check->type) {
        case DEVICE_CHECK_COMPASS:
            check->headingTolerance = COMPASS_HEADING_TOLERANCE;
            break;
        case DEVICE_CHECK_LCD:
        case DEVICE_CHECK_LCD_GUIDED:
            check->lcdColors = LCD_COLORS;
            break;
        case DEVICE_CHECK_FLASH:
        case DEVICE_CHECK_VIBRATION:
            // Any other word, and an empty mode too, leaves the check automatic.
            check->isManual = lowerMode == "manual";
            break;
        case DEVICE_CHECK_CALL:
            check->callSeconds = CALL_SECONDS;
            // A text that is no phone number leaves none, so nothing is dialled.
            check->phoneNumber = requesttext::cleanPhoneNumber(mode);
            check->isCallAdvance = requesttext::toLowerAscii(extra) == "advance";
            break;
        case DEVICE_CHECK_MICROPHONE:
        case DEVICE_CHECK_EAR_AND_MIC:
            check->loopbackSeconds = LOOPBACK_SECONDS;
            break;
        case DEVICE_CHECK_HEADSET_BUTTONS:
            // This is the request's own number, before settleSeconds. A limit of 0 is stored as 0
            // here, while the check's general limit becomes 60.
            check->headsetButtonsSeconds = seconds;
            break;
        case DEVICE_CHECK_TOUCH_ID:
            // At most one of these four flags is set, since they compare the same word. A mode
            // such as "auto" leaves all four false.
            check->isTouchIDAdvance = lowerMode == "advance";
            check->isManual = lowerMode == "manual";
            check->isTouchIDSemi = lowerMode == "semi";
            check->isTouchIDLinux = lowerMode == "linux";
            // An empty extra text leaves the seconds as the new object had them, instead of
            // parsing an empty text.
            if (!extra.empty()) {
                check->touchIDLinuxSeconds = requesttext::parseInt(extra);
            }
            break;
        case DEVICE_CHECK_MULTITOUCH:
            check->multiTouchSeconds = seconds;
            break;
        case DEVICE_CHECK_TOUCH_3D:
            check->touch3DSeconds = seconds;
            break;
        case DEVICE_CHECK_CAMERA:
            check->cameraSeconds = seconds;
            break;
        case DEVICE_CHECK_WIFI:
            // Name and password are taken separately: an empty one leaves its field as the new
            // object had it.
            if (!mode.empty()) {
                check->wifiName = mode;
            }
            if (!extra.empty()) {
                check->wifiPassword = extra;
            }
            break;
        case DEVICE_CHECK_LIGHT:
            check->brightnessThreshold = LIGHT_BRIGHTNESS_THRESHOLD;
            break;
        case DEVICE_CHECK_GLASS:
            if (!mode.empty()) {
                check->glassColor = mode;
            }
            break;
        default:
            break;
    }
}

// Asked of the Java side once, while the check is made; false for kinds without a test.
bool isNotSupported(ENUM_DEVICE_CHECK_INDEX kind) {
    // The answer only marks the check. getDeviceCheck still returns an unsupported check, and it
    // joins the list like the others.
    switch (kind) {
        case DEVICE_CHECK_PROXIMITY:
            return NativeUtils::isProximityNotSupported();
        case DEVICE_CHECK_MOTION:
            // Motion and accelerometer share one query, and the number tells it which of the two
            // is meant.
            return NativeUtils::isShakeNotSupported(1);
        case DEVICE_CHECK_ACCELEROMETER:
            return NativeUtils::isShakeNotSupported(2);
        case DEVICE_CHECK_COMPASS:
            return NativeUtils::isCompassNotSupported();
        case DEVICE_CHECK_MUTE_SWITCH:
        case DEVICE_CHECK_HEADSET_BUTTONS:
            // These two kinds are marked unsupported on every device, without a query.
            return true;
        case DEVICE_CHECK_HOME_BUTTON:
            // This query reports presence, not absence, so its answer is turned round.
            return !NativeUtils::hasHomeButton();
        case DEVICE_CHECK_FLASH:
            return NativeUtils::isFlashLightNotSupported();
        case DEVICE_CHECK_VIBRATION:
            return NativeUtils::isVibrationNotSupported();
        case DEVICE_CHECK_CALL:
            return NativeUtils::isPhoneCallNotSupported();
        case DEVICE_CHECK_TOUCH_ID:
            return NativeUtils::isTouchIDNotSupported();
        case DEVICE_CHECK_TOUCH_3D:
            return NativeUtils::is3DTouchNotSupported();
        case DEVICE_CHECK_EARPHONE:
        case DEVICE_CHECK_EAR_AND_MIC:
            return NativeUtils::isEarphoneNotSupported();
        case DEVICE_CHECK_CELLULAR:
            return NativeUtils::isCellularNotSupported();
        case DEVICE_CHECK_WIRELESS_CHARGE:
            return NativeUtils::isWirelessChargeNotSupported();
        case DEVICE_CHECK_BAROMETER:
            return NativeUtils::isBarometerNotSupported();
        case DEVICE_CHECK_LIGHT:
            return NativeUtils::isLightNotSupported();
        default:
            return false;
    }
}

// The pointer through which background events reach checks of this kind; null for the others.
DeviceCheckObject** getPerKindCheck(DataManager* dataManager, ENUM_DEVICE_CHECK_INDEX kind) {
    // The address of the field is returned, not its value, so that getDeviceCheck can overwrite
    // it. The combined GPS, Bluetooth and touch ID kind has no field here and so leaves gpsCheck
    // and bluetoothCheck alone.
    switch (kind) {
        case DEVICE_CHECK_GPS:
            return &dataManager->gpsCheck;
        case DEVICE_CHECK_BLUETOOTH:
            return &dataManager->bluetoothCheck;
        case DEVICE_CHECK_PROXIMITY:
            return &dataManager->proximityCheck;
        case DEVICE_CHECK_MOTION:
            return &dataManager->motionCheck;
        case DEVICE_CHECK_ACCELEROMETER:
            return &dataManager->accelerometerCheck;
        case DEVICE_CHECK_COMPASS:
            return &dataManager->compassCheck;
        case DEVICE_CHECK_WIFI:
            return &dataManager->wifiCheck;
        case DEVICE_CHECK_BAROMETER:
            return &dataManager->barometerCheck;
        case DEVICE_CHECK_LIGHT:
            return &dataManager->lightCheck;
        default:
            return nullptr;
    }
}

// The time limit in seconds: the marker has none, the start check keeps what it is given, and
// any other check gets the default for a limit below one second.
int settleSeconds(ENUM_DEVICE_CHECK_INDEX kind, int seconds) {
    // For example, a Wi-Fi check given 0 gets 60 and one given 1 keeps 1. The start check given 0
    // keeps 0, and the marker given 30 gets 0.
    if (kind == DEVICE_CHECK_COMPLETE) {
        return 0;
    }
    if (kind != DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID && seconds < 1) {
        return DEFAULT_SECONDS;
    }
    return seconds;
}

// An empty cameraId marks a check that was not filled from the device's camera list, such as the
// shared "CAMERA" check, or a listed camera without a "uniqueID". Both get the general picture,
// whatever their type or side.
std::string getCameraIconFilePath(const DeviceCheckObject* check) {
    if (check->cameraId.empty()) {
        return CAMERA_ICON;
    }
    // Handled before the table because one type has two pictures here, and a table row can hold
    // only one.
    if (check->cameraDeviceType == WIDE_ANGLE_CAMERA_TYPE) {
        return check->isFrontCamera ? SELFIE_CAMERA_ICON : CAMERA_ICON;
    }
    for (const CameraTypeIcon& row : CAMERA_TYPE_ICONS) {
        if (check->cameraDeviceType == row.deviceType) {
            return row.path;
        }
    }
    // A camera type without a row still gets a picture.
    return CAMERA_ICON;
}

// The asset is looked up on each call. The fallback is returned without being looked up itself.
std::string getAssetOr(const char* wanted, const char* fallback) {
    return engine::FileUtils::getInstance()->isFileExist(wanted) ? wanted : fallback;
}

}  // namespace

// The result is null when the object could not be created. Otherwise it carries one reference that
// the caller must give up, which passing it to appendDeviceCheck once does. An unknown key does
// not stop the method, so callers need not test keys first.
DeviceCheckObject* DataManager::getDeviceCheck(std::string key, std::string title, int seconds,
                                               std::string mode, std::string extra) {
    // The kind is found from a lower-cased copy, while the check keeps the key as it was written:
    // "GPS" finds the row "gps" but stays "GPS" on the check.
    const ENUM_DEVICE_CHECK_INDEX kind = findKind(requesttext::toLowerAscii(key));
    DeviceCheckObject* check = DeviceCheckObject::create(kind);
    if (check == nullptr) {
        return nullptr;
    }
    // The raw limit is passed on purpose to the options; the settled one is worked out further
    // down. The options are chosen by check->type, so the object has to exist first.
    applyOptions(check, seconds, mode, extra);
    check->isNotSupported = isNotSupported(kind);
    // The field is a plain pointer and takes no reference, so the check stays valid only as long
    // as a list holds it. The newest check of a kind replaces the one before: after two "gps"
    // entries, gpsCheck points at the second.
    if (DataManager* dataManager = getInstance()) {
        if (DeviceCheckObject** perKindCheck = getPerKindCheck(dataManager, kind)) {
            *perKindCheck = check;
        }
    }
    // The title must be settled before the key is moved away on the next line, because an empty
    // title is replaced by a copy of the key. In the other order that copy would be taken from a
    // moved-from string.
    check->title = title.empty() ? key : std::move(title);
    check->key = std::move(key);
    check->seconds = settleSeconds(kind, seconds);
    // Copied from the settled limit, not from the parameter, so both fields start equal.
    check->answerSeconds = check->seconds;
    return check;
}

// Gives an empty path for a null check or a kind without a picture, so a caller must be ready for
// one.
std::string DataManager::getDeviceCheckIconFilePath(DeviceCheckObject* check) {
    if (check == nullptr) {
        return {};
    }
    // Kinds whose picture depends on the check or on the assets return from this switch. The rest
    // fall through to the fixed table below.
    switch (check->type) {
        case DEVICE_CHECK_MOTION:
        case DEVICE_CHECK_ACCELEROMETER:
            return getAssetOr(GYROSCOPE_ICON, COMPASS_ICON);
        case DEVICE_CHECK_MICROPHONE:
            // The microphone kind covers both the loopback test and the test of one microphone;
            // only the latter carries an id.
            return check->microphoneId.empty() ? "images/icos/ico_audio_loopback.png"
                                               : "images/icos/ico_microphone.png";
        case DEVICE_CHECK_HEADSET_BUTTONS:
            return getAssetOr(HEADSET_BUTTONS_ICON, HEADSET_ICON);
        case DEVICE_CHECK_CAMERA:
            return getCameraIconFilePath(check);
        default:
            break;
    }
    for (const KindIcon& row : KIND_ICONS) {
        if (check->type == row.kind) {
            return row.path;
        }
    }
    return {};
}

// Hands a new check over to the list. It must be called once for each created check, since a
// second call would release a reference that is no longer the caller's.
void DataManager::appendDeviceCheck(engine::RefVector<DeviceCheckObject>& checks,
                                    DeviceCheckObject* check) {
    // Accepting null lets callers pass the result of getDeviceCheck straight in; a failed creation
    // then adds nothing.
    if (check == nullptr) {
        return;
    }
    // The push has to come before the release, so that the list already holds the check when the
    // creation reference goes. Afterwards the pointer may still be used, as the shared camera
    // check is, but only while the list keeps it.
    checks.pushBack(check);
    check->release();
}
