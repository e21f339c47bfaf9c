#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>

#include "core/LanguageObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVector.h"

// Every text the user sees, by translation key, in the current language. The app's assets
// always give tables; in external mode the device gives more, which win key by key. A split
// table maps keys to texts; a combined table maps keys to objects of texts by language code.
// Made at start-up and never destroyed; main thread only.
class LanguageManager : public engine::Ref {
public:
    // Any value other than FONT_TYPE_BOLD counts as regular.
    enum FontType { FONT_TYPE_BOLD = 0, FONT_TYPE_REGULAR = 1 };

    // Null only when the first call cannot allocate the object.
    static LanguageManager* getInstance();
    // Makes the instance and loads the asset tables.
    static void preload();

    // Loading. Every load reports failure as false and leaves the tables it did not reach as
    // they were.
    //
    // The asset tables: "languages/base.json" with the current code's file and the language
    // list of "languages/info.json", else the combined "files/language.json".
    void loadFileWithDefault();
    // With external set, the device tables: the device folder "languages" when its "base.json"
    // loads, else the shared folder's combined "language.txt". Without it, nothing.
    static void loadFileWithExternalOrNot(bool external);
    // One split table, from an asset path or from a file of the device folder "languages".
    static bool loadLanguageCodeFileFromApp(const std::string& path, rapidjson::Document& document);
    static bool loadLanguageCodeFileFromDevice(const std::string& name,
                                               rapidjson::Document& document);
    // One combined text, from an asset path or from a file of the shared folder.
    static bool loadFileFromApp(const std::string& path);
    static bool loadFileFromDevice(const std::string& name);
    // Takes the language list of a combined text, when it has one, and its table of texts.
    static bool loadLanguageFromText(const std::string& json, bool fromApp);

    // Look-up. The text of a key, tried as given, lower-cased and upper-cased; the key itself
    // when no table has it.
    static std::string getTranslation(const std::string& key);

    // The language code.
    //
    // The current code: the chosen one, else the stored one, else the platform language's;
    // empty when none of them could be set.
    static std::string getLanguageCode();
    // Takes a code whose table of the side in use loads, and stores it. A code that is not 2 to
    // 16 ASCII letters, digits, "-" and "_", or whose table does not load, is refused.
    static void setLanguageCode(const std::string& code);
    static void loadSystemLanguageCode();
    // A font file for a language; an empty code means the current one.
    static std::string getFontPath(FontType type, const std::string& code);

    // Returns the translations to their state before the first load.
    static void resetForTesting();

    // The languages that the user can choose, one reference each.
    engine::RefVector<LanguageObject> languageObjects;

private:
    LanguageManager() = default;
    void readInfoText(const std::string& text);
    // Replaces the list with the entries of the root's array `member`, when it has one.
    void readLanguageList(const rapidjson::Value& root, std::string_view member);

    // A table that was never loaded is a JSON null.
    rapidjson::Document appLanguageTable;
    rapidjson::Document deviceLanguageTable;
    rapidjson::Document appBaseTable;
    rapidjson::Document appCodeTable;
    rapidjson::Document deviceBaseTable;
    rapidjson::Document deviceCodeTable;

    static inline LanguageManager* _instance = nullptr;
    // As it was given, not lower-cased.
    static inline std::string _languageCode;
    // The asset side uses its split tables.
    static inline bool _isLanguageCodeDefaultUsing = false;
    // The device side uses its split tables.
    static inline bool _isLanguageCodeExternalUsing = false;
    // The device side is in use at all.
    static inline bool _isExternalUsing = false;
};

// Splits one line of a TAB-separated sheet: the first column is the key, and column n + 1 goes
// under that key into documents[n]; columns past the documents are dropped. An empty key
// becomes "invalid_key_" and the counter, which then goes up by one.
void addLineToDocs(std::vector<rapidjson::Document>* documents, const std::string& line,
                   int* counter);
