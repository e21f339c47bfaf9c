/*
 * Checks that initApplication leaves the engine with a delegate, and that a repeated call replaces
 * the old one.
 */
#include "core/AppEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/AppFixture.h"

namespace {

using AppEntryTest = AppFixture;

TEST_F(AppEntryTest, MakesTheEnginesApplicationObject) {
    ASSERT_NE(getDelegate(), nullptr);
    EXPECT_EQ(engine::Application::getInstance(), getDelegate());
}

TEST_F(AppEntryTest, ASecondCallDeletesTheOldDelegateBeforeTheNewOneTakesOver) {
    showRecordingScreen();
    initApplication(nullptr);
    EXPECT_EQ(log->take(), (std::vector<std::string>{"audio end"}))
        << "the old delegate ends the audio engine as it goes, once";
    ASSERT_NE(getDelegate(), nullptr) << "the old delegate's end must not unset the new one";

    // A third delegate replaces the second in the same way. The volume key sent afterwards has to
    // reach the screen shown before both replacements, so that screen must outlive its delegate.
    initApplication(nullptr);
    EXPECT_EQ(log->take(), (std::vector<std::string>{"audio end"}));
    ASSERT_NE(getDelegate(), nullptr);
    getDelegate()->didVolumeUp();
    EXPECT_EQ(RecordingScreen::getCurrent()->events, (std::vector<std::string>{"didVolumeUp()"}));
}

}  // namespace
