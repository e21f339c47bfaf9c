/*
 * Drives the application delegate through launch, sensor events, and the moves between background
 * and foreground, and compares what it did with a shared log. The engine, audio, ad, Java and
 * screen sides write their entries to that log, so one list shows both the calls and their order.
 * Taking the log gives the entries gathered so far and starts the next comparison afresh. Sensor
 * tests hang a check on a DataManager pointer, send an event, then look at the check's flags and
 * the log. Table tests reset the shared objects between rows so that one row cannot decide the
 * next.
 */
#include "core/ApplicationDelegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/DeviceCheckObject.h"
#include "platform/engine/Layer.h"
#include "tests/support/AppFixture.h"

namespace {

using Entries = std::vector<std::string>;

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

// The first screens that tests register: each says which it is and whether the translations
// were there when it was made.
engine::Scene* createSplashScene() {
    const bool isTranslated = LanguageManager::getTranslation("about") == "About";
    // A scene factory is a plain function without a fixture object, so it reaches the log through
    // the static activeLog.
    AppFixture::activeLog->add(isTranslated ? "scene splash, translated" : "scene splash");
    return RecordingScreen::createScene();
}

engine::Scene* createMainScene() {
    const bool isTranslated = LanguageManager::getTranslation("about") == "About";
    AppFixture::activeLog->add(isTranslated ? "scene main, translated" : "scene main");
    return RecordingScreen::createScene();
}

// The entries up to the first scene, the scene's entry included; what the screen's own set-up
// asks afterwards belongs to the screen.
Entries takeUntilFirstScene(Entries entries) {
    const auto scene = std::find_if(entries.begin(), entries.end(), [](const std::string& entry) {
        return entry.starts_with("scene ");
    });
    // Without a scene entry the list comes back whole. The case with neither screen registered
    // relies on this to look at the last step of the launch.
    if (scene != entries.end()) {
        entries.erase(scene + 1, entries.end());
    }
    return entries;
}

// The sounds preloaded are the sound utility's business; here only when they load counts.
Entries withPreloadsAsOne(Entries entries) {
    // Giving the preload entries one text makes neighbours equal, and unique then keeps one of
    // each run: two preloads in a row become a single "audio preload". Preloads with another entry
    // between them stay separate, so a preload at the wrong step still upsets the comparison of
    // the order.
    for (std::string& entry : entries) {
        if (entry.starts_with("audio preload ")) {
            entry = "audio preload";
        }
    }
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

// Adds a launch to the fixture. The tests set their options and register their scene factories
// first, since launching is what reads them.
class ApplicationDelegateTest : public AppFixture {
protected:
    // Launches the app as the engine's glue does, and shows the first scene.
    void launch() {
        ApplicationDelegate* delegate = getDelegate();
        ASSERT_NE(delegate, nullptr);
        delegate->initGLContextAttrs();
        EXPECT_TRUE(delegate->applicationDidFinishLaunching());
        // The log is taken before the first frame, so launchEntries ends with the launch itself.
        // The step then makes the new scene the running one, and what that logs stays in the log
        // for the test.
        launchEntries = log->take();
        director->step(0);
    }

    // Replaced by each launch, so a test that launches several times reads it before the next one.
    Entries launchEntries;
};

TEST_F(ApplicationDelegateTest, StartsUpInOrderFromTheInitEntryToTheFirstScene) {
    settings->isDeviceInfoReadEnabled = true;
    ApplicationDelegate::registerFirstScenes(createSplashScene, createMainScene);
    // Statistics on and a frame interval of 1/30 are the opposite of what the launch sets, so its
    // "stats off" and "1/60" show up as changes. The restart afterwards keeps this preparation out
    // of the launch entries.
    director->setDisplayStats(true);
    director->setAnimationInterval(1.0f / 30);
    log->restart();

    launch();

    // Between two entries of the log the engine's changes come first, then the audio and ad
    // calls; only their place between the Java calls tells the order of the steps.
    const Entries expected = {
        "ads setAutoCacheDelay(1)",
        "ads setAutoCacheEnabled(false)",
        "ads init",
        "ads setListener",
        "java getAppName()",
        "engine window \"Self Test\"",
        "engine stats off",
        "engine frame interval 1/60",
        "engine missing-file notices off",
        "audio preload",
        "java startReadDeviceInfo()",
        "java setLocalNotificationBadgeNumber(0)",
        "scene splash, translated",
    };
    EXPECT_EQ(withPreloadsAsOne(takeUntilFirstScene(launchEntries)), expected);
    EXPECT_NE(RecordingScreen::getCurrent(), nullptr);

    // launch calls initGLContextAttrs before the delegate creates its window, and the values are
    // read back here from the view class, not from one window.
    const engine::GLContextAttrs attributes = engine::GLView::getGLContextAttrs();
    EXPECT_EQ(attributes.redBits, 8);
    EXPECT_EQ(attributes.greenBits, 8);
    EXPECT_EQ(attributes.blueBits, 8);
    EXPECT_EQ(attributes.alphaBits, 8);
    EXPECT_EQ(attributes.depthBits, 24);
    EXPECT_EQ(attributes.stencilBits, 8);
    EXPECT_EQ(attributes.multisamplingCount, 0);
}

TEST_F(ApplicationDelegateTest, ReachesTheJavaSideForDeviceInformationOnlyWhenAsked) {
    ApplicationDelegate::registerFirstScenes(createSplashScene, createMainScene);
    launch();
    // isDeviceInfoReadEnabled is not switched on here, in contrast to the test before. The badge
    // is still cleared once, so the option governs the device information alone.
    const Entries entries = takeUntilFirstScene(launchEntries);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "java startReadDeviceInfo()"), 0);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "java setLocalNotificationBadgeNumber(0)"),
              1);
}

