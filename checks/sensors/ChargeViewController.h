#pragma once

#include "platform/engine/RefPtr.h"
#include "platform/engine/Scene.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The charging check (kind 36) and the wireless charging check (kind 37): each passes when the
// device charges, the wireless one only with no cable plugged in, asking the user to unplug a
// cable it charges through. It has only the instruction phase and no automatic start.
class ChargeViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for both charging checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void loadData() override {}
    void releaseAll() override {}
    void updateContentLayers() override {}

    void didChargeDetector(bool charging) override;

protected:
    void startDetectors() override;
    void stopChecking() override;

private:
    bool isWireless() const;
    bool addChargeHint();
    bool addWirelessHint();
    void showDisconnectCableInterface();
    void hideDisconnectCableInterface();

    bool isPassPending = false;
    engine::Sprite* hintImage = nullptr;
    engine::Sprite* plugImage = nullptr;
    engine::Sprite* phoneImage = nullptr;
    engine::Sprite* chargeIcon = nullptr;
    engine::Sprite* cableImage = nullptr;
    engine::Sprite* disconnectImage = nullptr;
    engine::RefPtr<engine::Action> phoneAction;
};
