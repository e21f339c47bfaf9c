#pragma once

#include <string>

// Posts the result JSON to the submission address unless the device charges or a post is
// already pending, and reports through _callbackSubmitResult: (true, false) once the service
// accepted it; (false, false) when the post failed or was refused, after which a message box
// offers a retry, and when the user gave up; (false, true) when the user chose to retry.
void checkToSubmitResult(const std::string& body);
