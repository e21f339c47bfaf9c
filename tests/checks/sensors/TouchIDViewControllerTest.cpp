/*
 * Exercises the Touch ID screen in its modes: an automatic platform verdict, a finger prompt, a
 * question with pass and fail buttons, and a wait for a verdict file written by a station. The
 * Java side is simulated, with file calls led to a temporary shared folder, fingerprint answers
 * set per test and detector calls recorded. A test sets answers and files first, then starts the
 * screen in a mode, steps time or acts on it, and reads the check's state. Timing matters
 * throughout: countdowns and station reads advance on one-second ticks, so the steps stop
 * deliberately between them.
 */
#include "checks/sensors/TouchIDViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Sprite.h"
#include "tests/support/CheckScreenFixture.h"
#include "widgets/ZyIndicator.h"

namespace {

// The JNI signature of a method that takes one string and returns a string; "()Z" further down
// means no arguments and a boolean result.
constexpr const char* TEXT_TO_TEXT = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* STATION_FILE = "biometric.json";

// These texts tell which phase the screen is in, since the check's state is running in several of
// them alike.
constexpr const char* FINGER = "Unlock with your fingerprint.";
constexpr const char* QUESTION = "Could you enrol a fingerprint?";
constexpr const char* READING = "Reading the station's verdict...";
constexpr const char* AUTOMATIC = "1. Touch ID\n2. The test runs automatically.";

// The request's choice for the check, applied before its screen is made.
struct Mode {
    bool isAdvance = false;
    bool isSemi = false;
    bool isManual = false;
    bool isLinux = false;
    // How long to wait for the station. With 0 the wait is over at once, so the question stands as
    // soon as the screen is started, provided no verdict was found.
    int linuxSeconds = 0;
    // Serves both as the countdown given to startScreen and as the answer time stored in the
    // check.
    int answerSeconds = 20;
    bool isSingleCheck = false;
};

const Mode DEFAULT_MODE{};
// The members not named keep their defaults, so LINUX below has a station wait of 0 and an answer
// time of 20.
const Mode ADVANCE{.isAdvance = true};
const Mode SEMI{.isSemi = true};
const Mode MANUAL{.isManual = true};
const Mode LINUX{.isLinux = true};

using DetectorCall = std::pair<bool, bool>;

class TouchIDViewControllerTest : public CheckScreenFixture {
protected:
    void SetUp() override {
        CheckScreenFixture::SetUp();
        std::filesystem::create_directories(sharedFolder);
        javaSide.setHandler("getSharingFilePath", TEXT_TO_TEXT,
                            [this](std::span<const java::JavaArgument> arguments) {
                                // Only the folder is replaced; the file name still comes from the
                                // screen, so asking for another name would miss the file the tests
                                // write.
                                return java::JavaResult(
                                    (sharedFolder / std::get<std::string>(arguments[0])).string());
                            });
        javaSide.setHandler(
            "readTextFromSharing", TEXT_TO_TEXT,
            [this](std::span<const java::JavaArgument> arguments) {
                // If the file does not exist the stream yields nothing and the answer is an empty
                // string, the same as for an empty file.
                std::ifstream file(sharedFolder / std::get<std::string>(arguments[0]));
                return java::JavaResult(std::string(std::istreambuf_iterator<char>(file), {}));
            });
        // Each test begins with no finger enrolled and none enrollable, and overrides this before
        // starting the screen where it matters.
        setFingerprint(false, false);
    }

    // The two answers steer different modes: enrollable decides the default mode, while enabled
    // decides whether the semi mode asks for a finger or puts the question.
    void setFingerprint(bool isEnrollable, bool isEnabled) {
        javaSide.setAnswer("isTouchIDEnrollable", "()Z", isEnrollable);
        javaSide.setAnswer("isTouchIDEnabled", "()Z", isEnabled);
    }

    // Fresh, with the check in that mode, the recorded calls forgotten first.
    TouchIDViewController* start(const Mode& mode, bool isGuidedMode = true) {
        settings->isGuidedMode = isGuidedMode;
        javaSide.clearCalls();
        return startScreen<TouchIDViewController>(
            DEVICE_CHECK_TOUCH_ID, mode.answerSeconds, &TouchIDViewController::createScene,
            [mode](DeviceCheckObject& prepared) {
                prepared.title = "touchid";
                prepared.isTouchIDAdvance = mode.isAdvance;
                prepared.isTouchIDSemi = mode.isSemi;
                prepared.isManual = mode.isManual;
                prepared.isTouchIDLinux = mode.isLinux;
                prepared.touchIDLinuxSeconds = mode.linuxSeconds;
                prepared.answerSeconds = mode.answerSeconds;
                // This flag lives in a shared singleton, so it is written on each start; otherwise
                // a single check would carry over into the next one.
                DataManager::getInstance()->isSingleCheck = mode.isSingleCheck;
            });
    }

