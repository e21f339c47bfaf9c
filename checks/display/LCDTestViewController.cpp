/*
 * Runs three display checks on one screen, with the check's type choosing the layout, what start
 * does and how the verdict is asked for. Set-up builds the header, the message and the bottom bar;
 * the colour-sequence layer and the verdict layer are built at first use and then kept. For the
 * dead-pixel check, runMeasurement has showAutoTestInterface zero lcdStep, then showNextChecking
 * queues the colours, ending in finishColors and the question. A tap raises lcdStep and queues the
 * sequence anew from there, so that counter links taps and animation. The stripe check keeps its
 * state in zoomedTile instead, moving between zoomIn and zoomOut.
 */
#include "checks/display/LCDTestViewController.h"

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>

#include "core/DataManager.h"
#include "core/DesignLayout.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/ui/Button.h"
#include "widgets/ENUM_HAND_TYPE.h"
#include "widgets/HandAnimation.h"
#include "widgets/ViewParts.h"

namespace {

// Top band: the title takes its text's width and the subtitle the rest of the title's room.
constexpr engine::Vec2 ICON_CENTRE{136, 790};
constexpr engine::Vec2 TITLE_ORIGIN{204, 785.8f};
constexpr float TITLE_FONT_SIZE = 42;
constexpr float TITLE_ROOM = 410;
constexpr float SUBTITLE_Y = 782.9f;
constexpr float SUBTITLE_FONT_SIZE = 27;

// Content band of the instructions.
constexpr const char* MESSAGE_KEY = "the_lcd_test_hint";
constexpr const char* MIRROR_MESSAGE_KEY =
    "face_your_device_screen_toward_the_mirror_and_the_front_camera_will_automatically_selfie";
constexpr float MESSAGE_Y = 492.5f;
// Kind 8's tiles, one per colour, side by side.
constexpr engine::Size TILE_SIZE{70, 140};
// Five tiles of 70 units from 145 end at 145 + 350 = 495, which leaves 145 on each side of a
// 640-unit frame. resetToFirstTile starts the growing layer from this same place, so moving the
// tiles moves the zoom with them.
constexpr float FIRST_TILE_X = 145;
constexpr float TILE_Y = 261;

// Kind 9: the panels over the stripes, laid out in their images' own units.
constexpr const char* HINT_PANEL_IMAGE = "images/imgs/img_bg_auto_test_hint_1.png";
constexpr engine::Vec2 HINT_PANEL_CENTRE{320, 1000};
constexpr engine::Vec2 HINT_PANEL_CENTRE_UNDER_TOP_BAR{320, 912};
constexpr engine::Vec2 HINT_LABEL_CENTRE{300, 95.5f};
constexpr engine::Size HINT_LABEL_BOX{520, 158};
constexpr const char* TIME_LEFT_PANEL_IMAGE = "images/imgs/img_bg_auto_test_hint_4.png";
constexpr engine::Vec2 TIME_LEFT_PANEL_CENTRE{320, 227};
constexpr engine::Vec2 TIME_LEFT_LABEL_CENTRE{173, 74};
constexpr float TIME_LEFT_LABEL_WIDTH = 260;
// The large verdict buttons' centres, as shares of the visible width.
constexpr float GUIDED_FAIL_SHARE = 200.0f / 640;
constexpr float GUIDED_PASS_SHARE = 440.0f / 640;
constexpr float GUIDED_BUTTON_HALF_WIDTH = 75;
constexpr float GUIDED_BUTTON_Y = 8;
constexpr int MIDDLE_STRIPE = 2;

// Content band of the verdict phase: kind 8's question with its legend, kind 10's result.
constexpr const char* QUESTION_KEY = "did_you_dicover_any_dead_pixels";
constexpr engine::Vec2 QUESTION_CENTRE{320, 577.5f};
constexpr float QUESTION_WIDTH = 540;
constexpr float LEGEND_PRESS_X = 99;
constexpr float LEGEND_MARK_X = 210;
constexpr float LEGEND_TEXT_X = 248;
constexpr float LEGEND_NONE_Y = 507.5f;
constexpr float LEGEND_ANY_Y = 447.5f;
// The marks sit a little above their texts' middle.
constexpr float LEGEND_MARK_RISE = 3.5f;
constexpr float LEGEND_MARK_SCALE = 0.4f;
constexpr const char* PASS_MARK_IMAGE = "images/btns/btn_pass_round.png";
constexpr const char* FAIL_MARK_IMAGE = "images/btns/btn_fail_round.png";
constexpr engine::Vec2 RESULT_ORIGIN{88, 492.5f};
constexpr float RESULT_WIDTH = 520;

// Bottom band of the verdict phase: where the buttons move from the three-button bar.
constexpr float VERDICT_PAUSE_X = 342;
constexpr float SCRATCH_RESTART_X = 88;
constexpr float SCRATCH_VERDICT_X = 448;

constexpr float TEXT_FONT_SIZE = 35;
constexpr engine::Color3B TEXT_COLOR{81, 78, 75};

constexpr const char* TRANSPARENT_IMAGE = "images/imgs/img_pixel_transparent.png";

// The colour sequence, in seconds; the zoom is this long divided by the layout scale.
constexpr float ZOOM_SECONDS = 0.3f;
// At 1.2 times the area and centred on it, a layer reaches a tenth of the area's size past each
// edge.
constexpr float ZOOM_OVERSHOOT = 1.2f;
constexpr float COLOR_FADE_SECONDS = 0.3f;
constexpr float COLOR_HOLD_SECONDS = 0.9f;
// The count for the tiles, the stripes and the steps of the sequence alike. The check's lcdColors
// must hold at least this many entries, since they are indexed from 0 to 4 without a test.
constexpr int COLOR_COUNT = 5;

// The guided hand comes from up to 200 units right of and 100 above the stripe it touches.
constexpr engine::Vec2 HAND_APPROACH{200, 100};
constexpr float HAND_SECONDS = 0.3f;

constexpr int TITLE_Z_ORDER = 2;
constexpr int VERDICT_Z_ORDER = 3;
// Above the title and the verdict layer, so that the colours cover both while they run.
constexpr int AUTO_TEST_Z_ORDER = 5;

constexpr uint8_t TRANSPARENT = 0;
constexpr uint8_t OPAQUE = 255;

// As an anchor, this makes a label's position its left edge at mid-height, so text grows to the
// right of the given point.
const engine::Vec2 LEFT_MIDDLE{0, 0.5f};
const engine::Vec2 CENTRE{0.5f, 0.5f};

// The scratch count as the verdict phase shows it; these texts are not translated.
std::string scratchText(int count) {
    if (count == -1) {
        return "Not scratched";
    }
    if (count == 0) {
        return "Not detected";
    }
    return "Scratch: " + std::to_string(count);
}

// A stripe other than `shown` (0 to 4), each as likely.
int otherStripe(int shown) {
    // Static, so it is seeded once and later calls go on through the same series.
    static std::minstd_rand generator{std::random_device{}()};
    std::uniform_int_distribution<int> draw(0, COLOR_COUNT - 2);
    const int drawn = draw(generator);
    return drawn >= shown ? drawn + 1 : drawn;
}

engine::Vec2 centreOf(const engine::Rect& rect) {
    return {rect.getMidX(), rect.getMidY()};
}

// Grows a centre-anchored layer of `size` about its middle until it covers `area` `times` over,
// while moving its centre there.
engine::Action* growOver(float seconds, engine::Size size, const engine::Rect& area, float times) {
    return engine::Spawn::create(
        engine::ScaleTo::create(seconds, times * area.size.width / size.width,
                                times * area.size.height / size.height),
        engine::MoveTo::create(seconds, centreOf(area)));
}

// Caps only the upper side: x at the width and y at the height. Values below zero pass unchanged.
engine::Vec2 perAxisMin(engine::Vec2 point, engine::Size bound) {
    return {std::min(point.x, bound.width), std::min(point.y, bound.height)};
}

}  // namespace

