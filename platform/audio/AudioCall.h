#pragma once

#include <string>
#include <string_view>

namespace audio {

enum class AudioOperation {
    PRELOAD,
    PLAY,
    STOP,
    PAUSE,
    RESUME,
    SET_VOLUME,
    PAUSE_ALL,
    RESUME_ALL,
    STOP_ALL,
    END,
};

// One recorded call. Only the members that the operation takes are set: the path for PRELOAD
// and PLAY, the id for PLAY (the id it gave) and for the operations on one sound, loop for
// PLAY, and the volume for PLAY and SET_VOLUME. Each operation has a factory of its record,
// named after it, so that tests can write the calls they expect.
struct AudioCall {
    static AudioCall preload(std::string_view path);
    static AudioCall play(std::string_view path, int id, bool loop, float volume);
    static AudioCall stop(int id);
    static AudioCall pause(int id);
    static AudioCall resume(int id);
    static AudioCall setVolume(int id, float volume);
    static AudioCall pauseAll();
    static AudioCall resumeAll();
    static AudioCall stopAll();
    static AudioCall end();

    bool operator==(const AudioCall&) const = default;

    AudioOperation operation = AudioOperation::PRELOAD;
    std::string path;
    int id = 0;
    bool loop = false;
    float volume = 0.0f;
};

}  // namespace audio
