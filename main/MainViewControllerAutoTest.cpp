// The automatic test that the main screen drives: start and stop, the step to the next check,
// the verdicts of an inline check, the platform events during a run, the return from a pushed
// screen, the end of a run, the submission and the station's files.

#include "main/MainViewController.h"

#include <ctime>
#include <functional>
#include <string>
#include <utility>

#include "core/DataManager.h"
#include "core/HeadingBand.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "widgets/AutoTestPopup.h"
#include "widgets/DeviceCheckItemView.h"
#include "widgets/ZyActivityIndicator.h"
#include "widgets/ZyButton.h"
#include "widgets/ZyErrorPopup.h"
#include "widgets/ZyPopup.h"

namespace {

constexpr const char* AUTO_TEST_PAUSE_IMAGE = "images/btns/btn_auto_test_pause.png";
constexpr uint8_t DIMMED = 127;
constexpr uint8_t OPAQUE = 255;

// Seconds.
constexpr float START_DELAY = 0.3f;
// Settling a speaker or microphone check waits this long twice, once before its detectors go off
// and once before the next check, so the step takes 0.6 s there and 0.3 s for the other kinds.
constexpr float NEXT_CHECK_DELAY = 0.3f;
constexpr float STOP_CLEAN_UP_DELAY = 0.3f;
constexpr float SCROLL_SECONDS = 0.3f;
constexpr float FLASH_RESTART_DELAY = 0.9f;
constexpr float TOUCH_ID_RESTART_DELAY = 0.3f;
constexpr float EXIT_WAIT_INTERVAL = 1.0f;

// startAutoTest uses this same key to take back the clean-up that stopAutoTest has scheduled, so
// both must keep using the constant.
constexpr const char* STOP_CLEAN_UP_KEY = "stopCleanUp";
constexpr const char* DONE_FILE_NAME = "done.json";

bool isTestRunning() {
    return DataManager::getInstance()->isAutoTestRunning;
}

// The background detectors of the list's per-kind checks, on or off.
void switchBackgroundDetectors(bool on) {
    const DataManager* data = DataManager::getInstance();
    // A null pointer means the list has no check of that kind, and its detector is then left as it
    // is. startAutoTest has its own series of starts, because permissions, Wi-Fi and a start by
    // proximity need extra steps there.
    if (data->gpsCheck) {
        NativeUtils::setGPSDetector(on);
    }
    if (data->bluetoothCheck) {
        NativeUtils::setBluetoothDetector(on);
    }
    if (data->motionCheck) {
        // The second argument tells the two users of the shake detector apart: 1 for the motion
        // check, 2 for the accelerometer check. It must match the number given in startAutoTest.
        NativeUtils::setShakeDetector(on, 1);
    }
    if (data->accelerometerCheck) {
        NativeUtils::setShakeDetector(on, 2);
    }
    if (data->proximityCheck) {
        NativeUtils::setProximityDetector(on);
    }
    if (data->compassCheck) {
        NativeUtils::setCompassDetector(on);
    }
    if (data->barometerCheck) {
        NativeUtils::setBarometerDetector(on);
    }
    if (data->lightCheck) {
        NativeUtils::setLightDetector(on);
    }
}

}  // namespace

// The delay is an action of this screen, so stopAllActions drops a step that still waits.
// settleCurrentCheck relies on this to clear old steps before it queues its own.
void MainViewController::runAfter(float delay, std::function<void()> step) {
    runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), createRunStep(std::move(step))));
}

// The run number is copied when the step is made, not when it fires. A step made in run 3 does
// nothing once stopAutoTest has raised the number to 4, even if its action was never removed.
engine::CallFunc* MainViewController::createRunStep(std::function<void()> step) {
    return engine::CallFunc::create([this, run = runNumber, step = std::move(step)] {
        if (run == runNumber) {
            step();
        }
    });
}

// The finished flag is asked first, because finishAutoTest also clears the running flag; in the
// other order a finished test would start again instead of being submitted.
void MainViewController::tapAutoTest(bool silent) {
    if (isAutoTestFinished) {
        submitAutoTest(silent);
    } else if (isTestRunning()) {
        stopAutoTest(silent);
    } else {
        startAutoTest(silent);
    }
}

