/*
 * Drives the shake screen in its two kinds, motion and accelerometer, which differ in the number
 * handed to the Java shake detector. Starting a screen clears the recorded Java calls and then
 * switches the detector on; a verdict switches the same number off again. The tests reach that
 * verdict by a shake, the countdown or the skip button and compare the recorded pairs with the
 * check's state. The rest checks where the message and icon sit, how the icon moves over time and
 * which screen the flow opens.
 */
#include "checks/sensors/ShakeViewController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

#include "core/ApplicationDelegate.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"

namespace {

constexpr const char* ICON_IMAGE = "images/icos/ico_shake_the_phone.png";

using Switch = std::pair<bool, int32_t>;

// Each kind of the screen with the shake detection it switches.
struct Kind {
    ENUM_DEVICE_CHECK_INDEX type;
    // Passed as the second argument when switching on and again when switching off, so both calls
    // must carry the same number.
    int32_t detector;
    const char* name;
};
const Kind KINDS[] = {
    {DEVICE_CHECK_MOTION, 1, "motion"},
    {DEVICE_CHECK_ACCELEROMETER, 2, "accelerometer"},
};

class ShakeViewControllerTest : public CheckScreenFixture {
protected:
    ShakeViewController* start(ENUM_DEVICE_CHECK_INDEX type, int seconds) {
        // Clearing comes before the screen is built, because the screen switches its detector on
        // while starting and that call has to be recorded.
        javaSide.clearCalls();
        return startScreen<ShakeViewController>(type, seconds, &ShakeViewController::createScene);
    }
    // Keeps the calls in the order they were made, each with its on-off flag and detector number,
    // so that a wrong number is noticed as well as a missing call.
    std::vector<Switch> detectorCalls() const {
        std::vector<Switch> calls;
        for (const java::JavaCall& call : javaSide.getCalls()) {
            // The count is tested before the arguments are read. std::get throws if an argument
            // holds another type, so a changed Java signature makes the test fail.
            if (call.method == "setShakeDetector" && call.arguments.size() == 2) {
                calls.emplace_back(std::get<bool>(call.arguments[0]),
                                   std::get<int32_t>(call.arguments[1]));
            }
        }
        return calls;
    }
};

TEST_F(ShakeViewControllerTest, ShakeOfAnyKindPassesEitherCheck) {
    for (const Kind& kind : KINDS) {
        // The kind of the event need not match the kind of the screen: event kind 2 also passes
        // the motion check, which switched on detector 1.
        for (const int eventKind : {1, 2}) {
            SCOPED_TRACE(testing::Message() << kind.name << ", event kind " << eventKind);
            ASSERT_NE(start(kind.type, 20), nullptr);
            EXPECT_EQ(detectorCalls(), std::vector<Switch>{Switch(true, kind.detector)});
            stepFor(3);

            // Through the application delegate, which hands it to the current screen.
            ApplicationDelegate app;
            app.didShakeThePhone(eventKind);

            EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
            EXPECT_EQ(detectorCalls(), (std::vector<Switch>{Switch(true, kind.detector),
                                                            Switch(false, kind.detector)}));
            step(FRAME);
            EXPECT_TRUE(isNextScreenShown());
        }
    }
}

TEST_F(ShakeViewControllerTest, ShakeWhilePausedPassesAndFurtherVerdictsAreIgnored) {
    ShakeViewController* shown = start(DEVICE_CHECK_MOTION, 20);
    ASSERT_NE(shown, nullptr);
    shown->pauseChecking();
    ASSERT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);

    // A paused check still accepts the shake. The second shake, the skip and the failure that
    // follow all meet a check that has already passed.
    shown->didShakeThePhone(1);
    shown->didShakeThePhone(2);
    shown->skipChecking();
    shown->failChecking();
    stepFor(25);

    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    // Pausing leaves the detector alone: the list holds the on from the start and the off from the
    // pass, with nothing between.
    EXPECT_EQ(detectorCalls(), (std::vector<Switch>{Switch(true, 1), Switch(false, 1)}));
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);
}

TEST_F(ShakeViewControllerTest, NoShakeFailsAtTheCountdownsEnd) {
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        ASSERT_NE(start(kind.type, 2), nullptr);
        // Halfway between two ticks, where the count of 2 has reached zero without failing yet.
        // The tick at 3 s brings the failure, seen at 3.5 s.
        stepFor(2.5);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        stepFor(1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
        EXPECT_EQ(detectorCalls(),
                  (std::vector<Switch>{Switch(true, kind.detector), Switch(false, kind.detector)}));
    }
}

