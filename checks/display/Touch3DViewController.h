#pragma once

#include "platform/engine/Label.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Touch.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The pressure-touch check (kind 27): the user presses until the percentage reaches 100. The
// pressure comes from the touches' force and from the platform's 3D-touch events, both through
// the application delegate to did3DTouch. The pressure phase starts by itself for a single
// check or a running automatic test, switches the 3D-touch detector on and fails when its own
// limit runs out; every verdict switches the detector off.
class Touch3DViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for 3D-touch checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override { CheckViewController::initInterface(); }
    void loadData() override {}
    void loadInterface() override;
    void releaseAll() override {}

    // Before the pressure phase a touch only keeps its point in touchLocation.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // `pressure` is a fraction, 1 being full; 1 or more passes. Lighter than at the touch's
    // start gives a negative share. A value that is not finite is ignored.
    void did3DTouch(float pressure) override;

    void showAutoTestInterface() override;

protected:
    void stopChecking() override;

private:
    bool buildAutoTestLayer();
    // Guided mode: the icon pulses until a finger goes down.
    void pulseIcon();

    engine::Label* percentLabel = nullptr;
    engine::Sprite* pressureIcon = nullptr;
    float pressureIconScale = 1;
    float pressureIconGrowth = 1.5f;
    // The touch's force when it began.
    float baseForce = 0;
};
