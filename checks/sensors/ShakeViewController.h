#pragma once

#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The motion (kind 5) and accelerometer (kind 6) checks: the first shake event of any kind
// passes the check, also while the countdown is paused. The check's own shake detection runs
// from the first entry until a verdict; the countdown's end fails the check.
class ShakeViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for motion and accelerometer checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void loadData() override {}
    void releaseAll() override {}

    void didShakeThePhone(int kind) override;

protected:
    void startDetectors() override;
    void stopChecking() override;

private:
    // The Java side's shake detection that belongs to the check's kind.
    int detectorKind() const;

    // The phone picture that rocks to and fro, then rests.
    engine::Sprite* shakeIcon = nullptr;
};
