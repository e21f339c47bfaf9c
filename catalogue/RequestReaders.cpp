#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "catalogue/RequestEntry.h"
#include "catalogue/RequestText.h"
#include "core/DataManager.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "json/OutsideJson.h"
#include "native/NativeUtils.h"
#include "platform/engine/FileUtils.h"

namespace {

using CheckList = engine::RefVector<DeviceCheckObject>;

constexpr const char* ASSETS_FOLDER = "files/";
constexpr const char* START_CHECK_KEY = "GPS_BLUETOOTH_TOUCH_ID";
constexpr const char* COMPLETE_KEY = "COMPLETE";
constexpr std::string_view WIFI_ENTRY_KEY = "wifi";
// Ends the head of a text request.
constexpr std::string_view HEAD_END = "@#";
constexpr char ENTRY_END = ';';
constexpr char OPTION_SEPARATOR = ':';
constexpr char LANGUAGE_SEPARATOR = '=';
// A start check and at least one check of an entry.
constexpr std::size_t MIN_CHECKS = 2;

// A stretch of the request text, in bytes from its start.
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct JsonFormat {
    // The array of request entries and, in each entry, the members of its key and title.
    const char* entries;
    const char* key;
    const char* title;
    // Reads an entry's time limit into `entry`; returns its array of parts, or null.
    const rapidjson::Value* (*readLimitAndParts)(const rapidjson::Value& element,
                                                 RequestEntry& entry);
};

// The checks of one read, and the read's one check of the shared camera entries.
struct ReadList {
    CheckList checks;
    DeviceCheckObject* sharedCameraCheck = nullptr;
};

// The member of an object, or null when the object lacks it; the first of two with one name
// counts.
const rapidjson::Value* findMember(const rapidjson::Value& object, const char* name) {
    const auto member = object.FindMember(name);
    return member == object.MemberEnd() ? nullptr : &member->value;
}

// A member of another type than the format gives counts as absent.
const rapidjson::Value* findArray(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = findMember(object, name);
    return value && value->IsArray() ? value : nullptr;
}

const rapidjson::Value* findObject(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = findMember(object, name);
    return value && value->IsObject() ? value : nullptr;
}

// Keeps NUL bytes that a string escapes.
std::string textOf(const rapidjson::Value& string) {
    return std::string(string.GetString(), string.GetStringLength());
}

// The function list's "timeout" is an integer number inside "property"; any other number, and
// any other type, counts as absent.
const rapidjson::Value* readFunctionListLimitAndParts(const rapidjson::Value& element,
                                                      RequestEntry& entry) {
    const rapidjson::Value* property = findObject(element, "property");
    if (!property) {
        return nullptr;
    }
    if (const rapidjson::Value* timeout = findMember(*property, "timeout")) {
        if (timeout->IsInt64()) {
            entry.seconds =
                static_cast<int>(std::clamp<int64_t>(timeout->GetInt64(), INT_MIN, INT_MAX));
        } else if (timeout->IsUint64()) {
            entry.seconds = INT_MAX;
        }
    }
    return findArray(*property, "question");
}

// The JSON request's "timeout" is a text that begins with the integer.
const rapidjson::Value* readJsonRequestLimitAndParts(const rapidjson::Value& element,
                                                     RequestEntry& entry) {
    if (const auto timeout = requesttext::getStringMember(element, "timeout")) {
        entry.seconds = requesttext::parseInt(*timeout);
    }
    return findArray(element, "headerParams");
}

constexpr JsonFormat FUNCTION_LIST = {"list_func", "func_key", "func_name",
                                      readFunctionListLimitAndParts};
constexpr JsonFormat JSON_REQUEST = {"requests", "headerKey", "functionDescription",
                                     readJsonRequestLimitAndParts};

// The request's text: `content` when given, else the file. Empty when there is no text.
std::string obtainRequestText(const std::string& fileName, bool fromSharing,
                              const std::string& content) {
    if (!content.empty()) {
        return content;
    }
    if (fileName.empty()) {
        return {};
    }
    std::string text;
    if (fromSharing) {
        text = NativeUtils::readTextFromSharing(fileName, {});
    } else {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string path = ASSETS_FOLDER + fileName;
        if (files->isFileExist(path)) {
            text = files->getStringFromFile(path);
        }
    }
    return text;
}

// The text without the spans, which lie in order and do not overlap.
std::string withoutSpans(const std::string& text, const std::vector<TextSpan>& spans) {
    std::string kept;
    kept.reserve(text.size());
    std::size_t next = 0;
    for (const TextSpan& span : spans) {
        kept.append(text, next, span.begin - next);
        next = span.end;
    }
    kept.append(text, next);
    return kept;
}

// A request read from a file becomes the request's name and text once its entries are read.
// History files store the text, so a Wi-Fi password never reaches them.
void storeRequestText(DataManager& data, const std::string& fileName, const std::string& text,
                      bool isFromFile, const std::vector<TextSpan>& passwords) {
    if (isFromFile) {
        data.requestName = fileName;
        data.requestString = withoutSpans(text, passwords);
    }
}

// Text requests begin with a key or a head; JSON with an object or an array, after a
// byte-order mark perhaps.
bool opensAsJson(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

void resetRequestState(DataManager& data) {
    data.isAutoStart = false;
    data.isAutoSubmit = false;
    data.didTakeScreenshot = false;
    data.resetToneList();
    for (DeviceCheckObject** check :
         {&data.gpsCheck, &data.bluetoothCheck, &data.wifiCheck, &data.motionCheck,
          &data.accelerometerCheck, &data.compassCheck, &data.proximityCheck, &data.barometerCheck,
          &data.lightCheck}) {
        *check = nullptr;
    }
    DeviceCheckObject* holder = DeviceCheckObject::create(DEVICE_CHECK_AUDIO_RESULTS);
    data.audioResultsCheck = holder;
    if (holder) {
        holder->release();
    }
}

// Settles the current language code, so that a request without a language still leaves one.
// Returns whether the request's own language counts: in external mode only, and never while the
// platform language is followed.
bool settleLanguageCode(const SettingManager& settings) {
    LanguageManager::getLanguageCode();
    if (settings.isSystemLanguageFollowed) {
        LanguageManager::loadSystemLanguageCode();
        return false;
    }
    return settings.isExternalModeEnabled;
}

// The list takes over the check's one reference; a check that could not be made adds nothing.
void appendCheck(CheckList& checks, DeviceCheckObject* check) {
    if (check) {
        checks.pushBack(check);
        check->release();
    }
}

ReadList startList() {
    ReadList list;
    appendCheck(list.checks, DataManager::getDeviceCheck(START_CHECK_KEY, "", 0, "", ""));
    return list;
}

// A list without a check of an entry is no test: it comes out empty, yet the request's settings
// stay in force.
CheckList finishList(DataManager& data, ReadList& list) {
    if (list.checks.size() < MIN_CHECKS) {
        list.checks.clear();
    } else {
        appendCheck(list.checks, DataManager::getDeviceCheck(COMPLETE_KEY, "", 0, "", ""));
    }
    if (data.soundFiles.empty()) {
        data.fillDefaultTones();
    }
    return std::move(list.checks);
}

// In external mode the head of a text request may carry the language, as a piece after its
// first character and its first "=". Returns where the text after the head begins, 0 without a
// head.
std::size_t takeTextLanguage(std::string_view text) {
    const std::size_t headEnd = text.find(HEAD_END);
    if (headEnd == std::string_view::npos) {
        return 0;
    }
    const std::string_view piece = headEnd > 0 ? text.substr(1, headEnd - 1) : std::string_view();
    const std::size_t separator = piece.find(LANGUAGE_SEPARATOR);
    if (separator != std::string_view::npos) {
        LanguageManager::setLanguageCode(std::string(piece.substr(separator + 1)));
    }
    return headEnd + HEAD_END.size();
}

// Parsed in place, so that each string of the document points into `buffer` and its place in
// the text is known.
[[nodiscard]] bool parseRequest(std::string& buffer, rapidjson::Document& document) {
    return outsidejson::parseInPlace(buffer, document) && document.IsObject();
}

// Where a string of the document parsed from `buffer` stands in `text`, its quotes left out.
TextSpan spanOfString(const rapidjson::Value& string, const std::string& buffer,
                      const std::string& text) {
    const auto begin = static_cast<std::size_t>(string.GetString() - buffer.data());
    std::size_t end = begin;
    while (end < text.size() && text[end] != '"') {
        end += text[end] == '\\' ? 2 : 1;
    }
    return {begin, std::min(end, text.size())};
}

// A Wi-Fi entry's password is its second part, used only with at least two parts.
std::optional<TextSpan> findJsonPassword(const RequestEntry& entry, const rapidjson::Value* parts,
                                         const std::string& buffer, const std::string& text) {
    if (!parts || parts->Size() < 2 || requesttext::toLowerAscii(entry.key) != WIFI_ENTRY_KEY) {
        return std::nullopt;
    }
    const rapidjson::Value& password = (*parts)[1];
    if (!password.IsString() || password.GetStringLength() == 0) {
        return std::nullopt;
    }
    return spanOfString(password, buffer, text);
}

// A text Wi-Fi entry's password is everything after the second ":".
std::optional<TextSpan> findTextPassword(const RequestEntry& entry, std::size_t entryBegin,
                                         std::size_t entryEnd) {
    if (!entry.value || requesttext::toLowerAscii(entry.key) != WIFI_ENTRY_KEY) {
        return std::nullopt;
    }
    const std::size_t separator = entry.value->find(OPTION_SEPARATOR);
    if (separator == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t begin = entryBegin + entry.key.size() + 1 + separator + 1;
    return begin < entryEnd ? std::optional<TextSpan>({begin, entryEnd}) : std::nullopt;
}

// Parts of another type than text count as empty parts, so later parts keep their place.
std::vector<std::string> readParts(const rapidjson::Value* parts) {
    std::vector<std::string> texts;
    if (parts) {
        for (const rapidjson::Value& part : parts->GetArray()) {
            texts.push_back(part.IsString() ? textOf(part) : std::string());
        }
    }
    return texts;
}

// A key or title that an entry does not give is the one of the entry before it.
void addJsonEntries(const JsonFormat& format, const rapidjson::Value& root,
                    const std::string& buffer, const std::string& text, ReadList& list,
                    std::vector<TextSpan>& passwords) {
    const rapidjson::Value* entries = findArray(root, format.entries);
    if (!entries) {
        return;
    }
    std::string key;
    std::string title;
    for (const rapidjson::Value& element : entries->GetArray()) {
        if (!element.IsObject()) {
            continue;
        }
        if (auto value = requesttext::getStringMember(element, format.key)) {
            key = std::move(*value);
        }
        if (auto value = requesttext::getStringMember(element, format.title)) {
            title = std::move(*value);
        }
        RequestEntry entry;
        entry.key = key;
        entry.title = title;
        const rapidjson::Value* parts = format.readLimitAndParts(element, entry);
        entry.parts = readParts(parts);
        if (const auto password = findJsonPassword(entry, parts, buffer, text)) {
            passwords.push_back(*password);
        }
        DataManager::addDeviceChecksOfEntry(entry, list.checks, list.sharedCameraCheck);
    }
}

// "supported-features" names checks that count as supported: the first check whose key matches
// a name, both lower-cased. Each key is lower-cased once, so the pass keeps pace with the
// request's size.
void markSupportedFeatures(const rapidjson::Value& root, const CheckList& checks) {
    const rapidjson::Value* features = findArray(root, "supported-features");
    if (!features) {
        return;
    }
    // Sorted rather than hashed, so that no choice of keys slows the look-ups down; stable, so
    // that of the checks with one key the first in the list comes first.
    std::vector<std::pair<std::string, DeviceCheckObject*>> checksByKey;
    checksByKey.reserve(checks.size());
    for (DeviceCheckObject* check : checks) {
        checksByKey.emplace_back(requesttext::toLowerAscii(check->key), check);
    }
    const auto isKeyBefore = [](const auto& entry, const std::string& key) {
        return entry.first < key;
    };
    std::stable_sort(checksByKey.begin(), checksByKey.end(),
                     [&](const auto& a, const auto& b) { return isKeyBefore(a, b.first); });
    for (const rapidjson::Value& feature : features->GetArray()) {
        if (!feature.IsString()) {
            continue;
        }
        const std::string name = requesttext::toLowerAscii(textOf(feature));
        const auto found =
            std::lower_bound(checksByKey.begin(), checksByKey.end(), name, isKeyBefore);
        if (found != checksByKey.end() && found->first == name) {
            found->second->isNotSupported = false;
        }
    }
}

CheckList readJsonRequest(const JsonFormat& format, const std::string& fileName, bool fromSharing,
                          const std::string& content) {
    DataManager* data = DataManager::getInstance();
    SettingManager* settings = SettingManager::getInstance();
    if (!data || !settings) {
        return {};
    }
    const std::string text = obtainRequestText(fileName, fromSharing, content);
    if (text.empty()) {
        return {};
    }
    std::string buffer = text;
    rapidjson::Document document;
    if (!parseRequest(buffer, document)) {
        // Its passwords cannot be found, so none of the text is kept.
        storeRequestText(*data, fileName, {}, content.empty(), {});
        return {};
    }
    resetRequestState(*data);
    if (settleLanguageCode(*settings)) {
        if (const auto language = requesttext::getStringMember(document, "language")) {
            LanguageManager::setLanguageCode(*language);
        }
    }
    const auto portIndex = requesttext::getStringMember(document, "portindex");
    settings->isPortIndexShown = portIndex.has_value();
    settings->portIndexText = portIndex.value_or("");

    ReadList list = startList();
    std::vector<TextSpan> passwords;
    addJsonEntries(format, document, buffer, text, list, passwords);
    storeRequestText(*data, fileName, text, content.empty(), passwords);

    if (const auto ads = requesttext::getStringMember(document, "ads")) {
        settings->isAdsShown = requesttext::parseInt(*ads) != 0;
    }
    markSupportedFeatures(document, list.checks);
    return finishList(*data, list);
}

}  // namespace

CheckList DataManager::initDeviceChecks(std::string fileName, bool fromSharing,
                                        std::string content) {
    DataManager* data = getInstance();
    SettingManager* settings = SettingManager::getInstance();
    if (!data || !settings) {
        return {};
    }
    const std::string text = obtainRequestText(fileName, fromSharing, content);
    if (text.empty()) {
        return {};
    }
    resetRequestState(*data);
    const std::string_view request = text;
    std::size_t entriesBegin = 0;
    if (settleLanguageCode(*settings)) {
        entriesBegin = takeTextLanguage(request);
    }
    // The head, or in external mode a second "@#" segment after the language's head.
    if (const std::size_t headEnd = request.find(HEAD_END, entriesBegin);
        headEnd != std::string_view::npos) {
        entriesBegin = headEnd + HEAD_END.size();
    }

    ReadList list = startList();
    std::vector<TextSpan> passwords;
    // Text after the last ";" is no entry.
    for (std::size_t begin = entriesBegin, end = request.find(ENTRY_END, begin);
         end != std::string_view::npos; begin = end + 1, end = request.find(ENTRY_END, begin)) {
        const RequestEntry entry = RequestEntry::fromText(request.substr(begin, end - begin));
        if (const auto password = findTextPassword(entry, begin, end)) {
            passwords.push_back(*password);
        }
        DataManager::addDeviceChecksOfEntry(entry, list.checks, list.sharedCameraCheck);
    }
    // A text that gives no check, or that opens as JSON does, may be no text request at all (the
    // search's last step reads a function list that did not parse), whose passwords the text
    // rules cannot find: none of it is kept.
    if (list.checks.size() < MIN_CHECKS || opensAsJson(request)) {
        storeRequestText(*data, fileName, {}, content.empty(), {});
    } else {
        storeRequestText(*data, fileName, text, content.empty(), passwords);
    }
    return finishList(*data, list);
}

CheckList DataManager::initDeviceChecks2(std::string fileName, bool fromSharing,
                                         std::string content) {
    return readJsonRequest(FUNCTION_LIST, fileName, fromSharing, content);
}

CheckList DataManager::initDeviceChecks3(std::string fileName, bool fromSharing,
                                         std::string content) {
    return readJsonRequest(JSON_REQUEST, fileName, fromSharing, content);
}
