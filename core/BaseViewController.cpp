/*
 * Lays out the frame that screens share and drives what a screen does each time it comes on stage.
 * init measures the visible area once, creates the layers and decides which bands start out
 * visible. onEnter then brings the banner and the port-index bar up to date before it runs the
 * first-time or the repeat view steps, so it relies on an init that succeeded. The rest connects a
 * screen to the outside: touches through a listener, work queued for the main thread, links that
 * open another screen, and the lookup of the screen on stage.
 */
#include "core/BaseViewController.h"

#include "platform/engine/EventDispatcher.h"

#include <algorithm>
#include <utility>

#include "core/DataManager.h"
#include "core/DesignLayout.h"
#include "core/DeviceCheckObject.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "widgets/ZyIndicator.h"
#include "widgets/ZyLabel.h"

namespace {

// Background: two copies of the image side by side, the left one in front.
constexpr const char* BACKGROUND_IMAGE = "images/imgs/img_bg_main.png";
// The two centres are one design width of 640 apart. init multiplies them by the background's own
// scale, so at 2.5 they land at 800 and 2400.
constexpr float BACKGROUND_LEFT_CENTRE_X = 320;
constexpr float BACKGROUND_RIGHT_CENTRE_X = 960;
constexpr int BACKGROUND_LEFT_Z_ORDER = 2;
constexpr int BACKGROUND_RIGHT_Z_ORDER = 1;

// Top band.
constexpr float TOP_BAR_HEIGHT = 88;
constexpr const char* TOP_BAR_SHADOW_IMAGE = "images/imgs/img_shadow_top_bar.png";
// 44 is half of the bar's 88 units, so the shadow's centre sits at 39.5, just below the bar's
// middle.
constexpr float TOP_BAR_SHADOW_CENTRE_Y = 44 - 4.5f;
constexpr float UNDER_TOP_BAR_FILL_HEIGHT = 176;
constexpr float TITLE_FONT_SIZE = 42;
constexpr float TITLE_CENTRE_Y = 44 - 4.2f;
constexpr const char* LOGO_IMAGE = "images/icos/ico_logo_small.png";
constexpr engine::Vec2 LOGO_CENTRE{93, DESIGN_HEIGHT - 102};

// Bottom band.
constexpr float PORT_INDEX_FONT_SIZE = 62;

constexpr engine::Color4B TEXT_COLOR{81, 78, 75, 255};
// Alpha 0 keeps the content layer itself invisible, so the background behind it shows through.
constexpr engine::Color4B CLEAR_WHITE{255, 255, 255, 0};

// The first four orders rank children of the screen, the last two children of contentLayer, so
// values from the two groups do not compete with each other.
constexpr int BACKGROUND_Z_ORDER = 0;
constexpr int BANNER_STRIP_Z_ORDER = 0;
constexpr int CONTENT_Z_ORDER = 1;
constexpr int PORT_INDEX_Z_ORDER = 4;
constexpr int TOP_BAR_Z_ORDER = 6;
constexpr int LOGO_Z_ORDER = 1;

// A label of the frame: one line in the text colour, shrunk to fit its width.
engine::Label* createFrameLabel(const std::string& text, float fontSize, float width) {
    engine::Label* label =
        ZyLabel::create(text, ZyLabel::FONT_TYPE_BOLD, fontSize, engine::Size(width, 0),
                        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (label) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setTextColor(TEXT_COLOR);
        label->setOverflow(engine::LabelOverflow::SHRINK);
        label->enableWrap(false);
    }
    return label;
}

// The top bar's shadow, stretched across the width; null without the image.
engine::Sprite* createTopBarShadow(float width, float scaleX, float scale) {
    engine::Sprite* shadow = engine::Sprite::create(TOP_BAR_SHADOW_IMAGE);
    if (shadow) {
        // The bar spans the whole visible width but is only as high as the uniform scale makes it,
        // so the two axes need separate factors.
        shadow->setScale(scaleX, scale);
        shadow->setPosition(width / 2, TOP_BAR_SHADOW_CENTRE_Y * scale);
    }
    return shadow;
}

// Used for the optional pictures: a missing image leaves out only itself, and init still succeeds.
void addIfMade(engine::Node* parent, engine::Node* child, int zOrder) {
    if (child) {
        parent->addChild(child, zOrder);
    }
}

}  // namespace

