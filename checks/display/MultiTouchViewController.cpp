/*
 * Runs a two-finger check in two stages: an instruction screen with a countdown, then a
 * full-display touch phase built on first use. Touch events reach the handlers through the
 * listener on touchLayer, and each handler converts its points to autoTestLayer's space, where the
 * markers also live, so a point can be used as a marker position directly. The two held flags are
 * the shared state: a beginning touch sets one, an ending touch clears one, and both together pass
 * the check. In guided mode an animated hand and a marker pulse show the gesture while it is
 * awaited.
 */
#include "checks/display/MultiTouchViewController.h"

#include <algorithm>
#include <initializer_list>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "widgets/ENUM_HAND_TYPE.h"
#include "widgets/HandAnimation.h"

namespace {

constexpr engine::Size DESIGN_FRAME{640, 1136};

// Content band of the touch phase, in design units of the frame.
constexpr const char* IN_PROGRESS_IMAGE = "images/icos/ico_multi_touch_in_progress.png";
constexpr engine::Vec2 IN_PROGRESS_CENTRE{320, 322};
constexpr const char* FIRST_MARKER_IMAGE = "images/icos/ico_multi_touch_point_1.png";
constexpr const char* SECOND_MARKER_IMAGE = "images/icos/ico_multi_touch_point_2.png";
// Marker centres are in design units of the frame, although the markers are children of the
// full-size layer; buildAutoTestLayer adds the frame offset to place them.
constexpr engine::Vec2 FIRST_MARKER_CENTRE{261, 642};
constexpr engine::Vec2 SECOND_MARKER_CENTRE{371, 873};

// Bottom band of the touch phase: the time left.
constexpr engine::Vec2 TIME_LEFT_CENTRE{320, 179};
constexpr float TIME_LEFT_FONT_SIZE = 35;
constexpr float TIME_LEFT_WIDTH = 540;

constexpr const char* MESSAGE_KEY = "touch_any_two_points_on_screen_at_the_same_time";
constexpr float MESSAGE_Y = 492.5f;

// The guided hand: it comes from up to 200 units right and 100 below the point it presses.
constexpr const char* HAND_IMAGE = "images/imgs/img_hint_multi_touch_hand.png";
constexpr engine::Vec2 HAND_TARGET{409, 655};
// Y grows upward, so -100 starts the hand below its target: in design units it moves from (609,
// 555) to (409, 655).
constexpr engine::Vec2 HAND_APPROACH{200, -100};
constexpr float HAND_SECONDS = 0.3f;
// As long as one whole marker pulse: 0.3 s of delay, 0.12 s of growth and 0.05 s of shrinking make
// 0.47 s.
constexpr float HAND_HIDE_DELAY = 0.47f;
constexpr float PULSE_DELAY = 0.3f;
constexpr float PULSE_GROW_SECONDS = 0.12f;
constexpr float PULSE_SHRINK_SECONDS = 0.05f;

constexpr engine::Color4B WHITE{255, 255, 255, 255};
constexpr engine::Color4B CLEAR_WHITE{255, 255, 255, 0};

constexpr int AUTO_TEST_Z_ORDER = 5;
// The clear touch layer lies under the pictures, the markers and the skip button.
constexpr int TOUCH_LAYER_Z_ORDER = 1;
constexpr int CONTROL_Z_ORDER = 2;

// A snapshot of one marker for chooseMarker. Bounds and position must be in the same space as the
// point they are compared with, here that of autoTestLayer.
struct Marker {
    bool isDown;
    engine::Rect bounds;
    engine::Vec2 position;
};

enum class Choice { NONE, FIRST, SECOND };

// A held marker alone is the one a finger acts on. With both held, the one whose bounds alone
// contain the point; else the nearer one, the second on a tie.
Choice chooseMarker(const Marker& first, const Marker& second, engine::Vec2 point) {
    // With at most one marker held the point is not tested at all, so a finger that has run ahead
    // of its marker still moves or releases it.
    if (!first.isDown || !second.isDown) {
        return first.isDown ? Choice::FIRST : second.isDown ? Choice::SECOND : Choice::NONE;
    }
    const bool inFirst = first.bounds.containsPoint(point);
    const bool inSecond = second.bounds.containsPoint(point);
    // Being inside exactly one of the bounds settles it. A point inside both, or outside both,
    // goes on to the distance test.
    if (inFirst != inSecond) {
        return inFirst ? Choice::FIRST : Choice::SECOND;
    }
    // With markers at (100, 0) and (300, 0), a point at (199, 0) picks the first and one at (200,
    // 0), equally far from both, picks the second.
    return point.distance(first.position) < point.distance(second.position) ? Choice::FIRST
                                                                            : Choice::SECOND;
}

}  // namespace

