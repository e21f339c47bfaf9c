#pragma once

#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "json/Utf8Text.h"

// The one way outside JSON is read and written back. The parse is iterative and a value is
// written back without recursion, so no nesting, however deep, runs out of stack; every text
// written is valid UTF-8, whatever bytes the input held.
namespace outsidejson {

// Parses the whole text. False for malformed JSON, which includes a text that holds a NUL byte
// (the parser would take it as the text's end and ignore what follows); the document then holds
// no usable value. A leading byte-order mark is skipped.
[[nodiscard]] bool parse(std::string_view text, rapidjson::Document& document);

// Parses the whole text in place: each string of the document then lies inside `text`, which
// must outlive it, so that a string's place in the text is known. False as parse() gives it,
// and also for a leading byte-order mark.
[[nodiscard]] bool parseInPlace(std::string& text, rapidjson::Document& document);

// The value as compact JSON text; a number that is not finite is written as null.
std::string write(const rapidjson::Value& value);

// A text written as a JSON string, or as a member name, valid UTF-8 first.
template <typename JsonWriter>
void writeString(JsonWriter& writer, std::string_view text) {
    const std::string valid = utf8text::toValidUtf8(text);
    writer.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()), true);
}

template <typename JsonWriter>
void writeKey(JsonWriter& writer, std::string_view text) {
    const std::string valid = utf8text::toValidUtf8(text);
    writer.Key(valid.data(), static_cast<rapidjson::SizeType>(valid.size()), true);
}

}  // namespace outsidejson
