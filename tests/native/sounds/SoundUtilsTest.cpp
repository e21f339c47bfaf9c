/*
 * Checks how SoundUtils turns its calls into audio engine operations and how its stored on/off
 * switch governs them. The engine records the operations it is given, and the tests compare that
 * record with the expected one. SoundUtils keeps the ids of what it plays between calls, so each
 * test starts and ends by stopping the effect and the background track. The switch lives in
 * UserDefault, under a folder of the test's own, and a reload stands for an app restart. Tests
 * usually clear the record after their preparation, so that only the operation under test remains.
 */
#include "native/SoundUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/UserDefault.h"

namespace audio {

// GoogleTest finds this printer through the namespace of AudioCall, so it has to stay in namespace
// audio. Without it, a failed comparison has no readable form for the calls.
void PrintTo(const AudioCall& call, std::ostream* out) {
    *out << "{operation " << static_cast<int>(call.operation) << ", \"" << call.path << "\", id "
         << call.id << ", loop " << call.loop << ", volume " << call.volume << "}";
}

}  // namespace audio

namespace {

using audio::AudioCall;
using audio::AudioEngine;
using audio::AudioOperation;

// Must be the key under which SoundUtils stores its switch, since the tests write and read the
// stored value directly. The cases use 3 for on and 2 for off.
constexpr const char* SOUND_STATUS_KEY = "STRING_CODER_SOUND_UTILS_SOUND_STATUS_INDEX";
// The default given when the key has no value. It is not a number, so it cannot be mistaken for a
// stored status.
constexpr const char* ABSENT = "absent";

class SoundUtilsTest : public testing::Test {
protected:
    void SetUp() override { startFresh(); }
    void TearDown() override {
        // SoundUtils is used through static calls and has no object to destroy, so its playing
        // sounds would carry over into the next test. They are stopped before the engine that
        // holds them is reset.
        SoundUtils::stopSound();
        SoundUtils::stopBgSound();
        AudioEngine::reset();
        engine::UserDefault::getInstance()->reload();
        std::filesystem::remove_all(folder);
    }

