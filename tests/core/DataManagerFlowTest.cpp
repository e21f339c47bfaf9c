#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/DataManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "tests/core/DataManagerFixture.h"

namespace {

// createFakeScreen and getShownCheck must agree on this tag, since the tag is how the check is
// found again in the running scene.
constexpr int SCREEN_TAG = 1;
constexpr float FRAME = 1.0f / 60;

// The checks that fake screens were made for, in order.
std::vector<DeviceCheckObject*> madeScreens;

// A scene whose screen (the child with tag 1) remembers its check.
engine::Scene* createFakeScreen(DeviceCheckObject* check) {
    engine::Scene* scene = engine::Scene::create();
    engine::Node* screen = engine::Node::create();
    // User data has no type, so the cast back in getShownCheck holds just as long as a
    // DeviceCheckObject is what gets stored here.
    screen->setUserData(check);
    scene->addChild(screen, 0, SCREEN_TAG);
    // The check is noted when the factory runs, before the scene is on stage, so a screen that is
    // made and then dropped still counts.
    madeScreens.push_back(check);
    return scene;
}

// A screen whose set-up fails.
engine::Scene* failToCreateScreen(DeviceCheckObject*) {
    // The kind counts as registered and still yields no scene, which is a different way to lack a
    // screen than having no factory.
    return nullptr;
}

// Keeps a main scene at the bottom of the director's stack, so a scene count of 1 means the test
// is back at the main screen and every pushed screen adds one.
class DataManagerFlowTest : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        // The record is global and outlives a test, so entries left by an earlier test in the same
        // process would spoil the comparisons.
        madeScreens.clear();
        mainScene = engine::Scene::create();
        director->runWithScene(mainScene);
        // One frame runs here so that the main scene is in place before a test pushes anything
        // over it.
        director->step(FRAME);
    }

    // The check of the running scene's screen; null for the main scene or no scene.
    DeviceCheckObject* getShownCheck() const {
        engine::Scene* scene = director->getRunningScene();
        // The main scene has no child with the tag, so it gives null just as an absent scene does;
        // a test that must tell the two apart compares getRunningScene itself.
        engine::Node* screen = scene ? scene->getChildByTag(SCREEN_TAG) : nullptr;
        return screen ? static_cast<DeviceCheckObject*>(screen->getUserData()) : nullptr;
    }

    // The fatal assertion leaves this helper alone and not the calling test, which would go on
    // with the remaining kinds unregistered.
    void registerFakeScreens(std::initializer_list<ENUM_DEVICE_CHECK_INDEX> types) {
        for (const ENUM_DEVICE_CHECK_INDEX type : types) {
            ASSERT_TRUE(dataManager->registerDeviceCheckScene(type, createFakeScreen));
        }
    }

    engine::Scene* mainScene = nullptr;
};

