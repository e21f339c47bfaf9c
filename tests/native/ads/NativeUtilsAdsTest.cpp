/*
 * Checks how the ad set-up turns the display's width and density into banner names, a scale and a
 * strip height, and how show and hide requests become plugin calls. The strip height feeds the
 * usable screen height, while the chosen names go into the later load, show, hide and availability
 * requests. Two flags per placement carry a request from the show call to the arrival event.
 * Settings, flags and recorded calls are shared static state that the fixture resets, and tests
 * that depend on the banner choice set the display before initAds reads it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "platform/ads/AdPlugin.h"
#include "platform/engine/RefPtr.h"

namespace {

using ads::AdCall;
using Placement = NativeUtils::AdPlacement;

constexpr float VISIBLE_HEIGHT = 1920;

class NativeUtilsAdsTest : public AdsFixture {};

TEST_F(NativeUtilsAdsTest, ChoosesBannerByWidthAndDensity) {
    struct Case {
        float width;
        int dpi;
        // The plugin's own size of "smartbottom", used only when no width fits.
        int smartWidth;
        int smartHeight;
        std::string topName;
        std::string bottomName;
        // The exact width over the banner's width when that divides the whole part of the
        // display's width, otherwise the density scale, which is the DPI over 160.
        float adScale;
        float bannerHeight;
        const char* reason;
    };
    // In the first row the density scale is 480 / 160 = 3: 320 reaches only 960, while 1080 / 360
    // = 3 makes a 50-high banner take 150. In the 1536 row, 1536 / 768 = 2 makes a 90-high banner
    // take 180. In the 1000 row, 360 at 3x reaches 1080, so 3 is kept although 1000 / 360 is less.
    const Case cases[] = {
        {1080, 480, 0, 0, "top2", "bottom2", 3, 150,
         "320 neither divides 1080 nor covers it at 3x; 360 divides it"},
        {720, 320, 0, 0, "top2", "bottom2", 2, 100, "360 divides 720"},
        {1536, 320, 0, 0, "top6", "bottom6", 2, 180, "768 is the first width dividing 1536"},
        {1000, 480, 0, 0, "top2", "bottom2", 3, 150,
         "360 covers 1000 at 3x without dividing it, so the density scale stays"},
        {640, 160, 0, 0, "top", "bottom", 2, 100,
         "320 divides 640, so the scale follows the width, not the density"},
        {800, 160, 0, 0, "top7", "bottom7", 1, 90, "only 800 itself fits"},
        {1080.6f, 480, 0, 0, "top2", "bottom2", 1080.6f / 360, 1080.6f / 360 * 50,
         "the whole part of the width is divided, the exact width scales"},
        {1100, 160, 320, 50, "smarttop", "smartbottom", 1, 50,
         "no width fits; the plugin's 320 does not divide 1100"},
        {1100, 160, 550, 50, "smarttop", "smartbottom", 2, 100,
         "no width fits; the plugin's 550 divides 1100"},
        {1100, 160, 0, 0, "smarttop", "smartbottom", 1, 0,
         "no width fits and the plugin knows no size yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // All rows run inside one SetUp, so each needs its own reset or it would start with the
        // names and scale of the row before. It has to precede setDisplay because it also resets
        // the density.
        startFresh();
        setDisplay(engine::Size(c.width, VISIBLE_HEIGHT), c.dpi);
        // Set before initAds, which works out the strip from it when no fixed width fits.
        ads::AdPlugin::setCurrentBannerSize("smartbottom", c.smartWidth, c.smartHeight);

        NativeUtils::initAds();

        EXPECT_EQ(NativeUtils::topAdName, c.topName);
        EXPECT_EQ(NativeUtils::bottomAdName, c.bottomName);
        EXPECT_FLOAT_EQ(NativeUtils::adScale, c.adScale);
        // The strip keeps its fraction: the 1080.6 row gives about 150.08, yet the usable height
        // below is 1920 - 150 = 1770.
        EXPECT_FLOAT_EQ(NativeUtils::bannerHeight, c.bannerHeight);
        EXPECT_FLOAT_EQ(NativeUtils::getBannerHeight(nullptr), c.bannerHeight);
        // Only the whole part of the strip is taken off the usable height.
        EXPECT_FLOAT_EQ(NativeUtils::getVisibleSize(nullptr, false).height,
                        VISIBLE_HEIGHT - static_cast<float>(static_cast<int>(c.bannerHeight)));
        EXPECT_FLOAT_EQ(NativeUtils::getVisibleSize(nullptr, true).height, VISIBLE_HEIGHT);
    }
}

TEST_F(NativeUtilsAdsTest, SetsThePluginUpWithItsListener) {
    setDisplay(engine::Size(1080, VISIBLE_HEIGHT), 480);

    NativeUtils::initAds();

    // The whole call list is compared, so the order counts: both auto-cache settings precede init,
    // and the listener is attached last. It also shows that the set-up itself loads and shows
    // nothing.
    const std::vector<AdCall> expected = {AdCall::setAutoCacheDelay(1),
                                          AdCall::setAutoCacheEnabled(false), AdCall::init(),
                                          AdCall::setListener()};
    EXPECT_EQ(ads::AdPlugin::calls(), expected);
    EXPECT_NE(ads::AdPlugin::getListener(), nullptr);
}

TEST_F(NativeUtilsAdsTest, DoesNothingWhileAdsAreDisabled) {
    setDisplay(engine::Size(1080, VISIBLE_HEIGHT), 480);
    settings->isAdsEnabled = false;

    NativeUtils::initAds();

    // The set-up stops before it reaches the plugin, so the names stay as startFresh left them and
    // the zero strip takes nothing off the height.
    EXPECT_TRUE(ads::AdPlugin::calls().empty());
    EXPECT_EQ(ads::AdPlugin::getListener(), nullptr);
    EXPECT_EQ(NativeUtils::topAdName, "top");
    EXPECT_EQ(NativeUtils::bottomAdName, "bottom");
    EXPECT_FLOAT_EQ(NativeUtils::bannerHeight, 0);
    EXPECT_FLOAT_EQ(NativeUtils::getVisibleSize(nullptr, false).height, VISIBLE_HEIGHT);
}

TEST_F(NativeUtilsAdsTest, StripIsLeftOutForFullHeightKindsAndHiddenAds) {
    setDisplay(engine::Size(1080, VISIBLE_HEIGHT), 480);
    NativeUtils::initAds();
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        bool isAdsShown;
        float usableHeight;
        const char* reason;
    };
    const Case cases[] = {
        {DEVICE_CHECK_LCD, true, VISIBLE_HEIGHT, "the colour sequence covers the screen"},
        {DEVICE_CHECK_DIGITIZER, true, VISIBLE_HEIGHT, "the digitizer grid covers the screen"},
        {DEVICE_CHECK_GLASS, true, VISIBLE_HEIGHT, "the glass check covers the screen"},
        {DEVICE_CHECK_COMPASS, true, VISIBLE_HEIGHT - 150, "an ordinary check keeps the strip"},
        {DEVICE_CHECK_COMPASS, false, VISIBLE_HEIGHT, "the request hid the ads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        settings->isAdsShown = c.isAdsShown;
        engine::RefPtr<DeviceCheckObject> check(DeviceCheckObject::create(c.type));
        // The RefPtr holds its own reference by now, so this gives back the one that came with
        // create and leaves the RefPtr as the owner until the row ends.
        check->release();
        EXPECT_FLOAT_EQ(NativeUtils::getVisibleSize(check.get(), false).height, c.usableHeight);
        // Strip and usable height add up to the full 1920: 1770 and 150 for the compass with ads
        // shown, 1920 and 0 in the other rows.
        EXPECT_FLOAT_EQ(NativeUtils::getBannerHeight(check.get()), VISIBLE_HEIGHT - c.usableHeight);
    }
}

TEST_F(NativeUtilsAdsTest, ShowsALoadedPlacementAtOnce) {
    setDisplay(engine::Size(1080, VISIBLE_HEIGHT), 480);
    NativeUtils::initAds();
    ads::AdPlugin::setAvailable("bottom2", true);
    ads::AdPlugin::clearCalls();

    NativeUtils::showBottomAd();

    EXPECT_EQ(placementCalls(), std::vector{AdCall::show("bottom2")});
    // The request stays noted after the show, whereas the pending flag is set only while a load is
    // awaited.
    EXPECT_TRUE(isShowRequested(Placement::BOTTOM));
    EXPECT_FALSE(isCachePending(Placement::BOTTOM));
}

TEST_F(NativeUtilsAdsTest, LoadsAPlacementThatIsNotReadyAndShowsItWhenItArrives) {
    setDisplay(engine::Size(1080, VISIBLE_HEIGHT), 480);
    NativeUtils::initAds();
    ads::AdPlugin::clearCalls();

    NativeUtils::showBottomAd();
    EXPECT_EQ(placementCalls(), std::vector{AdCall::cache("bottom2")});
    EXPECT_TRUE(isCachePending(Placement::BOTTOM));

    ads::AdPlugin::setAvailable("bottom2", true);
    ads::AdPlugin::fireAdViewDidReceiveAd("bottom2");
    // The plugin reloads a shown banner by itself; a second arrival shows nothing more.
    ads::AdPlugin::fireAdViewDidReceiveAd("bottom2");

    EXPECT_EQ(placementCalls(), (std::vector{AdCall::cache("bottom2"), AdCall::show("bottom2")}));
    // The first arrival cleared this flag, which is why the second found nothing to show.
    EXPECT_FALSE(isCachePending(Placement::BOTTOM));
    EXPECT_TRUE(isShowRequested(Placement::BOTTOM));
}

TEST_F(NativeUtilsAdsTest, HideBeforeTheLoadEndsWithdrawsTheShow) {
    setDisplay(engine::Size(1080, VISIBLE_HEIGHT), 480);
    NativeUtils::initAds();
    ads::AdPlugin::clearCalls();

    NativeUtils::showBottomAd();
    NativeUtils::hideBottomAd();
    ads::AdPlugin::setAvailable("bottom2", true);
    ads::AdPlugin::fireAdViewDidReceiveAd("bottom2");

    // The arrival found the load still pending but the request gone; a show needs both.
    EXPECT_EQ(placementCalls(), (std::vector{AdCall::cache("bottom2"), AdCall::hide("bottom2")}));
    EXPECT_FALSE(isShowRequested(Placement::BOTTOM));
    // The load was asked for and may still come; only the request was withdrawn.
    EXPECT_TRUE(isCachePending(Placement::BOTTOM));
}

TEST_F(NativeUtilsAdsTest, HiddenAdsAreNeitherLoadedNorPendingButTheShowIsNoted) {
    settings->isAdsShown = false;

    // With no load pending, the noted request alone would not make a later arrival show the ad.
    NativeUtils::showBottomAd();
    NativeUtils::showTopAd();
    NativeUtils::showRewardedAd();

    EXPECT_TRUE(placementCalls().empty());
    for (const Placement placement : {Placement::BOTTOM, Placement::TOP, Placement::REWARDED}) {
        EXPECT_TRUE(isShowRequested(placement));
        EXPECT_FALSE(isCachePending(placement));
    }
}

TEST_F(NativeUtilsAdsTest, EachPlacementUsesItsOwnName) {
    // 1536 / 768 = 2 picks the "6" names, which differ from the defaults, so a call still using an
    // old name would be noticed.
    setDisplay(engine::Size(1536, VISIBLE_HEIGHT), 320);
    NativeUtils::initAds();
    ads::AdPlugin::clearCalls();

    NativeUtils::showTopAd();
    NativeUtils::hideTopAd();
    NativeUtils::showRewardedAd();
    NativeUtils::showInterstitialAd(1.0f);

    EXPECT_EQ(placementCalls(),
              (std::vector{AdCall::cache("top6"), AdCall::hide("top6"), AdCall::cache("rewarded"),
                           AdCall::cache("interstitial")}));
}

TEST_F(NativeUtilsAdsTest, InterstitialChanceOfOneAlwaysShowsAndZeroNever) {
    ads::AdPlugin::setAvailable("interstitial", true);
    // One draw could pass by luck; many make a wrong comparison at either end of the range likely
    // to show up.
    constexpr int DRAWS = 300;
    for (int i = 0; i < DRAWS; ++i) {
        NativeUtils::showInterstitialAd(0.0f);
    }
    EXPECT_TRUE(placementCalls().empty());
    // A lost draw leaves no request behind, so a later arrival has nothing to act on.
    EXPECT_FALSE(isShowRequested(Placement::INTERSTITIAL));

    for (int i = 0; i < DRAWS; ++i) {
        NativeUtils::showInterstitialAd(1.0f);
    }
    // Parentheses build a vector of 300 equal calls. A request that is already noted does not stop
    // the next show of a loaded placement.
    EXPECT_EQ(placementCalls(), std::vector(DRAWS, AdCall::show("interstitial")));
}

TEST_F(NativeUtilsAdsTest, InterstitialOneTimeShowsOnlyOnce) {
    ads::AdPlugin::setAvailable("interstitial", true);

    // The first call uses up the single show; neither the plain repeat nor the call after the
    // cancel adds another.
    NativeUtils::showInterstitialAdOneTime();
    NativeUtils::showInterstitialAdOneTime();
    NativeUtils::cancelShowingInterstitialAfterThat();
    NativeUtils::showInterstitialAdOneTime();

    EXPECT_EQ(placementCalls(), std::vector{AdCall::show("interstitial")});
}

TEST_F(NativeUtilsAdsTest, AvailabilityAsksForTheChosenBanners) {
    setDisplay(engine::Size(720, VISIBLE_HEIGHT), 320);
    NativeUtils::initAds();
    // The names before the set-up must not answer for the chosen ones.
    ads::AdPlugin::setAvailable("top", true);
    ads::AdPlugin::setAvailable("bottom", true);
    EXPECT_FALSE(NativeUtils::isTopAdAvailable());
    EXPECT_FALSE(NativeUtils::isBottomAdAvailable());

    ads::AdPlugin::setAvailable("bottom2", true);
    // Only the bottom banner is loaded, so an answer taken from the wrong placement would fail
    // here.
    EXPECT_FALSE(NativeUtils::isTopAdAvailable());
    EXPECT_TRUE(NativeUtils::isBottomAdAvailable());
}

}  // namespace
