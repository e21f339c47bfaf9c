#pragma once

#include "platform/engine/Label.h"
#include "platform/engine/Scene.h"
#include "widgets/CheckViewController.h"
#include "widgets/ZyIndicator.h"

class DeviceCheckObject;

// The GPS check (kind 2): a location fix passes it. The screen waits for one with the location
// detector on, asking for the permission each time the wait starts, and fails when the wait's
// countdown ends. When the sequence's start check already holds a fix it asks the user instead
// whether the location is right, with the round verdict bar in either mode. In guided mode
// the wait shows the time left, a large skip button and a spinner that turns while location
// services are on.
class GPSViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for GPS checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override { CheckViewController::initInterface(); }
    void loadData() override {}
    // The message, the labels, then the wait (or the question).
    void loadInterface() override;
    void releaseAll() override {}

    // The message (and the guided spinner) by whether location services are on.
    void updateContentLayers() override;
    // Starts the wait again from the check's answerSeconds, or opens the question.
    void showNextChecking();
    void showEndCheckingInterface() override;
    void hideEndCheckingInterface() override;
    // The click; on an unfinished check state 9 and the wait again.
    void tapRestart() override;

    // Keeps the fix in the check, even a finished one, and passes.
    void didUpdateLocation(float latitude, float longitude, float altitude) override;
    void didPopupCancelled() override;
    // After a real stop: the message again and a new wait.
    void applicationWillEnterForeground() override;

protected:
    void startDetectors() override;
    void stopChecking() override;

private:
    // The round tap areas of the wait: restart, pause and fail in the bottom bar, and the pass
    // that only the question shows. Hidden in guided mode.
    bool addWaitButtons();
    void showWaitButtons();
    // Guided mode: the time left, the large skip button and the spinner belong to the wait.
    void showGuidedWaitControls(bool isShown);

    engine::Label* questionLabel = nullptr;
    // Guided mode only.
    ZyIndicator* locationIndicator = nullptr;
};
