#pragma once

#include "platform/engine/Label.h"
#include "platform/engine/Scene.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The place-down check (kind 42): the user puts the device down, and any proximity event
// passes the check. The detector runs from the first entry until a verdict; the countdown's
// end fails the check. In guided mode the screen shows the request's two texts (or its own)
// and a left- or right-hand picture in place of the check's icon and title.
class PlacedownViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for place-down checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override { CheckViewController::initInterface(); }
    void loadData() override {}
    void loadInterface() override { CheckViewController::loadInterface(); }
    void releaseAll() override {}

    void didProximitySensor(bool covered) override;

protected:
    void startDetectors() override;
    void stopChecking() override;

private:
    bool addGuidedTexts();

    engine::Label* placedownTitleLabel = nullptr;
    engine::Label* placedownSubtitleLabel = nullptr;
};
