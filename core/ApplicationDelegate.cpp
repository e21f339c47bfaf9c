/*
 * Takes the engine's life-cycle calls and the platform's sensor and button events and hands them
 * to the current screen. Some sensor events first update a check that DataManager holds for a
 * background detector: the first report that counts marks the check as triggered and switches its
 * detector off, and the mark keeps later reports from doing it again. The screen is called after
 * that, through forwardToScreen, so it finds the check up to date. registerFirstScenes has to
 * supply a factory before applicationDidFinishLaunching, or no scene is started.
 */
#include "core/ApplicationDelegate.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/BaseViewController.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/HeadingBand.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/GLView.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"

namespace {

constexpr float FRAME_INTERVAL_SECONDS = 1.0f / 60;
constexpr engine::GLContextAttrs CONTEXT_ATTRIBUTES = {
    .redBits = 8,
    .greenBits = 8,
    .blueBits = 8,
    .alphaBits = 8,
    .depthBits = 24,
    .stencilBits = 8,
    .multisamplingCount = 0,
};
constexpr const char* RUNNING_NOTIFICATION_FORMAT = "%s is running. Please come back!";
// The two values of kind that didShakeThePhone links to a check; other values go to the screen
// only.
constexpr int MOTION_KIND = 1;
constexpr int ACCELEROMETER_KIND = 2;

// Calls the current screen's handler; the screen is kept alive for the length of the call, so a
// handler that takes its screen off the scene graph cannot free it under itself.
template <typename... Parameters, typename... Arguments>
void forwardToScreen(void (BaseViewController::*handler)(Parameters...), Arguments&&... arguments) {
    const engine::RefPtr<BaseViewController> screen = BaseViewController::getCurrentScreen();
    // Without a current screen the event is dropped, not kept for the next one.
    if (screen) {
        (screen.get()->*handler)(std::forward<Arguments>(arguments)...);
    }
}

std::string formatRunningNotification(const std::string& appName) {
    // The first call only measures, and the second writes into a buffer with one more byte for the
    // terminator, which pop_back then removes. For the name "Demo" the length is 34, the buffer 35
    // and the result 34 characters. A negative length is a formatting error and gives an empty
    // text.
    const int length = std::snprintf(nullptr, 0, RUNNING_NOTIFICATION_FORMAT, appName.c_str());
    if (length < 0) {
        return {};
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), RUNNING_NOTIFICATION_FORMAT, appName.c_str());
    text.pop_back();
    return text;
}

// The data manager's check of one background detector, or null.
DeviceCheckObject* getBackgroundCheck(DeviceCheckObject* DataManager::*pointer) {
    // The member pointer lets each handler name its check, as in &DataManager::gpsCheck. Null
    // stands for a missing manager as well as for an unset check, so callers need one test.
    const DataManager* dataManager = DataManager::getInstance();
    return dataManager ? dataManager->*pointer : nullptr;
}

void settleBluetoothCheck(DeviceCheckObject* check) {
    // Acts once per check: a null or already triggered one is left alone, and the detector is
    // switched off only together with the change of the flag.
    if (check && !check->isBluetoothTriggered) {
        check->isBluetoothTriggered = true;
        NativeUtils::setBluetoothDetector(false);
    }
}

}  // namespace

ApplicationDelegate::~ApplicationDelegate() {
    SoundUtils::end();
}

// Either factory may be null; the launch then falls back to the other.
void ApplicationDelegate::registerFirstScenes(SceneFactory splash, SceneFactory main) {
    _splashSceneFactory = splash;
    _mainSceneFactory = main;
}

// Engine lifecycle.

void ApplicationDelegate::initGLContextAttrs() {
    // The attributes have to be in place before applicationDidFinishLaunching creates the view,
    // whose context is made from them.
    engine::GLView::setGLContextAttrs(CONTEXT_ATTRIBUTES);
}

