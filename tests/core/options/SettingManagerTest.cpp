/*
 * Checks what the shared settings object holds before a request has changed it: its flags, the
 * rows of the default menu and the built-in site addresses. The tests only read the process-wide
 * instance, so they hold as long as no other test in the same process leaves changed values
 * behind.
 */
#include "core/SettingManager.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingManagerTest, BeforeAnyRequestAdsShowAndThePortIndexIsHidden) {
    const SettingManager* settings = SettingManager::getInstance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->requestMode, 2);
    EXPECT_TRUE(settings->isAdsShown);
    EXPECT_FALSE(settings->isPortIndexShown);
    EXPECT_TRUE(settings->portIndexText.empty());
}

TEST(SettingManagerTest, DefaultMenuListsSixRowsEndingWithTheHistory) {
    const SettingManager* settings = SettingManager::getInstance();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->isResultHistoryEnabled);
    const ENUM_SETTING_TYPE expected[] = {SETTING_TYPE_LANGUAGE,    SETTING_TYPE_SHARING,
                                          SETTING_TYPE_RATING,      SETTING_TYPE_POLICY,
                                          SETTING_TYPE_DEVICE_INFO, SETTING_TYPE_RESULT_HISTORY};
    // The sizes must match before the loop starts, since it indexes both lists with one counter
    // and a shorter menu would be read past its end.
    ASSERT_EQ(settings->settingObjects.size(), std::size(expected));
    for (size_t index = 0; index < std::size(expected); ++index) {
        SCOPED_TRACE(index);
        ASSERT_NE(settings->settingObjects[index], nullptr);
        EXPECT_EQ(settings->settingObjects[index]->type, expected[index]);
        // The menu holds the only reference.
        EXPECT_EQ(settings->settingObjects[index]->getReferenceCount(), 1u);
    }
    EXPECT_EQ(settings->settingObjects.back()->key, "result_history");
}

TEST(SettingManagerTest, EveryBuiltInAddressIsHttps) {
    const SettingManager* settings = SettingManager::getInstance();
    ASSERT_NE(settings, nullptr);
    for (const std::string* address :
         {&settings->productSiteAddress, &settings->makerSiteAddress,
          &settings->deviceIdentifierSiteAddress, &settings->resultServiceAddress}) {
        SCOPED_TRACE(*address);
        EXPECT_TRUE(address->starts_with("https://"));
        // A page link is the address with a path such as /privacy-policy put behind it, so a slash
        // at the end would be doubled.
        EXPECT_FALSE(address->ends_with("/"));
    }
}

}  // namespace