engine::Scene* LCDTestViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<LCDTestViewController>(shownCheck);
}

void LCDTestViewController::registerScreen() {
    DataManager* dataManager = DataManager::getInstance();
    // One factory serves the three types; init reads the type again from the check to pick the
    // layout.
    for (const ENUM_DEVICE_CHECK_INDEX type :
         {DEVICE_CHECK_LCD, DEVICE_CHECK_LCD_GUIDED, DEVICE_CHECK_LCD_SCREEN}) {
        dataManager->registerDeviceCheckScene(type, &createScene);
    }
}

bool LCDTestViewController::init(DeviceCheckObject* shownCheck) {
    // Must come first, because the lines below already rely on the check and the layout scale.
    if (!CheckViewController::init(shownCheck)) {
        return false;
    }
    visibleSize = NativeUtils::getVisibleSize(check, false);
    // The margin between the visible area's corner and the centred design frame. With a visible
    // width of 720 and a frame 640 wide after scaling, x is 40. Content-layer coordinates start at
    // the frame, so the visible area's own corner is at minus this offset there.
    frameOffset = engine::Vec2(visibleSize.width - DESIGN_WIDTH * scale,
                               visibleSize.height - DESIGN_HEIGHT * scale) *
                  0.5f;
    const ENUM_DEVICE_CHECK_INDEX type = check->type;
    const char* subtitleKey = type == DEVICE_CHECK_LCD_SCREEN ? "screen_scratch"
                              : type == DEVICE_CHECK_LCD      ? "dead_pixels"
                                                              : "";
    if (!addHeader(subtitleKey) ||
        !addInstructionMessage(type == DEVICE_CHECK_LCD_SCREEN ? MIRROR_MESSAGE_KEY : MESSAGE_KEY,
                               MESSAGE_Y)) {
        return false;
    }
    if (type == DEVICE_CHECK_LCD_GUIDED) {
        // The order matters: the panels go into the same node as the stripes and at the same
        // level, so being added later puts them on top.
        if (!addStripes() || !addThreeButtonBottomBar(ThirdButton::START) || !addStripePanels()) {
            return false;
        }
        // The shared message and buttons are created for this kind too but stay hidden: the hint
        // panel carries the text and the two large buttons give the verdict.
        for (engine::Node* node : std::initializer_list<engine::Node*>{instructionLabel, skipButton,
                                                                       pauseButton, startButton}) {
            node->setVisible(false);
        }
        return true;
    }
    // Only the dead-pixel check needs tiles; for the scratch check the first half is true at once
    // and just the bar is added.
    return (type != DEVICE_CHECK_LCD || addTiles()) && addThreeButtonBottomBar(ThirdButton::START);
}