void MainViewController::startAutoTest(bool silent) {
    if (!silent) {
        SoundUtils::playClick();
    }
    // A stop's clean-up still waiting belongs to the check list that is about to go.
    if (isStoppingPending) {
        unschedule(STOP_CLEAN_UP_KEY);
        finishStopping();
    }
    // Raised after the pending clean-up and before any new step is made, so steps left from
    // earlier runs are void and those made below carry the new number.
    ++runNumber;
    DataManager* data = DataManager::getInstance();
    data->isAutoTestRunning = true;
    data->autoTestStartTime = std::time(nullptr);

    // Clearing the flag makes checkToInitDeviceChecks read the request again. This comes before
    // the per-kind pointers are looked at below, so that they are not taken from the previous
    // list.
    isDeviceChecksLoaded = false;
    checkToWriteTheClickedStatus("");
    checkToInitDeviceChecks();
    loadInterface();

    // These detectors are switched on for the whole run, not just for their own check. An event
    // may therefore come before its check's turn, which is why handlers such as didUpdateLocation
    // ask for the open check's kind.
    if (data->gpsCheck) {
        NativeUtils::enableGPSPermission();
        NativeUtils::setGPSDetector(true);
    }
    if (data->bluetoothCheck) {
        NativeUtils::setBluetoothDetector(true);
        NativeUtils::enableBluetooth();
    }
    if (data->wifiCheck && !NativeUtils::isWifiReachable()) {
        NativeUtils::connectToWifi(data->wifiCheck->wifiName, data->wifiCheck->wifiPassword);
    }
    if (data->motionCheck) {
        NativeUtils::setShakeDetector(true, 1);
    }
    if (data->accelerometerCheck) {
        NativeUtils::setShakeDetector(true, 2);
    }
    // Three cases: without a proximity check the sensor goes off; after a start by the sensor
    // itself the check is marked as triggered and the detector stays off, as
    // startAutoTestByProximity left it; otherwise it goes on. The start flag is used up here, so
    // it counts for one run.
    if (!data->proximityCheck) {
        NativeUtils::setProximityDetector(false);
    } else if (data->isStartedByProximity) {
        data->proximityCheck->isProximityTriggered = true;
        data->isStartedByProximity = false;
    } else {
        NativeUtils::setProximityDetector(true);
    }
    if (data->compassCheck) {
        NativeUtils::setCompassDetector(true);
    }
    if (data->barometerCheck) {
        NativeUtils::setBarometerDetector(true);
    }
    if (data->lightCheck) {
        NativeUtils::setLightDetector(true);
    }

    // The test already counts as running, so a tap in the next 0.3 s would go to stopAutoTest
    // before the first check has begun. The button stays off and dimmed until the delayed step
    // below.
    autoTestButton->setTouchEnabled(false);
    autoTestSprite->setOpacity(DIMMED);
    autoTestLabel->setOpacity(DIMMED);
    runAfter(START_DELAY, [this] {
        autoTestButton->setTouchEnabled(true);
        autoTestSprite->setOpacity(OPAQUE);
        autoTestLabel->setOpacity(OPAQUE);
        if (menuIcon) {
            menuIcon->setOpacity(DIMMED);
        }
        percentLabel->setVisible(true);
        refreshButton->setVisible(false);
        autoTestLabel->setString(LanguageManager::getTranslation("stop"));
        if (SettingManager::getInstance()->isMiddleBarLayout) {
            setAutoTestSpriteImage(AUTO_TEST_PAUSE_IMAGE);
        }
        // Has to come before the first check, since finishStopping goes back to this volume at the
        // end of the run.
        NativeUtils::updateOriginalSystemVolume();
        runNextAutoTest();
    });
}

