#pragma once

#include "platform/engine/Label.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Touch.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The start check (kind 1), first in every sequence: it asks for the location permission,
// switches the location and Bluetooth detectors on for the checks that follow, asks for
// Bluetooth until the platform reports it, and ticks off whether location services, Bluetooth
// and Touch ID are on. Start or a request that starts by itself passes it; the countdown's end
// fails it. The verdicts leave the detectors on, since the background bookkeeping settles the
// GPS and Bluetooth checks from their events. The same layout serves guided mode.
class GPSBluetoothTouchIDViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for start checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override { CheckViewController::initInterface(); }
    void loadData() override {}
    // The ticks and the pause label; then the pass of a request that starts by itself.
    void loadInterface() override;
    void releaseAll() override {}

    // The ticks from the platform's state, and Bluetooth asked for again until its event was
    // recorded on this check.
    void updateContentLayers() override;

    // The click unless automatic, then the pass.
    void tapStart(bool automatic) override;

    // Every third touch that ends on the screen shows the app's version.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // After a real stop the ticks are refreshed at once.
    void applicationWillEnterForeground() override;

protected:
    // Each second also refreshes the ticks.
    void updateCountdownTimer(float delta) override;
    void startDetectors() override;

private:
    // One service's row; the icon and the tick are null without their images.
    struct Row {
        engine::Sprite* icon = nullptr;
        engine::Label* text = nullptr;
        engine::Sprite* tick = nullptr;
    };
    Row addRow(int number, const char* icon, const char* key, float y);

    int tapCount = 0;
    engine::Sprite* gpsTick = nullptr;
    engine::Sprite* bluetoothTick = nullptr;
    engine::Sprite* touchIDTick = nullptr;
};
