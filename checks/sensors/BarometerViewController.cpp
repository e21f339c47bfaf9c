/*
 * Waits for a usable pressure reading and passes on it. The platform callback only stores the
 * value, and the scheduled poll turns it into a verdict. The gauge pointers double as the mode
 * switch: they are null outside guided mode, where the poll passes directly, while in guided mode
 * the needle turns first and the pass is delayed.
 */
#include "checks/sensors/BarometerViewController.h"

#include <cmath>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"

namespace {

constexpr const char* MESSAGE_KEY = "automatic";

constexpr const char* GAUGE_IMAGE = "images/imgs/img_hint_barometer_bg.png";
constexpr const char* NEEDLE_IMAGE = "images/imgs/img_hint_barometer_arrow.png";
constexpr engine::Vec2 GAUGE_CENTRE{320, 482};
constexpr engine::Size INDICATOR_SIZE{75, 75};
constexpr int GAUGE_Z_ORDER = 3;
// The needle points left at no pressure.
constexpr float NEEDLE_OFFSET = -90;
constexpr float NEEDLE_TURN_SECONDS = 0.3f;
// As long as the needle's turn, so the needle reaches the reading before the screen is left.
constexpr float GUIDED_PASS_DELAY = 0.3f;

constexpr float POLL_SECONDS = 0.3f;

}  // namespace

engine::Scene* BarometerViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<BarometerViewController>(shownCheck);
}

void BarometerViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_BAROMETER, &createScene);
}

bool BarometerViewController::init(DeviceCheckObject* shownCheck) {
    if (!CheckViewController::init(shownCheck) || !addEventCheckLayout(MESSAGE_KEY)) {
        return false;
    }
    // Outside guided mode the gauge, needle and spinner stay null, and the later methods test for
    // that.
    if (!isGuidedMode()) {
        return true;
    }
    gaugeImage = addPicture(contentLayer, GAUGE_Z_ORDER, GAUGE_IMAGE, GAUGE_CENTRE);
    gaugeNeedleImage = addPicture(contentLayer, GAUGE_Z_ORDER, NEEDLE_IMAGE, GAUGE_CENTRE);
    pressureIndicator = ZyIndicator::create(
        engine::Size(scaled(INDICATOR_SIZE.width), scaled(INDICATOR_SIZE.height)));
    if (!gaugeImage || !gaugeNeedleImage || !pressureIndicator) {
        return false;
    }
    // The pictures wait hidden behind the spinner until showGauge swaps them.
    gaugeImage->setVisible(false);
    gaugeNeedleImage->setVisible(false);
    gaugeNeedleImage->setRotation(NEEDLE_OFFSET);
    pressureIndicator->setPosition(scaled(GAUGE_CENTRE));
    contentLayer->addChild(pressureIndicator, GAUGE_Z_ORDER);
    pressureIndicator->startAnimating();
    return true;
}

void BarometerViewController::didUpdateBarometer(float pressure) {
    // A non-finite value is no reading; it must never pass the check.
    if (isPassPending || !std::isfinite(pressure)) {
        return;
    }
    // Compared with the old value before it is overwritten, so this fires on the change from zero
    // to a reading, not on each update. The views are changed through the main-thread call because
    // this callback may arrive elsewhere.
    if (pressure != 0 && pressureReading == 0 && gaugeImage) {
        performOnMainThreadIfRunning([this] { showGauge(); });
    }
    pressureReading = pressure;
}

void BarometerViewController::showGauge() {
    gaugeImage->setVisible(true);
    gaugeNeedleImage->setVisible(true);
    pressureIndicator->stopAnimating();
}

void BarometerViewController::updateHeadingTimer(float /*delta*/) {
    if (isPassPending) {
        return;
    }
    if (gaugeNeedleImage) {
        gaugeNeedleImage->stopAllActions();
        // A reading of 90 turns the needle to 0 degrees and a reading of 0 leaves it at -90.
        // Stopping the old turn first keeps two rotations from competing.
        gaugeNeedleImage->runAction(
            engine::RotateTo::create(NEEDLE_TURN_SECONDS, pressureReading + NEEDLE_OFFSET));
    }
    if (pressureReading == 0) {
        return;
    }
    // Without a gauge there is nothing to animate, so the pass is immediate.
    if (!gaugeNeedleImage) {
        passChecking();
        return;
    }
    // Guards the delayed pass: the next poll is due about when the delay ends, and its
    // stopAllActions would cancel the pass action and start the wait again.
    isPassPending = true;
    // Runs beside the turn started above, not after it, so the pass comes 0.3 s after this poll.
    gaugeNeedleImage->runAction(
        engine::Sequence::create(engine::DelayTime::create(GUIDED_PASS_DELAY),
                                 engine::CallFunc::create([this] { passChecking(); })));
}

void BarometerViewController::startDetectors() {
    schedule(engine::timerSelector(&BarometerViewController::updateHeadingTimer), POLL_SECONDS);
    NativeUtils::setBarometerDetector(true);
}

void BarometerViewController::stopChecking() {
    NativeUtils::setBarometerDetector(false);
    // The selector must be the same one that startDetectors scheduled, or the poll would keep
    // running.
    unschedule(engine::timerSelector(&BarometerViewController::updateHeadingTimer));
}
