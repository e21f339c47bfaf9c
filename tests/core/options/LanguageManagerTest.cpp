/*
 * Drives LanguageManager through its static calls against JSON tables written for the test and a
 * recording Java side. The usual path is to write the tables, choose the platform language, call
 * preload(), then compare getTranslation() and the language list. The manager, the settings, the
 * file paths and the platform language are process-wide state, so the fixture sets them before a
 * test and puts them back afterwards. Device and station texts come in through two Java handlers
 * and take part in look-ups after loadFileWithExternalOrNot(true). The last test works on
 * addLineToDocs() alone and needs no fixture.
 */
#include "core/LanguageManager.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "core/ResultObject.h"
#include "core/SettingObject.h"
#include "platform/engine/Application.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/UserDefault.h"
#include "platform/java/RecordingJavaSide.h"

namespace {

// JNI descriptors, one and two String parameters with a String result. A handler is registered
// under its method name together with one of these.
constexpr std::string_view TEXT_TO_TEXT = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr std::string_view TWO_TEXTS_TO_TEXT =
    "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
// Tests write this setting directly to plant a stored choice and read it to see what the manager
// saved, so it has to equal the key the manager uses.
constexpr const char* LANGUAGE_CODE_KEY = "CODER_LANGUAGE_MANAGER_LANGUAGE_CODE";

// One expected look-up. The reason labels a failure, because many rows share a single assertion.
struct Lookup {
    const char* key;
    const char* text;
    const char* reason;
};

// An argument holding another type gives an empty text instead of throwing inside a handler.
std::string textOf(const java::JavaArgument& argument) {
    const auto* text = std::get_if<std::string>(&argument);
    return text ? *text : std::string();
}

// Assets and settings in a fresh folder, and a Java side whose device folders and shared
// folder are maps of file texts.
class LanguageManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() overwrites the six X characters in place, so the pattern is a mutable string
        // and root is taken from it after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "language_manager_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "assets");
        std::filesystem::create_directories(root / "writable");
        files = engine::FileUtils::getInstance();
        previousAssets = files->getAssetsPath();
        previousWritable = files->getWritablePath();
        files->setAssetsPath((root / "assets").string());
        files->setWritablePath((root / "writable").string());
        // Runs after the writable path has changed, so that settings come from the fresh folder
        // and not from the previous one.
        engine::UserDefault::getInstance()->reload();
        engine::Application::setCurrentLanguageCode("en");