// Takes the next check from DataManager and either ends the run, hands over to a pushed screen or
// runs the check inline. In an inline run it is called again after each verdict, through
// settleCurrentCheck.
void MainViewController::runNextAutoTest() {
    DataManager* data = DataManager::getInstance();
    DeviceCheckObject* next = data->getNextDeviceCheckObject(data->getDeviceChecks());
    if (!next || next->type == DEVICE_CHECK_COMPLETE) {
        finishAutoTest();
        return;
    }
    // The guided path leaves currentCheck unset. loadData tells the two modes apart by this: with
    // a current check it reads that check's verdict, without one it looks for the completion
    // marker.
    if (SettingManager::getInstance()->isGuidedMode) {
        data->pushNextScene(0, next);
        // When no check left has a screen that can be made, the hand-over passes the marker
        // with this screen still up, so no entry of this screen reads it.
        runAfter(NEXT_CHECK_DELAY, [this] {
            if (BaseViewController::getCurrentScreen() == this) {
                checkToFinishGuidedRun();
            }
        });
        return;
    }
    // The previous tile loses its running mark before the reload, so that two tiles never show as
    // running at once.
    if (currentCheck) {
        currentCheck->isInProgress = false;
    }
    reloadKeepingOffset(upperTableView);
    currentCheck = next;
    enableDeviceCheckAutoTest(true);
    startDetectorAutoTest(false);
}

void MainViewController::reloadKeepingOffset(engine::ui::TableView* table) {
    // Has to be read before reloadData, which may move the content.
    const engine::Vec2 offset = table->getContentOffset();
    table->reloadData();
    table->setContentOffset(offset, false);
}

void MainViewController::enableDeviceCheckAutoTest(bool on) {
    if (currentCheck) {
        currentCheck->isInProgress = on;
    }
    reloadKeepingOffset(upperTableView);
    if (!on) {
        return;
    }
    // nextCheckIndex already points past the check that was handed out, hence the minus one. With
    // an index of 8 and 3 columns the position is 7, and the whole-number division gives row 2,
    // counted from 0.
    const int checkPosition = DataManager::getInstance()->nextCheckIndex - 1;
    const int row = checkPosition / layout.columnCount;
    const float cellCount = static_cast<float>(numberOfCellsInTableView(upperTableView));
    const float rowHeight = layout.tileSize.height + layout.tileSpacing.height;
    // Puts the row's upper edge at the top of the view, in whole units. With a view 300 high, rows
    // of 100 and 5 cells, row 0 gives -200 and row 1 gives -100. Row 4 would give 200, which the
    // cap below turns into 0 so that the list never scrolls past its last row.
    const auto y = static_cast<float>(static_cast<int>(
        upperTableView->getViewSize().height - rowHeight * (cellCount - static_cast<float>(row))));
    upperTableView->setContentOffsetInDuration(engine::Vec2(0, std::min(0.0f, y)), SCROLL_SECONDS);
}

// The common guard of the verdicts. The pointer is tested before isFinished is called on it, since
// no check is current when the screen is idle or the run is guided.
bool MainViewController::isCurrentCheckOpen() const {
    return isTestRunning() && currentCheck && !currentCheck->isFinished();
}

bool MainViewController::isCurrentCheckOpenOfKind(ENUM_DEVICE_CHECK_INDEX type) const {
    return isCurrentCheckOpen() && currentCheck->type == type;
}

void MainViewController::passCheckingAutoTest() {
    settleCurrentCheck(DEVICE_CHECK_STATE_PASSED);
}

void MainViewController::failCheckingAutoTest() {
    settleCurrentCheck(DEVICE_CHECK_STATE_FAILED);
}

void MainViewController::endCheckingAutoTest() {
    failCheckingAutoTest();
}

// The single way to a verdict for an inline check: it clears what the check still has waiting,
// stores the state, then switches the detectors off and queues the next check. A call without an
// open check changes nothing.
void MainViewController::settleCurrentCheck(ENUM_DEVICE_CHECK_STATE verdict) {
    if (!isCurrentCheckOpen()) {
        return;
    }
    // Must stay ahead of the runAfter calls below, or it would drop the very step that leads to
    // the next check.
    stopAllActions();
    SoundUtils::stopSound();
    unschedule(engine::timerSelector(&MainViewController::updateAutoTestTimer));
    unscheduleMeasurementTimers();
    ZyPopup::hide();
    AutoTestPopup::hide();
    // From here on the check counts as finished, so a second event during the pause before the
    // next check is turned away by the guard above. It is also set before updateTopLayers, which
    // shows the passed and failed counts.
    currentCheck->state = verdict;
    updateTopLayers();
    const auto goOn = [this] {
        if (isTestRunning()) {
            runNextAutoTest();
        }
    };
    // For these two kinds the detectors stay on for 0.3 s after the sound has stopped. The second
    // delay is queued from inside the first step, so the next check starts only after the
    // detectors are off.
    if (currentCheck->type == DEVICE_CHECK_SPEAKER ||
        currentCheck->type == DEVICE_CHECK_MICROPHONE) {
        runAfter(NEXT_CHECK_DELAY, [this, goOn] {
            stopDetectorAutoTest();
            runAfter(NEXT_CHECK_DELAY, goOn);
        });
        return;
    }
    stopDetectorAutoTest();
    runAfter(NEXT_CHECK_DELAY, goOn);
}

