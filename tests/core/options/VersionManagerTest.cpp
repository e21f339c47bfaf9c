#include "core/VersionManager.h"

#include <gtest/gtest.h>

#include "platform/java/RecordingJavaSide.h"

namespace {

constexpr std::string_view NOTHING_TO_TEXT = "()Ljava/lang/String;";

// The version is taken once per process, so this is the only test that asks for it.
TEST(VersionManagerTest, JoinsVersionAndBuildOnceAndKeepsThem) {
    java::RecordingJavaSide side;
    java::setJavaSide(&side);
    side.setAnswer("getAppVersion", NOTHING_TO_TEXT, std::string("3.10"));
    side.setAnswer("getAppBuild", NOTHING_TO_TEXT, std::string("42"));

    ASSERT_NE(VersionManager::getInstance(), nullptr);
    EXPECT_EQ(VersionManager::getInstance()->versionText, "3.10.42");

    side.setAnswer("getAppVersion", NOTHING_TO_TEXT, std::string("4.0"));
    side.setAnswer("getAppBuild", NOTHING_TO_TEXT, std::string("1"));
    EXPECT_EQ(VersionManager::getInstance()->versionText, "3.10.42");
    java::setJavaSide(nullptr);
}

}  // namespace
