#pragma once

#include <array>

#include "checks/audio/HeadsetHintViewController.h"
#include "core/SelectorObject.h"
#include "platform/engine/Label.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"

class DeviceCheckObject;

// The speaker check (kind 21), judged by the user while a voice sample loops, and the
// microphone loop-back checks (kind 22 through the loudspeaker, kind 29 through the earpiece),
// which play the test's tones one after another while the check's microphone listens: each
// tone must be heard within the check's loop-back seconds, and the check passes when the last
// tone is heard without a miss. All need the headset out. A pass is recorded on the test's
// holder of audio passes, and the flow moves on 0.6 s after every verdict.
class SpeakerAndMicViewController : public HeadsetHintViewController {
public:
    using HeadsetHintViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for the speaker and both loop-back checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override { HeadsetHintViewController::initInterface(); }
    void loadData() override {}
    // Every entry: the tone mark and the labels, then the start under the auto flags.
    void loadInterface() override;
    void releaseAll() override {}

    // Back from a stop, a start that the headset or the record permission held up is tried
    // again under the auto flags, through the main-thread queue.
    void applicationWillEnterForeground() override;
    // A reading in Hz from another thread, judged on the main thread while tones play.
    void didAudioFrequencyDetection(float hertz) override;
    // Both arrive from another thread and act through the main-thread queue.
    void didHeadsetPlugged() override;
    void didHeadsetUnplugged() override;
    void didPopupCancelled() override;

    // Nothing once the check is finished; otherwise the state first, then the headset
    // detector and the sound off, and 0.6 s later the microphone off and the next screen.
    void passChecking() override;
    void skipChecking() override;
    void failChecking() override;
    // The template's toggle, pausing and resuming the sound with the countdown.
    void pauseChecking() override;
    // The mark of the tone just decided, among the first four.
    void updateContentLayers() override;

    // The start and the restart, past the headset and the record permission: the speaker's
    // verdict phase with the sample looping, or the loop-back from its first tone.
    void tapStart(bool automatic) override;
    void tapRestart(bool automatic);
    void tapRestart() override { tapRestart(false); }
    void showEndCheckingInterface() override;
    void showAutoTestInterface() override;
    // Plays the current tone after `delay` seconds, or fails when no tone is left.
    void showNextChecking(float delay);
    // The headset hint; a running loop-back stops until the check restarts.
    void showHeadsetPlugoutInterface();

private:
    // Per-tone timer of the loop-back: a tone not heard in time is missed.
    void updateAudioLoopbackTimer(float delta);
    void recognizeTone(float hertz);
    void startChecking(bool isRestart);
    void finishChecking(ENUM_DEVICE_CHECK_STATE verdict);
    void handOver();
    void playCurrentTone();
    void rebuildToneRows();
    void stopSound();
    bool isLoopback() const;
    // The loop-back's timer runs: tones play and readings count.
    bool isListening() const;
    // The phases' panels, built on first use; false when a node cannot be made.
    bool addEndCheckingLayer();
    bool addAutoTestLayer();

    static constexpr int TONE_MARK_COUNT = 4;

    engine::Label* questionLabel = nullptr;
    std::array<engine::Sprite*, TONE_MARK_COUNT> toneIcons{};
    bool isCheckStarted = false;
    // One row per tone of this run, in the test's order.
    engine::RefVector<SelectorObject> toneRows;
    int toneIndex = 0;
    int toneHitCount = 0;
    int heardToneCount = 0;
    // Some positive reading arrived since the screen was made.
    bool isSoundDetected = false;
};
