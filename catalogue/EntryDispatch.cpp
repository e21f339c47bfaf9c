/*
 * Turns one parsed request entry into checks on the list, or into settings for entries that stand
 * for no check. addDeviceChecksOfEntry lower-cases the key and finds its group. Some groups work
 * out the mode and extra texts before the factory makes the check; others make the check first,
 * set further fields and then append it. Camera and audio entries are passed on to their own
 * DataManager methods. The caller keeps sharedCameraCheck from entry to entry, so that several
 * camera entries can fill one check.
 */
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/RequestEntry.h"
#include "catalogue/RequestText.h"
#include "core/DataManager.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"

namespace {

// The button group: the key and title of each check, in list order.
struct ButtonCheck {
    // Stored on the check in capitals as written here. The factory matches a lower-cased copy, so
    // "POWERBUTTON" still finds its kind.
    const char* key;
    const char* title;
};
constexpr ButtonCheck BUTTON_CHECKS[] = {
    {"POWERBUTTON", "powerbutton"}, {"HOMEBUTTON", "homebutton"}, {"VOLUMEDOWN", "volumedown"},
    {"VOLUMEUP", "volumeup"},       {"MUTESWITCH", "muteswitch"},
};

// The defaults down to the glass colour apply when an entry lacks the part. A part that is present
// but empty replaces its default.
constexpr const char* CALL_NUMBER = "900";
constexpr const char* CALL_MODE = "basic";
constexpr const char* AUTOMATIC_MODE = "auto";
// Kept as text because the factory takes its options as text and parses this one into
// touchIDLinuxSeconds.
constexpr const char* TOUCH_ID_WAIT = "0";
constexpr const char* GLASS_COLOR = "000000";

// Digitizer grid defaults in design units, for the cross grid and for the full grid.
constexpr float CROSS_CELL_SIZE = 40;
constexpr float FULL_CELL_WIDTH = 70;
constexpr float FULL_CELL_HEIGHT = 90;
constexpr engine::Color3B CROSS_CELL_COLOR = {207, 116, 120};
constexpr engine::Color3B FULL_CELL_COLOR = {255, 255, 255};
// Guided mode changes only the touched colour; the cell size and cell colour depend on the cross
// mark.
constexpr engine::Color3B GUIDED_TOUCHED_COLOR = {116, 120, 207};
constexpr engine::Color3B TOUCHED_COLOR = {138, 206, 171};

// A group names a way of handling an entry, not a kind of check. BUTTONS yields several checks,
// while MAIN, ADS and COMPLETE yield none.
enum class EntryGroup {
    MAIN,
    BUTTONS,
    CALL,
    CAMERA,
    VIBRATION_OR_FLASH,
    WIFI,
    APPEARANCE,
    TOUCH_ID,
    AUDIO,
    ADS,
    GLASS,
    PLACEDOWN,
    DIGITIZER,
    COMPLETE,
    PLAIN,
};

struct KeyGroup {
    std::string_view key;
    EntryGroup group;
};

// Lower-cased entry keys with a handling of their own; every other key is a plain check.
constexpr KeyGroup KEY_GROUPS[] = {
    {"main", EntryGroup::MAIN},
    {"button", EntryGroup::BUTTONS},
    {"btfunc", EntryGroup::BUTTONS},
    {"buttons", EntryGroup::BUTTONS},
    {"call", EntryGroup::CALL},
    {"camera", EntryGroup::CAMERA},
    {"camera_manual", EntryGroup::CAMERA},
    {"camfront", EntryGroup::CAMERA},
    {"camrear", EntryGroup::CAMERA},
    {"cameras", EntryGroup::CAMERA},
    {"vibration", EntryGroup::VIBRATION_OR_FLASH},
    {"flash", EntryGroup::VIBRATION_OR_FLASH},
    {"wifi", EntryGroup::WIFI},
    {"appearance", EntryGroup::APPEARANCE},
    {"touchid", EntryGroup::TOUCH_ID},
    {"recordback", EntryGroup::AUDIO},
    {"audio-loopback", EntryGroup::AUDIO},
    {"audioloopback", EntryGroup::AUDIO},
    {"microphone", EntryGroup::AUDIO},
    {"microphones", EntryGroup::AUDIO},
    {"earandmic", EntryGroup::AUDIO},
    {"datamining-mics", EntryGroup::AUDIO},
    {"dataminingmics", EntryGroup::AUDIO},
    {"ads", EntryGroup::ADS},
    {"glass", EntryGroup::GLASS},
    {"placedown", EntryGroup::PLACEDOWN},
    {"place-down", EntryGroup::PLACEDOWN},
    {"digitizer", EntryGroup::DIGITIZER},
    {"touchscreen", EntryGroup::DIGITIZER},
    // The reader appends the one completion marker itself.
    {"complete", EntryGroup::COMPLETE},
};

// The key must already be in lower case. PLAIN does not mean that the kind is unknown:
// "camtelephoto" has no row here, yet the factory makes a camera check of it.
EntryGroup findGroup(const std::string& lowerKey) {
    for (const KeyGroup& row : KEY_GROUPS) {
        if (lowerKey == row.key) {
            return row.group;
        }
    }
    return EntryGroup::PLAIN;
}

// The two option texts handed to the check factory.
struct Options {
    // What the two texts mean depends on the kind: phone number and call mode for a call, network
    // name and password for Wi-Fi.
    std::string mode;
    std::string extra;
};

// Part `number`, counted from 1, or empty when the entry has fewer parts.
std::string getPart(const RequestEntry& entry, std::size_t number) {
    return number <= entry.parts.size() ? entry.parts[number - 1] : std::string();
}

// Tells a missing part from an empty one, which getPart returns alike. The defaults depend on this
// difference.
bool hasPart(const RequestEntry& entry, std::size_t number) {
    return number <= entry.parts.size();
}

// A text entry's value cut at its first ":"; nothing when it holds none.
std::optional<Options> splitValue(const std::string& value) {
    // Only the first colon cuts, so "home:a:b" gives "home" and "a:b". A Wi-Fi password may
    // therefore contain colons, but a network name in a text entry may not.
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    return Options{value.substr(0, colon), value.substr(colon + 1)};
}

// A text value wins over the parts. "123:advance" gives both options, "123" alone keeps the mode
// "basic", and an entry with neither value nor parts gives "900" and "basic".
Options getCallOptions(const RequestEntry& entry) {
    Options options{CALL_NUMBER, CALL_MODE};
    if (entry.value) {
        if (std::optional<Options> split = splitValue(*entry.value)) {
            return *split;
        }
        options.mode = *entry.value;
        return options;
    }
    if (hasPart(entry, 1)) {
        options.mode = getPart(entry, 1);
    }
    if (hasPart(entry, 2)) {
        options.extra = getPart(entry, 2);
    }
    return options;
}

// Vibration, flash and glass: one mode, the whole value of a text entry.
Options getModeOption(const RequestEntry& entry, const char* mode) {
    // A text value is not cut at a colon here, and it replaces the default even when it is empty.
    Options options{mode, ""};
    if (entry.value) {
        options.mode = *entry.value;
    } else if (hasPart(entry, 1)) {
        options.mode = getPart(entry, 1);
    }
    return options;
}

// Name and password count only as a pair. A value without a colon, or a single part, gives two
// empty texts, and the factory then leaves the check's Wi-Fi fields alone.
Options getWifiOptions(const RequestEntry& entry) {
    if (entry.value) {
        return splitValue(*entry.value).value_or(Options{});
    }
    if (entry.parts.size() >= 2) {
        return {getPart(entry, 1), getPart(entry, 2)};
    }
    return {};
}

// A text value counts only in the form "mode:seconds": "linux:20" sets the linux flag and 20
// seconds, while a value without a colon gives the defaults. Parts are looser, and the first may
// come without the second.
Options getTouchIDOptions(const RequestEntry& entry) {
    Options options{AUTOMATIC_MODE, TOUCH_ID_WAIT};
    if (entry.value) {
        return splitValue(*entry.value).value_or(options);
    }
    if (hasPart(entry, 1)) {
        options.mode = getPart(entry, 1);
    }
    if (hasPart(entry, 2)) {
        options.extra = getPart(entry, 2);
    }
    return options;
}

// Flags are only ever switched on here, so several "main" entries add up and their order does not
// matter. Words that are not listed are ignored.
void setTestFlags(const RequestEntry& entry) {
    DataManager* dataManager = DataManager::getInstance();
    if (dataManager == nullptr) {
        return;
    }
    for (const std::string& part : entry.parts) {
        const std::string flag = requesttext::toLowerAscii(part);
        if (flag == "autostart") {
            dataManager->isAutoStart = true;
        } else if (flag == "autosubmit") {
            dataManager->isAutoSubmit = true;
        } else if (flag == "showall") {
            dataManager->isShowAll = true;
        } else if (flag == "writeall") {
            dataManager->isWriteAll = true;
        }
    }
}

void setAppearanceOptions(DeviceCheckObject* check, const RequestEntry& entry) {
    if (entry.parts.empty()) {
        return;
    }
    // The first part is the mode word and the rest are the choices. The parts "option", "scratch",
    // "dent" make an answer required and give two choices.
    check->isOptionRequired = requesttext::toLowerAscii(entry.parts.front()) == "option";
    check->options.assign(entry.parts.begin() + 1, entry.parts.end());
    // Answers belong to choices by index, so both lists must keep the same length.
    check->optionAnswers.assign(check->options.size(), false);
}

// Missing parts give empty texts, and anything but "left" in the third part leaves the flag false.
void setPlacedownOptions(DeviceCheckObject* check, const RequestEntry& entry) {
    check->placedownText = getPart(entry, 1);
    check->placedownSubtext = getPart(entry, 2);
    check->isPlacedownLeft = requesttext::toLowerAscii(getPart(entry, 3)) == "left";
}

// A wanted cell size in design units; a part that is empty or not a finite positive number
// gives the default, so the grid never gets cells of no size.
float getCellSize(const std::string& part, float fallback) {
    // "40.5" is kept, while "0", "-3" and "1e39", which is above the largest float of about
    // 3.4e38, give the default.
    const std::optional<double> size = requesttext::parseFloat(part);
    // Checked before narrowing, since a double beyond the float range has no float value.
    if (!size || *size <= 0 || *size > std::numeric_limits<float>::max()) {
        return fallback;
    }
    // Tested again after narrowing, because a tiny positive double such as 1e-60 becomes 0 as a
    // float. A NaN would end in the default here too, as it is not greater than 0.
    const auto narrowed = static_cast<float>(*size);
    return narrowed > 0 ? narrowed : fallback;
}

// The parts are, in order, the cross mark, cell width, cell height, cell colour and touched
// colour. Each falls back by itself, so an empty part can be left before a filled one. With no
// parts the cells are 70 by 90; with only "x" they are 40 by 40.
void setDigitizerOptions(DeviceCheckObject* check, const RequestEntry& entry) {
    const bool isCross = requesttext::toLowerAscii(getPart(entry, 1)) == "x";
    check->isDigitizerCross = isCross;
    check->digitizerCellWidth =
        getCellSize(getPart(entry, 2), isCross ? CROSS_CELL_SIZE : FULL_CELL_WIDTH);
    check->digitizerCellHeight =
        getCellSize(getPart(entry, 3), isCross ? CROSS_CELL_SIZE : FULL_CELL_HEIGHT);
    const std::string cellColor = getPart(entry, 4);
    // A given colour wins over both defaults; only without one does the grid's form decide.
    check->digitizerCellColor = !cellColor.empty() ? NativeUtils::color3BFromHexString(cellColor)
                                : isCross          ? CROSS_CELL_COLOR
                                                   : FULL_CELL_COLOR;
    const std::string touchedColor = getPart(entry, 5);
    const SettingManager* settings = SettingManager::getInstance();
    const bool isGuided = settings != nullptr && settings->isGuidedMode;
    check->digitizerTouchedColor = !touchedColor.empty()
                                       ? NativeUtils::color3BFromHexString(touchedColor)
                                   : isGuided ? GUIDED_TOUCHED_COLOR
                                              : TOUCHED_COLOR;
    // The entry's own limit, before the factory turns a limit below 1 into the default.
    check->digitizerSeconds = entry.seconds;
}

// Leaving out the options hands the factory two empty texts. The result may be null, and otherwise
// it must reach appendDeviceCheck.
DeviceCheckObject* makeCheck(const RequestEntry& entry, Options options = {}) {
    return DataManager::getDeviceCheck(entry.key, entry.title, entry.seconds,
                                       std::move(options.mode), std::move(options.extra));
}

}  // namespace