TEST_F(ApplicationDelegateTest, RunsTheFirstScreenThatTheOptionAndTheRegisteredScreensGive) {
    // expected is null where no scene may be made. The option chooses which factory is preferred,
    // and the other one steps in when the preferred one is null: splash on with no splash factory
    // gives the main scene.
    struct Case {
        bool isSplashEnabled;
        ApplicationDelegate::SceneFactory splash;
        ApplicationDelegate::SceneFactory main;
        const char* expected;
        const char* reason;
    };
    const Case cases[] = {
        {true, createSplashScene, createMainScene, "scene splash, translated", "splash on"},
        {false, createSplashScene, createMainScene, "scene main, translated", "splash off"},
        {true, nullptr, createMainScene, "scene main, translated", "no splash screen yet"},
        {false, createSplashScene, nullptr, "scene splash, translated", "no main screen yet"},
        {true, nullptr, nullptr, nullptr, "neither screen yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Dropping the scene of the row before matters most for the last row, which expects no
        // running scene at all.
        director->reset();
        settings->isSplashEnabled = c.isSplashEnabled;
        ApplicationDelegate::registerFirstScenes(c.splash, c.main);
        log->restart();
        launch();
        const Entries entries = takeUntilFirstScene(launchEntries);
        if (c.expected) {
            EXPECT_EQ(entries.back(), c.expected);
            EXPECT_NE(RecordingScreen::getCurrent(), nullptr);
        } else {
            // No scene entry cut the list short, so its last entry is some other step of the
            // launch.
            EXPECT_FALSE(entries.back().starts_with("scene "));
            EXPECT_EQ(director->getRunningScene(), nullptr);
        }
    }
}

TEST_F(ApplicationDelegateTest, KeepsTheWindowThatTheEngineAlreadyHas) {
    // The view has to be in place before the launch. In a normal launch the app name is asked for
    // just before the window is made with it, so a count of 0 for that question, together with the
    // unchanged view name, shows that no second window was made.
    director->setOpenGLView(engine::GLView::create("glue"));
    ApplicationDelegate::registerFirstScenes(createSplashScene, createMainScene);
    log->restart();
    launch();
    const Entries entries = takeUntilFirstScene(launchEntries);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "java getAppName()"), 0);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "glue");
}

// One background rule: the check pointer it reads, the flag it sets, the event, and what the
// Java side and the screen see of the event.
struct BackgroundRule {
    const char* reason;
    // Pointers to members let one loop body serve all the rules: the loop puts a check into
    // whichever DataManager field the row names and reads whichever flag the row names.
    DeviceCheckObject* DataManager::*pointer;
    bool DeviceCheckObject::*flag;
    std::function<void(ApplicationDelegate&)> send;
    // Logged when the check is settled, and so expected once for each row, while the forwarded
    // entry is expected for each event sent.
    const char* detectorOff;
    const char* forwarded;
};

