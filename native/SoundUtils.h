#pragma once

#include <string>
#include <vector>

// The core's layer over the audio engine. It keeps a sound switch that survives restarts and
// plays on three channels: one effect channel for the checks' test sounds, a list of
// overlapping effects and one background track. Paths are asset paths; volumes run from 0.0
// to 1.0. An id of -1 means the channel is idle. Main thread only.
class SoundUtils {
public:
    SoundUtils() = delete;

    // The switch and the whole engine. A switch that was never set counts as on and is stored
    // as on by the first operation that reads it.
    static bool isTurnedOn();
    static void turnOn();
    static void turnOff();
    // Plays nothing: every tap calls it, and it only makes sure the switch has a stored value.
    static void playClick();
    static void pauseAll();
    static void resumeAll();
    static void stopAll();
    static void end();

    // Preloading, without waiting for the loads.
    static void preload();
    // The flag is not used.
    static void preload(const std::string& path, bool unused);

    // The effect channel: a new sound stops the one before it.
    static void playSound(const std::string& path, bool loop, float volume);
    static void stopSound();
    static void pauseSound();
    static void resumeSound();
    static void setSoundVolume(float volume);
    static bool isPlayingSound();

    // Overlapping effects. Stopping them keeps their ids listed.
    static void playAsyncSound(const std::string& path, bool loop, float volume);
    static void stopAsyncSound();
    static void pauseAsyncSound();
    static void resumeAsyncSound();
    static bool isPlayingAsyncSound();

    // The background track. Asking again for the track already set does nothing.
    static void playBgSound(const std::string& path, bool loop, float volume);
    static void pauseBgSound();
    static void stopBgSound();
    static void resumeBgSound();
    static void setBgSoundVolume(float volume);
    static bool isPlayingBgSound();

private:
    // False when the switch is off; a switch never set is stored as on first.
    static bool passSoundGate();

    inline static int _soundEffectId = -1;
    inline static int _soundBgId = -1;
    inline static std::vector<int> _soundAsyncEffectIds;
    inline static std::string _soundBgFilePath;
};
