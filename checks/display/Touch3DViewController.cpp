/*
 * Turns finger force into a percentage and passes the check at a full press. Touch handlers
 * measure force relative to the touch's start and send the share through the application delegate,
 * which brings it back to did3DTouch, where the text, the icon size and the verdict are settled. A
 * non-null pressureIcon marks the pressure phase as built; until then the handlers leave the
 * pressure state alone. The platform detector is switched on when the phase is shown and off in
 * stopChecking.
 */
#include "checks/display/Touch3DViewController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <string>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/Application.h"
#include "platform/engine/Layer.h"

namespace {

constexpr engine::Size DESIGN_FRAME{640, 1136};

// Content band of the pressure phase: x in units of the width ratio, y in frame units.
constexpr float PERCENT_X = 308;
constexpr float PERCENT_Y = 762.5f;
constexpr float PERCENT_FONT_SIZE = 35;
constexpr float PERCENT_WIDTH = 520;
constexpr engine::Color4B PERCENT_COLOR{138, 206, 171, 255};
constexpr const char* ICON_IMAGE = "images/icos/ico_3d_touch_in_progress.png";
constexpr engine::Vec2 ICON_CENTRE{308, 566};
constexpr engine::Vec2 GUIDED_ICON_CENTRE{304, 623};

constexpr const char* MESSAGE_KEY = "press_on_the_screen_until_100%_done";
constexpr float MESSAGE_Y = 492.5f;

// The guided pulse: three small throbs, then a rest.
constexpr float PULSE_DELAY = 0.3f;
constexpr float PULSE_STEP_SECONDS = 0.2f;
// Shrinking by 0.8 and growing by 1.25 multiply to 1, so each full throb ends at the size it
// started from.
constexpr float PULSE_SHRINK = 0.8f;
constexpr float PULSE_GROW = 1.25f;
constexpr unsigned int PULSE_THROBS = 3;
constexpr float PULSE_REST = 2;

constexpr engine::Color4B CLEAR_WHITE{255, 255, 255, 0};

constexpr int AUTO_TEST_Z_ORDER = 5;
constexpr int CONTENT_Z_ORDER = 1;

// The share in whole per cent, halves away from zero, at most 100. Any finite share gives a
// number in the int range.
int percentOf(float pressure) {
    // Widening to double before multiplying keeps a huge float from overflowing to infinity, and
    // clamping before rounding keeps the result within int. 0.125 gives 12.5 and so 13, -0.125
    // gives -13, and 1.7 gives 100. NaN must be kept out by the caller, as did3DTouch does.
    const double percent = std::clamp(static_cast<double>(pressure) * 100, double{INT_MIN}, 100.0);
    return static_cast<int>(std::lround(percent));
}

// The same path as the platform's 3D-touch events: the delegate hands it to the current screen.
void forwardPressure(float pressure) {
    // If the running application is not an ApplicationDelegate, the cast gives null and the
    // pressure is dropped.
    if (auto* delegate = dynamic_cast<ApplicationDelegate*>(engine::Application::getInstance())) {
        delegate->did3DTouch(pressure);
    }
}

}  // namespace

engine::Scene* Touch3DViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<Touch3DViewController>(shownCheck);
}

void Touch3DViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_TOUCH_3D, &createScene);
}

bool Touch3DViewController::init(DeviceCheckObject* shownCheck) {
    return CheckViewController::init(shownCheck) && addCheckIconAndTitle() &&
           addInstructionMessage(MESSAGE_KEY, MESSAGE_Y) &&
           addThreeButtonBottomBar(ThirdButton::START);
}

void Touch3DViewController::loadInterface() {
    CheckViewController::loadInterface();
    // A request that starts by itself still shows the instructions first.
    const DataManager* dataManager = DataManager::getInstance();
    // Either flag is enough to go on to the pressure phase without a tap on start.
    if (dataManager->isSingleCheck || dataManager->isAutoTestRunning) {
        tapStart(true);
    }
}

bool Touch3DViewController::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // The base class still decides whether the touch is claimed; its answer is returned unchanged.
    const bool isClaimed = CheckViewController::onTouchBegan(touch, event);
    if (pressureIcon) {
        // Taken anew for every touch, so the resting weight of the finger counts as zero. The
        // pulse stops here because it would fight with the scale that did3DTouch sets.
        baseForce = touch->getCurrentForce();
        pressureIcon->stopAllActions();
    }
    return isClaimed;
}

void Touch3DViewController::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    CheckViewController::onTouchMoved(touch, event);
    const float force = touch->getCurrentForce();
    const float maximum = touch->getMaxForce();
    // A maximum above the base keeps the divisor positive, so the share cannot divide by zero or
    // change sign. With base 1 and maximum 5, a force of 3 gives 0.5, and easing off to 0.5 gives
    // -0.125.
    if (pressureIcon && force > 0 && maximum > 0 && maximum > baseForce) {
        forwardPressure((force - baseForce) / (maximum - baseForce));
    }
}

