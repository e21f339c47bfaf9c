#pragma once

#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "widgets/CheckViewController.h"

// The base of the checks that measure by themselves and fall back to asking the user (the
// flashlight and the vibration motor). The start leads straight into the verdict phase, whose
// answer countdown both forms run. The automatic form measures under the time left and the
// skip button, in guided mode above a surface to lay the phone on; the manual form (the
// request's mode, or the screen's fallback) asks its question with the verdict buttons. At the
// countdown's end the guided automatic form turns manual; every other form fails. Main thread
// only.
class ManualFallbackViewController : public CheckViewController {
public:
    using CheckViewController::init;

    void hideEndCheckingInterface() override;
    // One way: the screen's measurement off and the manual start on a later pass of the main
    // loop. Nothing when the check is manual already; a finished check keeps the form it was
    // judged in.
    void changeToManualInterface();

protected:
    void updateCountdownTimer(float delta) override;
    // Switches the automatic form's measurement off before the check turns manual.
    virtual void stopMeasurement() = 0;
    // The guided hint of the automatic form.
    virtual void showHandHint() = 0;

    // The three-button bar with the start, and in both layouts the guided time left and skip
    // button; each layout shows its own until the start. False when a node cannot be made.
    bool addStartButtons();
    // The verdict phase's layer with the question at `questionOrigin`, in guided mode the
    // surface and the guided verdict buttons, and the verdict bar; false when the layer or the
    // question cannot be made, while a missing button stays absent, since the countdown still
    // ends the check.
    bool addFormLayer(engine::Vec2 questionOrigin);
    // The form's buttons, the question unless the guided automatic form shows the surface
    // instead, and the surface of the automatic form.
    void showFormButtons();
    // The answer countdown from the start and the form's question; in guided mode the hand's
    // hint of the automatic form, or no hand for the manual one.
    void askFormQuestion(const char* manualKey, const char* automaticKey);
    // The guided hand lays the phone pictured in `image` down at `to`, coming from `from` kept
    // inside the visible area, and does so again and again; points of the screen.
    void showLayingHint(const std::string& image, engine::Vec2 from, engine::Vec2 to);

    engine::Label* questionLabel = nullptr;
    engine::Sprite* surfaceHintPicture = nullptr;
};
