// The inline checks of the automatic test outside guided mode: what each kind switches on and
// shows, its countdown, the steps of the headset keys and of the microphone's tones, the volume
// keys and the headset plug rules. The flash and vibration measurements have a file of their
// own.

#include <algorithm>
#include <string>

#include "core/DataManager.h"
#include "core/ToneBand.h"
#include "main/MainViewController.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Application.h"
#include "widgets/AutoTestPopup.h"
#include "widgets/DeviceCheckItemView.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyPopup.h"

namespace {

// Runs one check at a time, the one in currentCheck. startDetectorAutoTest resets the countdown
// and hands over to startDetectorOfKind, which switches on the detectors of that kind and shows
// its prompt. Detector callbacks then pass the check or move it to its next step, while
// updateAutoTestTimer ends it once the seconds run out. isDetectorStarted links start and stop:
// stopDetectorAutoTest switches off the detectors of a kind only while it is set, and it reads the
// kind from currentCheck, so it has to run before currentCheck moves on. Headset plug events can
// stop a check and start it again in between.
constexpr float COUNTDOWN_INTERVAL = 1.0f;
// Seconds before the first tone of the microphone check plays.
constexpr float FIRST_TONE_DELAY = 0.5f;
// Shared by the speaker, headset speaker and earphone checks, which all ask the same question
// about it.
constexpr const char* VOICE_SAMPLE = "sounds/hello.mp3";
constexpr float FULL_VOLUME = 1.0f;

// These are translation keys, not texts to show; showHint, showQuestion and showHeadsetMessage
// pass them through translate.
constexpr const char* REMOVE_HEADSET = "please_remove_headset";
constexpr const char* INSERT_HEADSET = "please_insert_headset";
constexpr const char* PRESS_VOLUME_UP = "press_volumeup_button";
constexpr const char* PRESS_VOLUME_DOWN = "press_volumedown_button";
constexpr const char* SOUND_QUALITY = "the_sound_quality";

enum class Alignment { CENTRED, LEFT };

// Scheduling, the test for a running timer and unscheduling must all name the same selector, so
// they take it from here.
engine::TimerSelector autoTestTimerSelector() {
    return engine::timerSelector(&MainViewController::updateAutoTestTimer);
}

// One instruction with the fail button.
void showHint(DeviceCheckObject* check, const char* key, Alignment alignment = Alignment::CENTRED) {
    AutoTestPopup::showWithOneOption(check, translate(key), alignment == Alignment::LEFT);
}

// The question with the fail and pass buttons.
void showQuestion(DeviceCheckObject* check, const char* key) {
    AutoTestPopup::showWithOptions(check, translate(key), false);
}

// The inline checks whose own screen the main screen pushes.
bool hasOwnScreen(ENUM_DEVICE_CHECK_INDEX type) {
    switch (type) {
        case DEVICE_CHECK_LCD:
        case DEVICE_CHECK_LCD_GUIDED:
        case DEVICE_CHECK_DIGITIZER:
        case DEVICE_CHECK_MULTITOUCH:
        case DEVICE_CHECK_TOUCH_3D:
        case DEVICE_CHECK_CAMERA:
            return true;
        default:
            return false;
    }
}

// The kinds that can't run while a headset is plugged in. The plug handlers go by this list, while
// startDetectorOfKind tests the headset in its own cases, so a kind added here needs that test
// there too.
bool needsHeadsetOut(ENUM_DEVICE_CHECK_INDEX type) {
    switch (type) {
        case DEVICE_CHECK_VOLUME_UP:
        case DEVICE_CHECK_VOLUME_DOWN:
        case DEVICE_CHECK_SPEAKER:
        case DEVICE_CHECK_MICROPHONE:
        case DEVICE_CHECK_EARPHONE:
            return true;
        default:
            return false;
    }
}

// The counterpart of needsHeadsetOut. The two lists must not overlap, because the plug handlers
// try needsHeadsetOut first; a kind in neither list ignores plug events.
bool needsHeadsetIn(ENUM_DEVICE_CHECK_INDEX type) {
    return type == DEVICE_CHECK_HEADSET_BUTTONS || type == DEVICE_CHECK_HEADSET_SPEAKER;
}

}  // namespace

