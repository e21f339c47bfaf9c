/*
 * Reads a simulated phone's profile from JSON along two separate paths that share the same tables
 * of member names. readDeviceProfile is lenient: it starts from the defaults and takes over the
 * members that fit. findProfileFault is strict: it parses the text for itself, fills in no profile
 * and returns the first fault as a message. Neither calls the other, so a caller that wants faults
 * reported has to ask for them, and a new member needs both its reading and its check.
 */
#include "platform/device/DeviceProfile.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "json/OutsideJson.h"

namespace device {

namespace {

// One row serves three ends: the member is read, it is checked to be true or false, and
// getQueryFlags hands it out. A new flag of DeviceProfile that gets no row and no reading of its
// own keeps its default and is listed as unknown.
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

// Kept apart from QUERY_FLAGS because getQueryFlags returns that table whole. Both tables are read
// by readFlag and known to isFlagName.
constexpr ProfileFlag SHAKE_FLAGS[] = {
    {"isMotionNotSupported", &DeviceProfile::isMotionNotSupported},
    {"isAccelerometerNotSupported", &DeviceProfile::isAccelerometerNotSupported},
};

// Pairs a JSON name with the field it fills, as a pointer to member, so that one loop can read all
// the texts.
struct TextMember {
    const char* name;
    std::string DeviceProfile::*field;
};

// A row is enough for a new text, since the reading loop and isTextName both go through this
// table. The three folders are read here as plain texts and only afterwards resolved against the
// profile's folder.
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

// These names are also the full list of what "sensors" may hold: findSensorsFault reports any
// other name in there as a fault, whereas an unknown name at the top level is merely listed.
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

// Null stands for an absent member, which the readers take as "keep the default" and the checks as
// "no fault". RapidJSON wants an object here, so callers make sure of that first. The pointer
// leads into the document and must not outlive it.
const rapidjson::Value* findMember(const rapidjson::Value& object, const char* name) {
    const auto member = object.FindMember(name);
    return member == object.MemberEnd() ? nullptr : &member->value;
}

void readFlag(const rapidjson::Value& object, const ProfileFlag& flag, DeviceProfile& profile) {
    // A string_view need not end in a NUL, which the const char* of findMember relies on, hence
    // the copy.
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
    // Cleared only once the member is known to be a list, so a wrong type leaves the old content
    // alone. Elements of other types are dropped: ["{}", 5, {}] gives two entries.
    list.clear();
    for (const rapidjson::Value& element : value->GetArray()) {
        if (element.IsString()) {
            list.emplace_back(element.GetString(), element.GetStringLength());
        } else if (element.IsObject()) {
            list.push_back(outsidejson::write(element));
        }
    }
}

// Takes the readings one by one, so a bad one does not spoil the rest: {"heading": 90, "pressure":
// "high"} sets heading to 90 and leaves pressure at 0.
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
            // The range has to be checked before this cast, because converting a double beyond the
            // range of float is undefined. The limit is about 3.4e38, so 1e39 is skipped.
            sensors.*member.field = static_cast<float>(reading->GetDouble());
        }
    }
}

// The order here is the order in which the message of findStuckKeysFault names the keys.
constexpr std::string_view KEY_NAMES[] = {"volumeUp", "volumeDown", "home", "power"};

// A member whose text picks one of a few answers of the host's phone.
template <typename Answer>
struct Choice {
    std::string_view word;
    Answer answer;
};

constexpr Choice<PickerAnswer> PICKER_ANSWERS[] = {
    {"photo", PickerAnswer::PHOTO},
    {"shortBuffer", PickerAnswer::SHORT_BUFFER},
    {"cancel", PickerAnswer::CANCEL},
};
constexpr Choice<CameraFrames> CAMERA_FRAMES[] = {
    {"lit", CameraFrames::LIT},
    {"dark", CameraFrames::DARK},
    {"flat", CameraFrames::FLAT},
};
constexpr Choice<HeadsetKeys> HEADSET_KEYS[] = {
    {"working", HeadsetKeys::WORKING},
    {"stuck", HeadsetKeys::STUCK},
    {"absent", HeadsetKeys::ABSENT},
};

