#pragma once

#include <memory>
#include <string>

#include "core/BaseViewController.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Touch.h"

class ZyErrorPopup;

// The last screen of sequence mode, shown for the completion marker: it tells the user that the
// test is complete, then writes the station's result file and submits the result when the
// marker's countdown runs out and on every touch, and ends the app once a submission is
// accepted. Once the countdown is at zero every tick writes and submits again; a post that is
// still on its way is not sent a second time. It has no buttons and is never left by the user.
class CompleteViewController : public BaseViewController {
public:
    using BaseViewController::init;

    // A new scene holding the screen for the completion marker as its child with SCREEN_TAG;
    // null for no marker or when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* check);
    // Makes this screen the one of the completion marker's kind; false when DataManager
    // refuses it.
    static bool registerScreen();
    virtual bool init(DeviceCheckObject* check);

    void onExit() override;

    // The first entry fixes the checks to report and the test's end time, then starts the
    // countdown; later entries do nothing.
    void initData() override;
    void initInterface() override;
    void loadData() override {}
    void loadInterface() override {}
    void releaseAll() override {}

    // A finished touch submits at once.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Writes the result file of deviceChecks and, with `submit`, posts the result.
    void getResultStringWithWriteAndSubmit(bool submit);

    // The checks to report: the sequence list without its start check and marker.
    engine::RefVector<DeviceCheckObject> deviceChecks;

private:
    // Every 1.0 s: counts the marker's time down, then submits at every tick.
    void updateCountdownTimer(float delta);
    void onResultWritten(bool ok, const std::string& message);
    void onResultSubmitted(bool exit);

    // Made at set-up and added to the screen; owned by it.
    ZyErrorPopup* errorPopup = nullptr;
    // The answers of a write or a submission may arrive after the screen is gone; they reach it
    // only while this lives.
    std::shared_ptr<CompleteViewController*> lifeToken =
        std::make_shared<CompleteViewController*>(this);
};
