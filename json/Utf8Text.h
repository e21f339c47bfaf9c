#pragma once

#include <string>
#include <string_view>

namespace utf8text {

// The text with each byte that belongs to no well-formed UTF-8 sequence replaced by U+FFFD, one
// replacement per byte; valid text comes back as it is. Outside texts (a station's request, a
// service's answer) need not be UTF-8, and what is written from them must be.
std::string toValidUtf8(std::string_view text);

}  // namespace utf8text