LCDTestViewController::~LCDTestViewController() {
    forgetPicker();
}

void LCDTestViewController::loadInterface() {
    CheckViewController::loadInterface();
    // Outside guided mode the stripes work the same way but no hand points at them.
    if (check->type == DEVICE_CHECK_LCD_GUIDED && isGuidedMode()) {
        showHandHint(MIDDLE_STRIPE);
    }
}

void LCDTestViewController::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    CheckViewController::onTouchEnded(touch, event);
    if (check->type == DEVICE_CHECK_LCD_GUIDED) {
        tapDismissManual(touch->getLocation());
    }
}

void LCDTestViewController::tapStart(bool /*automatic*/) {
    SoundUtils::playClick();
    if (!check->isFinished()) {
        // The countdown is stopped before the measurement begins, so that it does not go on
        // counting while the colours are shown or the picker is open.
        unschedule(countdownSelector);
        runMeasurement();
    }
}

void LCDTestViewController::showAutoTestInterface() {
    if (check->type != DEVICE_CHECK_LCD) {
        return;
    }
    // Built at the first run and used again by later ones. A failed build leaves autoTestLayer
    // null, so another call would try again.
    if (!autoTestLayer && !buildAutoTestLayer()) {
        // Without the colours the question never comes; the check must not hang.
        failChecking();
        return;
    }
    autoTestLayer->setVisible(true);
    check->state = DEVICE_CHECK_STATE_RUNNING;
    // Zero tells showNextChecking to begin with the zoom from the first tile, so this has to be
    // set before that call, as runMeasurement does.
    check->lcdStep = 0;
}

void LCDTestViewController::showEndCheckingInterface() {
    // A colour sequence can reach its end after the check has got its result; the question must
    // not open then.
    if (check->isFinished()) {
        return;
    }
    if (!endCheckingLayer && !buildEndCheckingLayer()) {
        failChecking();
        return;
    }
    endCheckingLayer->setVisible(true);
    if (check->type != DEVICE_CHECK_LCD_GUIDED) {
        skipButton->setVisible(false);
        startButton->setVisible(false);
        pauseButton->setVisible(true);
        restartButton->setVisible(true);
    }
    if (check->type == DEVICE_CHECK_LCD) {
        // The verdict bar shows four buttons for this kind, so pause leaves its place in the
        // three-button bar to make room.
        pauseButton->setPositionX(scaled(VERDICT_PAUSE_X));
        failButton->setVisible(true);
        passButton->setVisible(true);
    } else if (check->type == DEVICE_CHECK_LCD_SCREEN) {
        // The mirror message would lie under the result.
        instructionNode->setVisible(false);
        restartButton->setPositionX(scaled(SCRATCH_RESTART_X));
        // Both verdict buttons move to the same spot because just one of them is shown. A count of
        // -1 offers pass; any other count, 0 included, offers fail. Hiding both first clears the
        // choice of an earlier result.
        for (ZyButton* button : {failButton, passButton}) {
            button->setVisible(false);
            button->setPositionX(scaled(SCRATCH_VERDICT_X));
        }
        (check->scratchCount == -1 ? passButton : failButton)->setVisible(true);
    }
    startAnswerCountdown();
    if (check->type == DEVICE_CHECK_LCD_SCREEN) {
        // The label is built empty and filled at each showing, so a changed count replaces the old
        // text.
        resultLabel->setString(scratchText(check->scratchCount));
    }
}

