/*
 * Builds the records of ad plugin calls: each factory takes a record from makeCall and sets at
 * most one more member.
 */
#include "platform/ads/AdCall.h"

namespace ads {
namespace {

// Whatever the operation does not take keeps its default, which matters because records are
// compared member by member: a stray delay would make two INIT calls unequal.
AdCall makeCall(AdOperation operation, const std::string& name = {}) {
    AdCall call;
    call.operation = operation;
    call.name = name;
    return call;
}

}  // namespace

AdCall AdCall::setAutoCacheDelay(int seconds) {
    AdCall call = makeCall(AdOperation::SET_AUTO_CACHE_DELAY);
    call.delaySeconds = seconds;
    return call;
}

AdCall AdCall::setAutoCacheEnabled(bool isEnabled) {
    AdCall call = makeCall(AdOperation::SET_AUTO_CACHE_ENABLED);
    call.isEnabled = isEnabled;
    return call;
}

AdCall AdCall::init() {
    return makeCall(AdOperation::INIT);
}

AdCall AdCall::setListener() {
    return makeCall(AdOperation::SET_LISTENER);
}

AdCall AdCall::cache(const std::string& name) {
    return makeCall(AdOperation::CACHE, name);
}

AdCall AdCall::show(const std::string& name) {
    return makeCall(AdOperation::SHOW, name);
}

AdCall AdCall::hide(const std::string& name) {
    return makeCall(AdOperation::HIDE, name);
}

}  // namespace ads