TEST_F(ShakeViewControllerTest, SkipButtonOfEitherLayoutSkips) {
    for (const bool isGuidedMode : {true, false}) {
        SCOPED_TRACE(isGuidedMode ? "guided" : "not guided");
        settings->isGuidedMode = isGuidedMode;
        // The accelerometer kind is used here, hence detector number 2 in the expected calls.
        ShakeViewController* shown = start(DEVICE_CHECK_ACCELEROMETER, 20);
        ASSERT_NE(shown, nullptr);
        engine::Node* skip = skipButton(shown, isGuidedMode);
        ASSERT_NE(skip, nullptr);

        tapNode(skip);

        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
        EXPECT_EQ(detectorCalls(), (std::vector<Switch>{Switch(true, 2), Switch(false, 2)}));
    }
}

TEST_F(ShakeViewControllerTest, MessageIsCentredInItsOwnBoxOutsideTheGuidedLayout) {
    // Set before start, since the message has this place only in the layout built without guided
    // mode.
    settings->isGuidedMode = false;
    ShakeViewController* shown = start(DEVICE_CHECK_MOTION, 20);
    ASSERT_NE(shown, nullptr);
    engine::Label* message = findShownLabel(shown, "Shake the phone.");
    ASSERT_NE(message, nullptr);
    const engine::Vec2 centre = worldCentre(message);
    EXPECT_NEAR(centre.x, 320, 0.5f);
    EXPECT_NEAR(centre.y, 284.5f, 0.5f);
    EXPECT_EQ(message->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

TEST_F(ShakeViewControllerTest, IconRocksAndReturnsToItsStartAngleEachCycle) {
    // A countdown of 60 leaves ample room for the 10 s of animation watched below, so no verdict
    // interferes.
    ShakeViewController* shown = start(DEVICE_CHECK_MOTION, 60);
    ASSERT_NE(shown, nullptr);
    engine::Sprite* icon = findSprite(shown, ICON_IMAGE);
    ASSERT_NE(icon, nullptr);
    const engine::Vec2 centre = worldCentre(icon);
    EXPECT_NEAR(centre.x, 320, 0.5f);
    EXPECT_NEAR(centre.y, 543, 0.5f);

    struct Moment {
        // Seconds since the screen started, not since the previous moment.
        double at;
        float rotation;
        const char* reason;
    };
    // One cycle is ten turns of 0.2 s and a 3 s rest: 5 s.
    const Moment moments[] = {
        {0.2, -15, "after the first turn"},
        {0.4, 0, "after the second turn"},
        {0.6, 15, "after the third turn"},
        {2.0, 0, "at the end of the turns"},
        {4.5, 0, "resting"},
        {5.2, -15, "after the first turn of the second cycle"},
        {10.0, 0, "after two whole cycles"},
    };
    // The table holds absolute times while stepFor takes a duration, so each round steps just the
    // difference: from 2.0 to 4.5 it runs 2.5 s. The moments must therefore stay in ascending
    // order. The row at 5.2 is 0.2 s into the second cycle and expects the same angle as 0.2,
    // which shows that no rotation is carried over.
    double now = 0;
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.reason);
        stepFor(moment.at - now);
        now = moment.at;
        EXPECT_NEAR(icon->getRotation(), moment.rotation, 0.5f);
    }
}

TEST_F(ShakeViewControllerTest, RegisteredScreenIsWhatTheFlowOpensForBothKinds) {
    // One registration has to serve both kinds, so it is made once, outside the loop.
    ShakeViewController::registerScreen();
    for (const Kind& kind : KINDS) {
        SCOPED_TRACE(kind.name);
        // Held by reference counting for as long as the screen inside it is being inspected.
        const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(kind.type);
        ASSERT_NE(scene.get(), nullptr);
        EXPECT_NE(screenOf<ShakeViewController>(scene.get()), nullptr);
    }
}

TEST_F(ShakeViewControllerTest, EveryImageOfTheScreenIsShipped) {
    EXPECT_TRUE(isAsset(ICON_IMAGE));
}

}  // namespace
