/*
 * Checks how a menu row gets its link, key and icon when it is created for a kind. A recording
 * Java side is installed around each test, so a test can choose the store link that comes back and
 * count how often it was asked for. Rows that open a web page take the address from the shared
 * settings instead, which one test overwrites and puts back. Each test releases the rows it
 * creates.
 */
#include "core/SettingObject.h"

#include <gtest/gtest.h>

#include "core/SettingManager.h"
#include "platform/java/RecordingJavaSide.h"

namespace {

// JNI notation for a method that takes one string and returns a string.
constexpr std::string_view TEXT_TO_TEXT = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* STORE_LINK = "market://details?id=quillfen.plovex.android";

class SettingObjectTest : public testing::Test {
protected:
    void SetUp() override { java::setJavaSide(&side); }
    // The recorder is a member and dies with the fixture, so the global pointer to it is cleared
    // before that.
    void TearDown() override { java::setJavaSide(nullptr); }

    // Counts by method name, so other Java calls made while a row is created do not disturb the
    // result.
    size_t countStoreLinkCalls() const {
        size_t count = 0;
        for (const java::JavaCall& call : side.getCalls()) {
            count += call.method == "getAppURL" ? 1 : 0;
        }
        return count;
    }

    java::RecordingJavaSide side;
};

TEST_F(SettingObjectTest, SharingAndRatingKeepTheStoreLinkOfTheirMaking) {
    side.setAnswer("getAppURL", TEXT_TO_TEXT, std::string(STORE_LINK));
    SettingObject* sharing = SettingObject::create(SETTING_TYPE_SHARING);
    // The answer changes between the two creations. The first row must keep the old link, and the
    // second must ask again instead of reusing the first answer, which is why two calls are
    // expected below.
    side.setAnswer("getAppURL", TEXT_TO_TEXT, std::string());
    SettingObject* rating = SettingObject::create(SETTING_TYPE_RATING);
    ASSERT_NE(sharing, nullptr);
    ASSERT_NE(rating, nullptr);

    EXPECT_EQ(sharing->link, STORE_LINK);
    EXPECT_EQ(rating->link, "");
    ASSERT_EQ(countStoreLinkCalls(), 2u);
    const java::JavaCall& call = side.getCalls().front();
    EXPECT_EQ(call.classPath, "com/base/NativeUtilsAndroid");
    EXPECT_EQ(call.signature, TEXT_TO_TEXT);
    EXPECT_EQ(call.arguments,
              std::vector<java::JavaArgument>{std::string("quillfen.plovex.android")});
    sharing->release();
    rating->release();
}

TEST_F(SettingObjectTest, OnlyTheStoreRowsAskTheJavaSideAndUnknownKindsAreBlank) {
    struct Case {
        int type;
        bool asksStore;
        // False for numbers without a kind. Such a row is still created and keeps its type, but
        // its key, icon and link stay empty.
        bool hasRow;
        const char* reason;
    };
    const Case cases[] = {
        {SETTING_TYPE_LANGUAGE, false, true, "opens a screen"},
        {SETTING_TYPE_SHARING, true, true, "shares the store link"},
        {SETTING_TYPE_RATING, true, true, "opens the store"},
        {SETTING_TYPE_POLICY, false, true, "a page of the product's site"},
        {SETTING_TYPE_ABOUT, false, true, "the product's site"},
        {SETTING_TYPE_RESULT_HISTORY, false, true, "opens a screen"},
        {SETTING_TYPE_DEVICE_INFO, false, true, "opens a screen"},
        {SETTING_TYPE_SHOP_MAP, false, true, "opens a screen"},
        {8, false, false, "a gap in the kinds"},
        {9, false, false, "a gap in the kinds"},
        {SETTING_TYPE_GET_UDID, false, true, "a page of another site"},
        {11, false, false, "past the last kind"},
        {-1, false, false, "below the first kind"},
    };
    side.setAnswer("getAppURL", TEXT_TO_TEXT, std::string(STORE_LINK));
    // The options exist before the first row is made, as at start-up.
    ASSERT_NE(SettingManager::getInstance(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Drops the calls recorded so far, so the count covers this one creation: 1 for a sharing
        // row, 0 for a policy row.
        side.clearCalls();
        SettingObject* row = SettingObject::create(static_cast<ENUM_SETTING_TYPE>(c.type));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->type, c.type);
        EXPECT_EQ(countStoreLinkCalls(), c.asksStore ? 1u : 0u);
        EXPECT_EQ(!row->key.empty(), c.hasRow);
        EXPECT_EQ(!row->iconPath.empty(), c.hasRow);
        if (!c.hasRow) {
            EXPECT_TRUE(row->link.empty());
        }
        row->release();
    }
}

TEST_F(SettingObjectTest, WebRowsUseTheHostSettings) {
    SettingManager* settings = SettingManager::getInstance();
    ASSERT_NE(settings, nullptr);
    // The settings object outlives the test, so both addresses are copied here and written back
    // after the loop.
    const std::string productSite = settings->productSiteAddress;
    const std::string identifierSite = settings->deviceIdentifierSiteAddress;
    settings->productSiteAddress = "https://product.test";
    settings->deviceIdentifierSiteAddress = "https://identifier.test";

    struct Case {
        ENUM_SETTING_TYPE type;
        const char* link;
    };
    const Case cases[] = {
        {SETTING_TYPE_POLICY, "https://product.test/privacy-policy"},
        {SETTING_TYPE_ABOUT, "https://product.test"},
        {SETTING_TYPE_GET_UDID, "https://identifier.test/laravel/udid?key"},
    };
    // The rows are created after the addresses were replaced, because a row builds its link while
    // it is being made.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        SettingObject* row = SettingObject::create(c.type);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->link, c.link);
        row->release();
    }
    settings->productSiteAddress = productSite;
    settings->deviceIdentifierSiteAddress = identifierSite;
}

}  // namespace
