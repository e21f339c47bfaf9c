/*
 * Builds the dashboard of device checks and steers it from loading the list to starting a test.
 * init measures the frame once into layout and creates the views hidden; initData tries to load
 * the list, and a timer repeats the attempt until it is there. checkToPushNextScene then replaces
 * the screen, starts the sequence or reveals the grid. loadInterface filters DataManager's list
 * into dashboardChecks, which both tables index through getEntryIndex, so the filtering has to be
 * finished before a table reloads. The progress text, badges and button follow from that same list
 * and isAutoTestFinished.
 */
#include "main/MainViewController.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <utility>

#include "core/DataManager.h"
#include "core/DesignLayout.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "core/SettingObject.h"
#include "main/LanguageViewController.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/Director.h"
#include "widgets/AutoTestPopup.h"
#include "widgets/DeviceCheckItemView.h"
#include "widgets/DeviceCheckRowView.h"
#include "widgets/SettingItemView.h"
#include "widgets/SettingView.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyActivityIndicator.h"
#include "widgets/ZyButton.h"
#include "widgets/ZyErrorPopup.h"
#include "widgets/ZyLabel.h"
#include "widgets/ZyPopup.h"

namespace {

// Design units of the 640 x 1136 frame; the top-bar buttons and the percentage sit at
// fractions of the visible width instead.
constexpr float TOP_BAR_HEIGHT = 88;
constexpr float TILE_WIDTH = 206;
constexpr float TILE_HEIGHT = 232;
constexpr float MIDDLE_BAR_HEIGHT = 80;
constexpr float BOTTOM_BAR_HEIGHT = 148;
// In the middle-bar layout the upper table is exactly this many rows tall. It must equal
// LOWER_TABLE_FIRST_ROW, which counts from zero: with 3 here and 2 there, the third row would show
// above and below the bar at once.
constexpr int UPPER_TABLE_ROWS = 2;
// The lower table shows the dashboard from its third row.
constexpr int LOWER_TABLE_FIRST_ROW = 2;

// Top band.
constexpr const char* MENU_IMAGE = "images/icos/ico_menu_list.png";
constexpr float MENU_CENTRE_X = 55;
constexpr const char* REFRESH_IMAGE = "images/icos/ico_refresh.png";
constexpr float REFRESH_CENTRE_X = 585;
constexpr float PERCENT_FONT_SIZE = 52;
constexpr float PERCENT_WIDTH = 170;
constexpr float PERCENT_RIGHT_MARGIN = 22;
constexpr float PERCENT_BELOW_MIDDLE = 5.2f;
constexpr engine::Color3B PERCENT_COLOR{138, 206, 171};
constexpr const char* PASSED_BADGE_IMAGE = "images/icos/ico_title_passed.png";
constexpr const char* FAILED_BADGE_IMAGE = "images/icos/ico_title_failed.png";
constexpr float BADGE_SCALE = 1.2f;
constexpr float BADGE_OFFSET_X = 126;
constexpr float BADGE_ABOVE_MIDDLE = 10;
constexpr float BADGE_FONT_SIZE = 38;
constexpr float BADGE_TEXT_WIDTH = 221;

// The auto-test bar.
constexpr const char* MIDDLE_BAR_CIRCLE_IMAGE = "images/imgs/img_shadow_middle_bar_circle.png";
constexpr const char* MIDDLE_BAR_SHADOW_IMAGE = "images/imgs/img_shadow_middle_bar.png";
constexpr const char* BOTTOM_BAR_SHADOW_IMAGE = "images/imgs/img_shadow_bottom_bar.png";
constexpr engine::Size MIDDLE_BUTTON_SIZE{180, 180};
constexpr engine::Size BOTTOM_BUTTON_SIZE{560, 90};
// Negative because the button is taller than its bar: (80 - 180) / 2 = -50 centres it, so it
// stands out by 50 units above and below. The bottom bar's value follows the same way, (148 - 90)
// / 2 = 29.
constexpr float MIDDLE_BUTTON_BOTTOM = -50;
constexpr float BOTTOM_BUTTON_BOTTOM = 29;
constexpr const char* AUTO_TEST_IMAGE = "images/btns/btn_auto_test.png";
constexpr const char* AUTO_TEST_START_IMAGE = "images/btns/btn_auto_test_start.png";
constexpr float AUTO_TEST_FONT_SIZE = 42;
constexpr float AUTO_TEST_LABEL_BELOW_MIDDLE = 4.2f;

// The button's wiggle: a turn back, four swings there and back, a turn forth and a pause.
constexpr float WIGGLE_STEP_SECONDS = 0.05f;
constexpr float WIGGLE_DEGREES = 10;
constexpr unsigned WIGGLE_SWINGS = 8;
constexpr float WIGGLE_PAUSE_SECONDS = 2;

// The port-index text as a large faint mark over the upper table.
constexpr float WATERMARK_FONT_SIZE = 202;
constexpr engine::Color3B WATERMARK_COLOR{81, 78, 75};
// Out of 255, so a fifth opaque.
constexpr uint8_t WATERMARK_OPACITY = 51;

constexpr float SETTING_PANEL_WIDTH = 400;

// Orders the table layer among contentLayer's children, while the next two order children of the
// screen itself; the values of the two groups do not compete.
constexpr int TABLE_LAYER_Z_ORDER = 3;
constexpr int OVERLAY_Z_ORDER = 2;
constexpr int POPUP_Z_ORDER = 3;

// Seconds between two attempts at loading the list, and below it the seconds from loadInterface to
// arming the proximity detector.
constexpr float LIST_WAIT_INTERVAL = 1.0f;
constexpr float PROXIMITY_ARM_DELAY = 1.0f;

// Returns null and adds nothing when the image yields no sprite, so callers that go on using the
// result must test it. The centre is in the parent's coordinates.
engine::Sprite* addSprite(engine::Node* parent, const char* image, engine::Vec2 centre,
                          float scaleX, float scaleY) {
    engine::Sprite* sprite = engine::Sprite::create(image);
    if (sprite) {
        sprite->setScale(scaleX, scaleY);
        sprite->setPosition(centre);
        parent->addChild(sprite);
    }
    return sprite;
}

// The button image's endless wiggle.
engine::Action* createWiggle() {
    const auto turn = [](float degrees) {
        return engine::RotateBy::create(WIGGLE_STEP_SECONDS, degrees);
    };
    // The turns cancel out, so the image does not drift over endless rounds: -10, then eight times
    // +20 and -20, then +10 comes back to 0 degrees. One round takes 0.05 + 8 * 4 * 0.05 + 0.05 +
    // 2 = 3.7 seconds.
    return engine::RepeatForever::create(engine::Sequence::create(
        turn(-WIGGLE_DEGREES),
        engine::Repeat::create(
            engine::Sequence::create(turn(WIGGLE_DEGREES), turn(WIGGLE_DEGREES),
                                     turn(-WIGGLE_DEGREES), turn(-WIGGLE_DEGREES)),
            WIGGLE_SWINGS),
        turn(WIGGLE_DEGREES), engine::DelayTime::create(WIGGLE_PAUSE_SECONDS)));
}

}  // namespace

