/*
 * Passes the check on a proximity report, whatever its value. init adds the phone picture to the
 * layout in guided mode, and loadInterface then sends a hand gliding to it through HandAnimation.
 * startDetectors and stopChecking switch the proximity detector on and off as a pair around the
 * wait.
 */
#include "checks/sensors/ProximityViewController.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "widgets/ENUM_HAND_TYPE.h"
#include "widgets/HandAnimation.h"

namespace {

// Content band, guided only: the phone picture and the hand that glides to its top.
constexpr const char* PHONE_IMAGE = "images/imgs/img_hint_iphone5.png";
constexpr engine::Vec2 PHONE_CENTRE{308, 447};
constexpr const char* HAND_IMAGE = "images/imgs/img_hint_proximity_hand.png";
constexpr engine::Vec2 HAND_FROM{625, 627};
constexpr engine::Vec2 HAND_TO{425, 527};
constexpr float HAND_SECONDS = 0.3f;
constexpr float HAND_ROTATION_FROM = 30;
constexpr float HAND_ROTATION_TO = 0;
constexpr float HAND_HIDE_DELAY = 0.3f;

constexpr const char* MESSAGE_KEY = "the_proximity_hint";

constexpr int PICTURE_Z_ORDER = 3;

}  // namespace

engine::Scene* ProximityViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<ProximityViewController>(shownCheck);
}

void ProximityViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_PROXIMITY, &createScene);
}

bool ProximityViewController::init(DeviceCheckObject* shownCheck) {
    if (!CheckViewController::init(shownCheck) || !addEventCheckLayout(MESSAGE_KEY)) {
        return false;
    }
    // The picture is only a hint, so its result isn't tested and a missing one doesn't fail the
    // set-up.
    if (isGuidedMode()) {
        addPicture(contentLayer, PICTURE_Z_ORDER, PHONE_IMAGE, PHONE_CENTRE);
    }
    return true;
}

void ProximityViewController::loadInterface() {
    CheckViewController::loadInterface();
    if (!isGuidedMode()) {
        return;
    }
    // HandAnimation isn't given contentLayer, so the layer's position is added to both ends of the
    // path to line the hand up with the phone picture.
    const engine::Vec2 content = contentLayer->getPosition();
    const engine::Size visibleSize = NativeUtils::getVisibleSize(check, false);
    const engine::Vec2 from = content + scaled(HAND_FROM);
    // The start is capped at the visible size, each axis on its own: a start of (625, 827) on a
    // 600 x 960 area becomes (600, 827). The end isn't capped. The callback captures nothing, so
    // it doesn't depend on this screen still existing.
    HandAnimation::showMoving(
        engine::Vec2(std::min(from.x, visibleSize.width), std::min(from.y, visibleSize.height)),
        content + scaled(HAND_TO), HAND_SECONDS, [] { HandAnimation::hideMoving(HAND_HIDE_DELAY); },
        true, HAND_TYPE_IMAGE, HAND_IMAGE, HAND_ROTATION_FROM, HAND_ROTATION_TO);
}

void ProximityViewController::didProximitySensor(bool /*covered*/) {
    passChecking();
}

void ProximityViewController::startDetectors() {
    NativeUtils::setProximityDetector(true);
}

void ProximityViewController::stopChecking() {
    NativeUtils::setProximityDetector(false);
}
