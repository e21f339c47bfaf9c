/*
 * Passes when the radio is found on at the start or when the platform reports that it came on. The
 * start chooses one of two paths: a short delayed pass with no detector, or a detector plus a
 * request to switch on, which the countdown then repeats. Both paths end in passChecking.
 */
#include "checks/sensors/BluetoothViewController.h"

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "platform/engine/Action.h"

namespace {

constexpr const char* MESSAGE_KEY = "please_turn_on_bluetooth";
constexpr float MESSAGE_Y = 492.5f;
// Bluetooth already on still shows the screen for a moment before the hand-over.
constexpr float ALREADY_ON_PASS_DELAY = 0.3f;

}  // namespace

engine::Scene* BluetoothViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<BluetoothViewController>(shownCheck);
}

void BluetoothViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_BLUETOOTH, &createScene);
}

bool BluetoothViewController::init(DeviceCheckObject* shownCheck) {
    if (!CheckViewController::init(shownCheck) || !addCheckIconAndTitle() ||
        !addInstructionMessage(MESSAGE_KEY, MESSAGE_Y) ||
        !addThreeButtonBottomBar(ThirdButton::FAIL)) {
        return false;
    }
    return addGuidedBottomBar();
}

void BluetoothViewController::didEnableBluetooth() {
    passChecking();
}

void BluetoothViewController::updateCountdownTimer(float delta) {
    CheckViewController::updateCountdownTimer(delta);
    // The base tick runs first and may end the check; a finished check must not ask the user's
    // device for Bluetooth again.
    if (!check->isFinished()) {
        NativeUtils::enableBluetooth();
    }
}

void BluetoothViewController::startDetectors() {
    if (NativeUtils::isBluetoothEnabled()) {
        // The pass ignores a check finished in the meantime, so a late delay does nothing.
        runAction(engine::Sequence::create(engine::DelayTime::create(ALREADY_ON_PASS_DELAY),
                                           engine::CallFunc::create([this] { passChecking(); })));
        return;
    }
    // Listening starts before the request, so a quick switch-on is not missed.
    NativeUtils::setBluetoothDetector(true);
    NativeUtils::enableBluetooth();
}

void BluetoothViewController::stopChecking() {
    // Also runs when Bluetooth was already on and the detector was never started here.
    NativeUtils::setBluetoothDetector(false);
}
