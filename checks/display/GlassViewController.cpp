/*
 * Fills the screen with one colour and lets the user judge the glass over it. A start, by tap or
 * by itself, leads through tapStart to showEndCheckingInterface, which builds the question layer
 * on first use and reuses it after a restart. From then on touches drive the screen: a finger down
 * stops the countdown and hides the question, and a lift restarts the countdown and queues
 * revealHint as a delayed action on that layer. isHintHidden and the panel's visibility together
 * tell shown, hidden and waiting to return apart.
 */
#include "checks/display/GlassViewController.h"

#include <algorithm>
#include <initializer_list>

#include "core/DataManager.h"
#include "core/DesignLayout.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Action.h"
#include "widgets/ENUM_HAND_TYPE.h"
#include "widgets/HandAnimation.h"
#include "widgets/ViewParts.h"

namespace {

// Content band: the start message, and the question over the colour.
constexpr const char* MESSAGE_KEY = "press_start_to_test";
constexpr float MESSAGE_Y = 492.5f;
constexpr const char* QUESTION_KEY = "glass_condition";
constexpr const char* HINT_PANEL_IMAGE = "images/imgs/img_bg_hint_text.png";
constexpr engine::Vec2 HINT_CENTRE{320, 604.5f};
// The question wraps inside its panel.
constexpr engine::Size HINT_LABEL_BOX{366, 150};

// Bottom band, guided only: the time left on a picture of its own.
constexpr const char* TIME_LEFT_IMAGE = "images/imgs/img_bg_time_left.png";
constexpr engine::Vec2 TIME_LEFT_CENTRE{320, 179};
constexpr float TIME_LEFT_WIDTH = 244;

constexpr float TEXT_FONT_SIZE = 35;
constexpr engine::Color4B HINT_COLOR{255, 255, 255, 255};

// The question comes back this long after the finger lifted, fading in.
constexpr float REVEAL_DELAY_SECONDS = 1.0f;
// Runs after the delay, so the question is fully visible 1.15 s after the lift.
constexpr float REVEAL_FADE_SECONDS = 0.15f;
// The guided hand comes from up to 200 units right of and 100 above the question.
constexpr engine::Vec2 HAND_APPROACH{200, 100};
constexpr float HAND_SECONDS = 0.3f;

constexpr float TICK_SECONDS = 1.0f;

constexpr int VERDICT_Z_ORDER = 3;
// Above VERDICT_Z_ORDER, as the colour layer would otherwise cover the time left.
constexpr int BAR_Z_ORDER = 4;

const engine::Vec2 CENTRE{0.5f, 0.5f};

}  // namespace

engine::Scene* GlassViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<GlassViewController>(shownCheck);
}

void GlassViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_GLASS, &createScene);
}

bool GlassViewController::init(DeviceCheckObject* shownCheck) {
    if (!CheckViewController::init(shownCheck) || !addCheckIconAndTitle() ||
        !addInstructionMessage(MESSAGE_KEY, MESSAGE_Y)) {
        return false;
    }
    // Taken once here; it sizes the colour layer and bounds the guided hand's starting point.
    visibleSize = NativeUtils::getVisibleSize(check, false);
    if (isGuidedMode()) {
        timeLeftBackground =
            addPicture(contentLayer, BAR_Z_ORDER, TIME_LEFT_IMAGE, TIME_LEFT_CENTRE);
        timeLeftLabel = createTextLabel("", ZyLabel::FONT_TYPE_REGULAR, TEXT_FONT_SIZE,
                                        TIME_LEFT_WIDTH, engine::TextHAlignment::CENTER, CENTRE);
        // The label and the skip button are required, while the picture behind the label may be
        // missing; hintNodes allows for that.
        if (!timeLeftLabel || !addGuidedSkipButton(contentLayer)) {
            return false;
        }
        timeLeftLabel->setPosition(scaled(TIME_LEFT_CENTRE));
        contentLayer->addChild(timeLeftLabel, BAR_Z_ORDER);
    }
    if (!addThreeButtonBottomBar(ThirdButton::START)) {
        return false;
    }
    // Guided mode has buttons of its own. These three are still built, and only kept out of sight.
    if (isGuidedMode()) {
        for (ZyButton* button : {skipButton, pauseButton, startButton}) {
            button->setVisible(false);
        }
    }
    return true;
}

