/*
 * Runs the screen that checks the loudspeaker, the microphone and the earpiece, with played
 * sounds, Java calls and frequency readings all recorded or simulated. The loop-back kinds play a
 * list of tones one after another and judge readings against the current one; the speaker kind
 * loops a sample until the user gives a verdict. The fixture fills the shared data manager when
 * the screen is created, so tests change the tone list before the start. Readings and headset
 * events take effect on a later frame, so steps between sending and checking matter. A pass is
 * written to a separate holder object, and the next screen follows about 0.6 s after the verdict.
 */
#include "checks/audio/SpeakerAndMicViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"
#include "widgets/ZyPopup.h"

namespace {

constexpr const char* FREQUENCY = "setAudioFrequencyDetector";
constexpr const char* HEADSET = "setHeadsetDetector";
constexpr const char* EARPIECE_PLAY = "startSoundOnEarphone";
constexpr const char* SAMPLE = "sounds/hello.mp3";
constexpr const char* HEARD_IMAGE = "images/icos/ico_check_passed.png";
constexpr const char* MISSED_IMAGE = "images/icos/ico_check_failed.png";
constexpr const char* HEADSET_IMAGE = "images/imgs/img_hint_headset_plugin_bg.png";
constexpr const char* PLAYING_IMAGE = "images/icos/ico_speaker_play_in_progress.png";
constexpr const char* REMOVE_HEADSET = "Please unplug the headset.";
constexpr const char* MICROPHONE = "2";
// Time for one tone. It is separate from the check's own limit, such as 20 or 30 s, and takes that
// one's place in the countdown once the loop-back runs.
constexpr int LOOPBACK_SECONDS = 5;

// The test's tone list, which the screen's factory hands to the data manager.
struct ToneList {
    std::vector<float> frequencies{200, 400, 1000, 2500};
    // A reading counts when it is less than this far from the tone: for 200 Hz, 195 and 205 are
    // already outside.
    int tolerance = 5;
    int hitCount = 2;
};

class SpeakerAndMicViewControllerTest : public CheckScreenFixture {
protected:
    SpeakerAndMicViewController* start(ENUM_DEVICE_CHECK_INDEX type, int seconds,
                                       SceneFactory factory = &createPrepared) {
        // Cleared before the screen opens, because entry itself plays sounds and calls Java, and
        // those calls belong to the new run.
        audio::AudioEngine::clearCalls();
        javaSide.clearCalls();
        SpeakerAndMicViewController* shown =
            startScreen<SpeakerAndMicViewController>(type, seconds, factory);
        // Kept for helpers and tests that look into the current screen; each start replaces it.
        screen = shown;
        return shown;
    }

    // The screen of a check with the catalogue's loop-back time and a listed microphone, over
    // the tone list and a fresh holder of the test's audio passes.
    static engine::Scene* createPrepared(DeviceCheckObject* shown) {
        DataManager* dataManager = DataManager::getInstance();
        // The data manager is a singleton, so the lists still hold the tones of the start before.
        dataManager->soundFiles.clear();
        dataManager->soundFrequencies.clear();
        dataManager->soundLabels.clear();
        // File, frequency and label of a tone share one index across the three lists, so they are
        // filled together.
        for (size_t index = 0; index < tones.frequencies.size(); ++index) {
            dataManager->soundFiles.push_back(toneFile(index));
            dataManager->soundFrequencies.push_back(tones.frequencies[index]);
            dataManager->soundLabels.push_back(toneLabel(index));
        }
        dataManager->frequencyTolerance = tones.tolerance;
        dataManager->frequencyHitCount = tones.hitCount;
        DeviceCheckObject* holder = DeviceCheckObject::create(DEVICE_CHECK_AUDIO_RESULTS);
        // Lets a test begin with a microphone already named by an earlier loop-back.
        holder->loopbackMicrophoneId = holderMicrophone;
        dataManager->audioResultsCheck = holder;
        // Drops the reference from the creation. It has to follow the assignment, which by then
        // keeps the holder alive.
        holder->release();
        shown->loopbackSeconds = LOOPBACK_SECONDS;
        // The speaker kind gets no microphone, and a speaker pass is expected to name none.
        if (shown->type != DEVICE_CHECK_SPEAKER) {
            shown->microphoneId = MICROPHONE;
        }
        return SpeakerAndMicViewController::createScene(shown);
    }