void Touch3DViewController::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    CheckViewController::onTouchEnded(touch, event);
    if (!pressureIcon) {
        return;
    }
    // Only a touch that reports force resets the display; zero puts the text back to 0% and the
    // icon to its resting size.
    if (touch->getCurrentForce() > 0 && touch->getMaxForce() > 0) {
        forwardPressure(0);
    }
    // Follows the reset, so the pulse begins again once the finger is up.
    if (isGuidedMode()) {
        pulseIcon();
    }
}

void Touch3DViewController::did3DTouch(float pressure) {
    // percentLabel needs no test of its own, because it is set just before pressureIcon.
    if (!pressureIcon || !std::isfinite(pressure)) {
        return;
    }
    percentLabel->setString(std::to_string(percentOf(pressure)) + "%");
    // Linear growth from the resting size: pressure 0 gives 1 times, 0.5 gives 1.25 times and 1
    // gives 1.5 times.
    pressureIcon->setScale(pressureIconScale * ((pressureIconGrowth - 1) * pressure + 1));
    // Judged on the raw fraction, not on the rounded text: 0.996 already reads 100% but does not
    // pass yet.
    if (pressure >= 1) {
        passChecking();
    }
}

void Touch3DViewController::showAutoTestInterface() {
    if (!autoTestLayer && !buildAutoTestLayer()) {
        // A pressure phase that cannot be shown could never pass; it must not hang either.
        failChecking();
        return;
    }
    autoTestLayer->setVisible(true);
    for (engine::Node* node : std::initializer_list<engine::Node*>{
             logoSprite, checkIcon, checkTitleLabel, skipButton, pauseButton, startButton}) {
        if (node) {
            node->setVisible(false);
        }
    }
    startTimeLeftTimer(check->touch3DSeconds);
    // Switched on only after the layer, label and icon exist, so the events have something to act
    // on.
    NativeUtils::set3DTouchDetector(true);
    if (isGuidedMode()) {
        pulseIcon();
    }
}

void Touch3DViewController::stopChecking() {
    // Also runs for a verdict given before the pressure phase, when the detector has not been
    // switched on by this screen.
    NativeUtils::set3DTouchDetector(false);
}

bool Touch3DViewController::buildAutoTestLayer() {
    const engine::Size visibleSize = NativeUtils::getVisibleSize(check, false);
    const engine::Vec2 frameOffset((visibleSize.width - DESIGN_FRAME.width * scale) / 2,
                                   (visibleSize.height - DESIGN_FRAME.height * scale) / 2);
    engine::LayerColor* layer =
        engine::LayerColor::create(CLEAR_WHITE, visibleSize.width, visibleSize.height);
    engine::Label* percent =
        createTextLabel("0%", ZyLabel::FONT_TYPE_BOLD, PERCENT_FONT_SIZE, PERCENT_WIDTH,
                        engine::TextHAlignment::CENTER, engine::Vec2(0.5f, 0.5f));
    if (!layer || !percent) {
        return false;
    }
    // Cancels the parent's offset so that the layer starts at the corner of the visible area.
    layer->setPosition(frameOffset * -1);
    layer->setVisible(false);
    contentLayer->addChild(layer, AUTO_TEST_Z_ORDER);
    autoTestLayer = layer;

    percent->setTextColor(PERCENT_COLOR);
    percent->setPosition(
        engine::Vec2(PERCENT_X * designScale.width, frameOffset.y + scaled(PERCENT_Y)));
    layer->addChild(percent, CONTENT_Z_ORDER);
    const engine::Vec2 centre = isGuidedMode() ? GUIDED_ICON_CENTRE : ICON_CENTRE;
    engine::Sprite* icon = addPicture(layer, CONTENT_Z_ORDER, ICON_IMAGE, centre);
    if (!icon || !addGuidedTimeLeftLabel() || !addGuidedSkipButton(contentLayer)) {
        return false;
    }
    // Replaces the place given by addPicture, so that the icon lines up with the percentage under
    // the same mixed scaling.
    icon->setPosition(engine::Vec2(centre.x * designScale.width, frameOffset.y + scaled(centre.y)));
    // Kept before any pressure or pulse changes it; both compute from this value.
    pressureIconScale = icon->getScale();
    // Set last: the touches and did3DTouch act once the icon exists.
    percentLabel = percent;
    pressureIcon = icon;
    return true;
}

void Touch3DViewController::pulseIcon() {
    pressureIcon->stopAllActions();
    // The throbs scale by factors, so one cut short would leave the icon off its size.
    pressureIcon->setScale(pressureIconScale);
    engine::Action* throb =
        engine::Sequence::create(engine::ScaleBy::create(PULSE_STEP_SECONDS, PULSE_SHRINK),
                                 engine::ScaleBy::create(PULSE_STEP_SECONDS, PULSE_GROW));
    // One round lasts 3.5 s: 0.3 s of delay, three throbs of 0.4 s and 2 s of rest. It repeats
    // until onTouchBegan stops it.
    pressureIcon->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(PULSE_DELAY), engine::Repeat::create(throb, PULSE_THROBS),
        engine::DelayTime::create(PULSE_REST))));
}
