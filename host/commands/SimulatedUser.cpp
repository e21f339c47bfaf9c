#include "host/commands/SimulatedUser.h"

#include <cmath>

#include "core/BaseViewController.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "main/MainViewController.h"
#include "native/JniEntryPoints.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "widgets/ZyButton.h"

namespace host {

namespace {

constexpr int FINGER = 1;
constexpr float QUARTER_TURN_DEGREES = 90;
constexpr float FULL_TURN_DEGREES = 360;
// A lamp switched on over the phone.
constexpr float BRIGHTNESS_CHANGE = 100;
constexpr float FULL_PRESS_FORCE = 1;

bool isDashboardReady(const MainViewController& main) {
    return main.isDeviceChecksLoaded && main.contentLayer->isVisible() &&
           main.autoTestBarLayer->isVisible();
}

void tapAt(engine::Vec2 point) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->injectTouch(engine::TouchPhase::BEGAN, FINGER, point);
    dispatcher->injectTouch(engine::TouchPhase::ENDED, FINGER, point);
}

}  // namespace

std::string SimulatedUser::describeAnswer(ENUM_DEVICE_CHECK_INDEX type) {
    switch (type) {
        case DEVICE_CHECK_GPS:
            return "goes outdoors for a location fix";
        case DEVICE_CHECK_BLUETOOTH:
            return "switches Bluetooth on";
        case DEVICE_CHECK_PROXIMITY:
        case DEVICE_CHECK_PLACEDOWN:
            return "covers the proximity sensor";
        case DEVICE_CHECK_MOTION:
        case DEVICE_CHECK_ACCELEROMETER:
            return "shakes the phone";
        case DEVICE_CHECK_COMPASS:
            return "turns the phone a quarter turn";
        case DEVICE_CHECK_VOLUME_UP:
            return "presses volume up";
        case DEVICE_CHECK_VOLUME_DOWN:
            return "presses volume down";
        case DEVICE_CHECK_HOME_BUTTON:
            return "presses the home key";
        case DEVICE_CHECK_POWER_BUTTON:
            return "presses the power key";
        case DEVICE_CHECK_CALL:
            return "places the call";
        case DEVICE_CHECK_TOUCH_ID:
            return "puts a finger on the sensor";
        case DEVICE_CHECK_TOUCH_3D:
            return "presses the screen hard";
        case DEVICE_CHECK_WIFI:
            return "joins a Wi-Fi network";
        case DEVICE_CHECK_CELLULAR:
            return "switches mobile data on";
        case DEVICE_CHECK_CHARGE:
        case DEVICE_CHECK_WIRELESS_CHARGE:
            return "plugs the charger in";
        case DEVICE_CHECK_BAROMETER:
            return "waits for a pressure reading";
        case DEVICE_CHECK_LIGHT:
            return "switches a lamp on over the phone";
        default:
            return "";
    }
}

std::string SimulatedUser::act(BaseViewController* screen, double now) {
    if (screen != watchedScreen.get()) {
        watchedScreen = screen;
        dueTime = now + THINK_SECONDS;
        isAnswered = false;
    }
    if (!screen || isAnswered || now < dueTime) {
        return "";
    }
    if (auto* main = dynamic_cast<MainViewController*>(screen)) {
        // Once: after the test the same button submits or starts again.
        if (hasTappedStart || !isDashboardReady(*main) ||
            DataManager::getInstance()->isAutoTestRunning) {
            return "";
        }
        hasTappedStart = true;
        isAnswered = true;
        const engine::Size size = main->autoTestButton->getContentSize();
        tapAt(main->autoTestButton->convertToWorldSpace(
            engine::Vec2(size.width / 2, size.height / 2)));
        return "taps the start button";
    }
    isAnswered = true;
    if (!screen->check) {
        return "";
    }
    const auto type = static_cast<ENUM_DEVICE_CHECK_INDEX>(screen->check->type);
    std::string description = describeAnswer(type);
    if (!description.empty()) {
        answer(type);
    }
    return description;
}

void SimulatedUser::answer(ENUM_DEVICE_CHECK_INDEX type) {
    device::DeviceProfile& profile = phone.getProfile();
    const device::SensorReadings& sensors = profile.sensors;
    switch (type) {
        case DEVICE_CHECK_GPS:
            jni::didUpdateLocation(sensors.latitude, sensors.longitude, sensors.altitude);
            break;
        case DEVICE_CHECK_BLUETOOTH:
            profile.isBluetoothEnabled = true;
            jni::didEnableBluetooth();
            break;
        case DEVICE_CHECK_PROXIMITY:
        case DEVICE_CHECK_PLACEDOWN:
            jni::didProximitySensor(true);
            break;
        case DEVICE_CHECK_MOTION:
            jni::didShakeThePhone(1);
            break;
        case DEVICE_CHECK_ACCELEROMETER:
            jni::didShakeThePhone(2);
            break;
        case DEVICE_CHECK_COMPASS:
            jni::didUpdateHeading(
                std::fmod(sensors.heading + QUARTER_TURN_DEGREES, FULL_TURN_DEGREES));
            break;
        case DEVICE_CHECK_VOLUME_UP:
            jni::didVolumeUp();
            break;
        case DEVICE_CHECK_VOLUME_DOWN:
            jni::didVolumeDown();
            break;
        case DEVICE_CHECK_HOME_BUTTON:
            jni::didHomeButton();
            break;
        case DEVICE_CHECK_POWER_BUTTON:
            jni::didPowerButton();
            break;
        case DEVICE_CHECK_CALL:
            jni::didPhoneCallConnected();
            break;
        case DEVICE_CHECK_TOUCH_ID:
            jni::didTouchID();
            break;
        case DEVICE_CHECK_TOUCH_3D:
            jni::did3DTouch(FULL_PRESS_FORCE);
            break;
        case DEVICE_CHECK_WIFI:
            profile.isWifiReachable = true;
            jni::didWifiReached();
            break;
        case DEVICE_CHECK_CELLULAR:
            profile.isCellularReachable = true;
            jni::didCellularReached();
            break;
        case DEVICE_CHECK_CHARGE:
        case DEVICE_CHECK_WIRELESS_CHARGE:
            jni::didChargeDetector(true);
            break;
        case DEVICE_CHECK_BAROMETER:
            jni::didUpdateBarometer(sensors.pressure);
            break;
        case DEVICE_CHECK_LIGHT:
            jni::didUpdateBrightness(sensors.brightness + BRIGHTNESS_CHANGE);
            break;
        default:
            break;
    }
}

}  // namespace host