// May return null, so callers test the scene before replacing the running one with it.
engine::Scene* MainViewController::createScene() {
    return makeScene<MainViewController>();
}

// The two scenes come in as factories, so this screen needs no knowledge of their classes. Until a
// history factory is registered, a tap on the history row does nothing.
void MainViewController::registerResultScenes(ResultSceneFactory result, SceneFactory history) {
    _resultSceneFactory = result;
    _historySceneFactory = history;
}

// Works out the whole frame from the visible size, the banner height and the layout option,
// without touching a view. The y values count upwards from the bottom of the screen, with the
// banner's height below everything else. init stores the result once, so a later change of an
// option that affects the frame needs a new screen.
MainViewController::Layout MainViewController::measureLayout() {
    const SettingManager* settings = SettingManager::getInstance();
    Layout measured;
    measured.visibleSize = NativeUtils::getVisibleSize(nullptr, false);
    measured.bannerHeight = NativeUtils::getBannerHeight(nullptr);
    const float width = measured.visibleSize.width;
    const float height = measured.visibleSize.height;
    measured.scaleX = width / DESIGN_WIDTH;
    // The smaller ratio keeps the design within both width and height. On 768 x 1024 scaleX is 1.2
    // but the height gives about 0.90, so tiles and text shrink, while positions multiplied by
    // scaleX still spread over the full width.
    measured.scale = std::min(measured.scaleX, height / DESIGN_HEIGHT);
    const float scale = measured.scale;
    measured.topBarHeight = TOP_BAR_HEIGHT * scale;

    measured.tileSize = engine::Size(TILE_WIDTH * scale, TILE_HEIGHT * scale);
    // At least three for a positive width, since scale is at most width / 640 and 3 * 206 is 618.
    // A screen that is wide for its height gets more: 768 x 1024 has tiles about 185.7 wide, hence
    // four columns.
    measured.columnCount = static_cast<int>(std::floor(width / measured.tileSize.width));
    // The leftover width is shared among the gaps between the columns and at both edges. At 640
    // wide, (640 - 618) / 4 = 5.5; the same gap separates the rows.
    const float gap = (width - measured.tileSize.width * static_cast<float>(measured.columnCount)) /
                      static_cast<float>(measured.columnCount + 1);
    measured.tileSpacing = engine::Size(gap, gap);
    const float rowHeight = measured.tileSize.height + gap;

    // The visible height starts above the banner, so the content runs from the banner's top edge
    // to the lower edge of the top bar.
    const float bottom = measured.bannerHeight;
    const float top = bottom + height - measured.topBarHeight;
    // Stacks the upper table, the bar and the lower table downwards from the top bar. On 640 x
    // 1136 the upper table takes 5.5 + 2 * 237.5 = 480.5, the bar 80, and the lower table what is
    // left, 1136 - 88 - 480.5 - 80 = 487.5.
    if (settings->isMiddleBarLayout) {
        measured.barHeight = MIDDLE_BAR_HEIGHT * scale;
        const float upperHeight = gap + UPPER_TABLE_ROWS * rowHeight;
        measured.upperTableSize = engine::Size(width, upperHeight);
        measured.upperTableY = top - upperHeight;
        measured.barY = measured.upperTableY - measured.barHeight;
        const float lowerHeight = height - measured.topBarHeight - upperHeight - measured.barHeight;
        measured.lowerTableSize = engine::Size(width, lowerHeight);
        // Blank rows for a lower table that is taller than the upper one. With heights of 487.5
        // and 480.5, floor(7 / 237.5) + 1 gives one extra row; equal heights or a shorter lower
        // table give none.
        measured.extraRowCount =
            lowerHeight > upperHeight
                ? static_cast<int>(std::floor((lowerHeight - upperHeight) / rowHeight)) + 1
                : 0;
        measured.tableOffsetDelta = engine::Vec2(
            0, lowerHeight - upperHeight + gap -
                   measured.tileSize.height * static_cast<float>(measured.extraRowCount));
    } else {
        // A single table fills the space between the bars: 1136 - 88 - 148 = 900 units at scale 1.
        measured.barHeight = BOTTOM_BAR_HEIGHT * scale;
        measured.barY = bottom;
        measured.upperTableY = bottom + measured.barHeight;
        measured.upperTableSize =
            engine::Size(width, height - measured.topBarHeight - measured.barHeight);
    }
    return measured;
}