// The reader, the check and isPartAnswerName all use these two constants, so the three cannot
// drift apart in spelling.
constexpr const char* PHOTO_SIZE_MEMBER = "photoSize";
constexpr const char* TONE_OFFSET_MEMBER = "heardToneOffset";

// The answer stays as it was when the member is absent, is no text or holds a word outside the
// table. The match is exact, so "Photo" changes nothing. Taking the table by reference to an array
// lets COUNT be deduced, so no length has to be passed along.
template <typename Answer, size_t COUNT>
void readChoice(const rapidjson::Value& object, const char* name,
                const Choice<Answer> (&choices)[COUNT], Answer& answer) {
    const rapidjson::Value* value = findMember(object, name);
    if (value == nullptr || !value->IsString()) {
        return;
    }
    const std::string_view word(value->GetString(), value->GetStringLength());
    for (const Choice<Answer>& choice : choices) {
        if (choice.word == word) {
            answer = choice.answer;
        }
    }
}

// IsInt comes first because GetInt asserts on anything else. It also turns down 64.0, which
// RapidJSON keeps as a double.
bool isPhotoSide(const rapidjson::Value& side) {
    return side.IsInt() && side.GetInt() >= 0 && side.GetInt() <= MAX_PHOTO_SIDE;
}

// The length is tested before the elements are touched, so [640] is refused without reaching for a
// second side. Both limits are included: [0, 4096] passes, [64, 4097] does not.
bool isPhotoSize(const rapidjson::Value& size) {
    return size.IsArray() && size.Size() == 2 && isPhotoSide(size[0]) && isPhotoSide(size[1]);
}

// Used by both the reader and the check of the tone offset, so that they agree on what is
// accepted. A NaN would be refused as well, since every ordered comparison with it is false.
bool isFloatNumber(const rapidjson::Value& value) {
    return value.IsNumber() && std::fabs(value.GetDouble()) <= std::numeric_limits<float>::max();
}

void readPartAnswers(const rapidjson::Value& object, DeviceProfile& profile) {
    readChoice(object, "pickerAnswer", PICKER_ANSWERS, profile.pickerAnswer);
    readChoice(object, "cameraFrames", CAMERA_FRAMES, profile.cameraFrames);
    readChoice(object, "headsetKeys", HEADSET_KEYS, profile.headsetKeys);
    // Width and height are set together or not at all: [640, "tall"] leaves the photo at its
    // default 64 by 48.
    if (const rapidjson::Value* size = findMember(object, PHOTO_SIZE_MEMBER);
        size != nullptr && isPhotoSize(*size)) {
        profile.photoWidth = (*size)[0].GetInt();
        profile.photoHeight = (*size)[1].GetInt();
    }
    if (const rapidjson::Value* offset = findMember(object, TONE_OFFSET_MEMBER);
        offset != nullptr && isFloatNumber(*offset)) {
        profile.heardToneOffset = static_cast<float>(offset->GetDouble());
    }
}

void readBrokenParts(const rapidjson::Value& object, DeviceProfile& profile) {
    if (const rapidjson::Value* value = findMember(object, "isMicrophoneDead");
        value != nullptr && value->IsBool()) {
        profile.isMicrophoneDead = value->GetBool();
    }
    if (const rapidjson::Value* value = findMember(object, "isVibrationMotorDead");
        value != nullptr && value->IsBool()) {
        profile.isVibrationMotorDead = value->GetBool();
    }
    const rapidjson::Value* keys = findMember(object, "stuckKeys");
    if (keys == nullptr || !keys->IsArray()) {
        return;
    }
    // Texts are stored without a look at KEY_NAMES; holding them against the known keys is left to
    // findStuckKeysFault. The list is added to, not cleared, which relies on the fresh profile
    // that readDeviceProfile passes in.
    for (const rapidjson::Value& key : keys->GetArray()) {
        if (key.IsString()) {
            profile.stuckKeys.emplace_back(key.GetString(), key.GetStringLength());
        }
    }
}

