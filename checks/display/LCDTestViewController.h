#pragma once

#include "native/ImagePickerDelegate.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Touch.h"
#include "platform/engine/Types.h"
#include "widgets/CheckViewController.h"

class DeviceCheckObject;

// The three display checks. Dead pixels (kind 8): five colour tiles; start grows the first to
// fill the screen and shows the check's five colours one after another, a tap skipping to the
// next, then asks whether a dead pixel was seen. Colour stripes (kind 9): five stripes fill the
// screen, a tap shows one full screen and the next brings them back; two large buttons judge,
// and the time limit counts from the last tap. Scratches (kind 10): start opens the camera
// picker, whose answers are not judged. Nothing starts by itself.
class LCDTestViewController : public CheckViewController, public ImagePickerDelegate {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for the three display checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;
    // The picker's slot never keeps a screen that is gone.
    ~LCDTestViewController() override;

    void initData() override {}
    void initInterface() override { CheckViewController::initInterface(); }
    void loadData() override {}
    // The labels, and the guided hand over the stripes; never an automatic start.
    void loadInterface() override;
    void releaseAll() override {}

    // A tap ending anywhere but on a button zooms a stripe in or out (kind 9).
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The picker's answers change nothing.
    void didFinishPickingMediaWithData(int /*code*/, unsigned char* /*bytes*/, int /*width*/,
                                       int /*height*/) override {}
    void didFinishPickingMediaWithFile(int /*code*/, const char* /*path*/) override {}
    void didCancelImagePickerController() override {}
    void didTimeoutImagePickerController() override {}

    // Start always clicks: kind 8 runs the colours, kind 10 opens the picker.
    void tapStart(bool automatic) override;
    // Kind 8: the colour layer over the screen, state 7 and the sequence from its start.
    void showAutoTestInterface() override;
    // The question (kind 8) or the scratch count (kind 10), state 8 and the answer time.
    void showEndCheckingInterface() override;
    void hideEndCheckingInterface() override;
    // Kind 8 runs the whole sequence again; kind 10 opens the picker again.
    void tapRestart() override;

    // Kind 8: the colours from the check's lcdStep on, then the question.
    void showNextChecking();
    // Kind 9: a tap at `point`, in world points.
    void tapDismissManual(engine::Vec2 point);

protected:
    void stopChecking() override;

private:
    bool addHeader(const std::string& subtitleKey);
    bool addTiles();
    bool addStripes();
    bool addStripePanels();
    bool buildAutoTestLayer();
    bool buildEndCheckingLayer();
    engine::Label* addLegendLabel(const std::string& key, engine::Vec2 origin);

    // The steps of the colour sequence.
    void resetToFirstTile();
    void showColorStep(int step);
    void finishColors();

    // Kind 9.
    void zoomIn(int stripe);
    void zoomOut();
    void fadeStripePanels(bool isShown);
    // Guided: the hand glides to the stripe's centre and touches it, again and again.
    void showHandHint(int stripe);

    // Kind 8: the colours from the first tile; kind 10: the camera picker.
    void runMeasurement();
    void forgetPicker();

    // The stripe's rectangle in instructionNode's space, which is the content layer's.
    engine::Rect stripeBounds(int stripe) const;
    void showTopBarForGuidedTest();

    // The visible area and the design frame's offset inside it.
    engine::Size visibleSize;
    engine::Vec2 frameOffset;

    engine::Label* subtitleLabel = nullptr;
    // Kind 8: the layer that grows from the first tile and fades between the colours.
    engine::LayerColor* colorLayer = nullptr;
    // Kind 9.
    engine::LayerColor* tileZoomLayer = nullptr;
    // The stripe shown full screen, or -1.
    int zoomedTile = -1;
    engine::Sprite* hintPanel = nullptr;
    engine::Label* hintLabel = nullptr;
    engine::Sprite* timeLeftPanel = nullptr;
    // Kind 10.
    engine::Label* resultLabel = nullptr;
};
