#pragma once

#include <string>
#include <vector>

namespace http {

// One POST to send.
struct HttpRequest {
    std::string url;  // Only http and https addresses are sent.
    // Header lines exactly as they go out, "Name:value" ("Content-Type:application/json").
    std::vector<std::string> headers;
    std::string body;  // Bytes, not necessarily text.
};

}  // namespace http