// The order matters: the builders read layout, and buildAutoTestBar fills autoTestBarLayer, so
// both must exist first. A false return means that some required view could not be made.
bool MainViewController::init() {
    if (!BaseViewController::init(nullptr, false)) {
        return false;
    }
    layout = measureLayout();
    const float scale = layout.scale;
    activityIndicator = ZyActivityIndicator::create(scale);
    statusErrorPopup = ZyErrorPopup::create();
    resultErrorPopup = ZyErrorPopup::create();
    autoTestBarLayer = engine::Layer::create();
    if (!activityIndicator || !statusErrorPopup || !resultErrorPopup || !autoTestBarLayer) {
        return false;
    }
    buildTopBar();
    buildAutoTestBar();
    buildTables();
    // The builders return nothing and leave a member null when a creation fails, so their results
    // are judged here. The lower table is required in the middle-bar layout alone. The badge
    // labels are left out because the code that uses them tests them itself.
    if (!menuButton || !refreshButton || !percentLabel || !autoTestButton || !autoTestSprite ||
        !autoTestLabel || !upperTableView ||
        (SettingManager::getInstance()->isMiddleBarLayout && !lowerTableView)) {
        return false;
    }

    // Without this option settingView stays null; tapTopMenu and loadInterface test for that, and
    // buildTopBar hides the menu button.
    if (SettingManager::getInstance()->isSettingViewEnabled) {
        settingView = SettingView::create(
            engine::Size(SETTING_PANEL_WIDTH * scale, layout.visibleSize.height),
            engine::Size(scale, scale));
        if (!settingView) {
            return false;
        }
        settingView->setPosition(0, layout.bannerHeight);
        settingView->setDelegate(this);
        addChild(settingView, OVERLAY_Z_ORDER);
    }
    for (ZyErrorPopup* popup : {statusErrorPopup, resultErrorPopup}) {
        addChild(popup, OVERLAY_Z_ORDER);
    }
    statusErrorPopup->callbackOk = [this] { checkToWriteTheClickedStatus(""); };
    // Writes the file again without posting a second time.
    resultErrorPopup->callbackOk = [this] { getResultStringWithWriteAndSubmit(false); };
    addChild(activityIndicator, OVERLAY_Z_ORDER);

    // Hidden while the list loads.
    contentLayer->setVisible(false);
    autoTestBarLayer->setVisible(false);
    return true;
}

// Sizes use the uniform scale, while the horizontal positions of the buttons and badges use
// scaleX, so that they keep their share of a wide screen.
void MainViewController::buildTopBar() {
    const float scale = layout.scale;
    const float width = layout.visibleSize.width;
    const float barHeight = layout.topBarHeight;
    topBarLayer->setVisible(true);
    if (logoSprite) {
        logoSprite->setVisible(false);
    }
    // Keeps the taps on the bar from reaching the grid.
    ZyButton* barArea = ZyButton::create(engine::Size(width, barHeight));
    if (barArea) {
        topBarLayer->addChild(barArea);
    }
    menuButton = createBarButton(
        MENU_IMAGE, MENU_CENTRE_X * layout.scaleX, barHeight, scale, [this] { tapTopMenu(); },
        &menuIcon);
    refreshButton = createBarButton(REFRESH_IMAGE, REFRESH_CENTRE_X * layout.scaleX, barHeight,
                                    scale, [this] { tapTopRefresh(); });
    percentLabel = createLineLabel(ZyLabel::FONT_TYPE_BOLD, PERCENT_FONT_SIZE * scale,
                                   engine::Size(PERCENT_WIDTH * scale, 0),
                                   engine::TextHAlignment::RIGHT, PERCENT_COLOR);
    if (!menuButton || !refreshButton || !percentLabel) {
        // Leaves the bar half built; init finds the missing member and gives up the screen.
        return;
    }
    menuButton->setVisible(SettingManager::getInstance()->isSettingViewEnabled);
    topBarLayer->addChild(menuButton);
    topBarLayer->addChild(refreshButton);
    percentLabel->setString("0%");
    // The label is placed by its centre but aligned right. At 640 wide the centre lies at 640 - 22
    // - 85 = 533, so the digits end at 618, 22 units from the edge, however many there are.
    percentLabel->setPosition(
        width - PERCENT_RIGHT_MARGIN * layout.scaleX - PERCENT_WIDTH * scale / 2,
        barHeight / 2 - PERCENT_BELOW_MIDDLE * scale);
    // updateTopLayers keeps the text current but does not change this visibility.
    percentLabel->setVisible(false);
    topBarLayer->addChild(percentLabel);

    // The badges under the top bar, shown with the result in the bottom-bar layout.
    const float badgeY = barHeight / 2 + BADGE_ABOVE_MIDDLE * scale;
    // Each tuple carries the address of a member, so the assignment in the loop fills passedLabel
    // and failedLabel themselves. At 640 wide the centres are 320 - 126 = 194 and 320 + 126 = 446.
    for (auto [image, centreX, label] :
         {std::tuple{PASSED_BADGE_IMAGE, width / 2 - BADGE_OFFSET_X * layout.scaleX, &passedLabel},
          std::tuple{FAILED_BADGE_IMAGE, width / 2 + BADGE_OFFSET_X * layout.scaleX,
                     &failedLabel}}) {
        const engine::Vec2 centre(centreX, badgeY);
        addSprite(underTopBarLayer, image, centre, BADGE_SCALE * scale, BADGE_SCALE * scale);
        *label = createLineLabel(ZyLabel::FONT_TYPE_REGULAR, BADGE_FONT_SIZE * scale,
                                 engine::Size(BADGE_TEXT_WIDTH * scale, 0),
                                 engine::TextHAlignment::CENTER, engine::Color3B::WHITE);
        if (*label) {
            (*label)->setPosition(centre);
            underTopBarLayer->addChild(*label);
        }
    }
    if (passedLabel && failedLabel) {
        passedLabel->setString(LanguageManager::getTranslation("passed") + ": 0");
        failedLabel->setString(LanguageManager::getTranslation("failed") + ": 0");
    }
}

