/*
 * Holds settings as strings in memory, read from the file on first use and written back as a whole
 * by `flush`. The setters change memory alone, so whatever was not flushed is lost on `reload` or
 * exit. The integer and bool accessors convert to and from the same strings.
 */
#include "platform/engine/UserDefault.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/engine/FileUtils.h"

namespace engine {
namespace {

// One setting a line: the key and the value, each with "\\", tab and newline escaped,
// separated by a tab.
std::string escape(const std::string& text) {
    std::string escaped;
    for (char character : text) {
        // No raw tab or newline survives, which lets the loader split at line ends and at the
        // first tab. Doubling the backslash keeps a literal backslash followed by t from being
        // read back as a tab.
        switch (character) {
            case '\\': escaped += "\\\\"; break;
            case '\t': escaped += "\\t"; break;
            case '\n': escaped += "\\n"; break;
            default: escaped += character;
        }
    }
    return escaped;
}

std::string unescape(const std::string& text) {
    std::string plain;
    for (size_t index = 0; index < text.size(); ++index) {
        // A backslash at the very end has nothing to escape and is kept as it is. Before
        // characters other than t and n it is dropped, which also turns a doubled one back into
        // one.
        if (text[index] == '\\' && index + 1 < text.size()) {
            const char next = text[++index];
            plain += next == 't' ? '\t' : next == 'n' ? '\n' : next;
        } else {
            plain += text[index];
        }
    }
    return plain;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    // Never deleted, so it stays usable while other static objects are being destroyed.
    static UserDefault* userDefault = new UserDefault();
    return userDefault;
}

std::string UserDefault::filePath() const {
    return FileUtils::getInstance()->getWritablePath() + FILE_NAME;
}

void UserDefault::loadIfNeeded() {
    if (loaded) {
        return;
    }
    // Set before reading, so a missing file means empty settings and is not looked for again until
    // `reload`.
    loaded = true;
    values.clear();
    std::ifstream file(filePath());
    std::string line;
    while (std::getline(file, line)) {
        const size_t separator = line.find('\t');
        // Lines without a tab are skipped; if a key is repeated, the last line wins.
        if (separator != std::string::npos) {
            values[unescape(line.substr(0, separator))] = unescape(line.substr(separator + 1));
        }
    }
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& fallback) {
    loadIfNeeded();
    auto found = values.find(key);
    return found == values.end() ? fallback : found->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    // Loading first matters: a later load would clear the map and lose this value.
    loadIfNeeded();
    values[key] = value;
}

int UserDefault::getIntegerForKey(const std::string& key, int fallback) {
    loadIfNeeded();
    auto found = values.find(key);
    if (found == values.end()) {
        return fallback;
    }
    int value = 0;
    const std::string& text = found->second;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int: "12" gives 12, while "12px", an empty
    // value or 99999999999 gives the fallback.
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    setStringForKey(key, std::to_string(value));
}

bool UserDefault::getBoolForKey(const std::string& key, bool fallback) {
    const std::string value = getStringForKey(key);
    // An empty stored value counts as missing; other text than "true", even "1", is false.
    return value.empty() ? fallback : value == "true";
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setStringForKey(key, value ? "true" : "false");
}

void UserDefault::flush() {
    // Opening the file below empties it, so settings not yet read must be in memory first.
    loadIfNeeded();
    ++flushCount;
    std::ofstream file(filePath(), std::ios::trunc);
    for (const auto& [key, value] : values) {
        file << escape(key) << '\t' << escape(value) << '\n';
    }
}

void UserDefault::reload() {
    loaded = false;
    values.clear();
}

}  // namespace engine
