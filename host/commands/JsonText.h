#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace host {

// The kind of a JSON value in words: "a text", "an array", "true or false".
const char* describeJsonType(const rapidjson::Value& value);

// Where a byte of a text lies, as "line L, column C", both counted from 1.
std::string describePlace(std::string_view text, std::size_t offset);

// Why a text is no JSON, with where the parser stopped; empty when it parses.
std::string explainJsonError(const rapidjson::Document& document, std::string_view text);

}  // namespace host
