#pragma once

#include "platform/engine/Scene.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The mute-switch check (kind 15): the platform's mute-switch event passes it. The detector
// runs from the first entry until a verdict; the countdown's end fails the check. Android has
// no such event, so there the check ends by skip or by the countdown.
class MuteSwitchViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for mute-switch checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override { CheckViewController::initInterface(); }
    void loadData() override {}
    void loadInterface() override { CheckViewController::loadInterface(); }
    void releaseAll() override {}

    void didMuteSwitch() override;

protected:
    void startDetectors() override;
    void stopChecking() override;
};