TEST_F(ApplicationDelegateTest, SettlesEachBackgroundCheckOnceAndForwardsEveryEvent) {
    const BackgroundRule rules[] = {
        {"location", &DataManager::gpsCheck, &DeviceCheckObject::isLocationReceived,
         [](ApplicationDelegate& app) { app.didUpdateLocation(1.5f, 2.5f, 3.5f); },
         "java setGPSDetector(false)", "screen didUpdateLocation(1.5, 2.5, 3.5)"},
        {"proximity covered", &DataManager::proximityCheck,
         &DeviceCheckObject::isProximityTriggered,
         [](ApplicationDelegate& app) { app.didProximitySensor(true); },
         "java setProximityDetector(false)", "screen didProximitySensor(true)"},
        {"proximity uncovered counts too", &DataManager::proximityCheck,
         &DeviceCheckObject::isProximityTriggered,
         [](ApplicationDelegate& app) { app.didProximitySensor(false); },
         "java setProximityDetector(false)", "screen didProximitySensor(false)"},
        {"shake of kind 1", &DataManager::motionCheck, &DeviceCheckObject::isMotionTriggered,
         [](ApplicationDelegate& app) { app.didShakeThePhone(1); },
         "java setShakeDetector(false, 1)", "screen didShakeThePhone(1)"},
        {"shake of kind 2", &DataManager::accelerometerCheck,
         &DeviceCheckObject::isAccelerometerTriggered,
         [](ApplicationDelegate& app) { app.didShakeThePhone(2); },
         "java setShakeDetector(false, 2)", "screen didShakeThePhone(2)"},
        {"Bluetooth", &DataManager::bluetoothCheck, &DeviceCheckObject::isBluetoothTriggered,
         [](ApplicationDelegate& app) { app.didEnableBluetooth(); },
         "java setBluetoothDetector(false)", "screen didEnableBluetooth()"},
        {"barometer", &DataManager::barometerCheck, &DeviceCheckObject::isBarometerTriggered,
         [](ApplicationDelegate& app) { app.didUpdateBarometer(1013.25f); },
         "java setBarometerDetector(false)", "screen didUpdateBarometer(1013.25)"},
    };
    showRecordingScreen();
    ApplicationDelegate& app = *getDelegate();
    for (const BackgroundRule& rule : rules) {
        SCOPED_TRACE(rule.reason);
        // The reset clears the pointer filled by the row before. Both shake rows and both
        // proximity rows need a fresh check too, since a flag that is already set would suppress
        // the call that turns the detector off.
        dataManager->resetForTesting();
        DeviceCheckObject* check = makeCheck(DEVICE_CHECK_GPS);
        dataManager->*rule.pointer = check;
        log->restart();

        rule.send(app);
        EXPECT_TRUE(check->*rule.flag);
        // The order counts: the detector is turned off before the screen hears of the event. For a
        // location the log reads setGPSDetector(false), then didUpdateLocation(1.5, 2.5, 3.5); the
        // second send finds the flag set and leaves just the screen entry.
        EXPECT_EQ(log->take(), (Entries{rule.detectorOff, rule.forwarded}));

        rule.send(app);
        EXPECT_EQ(log->take(), (Entries{rule.forwarded}))
            << "a settled check is left alone, and the event still reaches the screen";
    }
}