std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// The position of a byte offset as a text editor counts it, from 1.
std::string describePosition(std::string_view json, size_t offset) {
    // Without the limit, an offset past the end would give a column beyond the last one of the
    // text.
    offset = std::min(offset, json.size());
    const std::string_view before = json.substr(0, offset);
    const size_t lineStart = before.rfind('\n');
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    const size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// An absent list is no fault, and neither is an empty one. For elements only the type counts; the
// content of a text is not parsed. The first bad element ends the search, so [{}, 5] under
// "cameras" is reported as "cameras"[1].
std::string findListFault(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = findMember(object, name);
    if (value == nullptr) {
        return {};
    }
    if (!value->IsArray()) {
        return quoted(name) + " must be a list";
    }
    for (rapidjson::SizeType index = 0; index < value->Size(); ++index) {
        if (!(*value)[index].IsObject() && !(*value)[index].IsString()) {
            return quoted(name) + "[" + std::to_string(index) +
                   "] must be an object or the text of one";
        }
    }
    return {};
}

std::string findSensorsFault(const rapidjson::Value& object) {
    const rapidjson::Value* value = findMember(object, "sensors");
    if (value == nullptr) {
        return {};
    }
    if (!value->IsObject()) {
        return "\"sensors\" must be an object of readings";
    }
    // Goes through what the object holds, not through the table, so that a misspelt reading comes
    // to light; readSensors would simply never look it up.
    for (const auto& reading : value->GetObject()) {
        const std::string_view name(reading.name.GetString(), reading.name.GetStringLength());
        const bool isKnown =
            std::any_of(std::begin(READING_MEMBERS), std::end(READING_MEMBERS),
                        [name](const ReadingMember& member) { return name == member.name; });
        if (!isKnown) {
            return "\"sensors\" has no reading " + quoted(name);
        }
        // The comparison is negated as a whole, not turned into a >, so that a NaN would count as
        // a fault too. IsNumber has to be asked first, since GetDouble asserts on other types.
        if (!reading.value.IsNumber() ||
            !(std::fabs(reading.value.GetDouble()) <= std::numeric_limits<float>::max())) {
            return "\"sensors\"." + quoted(name) + " must be a number a float can hold";
        }
    }
    return {};
}

std::string findStuckKeysFault(const rapidjson::Value& object) {
    const rapidjson::Value* value = findMember(object, "stuckKeys");
    if (value == nullptr) {
        return {};
    }
    // The message is built before the checks because a value that is no list and a list with a
    // wrong key both return it.
    std::string names;
    for (const std::string_view name : KEY_NAMES) {
        names += (names.empty() ? "" : ", ") + quoted(name);
    }
    const std::string fault = "\"stuckKeys\" must be a list of the keys " + names;
    if (!value->IsArray()) {
        return fault;
    }
    for (const rapidjson::Value& key : value->GetArray()) {
        if (!key.IsString() ||
            std::find(std::begin(KEY_NAMES), std::end(KEY_NAMES),
                      std::string_view(key.GetString(), key.GetStringLength())) ==
                std::end(KEY_NAMES)) {
            return fault;
        }
    }
    return {};
}

template <typename Answer, size_t COUNT>
std::string findChoiceFault(const rapidjson::Value& object, const char* name,
                            const Choice<Answer> (&choices)[COUNT]) {
    const rapidjson::Value* value = findMember(object, name);
    if (value == nullptr) {
        return {};
    }
    std::string words;
    for (const Choice<Answer>& choice : choices) {
        // The address tells which word is the last, and that one is joined with "or": the picker's
        // message ends in "photo", "shortBuffer" or "cancel". The test for an empty string comes
        // first, so a table of one word would get no joining word.
        const bool isLast = &choice == &choices[COUNT - 1];
        words += (words.empty() ? "" : isLast ? " or " : ", ") + quoted(choice.word);
    }
    const bool isKnown =
        value->IsString() &&
        std::any_of(std::begin(choices), std::end(choices), [value](const Choice<Answer>& choice) {
            return choice.word == std::string_view(value->GetString(), value->GetStringLength());
        });
    return isKnown ? std::string() : quoted(name) + " must be " + words;
}

std::string findPartAnswersFault(const rapidjson::Value& object) {
    // All three checks have run by the time the loop starts, and the order of the list decides
    // which fault is returned when there are several.
    for (std::string fault : {findChoiceFault(object, "pickerAnswer", PICKER_ANSWERS),
                              findChoiceFault(object, "cameraFrames", CAMERA_FRAMES),
                              findChoiceFault(object, "headsetKeys", HEADSET_KEYS)}) {
        if (!fault.empty()) {
            return fault;
        }
    }
    if (const rapidjson::Value* size = findMember(object, PHOTO_SIZE_MEMBER);
        size != nullptr && !isPhotoSize(*size)) {
        return quoted(PHOTO_SIZE_MEMBER) + " must be a list of a width and a height from 0 to " +
               std::to_string(MAX_PHOTO_SIDE);
    }
    if (const rapidjson::Value* offset = findMember(object, TONE_OFFSET_MEMBER);
        offset != nullptr && !isFloatNumber(*offset)) {
        return quoted(TONE_OFFSET_MEMBER) + " must be a number a float can hold";
    }
    return {};
}

// Keeps these members from being listed as unknown; their values are checked afterwards by
// findPartAnswersFault. A new answer has to be named here as well as read and checked.
bool isPartAnswerName(std::string_view name) {
    return name == "pickerAnswer" || name == "cameraFrames" || name == "headsetKeys" ||
           name == PHOTO_SIZE_MEMBER || name == TONE_OFFSET_MEMBER;
}

// Whatever this accepts must be true or false in the JSON. The three names spelled out are in
// neither table: readBrokenParts reads the first two and readDeviceProfile reads adsLoad.
bool isFlagName(std::string_view name) {
    const auto named = [name](const ProfileFlag& flag) { return flag.name == name; };
    return name == "isMicrophoneDead" || name == "isVibrationMotorDead" || name == "adsLoad" ||
           std::any_of(std::begin(QUERY_FLAGS), std::end(QUERY_FLAGS), named) ||
           std::any_of(std::begin(SHAKE_FLAGS), std::end(SHAKE_FLAGS), named);
}

bool isTextName(std::string_view name) {
    return std::any_of(std::begin(TEXT_MEMBERS), std::end(TEXT_MEMBERS),
                       [name](const TextMember& member) { return name == member.name; });
}

}  // namespace

