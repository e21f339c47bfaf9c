#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/BaseViewController.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/SettingManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "tests/support/ScreenFixture.h"

// The screen that `factory` makes, as the flow opens a check when no auto flag holds.
template <DataManager::DeviceCheckSceneFactory factory>
engine::Scene* withoutAutoFlags(DeviceCheckObject* shown) {
    DataManager::getInstance()->isAutoTestRunning = false;
    return factory(shown);
}

// One check screen in the middle of a guided automatic test (see ScreenFixture). The test's
// list is the start check, the check under test and a next check whose stand-in screen shows
// when the screen under test hands over.
class CheckScreenFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        settings->isGuidedMode = true;
    }
    void TearDown() override {
        settings->isGuidedMode = true;
        settings->isPortIndexShown = false;
        ScreenFixture::TearDown();
    }

    using SceneFactory = engine::Scene* (*)(DeviceCheckObject*);
    // Gives the check what its request or the catalogue would have set, before its screen is
    // made.
    using CheckPreparation = std::function<void(DeviceCheckObject& shown)>;

    // Starts fresh, makes the test's list around a new check of `type` with `seconds`, runs a
    // bare main scene, prepares the check, pushes its screen from `factory` over the main scene
    // and lets it enter. Null when the screen cannot be made.
    template <typename Screen>
    Screen* startScreen(ENUM_DEVICE_CHECK_INDEX type, int seconds, SceneFactory factory,
                        const CheckPreparation& prepare = {}) {
        startFresh();
        DataManager* dataManager = DataManager::getInstance();
        engine::RefVector<DeviceCheckObject> checks;
        for (const ENUM_DEVICE_CHECK_INDEX kind :
             {DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID, type, NEXT_KIND}) {
            DeviceCheckObject* made = DeviceCheckObject::create(kind);
            made->seconds = seconds;
            made->answerSeconds = seconds;
            checks.pushBack(made);
            made->release();
        }
        check = checks[1];
        next = checks[2];
        dataManager->setDeviceChecks(checks);
        dataManager->isAutoTestRunning = true;
        dataManager->nextCheckIndex = 2;
        dataManager->registerDeviceCheckScene(NEXT_KIND, &createNextScreen);
        engine::Director* director = engine::Director::getInstance();
        mainScene = engine::Scene::create();
        director->runWithScene(mainScene);
        step(0);
        if (prepare) {
            prepare(*check);
        }
        engine::Scene* scene = factory(check);
        if (!scene) {
            return nullptr;
        }
        checkScene = scene;
        director->pushScene(scene);
        step(0);
        Screen* shown = screenOf<Screen>(scene);
        screenUnderTest = shown;
        return shown;
    }

    // The scene that the flow opens for a new check of `type`, from the screens registered.
    static engine::RefPtr<engine::Scene> sceneTheFlowOpens(ENUM_DEVICE_CHECK_INDEX type) {
        engine::RefPtr<DeviceCheckObject> shown(DeviceCheckObject::create(type));
        shown->release();
        return engine::RefPtr<engine::Scene>(
            DataManager::getInstance()->getDeviceCheckScene(shown.get()));
    }

    // The next check's stand-in screen runs: the screen under test handed over in a guided
    // test.
    bool isNextScreenShown() const {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        return running && running != checkScene && running != mainScene;
    }

    // The screen under test has left the stage: the next check's screen shows in a guided test,
    // else the main screen.
    bool hasHandedOver() const {
        return engine::Director::getInstance()->getRunningScene() != checkScene;
    }

    // The on-off arguments of every call of the Java detector switch `method`, in order.
    std::vector<bool> switchCalls(const std::string& method) const {
        std::vector<bool> calls;
        for (const java::JavaCall& call : javaSide.getCalls()) {
            if (call.method == method && !call.arguments.empty() &&
                std::holds_alternative<bool>(call.arguments.front())) {
                calls.push_back(std::get<bool>(call.arguments.front()));
            }
        }
        return calls;
    }

    // The tap area of the button that shows `text` on stage, or null.
    static engine::Node* buttonLabelled(engine::Node* root, const std::string& text) {
        engine::Node* label = findShownLabel(root, text);
        return label ? label->getParent() : nullptr;
    }

    // The tap area of the button drawn with the image, or null.
    static engine::Node* buttonDrawn(engine::Node* root, const std::string& image) {
        engine::Node* sprite = findSprite(root, image);
        return sprite ? sprite->getParent() : nullptr;
    }

    // The tap area of the button on stage drawn with the image, where hidden buttons share it;
    // or null.
    static engine::Node* shownButtonDrawn(engine::Node* root, const std::string& image) {
        engine::Node* sprite = root->findNode([&image](engine::Node* node) {
            const auto* drawn = dynamic_cast<engine::Sprite*>(node);
            return drawn && drawn->isVisibleOnStage() &&
                   drawn->getTexturePath().find(image) != std::string::npos;
        });
        return sprite ? sprite->getParent() : nullptr;
    }

    // The button of the screen under test drawn with the image on stage, or null.
    engine::Node* shownButtonDrawn(const std::string& image) const {
        return shownButtonDrawn(screenUnderTest, image);
    }

    static bool isShown(const engine::Node* node) { return node && node->isVisibleOnStage(); }
    // A label with the text shows on the screen under test.
    bool isLabelShown(const std::string& text) const {
        return findShownLabel(screenUnderTest, text) != nullptr;
    }
    // How many pictures drawn with the image show on the screen under test; the guided skip
    // and fail buttons share theirs.
    int countShownPictures(const std::string& image) const {
        int count = 0;
        screenUnderTest->findNode([&image, &count](engine::Node* node) {
            const auto* sprite = dynamic_cast<engine::Sprite*>(node);
            if (sprite && sprite->isVisibleOnStage() &&
                sprite->getTexturePath().find(image) != std::string::npos) {
                ++count;
            }
            return false;
        });
        return count;
    }
    bool isPictureShown(const std::string& image) const { return countShownPictures(image) > 0; }

    // Taps the button of the screen under test that a shown label names; false when no such
    // label shows.
    bool tapButton(const std::string& label) const {
        engine::Node* button = buttonLabelled(screenUnderTest, label);
        if (!button) {
            return false;
        }
        tapNode(button);
        return true;
    }

    // The skip button of the layout: the large round one when guided, else the bottom bar's.
    static engine::Node* skipButton(engine::Node* root, bool isGuidedMode) {
        return isGuidedMode ? buttonDrawn(root, GUIDED_SKIP_IMAGE) : buttonLabelled(root, "Skip");
    }

    static constexpr ENUM_DEVICE_CHECK_INDEX NEXT_KIND = DEVICE_CHECK_COMPASS;
    static constexpr const char* GUIDED_SKIP_IMAGE = "images/btns/btn_fail_round2.png";
    static constexpr const char* GUIDED_FAIL_IMAGE = GUIDED_SKIP_IMAGE;
    static constexpr const char* GUIDED_PASS_IMAGE = "images/btns/btn_pass_round2.png";

    // A button of the frame and the verdict that a tap on it gives: one of the bottom bar's,
    // found by its label, or one of the guided layout's, found by its image.
    struct VerdictButton {
        bool isGuidedMode;
        const char* label;
        const char* image;
        ENUM_DEVICE_CHECK_STATE state;
    };
    // The skip and fail buttons of the three-button bar, and the guided layout's skip button.
    static constexpr VerdictButton SKIP_AND_FAIL_BUTTONS[] = {
        {false, "Skip", nullptr, DEVICE_CHECK_STATE_SKIPPED},
        {false, "Failed", nullptr, DEVICE_CHECK_STATE_FAILED},
        {true, nullptr, GUIDED_SKIP_IMAGE, DEVICE_CHECK_STATE_SKIPPED},
    };
    // The pass and fail buttons of the verdict bar, and the guided layout's.
    static constexpr VerdictButton PASS_AND_FAIL_BUTTONS[] = {
        {false, "Passed", nullptr, DEVICE_CHECK_STATE_PASSED},
        {false, "Failed", nullptr, DEVICE_CHECK_STATE_FAILED},
        {true, nullptr, GUIDED_PASS_IMAGE, DEVICE_CHECK_STATE_PASSED},
        {true, nullptr, GUIDED_FAIL_IMAGE, DEVICE_CHECK_STATE_FAILED},
    };
    static engine::Node* buttonOf(engine::Node* root, const VerdictButton& button) {
        return button.label ? buttonLabelled(root, button.label) : buttonDrawn(root, button.image);
    }
    // The same among the buttons on stage, where a hidden one shares the image.
    static engine::Node* shownButtonOf(engine::Node* root, const VerdictButton& button) {
        return button.label ? buttonLabelled(root, button.label)
                            : shownButtonDrawn(root, button.image);
    }

    SettingManager* settings = SettingManager::getInstance();
    DeviceCheckObject* check = nullptr;
    DeviceCheckObject* next = nullptr;
    engine::Scene* mainScene = nullptr;
    engine::Scene* checkScene = nullptr;
    // The screen that startScreen showed last, or null.
    engine::Node* screenUnderTest = nullptr;

private:
    static engine::Scene* createNextScreen(DeviceCheckObject* /*shown*/) {
        engine::Scene* scene = engine::Scene::create();
        if (scene) {
            scene->addChild(engine::Node::create(), 0, BaseViewController::SCREEN_TAG);
        }
        return scene;
    }
};
