/*
 * Serves the plain and the wireless charging check with one screen, told apart by the check's
 * type. Set-up adds text and buttons and, in guided mode, hides the text and adds an animated
 * hint. startDetectors first reads the platform's state: a device already charging in the wanted
 * way passes after a short delay, otherwise the charge detector goes on and its events reach
 * didChargeDetector. For the wireless check those events move the screen between the ordinary hint
 * and the request to unplug. phoneAction is set only when the wireless pictures were all created,
 * so both interface switches test it before they touch them.
 */
#include "checks/sensors/ChargeViewController.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/LanguageManager.h"
#include "native/NativeUtils.h"
#include "platform/engine/Action.h"

namespace {

constexpr const char* CONNECT_KEY = "please_connect_device_to_computer_by_usb_cable";
constexpr const char* DISCONNECT_KEY = "please_disconnect_cable";
constexpr float MESSAGE_Y = 492.5f;
// A device already charging still shows the screen for a moment before the hand-over.
constexpr float ALREADY_CHARGING_PASS_DELAY = 0.3f;
// One pause or movement of a hint. A round of either looping hint is three steps and the rest, 3 x
// 0.3 + 2.0 = 2.9 s.
constexpr float STEP_SECONDS = 0.3f;
constexpr float REST_SECONDS = 2.0f;

constexpr const char* CABLE_IMAGE = "images/imgs/img_hint_charge_bg.png";
constexpr const char* PLUG_IMAGE = "images/imgs/img_hint_charge_micro_usb.png";
constexpr const char* CHARGE_ICON = "images/imgs/img_hint_charge_icon.png";
constexpr const char* CHARGER_IMAGE = "images/imgs/img_hint_wireless_charger.png";
constexpr const char* PHONE_IMAGE = "images/imgs/img_hint_iphone5_wireless_charge.png";
constexpr const char* DISCONNECT_IMAGE = "images/imgs/img_hint_disconnect_cable.png";

// A picture placed in its parent's own coordinates.
engine::Sprite* addPictureChild(engine::Node* parent, const char* image, engine::Vec2 position,
                                int z) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    if (sprite != nullptr) {
        // The position is not passed through scaled(): a child is drawn in its parent's transform
        // and takes on the parent's scale.
        sprite->setPosition(position);
        parent->addChild(sprite, z);
    }
    return sprite;
}

}  // namespace

engine::Scene* ChargeViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<ChargeViewController>(shownCheck);
}

void ChargeViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_CHARGE, &createScene);
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_WIRELESS_CHARGE,
                                                         &createScene);
}

bool ChargeViewController::init(DeviceCheckObject* shownCheck) {
    // The parts are built in order and the first failure ends the chain. The base set-up has to
    // lead, since the later parts build on the check and the layers it prepares.
    if (!CheckViewController::init(shownCheck) || !addCheckIconAndTitle() ||
        !addInstructionMessage(CONNECT_KEY, MESSAGE_Y) ||
        !addThreeButtonBottomBar(ThirdButton::FAIL)) {
        return false;
    }
    if (!isGuidedMode()) {
        return true;
    }
    // The label is only hidden, not left out: the guided hint replaces the text, and later changes
    // of the text are limited to the other mode.
    instructionLabel->setVisible(false);
    // Both hint builders return true even when a picture is missing, so in guided mode only the
    // bottom bar can still fail the set-up here.
    return addGuidedBottomBar() && (isWireless() ? addWirelessHint() : addChargeHint());
}

bool ChargeViewController::isWireless() const {
    return check->type == DEVICE_CHECK_WIRELESS_CHARGE;
}