bool BaseViewController::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    touchLocation = convertToNodeSpace(touch->getLocation());
    // Claiming the touch is what makes the dispatcher send its later moves and its end to this
    // listener.
    return true;
}

void BaseViewController::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    touchLocation = convertToNodeSpace(touch->getLocation());
}

void BaseViewController::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    touchLocation = convertToNodeSpace(touch->getLocation());
}

void BaseViewController::onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {}

bool BaseViewController::listenToTouches() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    if (!touchListener) {
        return false;
    }
    // The callbacks call the virtual handlers, so a screen's override is reached without a
    // registration of its own. They hold a plain pointer to the screen, so the listener must not
    // outlive it.
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    touchListener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener, this);
    return true;
}

void BaseViewController::performOnMainThreadIfRunning(std::function<void()> work) {
    // The counted reference keeps the object alive until the queue reaches it, but a living screen
    // may already have left the stage. Hence the second test, isRunning, just before the work.
    engine::RefPtr<BaseViewController> self(this);
    engine::Director::getInstance()->performOnMainThread([self, work = std::move(work)] {
        if (self->isRunning()) {
            work();
        }
    });
}

bool BaseViewController::init(DeviceCheckObject* shownCheck, bool fullScreen) {
    if (!Layer::init()) {
        return false;
    }
    check = shownCheck;
    isFirstEnter = true;
    isFullScreen = fullScreen;

    const DesignLayout layout = measureDesignLayout(
        check, isFullScreen ? LayoutArea::FULL_SCREEN : LayoutArea::ABOVE_BANNER);
    const float bannerHeight = layout.bannerHeight;
    const float portIndexHeight = isFullScreen ? 0 : NativeUtils::getPortIndexHeight(check);
    const float width = layout.visibleSize.width;
    const float height = layout.visibleSize.height;
    designScale = layout.designScale;
    const float scale = layout.scale;
    // The larger ratio lets the background fill the area where the smaller one would leave bands.
    // A visible area of 1280 x 2840 gives ratios of 2 and 2.5: the content scales by 2, the
    // background by 2.5.
    const float backgroundScale = std::max(designScale.width, designScale.height);
    const auto scaled = [scale](float designUnits) { return designUnits * scale; };
    // The design frame's margins inside the visible area, which it is centred in.
    const float marginX = (width - scaled(DESIGN_WIDTH)) / 2;
    // With a height of 2840 and a scale of 2 the frame is 2272 high, which leaves 284 below and
    // above it.
    const float marginY = (height - scaled(DESIGN_HEIGHT)) / 2;

    backgroundLayer = engine::LayerColor::create(engine::Color4B::WHITE, width, height);
    engine::LayerColor* bannerStrip =
        engine::LayerColor::create(engine::Color4B::WHITE, width, bannerHeight);
    bannerIndicator = ZyIndicator::create(engine::Size(bannerHeight / 2, bannerHeight / 2));
    contentLayer =
        engine::LayerColor::create(CLEAR_WHITE, scaled(DESIGN_WIDTH), scaled(DESIGN_HEIGHT));
    topBarLayer = engine::LayerColor::create(engine::Color4B::WHITE, width, scaled(TOP_BAR_HEIGHT));
    underTopBarLayer =
        engine::LayerColor::create(engine::Color4B::WHITE, width, scaled(TOP_BAR_HEIGHT));
    engine::LayerColor* underTopBarFill = engine::LayerColor::create(
        engine::Color4B::WHITE, width, scaled(UNDER_TOP_BAR_FILL_HEIGHT));
    portIndexLayer = engine::LayerColor::create(engine::Color4B::WHITE, width, portIndexHeight);
    // These nodes are required, since later code uses them without a null test. The check comes
    // before the first addChild, so a failed init leaves no half-built frame. The logo, the labels
    // and the shadows may be null instead.
    if (!backgroundLayer || !bannerStrip || !bannerIndicator || !contentLayer || !topBarLayer ||
        !underTopBarLayer || !underTopBarFill || !portIndexLayer) {
        return false;
    }

    backgroundLayer->setPosition(0, bannerHeight);
    addChild(backgroundLayer, BACKGROUND_Z_ORDER);
    for (const auto& [centreX, zOrder] :
         {std::pair{BACKGROUND_LEFT_CENTRE_X, BACKGROUND_LEFT_Z_ORDER},
          std::pair{BACKGROUND_RIGHT_CENTRE_X, BACKGROUND_RIGHT_Z_ORDER}}) {
        engine::Sprite* background = engine::Sprite::create(BACKGROUND_IMAGE);
        if (background) {
            background->setScale(backgroundScale);
            background->setPosition(centreX * backgroundScale, height / 2);
        }
        addIfMade(backgroundLayer, background, zOrder);
    }

    addChild(bannerStrip, BANNER_STRIP_Z_ORDER);
    bannerIndicator->setPosition(width / 2, bannerHeight / 2);
    bannerStrip->addChild(bannerIndicator);
    bannerIndicator->startAnimating();

    contentLayer->setPosition(marginX, bannerHeight + marginY);
    addChild(contentLayer, CONTENT_Z_ORDER);

    // Across the whole visible width at its top, whatever the frame's margins.
    topBarLayer->setPosition(-marginX, marginY + scaled(DESIGN_HEIGHT - TOP_BAR_HEIGHT));
    // The bar's position is relative to contentLayer, so the negative marginX cancels that layer's
    // own offset. With height 2840, scale 2 and marginY 284 the bar starts at 284 + 2096 = 2380;
    // adding the layer's 284 and the bar's 176 gives 2840, the top edge above the banner.
    contentLayer->addChild(topBarLayer, TOP_BAR_Z_ORDER);
    addIfMade(topBarLayer, createTopBarShadow(width, designScale.width, scale), 0);

    underTopBarLayer->setPosition(0, -scaled(TOP_BAR_HEIGHT));
    underTopBarLayer->setVisible(false);
    topBarLayer->addChild(underTopBarLayer);
    addIfMade(underTopBarLayer, createTopBarShadow(width, designScale.width, scale), 0);
    // Added after the shadow at the same order, so it draws over the shadow where they overlap.
    // Its 176 units reach from the bottom of the lower bar to the top of the upper one, and the
    // title, added later still, stays in front.
    underTopBarLayer->addChild(underTopBarFill);

    titleLabel =
        createFrameLabel(NativeUtils::getAppName(), scaled(TITLE_FONT_SIZE), scaled(DESIGN_WIDTH));
    if (titleLabel) {
        titleLabel->setPosition(width / 2, scaled(TITLE_CENTRE_Y));
        titleLabel->setVisible(!NativeUtils::hasTopNotch());
        topBarLayer->addChild(titleLabel);
    }

    logoSprite = engine::Sprite::create(LOGO_IMAGE);
    if (logoSprite) {
        logoSprite->setScale(scale);
        logoSprite->setPosition(LOGO_CENTRE * scale);
        contentLayer->addChild(logoSprite, LOGO_Z_ORDER);
    }

    // The bar's top edge meets the banner strip's: with a strip of 100 and a bar of 30 it starts
    // at 70 and covers the strip's upper part.
    portIndexLayer->setPosition(0, bannerHeight - portIndexHeight);
    portIndexLayer->setVisible(false);
    addChild(portIndexLayer, PORT_INDEX_Z_ORDER);
    portIndexLabel = createFrameLabel("", scaled(PORT_INDEX_FONT_SIZE), scaled(DESIGN_WIDTH));
    if (portIndexLabel) {
        portIndexLabel->setPosition(width / 2, portIndexHeight / 2);
        // A bar of height 0 would not hide its label, which is not clipped to it, so the label is
        // switched off separately.
        portIndexLabel->setVisible(portIndexHeight != 0);
        portIndexLayer->addChild(portIndexLabel);
    }

    const DataManager* dataManager = DataManager::getInstance();
    const SettingManager* settings = SettingManager::getInstance();
    const bool isGuidedMode = settings && settings->isGuidedMode;
    // Decided once, here: a test that starts or stops later does not change the bar of a screen
    // already built.
    topBarLayer->setVisible(isGuidedMode && dataManager && dataManager->isAutoTestRunning);
    // Guided mode alone hides the logo, even while no test runs and the top bar is hidden too.
    if (logoSprite && isGuidedMode) {
        logoSprite->setVisible(false);
    }
    return true;
}

