/*
 * Checks the common base of the screens: the frame it lays out above the banner strip, the bars
 * and title it shows, the steps it calls when its scene is entered, and how it closes or opens
 * another scene. A recording subclass is wrapped in a scene, run by the director and advanced by a
 * frame, after which the tests read its fields and its list of steps. Java calls and ad calls are
 * recorded too and compared in the same way. The settings and the data manager are shared by the
 * whole process, so the fixture puts them back to known values before and after each test.
 */
#include "core/BaseViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "platform/ads/AdPlugin.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/UserDefault.h"
#include "platform/java/JavaSide.h"
#include "platform/java/RecordingJavaSide.h"
#include "tests/native/ads/AdsFixture.h"
#include "tests/support/ScreenPicture.h"
#include "widgets/ZyIndicator.h"

namespace {

using ads::AdCall;

constexpr const char* APP_NAME = "Phone Checker";
// JNI notation for a method without arguments that returns a boolean.
constexpr const char* TO_BOOL = "()Z";
constexpr const char* TO_TEXT = "()Ljava/lang/String;";

// A screen that records the base's calls of its view steps and verdicts. Its failure ends the
// check through the flow, as every check screen's does.
class RecordingScreen : public BaseViewController {
public:
    static engine::Scene* createScene(DeviceCheckObject* shownCheck, bool fullScreen) {
        return makeScene<RecordingScreen>(shownCheck, fullScreen);
    }

    void initData() override { steps.push_back("initData"); }
    void initInterface() override { steps.push_back("initInterface"); }
    void loadData() override { steps.push_back("loadData"); }
    void loadInterface() override { steps.push_back("loadInterface"); }
    void releaseAll() override { steps.push_back("releaseAll"); }
    void failChecking() override {
        steps.push_back("failChecking");
        // Acts only on a check that is not finished, so a repeated call neither changes the
        // verdict nor asks for another scene. Without a check the call is just recorded.
        if (check && !check->isFinished()) {
            check->state = DEVICE_CHECK_STATE_FAILED;
            DataManager::getInstance()->pushNextScene(0, nullptr);
        }
    }

    std::vector<std::string> steps;
};

RecordingScreen* screenOf(engine::Scene* scene) {
    // The cast gives null when the tagged child is of another class, so tests assert the result
    // before they use it.
    return dynamic_cast<RecordingScreen*>(scene->getChildByTag(BaseViewController::SCREEN_TAG));
}

// The node's content rectangle in world points; the frame's layers are not scaled.
engine::Rect worldRect(const engine::Node* node) {
    return engine::Rect(node->convertToWorldSpace(engine::Vec2()), node->getContentSize());
}

void expectRect(const engine::Rect& actual, const engine::Rect& expected) {
    // The expected positions are rounded to four decimals, so a hundredth of a point is allowed.
    constexpr float TOLERANCE = 0.01f;
    EXPECT_NEAR(actual.origin.x, expected.origin.x, TOLERANCE);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, TOLERANCE);
    EXPECT_NEAR(actual.size.width, expected.size.width, TOLERANCE);
    EXPECT_NEAR(actual.size.height, expected.size.height, TOLERANCE);
}

// A fresh engine on the shipped assets, the ad plugin and the test state reset, the options at
// their build defaults and a Java side that names the app.
class BaseViewControllerTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        resetState();
        javaSide.setAnswer("getAppName", TO_TEXT, std::string(APP_NAME));
    }
    void TearDown() override {
        AdsFixture::TearDown();
        // Resets once more after the test, so that no option, check list or scene factory set by
        // it reaches a later test in the same process.
        resetState();
    }

    void resetState() {
        DataManager::getInstance()->resetForTesting();
        settings->isGuidedMode = true;
        settings->isPortIndexShown = false;
        settings->portIndexText.clear();
        // Without a registered factory, opening a link leaves the running scene in place.
        BaseViewController::registerDeviceInfoScene(nullptr);
    }

    // Ads set up for the display, the way the app starts.
    static void startApp(engine::Size visibleSize, int dpi) {
        // The display's size and density come first because the ads are set up for them.
        setDisplay(visibleSize, dpi);
        NativeUtils::initAds();
        // Forgets whatever the setup itself called, so a test compares only the calls its screen
        // causes.
        ads::AdPlugin::clearCalls();
    }

    // Runs a new screen as the only scene and lets it enter.
    static RecordingScreen* runScreen(DeviceCheckObject* shownCheck, bool fullScreen) {
        engine::Scene* scene = RecordingScreen::createScene(shownCheck, fullScreen);
        // Passes the failure on as null, so that the test's own assertion reports it before the
        // director is given a scene that does not exist.
        if (!scene) {
            return nullptr;
        }
        engine::Director::getInstance()->runWithScene(scene);
        step();
        return screenOf(scene);
    }

    // Runs one frame with no time passing. Scene changes and ad loads take effect in a frame, so a
    // test steps after each push or pop before it looks at the running scene.
    static void step() { engine::Director::getInstance()->step(0); }

    int countJavaCalls(const std::string& method) const {
        return test::countCalls(javaSide, method);
    }

    java::RecordingJavaSide& javaSide = environment.getJavaSide();
};