// Starts the current check, or with restart set starts it over even if it is already running. The
// countdown is reset before the kind is started, so a check that is still waiting for the headset
// also runs out of time. The microphone and headset key checks replace this countdown with their
// own once they really begin.
void MainViewController::startDetectorAutoTest(bool restart) {
    // A finished check ignores a late restart, such as a queued headset event.
    if (!isCurrentCheckOpen() || (isDetectorStarted && !restart)) {
        return;
    }
    restartCountdown(currentCheck->seconds);
    const bool wasStarted = isDetectorStarted;
    // Set first, so that a verdict given while the check starts switches off what it switched
    // on, and the next check starts afresh.
    isDetectorStarted = true;
    // A start that waits for the headset or the record permission leaves the flag as it was:
    // false, so that a plug event or a later start still runs the check; true after an earlier
    // start, whose detectors a stop must still switch off.
    if (!startDetectorOfKind()) {
        isDetectorStarted = wasStarted;
    }
}

// Returns false only when the check could not begin and is still waiting for the headset or the
// microphone. A kind that passes at once still returns true: the verdict may already have changed
// isDetectorStarted, and a false here would make the caller write the old value over it.
bool MainViewController::startDetectorOfKind() {
    // Kept in a local because a verdict given inside the switch may change currentCheck.
    DeviceCheckObject* inlineCheck = currentCheck;
    switch (inlineCheck->type) {
        case DEVICE_CHECK_GPS:
            NativeUtils::enableGPSPermission();
            NativeUtils::setGPSDetector(true);
            if (NativeUtils::isGPSLocationEnabled()) {
                showHint(inlineCheck,
                         "your_device_will_need_to_use_gps_sensor_and_wifi_and_location_services",
                         Alignment::LEFT);
            } else {
                showHint(inlineCheck, "please_turn_on_location_services");
            }
            break;
        case DEVICE_CHECK_BLUETOOTH:
            NativeUtils::setBluetoothDetector(true);
            NativeUtils::enableBluetooth();
            showHint(inlineCheck, "please_turn_on_bluetooth");
            break;
        case DEVICE_CHECK_PROXIMITY:
            NativeUtils::setProximityDetector(true);
            showHint(inlineCheck, "the_proximity_hint");
            break;
        case DEVICE_CHECK_MOTION:
        case DEVICE_CHECK_ACCELEROMETER:
            // The number tells the two shake checks apart, 1 for motion and 2 for the
            // accelerometer. stopDetectorAutoTest must pass the same number for the same kind.
            NativeUtils::setShakeDetector(true, inlineCheck->type == DEVICE_CHECK_MOTION ? 1 : 2);
            showHint(inlineCheck, "shake_the_phone");
            break;
        case DEVICE_CHECK_COMPASS:
            NativeUtils::setCompassDetector(true);
            showHint(inlineCheck, "compass_hint");
            break;
        case DEVICE_CHECK_VOLUME_UP:
        case DEVICE_CHECK_VOLUME_DOWN:
            // The headset detector goes on before the plug test, so that a start refused here
            // still hears the unplug event that lets the check begin.
            NativeUtils::setHeadsetDetector(true);
            if (NativeUtils::isHeadsetPluggedIn()) {
                showHeadsetMessage(REMOVE_HEADSET);
                return false;
            }
            // Only now: a start that waits for the headset leaves no key detector on, since
            // stopping a check that never started switches off the headset detector alone.
            NativeUtils::setVolumeButtonDetector(true, false);
            ZyPopup::hide();
            showHint(inlineCheck, inlineCheck->type == DEVICE_CHECK_VOLUME_UP ? PRESS_VOLUME_UP
                                                                              : PRESS_VOLUME_DOWN);
            break;
        case DEVICE_CHECK_MUTE_SWITCH:
            NativeUtils::setMuteSwitchDetector(true);
            if (engine::Application::getTargetPlatform() == engine::Platform::IPAD) {
                showHint(inlineCheck,
                         "please_check_your_ipad_and_make_sure_that_you_use_side_button_to_mute",
                         Alignment::LEFT);
            } else {
                showHint(inlineCheck, "press_the_muteswitch");
            }
            break;
        case DEVICE_CHECK_HOME_BUTTON:
            NativeUtils::setHomeDetector(true);
            NativeUtils::setTakeScreenshotDetector(true);
            showHint(inlineCheck, "press_the_home_button", Alignment::LEFT);
            break;
        case DEVICE_CHECK_POWER_BUTTON:
            NativeUtils::setPowerDetector(true);
            NativeUtils::setTakeScreenshotDetector(true);
            showHint(inlineCheck, "press_the_power_button", Alignment::LEFT);
            break;
        case DEVICE_CHECK_FLASH:
            startFlashLight();
            break;
        case DEVICE_CHECK_VIBRATION:
            startVibration();
            break;
        case DEVICE_CHECK_CALL:
            NativeUtils::setPhoneCallDetector(true);
            // The request intake leaves no number when its text was not one.
            if (!inlineCheck->phoneNumber.empty()) {
                NativeUtils::callTheNumber(inlineCheck->phoneNumber);
            }
            break;
        case DEVICE_CHECK_SPEAKER:
            NativeUtils::setHeadsetDetector(true);
            if (NativeUtils::isHeadsetPluggedIn()) {
                showHeadsetMessage(REMOVE_HEADSET);
                return false;
            }
            // Takes down a headset message left from an earlier start that had to wait.
            ZyPopup::hide();
            NativeUtils::setSystemVolumeToMax();
            SoundUtils::playSound(VOICE_SAMPLE, true, FULL_VOLUME);
            showQuestion(inlineCheck, SOUND_QUALITY);
            break;
        case DEVICE_CHECK_MICROPHONE:
            NativeUtils::setHeadsetDetector(true);
            // Asked for before startMicrophoneTones, which tests whether the microphone is enabled
            // and gives up if it isn't.
            NativeUtils::enableRecordPermission();
            return startMicrophoneTones();
        case DEVICE_CHECK_HEADSET_BUTTONS:
            NativeUtils::setHeadsetDetector(true);
            if (!NativeUtils::isHeadsetPluggedIn()) {
                showHeadsetMessage(INSERT_HEADSET);
                return false;
            }
            // Sets its own countdown and prompt, so no hint is shown here.
            startHeadsetKeys();
            break;
        case DEVICE_CHECK_HEADSET_SPEAKER:
            NativeUtils::setHeadsetDetector(true);
            if (!NativeUtils::isHeadsetPluggedIn()) {
                showHeadsetMessage(INSERT_HEADSET);
                return false;
            }
            ZyPopup::hide();
            NativeUtils::setSystemVolumeToMedium();
            SoundUtils::playSound(VOICE_SAMPLE, true, FULL_VOLUME);
            showQuestion(inlineCheck, SOUND_QUALITY);
            break;
        case DEVICE_CHECK_TOUCH_ID:
            NativeUtils::setTouchIDDetector(true, false);
            break;
        case DEVICE_CHECK_EARPHONE:
            NativeUtils::setHeadsetDetector(true);
            if (NativeUtils::isHeadsetPluggedIn()) {
                showHeadsetMessage(REMOVE_HEADSET);
                return false;
            }
            ZyPopup::hide();
            // Played through NativeUtils and not SoundUtils, so it has its own stop call,
            // stopSoundOnEarphone, in stopDetectorAutoTest.
            NativeUtils::startSoundOnEarphone(VOICE_SAMPLE, false, FULL_VOLUME);
            NativeUtils::setSystemVolumeToMax();
            showQuestion(inlineCheck, SOUND_QUALITY);
            break;
        case DEVICE_CHECK_WIFI:
            // A network that is already reachable passes without a detector or a prompt. The later
            // stop still switches the network detector off, although it was never switched on
            // here.
            if (NativeUtils::isWifiReachable()) {
                passCheckingAutoTest();
                break;
            }
            NativeUtils::setNetworkDetector(true);
            NativeUtils::connectToWifi(inlineCheck->wifiName, inlineCheck->wifiPassword);
            showHint(inlineCheck, "please_turn_on_wifi");
            break;
        case DEVICE_CHECK_CELLULAR:
            if (NativeUtils::isCellularReachable()) {
                passCheckingAutoTest();
                break;
            }
            NativeUtils::setNetworkDetector(true);
            showHint(inlineCheck, "please_turn_on_cellular");
            break;
        case DEVICE_CHECK_CHARGE:
            NativeUtils::setChargeDetector(true);
            // A device that is already charging is passed from its present state, without waiting
            // for the detector to report a change.
            if (NativeUtils::isCharging()) {
                passCheckingAutoTest();
                break;
            }
            showHint(inlineCheck, "please_connect_device_to_computer_by_usb_cable");
            break;
        default:
            // The rest count down and fail, or run on a screen of their own.
            if (hasOwnScreen(inlineCheck->type)) {
                // Its screen runs it; the verdict is read back when this screen shows again.
                DataManager::getInstance()->pushToScene(inlineCheck);
            }
            break;
    }
    return true;
}