void LCDTestViewController::hideEndCheckingInterface() {
    // Null until the first verdict has been built.
    if (endCheckingLayer) {
        endCheckingLayer->setVisible(false);
    }
}

void LCDTestViewController::tapRestart() {
    SoundUtils::playClick();
    // The click sounds even when nothing follows. The stripe check has no measurement to run
    // again, so it stops here with its state and countdown untouched.
    if (check->isFinished() || check->type == DEVICE_CHECK_LCD_GUIDED) {
        return;
    }
    check->state = DEVICE_CHECK_STATE_RESTARTED;
    unschedule(countdownSelector);
    if (check->type == DEVICE_CHECK_LCD) {
        // Undoes finishColors, which hid the instructions and opened the question, so that the
        // tiles are back beneath the new run.
        hideEndCheckingInterface();
        instructionNode->setVisible(true);
    }
    runMeasurement();
}

void LCDTestViewController::showNextChecking() {
    // Also the way out when the colour layer could not be built: runMeasurement calls this even
    // after showAutoTestInterface has failed the check.
    if (!colorLayer) {
        return;
    }
    // A tap comes here while an earlier sequence may still be running; without this both would
    // change the layer's colour and opacity.
    colorLayer->stopAllActions();
    engine::ActionList steps;
    // The step to start from decides how much is queued. From 0 it is the zoom and steps 1 to 5; a
    // tap during step 3 makes it 4, leaving steps 4 and 5; a tap during step 5 makes it 6, the
    // loop adds nothing and the closing fade follows at once. A full step lasts 0.3 + 0.9 = 1.2
    // seconds.
    const int from = check->lcdStep;
    if (from < 1) {
        steps.emplace_back(engine::CallFunc::create([this] { resetToFirstTile(); }));
        steps.emplace_back(growOver(ZOOM_SECONDS / scale, colorLayer->getContentSize(),
                                    engine::Rect(engine::Vec2(), visibleSize), ZOOM_OVERSHOOT));
    }
    for (int step = std::max(from, 1); step <= COLOR_COUNT; ++step) {
        steps.emplace_back(engine::CallFunc::create([this, step] { showColorStep(step); }));
        steps.emplace_back(engine::FadeIn::create(COLOR_FADE_SECONDS));
        steps.emplace_back(engine::DelayTime::create(COLOR_HOLD_SECONDS));
    }
    // The layer behind turns transparent before the last colour fades, so the fade uncovers the
    // screen below and not an earlier colour.
    steps.emplace_back(engine::CallFunc::create([this] {
        autoTestLayer->setColor(check->lcdColors[COLOR_COUNT - 1]);
        autoTestLayer->setOpacity(TRANSPARENT);
    }));
    steps.emplace_back(engine::FadeOut::create(COLOR_FADE_SECONDS));
    steps.emplace_back(engine::CallFunc::create([this] { finishColors(); }));
    colorLayer->runAction(engine::Sequence::create(steps));
}

void LCDTestViewController::tapDismissManual(engine::Vec2 point) {
    SoundUtils::playClick();
    if (check->isFinished() || !tileZoomLayer) {
        return;
    }
    // The time limit starts afresh before the tap is looked at, so a tap that changes no stripe
    // counts as well.
    check->secondsLeft = check->seconds;
    updateBottomLayers();
    // With a stripe shown full screen the tap's place is irrelevant: it leads back to the five
    // stripes. Only otherwise is the point matched against them.
    if (zoomedTile >= 0) {
        zoomOut();
        return;
    }
    // stripeBounds answers in this node's space, so the world point has to be converted before the
    // comparison.
    const engine::Vec2 local = instructionNode->convertToNodeSpace(point);
    for (int stripe = 0; stripe < COLOR_COUNT; ++stripe) {
        if (stripeBounds(stripe).containsPoint(local)) {
            zoomIn(stripe);
            return;
        }
    }
}