// Ends a run at once for the user, while the check's own clean-up may follow later. finishAutoTest
// comes through here too, so whatever it wants to show on the button has to be set after this
// call.
void MainViewController::stopAutoTest(bool silent) {
    if (!silent) {
        SoundUtils::playClick();
    }
    // Delayed steps of the run are made void by the number alone here, since stopAllActions is
    // called only for the microphone check.
    ++runNumber;
    DataManager::getInstance()->isAutoTestRunning = false;
    if (currentCheck) {
        currentCheck->isInProgress = false;
    }
    reloadKeepingOffset(upperTableView);

    if (menuIcon) {
        menuIcon->setOpacity(OPAQUE);
    }
    percentLabel->setVisible(false);
    refreshButton->setVisible(true);
    showAutoTestStart();
    SoundUtils::stopAll();
    unschedule(engine::timerSelector(&MainViewController::updateAutoTestTimer));
    // The accelerometer time-out too, so that it never acts on a later run's check.
    unscheduleMeasurementTimers();
    ZyPopup::hide();
    AutoTestPopup::hide();
    updateTopLayers();
    switchBackgroundDetectors(false);

    // The microphone check is cleaned up 0.3 s later. This uses a keyed timer and not an action,
    // so stopAllActions cannot drop it and startAutoTest can find it and do the work early.
    if (currentCheck && currentCheck->type == DEVICE_CHECK_MICROPHONE) {
        stopAllActions();
        isStoppingPending = true;
        scheduleOnce([this](float) { finishStopping(); }, STOP_CLEAN_UP_DELAY, STOP_CLEAN_UP_KEY);
        return;
    }
    finishStopping();
}

// currentCheck must still be set when the detectors are stopped, so the pointers are cleared
// afterwards. They must not outlive this step, because they point into DataManager's list, which
// the next start loads again. The index goes back to 0 so that the next run begins with the first
// check.
void MainViewController::finishStopping() {
    isStoppingPending = false;
    if (currentCheck) {
        stopDetectorAutoTest();
    }
    DataManager::getInstance()->nextCheckIndex = 0;
    currentCheck = nullptr;
    currentItemView = nullptr;
    NativeUtils::setSystemVolumeToOriginal();
}

void MainViewController::finishAutoTest() {
    // Set before the stop, and not cleared by it, so that the next tap on the button submits
    // instead of starting a test.
    isAutoTestFinished = true;
    DataManager::getInstance()->autoTestEndTime = std::time(nullptr);
    percentLabel->setVisible(false);
    refreshButton->setVisible(true);
    stopAutoTest(true);
    // With the history on, the run ends here whether or not a result scene could be made: the
    // button does not turn to submit and nothing is submitted by itself.
    if (SettingManager::getInstance()->isResultHistoryEnabled) {
        if (engine::Scene* scene =
                _resultSceneFactory ? _resultSceneFactory(dashboardChecks, nullptr) : nullptr) {
            engine::Director::getInstance()->pushScene(scene);
        }
        return;
    }
    // Has to follow stopAutoTest, whose showAutoTestStart writes the idle text to the same label.
    autoTestLabel->setString(LanguageManager::getTranslation("submit"));
    if (DataManager::getInstance()->isAutoSubmit) {
        submitAutoTest(true);
    }
}

void MainViewController::submitAutoTest(bool silent) {
    if (SettingManager::getInstance()->isMiddleBarLayout) {
        // This layout never writes a result; its button starts the next test instead.
        isAutoTestFinished = false;
        if (isTestRunning()) {
            stopAutoTest(silent);
        } else {
            startAutoTest(silent);
        }
        return;
    }
    if (!silent) {
        SoundUtils::playClick();
    }
    // The indicator and the exit timer are started before the post, so they are already there when
    // the answer arrives.
    startExitWait();
    getResultStringWithWriteAndSubmit(true);
}