    // A first launch: no stored switch, the effect channel and the background track idle,
    // nothing recorded. Table cases call it to start each case afresh.
    void startFresh() {
        // The test's name is part of the folder, so tests do not share a stored switch.
        folder = std::filesystem::path(testing::TempDir()) /
                 ("sound-utils-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an earlier case or an interrupted run left behind; otherwise its stored
        // switch would count as already set.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Comes before the reload, so that the settings are read from the new, empty folder.
        engine::FileUtils::getInstance()->setWritablePath(folder.string() + "/");
        engine::UserDefault::getInstance()->reload();
        AudioEngine::reset();
        SoundUtils::stopSound();
        SoundUtils::stopBgSound();
        // Comes last because the two stops above are themselves recorded, even on the idle id.
        AudioEngine::clearCalls();
    }

    // Writes the setting without going through SoundUtils, so no pauseAll or resumeAll is
    // recorded. The flush makes the value survive a reload, and it also raises the flush count.
    static void storeStatus(int status) {
        engine::UserDefault::getInstance()->setIntegerForKey(SOUND_STATUS_KEY, status);
        engine::UserDefault::getInstance()->flush();
    }
    // The stored text of the switch after a restart, or ABSENT.
    static std::string statusAfterRestart() {
        // Reloading first makes the answer come from storage and not from values in memory.
        // Reading it as text keeps a missing value apart from a stored 0.
        engine::UserDefault::getInstance()->reload();
        return engine::UserDefault::getInstance()->getStringForKey(SOUND_STATUS_KEY, ABSENT);
    }
    // The calls that reach a sound: the audio engine ignores those on the idle id.
    static std::vector<AudioCall> soundCalls() {
        std::vector<AudioCall> calls;
        for (const AudioCall& call : AudioEngine::calls()) {
            // A play is kept whatever its id, so that a failed one would still show. Calls on the
            // idle id are dropped, because stopping when nothing plays is harmless. Tests that
            // must see no call whatever look at AudioEngine::calls() instead.
            if (call.operation == AudioOperation::PLAY || call.id != AudioEngine::INVALID_ID) {
                calls.push_back(call);
            }
        }
        return calls;
    }
    static int flushCount() { return engine::UserDefault::getInstance()->getFlushCount(); }
    // The id that the last recorded play gave.
    static int lastPlayedId() {
        // Searches from the end, because a play may be followed by other calls: a background track
        // started with sound off is paused right after its play.
        for (auto call = AudioEngine::calls().rbegin(); call != AudioEngine::calls().rend();
             ++call) {
            if (call->operation == AudioOperation::PLAY) {
                return call->id;
            }
        }
        // Marks the test as failed but lets it go on with the idle id.
        ADD_FAILURE() << "nothing was played";
        return AudioEngine::INVALID_ID;
    }

    std::filesystem::path folder;
};

// Reading the switch can also write it. Both readers run through the same rows, which shows that
// playClick consults the switch in the same way as isTurnedOn.
TEST_F(SoundUtilsTest, ReadingTheSwitchStoresOnOnlyWhenItWasNeverSet) {
    struct Case {
        std::optional<int> stored;
        bool isOn;
        std::string storedAfter;
        bool isFlushed;
        const char* reason;
    };
    const Case cases[] = {
        {std::nullopt, true, "3", true, "a switch never set counts as on and is stored as on"},
        {0, true, "3", true, "a stored 0 is the same as never set"},
        {3, true, "3", false, "on stays on without a write"},
        {2, false, "2", false, "off stays off"},
        {1, true, "1", false, "any other value counts as on and is not rewritten"},
    };
    const std::pair<const char*, std::function<std::optional<bool>()>> readers[] = {
        {"isTurnedOn", [] { return std::optional<bool>(SoundUtils::isTurnedOn()); }},
        {"playClick",
         [] {
             // Has no result to compare, so it returns an empty optional and the check of isOn is
             // skipped. Even with sound on, no engine call is expected from it here.
             SoundUtils::playClick();
             return std::optional<bool>();
         }},
    };
    for (const auto& [readerName, reader] : readers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(readerName) + ": " + c.reason);
            // The rows share one test and so one folder; without this, the value stored by one row
            // would be read by the next.
            startFresh();
            if (c.stored) {
                storeStatus(*c.stored);
            }
            // Taken after storeStatus, whose own flush must not be counted as one made by the
            // reader.
            const int flushesBefore = flushCount();

            const std::optional<bool> isOn = reader();

            if (isOn) {
                EXPECT_EQ(*isOn, c.isOn);
            }
            EXPECT_EQ(flushCount() > flushesBefore, c.isFlushed);
            // Reloads the settings, so it follows the flush check, which needs the count as the
            // reader left it.
            EXPECT_EQ(statusAfterRestart(), c.storedAfter);
            EXPECT_TRUE(AudioEngine::calls().empty()) << "the switch alone plays nothing";
        }
    }
}

// Each status is read back after a reload, so the switch has to be flushed by turnOff and turnOn
// themselves. The record must hold one pauseAll and one resumeAll, which also shows that
// isTurnedOn adds no call.
TEST_F(SoundUtilsTest, TurningOffAndOnPausesAndResumesEverythingAndSurvivesARestart) {
    SoundUtils::turnOff();
    EXPECT_EQ(statusAfterRestart(), "2");
    EXPECT_FALSE(SoundUtils::isTurnedOn());

    SoundUtils::turnOn();
    EXPECT_EQ(statusAfterRestart(), "3");
    EXPECT_TRUE(SoundUtils::isTurnedOn());

    EXPECT_EQ(soundCalls(),
              (std::vector<AudioCall>{AudioCall::pauseAll(), AudioCall::resumeAll()}));
}

TEST_F(SoundUtilsTest, WholeEngineOperationsIgnoreTheSwitchAndLeaveItUnset) {
    const std::pair<std::function<void()>, AudioCall> cases[] = {
        {SoundUtils::pauseAll, AudioCall::pauseAll()},
        {SoundUtils::resumeAll, AudioCall::resumeAll()},
        {SoundUtils::stopAll, AudioCall::stopAll()},
        {SoundUtils::end, AudioCall::end()},
    };
    for (const auto& [operation, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(expected.operation));
        AudioEngine::clearCalls();
        operation();
        EXPECT_EQ(soundCalls(), std::vector<AudioCall>{expected});
    }
    // A gated operation would have stored 3 here, since reading a switch that was never set stores
    // it as on.
    EXPECT_EQ(statusAfterRestart(), ABSENT);

    storeStatus(2);
    AudioEngine::clearCalls();
    for (const auto& [operation, expected] : cases) {
        operation();
    }
    // Counts the whole record, so each operation must make exactly one engine call with the switch
    // off.
    EXPECT_EQ(AudioEngine::calls().size(), std::size(cases)) << "off does not gate them";
}