TEST_F(BaseViewControllerTest, FrameFillsTheVisibleAreaAboveTheBannerStrip) {
    struct Case {
        engine::Size visibleSize;
        int dpi;
        bool isFullScreen;
        // Follows from the density: 480 / 160 = 3 pixels per unit makes 150 on the phone 50 units,
        // and 320 / 160 = 2 makes 180 on the tablet 90 units.
        float bannerHeight;
        // Where the 640 x 1136 design frame lands, in world points.
        engine::Rect content;
        const char* reason;
    };
    // The scale is the smaller of width / 640 and height / 1136. On the phone 1920 - 150 = 1770 is
    // left above the strip, and 1770 / 1136 = 1.5581 is below 1080 / 640 = 1.6875. The frame is
    // then 640 * 1.5581 = 997.18 wide and starts at (1080 - 997.18) / 2 = 41.41. In full screen
    // 1920 / 1136 = 1.6901 is the larger, so 1.6875 is taken: 1136 * 1.6875 = 1917, which leaves
    // 1.5 below and above.
    const Case cases[] = {
        {{1080, 1920},
         480,
         false,
         150,
         {41.4085f, 150, 997.1831f, 1770},
         "a phone: the height left above the strip sets the scale, the frame is centred across"},
        {{1080, 1920},
         480,
         true,
         0,
         {0, 1.5f, 1080, 1917},
         "the same phone in full screen: the width sets the scale, the frame is centred upright"},
        {{1536, 2048},
         320,
         false,
         180,
         {241.8028f, 180, 1052.3944f, 1868},
         "a tablet: wide margins left and right of the frame"},
        {{1536, 2048}, 320, true, 0, {191.0986f, 0, 1153.8028f, 2048}, "the tablet in full screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Each case has its own display size and density, so the engine and the ads are set up
        // anew.
        startFresh();
        startApp(c.visibleSize, c.dpi);
        RecordingScreen* screen = runScreen(nullptr, c.isFullScreen);
        ASSERT_NE(screen, nullptr);
        const float width = c.visibleSize.width;
        const float top = c.visibleSize.height;

        expectRect(worldRect(screen->contentLayer), c.content);
        const float scale = c.content.size.width / 640;
        // The smaller of the two factors in designScale must be the one that the expected width
        // gives, here 997.1831 / 640 = 1.5581 for the phone.
        EXPECT_NEAR(std::min(screen->designScale.width, screen->designScale.height), scale, 1e-4f);
        // The background takes the full width above the strip, not just the frame, so the margins
        // beside the frame are covered as well.
        expectRect(worldRect(screen->backgroundLayer),
                   {0, c.bannerHeight, width, top - c.bannerHeight});
        expectRect(worldRect(screen->bannerIndicator->getParent()), {0, 0, width, c.bannerHeight});
        // The wheel's position is relative to the strip that holds it, so the strip does the
        // conversion to world points.
        const engine::Vec2 wheelCentre = screen->bannerIndicator->getParent()->convertToWorldSpace(
            screen->bannerIndicator->getPosition());
        EXPECT_NEAR(wheelCentre.x, width / 2, 0.01f);
        EXPECT_NEAR(wheelCentre.y, c.bannerHeight / 2, 0.01f);
        // The top bar spans the whole width at the top, whatever the frame's margins.
        expectRect(worldRect(screen->topBarLayer), {0, top - 88 * scale, width, 88 * scale});
        // The second bar hangs directly below the first and is as high. On the phone with its
        // strip a bar is 88 * 1.5581 = 137.11 high, so the upper one starts at 1782.89 and the
        // lower one at 1645.77.
        expectRect(worldRect(screen->underTopBarLayer),
                   {0, top - 2 * 88 * scale, width, 88 * scale});
        EXPECT_FALSE(screen->underTopBarLayer->isVisible());
        // The port-index bar takes no room on this platform and stays hidden.
        EXPECT_FALSE(screen->portIndexLayer->isVisible());
        EXPECT_FLOAT_EQ(screen->portIndexLayer->getContentSize().height, 0);
        EXPECT_FALSE(screen->portIndexLabel->isVisible());
    }
}

TEST_F(BaseViewControllerTest, BannerSpinnerRunsInTheStrip) {
    startApp(engine::Size(1080, 1920), 480);
    RecordingScreen* screen = runScreen(nullptr, false);
    ASSERT_NE(screen, nullptr);

    EXPECT_TRUE(screen->bannerIndicator->isVisibleOnStage());
    // The wheel is half as wide as the strip is high.
    ASSERT_EQ(screen->bannerIndicator->getChildrenCount(), 1u);
    EXPECT_NEAR(screen->bannerIndicator->getChildren()[0]->getBoundingBox().size.width, 75, 0.01f);
}

TEST_F(BaseViewControllerTest, ALoadedBannerCoversTheStripAndAFailedOneLeavesTheWheel) {
    struct Case {
        ads::LoadOutcome outcome;
        bool isBannerShown;
        const char* reason;
    };
    const Case cases[] = {
        {ads::LoadOutcome::LOADED, true, "the banner loads in the frame after the entry"},
        {ads::LoadOutcome::FAILED, false, "every load fails"},
    };
    const engine::Size phone{1080, 1920};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        startFresh();
        // The points looked at below are world points of a 1080 x 1920 display, so the window is
        // given that size before the picture is made.
        engine::Director::getInstance()->setWindowSize(phone);
        const ScreenPicture picture;
        ASSERT_TRUE(picture.isReady());
        startApp(phone, 480);
        // Must be chosen before the screen enters, because the entry is what asks for the banner.
        ads::AdPlugin::setLoadOutcome(c.outcome);
        RecordingScreen* screen = runScreen(nullptr, false);
        ASSERT_NE(screen, nullptr);
        // The first frame let the scene enter; the load is answered in this second one.
        step();

        // With no banner ready, the entry asks for one to be cached, and the show follows only
        // when the load succeeds. After a failed load the list ends with the cache request, and
        // the placement still counts as pending.
        std::vector<AdCall> expected{AdCall::cache("bottom2")};
        if (c.isBannerShown) {
            expected.push_back(AdCall::show("bottom2"));
        }
        EXPECT_EQ(placementCalls(), expected);
        EXPECT_EQ(isCachePending(NativeUtils::AdPlacement::BOTTOM), !c.isBannerShown);
        // The wheel keeps running in both cases; a loaded banner is merely drawn over it.
        EXPECT_TRUE(screen->bannerIndicator->isVisibleOnStage());
        // The strip is 150 high; the wheel turns at its middle.
        const engine::Color3B bannerGrey{ads::AdPlugin::BANNER_GREY, ads::AdPlugin::BANNER_GREY,
                                         ads::AdPlugin::BANNER_GREY};
        // The middle, both ends and a point 10 below the strip's upper edge must all be grey under
        // a banner, and none of them without one. The point at height 160 lies 10 above the strip
        // and must not be grey in either case.
        for (const engine::Vec2 point : {engine::Vec2(540, 75), engine::Vec2(20, 75),
                                         engine::Vec2(1060, 75), engine::Vec2(540, 140)}) {
            EXPECT_EQ(picture.colourAt(point) == bannerGrey, c.isBannerShown)
                << point.x << ", " << point.y;
        }
        EXPECT_FALSE(picture.colourAt({540, 160}) == bannerGrey) << "above the strip";
    }
}