// The bar is a child of the screen and not of contentLayer, so hiding contentLayer does not hide
// it; init and checkToPushNextScene switch both.
void MainViewController::buildAutoTestBar() {
    const float scale = layout.scale;
    const float width = layout.visibleSize.width;
    const float barHeight = layout.barHeight;
    const bool isMiddleBar = SettingManager::getInstance()->isMiddleBarLayout;
    autoTestBarLayer->setContentSize(engine::Size(width, barHeight));
    autoTestBarLayer->setPosition(0, layout.barY);
    addChild(autoTestBarLayer, OVERLAY_Z_ORDER);
    if (isMiddleBar) {
        addSprite(autoTestBarLayer, MIDDLE_BAR_CIRCLE_IMAGE, engine::Vec2(width / 2, barHeight / 2),
                  scale, scale);
        addSprite(autoTestBarLayer, MIDDLE_BAR_SHADOW_IMAGE, engine::Vec2(width / 2, barHeight / 2),
                  layout.scaleX, scale);
    } else if (engine::Sprite* shadow =
                   addSprite(autoTestBarLayer, BOTTOM_BAR_SHADOW_IMAGE, {}, layout.scaleX, scale)) {
        // The position depends on the image's own height, known only once the sprite exists, so it
        // is created at the origin and then raised by half its scaled height to rest on the bar's
        // lower edge.
        shadow->setPosition(width / 2, shadow->getContentSize().height * scale / 2);
    }

    const engine::Size buttonSize = (isMiddleBar ? MIDDLE_BUTTON_SIZE : BOTTOM_BUTTON_SIZE) * scale;
    autoTestButton = ZyButton::create(buttonSize);
    autoTestLabel = createLineLabel(ZyLabel::FONT_TYPE_BOLD, AUTO_TEST_FONT_SIZE * scale,
                                    engine::Size(buttonSize.width, 0),
                                    engine::TextHAlignment::CENTER, engine::Color3B::WHITE);
    if (!autoTestButton || !autoTestLabel) {
        return;
    }
    autoTestButton->setPosition(
        (width - buttonSize.width) / 2,
        (isMiddleBar ? MIDDLE_BUTTON_BOTTOM : BOTTOM_BUTTON_BOTTOM) * scale);
    autoTestButton->callbackTap = [this] { tapAutoTest(false); };
    autoTestBarLayer->addChild(autoTestButton);
    const engine::Vec2 middle(buttonSize.width / 2, buttonSize.height / 2);
    autoTestSprite = addSprite(autoTestButton, AUTO_TEST_IMAGE, middle, scale, scale);
    autoTestLabel->setString(LanguageManager::getTranslation("start"));
    autoTestLabel->setPosition(middle.x, middle.y - AUTO_TEST_LABEL_BELOW_MIDDLE * scale);
    autoTestButton->addChild(autoTestLabel);
    if (isMiddleBar) {
        // The image stands in for the text here. The label still has to exist, because
        // updateBottomLayers and showAutoTestStart write to it in both layouts.
        autoTestLabel->setVisible(false);
        if (autoTestSprite) {
            setAutoTestSpriteImage(AUTO_TEST_START_IMAGE);
            // The action runs on the sprite inside the button, so the button itself, which takes
            // the taps, does not turn.
            autoTestSprite->runAction(createWiggle());
        }
    }
}

void MainViewController::buildTables() {
    // The tables and the watermark lie in screen units, from the screen's lower-left corner.
    engine::Layer* tableLayer = engine::Layer::create();
    if (!tableLayer) {
        // Both tables stay null, which makes init fail.
        return;
    }
    // layout's y values already include the banner, so contentLayer's own offset has to be
    // cancelled. With contentLayer at (0, 100) this layer goes to (0, -100), and a table at y 100
    // lands at 100 on the screen instead of 200.
    tableLayer->setPosition(engine::Vec2() - contentLayer->getPosition());
    contentLayer->addChild(tableLayer, TABLE_LAYER_Z_ORDER);

    upperTableView = engine::ui::TableView::create(this, layout.upperTableSize);
    if (upperTableView) {
        upperTableView->setPosition(0, layout.upperTableY);
        upperTableView->setDelegate(this);
        tableLayer->addChild(upperTableView);
    }
    if (SettingManager::getInstance()->isMiddleBarLayout) {
        lowerTableView = engine::ui::TableView::create(this, layout.lowerTableSize);
        if (lowerTableView) {
            // From the banner up, the table's height ends exactly at barY, where the bar begins.
            lowerTableView->setPosition(0, layout.bannerHeight);
            lowerTableView->setDelegate(this);
            tableLayer->addChild(lowerTableView);
        }
    }

    watermarkLabel = createLineLabel(ZyLabel::FONT_TYPE_BOLD, WATERMARK_FONT_SIZE * layout.scale,
                                     engine::Size(DESIGN_WIDTH * layout.scale, 0),
                                     engine::TextHAlignment::CENTER, WATERMARK_COLOR);
    if (watermarkLabel) {
        watermarkLabel->setOpacity(WATERMARK_OPACITY);
        watermarkLabel->setPosition(layout.visibleSize.width / 2,
                                    layout.upperTableY + layout.upperTableSize.height / 2);
        tableLayer->addChild(watermarkLabel);
        // The base's port-index bar writes the station's text here instead.
        portIndexLabel = watermarkLabel;
    }
}

