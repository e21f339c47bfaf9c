#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/RequestEntry.h"
#include "catalogue/RequestText.h"
#include "core/DataManager.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "json/OutsideJson.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/FileUtils.h"

namespace {

constexpr int DEFAULT_FREQUENCY_TOLERANCE = 5;
constexpr int DEFAULT_FREQUENCY_HIT_COUNT = 2;
// An "advance" entry needs the word, the tolerance, the hit count and at least one file name.
constexpr std::size_t ADVANCE_PARTS = 4;
constexpr const char* MICROPHONE_RECORDS = "micItems";
constexpr const char* TIME_STAMP_FORMAT = "%.2i:%.2i:%.2i %.2i/%.2i/%.4i";

struct Tone {
    const char* path;
    float frequency;
    const char* label;
};

// The tones of a request that names none of its own. The fourth label is spelt as the
// translation tables have it.
constexpr Tone DEFAULT_TONES[] = {
    {"sounds/sine_tone_200hz_3s.mp3", 200, "Bass"},
    {"sounds/sine_tone_400hz_3s.mp3", 400, "Low Midrange"},
    {"sounds/sine_tone_1000hz_3s.mp3", 1000, "Midrange"},
    {"sounds/sine_tone_2500hz_3s.mp3", 2500, "Uper Midrange"},
};

struct Band {
    float from;
    float below;
    const char* label;
};

// Frequency bands in Hz, each from its lower bound up to but not including its upper one.
constexpr Band BANDS[] = {
    {60, 250, "Bass"},
    {250, 500, "Low Midrange"},
    {500, 2000, "Midrange"},
    {2000, 4000, "Upper Midrange"},
};

struct OrientationKey {
    std::string_view orientation;
    const char* key;
};

// Check keys by the lower-cased "orientation"; any other orientation gives MICROPHONE_KEY.
constexpr OrientationKey ORIENTATION_KEYS[] = {
    {"top", "MICTOP"},
    {"bottom", "MICBOTTOM"},
    {"front", "MICFRONT"},
    {"back", "MICREAR"},
};
constexpr const char* MICROPHONE_KEY = "MICROPHONE";
constexpr std::string_view EAR_AND_MIC_ORIENTATION = "front";

std::string getBandLabel(const std::string& name, float frequency) {
    const SettingManager* settings = SettingManager::getInstance();
    if (settings == nullptr || !settings->isExternalModeEnabled) {
        for (const Band& band : BANDS) {
            if (frequency >= band.from && frequency < band.below) {
                return band.label;
            }
        }
    }
    return name + " Hz";
}

// The tone a request file name gives: its frequency is the number the name begins with, 0 Hz
// when it begins with none or with one beyond the float range. A tone of 0 Hz or less stays a
// tone, played and labelled, which no detected pitch ever matches. None for a name that could
// leave the shared folder or names no file there.
std::optional<std::string> findTonePath(const std::string& name, float& frequency) {
    if (!requesttext::isPlainFileName(name)) {
        return std::nullopt;
    }
    const std::optional<double> number = requesttext::parseFloat(name);
    // Checked before narrowing, since a double beyond the float range has no float value.
    frequency = number && std::abs(*number) <= std::numeric_limits<float>::max()
                    ? static_cast<float>(*number)
                    : 0;
    std::string path = NativeUtils::getSharingFilePath(name);
    if (path.empty() || !engine::FileUtils::getInstance()->isFileExist(path)) {
        return std::nullopt;
    }
    return path;
}

std::string getMicrophoneKey(const std::string& orientation) {
    const std::string lower = requesttext::toLowerAscii(orientation);
    for (const OrientationKey& row : ORIENTATION_KEYS) {
        if (lower == row.orientation) {
            return row.key;
        }
    }
    return MICROPHONE_KEY;
}

// The described microphone's "orientation", when the text is a JSON object that has one.
std::optional<std::string> readOrientation(const std::string& description,
                                           rapidjson::Document& document) {
    if (!requesttext::parseJsonObject(description, document)) {
        return std::nullopt;
    }
    return requesttext::getStringMember(document, "orientation");
}

void addMicrophoneChecks(const std::vector<std::string>& descriptions, int seconds,
                         engine::RefVector<DeviceCheckObject>& checks) {
    for (const std::string& description : descriptions) {
        rapidjson::Document document;
        const std::optional<std::string> orientation = readOrientation(description, document);
        if (!orientation) {
            continue;
        }
        const std::string key = getMicrophoneKey(*orientation);
        DeviceCheckObject* check = DataManager::getDeviceCheck(key, key, seconds, "", "");
        if (check == nullptr) {
            continue;
        }
        check->microphoneId = requesttext::getStringMember(document, "dataSourceID").value_or("");
        check->microphoneIndex = requesttext::getStringMember(document, "index").value_or("");
        if (!check->microphoneIndex.empty()) {
            const std::string number =
                std::to_string(requesttext::parseInt(check->microphoneIndex));
            check->key = key + number;
            // Joined, not formatted: the translation is station text.
            check->title = LanguageManager::getTranslation(key) + " " + number;
        }
        DataManager::appendDeviceCheck(checks, check);
    }
}

// The ear-and-mic check bound to the first front microphone; null when there is none.
DeviceCheckObject* pickEarAndMicCheck(const std::vector<std::string>& descriptions,
                                      const RequestEntry& entry) {
    for (const std::string& description : descriptions) {
        rapidjson::Document document;
        const std::optional<std::string> orientation = readOrientation(description, document);
        if (!orientation || requesttext::toLowerAscii(*orientation) != EAR_AND_MIC_ORIENTATION) {
            continue;
        }
        DeviceCheckObject* check =
            DataManager::getDeviceCheck(entry.key, entry.title, entry.seconds, "", "");
        if (check != nullptr) {
            check->microphoneId =
                requesttext::getStringMember(document, "dataSourceID").value_or("");
        }
        return check;
    }
    return nullptr;
}

std::string formatTimeStamp(std::time_t now) {
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return {};
    }
    // Room for six ints of any value, the separators and the end.
    char text[80] = {};
    std::snprintf(text, sizeof(text), TIME_STAMP_FORMAT, local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return text;
}

// Sends a record of every described microphone, when the device's model identifier contains
// the filter (lower-cased; an empty filter matches every model).
void uploadMicrophoneData(const std::vector<std::string>& descriptions, const std::string& filter) {
    const std::string model = NativeUtils::getHardwareMachine();
    if (!filter.empty() && requesttext::toLowerAscii(model).find(filter) == std::string::npos) {
        return;
    }
    const std::string timeStamp = formatTimeStamp(std::time(nullptr));
    for (const std::string& description : descriptions) {
        rapidjson::Document document;
        const std::optional<std::string> orientation = readOrientation(description, document);
        if (!orientation) {
            continue;
        }
        const std::string dataSourceID =
            requesttext::getStringMember(document, "dataSourceID").value_or("");
        auto& allocator = document.GetAllocator();
        document.AddMember(
            "timeStamp",
            rapidjson::Value(timeStamp.data(), static_cast<rapidjson::SizeType>(timeStamp.size()),
                             allocator),
            allocator);
        NativeUtils::startAddOneFirebaseData(
            MICROPHONE_RECORDS, {model, *orientation, dataSourceID}, outsidejson::write(document),
            false, [] {}, [] {});
    }
}

}  // namespace