        // Joins both arguments into the map key: folder "languages" and name "base.json" find
        // "languages/base.json".
        side.setHandler("readTextFromFolder", TWO_TEXTS_TO_TEXT, [this](auto arguments) {
            return java::JavaResult(
                findText(deviceFiles, textOf(arguments[0]) + "/" + textOf(arguments[1])));
        });
        side.setHandler("readTextFromSharing", TEXT_TO_TEXT, [this](auto arguments) {
            return java::JavaResult(findText(sharedFiles, textOf(arguments[0])));
        });
        java::setJavaSide(&side);
        // Drops whatever an earlier test loaded, so each test decides when loading happens by
        // calling preload().
        LanguageManager::resetForTesting();
    }

    // The Java side is detached here because it is a fixture member and dies with the fixture. The
    // paths go back before reload(), so later tests do not keep settings from the folder about to
    // be deleted.
    void TearDown() override {
        LanguageManager::resetForTesting();
        java::setJavaSide(nullptr);
        engine::Application::setCurrentLanguageCode("en");
        files->setAssetsPath(previousAssets);
        files->setWritablePath(previousWritable);
        engine::UserDefault::getInstance()->reload();
        // The error_code overload reports a failed removal without throwing, so a leftover folder
        // does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // A missing file reads as an empty text, which is how these handlers tell the manager that
    // nothing is there.
    static std::string findText(const std::map<std::string, std::string>& folder,
                                const std::string& name) {
        auto found = folder.find(name);
        return found == folder.end() ? std::string() : found->second;
    }

    void writeAsset(const std::string& path, const std::string& text) {
        const std::filesystem::path file = root / "assets" / path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // following preload() reads it. An existing file is replaced.
        std::ofstream(file) << text;
    }

    // Asset tables in English and French, with a file for each code the platform maps to.
    void writeSplitAssets() {
        writeAsset("languages/base.json", R"({"time_left": "Time left", "passed": "Passed"})");
        // Empty tables make these codes loadable while leaving their look-ups to the base table.
        for (const char* code : {"en", "zh-cn", "it", "de", "sp", "vi"}) {
            writeAsset(std::string("languages/") + code + ".json", "{}");
        }
        // "passed" is left out on purpose: in French it has to come from the base table.
        writeAsset("languages/fr.json", R"({"time_left": "Temps restant"})");
    }

    static void expectLookups(std::initializer_list<Lookup> lookups) {
        for (const Lookup& lookup : lookups) {
            SCOPED_TRACE(lookup.reason);
            EXPECT_EQ(LanguageManager::getTranslation(lookup.key), lookup.text);
        }
    }

    // Flattens the list to "code=name" texts in list order, so one comparison checks count, order
    // and content.
    static std::vector<std::string> languageCodes() {
        std::vector<std::string> codes;
        for (const LanguageObject* language : LanguageManager::getInstance()->languageObjects) {
            codes.push_back(language->code + "=" + language->name);
        }
        return codes;
    }

    std::filesystem::path root;
    engine::FileUtils* files = nullptr;
    std::string previousAssets;
    std::string previousWritable;
    // Registered by address in SetUp(), so it has to stay alive until TearDown() detaches it.
    java::RecordingJavaSide side;
    // Keyed by folder and name ("languages/base.json").
    std::map<std::string, std::string> deviceFiles;
    // Keyed by the bare file name, such as "language.txt", since the sharing handler receives a
    // single argument.
    std::map<std::string, std::string> sharedFiles;
};

// Each key sets up one step of the fallback. "passed" is "[N/A]" in French and so gives the base's
// "Passed", while "base_marked" is "[N/A]" in both and comes back as "[N/A]", because no further
// table follows the base.
TEST_F(LanguageManagerTest, SplitAssetTablesFallBackFromTheCodeTableToTheBase) {
    writeAsset("languages/base.json", R"({
        "time_left": "Time left", "passed": "Passed", "emptied": "Emptied in base",
        "MICTOP": "Top microphone", "number": 7, "base_marked": "[N/A]"})");
    writeAsset("languages/fr.json", R"({
        "time_left": "Temps restant", "passed": "[N/A]", "emptied": "",
        "mixed_case": "Casse mixte", "not_in_base": "[N/A]", "base_marked": "[N/A]"})");
    engine::Application::setCurrentLanguageCode("fr");
    LanguageManager::preload();

    EXPECT_EQ(LanguageManager::getLanguageCode(), "fr");
    expectLookups({
        {"time_left", "Temps restant", "the code's table comes first"},
        {"passed", "Passed", "[N/A] in the code's table takes the base text"},
        {"emptied", "Emptied in base", "an empty text in the code's table takes the base text"},
        {"Mixed_Case", "Casse mixte", "the lower-cased key"},
        {"mictop", "Top microphone", "the upper-cased key"},
        {"number", "number", "a member that is not a text is no translation"},
        {"not_in_base", "not_in_base", "[N/A] with no base text is no translation"},
        {"base_marked", "[N/A]", "the base table's last word is shown as it is"},
        {"missing", "missing", "a key without a translation yields the key"},
        {"", "", "the empty key"},
    });
}