// The list is start 0, Bluetooth 1, Wi-Fi 2, speaker 3 and marker 4. Bluetooth and speaker need
// the user and get screens, the start check is passed over because the automatic test runs, and
// Wi-Fi is settled from the Java answer.
TEST_F(DataManagerFlowTest, GuidedTestOpensEachScreenInTurnAndEndsAtTheMarker) {
    registerFakeScreens({DEVICE_CHECK_BLUETOOTH, DEVICE_CHECK_SPEAKER, DEVICE_CHECK_COMPLETE});
    answer("isWifiReachable", true);
    CheckList checks;
    addCheck(checks, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID);
    DeviceCheckObject* bluetooth = addCheck(checks, DEVICE_CHECK_BLUETOOTH);
    DeviceCheckObject* wifi = addCheck(checks, DEVICE_CHECK_WIFI);
    DeviceCheckObject* speaker = addCheck(checks, DEVICE_CHECK_SPEAKER);
    DeviceCheckObject* complete = addCheck(checks, DEVICE_CHECK_COMPLETE);
    dataManager->setDeviceChecks(checks);
    dataManager->isAutoTestRunning = true;

    dataManager->pushNextScene(0, nullptr);
    EXPECT_EQ(director->getRunningScene(), mainScene);
    director->step(FRAME);
    EXPECT_EQ(getShownCheck(), bluetooth);

    bluetooth->state = DEVICE_CHECK_STATE_FAILED;
    // The walk goes on at index 2, passes Wi-Fi without a screen and stops at the speaker. Earlier
    // screens stay on the stack, so the count becomes 3: main, Bluetooth and speaker.
    dataManager->pushNextScene(0, nullptr);
    director->step(FRAME);
    EXPECT_EQ(getShownCheck(), speaker);
    EXPECT_EQ(wifi->resultText, RESULT_TEXT_AUTO_PASSED);
    EXPECT_EQ(director->getSceneCount(), 3u);

    speaker->state = DEVICE_CHECK_STATE_PASSED;
    dataManager->pushNextScene(0, nullptr);
    director->step(FRAME);
    // Reaching the marker drops both screens in one go and writes the verdict into the marker
    // check.
    EXPECT_EQ(director->getRunningScene(), mainScene);
    EXPECT_EQ(director->getSceneCount(), 1u);
    EXPECT_EQ(complete->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(complete->resultText, RESULT_TEXT_FINISHED);
    // A running test ends at the marker without making its screen.
    EXPECT_EQ(madeScreens, (std::vector<DeviceCheckObject*>{bluetooth, speaker}));
}

// No automatic test runs here, so the start check gets its screen instead of being passed over,
// and the completion check is shown like the others. It stays untested because the marker's
// verdict belongs to a running automatic test.
TEST_F(DataManagerFlowTest, SequenceModeShowsTheStartCheckAndTheCompletionScreen) {
    settings->isSequenceMode = true;
    registerFakeScreens({DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID, DEVICE_CHECK_COMPLETE});
    CheckList checks;
    DeviceCheckObject* start = addCheck(checks, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID);
    DeviceCheckObject* complete = addCheck(checks, DEVICE_CHECK_COMPLETE);
    dataManager->setSequenceDeviceChecks(checks);

    dataManager->pushNextScene(0, nullptr);
    director->step(FRAME);
    EXPECT_EQ(getShownCheck(), start);
    dataManager->pushNextScene(0, nullptr);
    director->step(FRAME);
    EXPECT_EQ(getShownCheck(), complete);
    EXPECT_EQ(director->getSceneCount(), 3u);
    EXPECT_EQ(complete->state, DEVICE_CHECK_STATE_UNTESTED);
}

// In these four modes a hand-over closes the screen instead of opening the next one, even though a
// further check with a registered screen is waiting in the list.
TEST_F(DataManagerFlowTest, InlineTestAndSingleCheckReturnToTheMainScreen) {
    struct Case {
        const char* reason;
        bool isGuidedMode;
        bool isAutoTestRunning;
        bool isSingleCheck;
    };
    const Case cases[] = {
        {"inline automatic test", false, true, false},
        {"single check in guided mode", true, false, true},
        {"single check during a guided test", true, true, true},
        {"single check without guided mode", false, false, true},
    };
    registerFakeScreens({DEVICE_CHECK_LCD, DEVICE_CHECK_DIGITIZER});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        madeScreens.clear();
        CheckList checks;
        DeviceCheckObject* lcd = addCheck(checks, DEVICE_CHECK_LCD);
        addCheck(checks, DEVICE_CHECK_DIGITIZER);
        dataManager->setDeviceChecks(checks);
        dataManager->pushToScene(lcd);
        director->step(FRAME);
        ASSERT_EQ(getShownCheck(), lcd);
        settings->isGuidedMode = c.isGuidedMode;
        dataManager->isAutoTestRunning = c.isAutoTestRunning;
        dataManager->isSingleCheck = c.isSingleCheck;
        // Points at the digitizer check, so a hand-over that wrongly walked on would open its
        // screen and move the index to 2.
        dataManager->nextCheckIndex = 1;

        // Outside the guided run the argument makes no difference: null and the current check both
        // lead back to the main scene.
        for (DeviceCheckObject* given : {static_cast<DeviceCheckObject*>(nullptr), lcd}) {
            dataManager->pushNextScene(0, given);
            director->step(FRAME);
            EXPECT_EQ(director->getRunningScene(), mainScene);
            EXPECT_EQ(director->getSceneCount(), 1u);
            // The hand-over has just closed the screen, so a new one is put up for the next
            // argument to close.
            director->pushScene(createFakeScreen(lcd));
            director->step(FRAME);
        }
        // The last pass of the inner loop leaves its screen up, and the next case has to begin at
        // the main scene.
        director->popToRootScene();
        director->step(FRAME);
        EXPECT_EQ(dataManager->nextCheckIndex, 1);
        // One screen comes from pushToScene and two from the direct factory calls above; a fourth
        // would mean that the hand-over made one.
        EXPECT_EQ(madeScreens.size(), 3u);
    }
}

