/*
 * Checks that stored values survive a reload once flushed and that unusable ones give a fallback.
 * The store is a single shared object, so each test points it at an empty folder and reloads it
 * before use; a reload stands for a restart of the program.
 */
#include "platform/engine/UserDefault.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/FileUtils.h"

namespace engine {
namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("user-default-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Must come before the reload, which would otherwise read from the folder set earlier.
        FileUtils::getInstance()->setWritablePath(folder.string());
        UserDefault::getInstance()->reload();
    }
    void TearDown() override {
        UserDefault::getInstance()->reload();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
};

TEST_F(UserDefaultTest, FlushedValuesSurviveARestart) {
    auto* store = UserDefault::getInstance();
    // Holds a real tab, a backslash followed by t, and a line break, so mixing them up when
    // writing or reading would show.
    store->setStringForKey("CODE", "pt-BR\twith\\tab\nand line");
    store->setIntegerForKey("STATUS", 3);
    store->flush();
    store->setIntegerForKey("UNFLUSHED", 7);
    store->reload();
    EXPECT_EQ(store->getStringForKey("CODE"), "pt-BR\twith\\tab\nand line");
    EXPECT_EQ(store->getIntegerForKey("STATUS"), 3);
    EXPECT_EQ(store->getIntegerForKey("UNFLUSHED"), 0) << "lost without a flush";
}

TEST_F(UserDefaultTest, MissingAndMalformedValuesGiveTheFallback) {
    auto* store = UserDefault::getInstance();
    store->setStringForKey("TEXT", "12abc");
    // Leading digits are not enough: the text gives 0, not 12.
    EXPECT_EQ(store->getIntegerForKey("TEXT"), 0);
    EXPECT_EQ(store->getIntegerForKey("ABSENT", 5), 5);
    EXPECT_EQ(store->getStringForKey("ABSENT", "x"), "x");
}

}  // namespace
}  // namespace engine
