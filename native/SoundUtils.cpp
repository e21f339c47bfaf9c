/*
 * Puts sound behind a stored on/off switch and passes calls on to the audio engine. Starting or
 * resuming a sound on a channel goes through passSoundGate, while stopping and pausing reach the
 * engine whatever the switch says. The effect and background channels each hold the id of their
 * latest sound, and overlapping effects append theirs to a list; later calls act on these static
 * ids. The background track is the exception to the gate: it starts even with the switch off and
 * is paused at once.
 */
#include "native/SoundUtils.h"

#include "platform/audio/AudioEngine.h"
#include "platform/engine/UserDefault.h"

namespace {

constexpr const char* SOUND_STATUS_KEY = "STRING_CODER_SOUND_UTILS_SOUND_STATUS_INDEX";
// A missing key reads as unset; any stored value other than off counts as on.
constexpr int SOUND_STATUS_UNSET = 0;
constexpr int SOUND_STATUS_OFF = 2;
constexpr int SOUND_STATUS_ON = 3;
constexpr int IDLE_ID = -1;

constexpr const char* PRELOADED_SOUNDS[] = {
    "sounds/click.mp3",
    "sounds/hello.mp3",
    "sounds/mute.caf",
    "sounds/sine_tone_200hz_3s.mp3",
    "sounds/sine_tone_400hz_3s.mp3",
    "sounds/sine_tone_1000hz_3s.mp3",
    "sounds/sine_tone_2500hz_3s.mp3",
};

void storeSoundStatus(int status) {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setIntegerForKey(SOUND_STATUS_KEY, status);
    defaults->flush();
}

}  // namespace

bool SoundUtils::passSoundGate() {
    const int status = engine::UserDefault::getInstance()->getIntegerForKey(SOUND_STATUS_KEY);
    if (status == SOUND_STATUS_OFF) {
        return false;
    }
    // Status 0 is stored as 3 and the gate opens; 3 opens it without a write, and only 2 closes
    // it.
    if (status == SOUND_STATUS_UNSET) {
        storeSoundStatus(SOUND_STATUS_ON);
    }
    return true;
}

bool SoundUtils::isTurnedOn() {
    return passSoundGate();
}

void SoundUtils::turnOn() {
    storeSoundStatus(SOUND_STATUS_ON);
    audio::AudioEngine::resumeAll();
}

void SoundUtils::turnOff() {
    storeSoundStatus(SOUND_STATUS_OFF);
    audio::AudioEngine::pauseAll();
}

void SoundUtils::playClick() {
    if (engine::UserDefault::getInstance()->getIntegerForKey(SOUND_STATUS_KEY) ==
        SOUND_STATUS_UNSET) {
        storeSoundStatus(SOUND_STATUS_ON);
    }
}

void SoundUtils::pauseAll() {
    audio::AudioEngine::pauseAll();
}

void SoundUtils::resumeAll() {
    audio::AudioEngine::resumeAll();
}

void SoundUtils::stopAll() {
    audio::AudioEngine::stopAll();
}

void SoundUtils::end() {
    audio::AudioEngine::end();
}

void SoundUtils::preload() {
    for (const char* path : PRELOADED_SOUNDS) {
        audio::AudioEngine::preload(path);
    }
}

void SoundUtils::preload(const std::string& path, bool) {
    audio::AudioEngine::preload(path);
}

void SoundUtils::playSound(const std::string& path, bool loop, float volume) {
    if (!passSoundGate()) {
        return;
    }
    // The sound before is stopped first, since its id is overwritten next. With the switch off the
    // call has returned by now, and neither the sound nor its id has changed.
    audio::AudioEngine::stop(_soundEffectId);
    _soundEffectId = audio::AudioEngine::play(path, loop, volume);
}

void SoundUtils::stopSound() {
    audio::AudioEngine::stop(_soundEffectId);
    _soundEffectId = IDLE_ID;
}

void SoundUtils::pauseSound() {
    audio::AudioEngine::pause(_soundEffectId);
}

void SoundUtils::resumeSound() {
    if (passSoundGate()) {
        audio::AudioEngine::resume(_soundEffectId);
    }
}

void SoundUtils::setSoundVolume(float volume) {
    // While the switch is off the volume is dropped, not kept for later.
    if (passSoundGate()) {
        audio::AudioEngine::setVolume(_soundEffectId, volume);
    }
}

bool SoundUtils::isPlayingSound() {
    return _soundEffectId != IDLE_ID;
}

void SoundUtils::playAsyncSound(const std::string& path, bool loop, float volume) {
    if (passSoundGate()) {
        _soundAsyncEffectIds.push_back(audio::AudioEngine::play(path, loop, volume));
    }
}

void SoundUtils::stopAsyncSound() {
    for (int id : _soundAsyncEffectIds) {
        audio::AudioEngine::stop(id);
    }
}

void SoundUtils::pauseAsyncSound() {
    for (int id : _soundAsyncEffectIds) {
        audio::AudioEngine::pause(id);
    }
}

void SoundUtils::resumeAsyncSound() {
    if (!passSoundGate()) {
        return;
    }
    for (int id : _soundAsyncEffectIds) {
        audio::AudioEngine::resume(id);
    }
}

bool SoundUtils::isPlayingAsyncSound() {
    return !_soundAsyncEffectIds.empty();
}

void SoundUtils::playBgSound(const std::string& path, bool loop, float volume) {
    // The same path returns before loop and volume are looked at, so neither changes a track
    // already set. An empty path matches the cleared path of an idle channel and plays nothing.
    if (path == _soundBgFilePath) {
        return;
    }
    // The track before would otherwise play on with no id left to stop it by.
    audio::AudioEngine::stop(_soundBgId);
    _soundBgId = audio::AudioEngine::play(path, loop, volume);
    _soundBgFilePath = path;
    // The track starts before the switch is read, so that with sound off it still has an id, held
    // paused, and turnOn can carry it on through resumeAll.
    if (!passSoundGate()) {
        audio::AudioEngine::pause(_soundBgId);
    }
}

void SoundUtils::pauseBgSound() {
    audio::AudioEngine::pause(_soundBgId);
}

void SoundUtils::stopBgSound() {
    audio::AudioEngine::stop(_soundBgId);
    _soundBgId = IDLE_ID;
    // Without this, playBgSound would take the stopped track for the current one and refuse to
    // start it again.
    _soundBgFilePath.clear();
}

void SoundUtils::resumeBgSound() {
    if (passSoundGate()) {
        audio::AudioEngine::resume(_soundBgId);
    }
}

void SoundUtils::setBgSoundVolume(float volume) {
    if (passSoundGate()) {
        audio::AudioEngine::setVolume(_soundBgId, volume);
    }
}

bool SoundUtils::isPlayingBgSound() {
    return _soundBgId != IDLE_ID;
}