void MainViewController::setAutoTestSpriteImage(const char* image) {
    if (autoTestSprite) {
        showImageOrHide(autoTestSprite, image);
    }
}

void MainViewController::onExit() {
    BaseViewController::onExit();
    // Ends the list timer along with the others; initInterface schedules it again.
    unscheduleAllCallbacks();
    // The slot must never hold a screen that has gone.
    if (NativeUtils::_delegateBufferCamera == this) {
        NativeUtils::stopBufferCamera();
    }
}

void MainViewController::applicationDidBecomeActive() {
    NativeUtils::enableAllPermissions();
}

// Makes the first attempt at loading the list. When it yields nothing, the timer that
// initInterface starts keeps trying while the indicator turns.
void MainViewController::initData() {
    vibrationDetector.chooseThresholds(NativeUtils::getDeviceManufacturer(),
                                       NativeUtils::isIphonePlus());
    activityIndicator->startAnimating(true);
    checkToInitDeviceChecks();
}

void MainViewController::initInterface() {
    unscheduleAllCallbacks();
    // Scheduled before the call below, which removes the timer again when the list is already
    // loaded. The other way round, a finished load would still get a tick and run the follow-up a
    // second time.
    schedule(engine::timerSelector(&MainViewController::updateCountdownTimer), LIST_WAIT_INTERVAL);
    checkToPushNextScene();
    loadData();
    loadInterface();
    // Cleared after loadInterface, which reads it to choose between scrolling to the top and
    // restoring the old offset.
    isFirstEnter = false;
    NativeUtils::enableAllPermissions();
}

// Safe to call repeatedly: once a list is loaded it returns at once, until refreshAutoTest clears
// the flag. An empty list leaves the flag false, so a later call tries again.
void MainViewController::checkToInitDeviceChecks() {
    if (isDeviceChecksLoaded) {
        return;
    }
    SettingManager* settings = SettingManager::getInstance();
    // Taken before the list is loaded, so that checkToPushNextScene can tell whether the options
    // have changed since. Taken afterwards, the values would match and the change would go
    // unnoticed.
    isAdsShownAtStart = settings->isAdsShown;
    isPortIndexShownAtStart = settings->isPortIndexShown;
    engine::RefVector<DeviceCheckObject> checks =
        DataManager::initDeviceChecksWithUpdateOrNot("", "");
    // Read before the list is moved into DataManager, as a moved-from list can no longer be relied
    // on to tell whether it had entries.
    isDeviceChecksLoaded = !checks.empty();
    DataManager* data = DataManager::getInstance();
    if (settings->isSequenceMode) {
        data->setSequenceDeviceChecks(std::move(checks));
    } else {
        data->setDeviceChecks(std::move(checks));
    }
    LanguageManager::loadFileWithExternalOrNot(settings->isExternalModeEnabled);
}

// Each tick without the read permission asks for it and leaves the loading to a later tick. With
// the permission it loads, and checkToPushNextScene stops the timer once there is a list.
void MainViewController::updateCountdownTimer(float /*delta*/) {
    if (!NativeUtils::isReadFilePermissionEnabled()) {
        NativeUtils::enableReadFilePermission();
        return;
    }
    checkToInitDeviceChecks();
    checkToPushNextScene();
}

// Does nothing before the list is loaded. After that it ends in one of three ways: a new screen
// when the options changed, the first scene of the sequence, or the visible dashboard.
void MainViewController::checkToPushNextScene() {
    if (!isDeviceChecksLoaded) {
        return;
    }
    unschedule(engine::timerSelector(&MainViewController::updateCountdownTimer));
    activityIndicator->stopAnimating();
    const SettingManager* settings = SettingManager::getInstance();
    // layout was measured in init under the old options. The replacing screen measures again and
    // takes its own snapshots, so it goes on to the normal path if its load leaves the options
    // alone.
    if (settings->isAdsShown != isAdsShownAtStart ||
        settings->isPortIndexShown != isPortIndexShownAtStart) {
        // The frame depends on both options, so a new screen is built with them.
        if (engine::Scene* scene = createScene()) {
            engine::Director::getInstance()->replaceScene(scene);
        }
        return;
    }
    if (settings->isAdsShown && !isFullScreen) {
        showBottomAd();
    }
    if (settings->isPortIndexShown && !isFullScreen) {
        showPortIndex();
    }
    DataManager* data = DataManager::getInstance();
    // The sequence starts at once, so this path leaves contentLayer and the auto-test bar hidden.
    // The start time is set before the first scene is pushed.
    if (settings->isSequenceMode) {
        data->autoTestStartTime = std::time(nullptr);
        data->pushNextScene(0, nullptr);
        return;
    }
    contentLayer->setVisible(true);
    autoTestBarLayer->setVisible(true);
    loadInterface();
    // Comes after loadInterface, so an automatic start finds dashboardChecks filtered and
    // isAutoTestFinished up to date.
    if (data->isAutoStart) {
        startAutoTest(true);
    }
}

