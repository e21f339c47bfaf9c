#include "main/SplashViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/SettingManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "tests/support/ScreenFixture.h"

namespace {

constexpr const char* APP_NAME = "Phone Checker";
constexpr const char* TO_TEXT = "()Ljava/lang/String;";
constexpr const char* LOGO_IMAGE = "images/icos/ico_logo_splash.png";

// Stands in for the main screen: counts how often it is asked for and what it made last.
struct MainScreenStandIn {
    static engine::Scene* createScene() {
        // Counted before the failure switch is looked at, so a test can tell a main screen that
        // could not be made from one never asked for.
        ++count;
        lastScene = isFailing ? nullptr : engine::Scene::create();
        return lastScene;
    }
    static inline bool isFailing = false;
    static inline int count = 0;
    static inline engine::Scene* lastScene = nullptr;
};

class SplashViewControllerTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        MainScreenStandIn::isFailing = false;
        MainScreenStandIn::count = 0;
        MainScreenStandIn::lastScene = nullptr;
        SplashViewController::registerMainScene(&MainScreenStandIn::createScene);
        // The first test recognises the name label by this text, so the answer must be in place
        // before a splash is made.
        javaSide.setAnswer("getAppName", TO_TEXT, std::string(APP_NAME));
    }
    void TearDown() override {
        SplashViewController::registerMainScene(nullptr);
        ScreenFixture::TearDown();
    }

    // Gives null both when no scene could be made and when the tagged child is not a splash, so
    // callers assert the result before they use it.
    SplashViewController* runSplash() {
        splashScene = SplashViewController::createScene();
        if (!splashScene) {
            return nullptr;
        }
        runScene(splashScene);
        return dynamic_cast<SplashViewController*>(
            splashScene->getChildByTag(BaseViewController::SCREEN_TAG));
    }

    static engine::Scene* runningScene() {
        return engine::Director::getInstance()->getRunningScene();
    }

    engine::Scene* splashScene = nullptr;
};

TEST_F(SplashViewControllerTest, ShowsTheNameAndAddressHiddenUntilTheirTurn) {
    SplashViewController* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    // The base's hidden top bar shows the app's name too; the splash's own name is its child.
    engine::Label* name = nullptr;
    // Only direct children are searched, which leaves out the same text inside the top bar. A
    // child that is not a label casts to null and leaves the name as it was.
    for (engine::Node* child : splash->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        name = label && label->getString() == APP_NAME ? label : name;
    }
    engine::Label* address = findLabel(splash, SettingManager::getInstance()->makerSiteAddress);
    engine::Sprite* logo = findSprite(splash, LOGO_IMAGE);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(address, nullptr);
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->isVisible());
    EXPECT_FALSE(name->isVisible());
    EXPECT_FALSE(address->isVisible());

    // The two times bracket the moment the texts appear: still hidden at 2.0 s, visible by 2.2 s.
    stepUntil(2.0);
    EXPECT_FALSE(name->isVisible());
    stepUntil(2.2);
    EXPECT_TRUE(name->isVisible());
    EXPECT_TRUE(address->isVisible());
    // The name waits 0.9 s before it fades in; the address fades in at once.
    EXPECT_EQ(name->getOpacity(), 0);
    EXPECT_GT(address->getOpacity(), 0);
    stepUntil(4.0);
    EXPECT_EQ(name->getOpacity(), 255);
    EXPECT_EQ(address->getOpacity(), 255);
}

TEST_F(SplashViewControllerTest, ReplacesItselfWithTheMainScreenOnTheFirstPollAfterTheAnimation) {
    ASSERT_NE(runSplash(), nullptr);
    // Just before the animation's end, so the polls that have run by now must have left the splash
    // in place.
    stepUntil(4.45);
    EXPECT_EQ(MainScreenStandIn::count, 0);
    EXPECT_EQ(runningScene(), splashScene);
    // The animation ends at 4.5 s; the next 0.3 s poll is at 4.8 s.
    stepUntil(4.85);
    EXPECT_EQ(MainScreenStandIn::count, 1);
    ASSERT_NE(MainScreenStandIn::lastScene, nullptr);
    EXPECT_EQ(runningScene(), MainScreenStandIn::lastScene);
}

TEST_F(SplashViewControllerTest, AsksForTheMainScreenOnlyOnce) {
    // A main screen that cannot be made leaves the splash running, so both the poll and the
    // 9.5 s fallback get their turn.
    MainScreenStandIn::isFailing = true;
    ASSERT_NE(runSplash(), nullptr);
    // Past both the 4.8 s poll and the 9.5 s fallback, so a count of one shows that a failed
    // request is not repeated.
    stepUntil(12);
    EXPECT_EQ(MainScreenStandIn::count, 1);
    EXPECT_EQ(runningScene(), splashScene);
}

TEST_F(SplashViewControllerTest, TapsDoNotChangeTheTiming) {
    ASSERT_NE(runSplash(), nullptr);
    const engine::Vec2 middle(DISPLAY_SIZE.width / 2, DISPLAY_SIZE.height / 2);
    // The last tap comes 0.1 s before the animation's end. The main screen must still come neither
    // early nor late.
    for (const double time : {0.5, 2.5, 4.4}) {
        stepUntil(time);
        tap(middle);
    }
    EXPECT_EQ(MainScreenStandIn::count, 0);
    stepUntil(4.85);
    EXPECT_EQ(MainScreenStandIn::count, 1);
}

TEST_F(SplashViewControllerTest, StaysAndPulsesWithoutAMainScreen) {
    // Undoes the registration from SetUp, so the poll finds no main screen to ask for.
    SplashViewController::registerMainScene(nullptr);
    SplashViewController* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    engine::Sprite* logo = findSprite(splash, LOGO_IMAGE);
    ASSERT_NE(logo, nullptr);
    // The pulse starts at 4.5 s and takes 0.6 s each way: opacity 55 at 5.1 s and 255 again at 5.7
    // s.
    stepUntil(4.5 + 0.6);
    EXPECT_EQ(logo->getOpacity(), 55);
    stepUntil(4.5 + 1.2);
    EXPECT_EQ(logo->getOpacity(), 255);
    stepUntil(12);
    EXPECT_EQ(runningScene(), splashScene);
    EXPECT_EQ(MainScreenStandIn::count, 0);
}

TEST_F(SplashViewControllerTest, TurnsTheLogoOnceBeforeTheName) {
    SplashViewController* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    engine::Sprite* logo = findSprite(splash, LOGO_IMAGE);
    ASSERT_NE(logo, nullptr);
    // The turn lies between 1.5 s and 2.0 s. A finished turn reads 360 and not 0, because the
    // rotation is not wrapped.
    stepUntil(1.5);
    EXPECT_NEAR(logo->getRotation(), 0, 0.01);
    stepUntil(1.65);
    EXPECT_GT(logo->getRotation(), 0);
    EXPECT_LT(logo->getRotation(), 360);
    stepUntil(2.0);
    EXPECT_NEAR(logo->getRotation(), 360, 0.01);
}

TEST_F(SplashViewControllerTest, NamesOnlyShippedImages) {
    EXPECT_TRUE(isAsset(LOGO_IMAGE));
}

}  // namespace
