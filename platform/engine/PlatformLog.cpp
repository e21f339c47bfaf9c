/*
 * Writes tagged debug lines to standard error while a flag, off at start, is set.
 */
#include "platform/engine/PlatformLog.h"

#include <cstdio>

namespace engine {

namespace {

bool isDebugLogShown = false;

}  // namespace

void logDebug(std::string_view tag, std::string_view text) {
    if (isDebugLogShown) {
        // The precision arguments bound the reads, since a view need not be null-terminated.
        std::fprintf(stderr, "D/%.*s: %.*s\n", static_cast<int>(tag.size()), tag.data(),
                     static_cast<int>(text.size()), text.data());
    }
}

void setDebugLogShown(bool isShown) {
    isDebugLogShown = isShown;
}

}  // namespace engine