TEST_F(SoundUtilsTest, PreloadsTheAppSoundsInOrderWithoutPlayingAny) {
    SoundUtils::preload();
    // This path must reach the engine unchanged, while the app's own sounds are preloaded from the
    // sounds folder.
    SoundUtils::preload("/shared/tone.mp3", true);
    EXPECT_EQ(soundCalls(), (std::vector<AudioCall>{
                                AudioCall::preload("sounds/click.mp3"),
                                AudioCall::preload("sounds/hello.mp3"),
                                AudioCall::preload("sounds/mute.caf"),
                                AudioCall::preload("sounds/sine_tone_200hz_3s.mp3"),
                                AudioCall::preload("sounds/sine_tone_400hz_3s.mp3"),
                                AudioCall::preload("sounds/sine_tone_1000hz_3s.mp3"),
                                AudioCall::preload("sounds/sine_tone_2500hz_3s.mp3"),
                                AudioCall::preload("/shared/tone.mp3"),
                            }));
}

TEST_F(SoundUtilsTest, ANewEffectStopsTheOneBefore) {
    EXPECT_FALSE(SoundUtils::isPlayingSound());
    SoundUtils::playSound("sounds/sine_tone_200hz_3s.mp3", true, 1.0f);
    // The engine hands out the id, so it is read from the record and not assumed.
    const int first = lastPlayedId();
    EXPECT_TRUE(SoundUtils::isPlayingSound());
    EXPECT_EQ(statusAfterRestart(), "3") << "the first gated call stores the switch";

    AudioEngine::clearCalls();
    SoundUtils::playSound("sounds/sine_tone_400hz_3s.mp3", true, 1.0f);
    const int second = lastPlayedId();
    EXPECT_NE(first, second);
    // The order matters: the old effect is stopped before the new one starts, so the two do not
    // sound together.
    EXPECT_EQ(soundCalls(), (std::vector<AudioCall>{AudioCall::stop(first),
                                                    AudioCall::play("sounds/sine_tone_400hz_3s.mp3",
                                                                    second, true, 1.0f)}));

    AudioEngine::clearCalls();
    SoundUtils::stopSound();
    EXPECT_FALSE(SoundUtils::isPlayingSound());
    EXPECT_EQ(soundCalls(), std::vector<AudioCall>{AudioCall::stop(second)});
}

TEST_F(SoundUtilsTest, WithSoundOffAnEffectIsNotPlayedAndTheOneBeforeGoesOn) {
    SoundUtils::playSound("sounds/hello.mp3", true, 1.0f);
    const int playing = lastPlayedId();
    SoundUtils::turnOff();
    // turnOff records a pauseAll, which has to go before the record can be expected to be empty.
    AudioEngine::clearCalls();

    SoundUtils::playSound("sounds/sine_tone_1000hz_3s.mp3", true, 1.0f);
    // Not even a stop may appear. The switch has to be checked before the previous effect is
    // stopped, or that effect would be lost without a replacement.
    EXPECT_TRUE(AudioEngine::calls().empty());
    EXPECT_TRUE(SoundUtils::isPlayingSound());

    // Pausing and stopping work with sound off, so they reveal which id SoundUtils still holds.
    SoundUtils::pauseSound();
    SoundUtils::stopSound();
    EXPECT_EQ(soundCalls(),
              (std::vector<AudioCall>{AudioCall::pause(playing), AudioCall::stop(playing)}))
        << "the kept id is still the first sound's";
    EXPECT_FALSE(SoundUtils::isPlayingSound());
}

