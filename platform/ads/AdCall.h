#pragma once

#include <string>

namespace ads {

enum class AdOperation {
    SET_AUTO_CACHE_DELAY,
    SET_AUTO_CACHE_ENABLED,
    INIT,
    SET_LISTENER,
    CACHE,
    SHOW,
    HIDE,
};

// One recorded call of the ad plugin. Only the members that the operation takes are set: the
// placement name for CACHE, SHOW and HIDE, the delay for SET_AUTO_CACHE_DELAY and the switch
// for SET_AUTO_CACHE_ENABLED. Each operation has a factory of its record, named after it, so
// that tests can write the calls they expect.
struct AdCall {
    static AdCall setAutoCacheDelay(int seconds);
    static AdCall setAutoCacheEnabled(bool isEnabled);
    static AdCall init();
    static AdCall setListener();
    static AdCall cache(const std::string& name);
    static AdCall show(const std::string& name);
    static AdCall hide(const std::string& name);

    bool operator==(const AdCall&) const = default;

    AdOperation operation = AdOperation::INIT;
    std::string name;
    int delaySeconds = 0;
    bool isEnabled = false;
};

}  // namespace ads