// Begins the loop of tones, or returns false if a headset is plugged in or the microphone isn't
// enabled yet. Nothing but the popup has changed by then, so the whole method can be run again
// later. The tone lists are copied afresh on each start, so a restart begins with the first tone
// again.
bool MainViewController::startMicrophoneTones() {
    if (NativeUtils::isHeadsetPluggedIn()) {
        showHeadsetMessage(REMOVE_HEADSET);
        return false;
    }
    ZyPopup::hide();
    // The permission request is pending; the check's countdown runs out unless it comes back.
    if (!NativeUtils::isMicrophoneEnabled()) {
        return false;
    }
    // Replaces the general countdown set by startDetectorAutoTest: from here on the seconds count
    // for a single tone, not for the whole check.
    restartCountdown(currentCheck->loopbackSeconds);
    showHint(currentCheck,
             "audio_cycling_test_and_the_sound_from_speaker_is_recorded_by_microphone");
    const DataManager* data = DataManager::getInstance();
    // The two lists run in parallel: the first frequency is the one expected from the first file.
    // They are working copies that shrink as tones are heard, and DataManager keeps the full lists
    // for the next start.
    remainingSoundFiles = data->soundFiles;
    remainingSoundFrequencies = data->soundFrequencies;
    NativeUtils::enableMicrophone(currentCheck->microphoneId);
    NativeUtils::setAudioFrequencyDetector(true);
    NativeUtils::setSystemVolumeToMax();
    showNextCheckingAutoTest(FIRST_TONE_DELAY);
    return true;
}

