#pragma once

#include "platform/engine/Scene.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The proximity check (kind 4): any proximity event, covered or not, passes it. The detector
// runs from the first entry until a verdict; the countdown's end fails the check. In guided
// mode a hand glides over a phone picture towards the sensor.
class ProximityViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for proximity checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override { CheckViewController::initInterface(); }
    void loadData() override {}
    void loadInterface() override;
    void releaseAll() override {}

    void didProximitySensor(bool covered) override;

protected:
    void startDetectors() override;
    void stopChecking() override;
};
