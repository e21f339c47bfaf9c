#pragma once

#include <string>

#include "platform/ads/AdListener.h"

// Hears the ad plugin for NativeUtils: a placement that arrives after a show asked for it is
// shown then, unless a hide withdrew the request. The other events need nothing. It has no
// state; initAds hands its one instance to the plugin. Main thread only.
class IMListener : public ads::AdListener {
public:
    void adViewDidReceiveAd(const std::string& name) override;
    void adViewDidFailToReceiveAdWithError(const std::string& name,
                                           const std::string& message) override;
    void adViewWillPresentScreen(const std::string& name) override;
    void adViewDidDismissScreen(const std::string& name) override;
    void adViewWillDismissScreen(const std::string& name) override;
    void adViewWillLeaveApplication(const std::string& name) override;
    void reward(const std::string& name, const std::string& currency, double amount) override;
};