bool ChargeViewController::addChargeHint() {
    hintImage = addPicture(contentLayer, 0, CABLE_IMAGE, engine::Vec2(300, 480));
    if (hintImage == nullptr) {
        return true;
    }
    // The parent's own picture is laid over it again at order 1. The plug at order 0 is therefore
    // drawn between the two copies and seems to slide behind the upper one.
    addPictureChild(hintImage, CABLE_IMAGE, engine::Vec2(199, 193), 1);
    plugImage = addPictureChild(hintImage, PLUG_IMAGE, engine::Vec2(347, 96), 0);
    chargeIcon = addPictureChild(hintImage, CHARGE_ICON, engine::Vec2(347, 281), 2);
    // Without the plug or the icon there is nothing to animate; the still picture stays and the
    // check works as before.
    if (plugImage == nullptr || chargeIcon == nullptr) {
        return true;
    }
    chargeIcon->setVisible(false);
    engine::Sprite* icon = chargeIcon;
    plugImage->stopAllActions();
    // Each round puts the plug back at y 95, waits, slides it up 50 units to y 145, waits again
    // and then shows the charge icon for the 2 s rest. The first step hides the icon, which would
    // otherwise stay visible from the second round on.
    plugImage->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([icon] { icon->setVisible(false); }),
        engine::Place::create(engine::Vec2(347, 95)), engine::DelayTime::create(STEP_SECONDS),
        engine::MoveTo::create(STEP_SECONDS, engine::Vec2(347, 145)),
        engine::DelayTime::create(STEP_SECONDS),
        engine::CallFunc::create([icon] { icon->setVisible(true); }),
        engine::DelayTime::create(REST_SECONDS))));
    return true;
}

bool ChargeViewController::addWirelessHint() {
    // The charger, the phone and the icon form the ordinary hint; the cable and the disconnect
    // picture form the unplug request. The two sets share the screen and are swapped by
    // visibility.
    hintImage = addPicture(contentLayer, 0, CHARGER_IMAGE, engine::Vec2(320, 450));
    phoneImage = addPicture(contentLayer, 1, PHONE_IMAGE, engine::Vec2(325, 483));
    chargeIcon = addPicture(contentLayer, 2, CHARGE_ICON, engine::Vec2(336, 495));
    cableImage = addPicture(contentLayer, 3, CABLE_IMAGE, engine::Vec2(300, 480));
    disconnectImage = addPicture(contentLayer, 4, DISCONNECT_IMAGE, engine::Vec2(448, 378));
    // Leaving here keeps phoneAction null, which turns both interface switches into no-ops in
    // guided mode. Detection does not depend on the pictures.
    if (hintImage == nullptr || phoneImage == nullptr || chargeIcon == nullptr ||
        cableImage == nullptr || disconnectImage == nullptr) {
        return true;
    }
    disconnectImage->setScale(0.6f * scale);
    addPictureChild(cableImage, CABLE_IMAGE, engine::Vec2(199, 193), 1);
    // The plug stands still at y 145, the plugged-in end of the movement in addChargeHint.
    addPictureChild(cableImage, PLUG_IMAGE, engine::Vec2(347, 145), 0);
    chargeIcon->setVisible(false);
    cableImage->setVisible(false);
    disconnectImage->setVisible(false);

    const engine::Size visibleSize = NativeUtils::getVisibleSize(check, false);
    // The phone's starting point in design units, drawn in when the visible area is large. With a
    // visible width of 640 units, 1280 - 640 = 640 and x stays 525; with 800 units, 1280 - 800 =
    // 480 and x becomes 480. The height works the same way against 2272 and 583.
    const engine::Vec2 offScreen(std::min(525.0f, 1280 - visibleSize.width / scale),
                                 std::min(583.0f, 2272 - visibleSize.height / scale));
    engine::Sprite* icon = chargeIcon;
    engine::Sprite* cable = cableImage;
    engine::Sprite* phone = phoneImage;
    // Held by a RefPtr so that it outlives stopAllActions and hideDisconnectCableInterface can run
    // it again. Each round tilts the phone 30 degrees at the starting point, then moves and
    // straightens it onto the charger together in 0.3 s. The icon appears only while the cable
    // picture is hidden.
    phoneAction = engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([this, icon, phone, offScreen] {
            icon->setVisible(false);
            phone->setPosition(scaled(offScreen));
            phone->setRotation(30);
        }),
        engine::DelayTime::create(STEP_SECONDS),
        engine::Spawn::create(engine::MoveTo::create(STEP_SECONDS, scaled(engine::Vec2(325, 483))),
                              engine::RotateTo::create(STEP_SECONDS, 0)),
        engine::DelayTime::create(STEP_SECONDS),
        engine::CallFunc::create([icon, cable] { icon->setVisible(!cable->isVisible()); }),
        engine::DelayTime::create(REST_SECONDS)));
    phoneImage->stopAllActions();
    phoneImage->runAction(phoneAction.get());
    return true;
}

