#pragma once

#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "widgets/CheckViewController.h"
#include "widgets/ZyIndicator.h"

class DeviceCheckObject;

// The barometer check (kind 39): a poll every 0.3 s passes it on the first non-zero pressure
// reading. In guided mode a gauge appears with the first reading, its needle turns to it and
// the pass follows 0.3 s later. The pressure updates run from the first entry until a verdict;
// the countdown's end fails the check.
class BarometerViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for barometer checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void loadData() override {}
    void releaseAll() override {}

    void didUpdateBarometer(float pressure) override;

protected:
    // The reading poll; it runs on while the countdown is paused.
    void updateHeadingTimer(float delta);
    void startDetectors() override;
    void stopChecking() override;

private:
    void showGauge();

    // The latest usable reading, 0 until one arrives.
    float pressureReading = 0;
    // Guided mode: the pass is scheduled, so readings and polls are ignored.
    bool isPassPending = false;
    // Guided mode only; the gauge and needle show from the first reading, the spinner until it.
    engine::Sprite* gaugeImage = nullptr;
    engine::Sprite* gaugeNeedleImage = nullptr;
    ZyIndicator* pressureIndicator = nullptr;
};
