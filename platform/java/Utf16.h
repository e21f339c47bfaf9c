#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace java {

// UTF-8 to UTF-16 code units. Each maximal ill-formed subsequence (a stray continuation byte,
// a truncated, overlong or surrogate sequence, a code point above U+10FFFF) becomes one U+FFFD.
std::vector<uint16_t> utf16FromUtf8(std::string_view text);

// UTF-16 code units to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string utf8FromUtf16(std::span<const uint16_t> codeUnits);

}  // namespace java
