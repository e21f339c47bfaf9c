#include "platform/ads/AdPlugin.h"

#include <utility>

#include "platform/CallRecord.h"

namespace ads {

void AdPlugin::setAutoCacheDelay(int seconds) {
    record(AdCall::setAutoCacheDelay(seconds));
}

void AdPlugin::setAutoCacheEnabled(bool isEnabled) {
    record(AdCall::setAutoCacheEnabled(isEnabled));
}

void AdPlugin::init() {
    record(AdCall::init());
}

void AdPlugin::setListener(AdListener* listener) {
    _listener = listener;
    record(AdCall::setListener());
}

void AdPlugin::cache(const std::string& name) {
    record(AdCall::cache(name));
}

bool AdPlugin::isAvailable(const std::string& name) {
    return _availableNames.contains(name);
}

void AdPlugin::show(const std::string& name) {
    record(AdCall::show(name));
}

void AdPlugin::hide(const std::string& name) {
    record(AdCall::hide(name));
}

int AdPlugin::getCurrentBannerWidth(const std::string& name) {
    const auto found = _bannerSizeByName.find(name);
    return found == _bannerSizeByName.end() ? 0 : found->second.width;
}

int AdPlugin::getCurrentBannerHeight(const std::string& name) {
    const auto found = _bannerSizeByName.find(name);
    return found == _bannerSizeByName.end() ? 0 : found->second.height;
}

const std::vector<AdCall>& AdPlugin::calls() {
    return _calls;
}

void AdPlugin::clearCalls() {
    _calls.clear();
}

AdListener* AdPlugin::getListener() {
    return _listener;
}

void AdPlugin::setAvailable(const std::string& name, bool isAvailable) {
    if (isAvailable) {
        _availableNames.insert(name);
    } else {
        _availableNames.erase(name);
    }
}

void AdPlugin::setCurrentBannerSize(const std::string& name, int width, int height) {
    _bannerSizeByName[name] = BannerSize{width, height};
}

void AdPlugin::reset() {
    _calls.clear();
    _listener = nullptr;
    _availableNames.clear();
    _bannerSizeByName.clear();
}

void AdPlugin::fireAdViewDidReceiveAd(const std::string& name) {
    if (_listener != nullptr) {
        _listener->adViewDidReceiveAd(name);
    }
}

void AdPlugin::fireAdViewDidFailToReceiveAdWithError(const std::string& name,
                                                     const std::string& message) {
    if (_listener != nullptr) {
        _listener->adViewDidFailToReceiveAdWithError(name, message);
    }
}

void AdPlugin::fireAdViewWillPresentScreen(const std::string& name) {
    if (_listener != nullptr) {
        _listener->adViewWillPresentScreen(name);
    }
}

void AdPlugin::fireAdViewDidDismissScreen(const std::string& name) {
    if (_listener != nullptr) {
        _listener->adViewDidDismissScreen(name);
    }
}

void AdPlugin::fireAdViewWillDismissScreen(const std::string& name) {
    if (_listener != nullptr) {
        _listener->adViewWillDismissScreen(name);
    }
}

void AdPlugin::fireAdViewWillLeaveApplication(const std::string& name) {
    if (_listener != nullptr) {
        _listener->adViewWillLeaveApplication(name);
    }
}

void AdPlugin::fireReward(const std::string& name, const std::string& currency, double amount) {
    if (_listener != nullptr) {
        _listener->reward(name, currency, amount);
    }
}

void AdPlugin::fireAdViewDidFailToPresentWithError(const std::string& name,
                                                   const std::string& message) {
    if (_listener != nullptr) {
        _listener->adViewDidFailToPresentWithError(name, message);
    }
}

void AdPlugin::record(AdCall call) {
    platform::addToCallRecord(_calls, std::move(call));
}

}  // namespace ads