TEST_F(ApplicationDelegateTest, LeavesChecksAloneThatTheEventDoesNotConcern) {
    struct Case {
        const char* reason;
        std::function<void(ApplicationDelegate&)> send;
        const char* forwarded;
    };
    // Shakes of kind 1 and 2 have checks of their own, so 3 and 0 stand for kinds that match
    // neither. The other rows are events that have no background check to settle.
    const Case cases[] = {
        {"a shake of another kind", [](ApplicationDelegate& app) { app.didShakeThePhone(3); },
         "screen didShakeThePhone(3)"},
        {"a shake of kind 0", [](ApplicationDelegate& app) { app.didShakeThePhone(0); },
         "screen didShakeThePhone(0)"},
        {"accelerometer readings",
         [](ApplicationDelegate& app) { app.didUpdateAccelerometer(0.5f, -1, 9.75f); },
         "screen didUpdateAccelerometer(0.5, -1, 9.75)"},
        {"a key press", [](ApplicationDelegate& app) { app.didVolumeUp(); },
         "screen didVolumeUp()"},
        {"charging", [](ApplicationDelegate& app) { app.didChargeDetector(true); },
         "screen didChargeDetector(true)"},
    };
    showRecordingScreen();
    DeviceCheckObject* check = makeCheck(DEVICE_CHECK_GPS);
    // The same check hangs on all eight pointers, so whichever rule fired by mistake would find a
    // check to settle and would show itself by an extra Java entry.
    for (DeviceCheckObject* DataManager::*pointer :
         {&DataManager::gpsCheck, &DataManager::bluetoothCheck, &DataManager::motionCheck,
          &DataManager::accelerometerCheck, &DataManager::compassCheck,
          &DataManager::proximityCheck, &DataManager::barometerCheck, &DataManager::lightCheck}) {
        dataManager->*pointer = check;
    }
    check->initialHeading = 100;
    check->initialBrightness = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        c.send(*getDelegate());
        // One entry is the whole expectation: the event went to the screen, and no detector was
        // turned off along the way.
        EXPECT_EQ(log->take(), (Entries{c.forwarded}));
    }
    EXPECT_FALSE(check->isMotionTriggered);
    EXPECT_FALSE(check->isAccelerometerTriggered);
}

TEST_F(ApplicationDelegateTest, ShakesOfOneKindLeaveTheOtherKindsCheckAlone) {
    showRecordingScreen();
    // Two separate checks are needed here. With one object behind both pointers the flags could
    // not tell which pointer the event had followed.
    DeviceCheckObject* motion = makeCheck(DEVICE_CHECK_MOTION);
    DeviceCheckObject* accelerometer = makeCheck(DEVICE_CHECK_ACCELEROMETER);
    dataManager->motionCheck = motion;
    dataManager->accelerometerCheck = accelerometer;
    getDelegate()->didShakeThePhone(2);
    EXPECT_FALSE(motion->isMotionTriggered);
    EXPECT_FALSE(motion->isAccelerometerTriggered);
    EXPECT_TRUE(accelerometer->isAccelerometerTriggered);
    EXPECT_FALSE(accelerometer->isMotionTriggered);
}

TEST_F(ApplicationDelegateTest, KeepsTheFirstLocationFix) {
    showRecordingScreen();
    DeviceCheckObject* check = makeCheck(DEVICE_CHECK_GPS);
    dataManager->gpsCheck = check;
    getDelegate()->didUpdateLocation(47.25f, 8.5f, 410);
    // The first fix settled the check, so this one must not overwrite the stored position,
    // although the screen still gets the new values. The coordinates are binary fractions such as
    // 47.25 and -33.5, which a float holds exactly, so comparing them with equality is sound.
    getDelegate()->didUpdateLocation(-33.5f, 151.25f, 5);
    EXPECT_EQ(check->latitude, 47.25f);
    EXPECT_EQ(check->longitude, 8.5f);
    EXPECT_EQ(check->altitude, 410);
    EXPECT_EQ(log->take(),
              (Entries{"java setGPSDetector(false)", "screen didUpdateLocation(47.25, 8.5, 410)",
                       "screen didUpdateLocation(-33.5, 151.25, 5)"}));
}