TEST_F(BaseViewControllerTest, KindsWithoutABannerStripGetTheWholeHeight) {
    startApp(engine::Size(1080, 1920), 480);
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        float bannerHeight;
        const char* reason;
    };
    const Case cases[] = {
        {DEVICE_CHECK_LCD, 0, "the colour sequence covers the screen"},
        {DEVICE_CHECK_LCD_GUIDED, 0, "the guided colour sequence covers the screen"},
        {DEVICE_CHECK_DIGITIZER, 0, "the digitizer grid covers the screen"},
        {DEVICE_CHECK_GLASS, 0, "the glass check covers the screen"},
        {DEVICE_CHECK_COMPASS, 150, "an ordinary check leaves the strip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        engine::RefPtr<DeviceCheckObject> check(DeviceCheckObject::create(c.type));
        // Gives back the reference that came with create. The RefPtr holds its own, which keeps
        // the check alive while the screen is read.
        check->release();
        // Full screen is off for every kind here, so a missing strip can come only from the kind
        // of the check.
        RecordingScreen* screen = runScreen(check.get(), false);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->check, check.get());
        expectRect(worldRect(screen->backgroundLayer),
                   {0, c.bannerHeight, 1080, 1920 - c.bannerHeight});
        EXPECT_NEAR(worldRect(screen->topBarLayer).getMaxY(), 1920, 0.01f);
    }
}

