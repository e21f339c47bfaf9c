// The ad operations of NativeUtils, over the ad plugin.

#include <cmath>
#include <cstddef>
#include <random>

#include "core/SettingManager.h"
#include "native/IMListener.h"
#include "native/NativeUtils.h"
#include "platform/ads/AdPlugin.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"

namespace {

// Handed to the plugin in initAds, which also switches automatic caching off; loads are started by
// showLoadingOnDemand instead.
constexpr int AUTO_CACHE_DELAY_SECONDS = 1;
// Display density at which one banner point is one screen unit.
constexpr float BASE_DPI = 160;
// Sets the grain of a probability: with 100 draws, chances differ in steps of one percent.
constexpr int CHANCE_DRAWS = 100;

// One row of the size table. Width and height are in banner points, so initAds must multiply the
// height by adScale to get screen units.
struct BannerSize {
    int width = 0;
    const char* topName = "";
    const char* bottomName = "";
    int height = 0;
};

// Tried in this order; the first width that the display holds a whole number of times, or that
// covers it at the display's scale, wins.
constexpr BannerSize BANNER_SIZES[] = {
    // width, top placement, bottom placement, height (banner points)
    {320, "top", "bottom", 50},   {360, "top2", "bottom2", 50}, {375, "top3", "bottom3", 50},
    {414, "top4", "bottom4", 50}, {540, "top5", "bottom5", 50}, {768, "top6", "bottom6", 90},
    {800, "top7", "bottom7", 90}, {834, "top8", "bottom8", 90}, {1024, "top9", "bottom9", 90},
};
// When no width fits, the plugin sizes an adaptive banner itself.
constexpr const char* SMART_TOP_NAME = "smarttop";
constexpr const char* SMART_BOTTOM_NAME = "smartbottom";

// Both flags must be set. A missing settings object counts as ads being off, so callers need no
// null check of their own.
bool isAdsShownNow() {
    const SettingManager* settings = SettingManager::getInstance();
    return settings != nullptr && settings->isAdsEnabled && settings->isAdsShown;
}

// Shows the ad if it is loaded, otherwise starts a load, but only while ads are switched on. An ad
// that is already loaded is shown without looking at the settings.
void showLoadingOnDemand(NativeUtils::AdPlacement placement) {
    const auto index = static_cast<size_t>(placement);
    const std::string name = NativeUtils::getAdPlacementName(placement);
    if (ads::AdPlugin::isAvailable(name)) {
        ads::AdPlugin::show(name);
    } else if (isAdsShownNow()) {
        ads::AdPlugin::cache(name);
        // Marks that a load was started from here, under the same index as the request flag, so
        // the enum values must stay valid indexes of both arrays.
        NativeUtils::isCachePending[index] = true;
    }
    // Set on each path, even when nothing was shown or loaded: it records the wish to show, not
    // the result.
    NativeUtils::isShowRequested[index] = true;
}

void hide(NativeUtils::AdPlacement placement) {
    ads::AdPlugin::hide(NativeUtils::getAdPlacementName(placement));
    // Withdraws the wish to show. isCachePending is left alone, so a load already started still
    // counts as pending.
    NativeUtils::isShowRequested[static_cast<size_t>(placement)] = false;
}

// A whole number from 0 to CHANCE_DRAWS - 1, each as likely.
int drawChance() {
    // Seeded once, at the first draw, and kept between calls. The generator has no lock, so draws
    // must not run on two threads at the same time.
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> distribution(0, CHANCE_DRAWS - 1);
    return distribution(generator);
}

}  // namespace

