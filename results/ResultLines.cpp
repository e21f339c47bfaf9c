/*
 * Turns checks into the entries that the three result formats share. One word set is chosen per
 * call; then null checks and checks without an entry are dropped, a camera request without a
 * listed camera adds zero to three entries, and any other check adds exactly one. List order is
 * kept and the format changes nothing but words, so with the same write-all flag all formats
 * describe the same checks in the same order. No state is kept between calls.
 */
#include "results/ResultLines.h"

#include <charconv>
#include <cstddef>
#include <string_view>

#include "native/NativeUtils.h"

namespace resultlines {

namespace {

// The words of one result format.
struct WordSet {
    // The views point at string literals, which live as long as the program.
    std::string_view passed;
    std::string_view failed;
    std::string_view notSupported;
    // Chosen / not chosen after an option of a listed camera.
    std::string_view cameraOptionChosen;
    std::string_view cameraOptionNotChosen;
};

// Filled by position: passed, failed, not supported, option chosen, option not chosen. Swapped
// fields would still compile and would change the output.
constexpr WordSet RESULT_TEXT_WORDS = {"PASSED", "FAILED", "NOTSUPPORTED", "PASSED", "FAILED"};
// This format is why camera options have words of their own: the outcome is spelled out while each
// option gets a digit.
constexpr WordSet TEST_REPORT_WORDS = {"PASSED", "FAILED", "NOTSUPPORTED", "1", "0"};
constexpr WordSet RESULT_JSON_WORDS = {"1", "0", "2", "1", "0"};

// Every format writes an appearance answer as a digit.
constexpr std::string_view APPEARANCE_CHOSEN = "1";
constexpr std::string_view APPEARANCE_NOT_CHOSEN = "0";

constexpr std::string_view USER_SKIP = "USER SKIP";
constexpr std::string_view GPS_REASON_PASSED = "AUTO PASSED";
constexpr std::string_view GPS_REASON_OTHER = "TIMEOUT";
constexpr int GPS_DECIMALS = 6;

// The reference is to a constant of static lifetime, so callers may keep it.
const WordSet& getWordSet(ResultFormat format) {
    switch (format) {
        case ResultFormat::RESULT_TEXT:
            return RESULT_TEXT_WORDS;
        case ResultFormat::TEST_REPORT:
            return TEST_REPORT_WORDS;
        case ResultFormat::RESULT_JSON:
            // Leaves the switch for the shared return below, which also serves a value outside the
            // enum. Without a default, compilers can warn when a new format has no case.
            break;
    }
    return RESULT_JSON_WORDS;
}

std::string getYesNo(const WordSet& words, bool yes) {
    return std::string(yes ? words.passed : words.failed);
}

// "text: answer" for each option, joined by ", "; an option without an answer is not chosen.
std::string getOptionList(const std::vector<std::string>& options, const std::vector<bool>& answers,
                          std::string_view chosen, std::string_view notChosen) {
    std::string list;
    for (std::size_t index = 0; index < options.size(); ++index) {
        if (index > 0) {
            list += ", ";
        }
        // The bounds test comes first because there may be fewer answers than options. Options "A"
        // and "B" with the single answer true give "A: 1, B: 0" in digits; surplus answers are
        // ignored.
        const bool isChosen = index < answers.size() && answers[index];
        list += options[index];
        list += ": ";
        list += isChosen ? chosen : notChosen;
    }
    return list;
}

// A coordinate as "%f" prints it, without depending on the C locale.
std::string formatCoordinate(float value) {
    // The largest float has 39 digits before the point; with a sign, the point and six decimals
    // that makes 47 characters.
    char buffer[64];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                      std::chars_format::fixed, GPS_DECIMALS);
    // to_chars writes no terminator, so its end pointer sets the length. 12.5 gives "12.500000".
    return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string();
}

std::string getGpsDetail(const DeviceCheckObject& check) {
    // Stays in place for each state other than skipped and passed, a failed check included.
    std::string_view reason = GPS_REASON_OTHER;
    if (check.state == DEVICE_CHECK_STATE_SKIPPED) {
        reason = USER_SKIP;
    } else if (check.state == DEVICE_CHECK_STATE_PASSED) {
        reason = GPS_REASON_PASSED;
    }
    // The permission is read while the text is built, not when the check ran, so a later change of
    // the setting shows here.
    return "LONGITUDE: " + formatCoordinate(check.longitude) +
           ", LATITUDE: " + formatCoordinate(check.latitude) +
           ", ALTITUDE: " + formatCoordinate(check.altitude) +
           ", PERMISSION: " + (NativeUtils::isGPSLocationEnabled() ? "1" : "0") +
           ", REASON: " + std::string(reason);
}

// The front and rear check of a request: up to three entries, judged by the passed flags only.
void addCameraEntries(const DeviceCheckObject& check, const WordSet& words,
                      std::vector<ResultEntry>& entries) {
    const bool front = check.isFrontCameraPassed;
    const bool rear = check.isRearCameraPassed;
    // The check's state is not consulted, and a request that wants none of the three adds nothing.
    // With front passed and rear not, the result JSON gets outcome "0" and detail "CAMFRONT: 1,
    // CAMREAR: 0".
    if (check.isBothCamerasWanted) {
        entries.push_back(
            {check.bothCamerasKey, getYesNo(words, front && rear),
             "CAMFRONT: " + getYesNo(words, front) + ", CAMREAR: " + getYesNo(words, rear),
             check.title});
    }
    // A single camera's entry has no title of its own, so its key doubles as the translation key.
    if (check.isFrontCameraWanted) {
        entries.push_back({check.frontCameraKey, getYesNo(words, front), "", check.frontCameraKey});
    }
    if (check.isRearCameraWanted) {
        entries.push_back({check.rearCameraKey, getYesNo(words, rear), "", check.rearCameraKey});
    }
}

ResultEntry getEntry(const DeviceCheckObject& check, const WordSet& words) {
    const bool isPassed = check.state == DEVICE_CHECK_STATE_PASSED;
    // Cases with a special outcome or detail return directly; those that break share the plain
    // ending below.
    switch (check.type) {
        case DEVICE_CHECK_CAMERA:
            return {check.key, getYesNo(words, isPassed),
                    getOptionList(check.cameraOptions, check.cameraOptionAnswers,
                                  words.cameraOptionChosen, words.cameraOptionNotChosen),
                    check.title};
        case DEVICE_CHECK_GPS:
            return {check.key, getYesNo(words, isPassed), getGpsDetail(check), check.title};
        case DEVICE_CHECK_APPEARANCE: {
            // One digit per answer, so true, false, true gives "101" and no answers give an empty
            // outcome. The detail follows the options instead, so the two lengths can differ.
            std::string digits;
            for (const bool answer : check.optionAnswers) {
                digits += answer ? APPEARANCE_CHOSEN : APPEARANCE_NOT_CHOSEN;
            }
            return {check.key, digits,
                    getOptionList(check.options, check.optionAnswers, APPEARANCE_CHOSEN,
                                  APPEARANCE_NOT_CHOSEN),
                    check.title};
        }
        case DEVICE_CHECK_HEADSET_BUTTONS:
            // Supported buttons pass when the state is passed and both presses were seen. A
            // not-supported set takes the plain ending, where the state picks the word.
            if (!check.isNotSupported) {
                const bool down = check.isHeadsetVolumeDownPressed;
                const bool up = check.isHeadsetVolumeUpPressed;
                return {
                    check.key, getYesNo(words, isPassed && down && up),
                    "VOLUMEDOWN: " + getYesNo(words, down) + ", VOLUMEUP: " + getYesNo(words, up),
                    check.title};
            }
            break;
        default:
            break;
    }
    std::string_view outcome = words.failed;
    if (isPassed) {
        outcome = words.passed;
    } else if (check.state == DEVICE_CHECK_STATE_NOT_SUPPORTED) {
        outcome = words.notSupported;
    }
    // A skipped check has the failed word as its outcome; this detail is what tells it from a real
    // failure, and it replaces any result text.
    const std::string detail =
        check.state == DEVICE_CHECK_STATE_SKIPPED ? std::string(USER_SKIP) : check.resultText;
    return {check.key, std::string(outcome), detail, check.title};
}

bool hasNoEntry(const DeviceCheckObject& check, bool isWriteAll) {
    switch (check.type) {
        case DEVICE_CHECK_NONE:
        case DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID:
        case DEVICE_CHECK_PLACEDOWN:
        case DEVICE_CHECK_COMPLETE:
            return true;
        default:
            // Looks at the flag, not the state. The outcome word in getEntry depends on the state
            // instead.
            return check.isNotSupported && !isWriteAll;
    }
}

}  // namespace

std::vector<ResultEntry> getResultEntries(const engine::RefVector<DeviceCheckObject>& checks,
                                          ResultFormat format, bool isWriteAll) {
    const WordSet& words = getWordSet(format);
    std::vector<ResultEntry> entries;
    for (const DeviceCheckObject* check : checks) {
        // The null test must stay first, because hasNoEntry takes a reference.
        if (!check || hasNoEntry(*check, isWriteAll)) {
            continue;
        }
        if (check->type == DEVICE_CHECK_CAMERA && !check->isListedCamera()) {
            addCameraEntries(*check, words, entries);
        } else {
            entries.push_back(getEntry(*check, words));
        }
    }
    return entries;
}

}  // namespace resultlines
