#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/SettingManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "tests/support/ScreenFixture.h"
#include "widgets/MessageBox.h"

using test::hasClicked;

// A plain screen for the boxes to sit on. It counts the touches that reach it past them.
class HostScreen : public BaseViewController {
public:
    static engine::Scene* createScene() { return makeScene<HostScreen>(nullptr, false); }

    int touchesReached = 0;
};

// Where a test taps a box: OK (a pass button), Cancel (a fail button), a corner of the dimmed
// area, or the box itself.
enum class Target { OK, CANCEL, DIMMED_CORNER, BOX };

// What tells a box's parts apart: its buttons' images, and how to find a part of the box that
// takes no touches of its own.
struct BoxParts {
    const char* okImage;
    const char* cancelImage;
    engine::Node* (*findBox)(engine::Node* box);
};

// The boxes on the screens' set-up (see ScreenFixture), with the ads switched on but no banner,
// and user defaults in a new writable folder, so that the sound switch starts unset.
class PopupFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        switchAdsOn();
    }

    // Starts fresh, as SetUp does.
    void resetState() const {
        startFresh();
        switchAdsOn();
    }

    // A new screen on top of the stack (the only one when the stack is empty), entered.
    static HostScreen* pushScreen() {
        engine::Scene* scene = HostScreen::createScene();
        if (!scene) {
            return nullptr;
        }
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene()) {
            director->pushScene(scene);
        } else {
            director->runWithScene(scene);
        }
        step(0);
        auto* screen = screenOf<HostScreen>(scene);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [screen](engine::Touch*, engine::Event*) {
            ++screen->touchesReached;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
        return screen;
    }

    static void popScreen() {
        engine::Director::getInstance()->popScene();
        step(0);
    }

    // The box of that type that sits on `host`, or null.
    template <typename Box>
    static Box* boxOn(engine::Node* host) {
        for (engine::Node* child : host->getChildren()) {
            if (auto* box = dynamic_cast<Box*>(child)) {
                return box;
            }
        }
        return nullptr;
    }

    // The button under `root` drawn with the image whose path ends in `image`.
    static engine::ui::Button* findButton(engine::Node* root, const std::string& image) {
        return static_cast<engine::ui::Button*>(root->findNode([&](engine::Node* node) {
            auto* button = dynamic_cast<engine::ui::Button*>(node);
            return button && button->findNode([&](engine::Node* part) {
                auto* sprite = dynamic_cast<engine::Sprite*>(part);
                return sprite && sprite->getTexturePath().ends_with(image);
            });
        }));
    }

    static int countNodes(engine::Node* root, const std::function<bool(engine::Node*)>& accept) {
        int count = accept(root) ? 1 : 0;
        for (engine::Node* child : root->getChildren()) {
            count += countNodes(child, accept);
        }
        return count;
    }

    // Taps where the target is on the screen: a button or the box at its centre.
    static void tapOn(engine::Node* box, const BoxParts& parts, Target target) {
        switch (target) {
            case Target::OK:
                tapNode(findButton(box, parts.okImage));
                break;
            case Target::CANCEL:
                tapNode(findButton(box, parts.cancelImage));
                break;
            case Target::DIMMED_CORNER:
                tap({5, 5});
                break;
            case Target::BOX:
                tapNode(parts.findBox(box));
                break;
        }
    }

    // Writes each answer of the box, as it stands now, into `answers` under the names given.
    void recordAnswers(MessageBox* box, const char* ok = "ok", const char* cancel = "cancel") {
        box->callbackOk = [this, ok] { answers.push_back(ok); };
        box->callbackCancel = [this, cancel] { answers.push_back(cancel); };
        box->callbackDismiss = [this] { answers.push_back("dismiss"); };
    }

    std::vector<std::string> answers;

private:
    static void switchAdsOn() {
        NativeUtils::bannerHeight = 0;
        SettingManager::getInstance()->isAdsEnabled = true;
        SettingManager::getInstance()->isAdsShown = true;
    }
};
