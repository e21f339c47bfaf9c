#pragma once

#include "core/BaseViewController.h"
#include "platform/engine/Label.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"

// The first scene when the splash is on: the logo, the app's name and the maker's web address
// come in one after another, and 4.5 s into the animation the screen replaces itself with the
// main screen. It shows no ads, does none of the test's work and ignores taps.
class SplashViewController : public BaseViewController {
public:
    using BaseViewController::init;

    // A new scene holding the splash as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene();
    // The main screen's createScene, which the top of the program registers, since this layer
    // cannot include the main screen. Without one the splash stays once its animation ends.
    static void registerMainScene(SceneFactory factory);
    bool init() override;

    void onExit() override;

    void initData() override {}
    void initInterface() override;
    void loadData() override {}
    void loadInterface() override;
    void releaseAll() override {}

private:
    // Every 0.3 s: replaces the splash once its animation has finished.
    void updateAdsChecking(float delta);
    void startAnimating();
    void showName();
    void finishAnimating();
    void showMainScreen();

    engine::Sprite* logoImage = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::Label* addressLabel = nullptr;
    bool isMainScreenShown = false;
    bool isAnimationFinished = false;

    static inline SceneFactory _mainSceneFactory = nullptr;
};