TEST_F(ApplicationDelegateTest, SettlesTheSequencesFirstCheckAndTheBluetoothCheck) {
    struct Case {
        const char* reason;
        bool hasSequence;
        bool isFirstTriggered;
        bool hasBluetoothCheck;
        // One "detector off" call for each check that the event settles. With both checks present
        // the same call is expected twice, even though it is the same detector.
        int expectedSwitches;
    };
    const Case cases[] = {
        {"both", true, false, true, 2},
        {"only the sequence", true, false, false, 1},
        {"only the Bluetooth check", false, false, true, 1},
        {"the sequence's first check already settled", true, true, true, 1},
        {"neither", false, false, false, 0},
    };
    showRecordingScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        dataManager->resetForTesting();
        DeviceCheckObject* first = makeCheck(DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID);
        // Set whether or not the row has a sequence, which is why the expectation for this flag
        // below is an "or" of the two columns.
        first->isBluetoothTriggered = c.isFirstTriggered;
        DeviceCheckObject* bluetooth = makeCheck(DEVICE_CHECK_BLUETOOTH);
        if (c.hasSequence) {
            // The check in question goes in first, because the event looks at the front of the
            // sequence. The volume check behind it gives the sequence a second element that plays
            // no part in the result.
            engine::RefVector<DeviceCheckObject> sequence;
            sequence.pushBack(first);
            sequence.pushBack(makeCheck(DEVICE_CHECK_VOLUME_UP));
            dataManager->setSequenceDeviceChecks(sequence);
        }
        if (c.hasBluetoothCheck) {
            dataManager->bluetoothCheck = bluetooth;
        }
        log->restart();

        getDelegate()->didEnableBluetooth();

        EXPECT_EQ(first->isBluetoothTriggered, c.hasSequence || c.isFirstTriggered);
        EXPECT_EQ(bluetooth->isBluetoothTriggered, c.hasBluetoothCheck);
        // The parentheses choose the vector constructor that takes a count and a value, giving
        // that many copies of the entry. For "both" the list is two switches and the screen entry;
        // for "neither" it is the screen entry alone.
        Entries expected(static_cast<size_t>(c.expectedSwitches),
                         "java setBluetoothDetector(false)");
        expected.push_back("screen didEnableBluetooth()");
        EXPECT_EQ(log->take(), expected);
    }
}

TEST_F(ApplicationDelegateTest, TakesTheFirstHeadingAsReferenceAndTriggersOutsideTheBand) {
    // A reference of 0 stands for none taken yet, so the first heading that is finite and not zero
    // is stored and goes no further. After that a heading triggers when it lies outside the
    // reference plus or minus the tolerance, with the edges counted as inside.
    struct Case {
        float reference;
        float tolerance;
        float heading;
        bool isTriggered;
        float referenceAfter;
        bool isForwarded;
        const char* reason;
    };
    // The band wraps at 360. A reference of 2 with a tolerance of 5 runs from 357 through 0 to 7,
    // so 358 is inside while 355 and 8 trigger. A reference of 358 runs from 353 through 0 to 3,
    // so 2 is inside while 350 and 4 trigger.
    const Case cases[] = {
        {0, 5, 123, false, 123, false, "the first non-zero heading is only the reference"},
        {0, 5, 0, false, 0, true, "0 before any reference is compared with the band around 0"},
        {0, 5, 6, false, 6, false, "a reference of 0 counts as none"},
        {2, 5, 358, false, 2, true, "inside the band that wraps below 0"},
        {2, 5, 357, false, 2, true, "on the wrapped lower edge"},
        {2, 5, 355, true, 2, true, "below the wrapped band"},
        {2, 5, 7, false, 2, true, "on the upper edge"},
        {2, 5, 8, true, 2, true, "above the band"},
        {358, 5, 2, false, 358, true, "inside the band that wraps above 360"},
        {358, 5, 3, false, 358, true, "on the wrapped upper edge"},
        {358, 5, 353, false, 358, true, "on the lower edge"},
        {358, 5, 350, true, 358, true, "below the band"},
        {358, 5, 4, true, 358, true, "above the wrapped band"},
        {100, 5, 105, false, 100, true, "exactly on the edge is inside"},
        {100, 5, 105.5f, true, 100, true, "just past the edge"},
        {100, 5, 94.5f, true, 100, true, "just below the band"},
        {0, 5, NOT_A_NUMBER, false, 0, true, "not a number never becomes the reference"},
        {0, 5, INFINITE, false, 0, true, "infinity never becomes the reference"},
        {100, 5, INFINITE, false, 100, true, "infinity does not trigger"},
        {100, 5, -INFINITE, false, 100, true, "minus infinity does not trigger"},
    };
    showRecordingScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        dataManager->resetForTesting();
        DeviceCheckObject* check = makeCheck(DEVICE_CHECK_COMPASS);
        // The reference is set directly, so one event is enough to test a row; 0 leaves the check
        // as if it had heard no heading yet.
        check->initialHeading = c.reference;
        check->headingTolerance = c.tolerance;
        dataManager->compassCheck = check;
        getDelegate()->didUpdateHeading(c.heading);

        EXPECT_EQ(check->isHeadingTriggered, c.isTriggered);
        EXPECT_EQ(check->initialHeading, c.referenceAfter);
        Entries expected;
        if (c.isTriggered) {
            expected.push_back("java setCompassDetector(false)");
        }
        // A heading that was used up as the reference leaves the log empty. Headings that are not
        // finite are refused as a reference, and so they do go on to the screen.
        if (c.isForwarded) {
            std::ostringstream entry;
            // Streaming the number writes 105.5 for 105.5f and gives the rows with NaN and
            // infinity the library's own spelling of those values.
            entry << "screen didUpdateHeading(" << c.heading << ")";
            expected.push_back(entry.str());
        }
        EXPECT_EQ(log->take(), expected);
    }
}

