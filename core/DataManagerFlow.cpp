/*
 * Walks a test's checks in order, settles those whose outcome is already known and opens the
 * screen of the next one that still has to be run. pushNextScene either returns to the root scene
 * or schedules handOver, which takes the current or the next check of the running list and pushes
 * the scene its registered factory builds. The shared position is nextCheckIndex, which stands one
 * past the current check. Factories have to be registered before the walk reaches their kind.
 */
#include "core/DataManager.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"

namespace {

// Writes an automatic verdict; a finished check keeps the verdict it has.
void settle(DeviceCheckObject* check, ENUM_DEVICE_CHECK_STATE state, const char* resultText) {
    if (check->isFinished()) {
        return;
    }
    check->state = state;
    check->resultText = resultText;
}

// The kinds that have a screen; every other value has none.
bool hasScreen(ENUM_DEVICE_CHECK_INDEX type) {
    // A kind left out here is refused by registerDeviceCheckScene and gets no scene, so handOver
    // moves on past it.
    switch (type) {
        case DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID:
        case DEVICE_CHECK_GPS:
        case DEVICE_CHECK_BLUETOOTH:
        case DEVICE_CHECK_PROXIMITY:
        case DEVICE_CHECK_MOTION:
        case DEVICE_CHECK_ACCELEROMETER:
        case DEVICE_CHECK_COMPASS:
        case DEVICE_CHECK_LCD:
        case DEVICE_CHECK_LCD_GUIDED:
        case DEVICE_CHECK_LCD_SCREEN:
        case DEVICE_CHECK_DIGITIZER:
        case DEVICE_CHECK_VOLUME_UP:
        case DEVICE_CHECK_VOLUME_DOWN:
        case DEVICE_CHECK_MUTE_SWITCH:
        case DEVICE_CHECK_HOME_BUTTON:
        case DEVICE_CHECK_POWER_BUTTON:
        case DEVICE_CHECK_FLASH:
        case DEVICE_CHECK_VIBRATION:
        case DEVICE_CHECK_CALL:
        case DEVICE_CHECK_SPEAKER:
        case DEVICE_CHECK_MICROPHONE:
        case DEVICE_CHECK_HEADSET_BUTTONS:
        case DEVICE_CHECK_HEADSET_SPEAKER:
        case DEVICE_CHECK_TOUCH_ID:
        case DEVICE_CHECK_MULTITOUCH:
        case DEVICE_CHECK_TOUCH_3D:
        case DEVICE_CHECK_EARPHONE:
        case DEVICE_CHECK_EAR_AND_MIC:
        case DEVICE_CHECK_CAMERA:
        case DEVICE_CHECK_WIFI:
        case DEVICE_CHECK_CELLULAR:
        case DEVICE_CHECK_CHARGE:
        case DEVICE_CHECK_WIRELESS_CHARGE:
        case DEVICE_CHECK_APPEARANCE:
        case DEVICE_CHECK_BAROMETER:
        case DEVICE_CHECK_LIGHT:
        case DEVICE_CHECK_GLASS:
        case DEVICE_CHECK_PLACEDOWN:
        case DEVICE_CHECK_COMPLETE:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Advances nextCheckIndex until a check has to be run, settling others on the way. With the start
// check, reachable Wi-Fi, a supported camera and index 0 in an automatic test, the start check is
// passed over, Wi-Fi is settled as passed and the camera is returned with the index at 3. Null
// means the index was negative or the list is used up.
DeviceCheckObject* DataManager::getNextDeviceCheckObject(
    engine::RefVector<DeviceCheckObject> checks) {
    const int count = static_cast<int>(checks.size());
    while (nextCheckIndex >= 0 && nextCheckIndex < count) {
        DeviceCheckObject* check = checks[static_cast<size_t>(nextCheckIndex)];
        // Raised before the verdict, so a returned check sits at nextCheckIndex - 1, where
        // getCurrentDeviceCheck looks for it.
        ++nextCheckIndex;
        switch (getWalkStep(check, checks.front())) {
            case WalkStep::RETURN:
                return check;
            case WalkStep::PASS_OVER:
                break;
            case WalkStep::SETTLE_PASSED:
                // The location may have reached the first check instead of this one, so its
                // reading is copied over. This has to precede settle, which makes the check
                // finished and would turn the condition false.
                if (check->type == DEVICE_CHECK_GPS && checks.front()->isLocationReceived &&
                    !check->isFinished()) {
                    check->longitude = checks.front()->longitude;
                    check->latitude = checks.front()->latitude;
                    check->altitude = checks.front()->altitude;
                }
                settle(check, DEVICE_CHECK_STATE_PASSED, RESULT_TEXT_AUTO_PASSED);
                break;
            case WalkStep::SETTLE_FAILED:
                settle(check, DEVICE_CHECK_STATE_FAILED, RESULT_TEXT_AUTO_FAILED);
                break;
            case WalkStep::SETTLE_NOT_SUPPORTED:
                settle(check, DEVICE_CHECK_STATE_NOT_SUPPORTED, RESULT_TEXT_NOT_SUPPORTED);
                break;
        }
    }
    return nullptr;
}

// Decides only; the caller does the settling. The state is not consulted, so a check that already
// has a verdict is still returned when no rule here applies to it.
DataManager::WalkStep DataManager::getWalkStep(DeviceCheckObject* check,
                                               DeviceCheckObject* first) const {
    // An unmet condition is no failure: the check is returned to be run.
    const auto passedWhen = [](bool passed) {
        return passed ? WalkStep::SETTLE_PASSED : WalkStep::RETURN;
    };
    if (check->type == DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID && isAutoTestRunning) {
        return WalkStep::PASS_OVER;
    }
    if (check->type == DEVICE_CHECK_NONE) {
        return WalkStep::PASS_OVER;
    }
    // Comes before the switch, so an unsupported check never gets its verdict from a live probe.
    if (check->isNotSupported) {
        return WalkStep::SETTLE_NOT_SUPPORTED;
    }
    switch (check->type) {
        case DEVICE_CHECK_BLUETOOTH:
            return passedWhen(NativeUtils::isBluetoothEnabled() || check->isBluetoothTriggered ||
                              first->isBluetoothTriggered);
        case DEVICE_CHECK_GPS:
            return passedWhen(check->isLocationReceived || first->isLocationReceived);
        case DEVICE_CHECK_WIFI:
            return passedWhen(NativeUtils::isWifiReachable());
        case DEVICE_CHECK_CELLULAR:
            return passedWhen(NativeUtils::isCellularReachable());
        case DEVICE_CHECK_PROXIMITY:
            return passedWhen(check->isProximityTriggered);
        case DEVICE_CHECK_MOTION:
            return passedWhen(check->isMotionTriggered);
        case DEVICE_CHECK_ACCELEROMETER:
            return passedWhen(check->isAccelerometerTriggered);
        case DEVICE_CHECK_COMPASS:
            return passedWhen(check->isHeadingTriggered);
        case DEVICE_CHECK_BAROMETER:
            return passedWhen(check->isBarometerTriggered);
        case DEVICE_CHECK_LIGHT:
            return passedWhen(check->isLightTriggered);
        case DEVICE_CHECK_CHARGE:
            return passedWhen(NativeUtils::isCharging());
        case DEVICE_CHECK_WIRELESS_CHARGE:
            // Charging over a connected cable proves nothing about wireless charging, so the check
            // is then returned.
            return passedWhen(!NativeUtils::isCableConnected() && NativeUtils::isCharging());
        case DEVICE_CHECK_CALL:
            if (check->isCallAdvance) {
                return WalkStep::RETURN;
            }
            // The only rule here that settles a check as failed; without isCallAdvance a call
            // check is never returned.
            return NativeUtils::isPhoneCallReachable() ? WalkStep::SETTLE_PASSED
                                                       : WalkStep::SETTLE_FAILED;
        // No screenshot event arrives on Android, so there neither key is settled here.
        case DEVICE_CHECK_POWER_BUTTON:
            return passedWhen(didTakeScreenshot);
        // The screenshot flag counts for this key only on an iPhone or iPad with a home button;
        // elsewhere the check is returned, though the same flag settles the power button.
        case DEVICE_CHECK_HOME_BUTTON: {
            if (!didTakeScreenshot) {
                return WalkStep::RETURN;
            }
            const engine::Platform platform = engine::Application::getTargetPlatform();
            return passedWhen(
                NativeUtils::hasHomeButton() &&
                (platform == engine::Platform::IPHONE || platform == engine::Platform::IPAD));
        }
        case DEVICE_CHECK_SPEAKER:
            return passedWhen(audioResultsCheck && audioResultsCheck->isLoopbackPassed);
        case DEVICE_CHECK_EARPHONE:
            return passedWhen(audioResultsCheck && audioResultsCheck->isEarAndMicPassed);
        // A check bound to a microphone passes only if the ear-and-mic pass proved that very id:
        // "2" against "2" passes, against "1" it is returned. An unbound check passes once any
        // loop-back microphone id is stored.
        case DEVICE_CHECK_MICROPHONE:
            if (!audioResultsCheck) {
                return WalkStep::RETURN;
            }
            if (!check->microphoneId.empty()) {
                return passedWhen(check->microphoneId == audioResultsCheck->earAndMicMicrophoneId);
            }
            return passedWhen(!audioResultsCheck->loopbackMicrophoneId.empty());
        default:
            return WalkStep::RETURN;
    }
}

// Only whether check is null matters: non-null shows the current check, null moves on to the next
// one.
void DataManager::pushNextScene(float delay, DeviceCheckObject* check) {
    engine::Director* director = engine::Director::getInstance();
    const SettingManager* settings = SettingManager::getInstance();
    // The main screen runs the test inline, or a single check was opened from the dashboard.
    if ((isAutoTestRunning && !settings->isGuidedMode) || isSingleCheck) {
        director->popToRootScene();
        return;
    }
    if (settings->isGuidedMode) {
        // The check list even in sequence mode, where it is empty.
        DeviceCheckObject* current = getCurrentDeviceCheck(deviceChecks);
        if (current && current->isClosed) {
            // Written directly, since settle would leave a finished verdict in place.
            // nextCheckIndex stays where it is.
            current->state = DEVICE_CHECK_STATE_UNTESTED;
            director->popToRootScene();
            return;
        }
    }
    engine::Scene* scene = director->getRunningScene();
    if (!scene) {
        return;
    }
    const bool isCurrentCheckShown = check != nullptr;
    // Taken now, so handOver can tell after the delay whether the same run is still on. Of the
    // check only the flag is captured, not the pointer; handOver looks it up afresh from the
    // index.
    const TestRun run = getTestRun();
    scene->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay),
                                 engine::CallFunc::create([this, isCurrentCheckShown, run] {
                                     handOver(isCurrentCheckShown, run);
                                 })));
}

