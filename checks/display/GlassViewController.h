#pragma once

#include <vector>

#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Touch.h"
#include "platform/engine/Types.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The glass check (kind 41): the whole screen in the check's glassColor and the question
// whether the glass is free of cracks, scratches and stains, answered by pass or fail. While a
// finger is down the countdown stands still and the question and the top bar (guided: also the
// time left and the buttons) hide, to come back a second after the finger lifts. Start goes
// straight to the question; it starts by itself under the auto flags.
class GlassViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for glass checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    void initInterface() override { CheckViewController::initInterface(); }
    void loadData() override {}
    void loadInterface() override;
    void releaseAll() override {}

    // A finger down stops the countdown and hides the question; lifting it runs the countdown
    // on at once and brings the question back a second later.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // A finger that the platform takes away has lifted too.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void tapStart(bool automatic) override;
    void showEndCheckingInterface() override;
    void hideEndCheckingInterface() override;
    // The question again, with the answer time from its start and the colour as it was.
    void tapRestart() override;

    // Both act only once the question exists: hiding at once, showing a second later.
    void hideAutoTestHint();
    void showAutoTestHint();

private:
    bool buildEndCheckingLayer();
    // The parts of the question that a finger hides: guided, also the time left and buttons.
    std::vector<engine::Node*> hintNodes() const;
    // The hidden parts fade back in, with the top bar of a guided test and the guided hand.
    void revealHint();
    // Guided: the hand glides to the question and touches it, again and again.
    void showHandHint();

    engine::Size visibleSize;
    // Set from a finger going down on the question until it lifts. While it is clear a finger
    // going down hides the question, or keeps it hidden by cancelling its pending return.
    bool isHintHidden = false;
    engine::Sprite* timeLeftBackground = nullptr;
    engine::LayerColor* colorLayer = nullptr;
    engine::Sprite* hintPanel = nullptr;
    engine::Label* hintLabel = nullptr;
};
