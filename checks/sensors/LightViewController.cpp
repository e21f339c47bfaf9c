/*
 * Passes the check once a brightness reading moves far enough from the first one received.
 * tapStart prepares the device and the countdown, called from loadInterface or
 * applicationWillEnterForeground; didUpdateBrightness then keeps one reading as the reference and
 * compares the later ones with it. With the phone picture present the verdict waits a moment on a
 * delayed action, and isPassPending bridges that gap; without it the pass is immediate.
 * stopChecking undoes the two device settings that tapStart made.
 */
#include "checks/sensors/LightViewController.h"

#include <cmath>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"

namespace {

// Content band, guided only: a phone lying on a surface under a lamp.
constexpr const char* SURFACE_IMAGE = "images/imgs/img_hint_vibration_surface.png";
constexpr engine::Vec2 SURFACE_CENTRE{320, 429};
constexpr const char* PHONE_DARK_IMAGE = "images/imgs/img_hint_iphone5_light_min.png";
constexpr const char* PHONE_BRIGHT_IMAGE = "images/imgs/img_hint_iphone5_light_max.png";
constexpr engine::Vec2 PHONE_CENTRE{308, 448};
constexpr const char* LAMP_OFF_IMAGE = "images/imgs/img_hint_light_source_off.png";
constexpr const char* LAMP_ON_IMAGE = "images/imgs/img_hint_light_source_on.png";
constexpr engine::Vec2 LAMP_CENTRE{417, 531};

constexpr const char* MESSAGE_KEY = "light_hint";

constexpr int PICTURE_Z_ORDER = 3;

constexpr float TICK_SECONDS = 1.0f;
constexpr float PASS_DELAY_SECONDS = 0.3f;
// Three blinks of 0.3 s off and on, the last one held 3.0 s longer.
constexpr int LAMP_BLINKS = 3;
constexpr float LAMP_STEP_SECONDS = 0.3f;
constexpr float LAMP_HOLD_SECONDS = 3.0f;

}  // namespace

engine::Scene* LightViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<LightViewController>(shownCheck);
}

void LightViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_LIGHT, &createScene);
}

bool LightViewController::init(DeviceCheckObject* shownCheck) {
    // The short circuit keeps the layout from being built on a base whose set-up failed.
    if (!CheckViewController::init(shownCheck) || !addEventCheckLayout(MESSAGE_KEY)) {
        return false;
    }
    // Outside guided mode the three picture pointers stay null, and didUpdateBrightness takes a
    // null phoneImage as its sign to pass without delay.
    if (!isGuidedMode()) {
        return true;
    }
    surfaceImage = addPicture(contentLayer, PICTURE_Z_ORDER, SURFACE_IMAGE, SURFACE_CENTRE);
    phoneImage = addPicture(contentLayer, PICTURE_Z_ORDER, PHONE_DARK_IMAGE, PHONE_CENTRE);
    lightSourceImage = addPicture(contentLayer, PICTURE_Z_ORDER, LAMP_OFF_IMAGE, LAMP_CENTRE);
    // The blinking callbacks use lightSourceImage without a null test, so a missing picture has to
    // end the set-up before they start.
    if (!surfaceImage || !phoneImage || !lightSourceImage) {
        return false;
    }
    runLampBlinking();
    return true;
}

void LightViewController::loadInterface() {
    CheckViewController::loadInterface();
    if (!isPopupCancelled && hasAutoStartFlags()) {
        tapStart(true);
    }
}

void LightViewController::applicationWillEnterForeground() {
    CheckViewController::applicationWillEnterForeground();
    if (isBackFromStop() && hasAutoStartFlags()) {
        tapStart(true);
    }
}

void LightViewController::didUpdateBrightness(float value) {
    // Without the finite test a NaN would pass the check: every comparison with NaN is false, so
    // the threshold test below would not return.
    if (isPassPending || !std::isfinite(value) || check->isFinished()) {
        return;
    }
    if (referenceBrightness == 0) {
        referenceBrightness = value;
        return;
    }
    // A change in either direction counts, and one equal to the threshold is not enough: with a
    // reference of 100 and a threshold of 30, readings of 70 and 130 are ignored while 69 and 131
    // pass.
    if (std::fabs(value - referenceBrightness) <= check->brightnessThreshold) {
        return;
    }
    if (!phoneImage) {
        passChecking();
        return;
    }
    performOnMainThreadIfRunning([this] { phoneImage->setTexture(PHONE_BRIGHT_IMAGE); });
    // Set before the delayed pass is queued, so that readings during the 0.3 s can't queue a
    // second one.
    isPassPending = true;
    phoneImage->runAction(
        engine::Sequence::create(engine::DelayTime::create(PASS_DELAY_SECONDS),
                                 engine::CallFunc::create([this] { passChecking(); })));
}

void LightViewController::didPopupCancelled() {
    isPopupCancelled = true;
}

void LightViewController::tapStart(bool automatic) {
    if (!automatic) {
        SoundUtils::playClick();
    }
    if (check->isFinished()) {
        return;
    }
    isPopupCancelled = false;
    if (countdownSelector) {
        unschedule(countdownSelector);
    }
    // The brightness changes before the detector goes on; in the other order a reading from before
    // the change could become the reference.
    NativeUtils::setBrightnessToMedium();
    NativeUtils::setLightDetector(true);
    check->state = DEVICE_CHECK_STATE_WAITING;
    check->secondsLeft = check->seconds;
    schedule(countdownSelector, TICK_SECONDS);
    updateBottomLayers();
}

void LightViewController::stopChecking() {
    NativeUtils::setLightDetector(false);
    NativeUtils::setBrightnessToOriginal();
}

// One cycle lasts 3 x (0.3 + 0.3) + 3.0 = 4.8 s. It ends with the lamp on, which therefore stays
// lit for 3.3 s before the next cycle switches it off.
void LightViewController::runLampBlinking() {
    engine::ActionList steps;
    for (int blink = 0; blink < LAMP_BLINKS; ++blink) {
        steps.push_back(
            engine::CallFunc::create([this] { lightSourceImage->setTexture(LAMP_OFF_IMAGE); }));
        steps.push_back(engine::DelayTime::create(LAMP_STEP_SECONDS));
        steps.push_back(
            engine::CallFunc::create([this] { lightSourceImage->setTexture(LAMP_ON_IMAGE); }));
        steps.push_back(engine::DelayTime::create(LAMP_STEP_SECONDS));
    }
    steps.push_back(engine::DelayTime::create(LAMP_HOLD_SECONDS));
    runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
}
