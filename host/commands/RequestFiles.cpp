/*
 * Tells an operator why request files that were found still gave no check. The entry function
 * walks the request names in search order, asks the caller's reader for each text and passes over
 * a name without a file. The name decides the explanation: two names are looked at as JSON, the
 * rest as plain text. Both explanations end in NO_CHECK when the form of the text shows no cause.
 */
#include "host/commands/RequestFiles.h"

#include <algorithm>

#include <rapidjson/document.h>

#include "host/commands/JsonText.h"
#include "json/OutsideJson.h"

namespace host {

namespace {

constexpr std::string_view FUNCTION_LIST_NAME = "functionList.json";
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr char ENTRY_END = ';';
constexpr const char* NO_CHECK =
    "gives no check: its entries set options only, or ask for cameras or microphones that the "
    "profile does not list";

// The array of entries that a JSON request file is read for; null for the text files.
const char* getEntriesMember(std::string_view name) {
    if (name == "request.json") {
        return "requests";
    }
    if (name == FUNCTION_LIST_NAME) {
        return "list_func";
    }
    return nullptr;
}

std::string explainText(const std::string& text) {
    // One ";" anywhere is enough: the text ";" alone already counts as having an entry and gets
    // NO_CHECK.
    if (text.find(ENTRY_END) == std::string::npos) {
        return "has no entry (each entry ends with \";\")";
    }
    return NO_CHECK;
}

std::string explainJson(const std::string& text, const char* entriesMember) {
    if (text.find('\0') != std::string::npos) {
        return "is not JSON: it holds a NUL byte";
    }
    // Tested before the parse, so that the operator reads of the mark itself and not of a syntax
    // error at the first byte.
    if (text.starts_with(BYTE_ORDER_MARK)) {
        return "is not JSON: it begins with a byte-order mark";
    }
    rapidjson::Document document;
    // The NUL bytes are ruled out above, so a failed parse has its error.
    if (!outsidejson::parse(text, document)) {
        return "is not JSON (" + explainJsonError(document, text) + ")";
    }
    if (!document.IsObject()) {
        return "holds JSON that is not an object";
    }
    // FindMember may be called on an object only, so this must stay below the IsObject test.
    const auto entries = document.FindMember(entriesMember);
    if (entries == document.MemberEnd() || !entries->value.IsArray()) {
        return std::string("has no \"") + entriesMember + "\" array";
    }
    return NO_CHECK;
}

std::string explainRequestFile(std::string_view name, const std::string& text) {
    if (text.empty()) {
        return "is empty";
    }
    const char* entriesMember = getEntriesMember(name);
    if (!entriesMember) {
        return explainText(text);
    }
    std::string reason = explainJson(text, entriesMember);
    // Such a file gets two reasons. {"list_func": 1} gives: has no "list_func" array; read as a
    // text request, it has no entry (each entry ends with ";").
    if (name == FUNCTION_LIST_NAME) {
        // The search's last step takes a function list that holds a text request.
        reason += "; read as a text request, it " + explainText(text);
    }
    return reason;
}

}  // namespace

bool isRequestFileName(std::string_view name) {
    return std::find(REQUEST_FILE_NAMES.begin(), REQUEST_FILE_NAMES.end(), name) !=
           REQUEST_FILE_NAMES.end();
}

std::vector<std::string> explainEmptyRequest(const RequestFileReader& readRequestFile) {
    std::vector<std::string> lines;
    for (std::string_view name : REQUEST_FILE_NAMES) {
        const std::optional<std::string> text = readRequestFile(std::string(name));
        if (text) {
            lines.push_back(std::string(name) + ": " + explainRequestFile(name, *text));
        }
    }
    return lines;
}

}  // namespace host
