// The language files the station hands in. The input's sections: the shared folder's combined
// "language.txt", the device folder's "base.json", "en.json" (the current code's) and
// "info.json", then a language code to take.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/LanguageManager.h"
#include "core/LanguageObject.h"
#include "fuzz/support/FuzzApp.h"

namespace {

constexpr const char* DEVICE_FOLDER = "languages";

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Returns copies of the codes, in list order, rather than the language objects, so that a list
// taken before a load can still be compared once the load has run.
std::vector<std::string> languageCodes() {
    std::vector<std::string> codes;
    for (const LanguageObject* language : LanguageManager::getInstance()->languageObjects) {
        codes.push_back(language->code);
    }
    return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    fuzz::FuzzApp& app = fuzz::FuzzApp::get();
    app.reset();
    std::string_view rest(reinterpret_cast<const char*>(bytes), size);
    const std::string combined = fuzz::takeSection(rest);
    const std::filesystem::path folder = app.getRoot() / DEVICE_FOLDER;
    // Starts from an empty folder, so that nothing an earlier input left in it is read with this
    // one.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The names stand in the order of the input's sections. A missing section still makes its
    // file, with no text in it.
    for (const char* name : {"base.json", "en.json", "info.json"}) {
        writeFile(folder / name, fuzz::takeSection(rest));
    }
    const std::string code = fuzz::takeSection(rest);

    // A load that fails changes nothing.
    const std::vector<std::string> codesBefore = languageCodes();
    // The codes are compared only when the load returns false, since a load that succeeds may
    // change them. A different order counts as a change too.
    if (!LanguageManager::loadLanguageFromText(combined, false) && languageCodes() != codesBefore) {
        fuzz::fail("a failed load replaced the language list", combined);
    }
    // The same text now goes in through the shared folder, as a file.
    app.writeShared("language.txt", combined);
    LanguageManager::loadFileWithExternalOrNot(true);
    LanguageManager::setLanguageCode(code);
    // The code doubles as a key, so that a lookup also meets arbitrary text; the translations
    // themselves are dropped.
    for (const std::string& key : {std::string("done"), std::string("error"), code}) {
        LanguageManager::getTranslation(key);
    }
    LanguageManager::getFontPath(LanguageManager::FONT_TYPE_BOLD, code);
    return 0;
}
