#pragma once

#include <vector>

#include "platform/engine/Layer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Touch.h"
#include "platform/engine/Types.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The multi-touch check (kind 26): two markers follow the fingers, and the check passes as
// soon as both are held at once or one touch event carries two fingers. The touch phase starts
// by itself when an auto flag holds and fails when its own limit runs out; it reads the
// fingers through an all-at-once listener on a transparent layer over the whole display.
class MultiTouchViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for multi-touch checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    // The template's first entry without its one-finger listener: the touch phase brings
    // its own.
    void initInterface() override;
    void loadData() override {}
    void loadInterface() override;
    void releaseAll() override {}

    // Fingers, in the touch phase only; points are taken in the touch phase's layer.
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    void showAutoTestInterface() override;

private:
    bool buildAutoTestLayer();
    bool isTouchPhaseShown() const;
    // The marker a finger at `point` acts on, or null when no marker is held.
    engine::Sprite* markerAt(engine::Vec2 point) const;
    void holdMarker(engine::Sprite* marker, engine::Vec2 point);
    void releaseMarker(engine::Sprite* marker, engine::Vec2 point);
    // Guided mode: a hand that keeps pressing beside the markers, which pulse as it arrives.
    void showHandHint();
    void pulseMarkers();

    engine::Sprite* firstMarker = nullptr;
    engine::Sprite* secondMarker = nullptr;
    bool isFirstMarkerDown = false;
    bool isSecondMarkerDown = false;
    float markerScale = 1;
    float markerGrowth = 1.5f;
    engine::Vec2 firstMarkerHome;
    engine::LayerColor* touchLayer = nullptr;
};
