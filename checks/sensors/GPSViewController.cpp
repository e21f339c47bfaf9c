/*
 * Moves between two states: a timed wait for a location, and a question the user answers with the
 * pass or fail button. showNextChecking picks the state from whether the first check of the
 * sequence has already received a location, and loading, a restart and a return from a stop all go
 * through it. A location event stores its values and passes the check in either state. The four
 * round buttons are shared, so each state moves and shows them again when it takes over.
 */
#include "checks/sensors/GPSViewController.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "core/DataManager.h"
#include "core/DesignLayout.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Layer.h"
#include "widgets/ViewParts.h"

namespace {

constexpr const char* LOCATION_OFF_KEY = "please_turn_on_location_services";
constexpr const char* LOCATION_ON_KEY =
    "your_device_will_need_to_use_gps_sensor_and_wifi_and_location_services";
constexpr const char* QUESTION_KEY = "the_gps_location";
constexpr float MESSAGE_Y = 492.5f;

// Bottom band: the round tap areas, in the wait's places and in the question's.
constexpr const char* RESTART_IMAGE = "images/btns/btn_restart_round.png";
constexpr const char* PAUSE_IMAGE = "images/btns/btn_pause_round.png";
constexpr const char* FAIL_IMAGE = "images/btns/btn_fail_round.png";
constexpr const char* PASS_IMAGE = "images/btns/btn_pass_round.png";
constexpr float WAIT_RESTART_X = 88;
constexpr float WAIT_PAUSE_X = 268;
constexpr float WAIT_FAIL_X = 448;
constexpr float QUESTION_RESTART_X = 46;
constexpr float QUESTION_FAIL_X = 194;
constexpr float QUESTION_PAUSE_X = 342;
constexpr float QUESTION_PASS_X = 490;

// The question's white band across the foot of the visible area, and its text.
constexpr float QUESTION_BAND_HEIGHT = 285;
constexpr engine::Vec2 QUESTION_ORIGIN{88, 229.5f};
constexpr float QUESTION_FONT_SIZE = 35;
constexpr float QUESTION_WIDTH = 520;

// Guided mode: the spinner under the message.
constexpr engine::Size INDICATOR_SIZE{75, 75};
constexpr engine::Vec2 INDICATOR_CENTRE{320, 291};

constexpr engine::Color4B WHITE{255, 255, 255, 255};

constexpr int QUESTION_Z_ORDER = 3;
constexpr int INDICATOR_Z_ORDER = 3;

constexpr float TICK_SECONDS = 1.0f;

}  // namespace

engine::Scene* GPSViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<GPSViewController>(shownCheck);
}

void GPSViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_GPS, &createScene);
}

bool GPSViewController::init(DeviceCheckObject* shownCheck) {
    // The order matters: the wrapping set below needs the instruction label, and showWaitButtons,
    // called inside addWaitButtons, needs the four buttons.
    if (!CheckViewController::init(shownCheck) || !addCheckIconAndTitle() ||
        !addInstructionMessage(LOCATION_OFF_KEY, MESSAGE_Y) || !addWaitButtons()) {
        return false;
    }
    // The message for location services that are on is long: on one line it would shrink
    // past reading.
    instructionLabel->enableWrap(true);
    if (!isGuidedMode()) {
        return true;
    }
    locationIndicator = ZyIndicator::create(INDICATOR_SIZE * scale);
    // The spinner, the time label and the skip button are set together or the screen fails. A
    // non-null locationIndicator therefore stands for the whole guided set in the later tests.
    if (!locationIndicator || !addGuidedTimeLeftLabel() || !addGuidedSkipButton(contentLayer)) {
        return false;
    }
    locationIndicator->setPosition(scaled(INDICATOR_CENTRE));
    contentLayer->addChild(locationIndicator, INDICATOR_Z_ORDER);
    locationIndicator->startAnimating();
    return true;
}

void GPSViewController::loadInterface() {
    CheckViewController::loadInterface();
    // Comes after the base loading, because it may replace the wait that was just prepared with
    // the question.
    showNextChecking();
}

