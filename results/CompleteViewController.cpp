/*
 * Runs the closing screen of a test sequence, from building its message to ending the app.
 * initData picks the checks and stamps the end time, then initInterface starts the countdown.
 * Timer and touches meet in getResultStringWithWriteAndSubmit, which passes the checks to
 * DataManager and gets one answer for the write and one for the submission. A failed write opens
 * the error popup; an accepted submission stops the timer and exits.
 */
#include "results/CompleteViewController.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "core/DataManager.h"
#include "core/LanguageManager.h"
#include "native/NativeUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Label.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyErrorPopup.h"
#include "widgets/ZyLabel.h"

namespace {

// Content band, in design units.
constexpr float MESSAGE_X = 320;
constexpr float MESSAGE_Y = 627.8f;
constexpr float MESSAGE_WIDTH = 410;
constexpr float MESSAGE_FONT_SIZE = 42;
constexpr engine::Color3B MESSAGE_COLOR{81, 78, 75};

constexpr int MESSAGE_Z_ORDER = 2;
constexpr int ERROR_POPUP_Z_ORDER = 2;

constexpr float COUNTDOWN_INTERVAL = 1.0f;

// The checks that the completion screen reports: the sequence without its first and last
// entries, whatever their kinds, and without kind 0 and, unless `isShowAll`, the checks the
// device does not support.
engine::RefVector<DeviceCheckObject> getReportedChecks(
    const engine::RefVector<DeviceCheckObject>& sequence, bool isShowAll) {
    engine::RefVector<DeviceCheckObject> checks;
    // With fewer than two entries there is no separate first and last to leave out, so the result
    // is empty.
    if (sequence.size() < 2) {
        return checks;
    }
    // Five entries give the indices 1, 2 and 3. Adding to the index, not subtracting from the
    // unsigned size, avoids a wrap to a huge bound.
    for (size_t index = 1; index + 1 < sequence.size(); ++index) {
        DeviceCheckObject* check = sequence[index];
        if (check->type != DEVICE_CHECK_NONE && (isShowAll || !check->isNotSupported)) {
            checks.pushBack(check);
        }
    }
    return checks;
}

}  // namespace

engine::Scene* CompleteViewController::createScene(DeviceCheckObject* check) {
    return makeScene<CompleteViewController>(check);
}

bool CompleteViewController::registerScreen() {
    DataManager* data = DataManager::getInstance();
    return data && data->registerDeviceCheckScene(DEVICE_CHECK_COMPLETE, &createScene);
}

bool CompleteViewController::init(DeviceCheckObject* marker) {
    // A marker is required because the countdown reads and writes its seconds without a null
    // check.
    if (!marker || !BaseViewController::init(marker, false)) {
        return false;
    }
    // The smaller axis scale is used for both directions, so the message keeps its proportions.
    const float scale = std::min(designScale.width, designScale.height);
    engine::Label* messageLabel = createLineLabel(
        ZyLabel::FONT_TYPE_TITLE, MESSAGE_FONT_SIZE * scale, engine::Size(MESSAGE_WIDTH * scale, 0),
        engine::TextHAlignment::CENTER, MESSAGE_COLOR);
    errorPopup = ZyErrorPopup::create();
    if (!messageLabel || !errorPopup) {
        return false;
    }
    messageLabel->setString(LanguageManager::getTranslation("test_completed"));
    messageLabel->setPosition(MESSAGE_X * scale, MESSAGE_Y * scale);
    contentLayer->addChild(messageLabel, MESSAGE_Z_ORDER);
    addChild(errorPopup, ERROR_POPUP_Z_ORDER);
    return true;
}

void CompleteViewController::onExit() {
    BaseViewController::onExit();
    unscheduleAllCallbacks();
}

void CompleteViewController::initData() {
    DataManager* data = DataManager::getInstance();
    if (!data) {
        return;
    }
    deviceChecks = getReportedChecks(data->getSequenceDeviceChecks(), data->isShowAll);
    // The sequence ends when its last screen first shows, however long the submission takes.
    data->autoTestEndTime = std::time(nullptr);
}

void CompleteViewController::initInterface() {
    listenToTouches();
    // Drops whatever is already scheduled on this screen, so that two countdowns never run side by
    // side.
    unscheduleAllCallbacks();
    check->secondsLeft = check->seconds;
    countdownSelector = engine::timerSelector(&CompleteViewController::updateCountdownTimer);
    schedule(countdownSelector, COUNTDOWN_INTERVAL);
}

void CompleteViewController::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    BaseViewController::onTouchEnded(touch, event);
    getResultStringWithWriteAndSubmit(true);
}

void CompleteViewController::getResultStringWithWriteAndSubmit(bool submit) {
    // The callbacks hold this weak pointer instead of `this`. Once the screen and its token are
    // gone, lock returns null and the answer is dropped.
    const std::weak_ptr<CompleteViewController*> screen = lifeToken;
    DataManager::getResultStringWithWriteAndSubmit(
        deviceChecks,
        [screen](bool ok, const std::string& message) {
            if (const auto alive = screen.lock()) {
                (*alive)->onResultWritten(ok, message);
            }
        },
        [screen](bool exit, bool /*wait*/) {
            if (const auto alive = screen.lock()) {
                (*alive)->onResultSubmitted(exit);
            }
        },
        submit);
}

void CompleteViewController::updateCountdownTimer(float /*delta*/) {
    // With 3 seconds set, three ticks bring the count to 0 and the fourth is the first to submit.
    if (check->secondsLeft > 0) {
        --check->secondsLeft;
        return;
    }
    getResultStringWithWriteAndSubmit(true);
}

void CompleteViewController::onResultWritten(bool ok, const std::string& message) {
    if (ok) {
        return;
    }
    errorPopup->showWithOptions(LanguageManager::getTranslation("error"), message, false);
    // The box belongs to the screen, so it cannot outlive it.
    errorPopup->callbackOk = [this] { getResultStringWithWriteAndSubmit(false); };
    errorPopup->callbackCancel = nullptr;
}

void CompleteViewController::onResultSubmitted(bool exit) {
    if (!exit) {
        return;
    }
    // Nothing is written or posted once the result is in.
    unscheduleAllCallbacks();
    NativeUtils::exitApp();
}
