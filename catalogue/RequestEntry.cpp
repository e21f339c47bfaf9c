/*
 * Cuts one text item at its colons, so that "wifi:net::pw" gives the key "wifi", the value
 * "net::pw" and the parts "net", "" and "pw".
 */
#include "catalogue/RequestEntry.h"

#include <cstddef>

RequestEntry RequestEntry::fromText(std::string_view text) {
    RequestEntry entry;
    const std::size_t colon = text.find(':');
    // Without a colon, substr takes npos as its length and the whole text becomes the key.
    entry.key = std::string(text.substr(0, colon));
    entry.title = entry.key;
    if (colon == std::string_view::npos) {
        return entry;
    }
    std::string_view value = text.substr(colon + 1);
    entry.value = std::string(value);
    while (true) {
        const std::size_t next = value.find(':');
        entry.parts.emplace_back(value.substr(0, next));
        if (next == std::string_view::npos) {
            return entry;
        }
        value.remove_prefix(next + 1);
    }
}
