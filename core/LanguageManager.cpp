/*
 * Translates text keys from JSON tables and keeps the current language code. Tables come from two
 * sides, the app's assets and the device's files, and each side is either a split pair (a base
 * table and one table per code) or a single combined table for all languages. The loaders set
 * static flags that record which form is in use, and getTranslation follows those flags, asking
 * the device side before the app side. Changing the code in split form also loads that code's
 * table, so the flags must be set before the code is asked for or changed.
 */
#include "core/LanguageManager.h"

#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "json/OutsideJson.h"
#include "native/NativeUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/UserDefault.h"

namespace {

constexpr const char* LANGUAGE_CODE_KEY = "CODER_LANGUAGE_MANAGER_LANGUAGE_CODE";
constexpr const char* DEVICE_FOLDER = "languages";
constexpr const char* ASSET_FOLDER = "languages/";
constexpr const char* BASE_FILE = "base.json";
constexpr const char* INFO_FILE = "info.json";
constexpr const char* COMBINED_ASSET = "files/language.json";
constexpr const char* COMBINED_SHARED_FILE = "language.txt";
// A split table's mark for a key that it does not translate.
constexpr std::string_view NO_TRANSLATION = "[N/A]";
constexpr const char* FALLBACK_CODE = "en";
constexpr size_t MIN_CODE_LENGTH = 2;
constexpr size_t MAX_CODE_LENGTH = 16;

// Only ASCII letters change; other bytes, UTF-8 ones included, stay as they are.
std::string toLower(std::string text) {
    for (char& character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= 'A' && byte <= 'Z') {
            character = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return text;
}

std::string toUpper(std::string text) {
    for (char& character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= 'a' && byte <= 'z') {
            character = static_cast<char>(byte - 'a' + 'A');
        }
    }
    return text;
}

// Whether a code may become part of a file name.
bool isValidLanguageCode(std::string_view code) {
    if (code.size() < MIN_CODE_LENGTH || code.size() > MAX_CODE_LENGTH) {
        return false;
    }
    // Dots and slashes are refused, so a code cannot lead out of the language folder: "zh-cn"
    // passes, "../x" does not.
    for (char character : code) {
        const auto byte = static_cast<unsigned char>(character);
        const bool isAllowed = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                               (byte >= '0' && byte <= '9') || byte == '-' || byte == '_';
        if (!isAllowed) {
            return false;
        }
    }
    return true;
}

std::string textOf(const rapidjson::Value& value) {
    // Passing the length keeps a text whole even if it contains a null character. The value must
    // be a string.
    return std::string(value.GetString(), value.GetStringLength());
}

const rapidjson::Value* findMember(const rapidjson::Value& object, std::string_view name) {
    // The name is only referenced, not copied, and need not end in a null character. The value
    // must be an object, so callers check that first.
    auto found =
        object.FindMember(rapidjson::Value(rapidjson::StringRef(name.data(), name.size())));
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// The value points into the searched table and is good only while that table stays loaded; the
// name is a copy and outlives the search.
struct Match {
    const rapidjson::Value* value = nullptr;
    std::string name;
};

// A member of the table under the key as given, lower-cased or upper-cased, whichever comes
// first, with the name it was found under. A member of another JSON type counts as absent.
std::optional<Match> findName(const rapidjson::Value& table, const std::string& key,
                              rapidjson::Type wanted) {
    // A table that was never loaded is a JSON null and ends here, so lookups need no separate
    // loaded check.
    if (!table.IsObject()) {
        return std::nullopt;
    }
    // The key "Ok" is tried as "Ok", "ok" and "OK". A hit of the wrong type does not end the
    // search; the next spelling is still tried.
    for (const std::string& name : {key, toLower(key), toUpper(key)}) {
        const rapidjson::Value* value = findMember(table, name);
        if (value && value->GetType() == wanted) {
            return Match{value, name};
        }
    }
    return std::nullopt;
}

// A split pair of one side: the per-code table, and the base table for a key that the per-code
// table leaves empty or marks as not translated. Such a key that the base table lacks counts as
// not found on this side.
std::optional<std::string> lookUpSplit(const rapidjson::Value& codeTable,
                                       const rapidjson::Value& baseTable, const std::string& key) {
    if (auto inCode = findName(codeTable, key, rapidjson::kStringType)) {
        std::string text = textOf(*inCode->value);
        if (!text.empty() && text != NO_TRANSLATION) {
            return text;
        }
    }
    if (auto inBase = findName(baseTable, key, rapidjson::kStringType)) {
        // The base text is returned as it stands, even when empty, and then counts as found. For a
        // key with "[N/A]" in the per-code table and "Start" in the base table the result is
        // "Start".
        return textOf(*inBase->value);
    }
    return std::nullopt;
}

// A combined table: the entry's text for the current code, else its English text, else the
// name the entry was found under.
std::optional<std::string> lookUpCombined(const rapidjson::Value& table, const std::string& key) {
    // Asking for the code may load a table, so it comes before any pointer into one.
    const std::string currentCode = toLower(LanguageManager::getLanguageCode());
    auto entry = findName(table, key, rapidjson::kObjectType);
    if (!entry) {
        return std::nullopt;
    }
    // With the code "fr", an entry that holds only an "en" text gives that English text.
    for (const std::string& code : {currentCode, std::string(FALLBACK_CODE)}) {
        const rapidjson::Value* text = findMember(*entry->value, code);
        if (text && text->IsString()) {
            return textOf(*text);
        }
    }
    return entry->name;
}

// Replaces the document only when the text parses.
bool loadSplitTable(const std::string& text, rapidjson::Document& document) {
    // Parsing into a separate document leaves the old table usable when the text is bad. The swap
    // exchanges the allocators too, so the new values keep their memory, while pointers into the
    // old table become invalid.
    rapidjson::Document parsed;
    if (text.empty() || !outsidejson::parse(text, parsed)) {
        return false;
    }
    document.Swap(parsed);
    return true;
}

}  // namespace

LanguageManager* LanguageManager::getInstance() {
    if (!_instance) {
        // A failed allocation leaves the pointer null and the next call tries again, which is why
        // callers check the result.
        _instance = new (std::nothrow) LanguageManager();
    }
    return _instance;
}

void LanguageManager::preload() {
    if (LanguageManager* manager = getInstance()) {
        manager->loadFileWithDefault();
    }
}

void LanguageManager::loadFileWithDefault() {
    // The flag is set before getLanguageCode is called below: if no code is stored, that call
    // reaches setLanguageCode, which uses the flag to pick the table to load.
    _isLanguageCodeDefaultUsing =
        loadLanguageCodeFileFromApp(std::string(ASSET_FOLDER) + BASE_FILE, appBaseTable);
    if (!_isLanguageCodeDefaultUsing) {
        loadFileFromApp(COMBINED_ASSET);
        return;
    }
    const std::string code = toLower(getLanguageCode());
    if (isValidLanguageCode(code)) {
        // The result is not needed: without a per-code table, lookups fall through to the base
        // table.
        loadLanguageCodeFileFromApp(ASSET_FOLDER + code + ".json", appCodeTable);
    }
    const std::string infoPath = std::string(ASSET_FOLDER) + INFO_FILE;
    if (engine::FileUtils::getInstance()->isFileExist(infoPath)) {
        readInfoText(engine::FileUtils::getInstance()->getStringFromFile(infoPath));
    }
}

// Lays the device's tables over the app's; with false nothing changes. The split pair is tried
// first, and the combined file only when the device has no usable base table.
void LanguageManager::loadFileWithExternalOrNot(bool external) {
    LanguageManager* manager = getInstance();
    if (!external || !manager) {
        return;
    }
    _isLanguageCodeExternalUsing =
        loadLanguageCodeFileFromDevice(BASE_FILE, manager->deviceBaseTable);
    if (!_isLanguageCodeExternalUsing) {
        _isExternalUsing = loadFileFromDevice(COMBINED_SHARED_FILE);
        return;
    }
    const std::string code = toLower(getLanguageCode());
    if (isValidLanguageCode(code)) {
        loadLanguageCodeFileFromDevice(code + ".json", manager->deviceCodeTable);
    }
    const std::string infoText = NativeUtils::readTextFromFolder(DEVICE_FOLDER, INFO_FILE);
    if (!infoText.empty()) {
        manager->readInfoText(infoText);
    }
    // Both flags are now set; getTranslation and setLanguageCode test the split flag first, so the
    // split pair wins.
    _isExternalUsing = true;
}

bool LanguageManager::loadLanguageCodeFileFromApp(const std::string& path,
                                                  rapidjson::Document& document) {
    // On a missing file the document is left untouched, so a table loaded earlier stays in use.
    if (path.empty() || !engine::FileUtils::getInstance()->isFileExist(path)) {
        return false;
    }
    return loadSplitTable(engine::FileUtils::getInstance()->getStringFromFile(path), document);
}

bool LanguageManager::loadLanguageCodeFileFromDevice(const std::string& name,
                                                     rapidjson::Document& document) {
    if (name.empty()) {
        return false;
    }
    return loadSplitTable(NativeUtils::readTextFromFolder(DEVICE_FOLDER, name), document);
}

bool LanguageManager::loadFileFromApp(const std::string& path) {
    if (path.empty() || !engine::FileUtils::getInstance()->isFileExist(path)) {
        return false;
    }
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    return !text.empty() && loadLanguageFromText(text, true);
}

bool LanguageManager::loadFileFromDevice(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    const std::string text = NativeUtils::readTextFromSharing(name, {});
    return !text.empty() && loadLanguageFromText(text, false);
}

bool LanguageManager::loadLanguageFromText(const std::string& json, bool fromApp) {
    LanguageManager* manager = getInstance();
    rapidjson::Document parsed;
    if (!manager || !outsidejson::parse(json, parsed) || !parsed.IsObject()) {
        return false;
    }
    // The root must hold a "language" object; without it neither the tables nor the country list
    // change.
    auto language = parsed.FindMember("language");
    if (language == parsed.MemberEnd() || !language->value.IsObject()) {
        return false;
    }
    // Only a text that loads replaces the country list.
    manager->readLanguageList(parsed, "country");
    // The texts become the whole document without being copied: their memory stays with the
    // parsed document's allocator, which moves into the table.
    rapidjson::Value texts;
    texts.Swap(language->value);
    // The cast selects the plain value swap, which exchanges only the roots; the document's own
    // Swap would exchange allocators as well. A text {"country": [...], "language": {"ok": {...}}}
    // ends up as a table with the root {"ok": {...}}, the shape that lookUpCombined searches.
    static_cast<rapidjson::Value&>(parsed).Swap(texts);
    (fromApp ? manager->appLanguageTable : manager->deviceLanguageTable).Swap(parsed);
    return true;
}

void LanguageManager::readInfoText(const std::string& text) {
    rapidjson::Document info;
    if (outsidejson::parse(text, info) && info.IsObject()) {
        readLanguageList(info, "supported_languages");
    }
}

void LanguageManager::readLanguageList(const rapidjson::Value& root, std::string_view member) {
    const rapidjson::Value* list = findMember(root, member);
    if (!list || !list->IsArray()) {
        return;
    }
    // The old list is dropped only once a new array is found. An empty array therefore empties the
    // list, while a missing one keeps it.
    languageObjects.clear();
    for (const rapidjson::Value& element : list->GetArray()) {
        if (!element.IsObject()) {
            // A malformed element is skipped alone; the rest of the list still loads.
            continue;
        }
        const rapidjson::Value* code = findMember(element, "key");
        const rapidjson::Value* name = findMember(element, "value");
        if (!code || !code->IsString() || !name || !name->IsString()) {
            continue;
        }
        LanguageObject* language = LanguageObject::create(textOf(*code), textOf(*name));
        languageObjects.pushBack(language);
        if (language) {
            // The list holds its own reference by now, so dropping the one from create leaves the
            // list as owner.
            language->release();
        }
    }
}

// Asks the device side, then the app side, and finally returns the key itself, so a missing text
// shows up as its key. A combined entry without a usable text yields its own name and counts as
// found, which ends the search on that side.
std::string LanguageManager::getTranslation(const std::string& key) {
    const LanguageManager* manager = getInstance();
    if (key.empty() || !manager) {
        return key;
    }
    std::optional<std::string> text;
    if (_isLanguageCodeExternalUsing) {
        text = lookUpSplit(manager->deviceCodeTable, manager->deviceBaseTable, key);
    } else if (_isExternalUsing) {
        text = lookUpCombined(manager->deviceLanguageTable, key);
    }
    if (!text) {
        text = _isLanguageCodeDefaultUsing
                   ? lookUpSplit(manager->appCodeTable, manager->appBaseTable, key)
                   : lookUpCombined(manager->appLanguageTable, key);
    }
    return text.value_or(key);
}

// Caches the code after the first successful call. A stored code is taken over without loading its
// table, which the loaders do after asking for the code. The result can be empty when the system's
// code has no loadable table; the next call then tries again.
std::string LanguageManager::getLanguageCode() {
    if (_languageCode.empty()) {
        // A stored code that could not have been set counts as none.
        const std::string stored =
            engine::UserDefault::getInstance()->getStringForKey(LANGUAGE_CODE_KEY);
        if (isValidLanguageCode(stored)) {
            _languageCode = stored;
        } else {
            loadSystemLanguageCode();
        }
    }
    return _languageCode;
}

// Switches the language only if its table can be loaded in split form; otherwise the old code,
// table and stored setting all remain. In combined form no file is needed, because one table holds
// every language.
void LanguageManager::setLanguageCode(const std::string& code) {
    LanguageManager* manager = getInstance();
    if (!manager || !isValidLanguageCode(code)) {
        return;
    }
    // Only the file name is lower-cased: "zh-CN" loads zh-cn.json but is kept and stored as
    // "zh-CN".
    const std::string fileName = toLower(code) + ".json";
    if (_isLanguageCodeExternalUsing) {
        if (!loadLanguageCodeFileFromDevice(fileName, manager->deviceCodeTable)) {
            return;
        }
    } else if (_isLanguageCodeDefaultUsing) {
        if (!loadLanguageCodeFileFromApp(ASSET_FOLDER + fileName, manager->appCodeTable)) {
            return;
        }
    }
    // This comes after the load, so a code whose table failed is never remembered for the next
    // start.
    _languageCode = code;
    engine::UserDefault::getInstance()->setStringForKey(LANGUAGE_CODE_KEY, code);
    engine::UserDefault::getInstance()->flush();
}

// Maps the system language to an app code: "es" becomes "sp", and a language outside the table,
// such as "pt", becomes "en". Since setLanguageCode stores the result, a later change of the
// system language has no effect while that stored code remains.
void LanguageManager::loadSystemLanguageCode() {
    struct PlatformLanguage {
        std::string_view platform;
        const char* code;
    };
    // ISO 639-1 codes as the platform reports them, and the app's codes for them.
    constexpr PlatformLanguage PLATFORM_LANGUAGES[] = {
        {"zh", "zh-cn"}, {"fr", "fr"}, {"it", "it"}, {"de", "de"}, {"es", "sp"}, {"vi", "vi"},
    };
    const std::string platform = engine::Application::getCurrentLanguageCode();
    const char* code = FALLBACK_CODE;
    for (const PlatformLanguage& language : PLATFORM_LANGUAGES) {
        if (platform == language.platform) {
            code = language.code;
            break;
        }
    }
    setLanguageCode(code);
}

// Picks the font by a substring of the code, so "zh-cn" gets the simplified Chinese font, "zh-tw"
// and "zh-hk" the traditional one, and "fr" the default. An empty code stands for the current
// language, and every type other than bold gets the regular file.
std::string LanguageManager::getFontPath(FontType type, const std::string& code) {
    const std::string language = toLower(code.empty() ? getLanguageCode() : code);
    const bool isBold = type == FONT_TYPE_BOLD;
    if (language.find("cn") != std::string::npos) {
        return isBold ? "fonts/Chinese-SC-Bold.ttf" : "fonts/Chinese-SC-Regular.ttf";
    }
    if (language.find("tw") != std::string::npos || language.find("hk") != std::string::npos) {
        return isBold ? "fonts/Chinese-TC-Bold.ttf" : "fonts/Chinese-TC-Regular.ttf";
    }
    return isBold ? "fonts/MyriadPro-Bold.ttf" : "fonts/MyriadPro-Regular.ttf";
}

void LanguageManager::resetForTesting() {
    if (LanguageManager* manager = getInstance()) {
        for (rapidjson::Document* table :
             {&manager->appLanguageTable, &manager->deviceLanguageTable, &manager->appBaseTable,
              &manager->appCodeTable, &manager->deviceBaseTable, &manager->deviceCodeTable}) {
            rapidjson::Document unloaded;
            // The old values and their allocator are destroyed with the temporary document at the
            // end of each pass.
            table->Swap(unloaded);
        }
        manager->languageObjects.clear();
    }
    // Only the cached code is cleared. The stored one remains, so the next getLanguageCode reads
    // it again.
    _languageCode.clear();
    _isLanguageCodeDefaultUsing = false;
    _isLanguageCodeExternalUsing = false;
    _isExternalUsing = false;
}

// Adds one tab-separated line to a set of tables: the first column is the key, and column n goes
// to document n - 1. "yes\tYes\tOui" sets "yes" to "Yes" in the first document and to "Oui" in the
// second. Surplus columns are ignored, and documents without a column stay unchanged.
void addLineToDocs(std::vector<rapidjson::Document>* documents, const std::string& line,
                   int* counter) {
    if (!documents || !counter) {
        return;
    }
    // The views point into the line and are valid only during this call, so whatever is stored
    // below must be copied.
    std::vector<std::string_view> columns;
    std::string_view rest = line;
    for (size_t tab = rest.find('\t'); tab != std::string_view::npos; tab = rest.find('\t')) {
        columns.push_back(rest.substr(0, tab));
        rest.remove_prefix(tab + 1);
    }
    columns.push_back(rest);
    std::string key(columns.front());
    if (key.empty()) {
        // Numbering keeps lines without a key apart: with the counter at 4, two of them become
        // invalid_key_4 and invalid_key_5, and the counter ends at 6.
        key = "invalid_key_" + std::to_string(*counter);
        ++*counter;
    }
    for (size_t column = 1; column < columns.size() && column - 1 < documents->size(); ++column) {
        rapidjson::Document& document = (*documents)[column - 1];
        // A new document is a JSON null and must become an object before members can be searched
        // or added.
        if (!document.IsObject()) {
            document.SetObject();
        }
        auto& allocator = document.GetAllocator();
        // The text is copied with this document's own allocator, so it lives as long as the
        // document. An empty column is stored as an empty text.
        rapidjson::Value text(columns[column].data(),
                              static_cast<rapidjson::SizeType>(columns[column].size()), allocator);
        auto found =
            document.FindMember(rapidjson::Value(rapidjson::StringRef(key.data(), key.size())));
        if (found != document.MemberEnd()) {
            // A repeated key takes the latest text instead of adding a second member, which
            // FindMember would never reach.
            found->value = text;
        } else {
            document.AddMember(
                rapidjson::Value(key.data(), static_cast<rapidjson::SizeType>(key.size()),
                                 allocator),
                text, allocator);
        }
    }
}