engine::Scene* MultiTouchViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<MultiTouchViewController>(shownCheck);
}

void MultiTouchViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_MULTITOUCH, &createScene);
}

bool MultiTouchViewController::init(DeviceCheckObject* shownCheck) {
    // The chain stops at the first step that fails, so later parts are not added to a half-built
    // screen and the caller gets false.
    return CheckViewController::init(shownCheck) && addCheckIconAndTitle() &&
           addInstructionMessage(MESSAGE_KEY, MESSAGE_Y) &&
           addThreeButtonBottomBar(ThirdButton::START);
}

void MultiTouchViewController::initInterface() {
    // Clearing comes first: a repeated entry would otherwise keep the earlier countdown, and
    // clearing later would drop the one scheduled below.
    unscheduleAllCallbacks();
    check->secondsLeft = check->seconds;
    countdownSelector = engine::timerSelector(&MultiTouchViewController::updateCountdownTimer);
    schedule(countdownSelector, 1.0f);
    // Comes last because it can go straight on to the touch phase, which needs the countdown state
    // to be set by then.
    loadInterface();
}

void MultiTouchViewController::loadInterface() {
    CheckViewController::loadInterface();
    if (hasAutoStartFlags()) {
        tapStart(true);
    }
}

void MultiTouchViewController::onTouchesBegan(const std::vector<engine::Touch*>& touches,
                                              engine::Event* /*event*/) {
    // Besides ignoring early touches, this guard is what makes the marker pointers usable below
    // and in markerAt.
    if (!isTouchPhaseShown()) {
        return;
    }
    // Two fingers landing in one event pass at once, without moving a marker or setting a held
    // flag.
    if (touches.size() >= 2) {
        passChecking();
    } else if (touches.size() == 1) {
        const engine::Vec2 point = autoTestLayer->convertToNodeSpace(touches[0]->getLocation());
        // Fingers that land one after another fill the markers in order: the first takes
        // firstMarker, the next takes secondMarker and so completes the pair. If the first marker
        // has been released meanwhile, the next finger takes it again.
        if (!isFirstMarkerDown) {
            isFirstMarkerDown = true;
            holdMarker(firstMarker, point);
        } else if (!isSecondMarkerDown) {
            isSecondMarkerDown = true;
            holdMarker(secondMarker, point);
        }
    }
    // Tested after the single-touch branch so that the finger which has just taken the free marker
    // counts in the same event.
    if (isFirstMarkerDown && isSecondMarkerDown) {
        passChecking();
    }
    if (isGuidedMode()) {
        HandAnimation::hide();
    }
}

void MultiTouchViewController::onTouchesMoved(const std::vector<engine::Touch*>& touches,
                                              engine::Event* /*event*/) {
    if (!isTouchPhaseShown()) {
        return;
    }
    for (const engine::Touch* touch : touches) {
        const engine::Vec2 point = autoTestLayer->convertToNodeSpace(touch->getLocation());
        // Markers are not tied to touch ids; the owner is worked out anew for each touch. A marker
        // moved here already counts at its new place for the next touch in the list.
        if (engine::Sprite* marker = markerAt(point)) {
            marker->setPosition(point);
        }
    }
}

