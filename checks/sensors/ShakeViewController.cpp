/*
 * Passes the motion and accelerometer checks on a shake event while a phone picture rocks as the
 * hint. The two kinds share the screen and differ only in the detection they use: detectorKind
 * derives its number from the check's type, and startDetectors and stopChecking both ask for it,
 * so the detection switched off is the one that was switched on.
 */
#include "checks/sensors/ShakeViewController.h"

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "platform/engine/Action.h"

namespace {

constexpr const char* ICON_IMAGE = "images/icos/ico_shake_the_phone.png";
constexpr engine::Vec2 ICON_CENTRE{320, 543};
constexpr int ICON_Z_ORDER = 3;
// Relative turns that add up to nothing, so each cycle ends at the start angle.
constexpr float ROCKING_TURNS[] = {-15, 15, 15, -15, -15, 15, 15, -15, -15, 15};
// The picture swings through -15, 0, 15 and 0 degrees and so on; ten turns and the rest make a
// cycle of 10 x 0.2 + 3.0 = 5.0 s.
constexpr float TURN_SECONDS = 0.2f;
constexpr float REST_SECONDS = 3.0f;

constexpr const char* MESSAGE_KEY = "shake_the_phone";
constexpr float MESSAGE_WIDTH = 540;
constexpr engine::Vec2 MESSAGE_CENTRE{320, 284.5f};

// The Java side's shake detections.
constexpr int MOTION_DETECTOR = 1;
constexpr int ACCELEROMETER_DETECTOR = 2;

}  // namespace

engine::Scene* ShakeViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<ShakeViewController>(shownCheck);
}

void ShakeViewController::registerScreen() {
    DataManager* dataManager = DataManager::getInstance();
    dataManager->registerDeviceCheckScene(DEVICE_CHECK_MOTION, &createScene);
    dataManager->registerDeviceCheckScene(DEVICE_CHECK_ACCELEROMETER, &createScene);
}

bool ShakeViewController::init(DeviceCheckObject* shownCheck) {
    if (!CheckViewController::init(shownCheck) || !addEventCheckLayout(MESSAGE_KEY)) {
        return false;
    }
    // Overrides the placement made by addEventCheckLayout, so it has to come after it. The fixed
    // width wraps the text, and the centred anchor lets extra lines spread evenly above and below
    // the given point.
    instructionLabel->setDimensions(scaled(MESSAGE_WIDTH), 0);
    instructionLabel->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    instructionLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    instructionLabel->setPosition(scaled(MESSAGE_CENTRE));

    shakeIcon = addPicture(contentLayer, ICON_Z_ORDER, ICON_IMAGE, ICON_CENTRE);
    // A missing picture costs only the animation; the check works without it.
    if (!shakeIcon) {
        return true;
    }
    engine::ActionList cycle;
    for (const float degrees : ROCKING_TURNS) {
        cycle.push_back(
            engine::RefPtr<engine::Action>(engine::RotateBy::create(TURN_SECONDS, degrees)));
    }
    cycle.push_back(engine::RefPtr<engine::Action>(engine::DelayTime::create(REST_SECONDS)));
    shakeIcon->runAction(engine::RepeatForever::create(engine::Sequence::create(cycle)));
    return true;
}

void ShakeViewController::didShakeThePhone(int /*kind*/) {
    passChecking();
}

// A type other than the accelerometer's falls back to the motion detection, so a further kind
// registered for this screen would need its own case here.
int ShakeViewController::detectorKind() const {
    return check->type == DEVICE_CHECK_ACCELEROMETER ? ACCELEROMETER_DETECTOR : MOTION_DETECTOR;
}

void ShakeViewController::startDetectors() {
    NativeUtils::setShakeDetector(true, detectorKind());
}

void ShakeViewController::stopChecking() {
    NativeUtils::setShakeDetector(false, detectorKind());
}
