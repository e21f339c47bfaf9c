#pragma once

#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The light check (kind 40): with the brightness at the middle and the light detector on, the
// first reading becomes the reference and a later one that differs from it by more than the
// check's threshold passes. The measurement starts only by itself, on entry or on the return
// from a stopped app, when an auto flag holds; the countdown's end fails the check. Every
// verdict switches the detector off and restores the brightness. In guided mode a lamp blinks
// over a phone lying on a surface.
class LightViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for light checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override { CheckViewController::initInterface(); }
    void loadData() override {}
    // The bottom labels, then the measurement when an auto flag holds and no popup was
    // cancelled.
    void loadInterface() override;
    void releaseAll() override {}

    // Back from a stopped app with an auto flag the measurement starts again, whatever popup
    // was cancelled.
    void applicationWillEnterForeground() override;

    // Non-finite readings are ignored.
    void didUpdateBrightness(float value) override;
    void didPopupCancelled() override;

    // The measurement: brightness to the middle, detector on, state 8 and a full countdown.
    void tapStart(bool automatic) override;

protected:
    void stopChecking() override;

private:
    // The endless blinking of the guided hint's lamp.
    void runLampBlinking();

    // The first reading; 0 until one arrives, and a reading of 0 leaves the next to take it.
    float referenceBrightness = 0;
    // Guided mode: the change was seen and the pass follows; later readings are ignored.
    bool isPassPending = false;
    bool isPopupCancelled = false;
    engine::Sprite* surfaceImage = nullptr;
    engine::Sprite* phoneImage = nullptr;
    engine::Sprite* lightSourceImage = nullptr;
};