TEST_F(ApplicationDelegateTest, TakesTheFirstBrightnessAsReferenceAndTriggersOnAChange) {
    // Brightness has no wrap, so the distance from the reference decides, and it must exceed the
    // threshold. From 40 with a threshold of 10, 50 and 30 are exactly 10 away and do not trigger,
    // while 50.5 and 29 do.
    struct Case {
        float reference;
        float threshold;
        float value;
        bool isTriggered;
        float referenceAfter;
        bool isForwarded;
        const char* reason;
    };
    // The second row differs from the heading rule: a first brightness of 0 is used up as the
    // reference and is not forwarded, whereas a heading of 0 is.
    const Case cases[] = {
        {0, 10, 40, false, 40, false, "the first reading is only the reference"},
        {0, 10, 0, false, 0, false, "a first reading of 0 is the reference too"},
        {40, 10, 50, false, 40, true, "a change of exactly the threshold"},
        {40, 10, 50.5f, true, 40, true, "a change above the threshold"},
        {40, 10, 30, false, 40, true, "a fall of exactly the threshold"},
        {40, 10, 29, true, 40, true, "a fall below it"},
        {0, 10, NOT_A_NUMBER, false, 0, true, "not a number never becomes the reference"},
        {0, 10, -INFINITE, false, 0, true, "minus infinity never becomes the reference"},
        {40, 10, INFINITE, false, 40, true, "infinity does not trigger"},
    };
    showRecordingScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        dataManager->resetForTesting();
        DeviceCheckObject* check = makeCheck(DEVICE_CHECK_LIGHT);
        check->initialBrightness = c.reference;
        check->brightnessThreshold = c.threshold;
        dataManager->lightCheck = check;
        getDelegate()->didUpdateBrightness(c.value);

        EXPECT_EQ(check->isLightTriggered, c.isTriggered);
        EXPECT_EQ(check->initialBrightness, c.referenceAfter);
        Entries expected;
        // As with the heading, the detector goes off before the screen is told, so this entry has
        // to be added first.
        if (c.isTriggered) {
            expected.push_back("java setLightDetector(false)");
        }
        if (c.isForwarded) {
            std::ostringstream entry;
            entry << "screen didUpdateBrightness(" << c.value << ")";
            expected.push_back(entry.str());
        }
        EXPECT_EQ(log->take(), expected);
    }
}

TEST_F(ApplicationDelegateTest, TakesTheNextBrightnessAsReferenceAfterAZeroReading) {
    showRecordingScreen();
    DeviceCheckObject* check = makeCheck(DEVICE_CHECK_LIGHT);
    check->brightnessThreshold = 10;
    dataManager->lightCheck = check;
    // With a threshold of 10, the reading 0 is taken as the reference but still counts as none, so
    // 40 replaces it, and neither is forwarded. 45 is 5 away and is just forwarded. 60 is 20 away
    // and triggers. 5 is 35 away, but the check is settled by then, so the detector is not turned
    // off again.
    for (float value : {0.0f, 40.0f, 45.0f, 60.0f, 5.0f}) {
        getDelegate()->didUpdateBrightness(value);
    }
    EXPECT_EQ(check->initialBrightness, 40);
    EXPECT_TRUE(check->isLightTriggered);
    EXPECT_EQ(log->take(),
              (Entries{"screen didUpdateBrightness(45)", "java setLightDetector(false)",
                       "screen didUpdateBrightness(60)", "screen didUpdateBrightness(5)"}));
}