    void writeStationFile(const std::string& text) const {
        // Binary mode keeps line endings exactly as given. The temporary stream is destroyed at
        // the end of the statement, so the file is complete and closed before the screen can read
        // it.
        std::ofstream(sharedFolder / STATION_FILE, std::ios::binary) << text;
    }

    // The on-off and second arguments of every fingerprint detector switch, in order.
    std::vector<DetectorCall> detectorCalls() const {
        std::vector<DetectorCall> calls;
        for (const java::JavaCall& call : javaSide.getCalls()) {
            if (call.method == "setTouchIDDetector" && call.arguments.size() == 2) {
                calls.emplace_back(std::get<bool>(call.arguments[0]),
                                   std::get<bool>(call.arguments[1]));
            }
        }
        return calls;
    }

    // Every finished check leaves the detector off and the platform's semi flag set once.
    void expectStoppedOnce() const {
        // An empty vector has no back(), so this must stop the helper before the next line. It
        // leaves just the helper, not the calling test.
        ASSERT_FALSE(detectorCalls().empty());
        EXPECT_EQ(detectorCalls().back(), DetectorCall(false, false));
        EXPECT_EQ(switchCalls("setTouchIDNotEnrolledForSemi"), std::vector<bool>{true});
    }

    // The spinner of the station wait; the frame's banner has one of its own outside the
    // content layer.
    ZyIndicator* readingSpinner() const {
        // The cast relies on the screen having been started by this class's start, which builds
        // this type.
        auto* screen = static_cast<TouchIDViewController*>(screenUnderTest);
        return test::findIn<ZyIndicator>(screen->contentLayer);
    }

    // One path request is made for each read of the station file, so counting them counts the
    // reads.
    int stationLookUps() const { return countJavaCalls("getSharingFilePath"); }