// With sound off, resuming and changing the volume do nothing, while pausing still reaches the
// engine. The effect and the track are both started in each case, so an operation sent to the
// wrong one of them shows up as a wrong id.
TEST_F(SoundUtilsTest, OnlyTheGatedOperationsWaitForTheSwitch) {
    struct Case {
        std::function<void()> operation;
        bool isGated;
        // The call expected while sound is on, given the effect's and the track's ids.
        std::function<AudioCall(int effect, int track)> expected;
        const char* reason;
    };
    const Case cases[] = {
        {SoundUtils::resumeSound, true, [](int effect, int) { return AudioCall::resume(effect); },
         "resumeSound"},
        {[] { SoundUtils::setSoundVolume(0.5f); }, true,
         [](int effect, int) { return AudioCall::setVolume(effect, 0.5f); }, "setSoundVolume"},
        {SoundUtils::pauseSound, false, [](int effect, int) { return AudioCall::pause(effect); },
         "pauseSound"},
        {SoundUtils::resumeBgSound, true, [](int, int track) { return AudioCall::resume(track); },
         "resumeBgSound"},
        {[] { SoundUtils::setBgSoundVolume(0.25f); }, true,
         [](int, int track) { return AudioCall::setVolume(track, 0.25f); }, "setBgSoundVolume"},
        {SoundUtils::pauseBgSound, false, [](int, int track) { return AudioCall::pause(track); },
         "pauseBgSound"},
    };
    for (const bool isOn : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.reason) + (isOn ? " with sound on" : " with sound off"));
            startFresh();
            SoundUtils::playSound("sounds/hello.mp3", true, 1.0f);
            // Read before the track starts, since lastPlayedId gives only the latest play.
            const int effect = lastPlayedId();
            SoundUtils::playBgSound("sounds/sine_tone_200hz_3s.mp3", true, 1.0f);
            const int track = lastPlayedId();
            // Set after both sounds have started, because with the switch off the effect would not
            // be played and would have no id. Storing it directly also avoids the pauseAll of
            // turnOff.
            storeStatus(isOn ? 3 : 2);
            AudioEngine::clearCalls();

            c.operation();

            if (isOn || !c.isGated) {
                EXPECT_EQ(soundCalls(), std::vector<AudioCall>{c.expected(effect, track)});
            } else {
                // Looks at the unfiltered record: a gated operation must make no engine call, not
                // even on the idle id.
                EXPECT_TRUE(AudioEngine::calls().empty());
            }
        }
    }
}

TEST_F(SoundUtilsTest, TheSameBackgroundTrackIsNotStartedAgainUntilStopped) {
    EXPECT_FALSE(SoundUtils::isPlayingBgSound());
    SoundUtils::playBgSound("sounds/hello.mp3", true, 1.0f);
    const int track = lastPlayedId();
    EXPECT_TRUE(SoundUtils::isPlayingBgSound());
    SoundUtils::pauseBgSound();
    AudioEngine::clearCalls();

    // Asking for the same path again is ignored, and it does not resume the paused track;
    // resumeBgSound is the call for that.
    SoundUtils::playBgSound("sounds/hello.mp3", true, 1.0f);
    EXPECT_TRUE(AudioEngine::calls().empty()) << "also while the track is paused";

    SoundUtils::stopBgSound();
    EXPECT_FALSE(SoundUtils::isPlayingBgSound());
    // After a stop the same path counts as new again, so this call plays it and yields a new id.
    SoundUtils::playBgSound("sounds/hello.mp3", true, 1.0f);
    const int again = lastPlayedId();
    EXPECT_EQ(soundCalls(),
              (std::vector<AudioCall>{AudioCall::stop(track),
                                      AudioCall::play("sounds/hello.mp3", again, true, 1.0f)}));
}

TEST_F(SoundUtilsTest, ANewBackgroundTrackReplacesTheOneBefore) {
    SoundUtils::playBgSound("sounds/hello.mp3", true, 1.0f);
    const int first = lastPlayedId();
    AudioEngine::clearCalls();

    // Loop and volume differ from the first track's, so values carried over from it would show in
    // the recorded play.
    SoundUtils::playBgSound("sounds/sine_tone_2500hz_3s.mp3", false, 0.5f);
    const int second = lastPlayedId();
    // Must stop the second id. The record then pairs each play with its stop, which shows that the
    // first track was not forgotten while playing.
    SoundUtils::stopBgSound();

    EXPECT_EQ(soundCalls(),
              (std::vector<AudioCall>{
                  AudioCall::stop(first),
                  AudioCall::play("sounds/sine_tone_2500hz_3s.mp3", second, false, 0.5f),
                  AudioCall::stop(second)}))
        << "no track is left playing without an id";
}