void LCDTestViewController::stopChecking() {
    if (colorLayer) {
        // Drops the queued steps, among them the final call that would open the question after the
        // check has stopped.
        colorLayer->stopAllActions();
    }
    forgetPicker();
}

bool LCDTestViewController::addHeader(const std::string& subtitleKey) {
    checkIcon = addPicture(contentLayer, TITLE_Z_ORDER,
                           DataManager::getDeviceCheckIconFilePath(check), ICON_CENTRE);
    checkTitleLabel =
        createTextLabel(translate(check->title) + " ", ZyLabel::FONT_TYPE_TITLE, TITLE_FONT_SIZE, 0,
                        engine::TextHAlignment::LEFT, LEFT_MIDDLE);
    if (!checkTitleLabel) {
        return false;
    }
    checkTitleLabel->setPosition(scaled(TITLE_ORIGIN));
    contentLayer->addChild(checkTitleLabel, TITLE_Z_ORDER);
    // Back to design units, since TITLE_ROOM and the positions below are in them. A title of 150
    // units leaves 410 - 150 = 260 for the subtitle; one of 450 would give -40, which the lower
    // limit turns into 1.
    const float titleWidth = checkTitleLabel->getContentSize().width / scale;
    // A title that fills the room leaves the subtitle a sliver, where it shrinks.
    subtitleLabel = createTextLabel(subtitleKey.empty() ? "" : "(" + translate(subtitleKey) + ")",
                                    ZyLabel::FONT_TYPE_REGULAR, SUBTITLE_FONT_SIZE,
                                    std::max(TITLE_ROOM - titleWidth, 1.0f),
                                    engine::TextHAlignment::LEFT, LEFT_MIDDLE);
    if (!subtitleLabel) {
        return false;
    }
    subtitleLabel->setPosition(scaled(engine::Vec2(TITLE_ORIGIN.x + titleWidth, SUBTITLE_Y)));
    contentLayer->addChild(subtitleLabel, TITLE_Z_ORDER);
    return true;
}

bool LCDTestViewController::addTiles() {
    for (int tile = 0; tile < COLOR_COUNT; ++tile) {
        engine::LayerColor* layer = engine::LayerColor::create(
            {check->lcdColors[tile], OPAQUE}, scaled(TILE_SIZE.width), scaled(TILE_SIZE.height));
        if (!layer) {
            return false;
        }
        layer->setPosition(scaled(engine::Vec2(FIRST_TILE_X + tile * TILE_SIZE.width, TILE_Y)));
        instructionNode->addChild(layer);
    }
    return true;
}

bool LCDTestViewController::addStripes() {
    for (int stripe = 0; stripe < COLOR_COUNT; ++stripe) {
        const engine::Rect bounds = stripeBounds(stripe);
        engine::LayerColor* layer = engine::LayerColor::create(
            {check->lcdColors[stripe], OPAQUE}, bounds.size.width, bounds.size.height);
        if (!layer) {
            return false;
        }
        layer->setPosition(bounds.origin);
        instructionNode->addChild(layer);
    }
    const engine::Rect first = stripeBounds(0);
    // One layer serves all five stripes. It has the size of stripe 0, which suits the others
    // because the stripes are equally wide, so zoomIn needs to change just its colour, place and
    // scale. Added after the stripes, it covers them when it grows.
    tileZoomLayer = engine::LayerColor::create({check->lcdColors[0], OPAQUE}, first.size.width,
                                               first.size.height);
    if (!tileZoomLayer) {
        return false;
    }
    // Centred, so that it grows about its middle.
    tileZoomLayer->setAnchorPoint(CENTRE);
    tileZoomLayer->setPosition(centreOf(first));
    instructionNode->addChild(tileZoomLayer);
    return true;
}