void BaseViewController::applicationOpenURL(const std::string& url) {
    DataManager* dataManager = DataManager::getInstance();
    if (!dataManager) {
        return;
    }
    const size_t separator = url.find('=');
    // Only the first "=" separates, so "info=A=1" keeps "A=1". A link without one stores an empty
    // text, which replaces what an earlier link left. The text is stored before the screen is
    // made, so that screen can already read it.
    dataManager->additionalInfo =
        separator == std::string::npos ? std::string() : url.substr(separator + 1);
    if (engine::Scene* scene = createDeviceInfoScene()) {
        engine::Director::getInstance()->pushScene(scene);
    }
}

void BaseViewController::showBottomAd() {
    NativeUtils::showBottomAd();
}

void BaseViewController::hideBottomAd() {
    NativeUtils::hideBottomAd();
}

void BaseViewController::showPortIndex() {
    const SettingManager* settings = SettingManager::getInstance();
    portIndexLayer->setVisible(true);
    // Without settings the bar still appears, with whatever text the label had before.
    if (portIndexLabel && settings) {
        portIndexLabel->setString(settings->portIndexText);
    }
}

void BaseViewController::hidePortIndex() {
    portIndexLayer->setVisible(false);
}

void BaseViewController::onEnter() {
    Layer::onEnter();
    const DataManager* dataManager = DataManager::getInstance();
    const SettingManager* settings = SettingManager::getInstance();
    if (dataManager) {
        const engine::RefVector<DeviceCheckObject>& sequence =
            dataManager->getSequenceDeviceChecks();
        // Only the front entry is asked, because a sequence begins with its start check. The
        // request repeats on each enter until that check is marked as triggered.
        if (!sequence.empty() && !sequence.front()->isBluetoothTriggered) {
            NativeUtils::enableBluetooth();
        }
    }
    // Both outcomes act, since the banner is switched through NativeUtils and not through this
    // screen's nodes: doing nothing could leave the state another screen set. Missing settings
    // count as hidden.
    if (settings && settings->isAdsShown && !isFullScreen) {
        showBottomAd();
    } else {
        hideBottomAd();
    }
    if (settings && settings->isPortIndexShown && !isFullScreen) {
        showPortIndex();
    } else {
        hidePortIndex();
    }
    if (isFirstEnter) {
        initData();
        initInterface();
        // Cleared only after both steps, so they can still read the flag as true.
        isFirstEnter = false;
    } else {
        loadData();
        loadInterface();
    }
}

void BaseViewController::tapTopClose() {
    SoundUtils::playClick();
    if (check) {
        // Set before failChecking, so that a screen's override can tell a close from an ordinary
        // failure.
        check->isClosed = true;
    }
    failChecking();
}

BaseViewController* BaseViewController::getCurrentScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The cast also turns a missing child, or one of another class, into null, so callers need a
    // single test.
    return scene ? dynamic_cast<BaseViewController*>(scene->getChildByTag(SCREEN_TAG)) : nullptr;
}

void BaseViewController::registerDeviceInfoScene(SceneFactory factory) {
    _deviceInfoSceneFactory = factory;
}

engine::Scene* BaseViewController::createDeviceInfoScene() {
    // The factory is called anew each time, so no scene is shared between two links.
    return _deviceInfoSceneFactory ? _deviceInfoSceneFactory() : nullptr;
}
