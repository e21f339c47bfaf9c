#pragma once

// What the result screen and the submission both post to and read back from the result service.
namespace resultservice {

// Joined to the service's address, the path that takes a result JSON.
inline constexpr const char* SUBMIT_PATH = "/phoneapi/add";

// The HTTP statuses of success, the only ones whose answer can accept a post.
inline constexpr int FIRST_SUCCESS_STATUS = 200;
inline constexpr int LAST_SUCCESS_STATUS = 299;

constexpr bool isSuccessStatus(int statusCode) {
    return statusCode >= FIRST_SUCCESS_STATUS && statusCode <= LAST_SUCCESS_STATUS;
}

}  // namespace resultservice