void DataManager::handOver(bool isCurrentCheckShown, TestRun run) {
    // The run that asked for this hand-over was stopped, or another one began.
    if (run != getTestRun()) {
        return;
    }
    // The copy keeps the check alive through its screen's set-up, whatever that does to the lists.
    const engine::RefVector<DeviceCheckObject> checks = getRunningDeviceChecks();
    // Only the second branch moves nextCheckIndex and settles checks on the way.
    DeviceCheckObject* check =
        isCurrentCheckShown ? getCurrentDeviceCheck(checks) : getNextDeviceCheckObject(checks);
    engine::Director* director = engine::Director::getInstance();
    while (check) {
        if (check->type == DEVICE_CHECK_COMPLETE && isAutoTestRunning) {
            // The main screen sees the finished marker when it shows again.
            settle(check, DEVICE_CHECK_STATE_PASSED, RESULT_TEXT_FINISHED);
            director->popToRootScene();
            return;
        }
        if (engine::Scene* scene = getDeviceCheckScene(check)) {
            director->pushScene(scene);
            return;
        }
        // A check whose screen cannot be shown stays untested, and the test goes on without it.
        check = getNextDeviceCheckObject(checks);
    }
}

void DataManager::pushToScene(DeviceCheckObject* check) {
    engine::Director::getInstance()->pushScene(getDeviceCheckScene(check));
}

