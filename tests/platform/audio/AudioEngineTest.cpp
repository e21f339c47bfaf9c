/*
 * Checks the audio engine's record of calls and the ids that play hands out. The engine's state is
 * static, so the fixture resets it around each test. A test makes calls, keeps the returned ids
 * and compares the record with calls built from those ids, because the values of valid ids are the
 * engine's own choice.
 */
#include "platform/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/CallRecord.h"

namespace audio {
namespace {

class AudioEngineTest : public testing::Test {
protected:
    void SetUp() override { AudioEngine::reset(); }
    void TearDown() override { AudioEngine::reset(); }
};

// The ids aren't fixed in advance: the expected list takes them from play, and the checks before
// it make sure that they are valid and differ, or swapped sounds would go unnoticed.
TEST_F(AudioEngineTest, RecordsEveryCallInOrderWithItsArguments) {
    AudioEngine::preload("sounds/click.mp3");
    const int tone = AudioEngine::play("sounds/sine_tone_400hz_3s.mp3", true, 1.0f);
    const int hello = AudioEngine::play("sounds/hello.mp3", false, 0.25f);
    AudioEngine::setVolume(tone, 0.5f);
    AudioEngine::pause(tone);
    AudioEngine::resume(tone);
    AudioEngine::stop(hello);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    AudioEngine::stopAll();
    AudioEngine::end();

    EXPECT_NE(tone, AudioEngine::INVALID_ID);
    EXPECT_NE(hello, AudioEngine::INVALID_ID);
    EXPECT_NE(tone, hello);
    const std::vector<AudioCall> expected = {
        AudioCall::preload("sounds/click.mp3"),
        AudioCall::play("sounds/sine_tone_400hz_3s.mp3", tone, true, 1.0f),
        AudioCall::play("sounds/hello.mp3", hello, false, 0.25f),
        AudioCall::setVolume(tone, 0.5f),
        AudioCall::pause(tone),
        AudioCall::resume(tone),
        AudioCall::stop(hello),
        AudioCall::pauseAll(),
        AudioCall::resumeAll(),
        AudioCall::stopAll(),
        AudioCall::end(),
    };
    EXPECT_EQ(AudioEngine::calls(), expected);
}

// A failing play still enters the record, with the invalid id in place of a real one: three plays
// give three entries, and the middle one is the failure. Once the switch is off, play gives fresh
// valid ids again.
TEST_F(AudioEngineTest, PlayGivesTheInvalidIdWhileFailing) {
    const int before = AudioEngine::play("sounds/hello.mp3", true, 1.0f);
    AudioEngine::setPlayFailing(true);
    const int failed = AudioEngine::play("sounds/hello.mp3", true, 1.0f);
    AudioEngine::setPlayFailing(false);
    const int after = AudioEngine::play("sounds/hello.mp3", true, 1.0f);

    EXPECT_EQ(failed, -1);
    EXPECT_EQ(failed, AudioEngine::INVALID_ID);
    EXPECT_NE(before, AudioEngine::INVALID_ID);
    EXPECT_NE(after, AudioEngine::INVALID_ID);
    EXPECT_NE(before, after);
    ASSERT_EQ(AudioEngine::calls().size(), 3u);
    EXPECT_EQ(AudioEngine::calls()[1].id, AudioEngine::INVALID_ID);
}

// Clearing the record must not restart the count of ids, or an id kept from before would suddenly
// mean a newer sound.
TEST_F(AudioEngineTest, ClearingTheCallsNeverLetsAnIdComeBack) {
    const int first = AudioEngine::play("sounds/hello.mp3", true, 1.0f);
    AudioEngine::clearCalls();
    const int second = AudioEngine::play("sounds/hello.mp3", true, 1.0f);

    EXPECT_NE(first, second);
    const std::vector<AudioCall> expected = {
        AudioCall::play("sounds/hello.mp3", second, true, 1.0f)};
    EXPECT_EQ(AudioEngine::calls(), expected);
}

// A long run (the host's, a hundred tests in one process) must not keep every call it made.
TEST_F(AudioEngineTest, LongRunKeepsOnlyTheLatestCallsAndIdsStillCount) {
    const int total = 3 * static_cast<int>(platform::CALL_RECORD_LIMIT) + 7;
    for (int index = 0; index < total; ++index) {
        // These ids were never handed out by play. The stop is recorded all the same, and its id
        // doubles as its position in the run.
        AudioEngine::stop(index);
    }
    const int next = AudioEngine::play("sounds/hello.mp3", false, 1.0f);

    const std::vector<AudioCall>& calls = AudioEngine::calls();
    ASSERT_LE(calls.size(), platform::CALL_RECORD_LIMIT);
    ASSERT_GE(calls.size(), platform::CALL_RECORD_LIMIT / 2);
    EXPECT_EQ(calls.back(), AudioCall::play("sounds/hello.mp3", next, false, 1.0f));
    // The stops kept are the latest ones, in order and without a gap.
    const int kept = static_cast<int>(calls.size()) - 1;
    for (int index = 0; index < kept; ++index) {
        // The last entry is the play, so kept is one less than the size. With a limit of 100,
        // total is 307, and 59 kept stops would run from 248 to 306.
        ASSERT_EQ(calls[static_cast<size_t>(index)], AudioCall::stop(total - kept + index));
    }
}

}  // namespace
}  // namespace audio