// Chooses the banner placements and their scale. When it returns early, the names, adScale and
// bannerHeight keep their earlier values.
void NativeUtils::initAds() {
    const SettingManager* settings = SettingManager::getInstance();
    if (settings == nullptr || !settings->isAdsEnabled) {
        return;
    }
    // The plugin keeps the pointer for the life of the process.
    static IMListener listener;
    ads::AdPlugin::setAutoCacheDelay(AUTO_CACHE_DELAY_SECONDS);
    ads::AdPlugin::setAutoCacheEnabled(false);
    ads::AdPlugin::init();
    ads::AdPlugin::setListener(&listener);

    // A first estimate from the density: 320 dpi gives 2, 480 dpi gives 3. It may be replaced
    // below once the banner width is known.
    adScale = static_cast<float>(engine::Device::getDPI()) / BASE_DPI;
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    const auto wholeWidth = static_cast<long>(std::trunc(width));
    int bannerWidth = 0;
    float height = 0;
    bool isFitting = false;
    for (const BannerSize& size : BANNER_SIZES) {
        // At 420 dpi (scale 2.625) and width 1080, 320 fails because 1080 % 320 is 120 and 320 *
        // 2.625 is only 840. Then 360 wins, as 1080 is exactly three times 360.
        if (wholeWidth % size.width == 0 || width <= adScale * static_cast<float>(size.width)) {
            topAdName = size.topName;
            bottomAdName = size.bottomName;
            bannerWidth = size.width;
            height = static_cast<float>(size.height);
            isFitting = true;
            break;
        }
    }
    if (!isFitting) {
        topAdName = SMART_TOP_NAME;
        bottomAdName = SMART_BOTTOM_NAME;
        // The bottom placement is measured for both positions, so top and bottom share one height.
        bannerWidth = ads::AdPlugin::getCurrentBannerWidth(SMART_BOTTOM_NAME);
        height = static_cast<float>(ads::AdPlugin::getCurrentBannerHeight(SMART_BOTTOM_NAME));
    }
    // The lower bound keeps a width of 0 from the plugin out of the remainder. An exact multiple
    // replaces the density scale: 1080 / 360 gives 3 instead of 2.625, so a 50 point banner
    // becomes 150 units high.
    if (bannerWidth >= 1 && wholeWidth % bannerWidth == 0) {
        adScale = width / static_cast<float>(bannerWidth);
    }
    bannerHeight = height * adScale;
}

void NativeUtils::showTopAd() {
    showLoadingOnDemand(AdPlacement::TOP);
}

void NativeUtils::hideTopAd() {
    hide(AdPlacement::TOP);
}

void NativeUtils::showBottomAd() {
    showLoadingOnDemand(AdPlacement::BOTTOM);
}

void NativeUtils::hideBottomAd() {
    hide(AdPlacement::BOTTOM);
}

// The draw gives 0.00 to 0.99, so 1 always passes and 0 never does. With 0.25 the draws 0 to 24
// pass, which is 25 of 100.
void NativeUtils::showInterstitialAd(float probability) {
    if (probability > static_cast<float>(drawChance()) / CHANCE_DRAWS) {
        showLoadingOnDemand(AdPlacement::INTERSTITIAL);
    }
}

void NativeUtils::showInterstitialAdOneTime() {
    if (isInterstitialShownOnce) {
        return;
    }
    showInterstitialAd(1.0f);
    // Set after the first attempt whatever came of it, so an ad that was only sent to load also
    // uses up the one time.
    isInterstitialShownOnce = true;
}

void NativeUtils::cancelShowingInterstitialAfterThat() {}

void NativeUtils::showRewardedAd() {
    showLoadingOnDemand(AdPlacement::REWARDED);
}

bool NativeUtils::isTopAdAvailable() {
    return ads::AdPlugin::isAvailable(topAdName);
}

bool NativeUtils::isBottomAdAvailable() {
    // Asks about the placement that initAds chose, so the answer depends on that choice having
    // been made.
    return ads::AdPlugin::isAvailable(bottomAdName);
}

std::string NativeUtils::getAdPlacementName(AdPlacement placement) {
    switch (placement) {
        case AdPlacement::TOP:
            return topAdName;
        case AdPlacement::BOTTOM:
            return bottomAdName;
        case AdPlacement::INTERSTITIAL:
            return interstitialAdName;
        case AdPlacement::REWARDED:
            return rewardedAdName;
    }
    // Reached only by a value outside the four placements, which gives an empty name.
    return {};
}