void MultiTouchViewController::onTouchesEnded(const std::vector<engine::Touch*>& touches,
                                              engine::Event* /*event*/) {
    if (!isTouchPhaseShown()) {
        return;
    }
    for (const engine::Touch* touch : touches) {
        const engine::Vec2 point = autoTestLayer->convertToNodeSpace(touch->getLocation());
        // Releasing clears the held flag, so when several touches end together the next one is
        // matched only against a marker that is still held.
        if (engine::Sprite* marker = markerAt(point)) {
            releaseMarker(marker, point);
        }
    }
    // Two fingers lifted in one event also prove the gesture. Returning here keeps the hand hint
    // from starting again after the pass.
    if (touches.size() >= 2) {
        passChecking();
        return;
    }
    if (isGuidedMode()) {
        showHandHint();
    }
}

void MultiTouchViewController::showAutoTestInterface() {
    // The layer is built only once; a later call reuses it and just shows it again.
    if (!autoTestLayer && !buildAutoTestLayer()) {
        // A touch phase that cannot be shown could never pass; it must not hang either.
        failChecking();
        return;
    }
    autoTestLayer->setVisible(true);
    for (engine::Node* node : std::initializer_list<engine::Node*>{
             checkIcon, checkTitleLabel, skipButton, pauseButton, startButton}) {
        // Some of these controls may not exist on a given screen, hence the null test.
        if (node) {
            node->setVisible(false);
        }
    }
    startTimeLeftTimer(check->multiTouchSeconds);
    if (isGuidedMode()) {
        showHandHint();
    }
}

bool MultiTouchViewController::buildAutoTestLayer() {
    const engine::Size visibleSize = NativeUtils::getVisibleSize(check, false);
    // Half of the space left around the scaled frame on each axis. At scale 1 a visible area of
    // 700 x 1136 gives (30, 0); an area smaller than the frame gives a negative offset.
    const engine::Vec2 frameOffset((visibleSize.width - DESIGN_FRAME.width * scale) / 2,
                                   (visibleSize.height - DESIGN_FRAME.height * scale) / 2);
    engine::LayerColor* layer =
        engine::LayerColor::create(WHITE, visibleSize.width, visibleSize.height);
    // The frame's design units inside the layer, which spans the whole visible area.
    engine::Node* frame = engine::Node::create();
    touchLayer = engine::LayerColor::create(CLEAR_WHITE, visibleSize.width, visibleSize.height);
    engine::EventListenerTouchAllAtOnce* listener = engine::EventListenerTouchAllAtOnce::create();
    // All four objects are tested before the first is attached, so a failure here leaves
    // contentLayer and autoTestLayer as they were.
    if (!layer || !frame || !touchLayer || !listener) {
        return false;
    }
    // The parent is placed at the frame's corner, so moving back by the same offset puts this
    // layer's origin at the corner of the visible area.
    layer->setPosition(frameOffset * -1);
    // Hidden until showAutoTestInterface shows it; isTouchPhaseShown reads this visibility, so
    // touches have no effect before then.
    layer->setVisible(false);
    contentLayer->addChild(layer, AUTO_TEST_Z_ORDER);
    autoTestLayer = layer;
    frame->setPosition(frameOffset);
    layer->addChild(frame, CONTROL_Z_ORDER);
    layer->addChild(touchLayer, TOUCH_LAYER_Z_ORDER);

    addPicture(frame, CONTROL_Z_ORDER, IN_PROGRESS_IMAGE, IN_PROGRESS_CENTRE);
    firstMarker = addPicture(layer, CONTROL_Z_ORDER, FIRST_MARKER_IMAGE, FIRST_MARKER_CENTRE);
    secondMarker = addPicture(layer, CONTROL_Z_ORDER, SECOND_MARKER_IMAGE, SECOND_MARKER_CENTRE);
    timeLeftLabel =
        createTextLabel("", ZyLabel::FONT_TYPE_REGULAR, TIME_LEFT_FONT_SIZE, TIME_LEFT_WIDTH,
                        engine::TextHAlignment::CENTER, engine::Vec2(0.5f, 0.5f));
    if (!firstMarker || !secondMarker || !timeLeftLabel || !addGuidedSkipButton(frame)) {
        return false;
    }
    // The markers hang on the layer rather than the frame, so the frame offset has to be added by
    // hand. This overrides the place given by addPicture.
    firstMarker->setPosition(frameOffset + scaled(FIRST_MARKER_CENTRE));
    secondMarker->setPosition(frameOffset + scaled(SECOND_MARKER_CENTRE));
    // The resting scale and place are kept before any touch or pulse changes them; releaseMarker
    // and pulseMarkers return to these values.
    markerScale = firstMarker->getScale();
    firstMarkerHome = firstMarker->getPosition();
    timeLeftLabel->setPosition(scaled(TIME_LEFT_CENTRE));
    frame->addChild(timeLeftLabel, CONTROL_Z_ORDER);

    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches,
                                      engine::Event* event) { onTouchesBegan(touches, event); };
    listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches,
                                      engine::Event* event) { onTouchesMoved(touches, event); };
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches,
                                      engine::Event* event) { onTouchesEnded(touches, event); };
    // Attached last, when the markers and the label exist, and ordered by touchLayer's place in
    // the scene graph.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, touchLayer);
    return true;
}

