#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One element of a request's list, as its reader cut it out: a ";"-ended item of a text request,
// one element of "list_func" or of "requests".
struct RequestEntry {
    // A text request's entry: `text` is one item without its ";". The key is everything before
    // the first ":", the title is the key, the seconds are 60, and the value after that ":" is
    // cut at every ":" into the parts, empty parts kept. Nothing is trimmed.
    static RequestEntry fromText(std::string_view text);

    // As written; every comparison lower-cases a copy.
    std::string key;
    std::string title;
    int seconds = 60;
    // In order, case as written. JSON readers: the strings of the entry's array.
    std::vector<std::string> parts;
    // Text requests only: everything after the entry's first ":". Absent for a text entry
    // without ":" and for every JSON entry; its presence selects the text form of the options.
    std::optional<std::string> value;
};
