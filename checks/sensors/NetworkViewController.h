#pragma once

#include "platform/engine/Label.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The Wi-Fi (kind 31) and cellular (kind 32) checks: each passes when the device is connected
// through its network, 0.3 s after the start when it already is, else on the network event.
// The Wi-Fi check asks once to join the request's network; the cellular check asks the user to
// switch Wi-Fi off while Wi-Fi is connected. The countdown's end fails the check.
class NetworkViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for Wi-Fi and cellular checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override { CheckViewController::initInterface(); }
    void loadData() override {}
    void loadInterface() override { CheckViewController::loadInterface(); }
    void releaseAll() override {}

    // All three are ignored once a pass is on its way.
    void didWifiReached() override;
    void didCellularReached() override;
    void didNetworkNotReached() override;

    // The cellular check's hint to switch Wi-Fi off, and back to its own instruction.
    void showTurnOffWifiInterface();
    void hideTurnOffWifiInterface();

protected:
    // The start: a pass 0.3 s later when the network is already there, else the detector and,
    // by kind, the join or the Wi-Fi hint.
    void startDetectors() override;
    void stopChecking() override;

private:
    bool isWifiCheck() const;
    void passSoon();

    // The start found the network and a pass is on its way.
    bool isPassPending = false;
    engine::Sprite* wifiOffImage = nullptr;
    engine::Label* wifiOffLabel = nullptr;
};