    const std::filesystem::path sharedFolder = environment.getRoot() / "shared";
};

TEST_F(TouchIDViewControllerTest, DefaultModeGivesThePlatformsVerdictAMomentAfterOpening) {
    for (const bool isEnrollable : {true, false}) {
        SCOPED_TRACE(isEnrollable ? "enrollable" : "not enrollable");
        setFingerprint(isEnrollable, false);
        ASSERT_NE(start(DEFAULT_MODE), nullptr);
        EXPECT_TRUE(isLabelShown(AUTOMATIC));
        // The automatic verdict falls between 0.25 s and 0.35 s, which leaves the screen visible
        // for a moment before it moves on.
        stepFor(0.25);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
        stepFor(0.1);
        EXPECT_EQ(check->state,
                  isEnrollable ? DEVICE_CHECK_STATE_PASSED : DEVICE_CHECK_STATE_FAILED);
        // The default mode does not switch the detector on at all; the single call is the off that
        // comes with the verdict.
        EXPECT_EQ(detectorCalls(), std::vector<DetectorCall>{DetectorCall(false, false)});
        expectStoppedOnce();
        step(FRAME);
        EXPECT_TRUE(isNextScreenShown());
    }
}

TEST_F(TouchIDViewControllerTest, FingerModesAskForAFingerThatDecides) {
    struct Case {
        Mode mode;
        bool isEnrolled;
        bool isAccepted;
        const char* reason;
    };
    // In the advance rows no finger is enrolled and the prompt must still appear. The semi rows
    // need an enrolled finger, because without one that mode puts the question instead.
    const Case cases[] = {
        {ADVANCE, false, true, "advance asks for a finger even with none enrolled"},
        {ADVANCE, false, false, "advance fails when the prompt is cancelled"},
        {SEMI, true, true, "semi with an enrolled finger asks for it"},
        {SEMI, true, false, "semi fails when the prompt is cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        setFingerprint(false, c.isEnrolled);
        ASSERT_NE(start(c.mode), nullptr);
        EXPECT_TRUE(isLabelShown(FINGER));
        // The second argument is false when a finger is asked for, and true when semi mode listens
        // behind its question.
        EXPECT_EQ(detectorCalls(), std::vector<DetectorCall>{DetectorCall(true, false)});
        stepFor(3);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);

        ApplicationDelegate app;
        c.isAccepted ? app.didTouchID() : app.didTouchIDCancelled();
        EXPECT_EQ(check->state,
                  c.isAccepted ? DEVICE_CHECK_STATE_PASSED : DEVICE_CHECK_STATE_FAILED);
        expectStoppedOnce();
    }
}

TEST_F(TouchIDViewControllerTest, SemiWithoutAFingerAsksTheQuestionAndStillTakesOne) {
    ASSERT_NE(start(SEMI), nullptr);
    EXPECT_TRUE(isLabelShown(QUESTION));
    EXPECT_EQ(detectorCalls(), std::vector<DetectorCall>{DetectorCall(true, true)});
    EXPECT_NE(shownButtonDrawn(GUIDED_PASS_IMAGE), nullptr);
    EXPECT_NE(shownButtonDrawn(GUIDED_FAIL_IMAGE), nullptr);
    // The manual question offers a way to the settings, the semi question does not.
    EXPECT_FALSE(isLabelShown("Setting"));

    stepFor(2);
    // The question is on screen, yet the detector is on, so a finger can still give the verdict in
    // place of a tap.
    ApplicationDelegate().didTouchID();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    expectStoppedOnce();
}

TEST_F(TouchIDViewControllerTest, EveryQuestionCanBePassedAndFailedInEitherLayout) {
    struct Case {
        Mode mode;
        bool isGuidedMode;
        bool isPassTapped;
        const char* reason;
    };
    // None of these rows steps time before the tap, so the question has to be present right after
    // start. That includes the station rows, whose wait is 0 and whose file does not exist.
    const Case cases[] = {
        {MANUAL, false, true, "manual, bottom bar: the pass tap area"},
        {MANUAL, false, false, "manual, bottom bar: the fail tap area"},
        {SEMI, false, true, "semi without a finger, bottom bar"},
        {LINUX, false, true, "station wait over at once, bottom bar"},
        {MANUAL, true, true, "manual, guided"},
        {LINUX, true, false, "station wait over at once, guided"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ASSERT_NE(start(c.mode, c.isGuidedMode), nullptr);
        EXPECT_TRUE(isLabelShown(QUESTION));
        engine::Node* button = nullptr;
        if (c.isGuidedMode) {
            button = shownButtonDrawn(c.isPassTapped ? GUIDED_PASS_IMAGE : GUIDED_FAIL_IMAGE);
        } else {
            button = buttonLabelled(screenUnderTest, c.isPassTapped ? "Passed" : "Failed");
            EXPECT_TRUE(isLabelShown("Restart"));
            EXPECT_TRUE(isLabelShown("Pause 20"));
        }
        ASSERT_NE(button, nullptr);
        tapNode(button);
        EXPECT_EQ(check->state,
                  c.isPassTapped ? DEVICE_CHECK_STATE_PASSED : DEVICE_CHECK_STATE_FAILED);
        expectStoppedOnce();
    }
}

TEST_F(TouchIDViewControllerTest, OnlyAQuestionOffersThePassTapArea) {
    for (const Mode& mode : {DEFAULT_MODE, ADVANCE}) {
        for (const bool isGuidedMode : {true, false}) {
            SCOPED_TRACE(isGuidedMode ? "guided" : "bottom bar");
            ASSERT_NE(start(mode, isGuidedMode), nullptr);
            EXPECT_FALSE(isLabelShown("Passed"));
            EXPECT_EQ(shownButtonDrawn(GUIDED_PASS_IMAGE), nullptr);
        }
    }
}

TEST_F(TouchIDViewControllerTest, ButtonsWhileAFingerIsAwaitedSkipFailAndRestart) {
    // The guided fail picture means skip while a finger is awaited, although the same picture
    // fails the check when a question is shown. In the bottom bar "Failed" fails in both
    // situations.
    const VerdictButton cases[] = {
        {true, nullptr, GUIDED_FAIL_IMAGE, DEVICE_CHECK_STATE_SKIPPED},
        {false, "Failed", nullptr, DEVICE_CHECK_STATE_FAILED},
        {false, "Restart", nullptr, DEVICE_CHECK_STATE_RUNNING},
    };
    for (const VerdictButton& c : cases) {
        SCOPED_TRACE(c.label ? c.label : c.image);
        ASSERT_NE(start(ADVANCE, c.isGuidedMode), nullptr);
        stepFor(3);
        engine::Node* button = shownButtonOf(screenUnderTest, c);
        ASSERT_NE(button, nullptr);
        tapNode(button);
        EXPECT_EQ(check->state, c.state);
        if (c.state == DEVICE_CHECK_STATE_RUNNING) {
            // The restart asks for the finger again with the full time.
            EXPECT_EQ(detectorCalls(), (std::vector<DetectorCall>{{true, false}, {true, false}}));
            EXPECT_EQ(check->secondsLeft, 20);
        } else {
            expectStoppedOnce();
        }
    }
}

TEST_F(TouchIDViewControllerTest, CountdownFromTheAnswerTimeFailsAtZero) {
    Mode mode = ADVANCE;
    mode.answerSeconds = 3;
    ASSERT_NE(start(mode), nullptr);
    // From 3 the ticks show 2, 1 and 0, so at 3.5 s the label reads 0 and the check still runs.
    // The tick at 4 s fails it.
    stepFor(3.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    EXPECT_TRUE(isLabelShown("Time left: 0"));
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    expectStoppedOnce();
}

TEST_F(TouchIDViewControllerTest, FinishedCheckIgnoresLaterVerdictsPausesAndTheDelayedOne) {
    // With an enrollable finger the delayed automatic verdict would be a pass, so a check that
    // stays failed shows that the delayed verdict was dropped.
    setFingerprint(true, false);
    TouchIDViewController* shown = start(DEFAULT_MODE, false);
    ASSERT_NE(shown, nullptr);
    shown->didTouchIDCancelled();
    shown->didTouchID();
    shown->pauseChecking();
    shown->skipChecking();
    // Runs well past the moment of about 0.3 s at which the automatic verdict would have come.
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    expectStoppedOnce();
}

TEST_F(TouchIDViewControllerTest, SettingsButtonAndAFingerEnrolledThereOnReturnPass) {
    // The return to the foreground acts on the check when the Java side reports that the app had
    // been stopped.
    javaSide.setAnswer("isApplicationStopped", "()Z", true);
    TouchIDViewController* shown = start(MANUAL);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(tapButton("Setting"));
    EXPECT_EQ(countJavaCalls("goToSettingTouchID"), 1);
    ApplicationDelegate app;
    app.didTouchIDNotEnrolled();
    EXPECT_TRUE(check->isTouchIDNotEnrolled);

    // The new finger must be in place before the app comes back, because the verdict is already
    // expected when the foreground call returns.
    setFingerprint(false, true);
    app.applicationWillEnterForeground();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_FALSE(check->isTouchIDNotEnrolled);
}

TEST_F(TouchIDViewControllerTest, ReturnFromAStoppedAppStartsTheModeAgain) {
    for (const bool isStopped : {true, false}) {
        SCOPED_TRACE(isStopped ? "stopped" : "not stopped");
        javaSide.setAnswer("isApplicationStopped", "()Z", isStopped);
        ASSERT_NE(start(SEMI), nullptr);
        stepFor(5);
        ApplicationDelegate().applicationWillEnterForeground();
        // Long enough for a delayed action to show and too short for another tick. A stopped app
        // is therefore back at 20, while one that was not stopped keeps the 15 left after 5 s.
        stepFor(0.35);
        EXPECT_EQ(check->secondsLeft, isStopped ? 20 : 15);
        // The mode's new start switches the detector on again, giving two calls; an ignored return
        // leaves the first one alone.
        EXPECT_EQ(detectorCalls().size(), isStopped ? 2u : 1u);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    }
}

TEST_F(TouchIDViewControllerTest, StationFileGivesAVerdictOnlyWhenItIsAnObjectWithAText) {
    // ASKED means that the file gave no verdict and the screen put its question instead.
    enum class Outcome { PASS, FAIL, ASKED };
    struct Case {
        bool isWritten;
        std::string text;
        Outcome outcome;
        const char* reason;
    };
    const Case cases[] = {
        {true, R"({"touchid":"passed"})", Outcome::PASS, "the pass"},
        {true, "{\"touchid\" : \"passed\"}\r\n", Outcome::PASS, "blanks around it"},
        {true, R"({"touchid":"failed"})", Outcome::FAIL, "any other text fails"},
        {true, R"({"touchid":"PASSED"})", Outcome::FAIL, "the pass is case-sensitive"},
        {true, std::string("{\"touchid\":\"passed\\u0000\"}"), Outcome::FAIL,
         "a text longer than the pass"},
        {true, R"({"touchid":""})", Outcome::ASKED, "an empty verdict ends the wait"},
        {false, "", Outcome::ASKED, "no file"},
        {true, "", Outcome::ASKED, "an empty file"},
        {true, "passed", Outcome::ASKED, "not JSON"},
        {true, R"({"touchid":"passed"} {})", Outcome::ASKED, "more after the object"},
        {true, R"({"touchid":"passed",})", Outcome::ASKED, "a trailing comma"},
        {true, R"({"touchid":"passed")", Outcome::ASKED, "cut short"},
        {true, R"(["passed"])", Outcome::ASKED, "an array"},
        {true, R"("passed")", Outcome::ASKED, "a bare text"},
        {true, R"({"touch_id":"passed"})", Outcome::ASKED, "no touchid member"},
        {true, R"({"touchid":true})", Outcome::ASKED, "a bool"},
        {true, R"({"touchid":1})", Outcome::ASKED, "a number"},
        {true, R"({"touchid":null})", Outcome::ASKED, "null"},
        {true, R"({"touchid":["passed"]})", Outcome::ASKED, "a list"},
        {true, std::string(200000, '['), Outcome::ASKED, "nested too deep for a stack"},
        {true, R"({"touchid":"passed"})" + std::string(64 * 1024, ' '), Outcome::ASKED,
         "larger than a station's verdict, though it would pass"},
        {true, R"({"touchid":"passed"})" + std::string(64 * 1024 - 20, ' '), Outcome::PASS,
         "as large as a verdict may be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Clears the previous row's file, so that the row without one really finds none. Removing
        // a file that is not there is no error.
        std::filesystem::remove(sharedFolder / STATION_FILE);
        if (c.isWritten) {
            writeStationFile(c.text);
        }
        ASSERT_NE(start(LINUX), nullptr);
        stepFor(0.25);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
        // The question appears at once when there is no verdict. A verdict that was found keeps it
        // away, even though the state changes only a moment later.
        EXPECT_EQ(isLabelShown(QUESTION), c.outcome == Outcome::ASKED);
        stepFor(0.1);
        switch (c.outcome) {
            case Outcome::PASS:
                EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
                break;
            case Outcome::FAIL:
                EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
                break;
            case Outcome::ASKED:
                EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
                EXPECT_EQ(check->secondsLeft, 20);
                break;
        }
    }
}

TEST_F(TouchIDViewControllerTest, StationWaitReadsEachTickAndEndsByItsTimeOutInEitherLayout) {
    Mode mode = LINUX;
    mode.linuxSeconds = 10;
    mode.answerSeconds = 5;
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "bottom bar");
        ASSERT_NE(start(mode, isGuidedMode), nullptr);
        EXPECT_TRUE(isLabelShown(READING));
        ZyIndicator* spinner = readingSpinner();
        EXPECT_EQ(spinner != nullptr && spinner->isVisibleOnStage(), isGuidedMode);
        // The first read happens on opening, before any tick.
        EXPECT_EQ(stationLookUps(), 1);

        stepFor(1.05);
        EXPECT_TRUE(isLabelShown(isGuidedMode ? "Time left: 9" : "Pause 9"));
        // Now at 10.55 s: the read on opening and the ten ticks make 11, and the count has reached
        // zero with the wait still on.
        stepFor(9.5);
        EXPECT_EQ(stationLookUps(), 11);
        EXPECT_TRUE(isLabelShown(READING));

        // The tick at 11 s ends the wait without another read, and the countdown starts over from
        // the answer time of 5.
        stepFor(0.5);
        EXPECT_TRUE(isLabelShown(QUESTION));
        EXPECT_EQ(check->secondsLeft, 5);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
        if (spinner) {
            EXPECT_FALSE(spinner->isVisibleOnStage());
        }
        // About 5.5 s into the question its count stands at zero; the next tick, 6 s after the
        // question began, fails the check.
        stepFor(5.5);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
        stepFor(0.5);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
        EXPECT_EQ(stationLookUps(), 11);
    }
}

TEST_F(TouchIDViewControllerTest, StationVerdictWrittenDuringTheWaitCountsAtTheNextTick) {
    struct Case {
        const char* text;
        // Running: the question, since the empty verdict ended the wait.
        ENUM_DEVICE_CHECK_STATE state;
    };
    const Case cases[] = {
        {R"({"touchid":"passed"})", DEVICE_CHECK_STATE_PASSED},
        {R"({"touchid":"no finger"})", DEVICE_CHECK_STATE_FAILED},
        {R"({"touchid":""})", DEVICE_CHECK_STATE_RUNNING},
    };
    Mode mode = LINUX;
    mode.linuxSeconds = 10;
    for (const bool isGuidedMode : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(isGuidedMode ? "guided " : "bottom bar ") + c.text);
            // A file left by the previous case would be read on opening and settle the check
            // before the test writes its own.
            std::filesystem::remove(sharedFolder / STATION_FILE);
            ASSERT_NE(start(mode, isGuidedMode), nullptr);
            // Stops between the ticks at 2 s and 3 s, so the file is written when no read is due.
            // The state must hold until the step to 3.1 s passes the next tick.
            stepFor(2.5);
            writeStationFile(c.text);
            EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
            stepFor(0.6);
            EXPECT_EQ(check->state, c.state);
            if (c.state == DEVICE_CHECK_STATE_RUNNING) {
                EXPECT_TRUE(isLabelShown(QUESTION));
            }
        }
    }
}