// Brings everything on the screen in line with DataManager's current list, and may be called again
// at any time. The two popups are shared instances, so each call attaches them here and points
// their callbacks at this screen; otherwise their buttons would run whatever was set before.
void MainViewController::loadInterface() {
    AutoTestPopup::addToParent(this, POPUP_Z_ORDER);
    AutoTestPopup* autoTestPopup = AutoTestPopup::getInstance();
    autoTestPopup->callbackOk = [this] { passCheckingAutoTest(); };
    autoTestPopup->callbackCancel = [this] { failCheckingAutoTest(); };
    ZyPopup::addToParent(this, POPUP_Z_ORDER);
    ZyPopup* popup = ZyPopup::getInstance();
    popup->callbackOk = [this] { passCheckingAutoTest(); };
    popup->callbackCancel = [this] { failCheckingAutoTest(); };

    const DataManager* data = DataManager::getInstance();
    // The list is a copy but its entries are shared: the removals below leave DataManager's list
    // whole, whereas a state set on an entry, as in tableCellTouched, is seen there too.
    dashboardChecks = data->getDeviceChecks();
    if (!SettingManager::getInstance()->isSequenceMode && !dashboardChecks.empty()) {
        // The start check and the completion marker; a one-entry list loses that entry once.
        dashboardChecks.erase(0);
        if (!dashboardChecks.empty()) {
            dashboardChecks.erase(dashboardChecks.size() - 1);
        }
    }
    // Runs backwards so that a removal does not shift entries still to be visited. The index is
    // tested before it is lowered, so the unsigned value ends the loop at 0 without wrapping into
    // it: five entries are visited as 4, 3, 2, 1, 0.
    for (size_t index = dashboardChecks.size(); index-- > 0;) {
        const DeviceCheckObject* entry = dashboardChecks[index];
        if (entry->type == DEVICE_CHECK_NONE || (entry->isNotSupported && !data->isShowAll)) {
            dashboardChecks.erase(index);
        }
    }
    // Judged on the filtered list, so an entry that is not displayed cannot keep the test from
    // counting as finished.
    isAutoTestFinished = DataManager::isAllCheckupsOver(dashboardChecks);

    for (engine::ui::TableView* table : {upperTableView, lowerTableView}) {
        if (!table) {
            continue;
        }
        // Saved before the reload, which may move the content, so that the user's place in the
        // grid can be restored.
        const engine::Vec2 offset = table->getContentOffset();
        table->reloadData();
        if (isFirstEnter) {
            table->scrollToTop();
        } else {
            table->setContentOffset(offset, false);
        }
    }
    if (settingView) {
        settingView->loadInterface();
    }
    updateTopLayers();
    updateBottomLayers();

    // The conditions are tested again when the delay ends, because within that second a test may
    // have started or a refresh may have dropped the list.
    if (!data->isAutoTestRunning && !isAutoTestFinished) {
        runAction(engine::Sequence::create(
            engine::DelayTime::create(PROXIMITY_ARM_DELAY), engine::CallFunc::create([this] {
                DataManager* current = DataManager::getInstance();
                // Armed only over a loaded list, so a cover cannot start a test of nothing.
                if (!current->isAutoTestRunning && isDeviceChecksLoaded) {
                    current->isStartedByProximity = false;
                    NativeUtils::setProximityDetector(true);
                }
            })));
    }
}

// Rounds up, so a partly filled row counts: ten entries in three columns give (10 + 2) / 3 = 4.
// The lower table has as many rows plus its blank ones. A table that is neither of the two has no
// cells.
ssize_t MainViewController::getCellCount(engine::ui::TableView* table) const {
    const int columns = std::max(layout.columnCount, 1);
    const auto rows = static_cast<ssize_t>((dashboardChecks.size() + columns - 1) / columns);
    if (table == upperTableView) {
        return rows;
    }
    if (table && table == lowerTableView) {
        return rows + layout.extraRowCount;
    }
    return 0;
}

// Cell 0 lies at the bottom, so the row is counted back from the last cell. With ten entries,
// three columns and four rows, the upper table's cell 3 starts at entry 0 and its cell 0 at entry
// 9. In a lower table with one extra row, cell 4 gives row 5 + 2 - 4 - 1 = 2, entry 6. The result
// can lie past the list, so callers check it.
int MainViewController::getEntryIndex(engine::ui::TableView* table, ssize_t cell,
                                      int column) const {
    const ssize_t firstRow = table == lowerTableView ? LOWER_TABLE_FIRST_ROW : 0;
    return column +
           static_cast<int>(getCellCount(table) + firstRow - cell - 1) * layout.columnCount;
}

ssize_t MainViewController::numberOfCellsInTableView(engine::ui::TableView* table) {
    return getCellCount(table);
}