bool LCDTestViewController::addStripePanels() {
    // Read once during set-up: with the bar showing, the hint panel sits 88 units lower and does
    // not move later if the bar comes or goes.
    const bool isUnderTopBar = topBarLayer->isVisible();
    hintPanel = addPicture(instructionNode, 0, HINT_PANEL_IMAGE,
                           isUnderTopBar ? HINT_PANEL_CENTRE_UNDER_TOP_BAR : HINT_PANEL_CENTRE);
    timeLeftPanel = addPicture(instructionNode, 0, TIME_LEFT_PANEL_IMAGE, TIME_LEFT_PANEL_CENTRE);
    // In the panels' own units: the panels carry the layout scale.
    hintLabel = createLineLabel(ZyLabel::FONT_TYPE_REGULAR, TEXT_FONT_SIZE, HINT_LABEL_BOX,
                                engine::TextHAlignment::CENTER, TEXT_COLOR);
    timeLeftLabel = createLineLabel(ZyLabel::FONT_TYPE_REGULAR, TEXT_FONT_SIZE,
                                    engine::Size(TIME_LEFT_LABEL_WIDTH, 0),
                                    engine::TextHAlignment::CENTER, TEXT_COLOR);
    if (!hintPanel || !timeLeftPanel || !hintLabel || !timeLeftLabel ||
        !addGuidedVerdictButtons(contentLayer)) {
        return false;
    }
    // The panel's height is room for the hint on several lines.
    hintLabel->enableWrap(true);
    hintLabel->setString(translate(MESSAGE_KEY));
    hintLabel->setPosition(HINT_LABEL_CENTRE);
    hintPanel->addChild(hintLabel);
    timeLeftLabel->setPosition(TIME_LEFT_LABEL_CENTRE);
    timeLeftPanel->addChild(timeLeftLabel);
    const float buttonShares[] = {GUIDED_FAIL_SHARE, GUIDED_PASS_SHARE};
    ZyButton* buttons[] = {guidedFailButton, guidedPassButton};
    for (int index = 0; index < 2; ++index) {
        // The share gives the centre within the visible width; taking off the frame's margin and
        // half a button turns it into the left edge in content space. For a width of 720, scale 1
        // and a margin of 40, fail lands at 225 - 40 - 75 = 110 and pass at 495 - 40 - 75 = 380.
        buttons[index]->setPositionX(buttonShares[index] * visibleSize.width - frameOffset.x -
                                     scaled(GUIDED_BUTTON_HALF_WIDTH));
        buttons[index]->setPositionY(scaled(GUIDED_BUTTON_Y));
        // Their pictures fade with them.
        buttons[index]->setCascadeOpacityEnabled(true);
    }
    return true;
}

bool LCDTestViewController::buildAutoTestLayer() {
    engine::LayerColor* layer = engine::LayerColor::create({engine::Color3B::WHITE, TRANSPARENT},
                                                           visibleSize.width, visibleSize.height);
    engine::ui::Button* button = engine::ui::Button::create(TRANSPARENT_IMAGE);
    colorLayer = engine::LayerColor::create({check->lcdColors[0], OPAQUE}, scaled(TILE_SIZE.width),
                                            scaled(TILE_SIZE.height));
    if (!layer || !button || !colorLayer) {
        // The layer has not been added to a parent yet, so the pointer must not be kept; null also
        // makes showNextChecking return.
        colorLayer = nullptr;
        return false;
    }
    // Puts this layer's origin at the visible area's corner. Its children therefore use
    // coordinates from 0 to visibleSize, unlike the stripes, whose space starts at the design
    // frame.
    layer->setPosition(frameOffset * -1);
    layer->setVisible(false);
    contentLayer->addChild(layer, AUTO_TEST_Z_ORDER);
    autoTestLayer = layer;
    stretchOver(button, engine::Rect(engine::Vec2(), visibleSize));
    // The transparent button covers the whole area, so a tap on any spot skips ahead. Raising
    // lcdStep first is what makes the new sequence start at the next colour.
    wireTap(button, [this] {
        SoundUtils::playClick();
        if (!check->isFinished()) {
            ++check->lcdStep;
            showNextChecking();
        }
    });
    layer->addChild(button);
    // Centred, so that it grows about its middle.
    colorLayer->setAnchorPoint(CENTRE);
    layer->addChild(colorLayer);
    // Needs both layers in their fields, so it comes last.
    resetToFirstTile();
    return true;
}