bool ApplicationDelegate::applicationDidFinishLaunching() {
    NativeUtils::initAds();
    engine::Director* director = engine::Director::getInstance();
    // A view that the director already has is kept, and a new one is made only when there is none.
    if (!director->getOpenGLView()) {
        director->setOpenGLView(engine::GLView::create(NativeUtils::getAppName()));
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(FRAME_INTERVAL_SECONDS);
    // The preloads come before the first scene is made, so that its factory finds sounds,
    // languages and data prepared.
    SoundUtils::preload();
    LanguageManager::preload();
    DataManager::preload();
    engine::FileUtils::getInstance()->setPopupNotify(false);
    NativeUtils::startReadDeviceInfo();
    NativeUtils::setLocalNotificationBadgeNumber(0);

    const SettingManager* settings = SettingManager::getInstance();
    // Missing settings count as a disabled splash, so the main screen is then the first choice.
    const bool isSplashEnabled = settings && settings->isSplashEnabled;
    SceneFactory factory = isSplashEnabled ? _splashSceneFactory : _mainSceneFactory;
    if (!factory) {
        // While only one of the two screens is built, that one runs first.
        factory = isSplashEnabled ? _mainSceneFactory : _splashSceneFactory;
    }
    // With no factory, or one that returns null, nothing is run, yet the launch still reports
    // success.
    if (engine::Scene* scene = factory ? factory() : nullptr) {
        director->runWithScene(scene);
    }
    return true;
}

void ApplicationDelegate::applicationDidEnterBackground() {
    NativeUtils::applicationDidEnterBackground();
    engine::Director::getInstance()->stopAnimation();
    SoundUtils::pauseAll();
    forwardToScreen(&BaseViewController::applicationDidEnterBackground);
    // Read after the screen's handler, so the decision uses the state that the handler leaves. A
    // running auto test, a non-empty sequence or a single check is each enough for the
    // notification.
    const DataManager* dataManager = DataManager::getInstance();
    if (dataManager &&
        (dataManager->isAutoTestRunning || !dataManager->getSequenceDeviceChecks().empty() ||
         dataManager->isSingleCheck)) {
        NativeUtils::showLocalNotification(formatRunningNotification(NativeUtils::getAppName()));
    }
}

void ApplicationDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    SoundUtils::resumeAll();
    const SettingManager* settings = SettingManager::getInstance();
    // Done before the screen is told, so that its handler already works with the reloaded system
    // language. External mode keeps the language as it is even when the system's is to be
    // followed.
    if (settings && settings->isSystemLanguageFollowed && !settings->isExternalModeEnabled) {
        LanguageManager::loadSystemLanguageCode();
    }
    forwardToScreen(&BaseViewController::applicationWillEnterForeground);
    // The platform side comes after the screen here, while on the way to the background it comes
    // first.
    NativeUtils::applicationWillEnterForeground();
}

void ApplicationDelegate::applicationDidBecomeActive() {
    if (DataManager* dataManager = DataManager::getInstance()) {
        dataManager->didBecomeActive = true;
    }
    // The first activation belongs to the launch, which has cleared the badge itself, so it only
    // sets the flag and the screen is not told. From the second one on, both steps below run.
    // didBecomeActive is set in either case.
    if (!didFinishEnteringForegroundForTheFirstTimeLaunching) {
        didFinishEnteringForegroundForTheFirstTimeLaunching = true;
        return;
    }
    NativeUtils::setLocalNotificationBadgeNumber(0);
    forwardToScreen(&BaseViewController::applicationDidBecomeActive);
}

void ApplicationDelegate::applicationWillResignActive() {
    forwardToScreen(&BaseViewController::applicationWillResignActive);
}

void ApplicationDelegate::applicationWillTerminate() {
    forwardToScreen(&BaseViewController::applicationWillTerminate);
}

void ApplicationDelegate::applicationOpenURL(const std::string& url) {
    forwardToScreen(&BaseViewController::applicationOpenURL, url);
}

// Platform events.