// Volume down is asked for first, then volume up. Plugging the headset in again comes back here
// through a restart, so the sequence then begins once more with volume down.
void MainViewController::startHeadsetKeys() {
    ZyPopup::hide();
    restartCountdown(currentCheck->headsetButtonsSeconds);
    // Must be set before showNextCheckingAutoTest, which reads it to choose the prompt.
    isWaitingForVolumeDown = true;
    showNextCheckingAutoTest(0);
    NativeUtils::setVolumeButtonDetector(true, false);
}

// Sets the seconds left and makes sure the timer runs. A timer that is already scheduled is left
// alone and not scheduled twice, so it keeps its rhythm and the first second after a restart can
// be shorter than a full one.
void MainViewController::restartCountdown(int seconds) {
    currentCheck->secondsLeft = seconds;
    if (!isScheduled(autoTestTimerSelector())) {
        schedule(autoTestTimerSelector(), COUNTDOWN_INTERVAL);
    }
    updateCountdownLayers();
}

// Shows the next step of the two checks that have steps; other kinds return without effect. The
// headset keys only change their prompt and ignore the delay. The microphone plays the first file
// still in the list, and if there is none, the check is ended instead.
void MainViewController::showNextCheckingAutoTest(float delay) {
    if (!isCurrentCheckOpen()) {
        return;
    }
    if (currentCheck->type == DEVICE_CHECK_HEADSET_BUTTONS) {
        showHint(currentCheck, isWaitingForVolumeDown ? PRESS_VOLUME_DOWN : PRESS_VOLUME_UP);
        return;
    }
    if (currentCheck->type != DEVICE_CHECK_MICROPHONE) {
        return;
    }
    if (remainingSoundFiles.empty()) {
        endCheckingAutoTest();
        return;
    }
    stopAllActions();
    // The lambda holds its own copy of the file, so changes to the list during the delay don't
    // affect what is played. The kind is tested again when the delay is over, because the check
    // may have ended by then and the next one must not get a stray tone.
    runAfter(delay, [this, file = remainingSoundFiles.front()] {
        if (isCurrentCheckOpenOfKind(DEVICE_CHECK_MICROPHONE)) {
            SoundUtils::playSound(file, true, FULL_VOLUME);
        }
    });
}