// Closing is not a verdict: the running check goes back to untested, and the run does not open the
// LCD screen, although the automatic test flag is still set.
TEST_F(DataManagerFlowTest, ClosedScreenPutsItsCheckBackAndReturns) {
    registerFakeScreens({DEVICE_CHECK_DIGITIZER, DEVICE_CHECK_LCD});
    CheckList checks;
    addCheck(checks, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID);
    DeviceCheckObject* digitizer = addCheck(checks, DEVICE_CHECK_DIGITIZER);
    addCheck(checks, DEVICE_CHECK_LCD);
    dataManager->setDeviceChecks(checks);
    dataManager->isAutoTestRunning = true;
    dataManager->pushNextScene(0, nullptr);
    director->step(FRAME);
    ASSERT_EQ(getShownCheck(), digitizer);

    digitizer->state = DEVICE_CHECK_STATE_RUNNING;
    digitizer->isClosed = true;
    dataManager->pushNextScene(0, nullptr);
    director->step(FRAME);
    EXPECT_EQ(digitizer->state, DEVICE_CHECK_STATE_UNTESTED);
    EXPECT_EQ(director->getRunningScene(), mainScene);
    // The index was moved to 2 when the digitizer was opened, and closing does not move it back.
    EXPECT_EQ(dataManager->nextCheckIndex, 2);
    EXPECT_EQ(madeScreens.size(), 1u);
}

// The current check is the one just before nextCheckIndex. Any argument but null asks for that
// check again, so the index must already have been moved past it.
TEST_F(DataManagerFlowTest, AnyCheckArgumentShowsTheCurrentCheckAgain) {
    registerFakeScreens({DEVICE_CHECK_LCD, DEVICE_CHECK_CAMERA});
    CheckList checks;
    addCheck(checks, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID);
    addCheck(checks, DEVICE_CHECK_LCD);
    DeviceCheckObject* camera = addCheck(checks, DEVICE_CHECK_CAMERA);
    dataManager->setDeviceChecks(checks);
    dataManager->isAutoTestRunning = true;
    dataManager->nextCheckIndex = 2;

    // This call moves the index from 2 to 3, which makes the camera at index 2 the current check
    // for the hand-overs below.
    DeviceCheckObject* next = dataManager->getNextDeviceCheckObject(dataManager->getDeviceChecks());
    ASSERT_EQ(next, camera);
    dataManager->pushNextScene(0, next);
    director->step(FRAME);
    EXPECT_EQ(getShownCheck(), camera);
    // Only null matters: another check still shows the current one.
    dataManager->pushNextScene(0, checks[1]);
    director->step(FRAME);
    EXPECT_EQ(getShownCheck(), camera);
    // The repeated screen is pushed on top of the first one: main, camera, camera.
    EXPECT_EQ(director->getSceneCount(), 3u);
    EXPECT_EQ(dataManager->nextCheckIndex, 3);
}

