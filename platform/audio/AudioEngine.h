#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/AudioCall.h"

namespace audio {

// The engine's audio engine, as a stand-in that plays nothing and records the calls in order
// (the latest ones: platform/CallRecord.h).
// Paths are asset paths; volumes run from 0.0 to 1.0. Main thread only.
class AudioEngine {
public:
    // What play gives for a sound that cannot be played. Operations on this id, or on the id
    // of a finished sound, do nothing.
    static constexpr int INVALID_ID = -1;

    AudioEngine() = delete;

    // Playback
    // Starts loading the file and returns at once.
    static void preload(std::string_view path);
    // Returns the new sound's id, or INVALID_ID when the file cannot be played.
    static int play(std::string_view path, bool loop, float volume);
    static void stop(int id);
    static void pause(int id);
    static void resume(int id);
    static void setVolume(int id, float volume);

    // Every sound at once
    static void pauseAll();
    static void resumeAll();
    static void stopAll();
    // Shuts the engine down.
    static void end();

    // For tests and the host
    static const std::vector<AudioCall>& calls();
    // Forgets the calls; ids keep counting, so a sound played later never reuses an old id.
    static void clearCalls();
    // While failing, play gives INVALID_ID (and records it).
    static void setPlayFailing(bool isFailing);
    // Back to the start: no calls, play succeeds, ids count from 0 again.
    static void reset();

private:
    static void record(AudioCall call);

    inline static std::vector<AudioCall> _calls;
    inline static int _nextId = 0;
    inline static bool _isPlayFailing = false;
};

}  // namespace audio
