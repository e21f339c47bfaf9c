/*
 * Fires the plugin's ad events by hand and checks the plugin calls and NativeUtils flags that
 * result. A show request for a placement that is not loaded records a load and marks it pending;
 * the arrival event for that name then turns it into a show, provided the plugin also reports the
 * placement available. Calls and flags are static, so the fixture resets them around each test,
 * and the display is set before initAds because the banner names are chosen from it.
 */
#include "native/IMListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "native/NativeUtils.h"
#include "platform/ads/AdPlugin.h"

namespace {

using ads::AdCall;
using Placement = NativeUtils::AdPlacement;

// The plugin set up for a 1080-wide display at 480 DPI, so the banners are "top2" and
// "bottom2", with nothing loaded and no calls recorded yet.
class IMListenerTest : public AdsFixture {
protected:
    // The base reset comes first because it puts the density back to 160 and the banner names to
    // their defaults, which would undo the set-up below.
    void SetUp() override {
        AdsFixture::SetUp();
        setDisplay(engine::Size(1080, 1920), 480);
        NativeUtils::initAds();
        ads::AdPlugin::clearCalls();
    }

    // Asks for every placement while none is loaded, then lets them all load.
    static void requestAllWhileNotLoaded() {
        NativeUtils::showTopAd();
        NativeUtils::showBottomAd();
        NativeUtils::showInterstitialAd(1.0f);
        NativeUtils::showRewardedAd();
        // Availability follows the requests; the other way round they would be shown at once and
        // nothing would be left pending.
        for (const char* name : {"top2", "bottom2", "interstitial", "rewarded"}) {
            ads::AdPlugin::setAvailable(name, true);
        }
        ads::AdPlugin::clearCalls();
    }
};

TEST_F(IMListenerTest, ShowsEachPendingPlacementWhenItArrives) {
    requestAllWhileNotLoaded();
    struct Case {
        std::string name;
        Placement placement;
    };
    // The arrivals come in a different order from the requests, so each show has to be matched by
    // name.
    const Case cases[] = {
        {"interstitial", Placement::INTERSTITIAL},
        {"top2", Placement::TOP},
        {"bottom2", Placement::BOTTOM},
        {"rewarded", Placement::REWARDED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads::AdPlugin::clearCalls();
        ads::AdPlugin::fireAdViewDidReceiveAd(c.name);
        EXPECT_EQ(placementCalls(), std::vector{AdCall::show(c.name)});
        EXPECT_FALSE(isCachePending(c.placement));
    }
}

TEST_F(IMListenerTest, IgnoresArrivalsThatNoShowWaitsFor) {
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"bottom2", "no show was asked for"},
        {"bottom", "the name before the set-up chose bottom2"},
        {"smartbottom", "a placement this display does not use"},
        {"", "an empty name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Available on purpose, so that only the missing request holds the show back.
        ads::AdPlugin::setAvailable(c.name, true);
        ads::AdPlugin::fireAdViewDidReceiveAd(c.name);
        EXPECT_TRUE(placementCalls().empty());
    }
}

TEST_F(IMListenerTest, AShownPlacementIsNotShownAgainOnArrival) {
    ads::AdPlugin::setAvailable("bottom2", true);
    NativeUtils::showBottomAd();

    ads::AdPlugin::fireAdViewDidReceiveAd("bottom2");

    EXPECT_EQ(placementCalls(), std::vector{AdCall::show("bottom2")});
}

TEST_F(IMListenerTest, KeepsWaitingWhileThePluginSaysNotAvailable) {
    NativeUtils::showBottomAd();

    // An arrival event that the plugin's own availability does not confirm.
    ads::AdPlugin::fireAdViewDidReceiveAd("bottom2");
    EXPECT_EQ(placementCalls(), std::vector{AdCall::cache("bottom2")});
    EXPECT_TRUE(isCachePending(Placement::BOTTOM));

    ads::AdPlugin::setAvailable("bottom2", true);
    ads::AdPlugin::fireAdViewDidReceiveAd("bottom2");
    // The first arrival left the request pending and asked for no second load. The outer
    // parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(placementCalls(), (std::vector{AdCall::cache("bottom2"), AdCall::show("bottom2")}));
}

TEST_F(IMListenerTest, OtherEventsChangeNothing) {
    // With all four loaded and pending, a handler that tried to show would succeed and leave a
    // call behind.
    requestAllWhileNotLoaded();

    for (const char* name : {"top2", "bottom2", "interstitial", "rewarded"}) {
        ads::AdPlugin::fireAdViewDidFailToReceiveAdWithError(name, "no fill");
        ads::AdPlugin::fireAdViewWillPresentScreen(name);
        ads::AdPlugin::fireAdViewDidDismissScreen(name);
        ads::AdPlugin::fireAdViewWillDismissScreen(name);
        ads::AdPlugin::fireAdViewWillLeaveApplication(name);
        ads::AdPlugin::fireReward(name, "coins", 5);
        ads::AdPlugin::fireAdViewDidFailToPresentWithError(name, "busy");
    }

    EXPECT_TRUE(placementCalls().empty());
    for (const Placement placement :
         {Placement::TOP, Placement::BOTTOM, Placement::INTERSTITIAL, Placement::REWARDED}) {
        EXPECT_TRUE(isShowRequested(placement));
        EXPECT_TRUE(isCachePending(placement));
    }
}

}  // namespace