// Here one file holds the texts of all codes, grouped by key. For "only_english" the French member
// is the number 5, so the English text is used. "NO_TEXT" has neither and gives "no_text", the
// entry's own name rather than the key asked for.
TEST_F(LanguageManagerTest, CombinedAssetTableServesWithoutABaseTable) {
    // Of the five countries, three are malformed: a numeric value, a bare text and a missing
    // value. They are skipped without spoiling the two good ones.
    writeAsset("files/language.json", R"({
        "country": [{"key": "en", "value": "English"}, {"key": "fr", "value": "Français"},
                    {"key": "de", "value": 3}, "de", {"key": "it"}],
        "language": {
            "time_left": {"en": "Time left", "fr": "Temps restant"},
            "only_english": {"en": "English only", "fr": 5},
            "no_text": {"de": "Nur Deutsch"},
            "plain": "not an entry"}})");
    engine::Application::setCurrentLanguageCode("fr");
    LanguageManager::preload();

    EXPECT_EQ(LanguageManager::getLanguageCode(), "fr");
    expectLookups({
        {"time_left", "Temps restant", "the current code's text"},
        {"TIME_LEFT", "Temps restant", "the lower-cased key"},
        {"only_english", "English only", "a code's member that is not a text gives English"},
        {"NO_TEXT", "no_text", "neither text: the name the entry was found under"},
        {"plain", "plain", "an entry that is not an object is no entry"},
        {"missing", "missing", "no entry"},
    });
    EXPECT_EQ(languageCodes(), (std::vector<std::string>{"en=English", "fr=Français"}));
}

TEST_F(LanguageManagerTest, CombinedTextThatFailsToLoadChangesNothing) {
    writeAsset("files/language.json", R"({"country": [{"key": "en", "value": "English"}],
        "language": {"time_left": {"en": "Time left"}}})");
    LanguageManager::preload();
    // Each text lists the country "xx", which would show up in the language list if countries were
    // taken over before the whole text was accepted. The last one is built as a std::string
    // because the trailing NUL has to be part of its length.
    const std::string texts[] = {
        R"({"country": [{"key": "xx", "value": "X"}]})",
        R"({"country": [{"key": "xx", "value": "X"}], "language": "not an object"})",
        R"({"country": [{"key": "xx", "value": "X"}], "language": {}} x)",
        std::string(R"({"country": [{"key": "xx", "value": "X"}], "language": {}})") + '\0',
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(LanguageManager::loadLanguageFromText(text, true));
        EXPECT_EQ(languageCodes(), std::vector<std::string>{"en=English"});
        expectLookups({{"time_left", "Time left", "the loaded table stays"}});
    }
}

// Device and asset tables stay loaded side by side. "time_left" shows the limit of the fallback:
// the device's "[N/A]" is returned although the assets hold "Time".
TEST_F(LanguageManagerTest, DeviceTablesWinKeyByKeyInExternalMode) {
    writeAsset("languages/base.json",
               R"({"shared": "Asset shared", "asset_only": "Asset only", "time_left": "Time"})");
    writeAsset("languages/en.json", "{}");
    writeAsset("languages/info.json", R"({"supported_languages": [{"key": "en", "value": "E"}]})");
    deviceFiles["languages/base.json"] = R"({"shared": "Device shared", "time_left": "[N/A]"})";
    deviceFiles["languages/en.json"] = R"({"device_code": "Device code text"})";
    deviceFiles["languages/info.json"] =
        R"({"supported_languages": [{"key": "en", "value": "English"}, {"key": "xx", "value": "X"}]})";
    LanguageManager::preload();
    // The device files already exist at this point, yet the list still comes from the assets,
    // since external mode is not on.
    EXPECT_EQ(languageCodes(), std::vector<std::string>{"en=E"});

    LanguageManager::loadFileWithExternalOrNot(true);

    expectLookups({
        {"shared", "Device shared", "a key in both takes the device text"},
        {"asset_only", "Asset only", "a key only in the assets is still found"},
        {"device_code", "Device code text", "the device's table of the current code"},
        {"time_left", "[N/A]", "a device name that matched ends the look-up"},
        {"missing", "missing", "no table has it"},
    });
    // The device list replaces the asset list as a whole: "E" becomes "English" and "xx" appears.
    EXPECT_EQ(languageCodes(), (std::vector<std::string>{"en=English", "xx=X"}));
}