TEST_F(BaseViewControllerTest, TitleNamesTheAppUnlessTheScreenHasATopNotch) {
    startApp(engine::Size(1080, 1920), 480);
    RecordingScreen* screen = runScreen(nullptr, false);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->titleLabel->getString(), APP_NAME);
    EXPECT_TRUE(screen->titleLabel->isVisible());
    // The zero vector is the label's anchor point, which must lie at half the width of 1080,
    // whatever the length of the name.
    EXPECT_NEAR(screen->titleLabel->convertToWorldSpaceAR(engine::Vec2()).x, 540, 0.01f);

    // The second screen has to ask again: an answer remembered from the first one would leave its
    // title visible.
    javaSide.setAnswer("hasTopNotch", TO_BOOL, true);
    screen = runScreen(nullptr, false);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->titleLabel->isVisible());
}

TEST_F(BaseViewControllerTest, TopBarShowsOnlyDuringAGuidedTestAndGuidedModeHidesTheLogo) {
    struct Case {
        bool isGuidedMode;
        bool isAutoTestRunning;
        bool isTopBarVisible;
        bool isLogoVisible;
    };
    // The top bar needs both flags, while the logo depends on guided mode alone, so a running test
    // changes nothing about it.
    const Case cases[] = {
        {true, true, true, false},
        {true, false, false, false},
        {false, true, false, true},
        {false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "guided " << c.isGuidedMode << ", running " << c.isAutoTestRunning);
        settings->isGuidedMode = c.isGuidedMode;
        DataManager::getInstance()->isAutoTestRunning = c.isAutoTestRunning;
        RecordingScreen* screen = runScreen(nullptr, false);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->topBarLayer->isVisible(), c.isTopBarVisible);
        EXPECT_EQ(screen->logoSprite->isVisible(), c.isLogoVisible);
    }
}

TEST_F(BaseViewControllerTest, FirstEntryInitialisesAndLaterEntriesLoad) {
    RecordingScreen* screen = runScreen(nullptr, false);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->steps, (std::vector<std::string>{"initData", "initInterface"}));
    EXPECT_FALSE(screen->isFirstEnter);

    engine::Director* director = engine::Director::getInstance();
    // Each round covers the first screen with another and uncovers it again, which enters it once
    // more. The step after the push lets the other scene take over before it is popped. Two rounds
    // show that loading is repeated on each return, not done just once.
    for (int entry = 0; entry < 2; ++entry) {
        director->pushScene(RecordingScreen::createScene(nullptr, false));
        step();
        director->popScene();
        step();
    }

    // The initialising steps appear once, and releaseAll is absent: being covered by a pushed
    // scene does not count as the end of a screen.
    EXPECT_EQ(screen->steps,
              (std::vector<std::string>{"initData", "initInterface", "loadData", "loadInterface",
                                        "loadData", "loadInterface"}));
}

