#pragma once

#include <string_view>

namespace engine {

// The platform log, which on a phone is the system log. Here it is the standard error stream,
// and debug lines show only once a program asks for them, as a log reader's filter would.
// Main thread only.
void logDebug(std::string_view tag, std::string_view text);

void setDebugLogShown(bool isShown);

}  // namespace engine
