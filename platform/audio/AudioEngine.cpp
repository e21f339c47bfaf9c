/*
 * Turns each audio operation into an AudioCall and passes it to record, the one place that adds to
 * the list. The list, the next id and the failing switch are static, so they last from one test to
 * the next until reset.
 */
#include "platform/audio/AudioEngine.h"

#include <utility>

#include "platform/CallRecord.h"

namespace audio {

void AudioEngine::preload(std::string_view path) {
    record(AudioCall::preload(path));
}

int AudioEngine::play(std::string_view path, bool loop, float volume) {
    // A failing play uses up no id: with _nextId at 3 it records and returns -1, and the next play
    // that succeeds still gets 3.
    const int id = _isPlayFailing ? INVALID_ID : _nextId++;
    record(AudioCall::play(path, id, loop, volume));
    return id;
}

void AudioEngine::stop(int id) {
    record(AudioCall::stop(id));
}

void AudioEngine::pause(int id) {
    record(AudioCall::pause(id));
}

void AudioEngine::resume(int id) {
    record(AudioCall::resume(id));
}

void AudioEngine::setVolume(int id, float volume) {
    record(AudioCall::setVolume(id, volume));
}

void AudioEngine::pauseAll() {
    record(AudioCall::pauseAll());
}

void AudioEngine::resumeAll() {
    record(AudioCall::resumeAll());
}

void AudioEngine::stopAll() {
    record(AudioCall::stopAll());
}

void AudioEngine::end() {
    record(AudioCall::end());
}

const std::vector<AudioCall>& AudioEngine::calls() {
    return _calls;
}

void AudioEngine::clearCalls() {
    _calls.clear();
}

void AudioEngine::setPlayFailing(bool isFailing) {
    _isPlayFailing = isFailing;
}

void AudioEngine::reset() {
    _calls.clear();
    _nextId = 0;
    _isPlayFailing = false;
}

void AudioEngine::record(AudioCall call) {
    platform::addToCallRecord(_calls, std::move(call));
}

}  // namespace audio
