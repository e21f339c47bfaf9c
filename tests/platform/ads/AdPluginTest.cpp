#include "platform/ads/AdPlugin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CallRecord.h"

namespace ads {
namespace {

// Overrides the seven events that the app answers and leaves failed-to-present at its default.
class MockAdListener : public AdListener {
public:
    MOCK_METHOD(void, adViewDidReceiveAd, (const std::string&), (override));
    MOCK_METHOD(void, adViewDidFailToReceiveAdWithError, (const std::string&, const std::string&),
                (override));
    MOCK_METHOD(void, adViewWillPresentScreen, (const std::string&), (override));
    MOCK_METHOD(void, adViewDidDismissScreen, (const std::string&), (override));
    MOCK_METHOD(void, adViewWillDismissScreen, (const std::string&), (override));
    MOCK_METHOD(void, adViewWillLeaveApplication, (const std::string&), (override));
    MOCK_METHOD(void, reward, (const std::string&, const std::string&, double), (override));
};

class MockAdListenerWithPresentFailure : public MockAdListener {
public:
    MOCK_METHOD(void, adViewDidFailToPresentWithError, (const std::string&, const std::string&),
                (override));
};

void fireEveryEvent() {
    AdPlugin::fireAdViewDidReceiveAd("bottom");
    AdPlugin::fireAdViewDidFailToReceiveAdWithError("top2", "No fill");
    AdPlugin::fireAdViewWillPresentScreen("interstitial");
    AdPlugin::fireAdViewDidDismissScreen("interstitial");
    AdPlugin::fireAdViewWillDismissScreen("rewarded");
    AdPlugin::fireAdViewWillLeaveApplication("smartbottom");
    AdPlugin::fireReward("rewarded", "coins", 2.5);
    AdPlugin::fireAdViewDidFailToPresentWithError("interstitial", "Not ready");
}

class AdPluginTest : public testing::Test {
protected:
    void SetUp() override { AdPlugin::reset(); }
    void TearDown() override { AdPlugin::reset(); }
};

TEST_F(AdPluginTest, RecordsSetUpAndPlacementCallsInOrder) {
    testing::StrictMock<MockAdListener> listener;
    AdPlugin::setAutoCacheDelay(1);
    AdPlugin::setAutoCacheEnabled(false);
    AdPlugin::init();
    AdPlugin::setListener(&listener);
    AdPlugin::cache("bottom2");
    AdPlugin::show("bottom2");
    AdPlugin::hide("bottom2");
    AdPlugin::show("interstitial");

    const std::vector<AdCall> expected = {
        AdCall::setAutoCacheDelay(1), AdCall::setAutoCacheEnabled(false), AdCall::init(),
        AdCall::setListener(),        AdCall::cache("bottom2"),           AdCall::show("bottom2"),
        AdCall::hide("bottom2"),      AdCall::show("interstitial"),
    };
    EXPECT_EQ(AdPlugin::calls(), expected);
    EXPECT_EQ(AdPlugin::getListener(), &listener);
}

TEST_F(AdPluginTest, AnswersAvailabilityAndBannerSizeByPlacementName) {
    AdPlugin::setAvailable("bottom", true);
    AdPlugin::setAvailable("interstitial", true);
    AdPlugin::setAvailable("interstitial", false);
    AdPlugin::setCurrentBannerSize("smartbottom", 468, 60);

    struct Case {
        std::string name;
        bool isAvailable;
        int width;
        int height;
        const char* reason;
    };
    const Case cases[] = {
        {"bottom", true, 0, 0, "made available, no banner size set"},
        {"top", false, 0, 0, "another placement of the same row is not affected"},
        {"interstitial", false, 0, 0, "made available, then unavailable again"},
        {"smartbottom", false, 468, 60, "size set, availability not"},
        {"smarttop", false, 0, 0, "the size belongs to the placement it was set for"},
        {"", false, 0, 0, "empty name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(AdPlugin::isAvailable(c.name), c.isAvailable);
        EXPECT_EQ(AdPlugin::getCurrentBannerWidth(c.name), c.width);
        EXPECT_EQ(AdPlugin::getCurrentBannerHeight(c.name), c.height);
    }
    EXPECT_TRUE(AdPlugin::calls().empty());
}

TEST_F(AdPluginTest, FiresEveryEventAtTheInstalledListenerWithItsArguments) {
    testing::StrictMock<MockAdListenerWithPresentFailure> listener;
    AdPlugin::setListener(&listener);

    testing::InSequence inOrder;
    EXPECT_CALL(listener, adViewDidReceiveAd("bottom"));
    EXPECT_CALL(listener, adViewDidFailToReceiveAdWithError("top2", "No fill"));
    EXPECT_CALL(listener, adViewWillPresentScreen("interstitial"));
    EXPECT_CALL(listener, adViewDidDismissScreen("interstitial"));
    EXPECT_CALL(listener, adViewWillDismissScreen("rewarded"));
    EXPECT_CALL(listener, adViewWillLeaveApplication("smartbottom"));
    EXPECT_CALL(listener, reward("rewarded", "coins", 2.5));
    EXPECT_CALL(listener, adViewDidFailToPresentWithError("interstitial", "Not ready"));
    fireEveryEvent();
}

TEST_F(AdPluginTest, PresentFailureDoesNothingForAListenerThatLeavesItAlone) {
    testing::StrictMock<MockAdListener> listener;
    AdPlugin::setListener(&listener);

    AdPlugin::fireAdViewDidFailToPresentWithError("interstitial", "Not ready");
}

TEST_F(AdPluginTest, EventsWithoutAListenerAreDropped) {
    fireEveryEvent();

    testing::StrictMock<MockAdListenerWithPresentFailure> removed;
    AdPlugin::setListener(&removed);
    AdPlugin::setListener(nullptr);
    fireEveryEvent();
    EXPECT_EQ(AdPlugin::getListener(), nullptr);
}

// A long run (the host's, a hundred tests in one process) must not keep every call it made.
TEST_F(AdPluginTest, LongRunKeepsOnlyTheLatestCalls) {
    const size_t total = 3 * platform::CALL_RECORD_LIMIT + 7;
    for (size_t index = 0; index < total; ++index) {
        AdPlugin::cache(std::to_string(index));
    }

    const std::vector<AdCall>& calls = AdPlugin::calls();
    ASSERT_LE(calls.size(), platform::CALL_RECORD_LIMIT);
    ASSERT_GE(calls.size(), platform::CALL_RECORD_LIMIT / 2);
    // The latest ones, in order and without a gap.
    for (size_t index = 0; index < calls.size(); ++index) {
        ASSERT_EQ(calls[index], AdCall::cache(std::to_string(total - calls.size() + index)));
    }
}

}  // namespace
}  // namespace ads
