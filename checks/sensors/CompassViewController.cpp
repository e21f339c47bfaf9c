/*
 * Measures how far the device has turned since its first usable heading. didUpdateHeading only
 * stores readings, and a repeating timer compares the latest with the reference, turns the needle
 * and decides the pass. A reference of 0 means none has arrived yet. The pictures and the spinner
 * exist only in guided mode, so after set-up a null picture also tells the modes apart.
 */
#include "checks/sensors/CompassViewController.h"

#include <cmath>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/HeadingBand.h"
#include "native/NativeUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"

namespace {

// Content band, guided only: the compass, its needle and the spinner shown until the first
// heading, all centred on one point.
constexpr const char* COMPASS_IMAGE = "images/imgs/img_hint_compass_bg.png";
constexpr const char* NEEDLE_IMAGE = "images/imgs/img_hint_compass_arrow.png";
constexpr engine::Vec2 COMPASS_CENTRE{320, 482};
constexpr engine::Size INDICATOR_SIZE{75, 75};

constexpr const char* MESSAGE_KEY = "compass_hint";

constexpr int PICTURE_Z_ORDER = 3;

constexpr float POLL_SECONDS = 0.3f;
constexpr float NEEDLE_TURN_SECONDS = 0.3f;
constexpr float PASS_DELAY_SECONDS = 0.3f;

}  // namespace

engine::Scene* CompassViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<CompassViewController>(shownCheck);
}

void CompassViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_COMPASS, &createScene);
}

bool CompassViewController::init(DeviceCheckObject* shownCheck) {
    if (!CheckViewController::init(shownCheck) || !addEventCheckLayout(MESSAGE_KEY)) {
        return false;
    }
    if (!isGuidedMode()) {
        return true;
    }
    compassImage = addPicture(contentLayer, PICTURE_Z_ORDER, COMPASS_IMAGE, COMPASS_CENTRE);
    needleImage = addPicture(contentLayer, PICTURE_Z_ORDER, NEEDLE_IMAGE, COMPASS_CENTRE);
    headingIndicator = ZyIndicator::create(INDICATOR_SIZE * scale);
    // A missing picture fails the screen. After a successful init the three are either all set or
    // all null, and later code relies on this by testing just one of them.
    if (!compassImage || !needleImage || !headingIndicator) {
        return false;
    }
    compassImage->setVisible(false);
    needleImage->setVisible(false);
    headingIndicator->setPosition(scaled(COMPASS_CENTRE));
    contentLayer->addChild(headingIndicator, PICTURE_Z_ORDER);
    return true;
}

void CompassViewController::initInterface() {
    CheckViewController::initInterface();
    if (headingIndicator) {
        headingIndicator->startAnimating();
    }
}

void CompassViewController::didUpdateHeading(float degrees) {
    // A NaN must not get further: it differs from 0 and could become the reference, and since NaN
    // never equals 0, no later reading would replace it.
    if (!std::isfinite(degrees)) {
        return;
    }
    // Outside guided mode the band lies around the first heading too: a band around north
    // would pass a device that simply does not point north.
    if (degrees != 0 && referenceHeading == 0) {
        // Set once and then kept. With readings 0, 350 and 10, the 0 is stored only as the current
        // heading, 350 becomes the reference and 10 is compared with it.
        referenceHeading = degrees;
        if (compassImage) {
            // showCompass changes nodes, so it is handed to the main thread instead of being run
            // inside the heading callback.
            performOnMainThreadIfRunning([this] { showCompass(); });
        }
    }
    currentHeading = degrees;
}

void CompassViewController::startDetectors() {
    // The selector is kept because stopChecking needs the same one to unschedule the timer; it
    // stays null if the detectors were never started.
    headingSelector = engine::timerSelector(&CompassViewController::updateHeadingTimer);
    schedule(headingSelector, POLL_SECONDS);
    NativeUtils::setCompassDetector(true);
}

void CompassViewController::stopChecking() {
    NativeUtils::setCompassDetector(false);
    if (headingSelector) {
        unschedule(headingSelector);
    }
}

void CompassViewController::updateHeadingTimer(float /*delta*/) {
    // Without this return the next poll would call stopAllActions on the needle and cancel the
    // delayed pass. The poll and the delay are both 0.3 s, so the two can fall close together.
    if (isPassPending) {
        return;
    }
    if (needleImage) {
        needleImage->stopAllActions();
        // The needle turns against the device: with a reference of 90 and a current heading of 120
        // it goes to -30 degrees, and back at the reference it returns to 0.
        needleImage->runAction(
            engine::RotateTo::create(NEEDLE_TURN_SECONDS, referenceHeading - currentHeading));
    }
    if (!isHeadingOutOfBand(currentHeading, referenceHeading, check->headingTolerance)) {
        return;
    }
    // With no needle to wait for, the pass comes at once.
    if (!needleImage) {
        passChecking();
        return;
    }
    isPassPending = true;
    // This runs beside the turn started above, and both take 0.3 s, so the pass comes as the
    // needle reaches its last position.
    needleImage->runAction(
        engine::Sequence::create(engine::DelayTime::create(PASS_DELAY_SECONDS),
                                 engine::CallFunc::create([this] { passChecking(); })));
}

void CompassViewController::showCompass() {
    // No null tests are needed: the caller has seen compassImage set, and init sets the needle and
    // the spinner along with it.
    compassImage->setVisible(true);
    needleImage->setVisible(true);
    headingIndicator->stopAnimating();
}