    static std::string toneFile(size_t index) {
        // File names and labels count from one: index 0 gives "sounds/tone_1.mp3" and "Tone 1".
        return "sounds/tone_" + std::to_string(index + 1) + ".mp3";
    }
    static std::string toneLabel(size_t index) { return "Tone " + std::to_string(index + 1); }

    // Changes only what Java answers when asked. The screen learns of a change through its plug
    // and unplug events, which tests send separately and after this.
    void setHeadsetPluggedIn(bool isPluggedIn) {
        javaSide.setAnswer("isHeadsetPluggedIn", "()Z", isPluggedIn);
    }
    void setRecordingAllowed(bool isAllowed) {
        javaSide.setAnswer("isMicrophoneEnabled", "()Z", isAllowed);
    }

    // Readings of the frequency detector, as the platform delivers them; each is judged when
    // the main-thread queue runs at the next frame.
    void hear(std::initializer_list<float> readings) const {
        ApplicationDelegate app;
        for (const float hertz : readings) {
            app.didAudioFrequencyDetection(hertz);
            // One frame for each reading, so a tone can be decided and the next one take its place
            // before the next reading is judged.
            step(FRAME);
        }
    }
    void hearEachToneOf(size_t first, size_t end) const {
        // The end index is not included. Two readings, 1 Hz above and 1 Hz below, decide a tone
        // under the default hit count of 2: the range 0 to 2 sends 201, 199, 401 and 399.
        for (size_t index = first; index < end; ++index) {
            const float tone = tones.frequencies[index];
            hear({tone + 1, tone - 1});
        }
    }

    // The first, text argument of every call of the Java method, in order.
    std::vector<std::string> textArguments(const std::string& method) const {
        std::vector<std::string> texts;
        for (const java::JavaCall& call : javaSide.getCalls()) {
            if (call.method == method && !call.arguments.empty() &&
                std::holds_alternative<std::string>(call.arguments.front())) {
                texts.push_back(std::get<std::string>(call.arguments.front()));
            }
        }
        return texts;
    }

    // The files played so far, through the loudspeaker and then through the earpiece.
    std::vector<std::string> playedTones() const {
        // The order in time holds within one route. That is enough as long as the run under test
        // plays its tones through a single route.
        std::vector<std::string> played;
        for (const audio::AudioCall& call : audio::AudioEngine::calls()) {
            if (call.operation == audio::AudioOperation::PLAY) {
                played.push_back(call.path);
            }
        }
        for (const std::string& path : textArguments(EARPIECE_PLAY)) {
            played.push_back(path);
        }
        return played;
    }

    // The marks shown beside the tone rows, top row first: "heard" or "missed".
    std::vector<std::string> shownMarks() const {
        std::vector<std::pair<float, std::string>> marks;
        // The visitor collects as it goes and rejects each node, so the search walks on through
        // the tree instead of stopping at the first mark.
        screen->findNode([&marks](engine::Node* node) {
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            // A row that is not decided yet shows no mark and adds no entry, so the result can be
            // shorter than the number of rows.
            if (sprite && sprite->isVisibleOnStage()) {
                const std::string& path = sprite->getTexturePath();
                if (path.ends_with(HEARD_IMAGE) || path.ends_with(MISSED_IMAGE)) {
                    // The height is negated so that an ascending sort puts the top row first:
                    // heights 300 and 200 become -300 and -200.
                    marks.emplace_back(-worldCentre(sprite).y,
                                       path.ends_with(HEARD_IMAGE) ? "heard" : "missed");
                }
            }
            return false;
        });
        std::sort(marks.begin(), marks.end());
        std::vector<std::string> names;
        for (const auto& mark : marks) {
            names.push_back(mark.second);
        }
        return names;
    }

    // Read anew at each call, because a start or a test can put another holder in place.
    DeviceCheckObject* holder() const {
        return DataManager::getInstance()->audioResultsCheck.get();
    }

    // Static because the screen's factory is a plain function and has no fixture object to read
    // from.
    static inline ToneList tones;
    static inline std::string holderMicrophone;
    SpeakerAndMicViewController* screen = nullptr;

