#pragma once

#include "checks/audio/HeadsetHintViewController.h"
#include "platform/engine/Label.h"
#include "platform/engine/Scene.h"

class DeviceCheckObject;

// The headset checks, both of which need a headset plugged in: its keys (kind 23), volume down
// and then volume up, or its speaker (kind 24), which loops a voice sample at medium volume
// for the user to judge. The start leads straight into the verdict phase; while no headset is
// in, a hint asks for one and the check's full time limit runs again. Every verdict moves on
// at once.
class HeadsetViewController : public HeadsetHintViewController {
public:
    using HeadsetHintViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for both headset checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override { HeadsetHintViewController::initInterface(); }
    void loadData() override {}
    // Every entry: the labels, then the start under the auto flags.
    void loadInterface() override;
    void releaseAll() override {}
    void updateContentLayers() override {}

    // The keys of kind 23, in the order down then up; with no headset in, only the hint.
    void didVolumeDown() override;
    void didVolumeUp() override;
    // Arrives from another thread and acts through the main-thread queue.
    void didHeadsetPlugged() override;
    void didHeadsetUnplugged() override;

    // The template's toggle, pausing and resuming the sample with the countdown.
    void pauseChecking() override;

    // The verdict phase, past the headset: the keys from volume down, or the sample.
    void tapStart(bool automatic) override;
    void tapRestart(bool automatic);
    void tapRestart() override { tapRestart(false); }
    void showEndCheckingInterface() override;
    // Asks for the key still to come.
    void showNextChecking();
    // The plug-in hint, with the sample and the keys stopped.
    void showHeadsetPluginInterface();

protected:
    void stopChecking() override;

private:
    bool isKeysCheck() const;
    void startVerdictPhase();
    // The verdict panel, built on first use; false when a node cannot be made.
    bool addEndCheckingLayer();

    engine::Label* questionLabel = nullptr;
    // The volume-down key has not been seen in this run of the keys check.
    bool isWaitingForVolumeDown = false;
    // The keys check asks for its keys: from its start or restart with the headset in until
    // the plug-in hint takes over. Keys at any other time count for nothing.
    bool areKeysAsked = false;
};