void MainViewController::startExitWait() {
    activityIndicator->startAnimating(true);
    const engine::TimerSelector exitWait =
        engine::timerSelector(&MainViewController::updateExitAppTimer);
    // May be called again when an answer asks to wait; a timer that is still running is kept
    // instead of being scheduled a second time.
    if (!isScheduled(exitWait)) {
        schedule(exitWait, EXIT_WAIT_INTERVAL);
    }
}

void MainViewController::getResultStringWithWriteAndSubmit(bool submit) {
    const std::weak_ptr<MainViewController*> screen = lifeToken;
    DataManager::getResultStringWithWriteAndSubmit(
        dashboardChecks,
        [screen](bool ok, const std::string& message) {
            if (const auto alive = screen.lock()) {
                (*alive)->onResultWritten(ok, message);
            }
        },
        [screen](bool exit, bool wait) {
            if (const auto alive = screen.lock()) {
                (*alive)->onResultSubmitted(exit, wait);
            }
        },
        submit);
}

void MainViewController::onResultWritten(bool ok, const std::string& message) {
    if (ok) {
        // The station may have taken its status file away in the meantime.
        checkToWriteTheClickedStatus("");
        return;
    }
    resultErrorPopup->showWithOptions(LanguageManager::getTranslation("error"), message, false);
}

// The exit flag wins over the wait flag. Waiting goes through startExitWait again because
// updateExitAppTimer takes itself off on a tick without charging, so the timer may be gone by now.
void MainViewController::onResultSubmitted(bool exit, bool wait) {
    if (exit) {
        activityIndicator->stopAnimating();
        NativeUtils::exitApp();
    } else if (wait) {
        startExitWait();
    } else {
        activityIndicator->stopAnimating();
    }
}

// While the device charges, the timer keeps looking for the file every second. Without charging it
// ends on its first tick: if a post is still under way, the indicator is left to
// onResultSubmitted, otherwise it stops here.
void MainViewController::updateExitAppTimer(float /*delta*/) {
    if (NativeUtils::isCharging()) {
        // Nothing is posted while the device charges, so the station's file ends the app.
        if (engine::FileUtils::getInstance()->isFileExist(
                NativeUtils::getSharingFilePath(DONE_FILE_NAME))) {
            NativeUtils::exitApp();
        }
        return;
    }
    unschedule(engine::timerSelector(&MainViewController::updateExitAppTimer));
    // A post on its way keeps the indicator until its answer arrives.
    if (!DataManager::isSubmittingResult()) {
        activityIndicator->stopAnimating();
    }
}

void MainViewController::checkToWriteTheClickedStatus(const std::string& force) {
    const DataManager* data = DataManager::getInstance();
    // Without a status text there is nothing to write, and force does not change that.
    if (data->clickedStatusText.empty()) {
        return;
    }
    const std::string path = NativeUtils::getSharingFilePath(data->clickedStatusFileName);
    // Only whether force is empty counts, not its words: any text rewrites the file, while the
    // empty string used by startAutoTest and onResultWritten leaves an existing file alone.
    if (!force.empty() || !engine::FileUtils::getInstance()->isFileExist(path)) {
        const std::weak_ptr<MainViewController*> screen = lifeToken;
        NativeUtils::writeTextToSharing(data->clickedStatusText, data->clickedStatusFileName,
                                        [screen](bool ok, const std::string& message) {
                                            if (const auto alive = screen.lock(); alive && !ok) {
                                                (*alive)->statusErrorPopup->showWithOptions(
                                                    LanguageManager::getTranslation("error"),
                                                    message, false);
                                            }
                                        });
    }
}

