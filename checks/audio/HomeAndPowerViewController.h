#pragma once

#include "platform/engine/Scene.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The home-key check (kind 16) and the power-key check (kind 17): the key event of the check's
// kind passes it, the other key is ignored. The detectors run from the first entry until a
// verdict, pause included; the countdown's end fails the check. In guided mode a hand presses
// the key on a picture of the phone.
class HomeAndPowerViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for both key checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override { CheckViewController::initInterface(); }
    void loadData() override {}
    // Every entry: the labels, then in guided mode the hand hints.
    void loadInterface() override;
    void releaseAll() override {}

    void didHomeButton() override;
    void didPowerButton() override;
    // Marks that a screenshot was taken, which passes the power check, and the home check on
    // the phones whose screenshot needs the home key.
    void didTakeScreenshot() override;

protected:
    void startDetectors() override;
    void stopChecking() override;

private:
    void showHandHints();
};