void GPSViewController::updateContentLayers() {
    const bool isLocationOn = NativeUtils::isGPSLocationEnabled();
    instructionLabel->setString(translate(isLocationOn ? LOCATION_ON_KEY : LOCATION_OFF_KEY));
    if (!locationIndicator) {
        return;
    }
    // The spinner turns only while location services are on; with them off there is nothing to
    // wait for, and the message asks the user to turn them on.
    if (isLocationOn) {
        locationIndicator->startAnimating();
    } else {
        locationIndicator->stopAnimating();
    }
}

void GPSViewController::showNextChecking() {
    const engine::RefVector<DeviceCheckObject>& sequence =
        DataManager::getInstance()->getSequenceDeviceChecks();
    // The flag is read from the first check of the sequence, not from this one. An empty sequence
    // leads to the wait.
    if (!sequence.empty() && sequence.front()->isLocationReceived) {
        instructionNode->setVisible(false);
        showEndCheckingInterface();
        return;
    }
    NativeUtils::enableGPSPermission();
    instructionNode->setVisible(true);
    // Each new wait starts with the full time, also after a restart or a return from a stop.
    check->secondsLeft = check->answerSeconds;
    // A timer that is already running is kept, so calling this again does not schedule it a second
    // time.
    if (!isScheduled(countdownSelector)) {
        schedule(countdownSelector, TICK_SECONDS);
    }
    // Shows the refilled time at once instead of after the first tick.
    updateBottomLayers();
}

void GPSViewController::showEndCheckingInterface() {
    // The question is built on first use and afterwards only shown and hidden.
    if (!endCheckingLayer) {
        // The band spans the visible area, which can be larger than the design frame, so it is
        // moved back by half the difference. A visible area 100 wider than the scaled frame puts
        // its left edge at 100 / -2 = -50.
        const engine::Size visibleSize = NativeUtils::getVisibleSize(check, false);
        engine::Node* layer = engine::Node::create();
        engine::LayerColor* band =
            engine::LayerColor::create(WHITE, visibleSize.width, scaled(QUESTION_BAND_HEIGHT));
        questionLabel =
            createTextLabel(translate(QUESTION_KEY), ZyLabel::FONT_TYPE_REGULAR, QUESTION_FONT_SIZE,
                            QUESTION_WIDTH, engine::TextHAlignment::LEFT, engine::Vec2(0, 0.5f));
        if (!layer || !band || !questionLabel) {
            return;
        }
        // The band starts at the visible area's lower-left corner, below the frame's margin.
        band->setPosition((visibleSize.width - DESIGN_WIDTH * scale) / -2,
                          (visibleSize.height - DESIGN_HEIGHT * scale) / -2);
        layer->addChild(band);
        questionLabel->setPosition(scaled(QUESTION_ORIGIN));
        layer->addChild(questionLabel);
        contentLayer->addChild(layer, QUESTION_Z_ORDER);
        // Stored only when every part is in place, so a failed attempt leaves it null and the next
        // call tries again.
        endCheckingLayer = layer;
    }
    endCheckingLayer->setVisible(true);
    // The icon may be null and is tested; the title is a required part of the set-up.
    if (checkIcon) {
        checkIcon->setVisible(false);
    }
    checkTitleLabel->setVisible(false);
    // The guided wait's own controls would lie over the question's bar.
    showGuidedWaitControls(false);
    for (const auto& [button, x] :
         {std::pair{pauseButton, QUESTION_PAUSE_X}, std::pair{restartButton, QUESTION_RESTART_X},
          std::pair{failButton, QUESTION_FAIL_X}, std::pair{passButton, QUESTION_PASS_X}}) {
        // From left to right the question's order is restart 46, fail 194, pause 342 and pass 490,
        // 148 apart. Fail and pause trade their order compared with the wait, where pass is
        // hidden.
        button->setPositionX(scaled(x));
        button->setVisible(true);
    }
    startAnswerCountdown();
}