// Tells apart what has just come back: a check opened alone from its tile, an inline check's
// pushed screen, or a guided run. The order matters, since a check opened alone must not be read
// as part of a run.
void MainViewController::loadData() {
    DataManager* data = DataManager::getInstance();
    // Restores the volume and uses up the flag. No verdict is settled, because no run is waiting
    // for it.
    if (data->isSingleCheck && singleCheck) {
        NativeUtils::setSystemVolumeToOriginal();
        data->isSingleCheck = false;
        return;
    }
    if (!isTestRunning()) {
        return;
    }
    if (currentCheck) {
        // A pushed inline screen has returned; a skip counts as a failure here.
        const int returned = currentCheck->state;
        // The pushed screen has already written its verdict, and settleCurrentCheck ignores a
        // finished check. The state therefore goes back to untested and the usual path writes it
        // again: a passed check becomes untested, then passed, and the run moves on.
        currentCheck->state = DEVICE_CHECK_STATE_UNTESTED;
        if (returned == DEVICE_CHECK_STATE_PASSED) {
            passCheckingAutoTest();
        } else {
            failCheckingAutoTest();
        }
        return;
    }
    checkToFinishGuidedRun();
}

// The marker is the last entry of the list in use, and sequence mode has a list of its own. The
// test for an empty list has to come before back(). If the marker has not been passed, the run is
// left as it is.
void MainViewController::checkToFinishGuidedRun() {
    const DataManager* data = DataManager::getInstance();
    const engine::RefVector<DeviceCheckObject>& runningChecks =
        SettingManager::getInstance()->isSequenceMode ? data->getSequenceDeviceChecks()
                                                      : data->getDeviceChecks();
    // The marker that the hand-over marked finished before it returned here.
    if (!runningChecks.empty() && runningChecks.back()->type == DEVICE_CHECK_COMPLETE &&
        runningChecks.back()->state == DEVICE_CHECK_STATE_PASSED) {
        finishAutoTest();
    }
}

// Picks up an inline check that was interrupted by leaving the app. The restart argument is needed
// because startDetectorAutoTest otherwise ignores a check that has already been started.
void MainViewController::applicationWillEnterForeground() {
    if (!NativeUtils::isApplicationStopped() || !isCurrentCheckOpen()) {
        return;
    }
    switch (currentCheck->type) {
        case DEVICE_CHECK_GPS:
            startDetectorAutoTest(true);
            break;
        case DEVICE_CHECK_FLASH:
            // The check may be settled, or another may have become current, while the delay runs,
            // so its kind and open state are asked again before the restart.
            runAfter(FLASH_RESTART_DELAY, [this] {
                if (isCurrentCheckOpenOfKind(DEVICE_CHECK_FLASH)) {
                    startDetectorAutoTest(true);
                }
            });
            break;
        case DEVICE_CHECK_TOUCH_ID:
            // The mark comes from didTouchIDNotEnrolled. Coming back with Touch ID now enabled
            // passes the check without another scan; in all other cases the scan is started again
            // after 0.3 s.
            if (NativeUtils::isTouchIDEnabled() && currentCheck->isTouchIDNotEnrolled) {
                // The user has just enrolled a finger.
                passCheckingAutoTest();
                break;
            }
            runAfter(TOUCH_ID_RESTART_DELAY, [this] {
                if (isCurrentCheckOpenOfKind(DEVICE_CHECK_TOUCH_ID)) {
                    startDetectorAutoTest(true);
                }
            });
            break;
        default:
            break;
    }
}

void MainViewController::didUpdateLocation(float latitude, float longitude, float altitude) {
    // The detector runs from the start of the test, so a position that arrives before the GPS
    // check's turn is dropped, not kept for later.
    if (!isCurrentCheckOpenOfKind(DEVICE_CHECK_GPS)) {
        return;
    }
    currentCheck->latitude = latitude;
    currentCheck->longitude = longitude;
    currentCheck->altitude = altitude;
    currentCheck->isLocationReceived = true;
    passCheckingAutoTest();
}

void MainViewController::didProximitySensor(bool /*covered*/) {
    if (isTestRunning()) {
        if (currentCheck) {
            passCheckingAutoTest();
        }
        return;
    }
    // Outside a run the sensor starts the test. The start is queued for the main thread, so
    // startAutoTestByProximity asks again there whether a run has begun in the meantime and
    // whether the list is loaded.
    performOnMainThreadIfRunning([this] { startAutoTestByProximity(); });
}

