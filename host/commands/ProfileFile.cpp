/*
 * Reads a device profile file in two passes over the same text, one for the phone and one for the
 * simulated user's answers, and returns both or neither. The text is checked for faults first, and
 * a later step runs only while no fault is known, so the caller gets the first one, prefixed with
 * the file's path.
 */
#include "host/commands/ProfileFile.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <utility>

#include "catalogue/RequestText.h"
#include "host/commands/FileText.h"
#include "json/OutsideJson.h"

namespace host {

namespace {

constexpr const char* USER_MEMBER = "user";

// The words are compared exactly, so "Pass" is refused; the check keys, in contrast, are
// lower-cased.
constexpr std::pair<const char*, UserAnswer> ANSWER_WORDS[] = {
    {"pass", UserAnswer::PASS},
    {"fail", UserAnswer::FAIL},
    {"none", UserAnswer::NONE},
};

// The answers of the "user" member of a profile that parses; `error` names the one at fault.
std::optional<UserAnswers> readAnswers(const std::string& text, std::string& error) {
    rapidjson::Document document;
    UserAnswers answers;
    // No error here: the caller reports faults of the text itself beforehand. FindMember below
    // needs an object at the top, which also rests on that earlier check.
    if (!outsidejson::parse(text, document)) {
        return answers;
    }
    const auto user = document.FindMember(USER_MEMBER);
    if (user == document.MemberEnd()) {
        return answers;
    }
    if (!user->value.IsObject()) {
        error = "\"user\" must be an object of answers by check key";
        return std::nullopt;
    }
    for (const auto& entry : user->value.GetObject()) {
        const std::string key(entry.name.GetString(), entry.name.GetStringLength());
        // A value that is no string becomes the empty word, which matches no answer and is refused
        // below like a misspelt one.
        const std::string word = entry.value.IsString() ? std::string(entry.value.GetString(),
                                                                      entry.value.GetStringLength())
                                                        : std::string();
        bool isKnown = false;
        for (const auto& [name, answer] : ANSWER_WORDS) {
            if (word == name) {
                // Keys that differ only in case share one entry, and the later one wins: "WiFi":
                // "pass" followed by "wifi": "fail" leaves "fail".
                answers[requesttext::toLowerAscii(key)] = answer;
                isKnown = true;
            }
        }
        if (!isKnown) {
            error = "\"user\".\"" + key + "\" must be \"pass\", \"fail\" or \"none\"";
            return std::nullopt;
        }
    }
    return answers;
}

}  // namespace

std::optional<HostProfile> loadHostProfile(const std::string& path, std::string& error,
                                           std::vector<std::string>& warnings) {
    std::string reason;
    const std::optional<std::string> bytes = readFileText(path, reason);
    if (!bytes) {
        error = "cannot read the device profile " + path + ": " + reason;
        return std::nullopt;
    }
    const std::string& text = *bytes;
    std::vector<std::string> unknown;
    std::string fault = device::findProfileFault(text, unknown);
    std::optional<UserAnswers> answers;
    if (fault.empty()) {
        answers = readAnswers(text, fault);
    }
    std::optional<device::DeviceProfile> phone;
    if (fault.empty()) {
        phone = device::readDeviceProfile(text, std::filesystem::path(path).parent_path());
    }
    // An empty `fault` at this point means that the text passed both checks and still gave no
    // phone.
    if (!phone) {
        error = "cannot read the device profile " + path + ": " +
                (fault.empty() ? "it does not hold a profile" : fault);
        return std::nullopt;
    }
    for (const std::string& name : unknown) {
        // "user" is the host's own member, read by readAnswers, so it gets no warning even when
        // the device side does not know it.
        if (name != USER_MEMBER) {
            warnings.push_back("the device profile " + path + " has no member \"" + name +
                               "\"; it is read past");
        }
    }
    // `answers` is set whenever `phone` is: readAnswers fills `fault` each time it returns none,
    // and the phone is then not read.
    return HostProfile{std::move(*phone), std::move(*answers)};
}

}  // namespace host