TEST_F(ApplicationDelegateTest, ForwardsNothingOnceAHeadingCheckIsTriggered) {
    showRecordingScreen();
    DeviceCheckObject* check = makeCheck(DEVICE_CHECK_COMPASS);
    // The flag is set while the reference is still 0. An open check would keep the heading 90 as
    // its reference and hold it back; a settled one skips that step, and the heading goes straight
    // to the screen.
    check->isHeadingTriggered = true;
    dataManager->compassCheck = check;
    getDelegate()->didUpdateHeading(90);
    EXPECT_EQ(check->initialHeading, 0) << "a settled check takes no reference";
    EXPECT_EQ(log->take(), (Entries{"screen didUpdateHeading(90)"}));
}

TEST_F(ApplicationDelegateTest, SettlesChecksButDropsTheEventWithoutAScreen) {
    // Each row prepares a different way for the search for the current screen to fail. Settling a
    // check does not depend on that search, so the proximity flag must be set all the same.
    struct Case {
        const char* reason;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"no running scene", [] {}},
        {"a scene without a child of tag 1",
         [] { engine::Director::getInstance()->runWithScene(engine::Scene::create()); }},
        {"a child of tag 1 that is no screen",
         [] {
             // A plain layer carries the tag that screens use, so finding a child by its tag is
             // not enough: the delegate also has to find out whether that child is a screen before
             // it forwards to it.
             engine::Scene* scene = engine::Scene::create();
             scene->addChild(engine::Layer::create(), 0, BaseViewController::SCREEN_TAG);
             engine::Director::getInstance()->runWithScene(scene);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        director->reset();
        dataManager->resetForTesting();
        c.prepare();
        // runWithScene only hands the scene over; the step makes it the running scene before the
        // events arrive.
        director->step(0);
        DeviceCheckObject* check = makeCheck(DEVICE_CHECK_PROXIMITY);
        dataManager->proximityCheck = check;
        log->restart();
        getDelegate()->didProximitySensor(true);
        getDelegate()->didVolumeUp();
        getDelegate()->applicationDidEnterBackground();
        EXPECT_TRUE(check->isProximityTriggered);
        const Entries entries = log->take();
        // Entries that start with "screen " are counted instead of comparing the whole log,
        // because turning off the detector and entering the background leave entries of their own
        // here.
        EXPECT_EQ(
            std::count_if(entries.begin(), entries.end(),
                          [](const std::string& entry) { return entry.starts_with("screen "); }),
            0);
    }
}

TEST_F(ApplicationDelegateTest, PostsTheRunningNotificationWhenATestIsUnderWay) {
    // Any one of the three conditions is enough for the notification: an automatic test, a
    // sequence, or a single check. Each row sets one of them on data that has just been reset.
    struct Case {
        const char* reason;
        std::function<void(DataManager*)> prepare;
        bool isNotified;
    };
    const Case cases[] = {
        {"nothing runs", [](DataManager*) {}, false},
        {"an automatic test", [](DataManager* data) { data->isAutoTestRunning = true; }, true},
        {"a sequence",
         [](DataManager* data) {
             DeviceCheckObject* check = DeviceCheckObject::create(DEVICE_CHECK_VOLUME_UP);
             engine::RefVector<DeviceCheckObject> sequence;
             sequence.pushBack(check);
             // The vector took its own reference in pushBack, so the one from create can be given
             // back here. Releasing before pushBack would delete the check.
             check->release();
             data->setSequenceDeviceChecks(sequence);
         },
         true},
        {"a single check from the dashboard", [](DataManager* data) { data->isSingleCheck = true; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        director->reset();
        dataManager->resetForTesting();
        showRecordingScreen();
        c.prepare(dataManager);

        getDelegate()->applicationDidEnterBackground();

        // These three steps happen whether or not a test runs. The notification comes last, after
        // the screen has been told, and the app name is asked for just before it because the text
        // begins with that name.
        Entries expected = {"engine frame loop stopped", "audio pauseAll",
                            "screen applicationDidEnterBackground()"};
        if (c.isNotified) {
            expected.push_back("java getAppName()");
            expected.push_back(
                "java showLocalNotification(\"Self Test is running. Please come back!\")");
        }
        EXPECT_EQ(log->take(), expected);
        EXPECT_FALSE(director->isAnimating());
    }
}

TEST_F(ApplicationDelegateTest, NeverTakesTheAppNameAsAFormat) {
    // A printf-style call that took this name as its format would look for arguments that were not
    // passed. The whole name, percent signs included, has to come out in the notification
    // character by character.
    phone->getProfile().appName = "100% %s %d Tester";
    showRecordingScreen();
    dataManager->isAutoTestRunning = true;
    getDelegate()->applicationDidEnterBackground();
    const Entries entries = log->take();
    EXPECT_EQ(entries.back(),
              "java showLocalNotification(\"100% %s %d Tester is running. Please come back!\")");
}

TEST_F(ApplicationDelegateTest, ComesBackToTheForegroundAndReloadsThePlatformLanguageWhenAsked) {
    struct Case {
        bool isSystemLanguageFollowed;
        bool isExternalModeEnabled;
        bool isReloaded;
        const char* reason;
    };
    // The platform language is loaded again when following it is on and external mode is off. The
    // last row has both options on and shows that external mode wins.
    const Case cases[] = {
        {true, false, true, "following the platform"},
        {false, false, false, "not following the platform"},
        {true, true, false, "external mode keeps the station's language"},
    };
    constexpr const char* LANGUAGE_KEY = "CODER_LANGUAGE_MANAGER_LANGUAGE_CODE";
    engine::UserDefault* userDefault = engine::UserDefault::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        settings->isSystemLanguageFollowed = c.isSystemLanguageFollowed;
        settings->isExternalModeEnabled = c.isExternalModeEnabled;
        // Written anew for each row, so that an "en" found afterwards can come only from a reload
        // in this row and not from the row before.
        userDefault->setStringForKey(LANGUAGE_KEY, "fr");
        director->reset();
        showRecordingScreen();
        getDelegate()->applicationDidEnterBackground();
        // The frame loop has to be stopped before its start can show as a change, hence the trip
        // to the background. The restart then drops the entries of that trip, leaving the return
        // on its own.
        log->restart();

        getDelegate()->applicationWillEnterForeground();

        // The frame loop and the audio are running again before the screen hears of the return,
        // and the Java side is told last.
        EXPECT_EQ(log->take(), (Entries{"engine frame loop started", "audio resumeAll",
                                        "screen applicationWillEnterForeground()",
                                        "java applicationWillEnterForeground()"}));
        EXPECT_TRUE(director->isAnimating());
        EXPECT_EQ(userDefault->getStringForKey(LANGUAGE_KEY), c.isReloaded ? "en" : "fr");
    }
}

TEST_F(ApplicationDelegateTest, BecomesActiveQuietlyTheFirstTime) {
    showRecordingScreen();
    getDelegate()->applicationDidBecomeActive();
    EXPECT_TRUE(dataManager->didBecomeActive);
    // The flag is static, so it belongs to the class and not to one delegate. It has to be false
    // when this test begins, or the first call would already act like the second.
    EXPECT_TRUE(ApplicationDelegate::didFinishEnteringForegroundForTheFirstTimeLaunching);
    EXPECT_EQ(log->take(), Entries{});

    // The flag set by the first call now lets the usual work through: the badge is cleared, then
    // the screen is told.
    getDelegate()->applicationDidBecomeActive();
    EXPECT_EQ(log->take(), (Entries{"java setLocalNotificationBadgeNumber(0)",
                                    "screen applicationDidBecomeActive()"}));
}

TEST_F(ApplicationDelegateTest, ForwardsTheCallsThatNothingOnAndroidMakes) {
    showRecordingScreen();
    ApplicationDelegate& app = *getDelegate();
    // Each call leaves one screen entry and nothing else: no engine, audio or Java step goes with
    // it. The log therefore lists the five calls in the order made here, and the URL arrives with
    // its query unchanged.
    app.applicationWillResignActive();
    app.applicationWillTerminate();
    app.applicationOpenURL("selftest://info?key=station-7");
    app.didMuteSwitch();
    app.didTakeScreenshot();
    EXPECT_EQ(log->take(),
              (Entries{"screen applicationWillResignActive()", "screen applicationWillTerminate()",
                       "screen applicationOpenURL(selftest://info?key=station-7)",
                       "screen didMuteSwitch()", "screen didTakeScreenshot()"}));
}

}  // namespace