TEST_F(LanguageManagerTest, OnlyExternalModeReadsTheStationText) {
    writeSplitAssets();
    sharedFiles["language.txt"] = R"({"language": {"time_left": {"en": "Station time"}}})";
    LanguageManager::preload();
    // Forgets the calls made so far, so the check below covers the switch to internal mode alone.
    side.clearCalls();

    LanguageManager::loadFileWithExternalOrNot(false);
    EXPECT_TRUE(side.getCalls().empty());
    expectLookups({{"time_left", "Time left", "the device side stays out of use"}});

    LanguageManager::loadFileWithExternalOrNot(true);
    expectLookups({
        {"time_left", "Station time", "no device folder: the station's combined text"},
        {"passed", "Passed", "a key the station lacks comes from the assets"},
    });
}

TEST_F(LanguageManagerTest, DeeplyNestedStationTextLeavesTheRestReadable) {
    writeSplitAssets();
    // A parser that recurses once per bracket would need 200000 nested calls here and could
    // exhaust the stack. The text is valid JSON, so "time_left" has to remain readable beside it.
    constexpr size_t DEPTH = 200000;
    sharedFiles["language.txt"] = R"({"language": {"time_left": {"en": "Station time"}, "deep": )" +
                                  std::string(DEPTH, '[') + std::string(DEPTH, ']') + "}}";
    LanguageManager::preload();
    LanguageManager::loadFileWithExternalOrNot(true);

    expectLookups({
        {"time_left", "Station time", "the rest of the text"},
        {"deep", "deep", "an entry that is not an object"},
    });
}

// An empty stored text stands for no choice. The stored "../de" breaks the rule for codes, so the
// platform's "fr" is used.
TEST_F(LanguageManagerTest, CodeComesFromTheStoredChoiceElseThePlatformLanguage) {
    struct Case {
        const char* platform;
        const char* stored;
        const char* code;
        const char* reason;
    };
    const Case cases[] = {
        {"zh", "", "zh-cn", "Chinese"},
        {"es", "", "sp", "Spanish has the app's own code"},
        {"fr", "", "fr", "French"},
        {"it", "", "it", "Italian"},
        {"de", "", "de", "German"},
        {"vi", "", "vi", "Vietnamese"},
        {"ja", "", "en", "any other language"},
        {"fr", "de", "de", "the stored choice wins"},
        {"fr", "../de", "fr", "a stored code that could not have been set is ignored"},
    };
    writeSplitAssets();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Without the reset, the code loaded for the previous case would carry over into this one.
        LanguageManager::resetForTesting();
        engine::UserDefault::getInstance()->setStringForKey(LANGUAGE_CODE_KEY, c.stored);
        engine::Application::setCurrentLanguageCode(c.platform);
        LanguageManager::preload();
        EXPECT_EQ(LanguageManager::getLanguageCode(), c.code);
    }
    // The platform's choice is stored across launches.
    engine::UserDefault::getInstance()->reload();
    // The last case stored "../de", so finding "fr" after the reload shows that the rejected
    // choice was overwritten on disk.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(LANGUAGE_CODE_KEY), "fr");
}

// A refused code has to leave both the current code and the stored one at "de"; an accepted one
// changes both. The lengths probe the limits: 2 and 16 characters pass, 1 and 17 do not.
TEST_F(LanguageManagerTest, SetLanguageCodeTakesOnlyCodesItCanUse) {
    struct Case {
        std::string code;
        bool isTaken;
        const char* reason;
    };
    const Case cases[] = {
        {"FR", true, "loads the lower-cased code's table and keeps the code as given"},
        {"abcdefghijklmnop", true, "16 characters"},
        {"zh-CN_2", true, "letters, digits, '-' and '_'"},
        {"", false, "empty"},
        {"e", false, "one character"},
        {"abcdefghijklmnopq", false, "17 characters"},
        {"../evil", false, "a path"},
        {"f r", false, "a blank"},
        {"\xC3\xA9", false, "a letter outside ASCII"},
        {"it", false, "no table for the code"},
    };
    writeAsset("languages/base.json", R"({"time_left": "Time left"})");
    writeAsset("languages/de.json", R"({"time_left": "Restzeit"})");
    writeAsset("languages/fr.json", R"({"time_left": "Temps restant"})");
    // Files that only the code rule keeps out.
    for (const Case& c : cases) {
        // With a table in place for each malformed code, a refusal cannot be due to a missing
        // file. "../evil" lands in the assets folder itself. "it" gets no table because that
        // absence is what its case tests.
        if (!c.isTaken && !c.code.empty() && c.code != "it") {
            writeAsset("languages/" + c.code + ".json", R"({"time_left": "Wrong file"})");
        }
    }
    // File names are in lower case because the table is looked up by the lower-cased code:
    // "zh-CN_2" reads zh-cn_2.json.
    writeAsset("languages/abcdefghijklmnop.json", "{}");
    writeAsset("languages/zh-cn_2.json", "{}");
    engine::Application::setCurrentLanguageCode("de");
    LanguageManager::preload();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Starts each case from a known code, so an earlier accepted one cannot pass for the
        // result.
        LanguageManager::setLanguageCode("de");
        LanguageManager::setLanguageCode(c.code);
        const std::string expected = c.isTaken ? c.code : "de";
        EXPECT_EQ(LanguageManager::getLanguageCode(), expected);
        EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(LANGUAGE_CODE_KEY), expected);
        EXPECT_NE(LanguageManager::getTranslation("time_left"), "Wrong file");
    }
    LanguageManager::setLanguageCode("FR");
    EXPECT_EQ(LanguageManager::getTranslation("time_left"), "Temps restant");
}