// Null for a null check, a kind without a screen, an empty factory slot or a factory that yields
// none; handOver treats them all alike.
engine::Scene* DataManager::getDeviceCheckScene(DeviceCheckObject* check) {
    if (!check || !hasScreen(check->type)) {
        return nullptr;
    }
    const DeviceCheckSceneFactory factory = sceneFactories[static_cast<size_t>(check->type)];
    return factory ? factory(check) : nullptr;
}

// Registering a kind again replaces its factory; a null factory makes getDeviceCheckScene return
// null for that kind.
bool DataManager::registerDeviceCheckScene(ENUM_DEVICE_CHECK_INDEX type,
                                           DeviceCheckSceneFactory factory) {
    if (!hasScreen(type)) {
        return false;
    }
    sceneFactories[static_cast<size_t>(type)] = factory;
    return true;
}

// With nextCheckIndex 3 this is element 2. Null at index 0, before a check was taken, or when the
// list is shorter than the index; once the walk has run out it is still the last check.
DeviceCheckObject* DataManager::getCurrentDeviceCheck(
    const engine::RefVector<DeviceCheckObject>& checks) const {
    if (nextCheckIndex < 1 || static_cast<size_t>(nextCheckIndex) > checks.size()) {
        return nullptr;
    }
    return checks[static_cast<size_t>(nextCheckIndex - 1)];
}

// Hands out the live list, so a caller that must survive changes to it takes a copy, as handOver
// does.
const engine::RefVector<DeviceCheckObject>& DataManager::getRunningDeviceChecks() const {
    return SettingManager::getInstance()->isSequenceMode ? sequenceDeviceChecks : deviceChecks;
}
