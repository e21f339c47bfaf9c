#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/AdCall.h"
#include "platform/ads/AdListener.h"

namespace ads {

// The ad-network plugin, driven by placement names ("bottom", "smarttop", "interstitial" and
// so on). The stand-in shows nothing: it records the set-up and the cache, show and hide
// calls in order (the latest ones: platform/CallRecord.h), answers availability and banner
// sizes as tests and the host set them, and lets them fire the listener's events. Main thread
// only.
class AdPlugin {
public:
    AdPlugin() = delete;

    // Set-up
    // Seconds the plugin waits before it loads a placement again by itself.
    static void setAutoCacheDelay(int seconds);
    // With auto-caching off, a placement loads only when cache asks for it.
    static void setAutoCacheEnabled(bool isEnabled);
    static void init();
    // The plugin does not own the listener, which must stay alive while it is set; null
    // removes it.
    static void setListener(AdListener* listener);

    // Placements
    // Asks the plugin to load the placement; the listener hears when it has.
    static void cache(const std::string& name);
    static bool isAvailable(const std::string& name);
    static void show(const std::string& name);
    static void hide(const std::string& name);
    // The size, in points, of the banner that the placement shows now; 0 when unknown.
    static int getCurrentBannerWidth(const std::string& name);
    static int getCurrentBannerHeight(const std::string& name);

    // For tests and the host
    static const std::vector<AdCall>& calls();
    static void clearCalls();
    static AdListener* getListener();
    static void setAvailable(const std::string& name, bool isAvailable);
    static void setCurrentBannerSize(const std::string& name, int width, int height);
    // Back to the start: no calls, no listener, nothing available, no banner sizes.
    static void reset();

    // Events, passed to the listener when one is set and dropped otherwise.
    static void fireAdViewDidReceiveAd(const std::string& name);
    static void fireAdViewDidFailToReceiveAdWithError(const std::string& name,
                                                      const std::string& message);
    static void fireAdViewWillPresentScreen(const std::string& name);
    static void fireAdViewDidDismissScreen(const std::string& name);
    static void fireAdViewWillDismissScreen(const std::string& name);
    static void fireAdViewWillLeaveApplication(const std::string& name);
    static void fireReward(const std::string& name, const std::string& currency, double amount);
    static void fireAdViewDidFailToPresentWithError(const std::string& name,
                                                    const std::string& message);

private:
    struct BannerSize {
        int width = 0;
        int height = 0;
    };

    static void record(AdCall call);

    inline static std::vector<AdCall> _calls;
    inline static AdListener* _listener = nullptr;
    inline static std::set<std::string> _availableNames;
    inline static std::map<std::string, BannerSize> _bannerSizeByName;
};

}  // namespace ads