// Camera has a factory that fails and glass has no factory at all; both are passed over without a
// verdict until Bluetooth at index 2 can be shown.
TEST_F(DataManagerFlowTest, CheckWithoutAScreenIsLeftUntestedAndTheTestGoesOn) {
    ASSERT_TRUE(dataManager->registerDeviceCheckScene(DEVICE_CHECK_CAMERA, failToCreateScreen));
    registerFakeScreens({DEVICE_CHECK_BLUETOOTH});
    CheckList checks;
    DeviceCheckObject* camera = addCheck(checks, DEVICE_CHECK_CAMERA);
    DeviceCheckObject* glass = addCheck(checks, DEVICE_CHECK_GLASS);
    DeviceCheckObject* bluetooth = addCheck(checks, DEVICE_CHECK_BLUETOOTH);
    addCheck(checks, DEVICE_CHECK_GLASS);
    dataManager->setDeviceChecks(checks);

    // Also when the screenless check is the one asked for.
    for (DeviceCheckObject* asked : {static_cast<DeviceCheckObject*>(nullptr), camera}) {
        SCOPED_TRACE(asked ? "current check" : "next check");
        // With index 1 the camera at index 0 is the current check, as the non-null argument
        // requires. With index 0 the camera is the next one. Both ways end at index 3.
        dataManager->nextCheckIndex = asked ? 1 : 0;
        // The first pass leaves the Bluetooth screen up, which would make the second pass succeed
        // without doing anything.
        director->popToRootScene();
        director->step(FRAME);
        dataManager->pushNextScene(0, asked);
        director->step(FRAME);
        EXPECT_EQ(getShownCheck(), bluetooth);
        EXPECT_EQ(dataManager->nextCheckIndex, 3);
        EXPECT_EQ(camera->state, DEVICE_CHECK_STATE_UNTESTED);
        EXPECT_EQ(glass->state, DEVICE_CHECK_STATE_UNTESTED);
    }
    // At the end of the list the screen stays up.
    dataManager->pushNextScene(0, nullptr);
    director->step(FRAME);
    EXPECT_EQ(getShownCheck(), bluetooth);
    // The trailing glass check was used up although it has no screen, so the index now equals the
    // list's size of 4.
    EXPECT_EQ(dataManager->nextCheckIndex, 4);
}

// The end of the run hangs on the marker's kind and not on its screen, so the verdict and the
// return to the main scene come without a factory for it.
TEST_F(DataManagerFlowTest, RunEndsAtTheMarkerEvenWithoutACompletionScreen) {
    registerFakeScreens({DEVICE_CHECK_BLUETOOTH});
    CheckList checks;
    addCheck(checks, DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID);
    addCheck(checks, DEVICE_CHECK_BLUETOOTH);
    DeviceCheckObject* complete = addCheck(checks, DEVICE_CHECK_COMPLETE);
    dataManager->setDeviceChecks(checks);
    dataManager->isAutoTestRunning = true;

    dataManager->pushNextScene(0, nullptr);
    director->step(FRAME);
    dataManager->pushNextScene(0, nullptr);
    director->step(FRAME);
    EXPECT_EQ(director->getRunningScene(), mainScene);
    EXPECT_EQ(complete->resultText, RESULT_TEXT_FINISHED);
}

// The stack is emptied after the list is stored. The hand-over gives up before it walks, so the
// index stays at 0 and no check is lost.
TEST_F(DataManagerFlowTest, NoRunningSceneDoesNothing) {
    registerFakeScreens({DEVICE_CHECK_LCD});
    CheckList checks;
    addCheck(checks, DEVICE_CHECK_LCD);
    dataManager->setDeviceChecks(checks);
    director->reset();

    dataManager->pushNextScene(0, nullptr);
    director->step(FRAME);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(dataManager->nextCheckIndex, 0);
    EXPECT_TRUE(madeScreens.empty());
}

// After 0.25 s the delay of 0.3 s has not run out; after a further 0.1 s, at 0.35 s, it has, with
// some room for frame rounding.
TEST_F(DataManagerFlowTest, HandOverWaitsForItsDelay) {
    registerFakeScreens({DEVICE_CHECK_LCD});
    CheckList checks;
    DeviceCheckObject* lcd = addCheck(checks, DEVICE_CHECK_LCD);
    dataManager->setDeviceChecks(checks);
    dataManager->isAutoTestRunning = true;

    dataManager->pushNextScene(0.3f, nullptr);
    director->runFor(0.25f);
    EXPECT_EQ(director->getRunningScene(), mainScene);
    director->runFor(0.1f);
    EXPECT_EQ(getShownCheck(), lcd);
}