TEST_F(BaseViewControllerTest, EntryShowsOrHidesTheBannerAndThePortIndexBar) {
    startApp(engine::Size(1080, 1920), 480);
    struct Case {
        bool isAdsShown;
        bool isPortIndexShown;
        bool isFullScreen;
        AdCall adCall;
        bool isPortIndexVisible;
        const char* reason;
    };
    // The banner follows isAdsShown and the bar follows isPortIndexShown, and full screen
    // overrules both. The last case sets the two options apart to show that neither drags the
    // other along.
    const Case cases[] = {
        {true, true, false, AdCall::show("bottom2"), true, "both options on"},
        {true, true, true, AdCall::hide("bottom2"), false, "a full screen hides both"},
        {false, false, false, AdCall::hide("bottom2"), false, "both options off"},
        {false, true, false, AdCall::hide("bottom2"), true, "ads hidden by the request"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        settings->isAdsShown = c.isAdsShown;
        settings->isPortIndexShown = c.isPortIndexShown;
        settings->portIndexText = "Port 7";
        // With a banner ready, the entry shows it at once. Otherwise it would ask for caching
        // first, and the single expected call would not match.
        ads::AdPlugin::setAvailable("bottom2", true);
        ads::AdPlugin::clearCalls();

        RecordingScreen* screen = runScreen(nullptr, c.isFullScreen);
        ASSERT_NE(screen, nullptr);

        EXPECT_EQ(placementCalls(), std::vector{c.adCall});
        EXPECT_EQ(screen->portIndexLayer->isVisible(), c.isPortIndexVisible);
        // The option text is set in every case, so an empty label means that the screen held the
        // text back.
        EXPECT_EQ(screen->portIndexLabel->getString(), c.isPortIndexVisible ? "Port 7" : "");
    }
}

TEST_F(BaseViewControllerTest, EntryAsksForBluetoothWhileTheSequenceStartCheckHasNotSeenIt) {
    struct Case {
        bool hasSequence;
        bool isBluetoothTriggered;
        int requests;
        const char* reason;
    };
    const Case cases[] = {
        {false, false, 0, "no sequence"},
        {true, false, 1, "the start check still waits for Bluetooth"},
        {true, true, 0, "the start check saw Bluetooth on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        DataManager* dataManager = DataManager::getInstance();
        dataManager->resetForTesting();
        javaSide.clearCalls();
        // Stays empty in the first case and is still handed over, so the entry must also cope with
        // a sequence that has no first check.
        engine::RefVector<DeviceCheckObject> sequence;
        if (c.hasSequence) {
            DeviceCheckObject* start =
                DeviceCheckObject::create(DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID);
            start->isBluetoothTriggered = c.isBluetoothTriggered;
            sequence.pushBack(start);
            // The list holds its own reference, so the one from create is given back. The pointer
            // stays valid through the list.
            start->release();
            sequence.pushBack(DeviceCheckObject::create(DEVICE_CHECK_COMPASS));
            sequence.back()->release();
        }
        dataManager->setSequenceDeviceChecks(sequence);

        ASSERT_NE(runScreen(nullptr, false), nullptr);

        EXPECT_EQ(countJavaCalls("enableBluetooth"), c.requests);
    }
}

TEST_F(BaseViewControllerTest, TopCloseResetsTheCheckAndReturnsToTheMainScreen) {
    DataManager* dataManager = DataManager::getInstance();
    engine::RefVector<DeviceCheckObject> checks;
    for (const ENUM_DEVICE_CHECK_INDEX type :
         {DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID, DEVICE_CHECK_COMPASS}) {
        checks.pushBack(DeviceCheckObject::create(type));
        checks.back()->release();
    }
    DeviceCheckObject* check = checks.back();
    // The list and the data manager keep the check alive, so the plain pointer can still be read
    // after the screen has closed.
    dataManager->setDeviceChecks(checks);
    dataManager->isAutoTestRunning = true;
    // With two checks in the list, 2 is one past the last index, so no further check is left to
    // show.
    dataManager->nextCheckIndex = 2;
    engine::Scene* mainScene = RecordingScreen::createScene(nullptr, false);
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(mainScene);
    // The main scene has to be running before the check's scene is pushed on top, or there would
    // be nothing to return to.
    step();
    // Kept beyond the pop, to read what the screen was asked to do.
    engine::RefPtr<engine::Scene> checkScene(RecordingScreen::createScene(check, false));
    director->pushScene(checkScene.get());
    step();
    RecordingScreen* screen = screenOf(checkScene.get());
    ASSERT_NE(screen, nullptr);

    screen->tapTopClose();
    // The change of scene takes effect in the next frame, so the running scene is read only after
    // this step.
    step();

    EXPECT_TRUE(check->isClosed);
    // The screen's failChecking marks an unfinished check as failed, yet the check must end up
    // untested: closing is not a verdict, and the reset has to win.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    EXPECT_EQ(screen->steps.back(), "failChecking");
    EXPECT_EQ(director->getRunningScene(), mainScene);
}

TEST_F(BaseViewControllerTest, TopCloseWithoutACheckOnlyFails) {
    RecordingScreen* screen = runScreen(nullptr, false);
    ASSERT_NE(screen, nullptr);

    // There is no check to reset here, so the close has to test for null before it touches one,
    // and it must still report the failure to the screen.
    screen->tapTopClose();

    EXPECT_EQ(screen->steps.back(), "failChecking");
}

TEST_F(BaseViewControllerTest, OpenLinkKeepsWhatFollowsTheFirstEqualsSign) {
    struct Case {
        std::string url;
        std::string additionalInfo;
        const char* reason;
    };
    const Case cases[] = {
        {"app://open?info=abc", "abc", "one equals sign"},
        {"app://open?info=a=b", "a=b", "a second equals sign is kept"},
        {"app://open?info=", "", "nothing after it"},
        {"app://open", "", "no equals sign"},
    };
    RecordingScreen* screen = runScreen(nullptr, false);
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        DataManager::getInstance()->additionalInfo = "before";
        // No scene factory is registered in this test, so the same screen stays in place for all
        // four links.
        screen->applicationOpenURL(c.url);
        EXPECT_EQ(DataManager::getInstance()->additionalInfo, c.additionalInfo);
    }
}

// Stands in for the device information screen. It is registered by its address as a plain function
// and makes a new scene on each call.
engine::Scene* makeDeviceInfoScene() {
    return RecordingScreen::createScene(nullptr, false);
}

TEST_F(BaseViewControllerTest, OpenLinkShowsTheDeviceInformationScreen) {
    RecordingScreen* screen = runScreen(nullptr, false);
    ASSERT_NE(screen, nullptr);
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* first = director->getRunningScene();

    screen->applicationOpenURL("app://open");
    step();
    // No factory is registered yet, so the link must not change the scene.
    EXPECT_EQ(director->getRunningScene(), first);

    BaseViewController::registerDeviceInfoScene(&makeDeviceInfoScene);
    screen->applicationOpenURL("app://open");
    step();
    EXPECT_NE(director->getRunningScene(), first);
    // Coming back to the first scene by a pop proves that the link put the new scene on top and
    // did not replace the old one.
    director->popScene();
    step();
    EXPECT_EQ(director->getRunningScene(), first);
}

TEST_F(BaseViewControllerTest, TouchesKeepThePointInTheScreensCoordinates) {
    RecordingScreen* screen = runScreen(nullptr, false);
    ASSERT_NE(screen, nullptr);
    // Moving the screen sets its coordinates apart from the world's: (110, 220) - (10, 20) = (100,
    // 200), and later (60, 70) - (10, 20) = (50, 50). At the origin both would be equal and a
    // missing conversion would go unnoticed.
    screen->setPosition(10, 20);
    engine::Touch touch(1, engine::Vec2(110, 220), 0, 0);
    engine::Event began(engine::TouchPhase::BEGAN);

    EXPECT_TRUE(screen->onTouchBegan(&touch, &began));
    EXPECT_EQ(screen->touchLocation, engine::Vec2(100, 200));

    touch.moveTo(engine::Vec2(60, 70), 0, 0);
    engine::Event moved(engine::TouchPhase::MOVED);
    screen->onTouchMoved(&touch, &moved);
    EXPECT_EQ(screen->touchLocation, engine::Vec2(50, 50));
}

TEST_F(BaseViewControllerTest, CurrentScreenIsTheRunningScenesScreenChildOnly) {
    EXPECT_EQ(BaseViewController::getCurrentScreen(), nullptr) << "no scene runs";

    engine::Scene* bare = engine::Scene::create();
    ASSERT_NE(bare, nullptr);
    // A plain layer under the screen's tag: the lookup must check the class as well, because
    // treating this child as a screen would read members it does not have.
    bare->addChild(engine::Layer::create(), 0, BaseViewController::SCREEN_TAG);
    engine::Director::getInstance()->runWithScene(bare);
    step();
    EXPECT_EQ(BaseViewController::getCurrentScreen(), nullptr) << "the tagged child is no screen";

    engine::Scene* shown = RecordingScreen::createScene(nullptr, false);
    ASSERT_NE(shown, nullptr);
    engine::Director::getInstance()->pushScene(shown);
    step();
    EXPECT_EQ(BaseViewController::getCurrentScreen(), screenOf(shown));

    engine::Director::getInstance()->popScene();
    step();
    // The lookup must follow the running scene each time; a remembered screen would still be
    // returned here after its scene was popped.
    EXPECT_EQ(BaseViewController::getCurrentScreen(), nullptr) << "the bare scene runs again";
}

}  // namespace