void GPSViewController::hideEndCheckingInterface() {
    // The layer is null when a restart comes during the wait, before any question was shown.
    if (endCheckingLayer) {
        endCheckingLayer->setVisible(false);
    }
    if (checkIcon) {
        checkIcon->setVisible(true);
    }
    checkTitleLabel->setVisible(true);
    showWaitButtons();
    showGuidedWaitControls(true);
}

void GPSViewController::tapRestart() {
    SoundUtils::playClick();
    // On a finished check the tap only clicks; going on would overwrite its verdict with the
    // restarted state.
    if (check->isFinished()) {
        return;
    }
    check->state = DEVICE_CHECK_STATE_RESTARTED;
    // The old timer has to go first: showNextChecking keeps a running one, and the new wait would
    // then begin in the middle of a tick.
    unschedule(countdownSelector);
    hideEndCheckingInterface();
    // The state is chosen anew, so if the first check already has a location the restart leads
    // back to the question.
    showNextChecking();
}

void GPSViewController::didUpdateLocation(float latitude, float longitude, float altitude) {
    // The flag and the coordinates are stored before the pass, so that whatever the pass sets off
    // finds them on the check.
    check->isLocationReceived = true;
    check->latitude = latitude;
    check->longitude = longitude;
    check->altitude = altitude;
    passChecking();
}

void GPSViewController::didPopupCancelled() {
    // Cancelling the popup counts as skipping the check, neither as a pass nor as a failure.
    skipChecking();
}

void GPSViewController::applicationWillEnterForeground() {
    CheckViewController::applicationWillEnterForeground();
    if (isBackFromStop()) {
        // The user may have changed the location setting while away, so the message and the
        // spinner are renewed before the state is chosen again.
        updateContentLayers();
        showNextChecking();
    }
}

void GPSViewController::startDetectors() {
    NativeUtils::setGPSDetector(true);
}

void GPSViewController::stopChecking() {
    NativeUtils::setGPSDetector(false);
}

bool GPSViewController::addWaitButtons() {
    restartButton = addRoundButton(contentLayer, WAIT_RESTART_X, RESTART_IMAGE,
                                   translate("restart"), [this] { tapRestart(); });
    // The caption is empty and the label is handed out through pauseLabel, so its text can be set
    // later and can change.
    pauseButton = addRoundButton(
        contentLayer, WAIT_PAUSE_X, PAUSE_IMAGE, "", [this] { tapPause(); }, &pauseLabel);
    failButton = addRoundButton(contentLayer, WAIT_FAIL_X, FAIL_IMAGE, translate("failed"),
                                [this] { tapFailed(); });
    // Created in its place in the question, then moved and hidden by showWaitButtons at the end of
    // this method.
    passButton = addRoundButton(contentLayer, QUESTION_PASS_X, PASS_IMAGE, translate("passed"),
                                [this] { tapPassed(); });
    if (!restartButton || !pauseButton || !failButton || !passButton) {
        return false;
    }
    showWaitButtons();
    return true;
}

void GPSViewController::showWaitButtons() {
    // The guided wait shows the time left and the large skip button in their place.
    const bool isShown = !isGuidedMode();
    for (const auto& [button, x] :
         {std::pair{pauseButton, WAIT_PAUSE_X}, std::pair{restartButton, WAIT_RESTART_X},
          std::pair{failButton, WAIT_FAIL_X}}) {
        button->setPositionX(scaled(x));
        button->setVisible(isShown);
    }
    // The wait has no pass button; only a location event passes it. The button stays hidden at the
    // fail button's place until the question moves it to 490.
    passButton->setPositionX(scaled(WAIT_FAIL_X));
    passButton->setVisible(false);
}

void GPSViewController::showGuidedWaitControls(bool isShown) {
    // Outside guided mode the time label and the skip button do not exist, so nothing below may
    // run.
    if (!locationIndicator) {
        return;
    }
    timeLeftLabel->setVisible(isShown);
    guidedSkipButton->setVisible(isShown);
    if (isShown) {
        // The spinner is not simply started: updateContentLayers lets it turn only if location
        // services are on.
        updateContentLayers();
    } else {
        locationIndicator->stopAnimating();
    }
}