// The span views a static array, so it stays valid for the whole run of the program.
std::span<const std::string_view> getKeyNames() {
    return KEY_NAMES;
}

// The comparison is exact, and a name that the profile does not list counts as not stuck, whether
// or not it is one of getKeyNames.
bool isKeyStuck(const DeviceProfile& profile, std::string_view keyName) {
    return std::find(profile.stuckKeys.begin(), profile.stuckKeys.end(), keyName) !=
           profile.stuckKeys.end();
}

// Stops at the first fault, in a fixed order: parsing, the outermost type, the flags and texts as
// they come in the JSON, then the nested members. Names are added to `unknown` as they are met and
// it is not cleared first, so after a fault in a flag or text it holds only the unknown names that
// came before.
std::string findProfileFault(std::string_view json, std::vector<std::string>& unknown) {
    rapidjson::Document document;
    if (!outsidejson::parse(json, document)) {
        // A parse that fails without a RapidJSON error is taken to mean a NUL byte. This is asked
        // first because the error code and offset used below describe nothing in that case.
        if (!document.HasParseError()) {
            return "the profile holds a NUL byte";
        }
        std::string message = rapidjson::GetParseError_En(document.GetParseError());
        // RapidJSON's messages end in a full stop; it is dropped so that they read like the other
        // faults, which have none.
        if (message.ends_with('.')) {
            message.pop_back();
        }
        return describePosition(json, document.GetErrorOffset()) + ": " + message;
    }
    if (!document.IsObject()) {
        return "the profile must be a JSON object";
    }
    // Only plain flags and texts are judged in this loop. The nested members are recognised here
    // just to keep them out of `unknown`, and an unknown name does not make the profile faulty.
    for (const auto& member : document.GetObject()) {
        const std::string_view name(member.name.GetString(), member.name.GetStringLength());
        if (isFlagName(name)) {
            if (!member.value.IsBool()) {
                return quoted(name) + " must be true or false";
            }
        } else if (isTextName(name)) {
            if (!member.value.IsString()) {
                return quoted(name) + " must be a text";
            }
        } else if (name != "cameras" && name != "microphones" && name != "sensors" &&
                   name != "stuckKeys" && !isPartAnswerName(name)) {
            unknown.emplace_back(name);
        }
    }
    // These checks look members up by name, so a fault in "cameras" is reported ahead of one in
    // "stuckKeys" wherever the two stand in the text.
    for (std::string fault : {findListFault(document, "cameras"),
                              findListFault(document, "microphones"), findSensorsFault(document),
                              findStuckKeysFault(document), findPartAnswersFault(document)}) {
        if (!fault.empty()) {
            return fault;
        }
    }
    return {};
}