void ChargeViewController::startDetectors() {
    const bool cable = NativeUtils::isCableConnected();
    const bool charging = NativeUtils::isCharging();
    // Any charging is enough for the plain check. The wireless check needs charging without a
    // cable; charging through one goes on to the unplug request below.
    if (charging && (!isWireless() || !cable)) {
        // Set before the delay starts, so that a charging event arriving during those 0.3 s is
        // ignored by didChargeDetector.
        isPassPending = true;
        // The pass ignores a check finished in the meantime, so a late delay does nothing.
        runAction(engine::Sequence::create(engine::DelayTime::create(ALREADY_CHARGING_PASS_DELAY),
                                           engine::CallFunc::create([this] { passChecking(); })));
        return;
    }
    // The detector goes on before the unplug request is shown, since the request can only be
    // answered by a later event.
    NativeUtils::setChargeDetector(true);
    // A cable that is plugged in but does not charge brings no request.
    if (isWireless() && cable && charging) {
        showDisconnectCableInterface();
    }
}

void ChargeViewController::stopChecking() {
    NativeUtils::setChargeDetector(false);
}

void ChargeViewController::didChargeDetector(bool charging) {
    if (isPassPending) {
        return;
    }
    // The plain check does not care about the cable, and an event saying that charging ended
    // changes nothing.
    if (!isWireless()) {
        if (charging) {
            passChecking();
        }
        return;
    }
    // The event carries only the charging state, so the cable is asked for anew each time.
    const bool cable = NativeUtils::isCableConnected();
    if (charging) {
        cable ? showDisconnectCableInterface() : passChecking();
    } else if (cable) {
        hideDisconnectCableInterface();
    }
}

void ChargeViewController::showDisconnectCableInterface() {
    if (!isGuidedMode()) {
        instructionLabel->setString(LanguageManager::getTranslation(DISCONNECT_KEY));
        return;
    }
    // A visible cable picture means the request is already up. Repeated events then leave the
    // blinking alone instead of starting it over.
    if (!phoneAction || cableImage->isVisible()) {
        return;
    }
    hintImage->setVisible(false);
    phoneImage->setVisible(false);
    chargeIcon->setVisible(false);
    cableImage->setVisible(true);
    disconnectImage->setVisible(true);
    // The hidden phone's loop must stop too, or it would go on moving the phone and switching the
    // charge icon behind the request.
    phoneImage->stopAllActions();
    disconnectImage->stopAllActions();
    // Three blinks of 0.6 + 0.6 + 0.3 = 1.5 s and a pause of 3 s make a round of 7.5 s.
    disconnectImage->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Repeat::create(engine::Sequence::create(engine::FadeTo::create(0.6f, 0),
                                                        engine::FadeTo::create(0.6f, 255),
                                                        engine::DelayTime::create(STEP_SECONDS)),
                               3),
        engine::DelayTime::create(3.0f))));
}

void ChargeViewController::hideDisconnectCableInterface() {
    if (!isGuidedMode()) {
        instructionLabel->setString(LanguageManager::getTranslation(CONNECT_KEY));
        return;
    }
    // The mirror of the test in showDisconnectCableInterface: a visible charger means the ordinary
    // hint is already running.
    if (!phoneAction || hintImage->isVisible()) {
        return;
    }
    hintImage->setVisible(true);
    phoneImage->setVisible(true);
    chargeIcon->setVisible(true);
    cableImage->setVisible(false);
    disconnectImage->setVisible(false);
    disconnectImage->stopAllActions();
    phoneImage->stopAllActions();
    // The action's first step resets the phone's place and tilt and hides the icon, so the loop
    // can start again from whatever state the stop left.
    phoneImage->runAction(phoneAction.get());
}