void GlassViewController::loadInterface() {
    CheckViewController::loadInterface();
    if (hasAutoStartFlags()) {
        tapStart(true);
    }
}

bool GlassViewController::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    const bool isClaimed = CheckViewController::onTouchBegan(touch, event);
    // Happens for every touch, even before the question exists, when hideAutoTestHint still does
    // nothing.
    unschedule(countdownSelector);
    hideAutoTestHint();
    return isClaimed;
}

void GlassViewController::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    CheckViewController::onTouchEnded(touch, event);
    // Only queues the return of the question, whereas the countdown below runs on straight away.
    showAutoTestHint();
    // A paused or finished check keeps its countdown stopped.
    if (!check->isFinished() && check->state != DEVICE_CHECK_STATE_PAUSED &&
        !isScheduled(countdownSelector)) {
        // The tick starts afresh: a finger put down 0.6 s into a second loses that 0.6 s, and the
        // next count comes a full second after the lift.
        schedule(countdownSelector, TICK_SECONDS);
    }
}

void GlassViewController::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    // Without this a touch taken away would leave the countdown stopped and the question hidden.
    onTouchEnded(touch, event);
}

void GlassViewController::tapStart(bool automatic) {
    if (!automatic) {
        SoundUtils::playClick();
    }
    if (check->isFinished()) {
        return;
    }
    // Stops the countdown of the start phase; showEndCheckingInterface starts the one for the
    // answer.
    unschedule(countdownSelector);
    instructionNode->setVisible(false);
    showEndCheckingInterface();
}

void GlassViewController::showEndCheckingInterface() {
    if (check->isFinished()) {
        return;
    }
    // After a restart the layer already exists and is only shown again.
    if (!endCheckingLayer && !buildEndCheckingLayer()) {
        // Without the question the check could only run out; it must not hang unseen either.
        failChecking();
        return;
    }
    endCheckingLayer->setVisible(true);
    showVerdictButtons(VerdictChoice::ANSWER);
    startAnswerCountdown();
    // Set at each showing, since the layer is built black and the build itself never reads
    // glassColor.
    colorLayer->setColor(NativeUtils::color3BFromHexString(check->glassColor));
    hintLabel->setString(translate(QUESTION_KEY));
    if (isGuidedMode()) {
        showHandHint();
    }
}

void GlassViewController::hideEndCheckingInterface() {
    if (endCheckingLayer) {
        endCheckingLayer->setVisible(false);
    }
}

void GlassViewController::tapRestart() {
    SoundUtils::playClick();
    if (check->isFinished()) {
        return;
    }
    // Takes a paused check out of that state, which onTouchEnded tests before it lets the
    // countdown run.
    check->state = DEVICE_CHECK_STATE_RESTARTED;
    unschedule(countdownSelector);
    hideEndCheckingInterface();
    showEndCheckingInterface();
}

void GlassViewController::hideAutoTestHint() {
    // Also while the question waits to come back, so that a finger put down again keeps it
    // away.
    if (!hintPanel || isHintHidden) {
        return;
    }
    // Cancels a pending revealHint. A finger lifted at 0 s and put down again at 0.4 s stops the
    // return due at 1 s; a lift at 2 s then brings the question back at 3 s.
    endCheckingLayer->stopAllActions();
    isHintHidden = true;
    for (engine::Node* node : hintNodes()) {
        node->setVisible(false);
    }
    topBarLayer->setVisible(false);
    if (isGuidedMode()) {
        HandAnimation::hide();
    }
}

void GlassViewController::showAutoTestHint() {
    // A visible panel means there is nothing to bring back. The panel stays invisible through the
    // whole delay, so a second lift passes this test and starts the wait again.
    if (!hintPanel || hintPanel->isVisible()) {
        return;
    }
    // Cleared before the question is visible, so that a finger going down during the wait gets
    // past the test in hideAutoTestHint and cancels the return.
    isHintHidden = false;
    endCheckingLayer->stopAllActions();
    endCheckingLayer->runAction(
        engine::Sequence::create(engine::DelayTime::create(REVEAL_DELAY_SECONDS),
                                 engine::CallFunc::create([this] { revealHint(); })));
}