// A hand-over that is still waiting belongs to the run that asked for it. In every case the change
// comes 0.1 s into the 0.3 s delay.
TEST_F(DataManagerFlowTest, DelayedHandOverOfAStoppedRunDoesNothing) {
    struct Case {
        const char* reason;
        std::function<void(DataManager*)> change;
    };
    const Case cases[] = {
        {"the test stopped", [](DataManager* m) { m->isAutoTestRunning = false; }},
        {"the test stopped and a new one started with a new list",
         [](DataManager* m) {
             // The flag is true again when the delay runs out, so looking at the flag alone would
             // let the old hand-over open the new run's first screen.
             m->isAutoTestRunning = false;
             m->nextCheckIndex = 0;
             CheckList fresh;
             addCheck(fresh, DEVICE_CHECK_LCD);
             m->setDeviceChecks(fresh);
             m->isAutoTestRunning = true;
         }},
        {"the test was refreshed",
         [](DataManager* m) {
             // The index is 0 already and the flag stays set, so storing the list again is the
             // change that has to cancel the hand-over.
             m->nextCheckIndex = 0;
             m->setDeviceChecks(m->getDeviceChecks());
         }},
    };
    registerFakeScreens({DEVICE_CHECK_LCD});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        madeScreens.clear();
        CheckList checks;
        addCheck(checks, DEVICE_CHECK_LCD);
        dataManager->setDeviceChecks(checks);
        dataManager->nextCheckIndex = 0;
        dataManager->isAutoTestRunning = true;

        dataManager->pushNextScene(0.3f, nullptr);
        director->runFor(0.1f);
        c.change(dataManager);
        // The clock reaches 0.6 s, twice the delay, so a hand-over still alive would have fired by
        // now.
        director->runFor(0.5f);
        EXPECT_EQ(director->getRunningScene(), mainScene);
        EXPECT_EQ(dataManager->nextCheckIndex, 0);
        EXPECT_TRUE(madeScreens.empty());
    }
}

// A null check and a check without a screen are ignored. Opening a check directly does not walk
// the list, so the index stays where it was.
TEST_F(DataManagerFlowTest, PushToSceneShowsTheCheckAtTheNextFrame) {
    registerFakeScreens({DEVICE_CHECK_GLASS});
    CheckList checks;
    DeviceCheckObject* glass = addCheck(checks, DEVICE_CHECK_GLASS);
    DeviceCheckObject* placedown = addCheck(checks, DEVICE_CHECK_PLACEDOWN);

    dataManager->pushToScene(placedown);
    dataManager->pushToScene(nullptr);
    director->step(FRAME);
    EXPECT_EQ(director->getRunningScene(), mainScene);
    dataManager->pushToScene(glass);
    EXPECT_EQ(director->getRunningScene(), mainScene);
    director->step(FRAME);
    EXPECT_EQ(getShownCheck(), glass);
    EXPECT_EQ(dataManager->nextCheckIndex, 0);
}

// A refused kind must also give no scene when it is looked up, so registration and lookup keep to
// the same set of kinds.
TEST_F(DataManagerFlowTest, OnlyKindsWithAScreenCanRegisterOne) {
    for (const int type : {0, 12, 33, 35, 43, 45, -1}) {
        SCOPED_TRACE(type);
        const auto kind = static_cast<ENUM_DEVICE_CHECK_INDEX>(type);
        EXPECT_FALSE(dataManager->registerDeviceCheckScene(kind, createFakeScreen));
        DeviceCheckObject* check = DeviceCheckObject::create(kind);
        EXPECT_EQ(dataManager->getDeviceCheckScene(check), nullptr);
        // The check went into no list, so the reference that create handed out is given back here.
        check->release();
    }
    EXPECT_EQ(dataManager->getDeviceCheckScene(nullptr), nullptr);

    // One screen serves several kinds, and a null factory takes it away again.
    registerFakeScreens({DEVICE_CHECK_LCD, DEVICE_CHECK_LCD_SCREEN});
    CheckList checks;
    DeviceCheckObject* lcd = addCheck(checks, DEVICE_CHECK_LCD);
    DeviceCheckObject* guided = addCheck(checks, DEVICE_CHECK_LCD_GUIDED);
    DeviceCheckObject* scratches = addCheck(checks, DEVICE_CHECK_LCD_SCREEN);
    EXPECT_NE(dataManager->getDeviceCheckScene(lcd), nullptr);
    // The guided kind was not registered, and it does not borrow the screen of the similar LCD
    // kind.
    EXPECT_EQ(dataManager->getDeviceCheckScene(guided), nullptr);
    EXPECT_TRUE(dataManager->registerDeviceCheckScene(DEVICE_CHECK_LCD_SCREEN, nullptr));
    EXPECT_EQ(dataManager->getDeviceCheckScene(scratches), nullptr);
    // Looking a scene up runs the factory, and just one of the lookups above found one.
    EXPECT_EQ(madeScreens, (std::vector<DeviceCheckObject*>{lcd}));
}

}  // namespace
