/*
 * Shows an ad that arrives after its show was asked for, using the flags that NativeUtils keeps
 * for each placement. The received name is turned back into a placement by comparing it with
 * NativeUtils' names; a name that matches none changes nothing.
 */
#include "native/IMListener.h"

#include <array>
#include <cstddef>

#include "native/NativeUtils.h"
#include "platform/ads/AdPlugin.h"

namespace {

// The placements in the order a received name is compared with them; the first match takes
// the event.
constexpr std::array MATCH_ORDER = {
    NativeUtils::AdPlacement::INTERSTITIAL,
    NativeUtils::AdPlacement::TOP,
    NativeUtils::AdPlacement::BOTTOM,
    NativeUtils::AdPlacement::REWARDED,
};

}  // namespace

void IMListener::adViewDidReceiveAd(const std::string& name) {
    for (const NativeUtils::AdPlacement placement : MATCH_ORDER) {
        if (NativeUtils::getAdPlacementName(placement) != name) {
            continue;
        }
        const auto index = static_cast<size_t>(placement);
        // The ad is shown only if a show is still requested, the placement is still waiting and
        // the plugin has it ready. Clearing isCachePending afterwards keeps a repeated event from
        // showing it again.
        if (NativeUtils::isShowRequested[index] && NativeUtils::isCachePending[index] &&
            ads::AdPlugin::isAvailable(name)) {
            ads::AdPlugin::show(name);
            NativeUtils::isCachePending[index] = false;
        }
        return;
    }
}

void IMListener::adViewDidFailToReceiveAdWithError(const std::string& /*name*/,
                                                   const std::string& /*message*/) {}

void IMListener::adViewWillPresentScreen(const std::string& /*name*/) {}

void IMListener::adViewDidDismissScreen(const std::string& /*name*/) {}

void IMListener::adViewWillDismissScreen(const std::string& /*name*/) {}

void IMListener::adViewWillLeaveApplication(const std::string& /*name*/) {}

void IMListener::reward(const std::string& /*name*/, const std::string& /*currency*/,
                        double /*amount*/) {}
