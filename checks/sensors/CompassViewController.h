#pragma once

#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "widgets/CheckViewController.h"
#include "widgets/ZyIndicator.h"

class DeviceCheckObject;

// The compass check (kind 7): a 0.3 s poll passes it once the heading has left the band of
// the check's tolerance around the first non-zero heading the screen receives. The poll and
// the detector run from the first entry, also while the countdown is paused; the countdown's
// end fails the check. In guided mode a compass needle follows the turn.
class CompassViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for compass checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override;
    void loadData() override {}
    void loadInterface() override { CheckViewController::loadInterface(); }
    void releaseAll() override {}

    // Degrees from north; non-finite readings are ignored.
    void didUpdateHeading(float degrees) override;

protected:
    void startDetectors() override;
    void stopChecking() override;

private:
    void updateHeadingTimer(float delta);
    // Shows the compass in place of the spinner once there is a reference.
    void showCompass();

    float referenceHeading = 0;
    float currentHeading = 0;
    // Guided mode: the band was left and the pass follows the needle's last turn.
    bool isPassPending = false;
    engine::TimerSelector headingSelector = nullptr;
    engine::Sprite* compassImage = nullptr;
    engine::Sprite* needleImage = nullptr;
    ZyIndicator* headingIndicator = nullptr;
};