bool LCDTestViewController::buildEndCheckingLayer() {
    engine::Node* layer = engine::Node::create();
    if (!layer || !addVerdictBar(contentLayer)) {
        return false;
    }
    contentLayer->addChild(layer, VERDICT_Z_ORDER);
    // Set before the legend is built, because addLegendLabel adds its labels to this field's node.
    endCheckingLayer = layer;
    if (check->type != DEVICE_CHECK_LCD) {
        resultLabel = createTextLabel("", ZyLabel::FONT_TYPE_REGULAR, TEXT_FONT_SIZE, RESULT_WIDTH,
                                      engine::TextHAlignment::LEFT, LEFT_MIDDLE);
        if (!resultLabel) {
            return false;
        }
        resultLabel->setPosition(scaled(RESULT_ORIGIN));
        layer->addChild(resultLabel);
        return true;
    }
    engine::Label* question =
        createTextLabel(translate(QUESTION_KEY), ZyLabel::FONT_TYPE_REGULAR, TEXT_FONT_SIZE,
                        QUESTION_WIDTH, engine::TextHAlignment::CENTER, CENTRE);
    if (!question) {
        return false;
    }
    question->setPosition(scaled(QUESTION_CENTRE));
    layer->addChild(question);
    struct LegendRow {
        float y;
        const char* mark;
        const char* text;
    };
    for (const LegendRow& row : {LegendRow{LEGEND_NONE_Y, PASS_MARK_IMAGE, "if_none"},
                                 LegendRow{LEGEND_ANY_Y, FAIL_MARK_IMAGE, "if_any"}}) {
        if (!addLegendLabel("press", {LEGEND_PRESS_X, row.y}) ||
            !addLegendLabel(row.text, {LEGEND_TEXT_X, row.y})) {
            return false;
        }
        // A mark whose picture is absent is left out and the row keeps its texts; a label that
        // cannot be made fails the whole build.
        if (engine::Sprite* mark =
                addPicture(layer, 0, row.mark, {LEGEND_MARK_X, row.y + LEGEND_MARK_RISE})) {
            mark->setScale(LEGEND_MARK_SCALE * scale);
        }
    }
    return true;
}

engine::Label* LCDTestViewController::addLegendLabel(const std::string& key, engine::Vec2 origin) {
    engine::Label* label =
        createTextLabel(translate(key), ZyLabel::FONT_TYPE_REGULAR, TEXT_FONT_SIZE, QUESTION_WIDTH,
                        engine::TextHAlignment::LEFT, LEFT_MIDDLE);
    if (label) {
        label->setPosition(scaled(origin));
        endCheckingLayer->addChild(label);
    }
    return label;
}

void LCDTestViewController::resetToFirstTile() {
    autoTestLayer->setColor(check->lcdColors[0]);
    autoTestLayer->setOpacity(TRANSPARENT);
    // The first tile's place in the visible area.
    const engine::Rect tile(frameOffset + scaled(engine::Vec2(FIRST_TILE_X, TILE_Y)),
                            TILE_SIZE * scale);
    colorLayer->setContentSize(tile.size);
    colorLayer->setScale(1);
    colorLayer->setPosition(centreOf(tile));
    colorLayer->setOpacity(OPAQUE);
    colorLayer->setColor(check->lcdColors[0]);
    topBarLayer->setVisible(false);
}

void LCDTestViewController::showColorStep(int step) {
    // Records the step now on show, so that a tap continues from it and not from where the
    // sequence was started.
    check->lcdStep = step;
    // Step k fades colour k in over colour k - 1; the first has nothing before it.
    autoTestLayer->setColor(check->lcdColors[std::max(step - 2, 0)]);
    autoTestLayer->setOpacity(OPAQUE);
    colorLayer->setColor(check->lcdColors[step - 1]);
    colorLayer->setOpacity(TRANSPARENT);
    if (step == 1) {
        // Trades the scaled tile for an unscaled layer of exactly the visible size. Doing it in
        // step 1 and not after the zoom also covers a tap that cuts the zoom short, since that run
        // begins here.
        colorLayer->setContentSize(visibleSize);
        colorLayer->setScale(1);
        colorLayer->setPosition(centreOf(engine::Rect(engine::Vec2(), visibleSize)));
    }
}

void LCDTestViewController::finishColors() {
    autoTestLayer->setVisible(false);
    instructionNode->setVisible(false);
    // Does nothing if the check has finished meanwhile; the top bar is still brought back
    // afterwards.
    showEndCheckingInterface();
    showTopBarForGuidedTest();
}

void LCDTestViewController::zoomIn(int stripe) {
    zoomedTile = stripe;
    const engine::Rect bounds = stripeBounds(stripe);
    const float seconds = ZOOM_SECONDS / scale;
    // The layer may still be shrinking back to the last stripe; it is stopped and set down on the
    // new one before it grows.
    tileZoomLayer->stopAllActions();
    tileZoomLayer->setColor(check->lcdColors[stripe]);
    tileZoomLayer->setScale(1);
    tileZoomLayer->setPosition(centreOf(bounds));
    tileZoomLayer->runAction(engine::Sequence::create(
        growOver(seconds, bounds.size, engine::Rect(frameOffset * -1, visibleSize), 1),
        engine::CallFunc::create([this] {
            // Runs after the zoom, by when the fade, which takes half as long, is over. A faded
            // button is still a visible node, so it is hidden as well. Zooming out early stops the
            // layer's actions and with them this step.
            guidedFailButton->setVisible(false);
            guidedPassButton->setVisible(false);
        })));
    fadeStripePanels(false);
    topBarLayer->setVisible(false);
    if (isGuidedMode()) {
        HandAnimation::hide();
    }
}

