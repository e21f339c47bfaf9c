#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host {

// What the app's reading of one request text gives, in a form that compares: the checks with
// every field, and the request-wide settings.
using RequestReading = std::function<std::string(const std::string& text)>;

// The request file that the intake read, and how it read it.
struct ReadRequest {
    std::string name;
    std::string text;
    // The app's request mode: 1 a text request, 2 a JSON request, 3 a function list.
    int requestMode = 0;
    // A text request's head and a JSON request's "language" count only in external mode.
    bool isLanguageRead = false;
    // The keys of the checks the request made that name no check.
    std::vector<std::string> unknownKeys;
    // The keys of every check the request made.
    std::vector<std::string> checkKeys;
};

// One line per thing in the request that the app passes over or replaces by a default: keys
// and members it does not know, options it ignores, values of the wrong type or out of range.
// Each line names the entry (counted from 1) and the text as written. Whether an entry's
// option counts is asked of the app itself: through `readRequest`, the request with that option
// changed must read differently. The request is never changed.
std::vector<std::string> findRequestWarnings(const ReadRequest& request,
                                             const RequestReading& readRequest);

}  // namespace host
