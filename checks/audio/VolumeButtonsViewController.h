#pragma once

#include "checks/audio/HeadsetHintViewController.h"
#include "core/ENUM_DEVICE_CHECK_INDEX.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"

class DeviceCheckObject;

// The volume-key checks (kind 13 up, kind 14 down): the matching key event passes the check.
// The check needs the headset out, so the screen listens for headset events from the first
// entry; while one is plugged in the key listening stops and a hint asks for its removal.
// The key listening starts only by itself under the auto flags; the countdown's end fails the
// check.
class VolumeButtonsViewController : public HeadsetHintViewController {
public:
    using HeadsetHintViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for both volume-key checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override { HeadsetHintViewController::initInterface(); }
    void loadData() override {}
    // Every entry: the labels, then the key listening under the auto flags.
    void loadInterface() override;
    void releaseAll() override {}

    void didVolumeDown() override;
    void didVolumeUp() override;
    // Both arrive from another thread and act through the main-thread queue.
    void didHeadsetPlugged() override;
    void didHeadsetUnplugged() override;

    // Starts the key listening, or shows the headset hint while one is plugged in. Nothing
    // once the check is finished.
    void tapRestart(bool automatic);
    // The headset hint: the key listening stops and the countdown starts again from the
    // check's seconds. Nothing once the check is finished.
    void showHeadsetPlugoutInterface();
    void hideHeadsetPlugoutInterface();

protected:
    void startDetectors() override;
    void stopChecking() override;

private:
    void onVolumeKey(ENUM_DEVICE_CHECK_INDEX matchingType);

    engine::Sprite* volumeHintImage = nullptr;
};
