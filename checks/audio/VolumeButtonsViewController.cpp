/*
 * Passes when the user presses the volume key that the check asks for, with the headset out.
 * tapRestart switches the key detector on, and both key callbacks meet in onVolumeKey, which
 * compares the key with the check's type. Plugging in a headset shows a hint and switches the keys
 * off; the unplug brings tapRestart again under the auto flags. The headset detector runs from
 * startDetectors to stopChecking, so it keeps reporting while the keys are off.
 */
#include "checks/audio/VolumeButtonsViewController.h"

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"

namespace {

// Content band, guided only: the phone with the key to press.
constexpr const char* VOLUME_UP_IMAGE = "images/imgs/img_hint_volume_up.png";
constexpr const char* VOLUME_DOWN_IMAGE = "images/imgs/img_hint_volume_down.png";
constexpr engine::Vec2 VOLUME_HINT_CENTRE{320, 518};

constexpr const char* VOLUME_UP_MESSAGE_KEY = "press_volumeup_button";
constexpr const char* VOLUME_DOWN_MESSAGE_KEY = "press_volumedown_button";

constexpr int PICTURE_Z_ORDER = 3;

}  // namespace

engine::Scene* VolumeButtonsViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<VolumeButtonsViewController>(shownCheck);
}

void VolumeButtonsViewController::registerScreen() {
    DataManager* dataManager = DataManager::getInstance();
    // Both kinds open the same screen; init picks the message and the picture by the check's type.
    dataManager->registerDeviceCheckScene(DEVICE_CHECK_VOLUME_UP, &createScene);
    dataManager->registerDeviceCheckScene(DEVICE_CHECK_VOLUME_DOWN, &createScene);
}

bool VolumeButtonsViewController::init(DeviceCheckObject* shownCheck) {
    if (!HeadsetHintViewController::init(shownCheck)) {
        return false;
    }
    const bool isDown = check->type == DEVICE_CHECK_VOLUME_DOWN;
    if (!addEventCheckLayout(isDown ? VOLUME_DOWN_MESSAGE_KEY : VOLUME_UP_MESSAGE_KEY)) {
        return false;
    }
    // Outside the guided mode volumeHintImage stays null, so the methods below test it before use.
    if (isGuidedMode()) {
        volumeHintImage =
            addPicture(contentLayer, PICTURE_Z_ORDER, isDown ? VOLUME_DOWN_IMAGE : VOLUME_UP_IMAGE,
                       VOLUME_HINT_CENTRE);
    }
    return true;
}

void VolumeButtonsViewController::loadInterface() {
    HeadsetHintViewController::loadInterface();
    if (hasAutoStartFlags()) {
        tapRestart(true);
    }
}

void VolumeButtonsViewController::didVolumeDown() {
    onVolumeKey(DEVICE_CHECK_VOLUME_DOWN);
}

void VolumeButtonsViewController::didVolumeUp() {
    onVolumeKey(DEVICE_CHECK_VOLUME_UP);
}

void VolumeButtonsViewController::didHeadsetPlugged() {
    // Queued to the main thread, since the method changes nodes of the screen.
    performOnMainThreadIfRunning([this] { showHeadsetPlugoutInterface(); });
}

void VolumeButtonsViewController::didHeadsetUnplugged() {
    performOnMainThreadIfRunning([this] {
        if (hasAutoStartFlags()) {
            tapRestart(true);
        }
    });
}

void VolumeButtonsViewController::tapRestart(bool automatic) {
    if (!automatic) {
        SoundUtils::playClick();
    }
    // A late unplug event must not switch the keys on again after the verdict.
    if (check->isFinished()) {
        return;
    }
    // Asked directly instead of relying on an event, because a headset that was in before the
    // screen opened need not report a plug.
    if (NativeUtils::isHeadsetPluggedIn()) {
        showHeadsetPlugoutInterface();
        return;
    }
    NativeUtils::setVolumeButtonDetector(true, false);
    hideHeadsetHint();
    if (volumeHintImage) {
        volumeHintImage->setVisible(true);
    }
}

// Reached from a plug event, a restart or a key press with the headset in. After a verdict it does
// nothing, so the hint cannot cover a finished check.
void VolumeButtonsViewController::showHeadsetPlugoutInterface() {
    if (check->isFinished()) {
        return;
    }
    if (volumeHintImage) {
        volumeHintImage->setVisible(false);
    }
    showHeadsetHint(HeadsetRequest::UNPLUG);
    // Keys do not count while the hint is up; tapRestart switches them on again once the headset
    // is out.
    NativeUtils::setVolumeButtonDetector(false, false);
}

void VolumeButtonsViewController::hideHeadsetPlugoutInterface() {
    hideHeadsetHint();
}

void VolumeButtonsViewController::startDetectors() {
    // Only the headset is watched from here; the keys wait for tapRestart, which tests the headset
    // first.
    NativeUtils::setHeadsetDetector(true);
}

void VolumeButtonsViewController::stopChecking() {
    NativeUtils::setVolumeButtonDetector(false, false);
    NativeUtils::setHeadsetDetector(false);
}

// The headset test comes first, so a press that overtakes the queued plug event brings the hint
// and not a pass. The wrong key neither passes nor fails: on a volume-up check, volume down is
// ignored and the check goes on waiting.
void VolumeButtonsViewController::onVolumeKey(ENUM_DEVICE_CHECK_INDEX matchingType) {
    if (NativeUtils::isHeadsetPluggedIn()) {
        showHeadsetPlugoutInterface();
        return;
    }
    if (check->type == matchingType) {
        passChecking();
    }
}