void ApplicationDelegate::didUpdateLocation(float latitude, float longitude, float altitude) {
    DeviceCheckObject* check = getBackgroundCheck(&DataManager::gpsCheck);
    // Only the first position is stored in the check; later ones leave it alone but still reach
    // the screen.
    if (check && !check->isLocationReceived) {
        check->isLocationReceived = true;
        check->latitude = latitude;
        check->longitude = longitude;
        check->altitude = altitude;
        NativeUtils::setGPSDetector(false);
    }
    forwardToScreen(&BaseViewController::didUpdateLocation, latitude, longitude, altitude);
}

void ApplicationDelegate::didProximitySensor(bool covered) {
    DeviceCheckObject* check = getBackgroundCheck(&DataManager::proximityCheck);
    // The first report is enough, whether covered is true or false.
    if (check && !check->isProximityTriggered) {
        check->isProximityTriggered = true;
        NativeUtils::setProximityDetector(false);
    }
    forwardToScreen(&BaseViewController::didProximitySensor, covered);
}

void ApplicationDelegate::didShakeThePhone(int kind) {
    // Motion and accelerometer have separate checks and flags, so a report of one kind leaves the
    // other's detector running.
    if (kind == MOTION_KIND) {
        DeviceCheckObject* check = getBackgroundCheck(&DataManager::motionCheck);
        if (check && !check->isMotionTriggered) {
            check->isMotionTriggered = true;
            NativeUtils::setShakeDetector(false, kind);
        }
    } else if (kind == ACCELEROMETER_KIND) {
        DeviceCheckObject* check = getBackgroundCheck(&DataManager::accelerometerCheck);
        if (check && !check->isAccelerometerTriggered) {
            check->isAccelerometerTriggered = true;
            NativeUtils::setShakeDetector(false, kind);
        }
    }
    forwardToScreen(&BaseViewController::didShakeThePhone, kind);
}

void ApplicationDelegate::didUpdateHeading(float degrees) {
    DeviceCheckObject* check = getBackgroundCheck(&DataManager::compassCheck);
    // A reading that is not a finite number says nothing about the heading.
    if (check && !check->isHeadingTriggered && std::isfinite(degrees)) {
        // An initialHeading of 0 means that no start value exists yet. The first non-zero reading
        // becomes that value and ends here without reaching the screen: after 90, a next reading
        // of 93 is compared with 90 and forwarded.
        if (degrees != 0 && check->initialHeading == 0) {
            check->initialHeading = degrees;
            return;
        }
        if (isHeadingOutOfBand(degrees, check->initialHeading, check->headingTolerance)) {
            check->isHeadingTriggered = true;
            NativeUtils::setCompassDetector(false);
        }
    }
    forwardToScreen(&BaseViewController::didUpdateHeading, degrees);
}

// Raw samples settle no check; the accelerometer check is settled by didShakeThePhone with kind 2.
void ApplicationDelegate::didUpdateAccelerometer(float x, float y, float z) {
    forwardToScreen(&BaseViewController::didUpdateAccelerometer, x, y, z);
}

void ApplicationDelegate::didEnableBluetooth() {
    if (const DataManager* dataManager = DataManager::getInstance()) {
        const engine::RefVector<DeviceCheckObject>& sequence =
            dataManager->getSequenceDeviceChecks();
        // Only the first check of the sequence is settled, besides the background one. If both are
        // the same object, the second call finds the flag set and does nothing.
        if (!sequence.empty()) {
            settleBluetoothCheck(sequence.front());
        }
        settleBluetoothCheck(dataManager->bluetoothCheck);
    }
    forwardToScreen(&BaseViewController::didEnableBluetooth);
}

// From here to didTakeScreenshot the events touch no background check, so they have no effect
// while there is no current screen.
void ApplicationDelegate::didPhoneCallConnected() {
    forwardToScreen(&BaseViewController::didPhoneCallConnected);
}

void ApplicationDelegate::didPhoneCallDisconnected() {
    forwardToScreen(&BaseViewController::didPhoneCallDisconnected);
}