void DataManager::resetToneList() {
    frequencyTolerance = DEFAULT_FREQUENCY_TOLERANCE;
    frequencyHitCount = DEFAULT_FREQUENCY_HIT_COUNT;
    soundFiles.clear();
    soundFrequencies.clear();
    soundLabels.clear();
}

void DataManager::fillDefaultTones() {
    if (!soundFiles.empty()) {
        return;
    }
    soundFrequencies.clear();
    soundLabels.clear();
    for (const Tone& tone : DEFAULT_TONES) {
        soundFiles.emplace_back(tone.path);
        soundFrequencies.push_back(tone.frequency);
        soundLabels.emplace_back(tone.label);
    }
}

void DataManager::addAudioGroupChecks(const RequestEntry& entry, const std::string& lowerKey,
                                      engine::RefVector<DeviceCheckObject>& checks) {
    if (lowerKey == "datamining-mics" || lowerKey == "dataminingmics") {
        const std::string filter =
            entry.parts.empty() ? "" : requesttext::toLowerAscii(entry.parts.front());
        NativeUtils::getMicrophones(
            [&filter](const std::vector<std::string>& list) { uploadMicrophoneData(list, filter); },
            true);
        return;
    }
    // Only the first audio entry of a read that finds a tone file sets the tones.
    if (soundFiles.empty()) {
        auto names = entry.parts.begin();
        if (entry.parts.size() >= ADVANCE_PARTS &&
            requesttext::toLowerAscii(entry.parts[0]) == "advance") {
            if (!entry.parts[1].empty()) {
                frequencyTolerance = requesttext::parseInt(entry.parts[1]);
            }
            if (!entry.parts[2].empty()) {
                frequencyHitCount = requesttext::parseInt(entry.parts[2]);
            }
            names += ADVANCE_PARTS - 1;
        }
        for (; names != entry.parts.end(); ++names) {
            float frequency = 0;
            const std::optional<std::string> path = findTonePath(*names, frequency);
            if (!path) {
                continue;
            }
            soundFiles.push_back(*path);
            soundFrequencies.push_back(frequency);
            soundLabels.push_back(getBandLabel(*names, frequency));
            SoundUtils::preload(*path, false);
        }
    }
    if (lowerKey == "microphone" || lowerKey == "microphones") {
        const int seconds = entry.seconds;
        NativeUtils::getMicrophones(
            [&checks, seconds](const std::vector<std::string>& list) {
                addMicrophoneChecks(list, seconds, checks);
            },
            false);
    } else if (lowerKey == "earandmic") {
        DeviceCheckObject* picked = nullptr;
        NativeUtils::getMicrophones(
            [&picked, &entry](const std::vector<std::string>& list) {
                // A second answer within the call keeps the first pick.
                if (picked == nullptr) {
                    picked = pickEarAndMicCheck(list, entry);
                }
            },
            false);
        appendDeviceCheck(checks, picked);
    } else {
        appendDeviceCheck(checks, getDeviceCheck(entry.key, entry.title, entry.seconds, "", ""));
    }
}
