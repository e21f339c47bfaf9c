#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/AdCall.h"
#include "platform/ads/AdListener.h"

namespace engine {
class Node;
}

namespace ads {

// What a load of a banner placement comes to, one frame after it was asked for.
enum class LoadOutcome {
    // No answer: nothing loads and no event comes unless a test fires it.
    NONE,
    // The banner loads: the placement becomes available and the listener hears it received one.
    LOADED,
    // The listener hears that no banner could be loaded.
    FAILED,
};

// The ad-network plugin, driven by placement names ("bottom", "smarttop", "interstitial" and
// so on). The stand-in records the set-up and the cache, show and hide calls in order (the
// latest ones: platform/CallRecord.h), answers availability and banner sizes as tests and the
// host set them, and lets them fire the listener's events. Banner placements load as the load
// outcome says; a shown banner that is available appears as a plain placeholder of its size,
// centred at the bottom or top of the visible area in the director's overlay, as a phone's
// banner view lies over the app. Other placements (interstitial, rewarded) never load by
// themselves and show nothing. Main thread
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

    // A banner point is the display's DPI / 160 window points, as on a phone.
    static constexpr float POINTS_DPI = 160;
    // What the placeholder of a shown banner is painted with.
    static constexpr uint8_t BANNER_GREY = 226;
    static constexpr uint8_t BANNER_EDGE_GREY = 170;
    // The error message of a load that fails.
    static constexpr const char* NO_FILL_MESSAGE = "No fill";

    // For tests and the host
    static const std::vector<AdCall>& calls();
    static void clearCalls();
    static AdListener* getListener();
    static void setAvailable(const std::string& name, bool isAvailable);
    static void setCurrentBannerSize(const std::string& name, int width, int height);
    static void setLoadOutcome(LoadOutcome outcome);
    // The placeholder of the placement's banner while it shows; null otherwise.
    static engine::Node* getShownBanner(const std::string& name);
    // Back to the start: no calls, no listener, nothing available, no banner sizes, no banner
    // shown and loads without an answer.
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
    // The banner size of the placement in points: the current size when one is set, else the
    // ad unit's own; none for a placement that is no banner.
    static std::optional<BannerSize> findBannerSize(const std::string& name);
    static void finishLoad(const std::string& name);
    static void showBanner(const std::string& name, BannerSize size);

    inline static std::vector<AdCall> _calls;
    inline static AdListener* _listener = nullptr;
    inline static std::set<std::string> _availableNames;
    inline static std::map<std::string, BannerSize> _bannerSizeByName;
    inline static LoadOutcome _loadOutcome = LoadOutcome::NONE;
};

}  // namespace ads
