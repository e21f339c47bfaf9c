#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

// Readers of the texts that a station request carries. A request is outside input: nothing here
// depends on the C locale, overflows or accepts "nan" and "inf".
namespace requesttext {

// Lower-cases ASCII A-Z only; every other byte, UTF-8 included, stays as it is.
std::string toLowerAscii(std::string_view text);

// The integer that the text begins with, read as atoi reads it: leading blanks and one sign
// allowed, then the leading decimal digits. A text without digits gives 0; a value beyond the
// int range gives the nearer bound.
[[nodiscard]] int parseInt(std::string_view text);

// The decimal number that the text begins with, read as atof reads it (leading blanks, a sign,
// digits with an optional fraction and exponent; no hexadecimal form, so "0x10" gives 0). Empty
// when the text does not begin with a number, when it begins with "nan" or "inf", and when the
// number is too large for a double; one too small for a double gives 0.
[[nodiscard]] std::optional<double> parseFloat(std::string_view text);

// The number parseFloat reads, truncated toward zero to an int. A number beyond the int range,
// however large, gives the nearer bound; a text that is no number, "nan" and "inf" included,
// gives 0.
[[nodiscard]] int parseFloatAsInt(std::string_view text);

// True for a name that stays inside the folder it is looked up in: not empty, no "/", "\\" or
// NUL, no "..", and no leading ".".
[[nodiscard]] bool isPlainFileName(std::string_view name);

// The number to dial: spaces, "-", "(" and ")" dropped, then an optional leading "+" followed by
// at least one digit. Empty when the text is not such a number.
[[nodiscard]] std::string cleanPhoneNumber(std::string_view text);

// Parses a text that holds one JSON object and nothing else but blanks and line breaks after
// it. False for any other text, the document then holding no usable value.
[[nodiscard]] bool parseJsonObject(std::string_view text, rapidjson::Document& document);

// The text of the object's first member of that name, when it is a string; empty otherwise.
[[nodiscard]] std::optional<std::string> getStringMember(const rapidjson::Value& object,
                                                         std::string_view name);

}  // namespace requesttext
