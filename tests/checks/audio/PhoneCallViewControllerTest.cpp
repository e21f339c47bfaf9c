/*
 * Runs the phone call check's screen against a recorded Java side that answers whether calls are
 * possible and logs what the screen asks for. Basic mode takes that answer as the verdict shortly
 * after entry. Advance mode dials on entry and waits for the connect or disconnect event, or waits
 * for a SIM card first. Two time limits take part: the call time while the card is missing and the
 * answer time once a number was dialled. A verdict also switches the call detector off, which the
 * tests read from the Java log.
 */
#include "checks/audio/PhoneCallViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"

namespace {

constexpr const char* DETECTOR = "setPhoneCallDetector";
constexpr const char* IN_PROGRESS_IMAGE = "images/icos/ico_phone_call_in_progress.png";

class PhoneCallViewControllerTest : public CheckScreenFixture {
protected:
    // A check of `seconds` in the given mode; the number and call time are set before entry.
    PhoneCallViewController* start(bool isAdvance, bool isReachable, int seconds,
                                   const std::string& number = "900", int callSeconds = 30) {
        // The answer must be in place before the screen opens, because the screen acts on it
        // during entry: by then it has dialled or has shown the request for a card.
        javaSide.setAnswer("isPhoneCallReachable", "()Z", isReachable);
        return startScreen<PhoneCallViewController>(
            DEVICE_CHECK_CALL, seconds, &PhoneCallViewController::createScene,
            [isAdvance, &number, callSeconds](DeviceCheckObject& prepared) {
                // The number is captured by reference, which holds as long as this runs before the
                // caller's argument goes away.
                prepared.isCallAdvance = isAdvance;
                prepared.phoneNumber = number;
                prepared.callSeconds = callSeconds;
            });
    }
    // Collects the dialled numbers in call order and keeps repeats, so a restart shows up as
    // "900", "900". Calls without a leading text argument are passed over rather than read, since
    // reading the wrong variant type would throw.
    std::vector<std::string> dialled() const {
        std::vector<std::string> numbers;
        for (const java::JavaCall& call : javaSide.getCalls()) {
            if (call.method == "callTheNumber" && !call.arguments.empty() &&
                std::holds_alternative<std::string>(call.arguments.front())) {
                numbers.push_back(std::get<std::string>(call.arguments.front()));
            }
        }
        return numbers;
    }
};

TEST_F(PhoneCallViewControllerTest, BasicModeDecidesShortlyAfterEntry) {
    struct Case {
        bool isReachable;
        ENUM_DEVICE_CHECK_STATE expected;
        const char* reason;
    };
    const Case cases[] = {
        {true, DEVICE_CHECK_STATE_PASSED, "a device that can place calls"},
        {false, DEVICE_CHECK_STATE_FAILED, "no SIM card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The log outlives a single run, so without this the second case would also see the
        // detector calls of the first.
        javaSide.clearCalls();
        ASSERT_NE(start(false, c.isReachable, 20), nullptr);
        EXPECT_EQ(switchCalls(DETECTOR), std::vector<bool>{true});
        // Basic mode holds its verdict back for a moment: still open at 0.2 s, decided by 0.4 s.
        stepFor(0.2);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        stepFor(0.2);
        EXPECT_EQ(check->state, c.expected);
        // The detector goes off together with the verdict, before the next screen shows.
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
        EXPECT_TRUE(dialled().empty());
        step(FRAME);
        EXPECT_TRUE(isNextScreenShown());
    }
}

TEST_F(PhoneCallViewControllerTest, AdvanceCallStartsByItselfAndTheCallEventsDecide) {
    struct Case {
        bool isConnected;
        ENUM_DEVICE_CHECK_STATE expected;
        const char* reason;
    };
    const Case cases[] = {
        {true, DEVICE_CHECK_STATE_PASSED, "the call connects"},
        {false, DEVICE_CHECK_STATE_FAILED, "the call ends without connecting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        javaSide.clearCalls();
        PhoneCallViewController* shown = start(true, true, 20);
        ASSERT_NE(shown, nullptr);
        // The call was placed during entry, with no tap and no frame stepped by the test.
        EXPECT_EQ(dialled(), std::vector<std::string>{"900"});
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_NE(findShownLabel(shown, "Did the call go through?"), nullptr);
        EXPECT_NE(findSprite(shown, IN_PROGRESS_IMAGE), nullptr);

        if (c.isConnected) {
            shown->didPhoneCallConnected();
        } else {
            shown->didPhoneCallDisconnected();
        }

        EXPECT_EQ(check->state, c.expected);
        EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
        step(FRAME);
        EXPECT_TRUE(isNextScreenShown());
    }
}

TEST_F(PhoneCallViewControllerTest, UndialableNumberIsNeverDialledAndTheCheckRunsOut) {
    // Covers an empty number, a foreign character between digits, a plus without digits and a
    // blank between digits.
    for (const char* number : {"", "90;0", "+", "12 34"}) {
        SCOPED_TRACE(number);
        javaSide.clearCalls();
        PhoneCallViewController* shown = start(true, true, 2, number);
        ASSERT_NE(shown, nullptr);
        // A restart is a second chance to dial, so it has to refuse the number as well. It still
        // sets the state to restarted, which the countdown then leaves in place until the check
        // fails.
        shown->tapRestart();
        EXPECT_TRUE(dialled().empty());
        stepFor(2.5);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESTARTED);
        stepFor(1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    }
}

TEST_F(PhoneCallViewControllerTest, InternationalNumberIsDialled) {
    ASSERT_NE(start(true, true, 20, "+4930123"), nullptr);
    EXPECT_EQ(dialled(), std::vector<std::string>{"+4930123"});
}

TEST_F(PhoneCallViewControllerTest, WithoutASimCardTheCallWaitsForTheCard) {
    // The call time of 5 s, not the answer time of 20 s, counts down while the card is missing.
    PhoneCallViewController* shown = start(true, false, 20, "900", 5);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(check->secondsLeft, 5);
    EXPECT_NE(findShownLabel(shown, "Please insert a SIM card."), nullptr);
    stepFor(1.5);
    EXPECT_TRUE(dialled().empty());

    javaSide.setAnswer("isPhoneCallReachable", "()Z", true);
    // The screen asks for the card again by itself, so the new answer is picked up within a second
    // without a tap.
    stepFor(1);

    EXPECT_EQ(dialled(), std::vector<std::string>{"900"});
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    // Dialling starts the answer time in full and drops what was left of the call time.
    EXPECT_EQ(check->secondsLeft, 20);
}

TEST_F(PhoneCallViewControllerTest, WithoutASimCardTheCheckFailsWhenTheCallTimeRunsOut) {
    ASSERT_NE(start(true, false, 20, "900", 2), nullptr);
    stepFor(2.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(PhoneCallViewControllerTest, RestartCallsAgainAndRunsTheAnswerTimeFromTheStart) {
    PhoneCallViewController* shown = start(true, true, 5);
    ASSERT_NE(shown, nullptr);
    // Three whole seconds have passed at 3.5 s, so 2 of the 5 are left.
    stepFor(3.5);
    ASSERT_EQ(check->secondsLeft, 2);
    shown->tapRestart();
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESTARTED);
    EXPECT_EQ(check->secondsLeft, 5);
    EXPECT_EQ(dialled(), (std::vector<std::string>{"900", "900"}));
    // Had the countdown gone on from 2, the check would have failed by now. The full 5 s were set
    // again, so it fails only in the second after them.
    stepFor(5.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESTARTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(PhoneCallViewControllerTest, FinishedCheckIgnoresFurtherVerdicts) {
    PhoneCallViewController* shown = start(true, true, 2);
    ASSERT_NE(shown, nullptr);
    // The connected call settles the check as passed. The opposite event, a restart, a skip and
    // the expired limit must not change that, dial again or switch the detector off twice.
    shown->didPhoneCallConnected();
    shown->didPhoneCallDisconnected();
    shown->tapRestart();
    shown->skipChecking();
    stepFor(5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(dialled(), std::vector<std::string>{"900"});
    EXPECT_EQ(switchCalls(DETECTOR), (std::vector<bool>{true, false}));
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

TEST_F(PhoneCallViewControllerTest, RegisteredScreenIsWhatTheFlowOpens) {
    PhoneCallViewController::registerScreen();
    // The reference keeps the scene alive while the screen is looked up in it.
    const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(DEVICE_CHECK_CALL);
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_NE(screenOf<PhoneCallViewController>(scene.get()), nullptr);
}

TEST_F(PhoneCallViewControllerTest, EveryImageOfTheScreenIsShipped) {
    for (const char* image :
         {IN_PROGRESS_IMAGE, "images/icos/ico_phone_call.png", "images/btns/btn_start_round.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
