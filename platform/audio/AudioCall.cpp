/*
 * Builds the records that the audio engine keeps. Each factory starts from a default AudioCall
 * through makeCall and fills in what its operation takes, so every other member holds the same
 * default and two records of the same call compare equal.
 */
#include "platform/audio/AudioCall.h"

namespace audio {
namespace {

// An id left at 0 looks the same as the first id that play gives, so only the operation tells
// whether a record's id means anything.
AudioCall makeCall(AudioOperation operation, int id = 0) {
    AudioCall call;
    call.operation = operation;
    call.id = id;
    return call;
}

}  // namespace

AudioCall AudioCall::preload(std::string_view path) {
    AudioCall call = makeCall(AudioOperation::PRELOAD);
    call.path = path;
    return call;
}

AudioCall AudioCall::play(std::string_view path, int id, bool loop, float volume) {
    AudioCall call = makeCall(AudioOperation::PLAY, id);
    call.path = path;
    call.loop = loop;
    call.volume = volume;
    return call;
}

AudioCall AudioCall::stop(int id) {
    return makeCall(AudioOperation::STOP, id);
}

AudioCall AudioCall::pause(int id) {
    return makeCall(AudioOperation::PAUSE, id);
}

AudioCall AudioCall::resume(int id) {
    return makeCall(AudioOperation::RESUME, id);
}

AudioCall AudioCall::setVolume(int id, float volume) {
    AudioCall call = makeCall(AudioOperation::SET_VOLUME, id);
    call.volume = volume;
    return call;
}

AudioCall AudioCall::pauseAll() {
    return makeCall(AudioOperation::PAUSE_ALL);
}

AudioCall AudioCall::resumeAll() {
    return makeCall(AudioOperation::RESUME_ALL);
}

AudioCall AudioCall::stopAll() {
    return makeCall(AudioOperation::STOP_ALL);
}

AudioCall AudioCall::end() {
    return makeCall(AudioOperation::END);
}

}  // namespace audio