void MainViewController::startAutoTestByProximity() {
    DataManager* data = DataManager::getInstance();
    if (data->isAutoTestRunning || !isDeviceChecksLoaded) {
        return;
    }
    // The flag and the switched-off detector go together: startAutoTest reads the flag to mark the
    // proximity check as triggered and to leave the detector off.
    data->isStartedByProximity = true;
    NativeUtils::setProximityDetector(false);
    startAutoTest(true);
}

void MainViewController::didShakeThePhone(int /*kind*/) {
    if (currentCheck) {
        passCheckingAutoTest();
    }
}

void MainViewController::didUpdateHeading(float degrees) {
    if (!isTestRunning() || !currentCheck) {
        return;
    }
    // Zero stands for no reference yet, and the reading that sets the reference is never compared.
    // With readings of 0, 0, 87.5 and 90 the reference becomes 87.5, and 90 is the first to be
    // tested against it.
    if (referenceHeading == 0) {
        referenceHeading = degrees;
        return;
    }
    const float tolerance =
        currentCheck->type == DEVICE_CHECK_COMPASS ? currentCheck->headingTolerance : 0;
    if (isHeadingOutOfBand(degrees, referenceHeading, tolerance)) {
        passCheckingAutoTest();
    }
}

void MainViewController::didEnableBluetooth() {
    if (isCurrentCheckOpenOfKind(DEVICE_CHECK_BLUETOOTH)) {
        passCheckingAutoTest();
    }
}

void MainViewController::didPhoneCallConnected() {
    if (currentCheck) {
        passCheckingAutoTest();
    }
}

void MainViewController::didPhoneCallDisconnected() {
    if (currentCheck) {
        failCheckingAutoTest();
    }
}

void MainViewController::didMuteSwitch() {
    if (currentCheck) {
        passCheckingAutoTest();
    }
}

void MainViewController::didHomeButton() {
    if (isCurrentCheckOpenOfKind(DEVICE_CHECK_HOME_BUTTON)) {
        passCheckingAutoTest();
    }
}

void MainViewController::didPowerButton() {
    if (isCurrentCheckOpenOfKind(DEVICE_CHECK_POWER_BUTTON)) {
        passCheckingAutoTest();
    }
}

void MainViewController::didTakeScreenshot() {
    if (!isTestRunning() || !currentCheck) {
        return;
    }
    const int type = currentCheck->type;
    if (type != DEVICE_CHECK_HOME_BUTTON && type != DEVICE_CHECK_POWER_BUTTON) {
        return;
    }
    // Noted for both button checks, even when the screenshot does not settle the check.
    DataManager::getInstance()->didTakeScreenshot = true;
    const engine::Platform platform = engine::Application::getTargetPlatform();
    // A screenshot proves the power button on every platform, but the home button only on an
    // iPhone or iPad that has one, where the key combination includes it. On Android an open home
    // button check just stays open.
    if (type == DEVICE_CHECK_POWER_BUTTON ||
        (NativeUtils::hasHomeButton() &&
         (platform == engine::Platform::IPHONE || platform == engine::Platform::IPAD))) {
        passCheckingAutoTest();
    }
}

void MainViewController::didTouchID() {
    if (currentCheck) {
        passCheckingAutoTest();
    }
}

void MainViewController::didTouchIDNotEnrolled() {
    if (isTestRunning() && currentCheck) {
        // Not a verdict: the check stays open so that the user can enroll a finger, and
        // applicationWillEnterForeground reads the mark on return.
        currentCheck->isTouchIDNotEnrolled = true;
    }
}

void MainViewController::didTouchIDCancelled() {
    if (currentCheck) {
        failCheckingAutoTest();
    }
}

void MainViewController::didWifiReached() {
    if (isCurrentCheckOpenOfKind(DEVICE_CHECK_WIFI)) {
        passCheckingAutoTest();
    }
}

void MainViewController::didCellularReached() {
    if (isCurrentCheckOpenOfKind(DEVICE_CHECK_CELLULAR)) {
        passCheckingAutoTest();
    }
}

void MainViewController::didPopupCancelled() {
    if (currentCheck) {
        failCheckingAutoTest();
    }
}

void MainViewController::didChargeDetector(bool charging) {
    // Unplugging is not a failure; the check stays open until power arrives or its countdown ends.
    if (charging && isCurrentCheckOpenOfKind(DEVICE_CHECK_CHARGE)) {
        passCheckingAutoTest();
    }
}
