#pragma once

#include <string>

namespace ads {

// The ad plugin's listener. The plugin calls it on the main thread; name is the placement
// that the event is about.
class AdListener {
public:
    virtual ~AdListener() = default;

    virtual void adViewDidReceiveAd(const std::string& name) = 0;
    virtual void adViewDidFailToReceiveAdWithError(const std::string& name,
                                                   const std::string& message) = 0;
    virtual void adViewWillPresentScreen(const std::string& name) = 0;
    virtual void adViewDidDismissScreen(const std::string& name) = 0;
    virtual void adViewWillDismissScreen(const std::string& name) = 0;
    virtual void adViewWillLeaveApplication(const std::string& name) = 0;
    // currency is the reward's unit as the ad network names it; amount is how many of it.
    virtual void reward(const std::string& name, const std::string& currency, double amount) = 0;
    // Most listeners have nothing to do when a loaded ad cannot be shown.
    virtual void adViewDidFailToPresentWithError(const std::string& /*name*/,
                                                 const std::string& /*message*/) {}
};

}  // namespace ads