// Relies on getTranslation() returning the key itself when nothing is found: a result that differs
// from the key proves a text exists. Rows and groups with an empty key are skipped.
TEST_F(LanguageManagerTest, ShippedTablesNameEveryRowAndGroup) {
    files->setAssetsPath(SELFTEST_ASSETS_DIR);
    LanguageManager::preload();

    EXPECT_EQ(LanguageManager::getLanguageCode(), "en");
    EXPECT_EQ(languageCodes(), std::vector<std::string>{"en=English"});
    std::vector<std::string> keys;
    // Walks the enum by number with both ends included, so the row types have to stay contiguous
    // between these two.
    for (int type = SETTING_TYPE_LANGUAGE; type <= SETTING_TYPE_GET_UDID; ++type) {
        SettingObject* row = SettingObject::create(static_cast<ENUM_SETTING_TYPE>(type));
        ASSERT_NE(row, nullptr);
        keys.push_back(row->key);
        row->release();
    }
    for (int type = RESULT_TYPE_DISPLAY; type <= RESULT_TYPE_OTHERS; ++type) {
        ResultObject* group = ResultObject::create(static_cast<ENUM_RESULT_TYPE>(type));
        ASSERT_NE(group, nullptr);
        keys.push_back(group->key);
        group->release();
    }
    for (const std::string& key : keys) {
        if (!key.empty()) {
            SCOPED_TRACE(key);
            EXPECT_NE(LanguageManager::getTranslation(key), key);
        }
    }
}

// The first column is the key and column n after it goes to document n. The empty key takes the
// name "invalid_key_4" from the counter, which then moves to 5, and "dropped" has no third
// document to go to.
TEST(AddLineToDocsTest, SpreadsColumnsOverTheDocumentsAndNamesEmptyKeys) {
    std::vector<rapidjson::Document> documents(2);
    int counter = 4;
    addLineToDocs(&documents, "\tHello\tBonjour\tdropped", &counter);
    addLineToDocs(&documents, "time_left\tTime left", &counter);
    // Repeats a key: the new texts replace the old ones, so each document ends with two members.
    // The trailing tab counts as an empty second text.
    addLineToDocs(&documents, "time_left\tTime\t", &counter);

    EXPECT_EQ(counter, 5);
    ASSERT_TRUE(documents[0].IsObject());
    ASSERT_TRUE(documents[1].IsObject());
    EXPECT_STREQ(documents[0]["invalid_key_4"].GetString(), "Hello");
    EXPECT_STREQ(documents[1]["invalid_key_4"].GetString(), "Bonjour");
    EXPECT_STREQ(documents[0]["time_left"].GetString(), "Time");
    EXPECT_STREQ(documents[1]["time_left"].GetString(), "");
    EXPECT_EQ(documents[0].MemberCount(), 2u);
    EXPECT_EQ(documents[1].MemberCount(), 2u);
}

}  // namespace