engine::Size MainViewController::tableCellSizeForIndex(engine::ui::TableView* table,
                                                       ssize_t index) {
    if (!table || (table != upperTableView && table != lowerTableView)) {
        return {};
    }
    // At scale 1 a cell is 232 + 5.5 = 237.5 high and the upper table's top cell 243. Two rows add
    // up to 480.5, the height measureLayout gives that table in the middle-bar layout.
    const float gap = layout.tileSpacing.height;
    float height = layout.tileSize.height + gap;
    // Cells fill from the bottom, so the last one is the top row, which has a gap above it.
    if (table == upperTableView && index == getCellCount(table) - 1) {
        height += gap;
    }
    return engine::Size(table->getViewSize().width, height);
}

engine::ui::TableViewCell* MainViewController::tableCellAtIndex(engine::ui::TableView* table,
                                                                ssize_t index) {
    if (!table || (table != upperTableView && table != lowerTableView)) {
        return nullptr;
    }
    // A reused row still carries the tiles of its earlier position, so the loop below must set
    // every property it depends on, including visibility.
    auto* row = static_cast<DeviceCheckRowView*>(table->dequeueCell());
    if (!row) {
        row = DeviceCheckRowView::create(layout.columnCount, layout.tileSize, layout.tileSpacing,
                                         layout.scale);
        if (!row) {
            return nullptr;
        }
    }
    const bool isTestRunning = DataManager::getInstance()->isAutoTestRunning;
    for (int column = 0; column < layout.columnCount; ++column) {
        DeviceCheckItemView* tile = row->getDeviceCheckItemView(column);
        const int entry = getEntryIndex(table, index, column);
        // Happens at the end of the last row and in the lower table's blank rows. With ten entries
        // in three columns, the last row shows one tile and hides two.
        if (entry < 0 || static_cast<size_t>(entry) >= dashboardChecks.size()) {
            tile->setVisible(false);
            continue;
        }
        DeviceCheckObject* shown = dashboardChecks[static_cast<size_t>(entry)];
        tile->setVisible(true);
        tile->itemIndex = entry;
        tile->setDeviceCheckObject(shown);
        // While an auto test runs, tiles are drawn as not valid, and tableCellTouched skips those,
        // so the grid cannot start a single check.
        tile->setValid(!isTestRunning);
        tile->setInProgress(shown->isInProgress);
        // Rows are reused, so the pointer is renewed whenever the running entry is drawn. If both
        // tables show that entry, the tile drawn last is kept.
        if (shown->isInProgress) {
            currentItemView = tile;
        }
    }
    return row;
}

// Acts on the first tile that is visible, valid and under the finger, then returns. A touch in a
// gap between tiles matches none and does nothing.
void MainViewController::tableCellTouched(engine::ui::TableView* table,
                                          engine::ui::TableViewCell* cell,
                                          engine::Vec2 pointInCell) {
    if (!table || !cell || (table != upperTableView && table != lowerTableView)) {
        return;
    }
    auto* row = static_cast<DeviceCheckRowView*>(cell);
    for (int column = 0; column < layout.columnCount; ++column) {
        DeviceCheckItemView* tile = row->getDeviceCheckItemView(column);
        if (!tile || !tile->isVisible() || !tile->isValid() ||
            !tile->getBoundingBox().containsPoint(pointInCell)) {
            continue;
        }
        SoundUtils::playClick();
        const int entry = getEntryIndex(table, cell->getIndex(), column);
        if (entry < 0 || static_cast<size_t>(entry) >= dashboardChecks.size()) {
            return;
        }
        DeviceCheckObject* touched = dashboardChecks[static_cast<size_t>(entry)];
        // Such entries are in the grid only when isShowAll is set, as loadInterface removes them
        // otherwise. They get a notice instead of a test.
        if (touched->isNotSupported) {
            ZyPopup::showWithOneOption(
                LanguageManager::getTranslation("notification"),
                LanguageManager::getTranslation("this_checkup_is_not_supported"));
            return;
        }
        // Switched off before leaving, so that covering the sensor during the single check does
        // not start an auto test.
        NativeUtils::setProximityDetector(false);
        DataManager* data = DataManager::getInstance();
        // The mode and the cleared result are set before the scene is pushed, so the check starts
        // from them and not from its earlier outcome.
        data->isSingleCheck = true;
        touched->state = DEVICE_CHECK_STATE_UNTESTED;
        data->pushToScene(touched);
        singleCheck = touched;
        return;
    }
}

// Keeps the two tables in step by a fixed difference. With a delta of (0, -200), an upper offset
// of -100 puts the lower table at -300, and a lower offset of -300 puts the upper one back at
// -100.
void MainViewController::scrollViewDidScroll(engine::ui::ScrollView* view) {
    if (!lowerTableView || isSyncingTables) {
        return;
    }
    // Setting one table's offset can call this method again for that table. Without the flag, the
    // two tables would keep answering each other.
    isSyncingTables = true;
    if (view == upperTableView) {
        lowerTableView->setContentOffset(
            upperTableView->getContentOffset() + layout.tableOffsetDelta, false);
    } else if (view == lowerTableView) {
        upperTableView->setContentOffset(
            lowerTableView->getContentOffset() - layout.tableOffsetDelta, false);
    }
    isSyncingTables = false;
}

// A table still coasting from an earlier swipe would go on scrolling and, through
// scrollViewDidScroll, pull the dragged table away from the finger.
void MainViewController::scrollViewDidBeginDragging(engine::ui::ScrollView* view) {
    if (!lowerTableView) {
        return;
    }
    if (view == upperTableView) {
        lowerTableView->stopDeceleration();
    } else if (view == lowerTableView) {
        upperTableView->stopDeceleration();
    }
}