bool GlassViewController::buildEndCheckingLayer() {
    engine::Node* layer = engine::Node::create();
    // Black until the verdict phase gives it the check's colour.
    colorLayer =
        engine::LayerColor::create(engine::Color4B::BLACK, visibleSize.width, visibleSize.height);
    hintLabel = createTextLabel("", ZyLabel::FONT_TYPE_REGULAR, TEXT_FONT_SIZE,
                                HINT_LABEL_BOX.width, engine::TextHAlignment::CENTER, CENTRE);
    // All of these are checked before endCheckingLayer is set, so a failure here leaves it null.
    if (!layer || !colorLayer || !hintLabel || !addVerdictBar(contentLayer) ||
        (isGuidedMode() && !addGuidedVerdictButtons(contentLayer))) {
        return false;
    }
    contentLayer->addChild(layer, VERDICT_Z_ORDER);
    // Set before hintPanel, because the hide and show methods test only hintPanel and then use
    // this layer.
    endCheckingLayer = layer;
    // Over the whole visible area, whatever the frame's offset in it.
    colorLayer->setPosition(engine::Vec2(DESIGN_WIDTH * scale - visibleSize.width,
                                         DESIGN_HEIGHT * scale - visibleSize.height) *
                            0.5f);
    // The position centres the colour on the design frame: with a scaled frame 600 wide and a
    // visible width of 700, x is (600 - 700) * 0.5 = -50, so it reaches 50 past either side.
    layer->addChild(colorLayer);
    hintPanel = addPicture(layer, 0, HINT_PANEL_IMAGE, HINT_CENTRE);
    if (!hintPanel) {
        return false;
    }
    // A fixed box centred on the panel: lines break at 366 design units, and the text does not
    // resize the label.
    hintLabel->setDimensions(scaled(HINT_LABEL_BOX.width), scaled(HINT_LABEL_BOX.height));
    hintLabel->enableWrap(true);
    hintLabel->setTextColor(HINT_COLOR);
    hintLabel->setPosition(scaled(HINT_CENTRE));
    layer->addChild(hintLabel);
    if (isGuidedMode()) {
        // Their pictures fade with them.
        guidedFailButton->setCascadeOpacityEnabled(true);
        // revealHint fades the button node itself; without the cascade its child pictures would
        // appear at full strength.
        guidedPassButton->setCascadeOpacityEnabled(true);
    }
    return true;
}

std::vector<engine::Node*> GlassViewController::hintNodes() const {
    if (!isGuidedMode()) {
        return {hintPanel, hintLabel};
    }
    // None of these can be null once the question is built: init and buildEndCheckingLayer fail
    // when one is missing.
    std::vector<engine::Node*> nodes{hintPanel, hintLabel, timeLeftLabel, guidedFailButton,
                                     guidedPassButton};
    if (timeLeftBackground) {
        nodes.push_back(timeLeftBackground);
    }
    return nodes;
}

void GlassViewController::revealHint() {
    for (engine::Node* node : hintNodes()) {
        // A fade cut off by a quick touch may still be running and would compete with the new one.
        node->stopAllActions();
        // Comes before setVisible, or the node could show at full strength for a moment before
        // fading in.
        node->setOpacity(0);
        node->runAction(engine::FadeIn::create(REVEAL_FADE_SECONDS));
        node->setVisible(true);
    }
    if (isGuidedMode() && DataManager::getInstance()->isAutoTestRunning) {
        topBarLayer->setVisible(true);
    }
    if (isGuidedMode()) {
        showHandHint();
    }
}

void GlassViewController::showHandHint() {
    // The panel's position is relative to contentLayer, so the layer's position is added to get
    // the point for the hand.
    const engine::Vec2 target = hintPanel->getPosition() + contentLayer->getPosition();
    const engine::Vec2 approach = target + scaled(HAND_APPROACH);
    HandAnimation::showMoving(
        engine::Vec2(std::min(approach.x, visibleSize.width),
                     std::min(approach.y, visibleSize.height)),
        target, HAND_SECONDS,
        [this, target] {
            // A finger may go down during the 0.3 s glide; the touch must not then play over the
            // bare colour.
            if (!isHintHidden) {
                HandAnimation::showTouching(target,
                                            [] { HandAnimation::hideMoving(0, HAND_TYPE_HAND); });
            }
        },
        true, HAND_TYPE_HAND);
}
