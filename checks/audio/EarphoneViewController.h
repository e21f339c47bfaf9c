#pragma once

#include "checks/audio/HeadsetHintViewController.h"
#include "platform/engine/Label.h"
#include "platform/engine/Scene.h"

class DeviceCheckObject;

// The earpiece check (kind 28): the earpiece receiver loops a voice sample and the user judges
// it. A plugged headset takes the sound over, so the check needs it out and shows the headset
// hint while one is in. Every verdict moves on at once.
class EarphoneViewController : public HeadsetHintViewController {
public:
    using HeadsetHintViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for the earpiece check.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override { HeadsetHintViewController::initInterface(); }
    void loadData() override {}
    // Every entry: the labels, then the start under the auto flags.
    void loadInterface() override;
    void releaseAll() override {}
    void updateContentLayers() override {}

    // Both arrive from another thread and act through the main-thread queue.
    void didHeadsetPlugged() override;
    void didHeadsetUnplugged() override;

    // The template's toggle, pausing and resuming the earpiece sound with the countdown.
    void pauseChecking() override;

    // The verdict phase with the sample looping on the earpiece, past the headset. The start
    // leaves the headset hint as it is; the restart hides it.
    void tapStart(bool automatic) override;
    // Plays the click whatever `automatic` says.
    void tapRestart(bool automatic);
    void tapRestart() override { tapRestart(false); }
    void showEndCheckingInterface() override;
    // The headset hint, with the sample and the hand hint stopped.
    void showHeadsetPlugoutInterface();

protected:
    void stopChecking() override;

private:
    void playSample();
    void showListeningHint();
    // The verdict panel, built on first use; false when a node cannot be made.
    bool addEndCheckingLayer();

    engine::Label* questionLabel = nullptr;
};
