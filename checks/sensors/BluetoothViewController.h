#pragma once

#include "platform/engine/Scene.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The Bluetooth check (kind 3): it passes once Bluetooth is on, asking the platform to switch
// it on at the start and again on every countdown tick until it is. It opens only when an
// automatic test could not pass the check by itself, and has no automatic start.
class BluetoothViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for Bluetooth checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void loadData() override {}
    void releaseAll() override {}
    void updateContentLayers() override {}

    void didEnableBluetooth() override;

protected:
    void updateCountdownTimer(float delta) override;
    void startDetectors() override;
    void stopChecking() override;
};
