/*
 * Puts JSON types, byte offsets and parser errors into words for messages to the operator, the
 * last by joining the parser's text with the place it stopped at.
 */
#include "host/commands/JsonText.h"

#include <rapidjson/error/en.h>

namespace host {

const char* describeJsonType(const rapidjson::Value& value) {
    switch (value.GetType()) {
        case rapidjson::kNullType:
            return "null";
        case rapidjson::kFalseType:
        case rapidjson::kTrueType:
            return "true or false";
        case rapidjson::kObjectType:
            return "an object";
        case rapidjson::kArrayType:
            return "an array";
        case rapidjson::kStringType:
            return "a text";
        case rapidjson::kNumberType:
            return "a number";
    }
    return "a value";
}

std::string describePlace(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t index = 0; index < offset && index < text.size(); ++index) {
        if (text[index] == '\n') {
            ++line;
            lineStart = index + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

std::string explainJsonError(const rapidjson::Document& document, std::string_view text) {
    if (!document.HasParseError()) {
        return {};
    }
    std::string message = rapidjson::GetParseError_En(document.GetParseError());
    // The full stop goes, because the place is added to the same sentence.
    if (message.ends_with('.')) {
        message.pop_back();
    }
    return message + " at " + describePlace(text, document.GetErrorOffset());
}

}  // namespace host