    void SetUp() override {
        CheckScreenFixture::SetUp();
        // The static values outlive a test, so each test begins again from the default tones, no
        // earlier microphone, no headset and recording allowed.
        tones = ToneList();
        holderMicrophone.clear();
        setHeadsetPluggedIn(false);
        setRecordingAllowed(true);
    }
};

TEST_F(SpeakerAndMicViewControllerTest, HeardTonesPassTheLoopbackAndRecordIt) {
    for (const ENUM_DEVICE_CHECK_INDEX type : {DEVICE_CHECK_MICROPHONE, DEVICE_CHECK_EAR_AND_MIC}) {
        SCOPED_TRACE(type);
        ASSERT_NE(start(type, 30), nullptr);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
        EXPECT_EQ(countJavaCalls("enableRecordPermission"), 1);
        EXPECT_EQ(switchCalls(FREQUENCY), std::vector<bool>{true});
        EXPECT_EQ(textArguments("enableMicrophone"), std::vector<std::string>{MICROPHONE});
        // The first tone 0.6 s after the start, through the route of the kind.
        stepFor(0.5);
        EXPECT_TRUE(playedTones().empty());
        stepFor(0.2);
        EXPECT_EQ(playedTones(), std::vector<std::string>{toneFile(0)});
        EXPECT_EQ(countJavaCalls(EARPIECE_PLAY), type == DEVICE_CHECK_EAR_AND_MIC ? 1 : 0);

        hearEachToneOf(0, 3);
        // The tone after a heard one starts on a later frame. This frame brings the fourth file
        // into the log while just three marks show.
        step(FRAME);
        EXPECT_EQ(playedTones(),
                  (std::vector<std::string>{toneFile(0), toneFile(1), toneFile(2), toneFile(3)}));
        EXPECT_EQ(shownMarks(), (std::vector<std::string>{"heard", "heard", "heard"}));
        // Both readings lie inside 2495 to 2505, so they decide the last tone, and the verdict
        // comes with it.
        hear({2503, 2498});

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
        EXPECT_EQ(shownMarks(), (std::vector<std::string>(4, "heard")));
        const bool isEarpiece = type == DEVICE_CHECK_EAR_AND_MIC;
        EXPECT_EQ(holder()->isEarAndMicPassed, isEarpiece);
        // A pass fills the fields of its own kind and leaves those of the other kind empty.
        EXPECT_EQ(holder()->earAndMicMicrophoneId, isEarpiece ? MICROPHONE : "");
        EXPECT_EQ(holder()->isLoopbackPassed, !isEarpiece);
        EXPECT_EQ(holder()->loopbackMicrophoneId, isEarpiece ? "" : MICROPHONE);
        EXPECT_EQ(switchCalls(HEADSET), (std::vector<bool>{true, false}));
        // The microphone listens on for 0.6 s, then the next check's screen comes.
        stepFor(0.5);
        EXPECT_EQ(switchCalls(FREQUENCY), std::vector<bool>{true});
        EXPECT_FALSE(isNextScreenShown());
        stepFor(0.2);
        EXPECT_EQ(switchCalls(FREQUENCY), (std::vector<bool>{true, false}));
        EXPECT_TRUE(isNextScreenShown());
    }
}

TEST_F(SpeakerAndMicViewControllerTest, ReadingsCountOnlyInsideTheBandAndUpToTheHitCount) {
    struct Case {
        std::vector<float> readings;
        int tolerance;
        int hitCount;
        bool isHeard;
        const char* reason;
    };
    // The tone is 200 Hz. With a tolerance of 5, 203 and 198 are 3 and 2 away and make two hits;
    // 205 and 195 are exactly 5 away, so the second case ends with a single hit. With a tolerance
    // of 0 even an exact reading is not closer than the tolerance.
    const Case cases[] = {
        {{203, 198}, 5, 2, true, "two readings inside the band"},
        {{205, 195, 203}, 5, 2, false, "the band's edges are outside it"},
        {{203, 250, 198}, 5, 2, true, "a reading outside does not start the count again"},
        {{200, 200}, 0, 2, false, "a band of no width"},
        {{199}, 5, 1, true, "one hit needed"},
        {{199}, 5, 0, true, "no hits needed count as one"},
        {{199}, 5, -1, true, "a negative hit count counts as one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        tones.tolerance = c.tolerance;
        tones.hitCount = c.hitCount;
        ASSERT_NE(start(DEVICE_CHECK_MICROPHONE, 30), nullptr);
        // The first tone starts at 0.6 s, so it is playing when the readings arrive.
        stepFor(0.7);
        ApplicationDelegate app;
        for (const float hertz : c.readings) {
            app.didAudioFrequencyDetection(hertz);
            step(FRAME);
        }
        stepFor(0.1);
        EXPECT_EQ(shownMarks(),
                  c.isHeard ? std::vector<std::string>{"heard"} : std::vector<std::string>{});
        // A heard tone brings the next one; otherwise the first is still the current one, as its
        // five seconds have not run out.
        EXPECT_EQ(playedTones().size(), c.isHeard ? 2u : 1u);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    }
}

TEST_F(SpeakerAndMicViewControllerTest, ToneOfZeroHertzIsPlayedAndShownButNeverHeard) {
    tones.frequencies = {0, 400};
    tones.hitCount = 1;
    ASSERT_NE(start(DEVICE_CHECK_MICROPHONE, 30), nullptr);
    EXPECT_NE(findShownLabel(screen, "1. Tone 1"), nullptr);
    stepFor(0.7);
    EXPECT_EQ(playedTones(), std::vector<std::string>{toneFile(0)});

    // Inside the band of 0 Hz plus or minus 5 Hz, and the silence reading itself.
    hear({3, 0, -2});
    EXPECT_TRUE(shownMarks().empty());
    // The tone runs out like any missed one and the list goes on. This differs from a first tone
    // of 200 Hz with too few hits, where the check ends at this moment.
    stepUntil(6.05);
    EXPECT_EQ(shownMarks(), std::vector<std::string>{"missed"});
    step(FRAME);
    EXPECT_EQ(playedTones(), (std::vector<std::string>{toneFile(0), toneFile(1)}));
    hear({400});

    EXPECT_EQ(shownMarks(), (std::vector<std::string>{"missed", "heard"}));
    // The miss of the first tone decides, although the last one was heard.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_FALSE(holder()->isLoopbackPassed);
}

TEST_F(SpeakerAndMicViewControllerTest, MissedToneFailsTheCheckOnceTheLastToneIsDecided) {
    ASSERT_NE(start(DEVICE_CHECK_MICROPHONE, 30), nullptr);
    stepFor(0.7);
    hearEachToneOf(0, 1);
    // One reading of the second tone, which then runs out: its hit still counts for the next.
    hear({401});
    // The loop-back's timer ticks on the whole seconds since the start; the second tone's five
    // seconds, set after the first tone, run out on the sixth tick.
    stepUntil(5.95);
    EXPECT_EQ(shownMarks(), std::vector<std::string>{"heard"});
    stepUntil(6.05);
    EXPECT_EQ(shownMarks(), (std::vector<std::string>{"heard", "missed"}));
    // The hit from 401 left the count at 1, so this single reading brings it to the needed 2 and
    // the third tone is heard.
    hear({1001});
    EXPECT_EQ(shownMarks(), (std::vector<std::string>{"heard", "missed", "heard"}));
    // The failure is already certain after the miss, but the verdict waits for the last tone.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    hearEachToneOf(3, 4);

    EXPECT_EQ(shownMarks(), (std::vector<std::string>{"heard", "missed", "heard", "heard"}));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_FALSE(holder()->isLoopbackPassed);
    stepFor(0.7);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(SpeakerAndMicViewControllerTest, NoSoundAtAllFailsWhenTheFirstToneRunsOut) {
    struct Case {
        std::vector<float> readings;
        const char* reason;
    };
    const Case cases[] = {
        {{}, "no reading"},
        {{0, -3}, "readings of silence"},
        {{203}, "a hit short of the count is no sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ASSERT_NE(start(DEVICE_CHECK_EAR_AND_MIC, 30), nullptr);
        ApplicationDelegate app;
        for (const float hertz : c.readings) {
            app.didAudioFrequencyDetection(hertz);
            step(FRAME);
        }
        // The first tone's limit runs out on the sixth tick after the start, so the two readings
        // lie just before and just after it.
        stepUntil(5.95);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
        stepUntil(6.05);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
        // No other tone was played, and no mark decided.
        EXPECT_EQ(playedTones(), std::vector<std::string>{toneFile(0)});
        EXPECT_TRUE(shownMarks().empty());
    }
}

TEST_F(SpeakerAndMicViewControllerTest, EveryToneIsJudgedThoughOnlyFourHaveRows) {
    tones.frequencies = {200, 400, 1000, 2500, 5000, 8000};
    ASSERT_NE(start(DEVICE_CHECK_MICROPHONE, 30), nullptr);
    EXPECT_NE(findShownLabel(screen, "4. Tone 4"), nullptr);
    // Looks for hidden labels as well: the fifth tone has no row at all, not just an invisible
    // one.
    EXPECT_EQ(findLabel(screen, "5. Tone 5"), nullptr);
    stepFor(0.7);
    // Five of six tones are heard. All rows are decided by now, yet the check must still be
    // running.
    hearEachToneOf(0, 5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    hearEachToneOf(5, 6);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(playedTones().size(), 6u);
    EXPECT_EQ(playedTones().back(), toneFile(5));
    EXPECT_EQ(shownMarks(), (std::vector<std::string>(4, "heard")));
}

TEST_F(SpeakerAndMicViewControllerTest, EmptyToneListFailsAtOnce) {
    tones.frequencies.clear();
    ASSERT_NE(start(DEVICE_CHECK_MICROPHONE, 30), nullptr);
    // With no tone to hear, the list cannot count as passed; the verdict is there as soon as the
    // screen is open.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_TRUE(playedTones().empty());
}

TEST_F(SpeakerAndMicViewControllerTest, SpeakerIsJudgedByTheUserWhileTheSampleLoops) {
    for (const VerdictButton& c : PASS_AND_FAIL_BUTTONS) {
        SCOPED_TRACE(testing::Message() << (c.label ? c.label : c.image));
        settings->isGuidedMode = c.isGuidedMode;
        ASSERT_NE(start(DEVICE_CHECK_SPEAKER, 20), nullptr);
        // Set after the first start, so the restart below is the one that takes up the new answer
        // time.
        check->answerSeconds = 8;
        screen->tapRestart(true);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_EQ(check->secondsLeft, 8);
        // The restart plays the second sound of this run, which has the number 1, and the stop
        // further down names the same one. After a single start, as in the pause test, the number
        // is 0.
        EXPECT_EQ(audio::AudioEngine::calls().back(), audio::AudioCall::play(SAMPLE, 1, true, 1));
        // Once for the automatic start and once for the restart.
        EXPECT_EQ(countJavaCalls("setSystemVolumeToMax"), 2);
        EXPECT_EQ(countJavaCalls("enableRecordPermission"), 0);
        EXPECT_TRUE(isShown(findSprite(screen, PLAYING_IMAGE)));
        EXPECT_NE(findShownLabel(screen, "Was the sound clear?"), nullptr);
        // The frequency detector plays no part here.
        hear({1000, 1000, 1000});
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);

        engine::Node* button = shownButtonOf(screen, c);
        ASSERT_NE(button, nullptr);
        tapNode(button);

        EXPECT_EQ(check->state, c.state);
        EXPECT_EQ(audio::AudioEngine::calls().back(), audio::AudioCall::stop(1));
        // A speaker pass counts in the loop-back field, but without a microphone.
        EXPECT_EQ(holder()->isLoopbackPassed, c.state == DEVICE_CHECK_STATE_PASSED);
        EXPECT_EQ(holder()->loopbackMicrophoneId, "");
        // Outside guided mode the flow returns to the main screen.
        stepFor(0.5);
        EXPECT_FALSE(hasHandedOver());
        stepFor(0.2);
        EXPECT_TRUE(hasHandedOver());
        EXPECT_TRUE(switchCalls(FREQUENCY).empty());
    }
}

TEST_F(SpeakerAndMicViewControllerTest, SpeakerFailsWhenTheAnswerTimeRunsOut) {
    ASSERT_NE(start(DEVICE_CHECK_SPEAKER, 3), nullptr);
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    stepFor(3.5);
    // The countdown can stand at zero with the check still open; the next tick fails it.
    EXPECT_EQ(check->secondsLeft, 0);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(SpeakerAndMicViewControllerTest, PauseStopsTheCountdownAndTheSoundOfTheKind) {
    // The button with the "Pause" label belongs to the layout outside guided mode.
    settings->isGuidedMode = false;
    ASSERT_NE(start(DEVICE_CHECK_SPEAKER, 20), nullptr);
    stepFor(2.5);
    ASSERT_EQ(check->secondsLeft, 18);
    ASSERT_TRUE(tapButton("Pause 18"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    EXPECT_EQ(audio::AudioEngine::calls().back(), audio::AudioCall::pause(0));
    stepFor(3);
    EXPECT_EQ(check->secondsLeft, 18);
    // The label still reads 18 after three paused seconds, which is why the same text finds the
    // button again.
    ASSERT_TRUE(tapButton("Pause 18"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    EXPECT_EQ(audio::AudioEngine::calls().back(), audio::AudioCall::resume(0));
    stepFor(1);
    EXPECT_EQ(check->secondsLeft, 17);

    // Before the start the earpiece kind pauses the earpiece's sound.
    ASSERT_NE(start(DEVICE_CHECK_EAR_AND_MIC, 20, &withoutAutoFlags<&createPrepared>), nullptr);
    ASSERT_TRUE(tapButton("Pause 20"));
    EXPECT_EQ(countJavaCalls("pauseSoundOnEarphone"), 1);
    ASSERT_TRUE(tapButton("Pause 20"));
    EXPECT_EQ(countJavaCalls("resumeSoundOnEarphone"), 1);
}

TEST_F(SpeakerAndMicViewControllerTest, HeadsetInAtTheStartShowsTheHintUntilTheUnplugRestarts) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        // Set before the start, since the screen asks for the headset when it tries to begin.
        setHeadsetPluggedIn(true);
        ASSERT_NE(start(DEVICE_CHECK_MICROPHONE, 20), nullptr);
        EXPECT_EQ(switchCalls(HEADSET), std::vector<bool>{true});
        EXPECT_EQ(countJavaCalls("enableMicrophone"), 0);
        EXPECT_EQ(isShown(findSprite(screen, HEADSET_IMAGE)), isGuidedMode);
        EXPECT_NE(findShownLabel(screen, REMOVE_HEADSET), nullptr);
        // Guided mode puts the hint picture on the screen, the other layout uses the popup; the
        // text shows in both.
        EXPECT_EQ(ZyPopup::getInstance()->isShowing, !isGuidedMode);
        stepFor(3.5);
        // The check's own limit keeps running while the hint waits for the user.
        EXPECT_EQ(check->secondsLeft, 17);

        setHeadsetPluggedIn(false);
        // The event only prepares the restart, which follows on the next frame. By then Java must
        // already answer that the headset is out, or the start would be held up again.
        screen->didHeadsetUnplugged();
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        step(FRAME);

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
        // The log holds one switch-on and it comes last: the detector was not turned on while the
        // headset was in.
        EXPECT_EQ(switchCalls(FREQUENCY), (std::vector<bool>{false, true}));
        EXPECT_FALSE(isShown(findSprite(screen, HEADSET_IMAGE)));
        EXPECT_EQ(findShownLabel(screen, REMOVE_HEADSET), nullptr);
        EXPECT_FALSE(ZyPopup::getInstance()->isShowing);
        stepFor(0.7);
        hearEachToneOf(0, 4);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    }
}

TEST_F(SpeakerAndMicViewControllerTest, HeadsetPluggedDuringTheLoopbackHoldsItUntilARestart) {
    ASSERT_NE(start(DEVICE_CHECK_MICROPHONE, 20), nullptr);
    stepFor(0.7);
    hearEachToneOf(0, 2);
    ASSERT_EQ(shownMarks(), (std::vector<std::string>{"heard", "heard"}));

    setHeadsetPluggedIn(true);
    screen->didHeadsetPlugged();
    // Plugging in takes effect on this frame: the sound stops, the detector goes off and the marks
    // are cleared.
    step(FRAME);
    EXPECT_EQ(audio::AudioEngine::calls().back().operation, audio::AudioOperation::STOP);
    EXPECT_EQ(switchCalls(FREQUENCY), (std::vector<bool>{true, false}));
    EXPECT_TRUE(isShown(findSprite(screen, HEADSET_IMAGE)));
    EXPECT_TRUE(shownMarks().empty());
    // The countdown leaves the five seconds of the current tone and starts the check's own limit
    // in full.
    EXPECT_EQ(check->secondsLeft, 20);
    // While the hint shows no tone is judged, and the check's own time limit runs.
    hear({1001, 999});
    stepFor(15);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    // Fifteen of the twenty seconds are gone; running out would have failed the check.
    EXPECT_EQ(check->secondsLeft, 5);

    // The restart starts the tone list afresh, and the check can pass in the new run.
    setHeadsetPluggedIn(false);
    screen->didHeadsetUnplugged();
    step(FRAME);
    EXPECT_TRUE(shownMarks().empty());
    EXPECT_EQ(check->secondsLeft, LOOPBACK_SECONDS);
    stepFor(0.7);
    // The list begins again at its first tone, not at the third one that was interrupted.
    EXPECT_EQ(playedTones().back(), toneFile(0));
    hearEachToneOf(0, 4);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
}

TEST_F(SpeakerAndMicViewControllerTest, HeadsetLeftInFailsWhenTheTimeLimitRunsOut) {
    setHeadsetPluggedIn(true);
    // The headset holds up the speaker kind too: no sample plays, and the check stays untested
    // until the limit fails it.
    ASSERT_NE(start(DEVICE_CHECK_SPEAKER, 3), nullptr);
    stepFor(3.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_TRUE(playedTones().empty());
}

TEST_F(SpeakerAndMicViewControllerTest, StartHeldUpByThePermissionIsTriedAgainOnTheReturn) {
    setRecordingAllowed(false);
    ASSERT_NE(start(DEVICE_CHECK_MICROPHONE, 20), nullptr);
    EXPECT_EQ(countJavaCalls("enableRecordPermission"), 1);
    EXPECT_EQ(countJavaCalls("enableMicrophone"), 0);
    stepFor(2.5);
    // The countdown runs while the permission is missing, so an unanswered request cannot keep the
    // check open for good.
    EXPECT_EQ(check->secondsLeft, 18);

    ApplicationDelegate app;
    setRecordingAllowed(true);
    // A return without a stop leaves the screen alone.
    javaSide.setAnswer("isApplicationStopped", "()Z", false);
    app.applicationWillEnterForeground();
    step(FRAME);
    EXPECT_EQ(countJavaCalls("enableMicrophone"), 0);

    javaSide.setAnswer("isApplicationStopped", "()Z", true);
    // The application was stopped, recording is now allowed and the check has not started, so the
    // return begins it on the next frame.
    app.applicationWillEnterForeground();
    step(FRAME);
    EXPECT_EQ(countJavaCalls("enableMicrophone"), 1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    // A started check is left alone.
    app.applicationWillEnterForeground();
    step(FRAME);
    EXPECT_EQ(countJavaCalls("enableMicrophone"), 1);
}

TEST_F(SpeakerAndMicViewControllerTest, PassIsRecordedOnTheHolderOfTheTimeOfThePass) {
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        const char* earlierMicrophone;
        const char* loopbackMicrophone;
        bool isLoopbackPassed;
        bool isEarAndMicPassed;
        const char* reason;
    };
    const Case cases[] = {
        {DEVICE_CHECK_SPEAKER, "", "", true, false, "a speaker pass names no microphone"},
        {DEVICE_CHECK_MICROPHONE, "", MICROPHONE, true, false, "the first loop-back names one"},
        {DEVICE_CHECK_MICROPHONE, "1", "1", true, false, "a later loop-back keeps the first"},
        {DEVICE_CHECK_EAR_AND_MIC, "", "", false, true, "the earpiece loop-back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Has to be set before the start, as the holder is built from it while the screen is
        // created.
        holderMicrophone = c.earlierMicrophone;
        ASSERT_NE(start(c.type, 20), nullptr);
        // A new request read meanwhile gives the test a new holder; the old one goes.
        DeviceCheckObject* newHolder = DeviceCheckObject::create(DEVICE_CHECK_AUDIO_RESULTS);
        // The new holder gets the same earlier microphone, so the expected values hold for it and
        // not just for the one it replaces.
        newHolder->loopbackMicrophoneId = c.earlierMicrophone;
        // Drops the holder from the start. The pass must look the current one up when it happens;
        // a pointer kept since the start would write to the wrong object.
        DataManager::getInstance()->audioResultsCheck = newHolder;
        newHolder->release();

        screen->passChecking();

        EXPECT_EQ(newHolder->isLoopbackPassed, c.isLoopbackPassed);
        EXPECT_EQ(newHolder->loopbackMicrophoneId, c.loopbackMicrophone);
        EXPECT_EQ(newHolder->isEarAndMicPassed, c.isEarAndMicPassed);
        EXPECT_EQ(newHolder->earAndMicMicrophoneId, c.isEarAndMicPassed ? MICROPHONE : "");
    }
}

TEST_F(SpeakerAndMicViewControllerTest, FinishedCheckIgnoresLateEvents) {
    ASSERT_NE(start(DEVICE_CHECK_MICROPHONE, 20), nullptr);
    stepFor(0.7);
    ApplicationDelegate app;
    // Queued before the verdict, run after it.
    app.didAudioFrequencyDetection(201);
    // Asks for a restart on the next frame. The skip comes before that frame, so the restart must
    // find the check finished and do nothing.
    screen->didHeadsetUnplugged();
    tapNode(skipButton(screen, true));
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    // Together with the queued 201 this would make the two hits of the first tone, had the check
    // still been open.
    app.didAudioFrequencyDetection(199);
    screen->didHeadsetPlugged();
    javaSide.setAnswer("isApplicationStopped", "()Z", true);
    app.applicationWillEnterForeground();
    screen->failChecking();
    screen->pauseChecking();
    // Outlasts the delay of the hand-over, so a second one or a late restart would show in the
    // counts below.
    stepFor(5);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
    EXPECT_TRUE(shownMarks().empty());
    EXPECT_EQ(playedTones(), std::vector<std::string>{toneFile(0)});
    EXPECT_EQ(switchCalls(FREQUENCY), (std::vector<bool>{true, false}));
    EXPECT_EQ(switchCalls(HEADSET), (std::vector<bool>{true, false}));
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

TEST_F(SpeakerAndMicViewControllerTest, CancelledPopupSkipsTheCheck) {
    ASSERT_NE(start(DEVICE_CHECK_SPEAKER, 20), nullptr);
    ApplicationDelegate app;
    // Travels from the application delegate to the current screen and settles the check without a
    // frame.
    app.didPopupCancelled();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
}

TEST_F(SpeakerAndMicViewControllerTest, LayoutShowsTheKindsTexts) {
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        bool isGuidedMode;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    const std::string loopbackSteps =
        "1. The test runs automatically.\n2. Please unplug the headset.\n3. Do not cover the "
        "microphone.\n4. Noise may affect the test result.";
    const Case cases[] = {
        {DEVICE_CHECK_SPEAKER,
         false,
         {"Listen to the sound from the speaker.", "Pause 20"},
         {"Time left: 20"}},
        {DEVICE_CHECK_SPEAKER,
         true,
         {"Listen to the sound from the speaker.", "Time left: 20"},
         {"Pause 20"}},
        {DEVICE_CHECK_MICROPHONE, false, {loopbackSteps, "Start"}, {}},
        {DEVICE_CHECK_EAR_AND_MIC, true, {loopbackSteps, "Time left: 20"}, {"Start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << (c.isGuidedMode ? " guided" : ""));
        settings->isGuidedMode = c.isGuidedMode;
        // The automatic start is turned off so that the opening texts stay. A started loop-back
        // replaces the steps with its panel, which the last part of this test looks at.
        ASSERT_NE(start(c.type, 20, &withoutAutoFlags<&createPrepared>), nullptr);
        for (const std::string& text : c.shown) {
            EXPECT_NE(findShownLabel(screen, text), nullptr) << text;
        }
        for (const std::string& text : c.hidden) {
            EXPECT_EQ(findShownLabel(screen, text), nullptr) << text;
        }
    }

    // The loop-back panel: the noise hint in red and a row per tone.
    ASSERT_NE(start(DEVICE_CHECK_MICROPHONE, 20), nullptr);
    engine::Label* noiseHint = findShownLabel(screen, "Noise may affect the test result.");
    ASSERT_NE(noiseHint, nullptr);
    EXPECT_EQ(noiseHint->getTextColor(), (engine::Color4B{255, 0, 0, 255}));
    for (size_t index = 0; index < 4; ++index) {
        // A row joins its number and its label, so the first one reads "1. Tone 1".
        EXPECT_NE(findShownLabel(screen, std::to_string(index + 1) + ". " + toneLabel(index)),
                  nullptr);
    }
    EXPECT_EQ(findShownLabel(screen, loopbackSteps), nullptr);
    // The remaining time is now that of the current tone, no longer the 20 s the screen was opened
    // with.
    EXPECT_NE(findShownLabel(screen, "Time left: 5"), nullptr);
}

TEST_F(SpeakerAndMicViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    // One registration covers all three kinds, which share this screen.
    SpeakerAndMicViewController::registerScreen();
    for (const ENUM_DEVICE_CHECK_INDEX type :
         {DEVICE_CHECK_SPEAKER, DEVICE_CHECK_MICROPHONE, DEVICE_CHECK_EAR_AND_MIC}) {
        SCOPED_TRACE(type);
        const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(type);
        ASSERT_NE(scene.get(), nullptr);
        EXPECT_NE(screenOf<SpeakerAndMicViewController>(scene.get()), nullptr);
    }
}

TEST_F(SpeakerAndMicViewControllerTest, EveryImageOfTheScreenIsShipped) {
    for (const char* image : {HEARD_IMAGE, MISSED_IMAGE, PLAYING_IMAGE, HEADSET_IMAGE}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
