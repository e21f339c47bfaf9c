#pragma once

#include <string>

namespace http {

// The answer to one request.
struct HttpResponse {
    // The exchange completed and a whole answer arrived, whatever its status. When false,
    // statusCode is 0, body is empty and errorText says why.
    bool hasSucceeded = false;
    int statusCode = 0;  // The HTTP status, never followed when it is a redirect.
    std::string body;    // Bytes, not necessarily text.
    std::string errorText;
};

}  // namespace http