bool MultiTouchViewController::isTouchPhaseShown() const {
    return autoTestLayer && autoTestLayer->isVisible() && firstMarker && secondMarker;
}

engine::Sprite* MultiTouchViewController::markerAt(engine::Vec2 point) const {
    // Reads both markers without a null test, so callers must have checked isTouchPhaseShown
    // first.
    switch (chooseMarker(
        {isFirstMarkerDown, firstMarker->getBoundingBox(), firstMarker->getPosition()},
        {isSecondMarkerDown, secondMarker->getBoundingBox(), secondMarker->getPosition()}, point)) {
        case Choice::FIRST:
            return firstMarker;
        case Choice::SECOND:
            return secondMarker;
        case Choice::NONE:
            break;
    }
    return nullptr;
}

void MultiTouchViewController::holdMarker(engine::Sprite* marker, engine::Vec2 point) {
    marker->setPosition(point);
    // Computed from the stored resting scale, not the current one, so a hold during a pulse cannot
    // add up: 0.5 becomes 0.75 each time.
    marker->setScale(markerScale * markerGrowth);
}

void MultiTouchViewController::releaseMarker(engine::Sprite* marker, engine::Vec2 point) {
    (marker == firstMarker ? isFirstMarkerDown : isSecondMarkerDown) = false;
    marker->setPosition(point);
    marker->setScale(markerScale);
}

void MultiTouchViewController::showHandHint() {
    const engine::Size visibleSize = NativeUtils::getVisibleSize(check, false);
    // The hand is placed in display coordinates, so contentLayer's own position is added to the
    // scaled design point.
    const engine::Vec2 target = contentLayer->getPosition() + scaled(HAND_TARGET);
    const engine::Vec2 approach = target + scaled(HAND_APPROACH);
    HandAnimation::showMoving(
        engine::Vec2(std::min(approach.x, visibleSize.width), std::max(approach.y, 0.0f)), target,
        HAND_SECONDS,
        [this] {
            pulseMarkers();
            HandAnimation::hideMoving(HAND_HIDE_DELAY, HAND_TYPE_IMAGE);
        },
        true, HAND_TYPE_IMAGE, HAND_IMAGE);
}

void MultiTouchViewController::pulseMarkers() {
    // An earlier pulse may still be running, and two scale actions on one sprite would work
    // against each other.
    firstMarker->stopAllActions();
    secondMarker->stopAllActions();
    firstMarker->setPosition(firstMarkerHome);
    for (engine::Sprite* marker : {firstMarker, secondMarker}) {
        // Each marker gets its own sequence, since a running action belongs to one node. ScaleTo
        // aims at absolute sizes, so a pulse ends at the resting scale even if it began from
        // another size.
        marker->runAction(engine::Sequence::create(
            engine::DelayTime::create(PULSE_DELAY),
            engine::ScaleTo::create(PULSE_GROW_SECONDS, markerScale * markerGrowth),
            engine::ScaleTo::create(PULSE_SHRINK_SECONDS, markerScale)));
    }
}