void LCDTestViewController::zoomOut() {
    // Kept because the way back and the choice of the next stripe both need it after the field is
    // cleared.
    const int shown = zoomedTile;
    // Cleared at once, so that a tap during the way back zooms in again.
    zoomedTile = -1;
    tileZoomLayer->stopAllActions();
    const float seconds = ZOOM_SECONDS / scale;
    // The layer is not hidden at the end: at scale 1 it lies exactly on its own stripe in the same
    // colour.
    tileZoomLayer->runAction(
        engine::Spawn::create(engine::ScaleTo::create(seconds, 1),
                              engine::MoveTo::create(seconds, centreOf(stripeBounds(shown)))));
    // Made visible before the fade in, since zoomIn may have hidden them.
    guidedFailButton->setVisible(true);
    guidedPassButton->setVisible(true);
    fadeStripePanels(true);
    showTopBarForGuidedTest();
    if (isGuidedMode()) {
        showHandHint(otherStripe(shown));
    }
}

// The panels and the buttons lie above the growing layer, so they have to fade out for the colour
// to fill the screen. Labels are listed beside their panels and get a fade of their own.
void LCDTestViewController::fadeStripePanels(bool isShown) {
    const float seconds = ZOOM_SECONDS / scale / 2;
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{hintPanel, hintLabel, timeLeftPanel, timeLeftLabel,
                                              guidedFailButton, guidedPassButton}) {
        // Ends an opposite fade still under way, which would otherwise work against the new one.
        node->stopAllActions();
        // The cast gives both branches one type; the two fades are unrelated pointer types to the
        // conditional operator.
        node->runAction(isShown ? static_cast<engine::Action*>(engine::FadeIn::create(seconds))
                                : engine::FadeOut::create(seconds));
    }
}

void LCDTestViewController::showHandHint(int stripe) {
    // From content space to the space of the visible area, which is also what the cap on the
    // starting point is measured in. For stripe 4 at width 640 and scale 1, the centre 576 + 200 =
    // 776 is held at 640.
    const engine::Vec2 target = contentLayer->getPosition() + centreOf(stripeBounds(stripe));
    HandAnimation::showMoving(
        perAxisMin(target + scaled(HAND_APPROACH), visibleSize), target, HAND_SECONDS,
        [target] {
            HandAnimation::showTouching(target,
                                        [] { HandAnimation::hideMoving(0, HAND_TYPE_HAND); });
        },
        true, HAND_TYPE_HAND);
}

void LCDTestViewController::runMeasurement() {
    // The sequence is prepared first, then run. The stripe check matches neither branch, as its
    // taps are the whole test.
    if (check->type == DEVICE_CHECK_LCD) {
        showAutoTestInterface();
        showNextChecking();
    } else if (check->type == DEVICE_CHECK_LCD_SCREEN) {
        NativeUtils::openImagePicker(this, IMAGE_PICKER_SOURCE_CAMERA, false, true, false);
    }
}

void LCDTestViewController::forgetPicker() {
    // The slot is shared, so it is cleared only while it holds this screen; another screen's entry
    // stays. The cast matters as ImagePickerDelegate is the second base, whose address can differ
    // from that of the object.
    if (NativeUtils::_delegateImagePicker == static_cast<ImagePickerDelegate*>(this)) {
        NativeUtils::_delegateImagePicker = nullptr;
    }
}

engine::Rect LCDTestViewController::stripeBounds(int stripe) const {
    // The stripes divide the visible width, not the design width, so they reach the screen's
    // edges. At 720 each is 144 wide, and with a margin of 40 stripe 2 starts at 288 - 40 = 248.
    const float width = visibleSize.width / COLOR_COUNT;
    return {engine::Vec2(static_cast<float>(stripe) * width, 0) - frameOffset,
            engine::Size(width, visibleSize.height)};
}

void LCDTestViewController::showTopBarForGuidedTest() {
    const DataManager* dataManager = DataManager::getInstance();
    // resetToFirstTile and zoomIn hide the bar in every mode, but it returns only in guided mode
    // during an automatic run.
    if (isGuidedMode() && dataManager->isAutoTestRunning) {
        topBarLayer->setVisible(true);
    }
}