// Unlike an effect, which is skipped with sound off, a background track is started and paused at
// once. It then has an id that can be resumed when sound comes back.
TEST_F(SoundUtilsTest, WithSoundOffABackgroundTrackStartsPaused) {
    struct Case {
        std::optional<int> stored;
        bool isPaused;
        std::string storedAfter;
        const char* reason;
    };
    const Case cases[] = {
        {2, true, "2", "off: set, then paused at once"},
        {3, false, "3", "on: plays"},
        {std::nullopt, false, "3", "never set: plays and stores on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Also stops the track of the previous row; the rows play the same path, which would
        // otherwise be ignored as already playing.
        startFresh();
        if (c.stored) {
            storeStatus(*c.stored);
        }
        SoundUtils::playBgSound("sounds/hello.mp3", true, 1.0f);
        const int track = lastPlayedId();

        std::vector<AudioCall> expected = {AudioCall::play("sounds/hello.mp3", track, true, 1.0f)};
        if (c.isPaused) {
            expected.push_back(AudioCall::pause(track));
        }
        EXPECT_EQ(soundCalls(), expected);
        // Holds for the paused row too: the answer tells that a track is set, not that it can be
        // heard.
        EXPECT_TRUE(SoundUtils::isPlayingBgSound());
        EXPECT_EQ(statusAfterRestart(), c.storedAfter);
    }
}

// The list of overlapping effects is never emptied, so this test looks only at the ids it
// played, which are the last listed.
TEST_F(SoundUtilsTest, OverlappingEffectsStayListedWhenStopped) {
    SoundUtils::playAsyncSound("sounds/hello.mp3", false, 1.0f);
    const int first = lastPlayedId();
    SoundUtils::playAsyncSound("sounds/hello.mp3", false, 1.0f);
    const int second = lastPlayedId();
    EXPECT_TRUE(SoundUtils::isPlayingAsyncSound());

    // The list may begin with ids from earlier tests, so the operation is checked on each recorded
    // call but the ids only on the last two. The size check comes first because size() - 2 would
    // wrap around on a shorter record; on failure it leaves only this lambda.
    const auto expectEveryListedSound = [&](AudioOperation operation) {
        const std::vector<AudioCall>& calls = AudioEngine::calls();
        ASSERT_GE(calls.size(), 2u);
        for (const AudioCall& call : calls) {
            EXPECT_EQ(call.operation, operation);
        }
        EXPECT_EQ(calls[calls.size() - 2].id, first);
        EXPECT_EQ(calls.back().id, second);
    };
    // The second round shows that stopping removes no id: the same two sounds get a stop again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        AudioEngine::clearCalls();
        SoundUtils::stopAsyncSound();
        expectEveryListedSound(AudioOperation::STOP);
        EXPECT_TRUE(SoundUtils::isPlayingAsyncSound());
    }

    SoundUtils::turnOff();
    // Removes the pauseAll of turnOff, since the checks below expect either no call or only calls
    // of one kind.
    AudioEngine::clearCalls();
    SoundUtils::playAsyncSound("sounds/hello.mp3", false, 1.0f);
    SoundUtils::resumeAsyncSound();
    EXPECT_TRUE(AudioEngine::calls().empty()) << "both are gated";
    // Pausing is not gated. The last two ids are still the first and the second, so the play
    // refused above added nothing to the list.
    SoundUtils::pauseAsyncSound();
    expectEveryListedSound(AudioOperation::PAUSE);

    SoundUtils::turnOn();
    // Removes the resumeAll of turnOn, leaving only the calls that resumeAsyncSound makes for the
    // listed ids.
    AudioEngine::clearCalls();
    SoundUtils::resumeAsyncSound();
    expectEveryListedSound(AudioOperation::RESUME);
}

}  // namespace