// Runs once a second. The zero is shown for a full interval before the check ends: with 10
// seconds, the first tick shows 9, the tenth shows 0 and the eleventh calls endCheckingAutoTest.
void MainViewController::updateAutoTestTimer(float /*delta*/) {
    if (!isCurrentCheckOpen()) {
        return;
    }
    if (currentCheck->secondsLeft <= 0) {
        endCheckingAutoTest();
        return;
    }
    currentCheck->secondsLeft = std::max(currentCheck->secondsLeft - 1, 0);
    updateCountdownLayers();
    // Asks for Bluetooth again on each tick that doesn't end the check, since the request made at
    // the start may not have been followed.
    if (currentCheck->type == DEVICE_CHECK_BLUETOOTH) {
        NativeUtils::enableBluetooth();
    }
}

// Writes the seconds into the item on the list. It does nothing while no automatic test is running
// or no item view is set, so restartCountdown can call it at any time.
void MainViewController::updateCountdownLayers() {
    if (DataManager::getInstance()->isAutoTestRunning && currentCheck && currentItemView) {
        currentItemView->setLblCountdown(std::to_string(currentCheck->secondsLeft));
    }
}

// Undoes what startDetectorOfKind switched on. A detector added to a kind there needs its
// counterpart here, or it stays on after the check. The countdown isn't touched, so a caller that
// wants it stopped must do that itself. Calling this twice is harmless to the flag, as the second
// call finds it false and skips the switch.
void MainViewController::stopDetectorAutoTest() {
    // Outside the test of the flag, because a start that waits for the headset leaves this
    // detector on while isDetectorStarted is still false.
    NativeUtils::setHeadsetDetector(false);
    if (currentCheck && isDetectorStarted) {
        switch (currentCheck->type) {
            case DEVICE_CHECK_GPS:
                NativeUtils::setGPSDetector(false);
                break;
            case DEVICE_CHECK_BLUETOOTH:
                NativeUtils::setBluetoothDetector(false);
                break;
            case DEVICE_CHECK_PROXIMITY:
                NativeUtils::setProximityDetector(false);
                break;
            case DEVICE_CHECK_MOTION:
                NativeUtils::setShakeDetector(false, 1);
                break;
            case DEVICE_CHECK_ACCELEROMETER:
                NativeUtils::setShakeDetector(false, 2);
                break;
            case DEVICE_CHECK_COMPASS:
                NativeUtils::setCompassDetector(false);
                break;
            case DEVICE_CHECK_VOLUME_UP:
            case DEVICE_CHECK_VOLUME_DOWN:
                NativeUtils::setVolumeButtonDetector(false, false);
                NativeUtils::setHeadsetDetector(false);
                break;
            case DEVICE_CHECK_MUTE_SWITCH:
                NativeUtils::setMuteSwitchDetector(false);
                break;
            case DEVICE_CHECK_HOME_BUTTON:
                NativeUtils::setHomeDetector(false);
                NativeUtils::setTakeScreenshotDetector(false);
                break;
            case DEVICE_CHECK_POWER_BUTTON:
                NativeUtils::setPowerDetector(false);
                NativeUtils::setTakeScreenshotDetector(false);
                break;
            case DEVICE_CHECK_FLASH:
                NativeUtils::stopFlashLightDetector();
                NativeUtils::stopBufferCamera();
                break;
            case DEVICE_CHECK_VIBRATION:
                NativeUtils::setAccelerometerDetector(false);
                NativeUtils::setVibrationDetector(false);
                break;
            case DEVICE_CHECK_CALL:
                NativeUtils::setPhoneCallDetector(false);
                break;
            case DEVICE_CHECK_SPEAKER:
            case DEVICE_CHECK_HEADSET_SPEAKER:
                NativeUtils::setHeadsetDetector(false);
                break;
            case DEVICE_CHECK_MICROPHONE:
                NativeUtils::setHeadsetDetector(false);
                NativeUtils::setAudioFrequencyDetector(false);
                break;
            case DEVICE_CHECK_HEADSET_BUTTONS:
                NativeUtils::setHeadsetDetector(false);
                NativeUtils::setVolumeButtonDetector(false, false);
                break;
            case DEVICE_CHECK_TOUCH_ID:
                NativeUtils::setTouchIDDetector(false, false);
                break;
            case DEVICE_CHECK_EARPHONE:
                NativeUtils::setHeadsetDetector(false);
                NativeUtils::stopSoundOnEarphone();
                break;
            case DEVICE_CHECK_WIFI:
            case DEVICE_CHECK_CELLULAR:
                NativeUtils::setNetworkDetector(false);
                break;
            case DEVICE_CHECK_CHARGE:
                NativeUtils::setChargeDetector(false);
                break;
            default:
                break;
        }
    }
    // Lets the next startDetectorAutoTest(false) through, which would return at once if this were
    // still true.
    isDetectorStarted = false;
}

