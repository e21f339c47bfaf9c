/*
 * Checks a link's characters first, then that something follows the first separator, then the
 * scheme in lower case.
 */
#include "native/WebLink.h"

#include <algorithm>
#include <string>

bool isWebLink(std::string_view link) {
    if (std::any_of(link.begin(), link.end(), [](char c) {
            // Where char is signed, bytes from 0x80 up would be negative and count as blanks
            // without the cast.
            const auto byte = static_cast<unsigned char>(c);
            return byte <= ' ' || byte == 0x7f;
        })) {
        return false;
    }
    constexpr std::string_view SEPARATOR = "://";
    const size_t schemeEnd = link.find(SEPARATOR);
    if (schemeEnd == std::string_view::npos || schemeEnd + SEPARATOR.size() == link.size()) {
        return false;
    }
    std::string scheme(link.substr(0, schemeEnd));
    for (char& c : scheme) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return scheme == "http" || scheme == "https";
}