void ApplicationDelegate::didVolumeDown() {
    forwardToScreen(&BaseViewController::didVolumeDown);
}

void ApplicationDelegate::didVolumeUp() {
    forwardToScreen(&BaseViewController::didVolumeUp);
}

void ApplicationDelegate::didMuteSwitch() {
    forwardToScreen(&BaseViewController::didMuteSwitch);
}

void ApplicationDelegate::didHomeButton() {
    forwardToScreen(&BaseViewController::didHomeButton);
}

void ApplicationDelegate::didPowerButton() {
    forwardToScreen(&BaseViewController::didPowerButton);
}

// On the Touch ID screen this passes the check, didTouchIDCancelled fails it, and
// didTouchIDNotEnrolled only marks it.
void ApplicationDelegate::didTouchID() {
    forwardToScreen(&BaseViewController::didTouchID);
}

void ApplicationDelegate::didTouchIDNotEnrolled() {
    forwardToScreen(&BaseViewController::didTouchIDNotEnrolled);
}

void ApplicationDelegate::didTouchIDCancelled() {
    forwardToScreen(&BaseViewController::didTouchIDCancelled);
}

void ApplicationDelegate::did3DTouch(float force) {
    forwardToScreen(&BaseViewController::did3DTouch, force);
}

void ApplicationDelegate::didAudioFrequencyDetection(float hertz) {
    forwardToScreen(&BaseViewController::didAudioFrequencyDetection, hertz);
}

void ApplicationDelegate::didWifiReached() {
    forwardToScreen(&BaseViewController::didWifiReached);
}

void ApplicationDelegate::didCellularReached() {
    forwardToScreen(&BaseViewController::didCellularReached);
}

void ApplicationDelegate::didNetworkNotReached() {
    forwardToScreen(&BaseViewController::didNetworkNotReached);
}

void ApplicationDelegate::didHeadsetPlugged() {
    forwardToScreen(&BaseViewController::didHeadsetPlugged);
}

void ApplicationDelegate::didHeadsetUnplugged() {
    forwardToScreen(&BaseViewController::didHeadsetUnplugged);
}

void ApplicationDelegate::didPopupCancelled() {
    forwardToScreen(&BaseViewController::didPopupCancelled);
}

void ApplicationDelegate::didChargeDetector(bool charging) {
    forwardToScreen(&BaseViewController::didChargeDetector, charging);
}

void ApplicationDelegate::didTakeScreenshot() {
    forwardToScreen(&BaseViewController::didTakeScreenshot);
}

void ApplicationDelegate::didUpdateBarometer(float pressure) {
    DeviceCheckObject* check = getBackgroundCheck(&DataManager::barometerCheck);
    // A single reading is enough; its pressure is not examined and goes to the screen alone.
    if (check && !check->isBarometerTriggered) {
        check->isBarometerTriggered = true;
        NativeUtils::setBarometerDetector(false);
    }
    forwardToScreen(&BaseViewController::didUpdateBarometer, pressure);
}

void ApplicationDelegate::didUpdateBrightness(float value) {
    DeviceCheckObject* check = getBackgroundCheck(&DataManager::lightCheck);
    // A reading that is not a finite number says nothing about the light.
    if (check && !check->isLightTriggered && std::isfinite(value)) {
        // 0 stands for no start value, so a reading of 0 leaves it unset and the next one is
        // tried. Readings taken here do not reach the screen.
        if (check->initialBrightness == 0) {
            check->initialBrightness = value;
            return;
        }
        // Brighter and darker both count, and the difference has to exceed the threshold. With a
        // start of 120 and a threshold of 50, 170 is not enough, while 171 or 69 triggers the
        // check.
        if (std::fabs(value - check->initialBrightness) > check->brightnessThreshold) {
            check->isLightTriggered = true;
            NativeUtils::setLightDetector(false);
        }
    }
    forwardToScreen(&BaseViewController::didUpdateBrightness, value);
}