void MainViewController::showHeadsetMessage(const char* key) {
    ZyPopup::showWithOneOption(translate("notification"), translate(key));
}

// Interrupts a check until the headset is put in or taken out. Because the stop clears
// isDetectorStarted, the next fitting plug event can start the check from the beginning. The
// countdown goes on meanwhile, so a check whose headset is never put right still comes to an end.
void MainViewController::waitForHeadset(const char* key) {
    // Must come before the detector is switched on again below, since the stop switches the
    // headset detector off.
    stopDetectorAutoTest();
    AutoTestPopup::hide();
    showHeadsetMessage(key);
    // On again, so that the next plug event starts the check.
    NativeUtils::setHeadsetDetector(true);
}

void MainViewController::didVolumeDown() {
    onVolumeKey(DEVICE_CHECK_VOLUME_DOWN);
}

void MainViewController::didVolumeUp() {
    onVolumeKey(DEVICE_CHECK_VOLUME_UP);
}

// The two volume kinds also serve as names for the keys, which lets a volume check compare the
// pressed key directly with its own type.
void MainViewController::onVolumeKey(ENUM_DEVICE_CHECK_INDEX key) {
    if (!isCurrentCheckOpen()) {
        return;
    }
    // Asked at the moment of the key press, because a plug event takes its own way through the
    // main thread and may not have been handled yet.
    const bool isHeadsetIn = NativeUtils::isHeadsetPluggedIn();
    switch (currentCheck->type) {
        case DEVICE_CHECK_VOLUME_UP:
        case DEVICE_CHECK_VOLUME_DOWN:
            // The other volume key neither passes nor fails the check.
            if (key != currentCheck->type) {
                return;
            }
            if (isHeadsetIn) {
                showHeadsetMessage(REMOVE_HEADSET);
            } else {
                passCheckingAutoTest();
            }
            return;
        case DEVICE_CHECK_HEADSET_BUTTONS:
            if (!isHeadsetIn) {
                showHeadsetMessage(INSERT_HEADSET);
            } else if (key == DEVICE_CHECK_VOLUME_DOWN && isWaitingForVolumeDown) {
                isWaitingForVolumeDown = false;
                currentCheck->isHeadsetVolumeDownPressed = true;
                showNextCheckingAutoTest(0);
            } else if (key == DEVICE_CHECK_VOLUME_UP && !isWaitingForVolumeDown) {
                currentCheck->isHeadsetVolumeUpPressed = true;
                passCheckingAutoTest();
            }
            return;
        default:
            return;
    }
}

