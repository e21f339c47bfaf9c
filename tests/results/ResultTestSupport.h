#pragma once

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "platform/http/HttpResponse.h"

// What the tests of the results share beyond the test support library: the top bar's images,
// the result service's answers and the local time that result times are written in.
namespace test {

// The top bar's back and share tap areas show these.
inline constexpr const char* BACK_IMAGE = "images/btns/btn_result_back.png";
inline constexpr const char* SHARE_IMAGE = "images/btns/btn_result_share2.png";

// An exchange with the result service that ended with this status and body.
inline http::HttpResponse answer(int status, std::string body) {
    http::HttpResponse response;
    response.hasSucceeded = true;
    response.statusCode = status;
    response.body = std::move(body);
    return response;
}

// An exchange that ended without an answer.
inline http::HttpResponse failure() {
    http::HttpResponse response;
    response.errorText = "Could not connect";
    return response;
}

// Local time for the rest of the process, as the TZ variable names it.
inline void setTimeZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
}

}  // namespace test
