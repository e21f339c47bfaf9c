#include "platform/engine/PlatformLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Debug lines stay out of the standard error stream until a program asks for them.
TEST(PlatformLogTest, DebugLinesShowOnlyWhenAskedFor) {
    testing::internal::CaptureStderr();
    engine::logDebug("main", "hidden");
    engine::setDebugLogShown(true);
    engine::logDebug("main", "shown");
    engine::setDebugLogShown(false);
    engine::logDebug("main", "hidden again");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "D/main: shown\n");
}

}  // namespace
