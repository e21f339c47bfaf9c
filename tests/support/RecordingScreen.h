#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"

// A screen that writes down every lifecycle call and platform event that reaches it, with its
// values, as "name(value, ...)": floats as the shortest of six significant digits, booleans as
// true or false.
class RecordingScreen : public BaseViewController {
public:
    static engine::Scene* createScene() {
        return makeScene<RecordingScreen>(static_cast<DeviceCheckObject*>(nullptr), false);
    }

    // The current screen when it is a recording screen, else null.
    static RecordingScreen* getCurrent() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<RecordingScreen*>(scene->getChildByTag(SCREEN_TAG)) : nullptr;
    }

    void applicationWillResignActive() override { record("applicationWillResignActive"); }
    void applicationDidBecomeActive() override { record("applicationDidBecomeActive"); }
    void applicationDidEnterBackground() override { record("applicationDidEnterBackground"); }
    void applicationWillEnterForeground() override { record("applicationWillEnterForeground"); }
    void applicationWillTerminate() override { record("applicationWillTerminate"); }
    void applicationOpenURL(const std::string& url) override { record("applicationOpenURL", url); }

    void didUpdateLocation(float latitude, float longitude, float altitude) override {
        record("didUpdateLocation", latitude, longitude, altitude);
    }
    void didProximitySensor(bool covered) override { record("didProximitySensor", covered); }
    void didShakeThePhone(int kind) override { record("didShakeThePhone", kind); }
    void didUpdateHeading(float degrees) override { record("didUpdateHeading", degrees); }
    void didUpdateAccelerometer(float x, float y, float z) override {
        record("didUpdateAccelerometer", x, y, z);
    }
    void didEnableBluetooth() override { record("didEnableBluetooth"); }
    void didPhoneCallConnected() override { record("didPhoneCallConnected"); }
    void didPhoneCallDisconnected() override { record("didPhoneCallDisconnected"); }
    void didVolumeDown() override { record("didVolumeDown"); }
    void didVolumeUp() override { record("didVolumeUp"); }
    void didMuteSwitch() override { record("didMuteSwitch"); }
    void didHomeButton() override { record("didHomeButton"); }
    void didPowerButton() override { record("didPowerButton"); }
    void didTouchID() override { record("didTouchID"); }
    void didTouchIDNotEnrolled() override { record("didTouchIDNotEnrolled"); }
    void didTouchIDCancelled() override { record("didTouchIDCancelled"); }
    void did3DTouch(float force) override { record("did3DTouch", force); }
    void didAudioFrequencyDetection(float hertz) override {
        record("didAudioFrequencyDetection", hertz);
    }
    void didWifiReached() override { record("didWifiReached"); }
    void didCellularReached() override { record("didCellularReached"); }
    void didNetworkNotReached() override { record("didNetworkNotReached"); }
    void didHeadsetPlugged() override { record("didHeadsetPlugged"); }
    void didHeadsetUnplugged() override { record("didHeadsetUnplugged"); }
    void didPopupCancelled() override { record("didPopupCancelled"); }
    void didChargeDetector(bool charging) override { record("didChargeDetector", charging); }
    void didTakeScreenshot() override { record("didTakeScreenshot"); }
    void didUpdateBarometer(float pressure) override { record("didUpdateBarometer", pressure); }
    void didUpdateBrightness(float value) override { record("didUpdateBrightness", value); }

    // What reached this screen, oldest first.
    std::vector<std::string> events;
    // Also told of every entry, so that a test can merge the screen's entries into a log of its
    // own; class-wide, because the screen is made by a plain factory function.
    static inline std::function<void(const std::string& entry)> observer;

private:
    template <typename... Values>
    void record(const char* handler, const Values&... values) {
        std::ostringstream entry;
        entry << std::boolalpha << handler << '(';
        [[maybe_unused]] const char* separator = "";
        ((entry << separator << values, separator = ", "), ...);
        entry << ')';
        events.push_back(entry.str());
        if (observer) {
            observer(events.back());
        }
    }
};
