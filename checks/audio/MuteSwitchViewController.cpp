/*
 * Passes the mute-switch check as soon as the platform reports the switch. The detector that
 * reports it is turned on by startDetectors and off by stopChecking; in between, the screen only
 * shows a message and, in guided mode, a picture.
 */
#include "checks/audio/MuteSwitchViewController.h"

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "platform/engine/Application.h"

namespace {

// Content band, guided only: the phone's side with its switch.
constexpr const char* HINT_IMAGE = "images/imgs/img_hint_mute_switch.png";
constexpr engine::Vec2 HINT_CENTRE{320, 1136 - 638};

constexpr const char* MESSAGE_KEY = "press_the_muteswitch";
// An iPad may use its side switch for rotation lock instead of muting.
constexpr const char* IPAD_MESSAGE_KEY =
    "please_check_your_ipad_and_make_sure_that_you_use_side_button_to_mute";

constexpr int PICTURE_Z_ORDER = 3;

}  // namespace

engine::Scene* MuteSwitchViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<MuteSwitchViewController>(shownCheck);
}

void MuteSwitchViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_MUTE_SWITCH, &createScene);
}

bool MuteSwitchViewController::init(DeviceCheckObject* shownCheck) {
    const bool isIPad = engine::Application::getTargetPlatform() == engine::Platform::IPAD;
    // The layout is added only if the base set-up succeeded; the message depends on the platform
    // alone.
    if (!CheckViewController::init(shownCheck) ||
        !addEventCheckLayout(isIPad ? IPAD_MESSAGE_KEY : MESSAGE_KEY)) {
        return false;
    }
    if (isGuidedMode()) {
        // The result is not tested, so the check still works without the picture.
        addPicture(contentLayer, PICTURE_Z_ORDER, HINT_IMAGE, HINT_CENTRE);
    }
    return true;
}

// The event does not tell the switch's position, so a move either way passes.
void MuteSwitchViewController::didMuteSwitch() {
    passChecking();
}

void MuteSwitchViewController::startDetectors() {
    NativeUtils::setMuteSwitchDetector(true);
}

void MuteSwitchViewController::stopChecking() {
    NativeUtils::setMuteSwitchDetector(false);
}