void MainViewController::updateTopLayers() {
    const engine::RefVector<DeviceCheckObject>& checks = dashboardChecks;
    const float percent = DataManager::getPercentOfAutoTestProgress(checks) * 100;
    // Rounds to the nearest whole number, halves upwards: a progress of 0.625 becomes 62.5 and
    // shows as 63%.
    percentLabel->setString(formatText("%i%%", static_cast<int>(std::lround(percent))));
    if (SettingManager::getInstance()->isMiddleBarLayout) {
        return;
    }
    const engine::Size fullSize = layout.upperTableSize;
    if (isAutoTestFinished) {
        // The resize happens only when the visibility changes. The table gives up one top-bar
        // height at its upper end for the badges, from 900 to 812 at scale 1, and gets the full
        // size back in the branch below.
        if (!underTopBarLayer->isVisible()) {
            underTopBarLayer->setVisible(true);
            upperTableView->setViewSize(
                engine::Size(fullSize.width, fullSize.height - layout.topBarHeight));
        }
        if (passedLabel && failedLabel) {
            passedLabel->setString(formatText("%s: %i",
                                              LanguageManager::getTranslation("passed").c_str(),
                                              DataManager::getPassedOfAutoTestProgress(checks)));
            failedLabel->setString(formatText("%s: %i",
                                              LanguageManager::getTranslation("failed").c_str(),
                                              DataManager::getFailedOfAutoTestProgress(checks)));
        }
    } else if (underTopBarLayer->isVisible()) {
        underTopBarLayer->setVisible(false);
        upperTableView->setViewSize(fullSize);
    }
}

// Leaves the button alone during an auto test. Otherwise it relies on isAutoTestFinished, which
// loadInterface must have set before this call.
void MainViewController::updateBottomLayers() {
    if (DataManager::getInstance()->isAutoTestRunning) {
        return;
    }
    autoTestLabel->setString(
        LanguageManager::getTranslation(isAutoTestFinished ? "submit" : "start"));
    if (SettingManager::getInstance()->isMiddleBarLayout) {
        setAutoTestSpriteImage(AUTO_TEST_START_IMAGE);
    }
}

void MainViewController::tapTopMenu() {
    if (DataManager::getInstance()->isAutoTestRunning || !settingView) {
        return;
    }
    SoundUtils::playClick();
    settingView->show();
}

void MainViewController::tapTopRefresh() {
    if (SettingManager::getInstance()->isAdsShown) {
        // Comes before the test for a running auto test, so a tap during one can still show the ad
        // although it refreshes nothing.
        NativeUtils::showInterstitialAd(1.0f);
    }
    if (DataManager::getInstance()->isAutoTestRunning) {
        return;
    }
    SoundUtils::playClick();
    refreshAutoTest();
}

// Unlike updateBottomLayers, it does not look at the test's state: refreshAutoTest needs the start
// look before the new list is there.
void MainViewController::showAutoTestStart() {
    autoTestLabel->setString(LanguageManager::getTranslation("start"));
    if (SettingManager::getInstance()->isMiddleBarLayout) {
        setAutoTestSpriteImage(AUTO_TEST_START_IMAGE);
    }
}

// Starts over with a freshly loaded list. The loaded flag must be cleared first, or
// checkToInitDeviceChecks would return at once and keep the old entries. The current check and its
// tile are dropped before the load because they belong to the list being replaced.
void MainViewController::refreshAutoTest() {
    isAutoTestFinished = false;
    isDeviceChecksLoaded = false;
    showAutoTestStart();
    DataManager::getInstance()->nextCheckIndex = 0;
    currentCheck = nullptr;
    currentItemView = nullptr;
    checkToInitDeviceChecks();
    checkToPushNextScene();
}

// Language replaces this screen, while history and device info are pushed on top, so this one
// remains underneath to return to. The rows that need a link do nothing when it is empty, and
// types without a case are ignored.
void MainViewController::didTouchItemViewInSettingView(SettingView* view, SettingItemView* row) {
    if (!view || !row || !row->getSettingObject()) {
        return;
    }
    const SettingObject* setting = row->getSettingObject();
    const std::string& link = setting->link;
    engine::Director* director = engine::Director::getInstance();
    switch (setting->type) {
        case SETTING_TYPE_LANGUAGE:
            // The callback captures nothing because this screen may be gone by the time it runs;
            // it builds a new dashboard through the static createScene, which then takes its texts
            // in the chosen language.
            if (engine::Scene* scene = LanguageViewController::createScene([] {
                    if (engine::Scene* main = createScene()) {
                        engine::Director::getInstance()->replaceScene(main);
                    }
                })) {
                director->replaceScene(scene);
            }
            break;
        case SETTING_TYPE_SHARING:
            if (!link.empty()) {
                const engine::Vec2 rowPosition = view->getRowPosition(row);
                NativeUtils::shareURL(link, rowPosition.x, rowPosition.y);
            }
            break;
        case SETTING_TYPE_RATING:
            if (!link.empty()) {
                NativeUtils::rateURL(link);
            }
            break;
        case SETTING_TYPE_POLICY:
            if (!link.empty()) {
                NativeUtils::openWebBrowser(link);
            }
            break;
        case SETTING_TYPE_RESULT_HISTORY:
            if (engine::Scene* scene = _historySceneFactory ? _historySceneFactory() : nullptr) {
                director->pushScene(scene);
            }
            break;
        case SETTING_TYPE_DEVICE_INFO:
            if (engine::Scene* scene = createDeviceInfoScene()) {
                director->pushScene(scene);
            }
            break;
        default:
            break;
    }
}
