#pragma once

#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/Scene.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The phone-call check (kind 20). The basic mode passes when the platform can place a call;
// the advance mode calls the check's number and passes when the call connects. The call-state
// detector is on from the first entry until a verdict.
class PhoneCallViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for the phone-call check.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    // The template's first entry, then the mode's start.
    void initInterface() override;
    // Every entry: the labels, then the automatic call start.
    void loadInterface() override;

    void tapStart(bool automatic) override;
    void showEndCheckingInterface() override;
    void hideEndCheckingInterface() override;
    // Places the call again and runs the answer countdown from the start.
    void tapRestart() override;
    // Nothing for a number that is not dialable.
    static void callTheNumber(const std::string& number);

    void didPhoneCallConnected() override;
    void didPhoneCallDisconnected() override;

protected:
    void updateCountdownTimer(float delta) override;
    void startDetectors() override;
    void stopChecking() override;

private:
    // An advance check that can call now, in an automatic context.
    bool canStartTheCallByItself() const;
    std::string modeMessage() const;
    // The verdict phase's layer, built on first use; false when a node cannot be made.
    bool addEndCheckingLayer();

    engine::Label* questionLabel = nullptr;
};