// Called with a measured frequency, which counts only if it lies in the band around the first one
// still expected. With three tones, the first two hits each drop the front of both lists and start
// the next tone, and the third finds a single file left and passes the check. Other sounds are
// ignored, so a tone that is never heard ends with the countdown.
void MainViewController::didAudioFrequencyDetection(float hertz) {
    if (!isCurrentCheckOpenOfKind(DEVICE_CHECK_MICROPHONE) || remainingSoundFrequencies.empty() ||
        !isInToneBand(hertz, remainingSoundFrequencies.front(),
                      DataManager::getInstance()->frequencyTolerance)) {
        return;
    }
    if (remainingSoundFiles.size() <= 1) {
        // Before the verdict, not after it: if passing starts the next check, that check schedules
        // this same timer, and a later unschedule would take its countdown away.
        unschedule(autoTestTimerSelector());
        remainingSoundFiles.clear();
        remainingSoundFrequencies.clear();
        passCheckingAutoTest();
        return;
    }
    // Each tone has its own time to be heard.
    SoundUtils::stopSound();
    // Both lists lose their front together, or the next file would be compared with the wrong
    // frequency. Neither can be empty here: the frequencies were tested above, and at least two
    // files are left.
    remainingSoundFiles.erase(remainingSoundFiles.begin());
    remainingSoundFrequencies.erase(remainingSoundFrequencies.begin());
    restartCountdown(currentCheck->loopbackSeconds);
    showNextCheckingAutoTest(0);
}

// Hands the work to the main thread. onHeadsetPlugged tests the check again there, because it may
// have ended before its turn came.
void MainViewController::didHeadsetPlugged() {
    performOnMainThreadIfRunning([this] { onHeadsetPlugged(); });
}

void MainViewController::didHeadsetUnplugged() {
    performOnMainThreadIfRunning([this] { onHeadsetUnplugged(); });
}

// For a check that needs the headset out, this stops it and asks for removal. For one that needs
// it in, the check starts over even if it was running, with a full countdown.
void MainViewController::onHeadsetPlugged() {
    if (!isCurrentCheckOpen()) {
        return;
    }
    if (needsHeadsetOut(currentCheck->type)) {
        waitForHeadset(REMOVE_HEADSET);
    } else if (needsHeadsetIn(currentCheck->type)) {
        startDetectorAutoTest(true);
    }
}

void MainViewController::onHeadsetUnplugged() {
    if (!isCurrentCheckOpen()) {
        return;
    }
    if (needsHeadsetOut(currentCheck->type)) {
        // Without restart, so only a check that is waiting begins. For example, plugging in during
        // the speaker check clears isDetectorStarted through waitForHeadset, and this unplug event
        // then starts it anew; an unplug event during a running check changes nothing.
        startDetectorAutoTest(false);
    } else if (needsHeadsetIn(currentCheck->type)) {
        waitForHeadset(INSERT_HEADSET);
    }
}