std::span<const ProfileFlag> getQueryFlags() {
    return QUERY_FLAGS;
}

// Each step overwrites a default only where the JSON has a fitting member: {"hasTopNotch": true,
// "appName": 7} gives a phone with a notch that is still named "Self Test" as an app. An empty
// object gives the default phone.
std::optional<DeviceProfile> readDeviceProfile(std::string_view json,
                                               const std::filesystem::path& profileFolder) {
    rapidjson::Document document;
    // The steps below all look members up in the document, which RapidJSON allows on an object
    // only, so a list or a bare number has to be turned away here.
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
    // Read through a row made on the spot: in QUERY_FLAGS it would also be handed out by
    // getQueryFlags.
    readFlag(document, {"adsLoad", &DeviceProfile::adsLoad}, profile);
    for (const TextMember& member : TEXT_MEMBERS) {
        const rapidjson::Value* value = findMember(document, member.name);
        if (value != nullptr && value->IsString()) {
            profile.*member.field = std::string(value->GetString(), value->GetStringLength());
        }
    }
    readList(document, "cameras", profile.cameras);
    readList(document, "microphones", profile.microphones);
    readSensors(document, profile.sensors);
    readBrokenParts(document, profile);
    readPartAnswers(document, profile);
    // Has to follow the text members, which fill these folders. An empty folder is left empty, as
    // joining it would turn it into the profile's own folder. For a profile in /data/phones,
    // "../shared" becomes /data/shared, while an absolute path is kept as written. Without a
    // profileFolder a relative path is tidied but stays relative.
    for (std::string* folder :
         {&profile.sharedFolder, &profile.historyFolder, &profile.otherFolder}) {
        if (!folder->empty() && std::filesystem::path(*folder).is_relative()) {
            *folder = (profileFolder / *folder).lexically_normal().string();
        }
    }
    return profile;
}

std::optional<DeviceProfile> loadDeviceProfile(const std::string& path) {
    // Binary mode passes the bytes on unchanged on every platform, with no translation of line
    // ends.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // A bare file name has an empty parent path, so the folders in such a profile stay relative to
    // the working directory. An empty file reaches this point as an empty text, which is no JSON
    // object and so gives no profile.
    return readDeviceProfile(text.str(), std::filesystem::path(path).parent_path());
}

}  // namespace device
