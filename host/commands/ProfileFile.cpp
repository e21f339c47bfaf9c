#include "host/commands/ProfileFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include <rapidjson/document.h>

#include "host/commands/JsonText.h"

namespace host {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The file's bytes, or none with the system's reason in `error`.
std::optional<std::string> readBytes(const std::string& path, std::string& error) {
    std::error_code code;
    if (fs::is_directory(path, code)) {
        error = std::strerror(EISDIR);
        return std::nullopt;
    }
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        text.append(buffer, count);
    }
    if (std::ferror(file.get())) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    return text;
}

// The members whose type the profile's header settles, when they are of another.
void warnOfTypes(const rapidjson::Value& root, std::vector<std::string>& warnings) {
    const auto warn = [&](const char* name, const rapidjson::Value& value, const char* wanted) {
        warnings.push_back("\"" + std::string(name) + "\" is " + describeJsonType(value) +
                           ", not " + wanted +
                           "; the reader passes it over and the default stands");
    };
    for (const device::ProfileFlag& flag : device::getQueryFlags()) {
        const auto member =
            root.FindMember(rapidjson::StringRef(flag.name.data(), flag.name.size()));
        if (member != root.MemberEnd() && !member->value.IsBool()) {
            warn(member->name.GetString(), member->value, "true or false");
        }
    }
    for (const char* list : {"cameras", "microphones"}) {
        const auto member = root.FindMember(list);
        if (member != root.MemberEnd() && !member->value.IsArray()) {
            warn(list, member->value, "an array");
        }
    }
    const auto sensors = root.FindMember("sensors");
    if (sensors != root.MemberEnd() && !sensors->value.IsObject()) {
        warn("sensors", sensors->value, "an object");
    }
}

}  // namespace

ProfileFile readProfileFile(const std::string& path) {
    ProfileFile result;
    std::string reason;
    const std::optional<std::string> text = readBytes(path, reason);
    if (!text) {
        result.error = "cannot read the device profile " + path + ": " + reason;
        return result;
    }
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text->data(), text->size());
    if (document.HasParseError()) {
        result.error =
            "the device profile " + path + " is not JSON: " + explainJsonError(document, *text);
        return result;
    }
    if (!document.IsObject()) {
        result.error = "the device profile " + path + " holds " + describeJsonType(document) +
                       ", not a JSON object";
        return result;
    }
    warnOfTypes(document, result.warnings);
    result.profile = device::loadDeviceProfile(path);
    if (!result.profile) {
        result.error = "cannot read the device profile " + path;
    }
    return result;
}

}  // namespace host