void DataManager::addDeviceChecksOfEntry(const RequestEntry& entry,
                                         engine::RefVector<DeviceCheckObject>& checks,
                                         DeviceCheckObject*& sharedCameraCheck) {
    const std::string lowerKey = requesttext::toLowerAscii(entry.key);
    // The switch names each group and has no default case, so a compiler that warns about
    // unhandled enum values will point here when a group is added.
    switch (findGroup(lowerKey)) {
        case EntryGroup::MAIN:
            setTestFlags(entry);
            return;
        case EntryGroup::BUTTONS:
            // The entry's own key and title are not used, only its time limit, which each button
            // gets in full.
            for (const ButtonCheck& button : BUTTON_CHECKS) {
                appendDeviceCheck(checks,
                                  getDeviceCheck(button.key, button.title, entry.seconds, "", ""));
            }
            return;
        case EntryGroup::CALL:
            appendDeviceCheck(checks, makeCheck(entry, getCallOptions(entry)));
            return;
        case EntryGroup::CAMERA:
            addCameraGroupChecks(entry, lowerKey, checks, sharedCameraCheck);
            return;
        case EntryGroup::VIBRATION_OR_FLASH:
            appendDeviceCheck(checks, makeCheck(entry, getModeOption(entry, AUTOMATIC_MODE)));
            return;
        case EntryGroup::WIFI:
            appendDeviceCheck(checks, makeCheck(entry, getWifiOptions(entry)));
            return;
        case EntryGroup::APPEARANCE:
            // The null test is needed here because setAppearanceOptions writes to the check,
            // unlike the groups that hand the result straight to appendDeviceCheck.
            if (DeviceCheckObject* check = makeCheck(entry)) {
                setAppearanceOptions(check, entry);
                appendDeviceCheck(checks, check);
            }
            return;
        case EntryGroup::TOUCH_ID:
            appendDeviceCheck(checks, makeCheck(entry, getTouchIDOptions(entry)));
            return;
        case EntryGroup::AUDIO:
            // The audio method is called on the instance, so without one an audio entry adds
            // nothing.
            if (DataManager* dataManager = getInstance()) {
                dataManager->addAudioGroupChecks(entry, lowerKey, checks);
            }
            return;
        case EntryGroup::ADS:
            // Adds no check. The setting is switched on here and stays on for the entries that
            // follow.
            if (SettingManager* settings = SettingManager::getInstance()) {
                settings->isAdsShown = true;
            }
            return;
        case EntryGroup::GLASS:
            appendDeviceCheck(checks, makeCheck(entry, getModeOption(entry, GLASS_COLOR)));
            return;
        case EntryGroup::PLACEDOWN:
            if (DeviceCheckObject* check = makeCheck(entry)) {
                setPlacedownOptions(check, entry);
                appendDeviceCheck(checks, check);
            }
            return;
        case EntryGroup::DIGITIZER:
            // The fields are set after the factory is done because its two option texts cannot
            // carry five parts.
            if (DeviceCheckObject* check = makeCheck(entry)) {
                setDigitizerOptions(check, entry);
                appendDeviceCheck(checks, check);
            }
            return;
        case EntryGroup::COMPLETE:
            return;
        case EntryGroup::PLAIN:
            // Keys that no table knows end here as well and are still offered to the factory, so a
            // misspelt key is not dropped at this point.
            appendDeviceCheck(checks, makeCheck(entry));
            return;
    }
}