TEST_F(TouchIDViewControllerTest, PauseHoldsTheStationWait) {
    Mode mode = LINUX;
    mode.linuxSeconds = 5;
    ASSERT_NE(start(mode, false), nullptr);
    stepFor(1.05);
    // The button's label contains the seconds left, so finding it also confirms that one tick has
    // gone by.
    ASSERT_TRUE(tapButton("Pause 4"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    stepFor(10);
    EXPECT_EQ(check->secondsLeft, 4);
    // One read on opening and one at the first tick; the ten paused seconds add none.
    EXPECT_EQ(stationLookUps(), 2);

    ASSERT_TRUE(tapButton("Pause 4"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    // Four ticks after resuming bring the count from 4 to 0 with the wait still on, and the fifth
    // ends it. The state is then running rather than resumed, because the question starts afresh.
    stepFor(4.5);
    EXPECT_TRUE(isLabelShown(READING));
    stepFor(0.6);
    EXPECT_TRUE(isLabelShown(QUESTION));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
}

TEST_F(TouchIDViewControllerTest, RestartAfterTheStationWaitAsksTheQuestionAgain) {
    ASSERT_NE(start(LINUX, false), nullptr);
    EXPECT_TRUE(isLabelShown(QUESTION));
    stepFor(3);
    // This verdict arrives after the wait has ended. The restart goes back to the question and not
    // to the wait, so the file stays unread and the look-ups remain at 1.
    writeStationFile(R"({"touchid":"passed"})");
    ASSERT_TRUE(tapButton("Restart"));
    stepFor(1);
    EXPECT_TRUE(isLabelShown(QUESTION));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    EXPECT_EQ(check->secondsLeft, 19);
    EXPECT_EQ(stationLookUps(), 1);
}

TEST_F(TouchIDViewControllerTest, SingleCheckFromTheDashboardAsksWithoutReadingTheStation) {
    // The file would pass the check if it were read, so a running check with no look-ups shows
    // that the station was left out.
    writeStationFile(R"({"touchid":"passed"})");
    Mode mode = LINUX;
    mode.linuxSeconds = 10;
    mode.isSingleCheck = true;
    ASSERT_NE(start(mode), nullptr);
    stepFor(2);
    EXPECT_TRUE(isLabelShown(QUESTION));
    EXPECT_TRUE(isLabelShown("Setting"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    // The countdown runs from the answer time of 20, not from the station wait of 10.
    EXPECT_EQ(check->secondsLeft, 18);
    EXPECT_EQ(stationLookUps(), 0);
}

TEST_F(TouchIDViewControllerTest, RegisteredScreenIsWhatTheFlowOpensAndItsImagesShip) {
    // Registration comes first, because the flow is then asked for a screen by check type alone.
    TouchIDViewController::registerScreen();
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_TOUCH_ID);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<TouchIDViewController>(scene.get()), nullptr);
    for (const char* image :
         {"images/icos/ico_touch_id_in_progress.png", "images/btns/btn_go_to_setting.png",
          "images/icos/ico_touch_id2.png", "images/btns/btn_restart_round.png",
          "images/btns/btn_pass_round.png", GUIDED_PASS_IMAGE}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
