/*
 * Builds the logo and two text lines in init, then plays them as a chain of timed actions: the
 * logo's sequence ends by starting the name's, which in turn sets isAnimationFinished. The scene
 * change is left to a repeating poll that watches this flag, with a late step of the name's
 * sequence as a second way in. Both test isMainScreenShown first, so the change is tried once. The
 * main scene's factory is read at that moment, so it has to be registered by then.
 */
#include "main/SplashViewController.h"

#include <string>

#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "widgets/ZyLabel.h"

namespace {

// The splash lays out in units of its own scale, the display's DPI / SPLASH_DPI, around the
// middle of the full visible area.
constexpr float SPLASH_DPI = 320;

// Content band, as offsets from the middle.
constexpr const char* LOGO_IMAGE = "images/icos/ico_logo_splash.png";
constexpr float LOGO_OFFSET_Y = 230;
constexpr float NAME_OFFSET_Y = 96.4f;
constexpr float NAME_FONT_SIZE = 42;
constexpr engine::Color4B NAME_COLOR{81, 78, 75, 255};

// Bottom band, from the bottom edge.
constexpr float ADDRESS_Y = 33.4f;
constexpr float ADDRESS_FONT_SIZE = 26;
constexpr engine::Color4B ADDRESS_COLOR{240, 17, 44, 255};

constexpr float LABEL_WIDTH = 640;
constexpr int LOGO_Z_ORDER = 1;
constexpr int LABEL_Z_ORDER = 1;

// The animation, in seconds.
constexpr float POLL_INTERVAL = 0.3f;
constexpr float LOGO_PAUSE = 0.3f;
constexpr float LOGO_HOLD = 0.9f;
constexpr float LOGO_TURN = 0.3f;
constexpr float FULL_TURN_DEGREES = 360;
constexpr float NAME_PAUSE = 0.9f;
constexpr float NAME_FADE = 0.9f;
constexpr float NAME_HOLD = 0.6f;
constexpr float FALLBACK_DELAY = 5;
constexpr float ADDRESS_FADE = 0.3f;
constexpr float PULSE_HALF = 0.6f;
constexpr uint8_t PULSE_LOW_OPACITY = 55;
constexpr uint8_t OPAQUE = 255;
constexpr uint8_t CLEAR = 0;

// Pixels per splash unit: at 480 DPI the scale is 480 / 320 = 1.5, so the 42-unit name font
// becomes 63.
float splashScale() {
    return static_cast<float>(engine::Device::getDPI()) / SPLASH_DPI;
}

// One centred line, shrunk to fit its width; hidden until the animation shows it.
engine::Label* createLine(const std::string& text, float fontSize, float width,
                          engine::Color4B color) {
    engine::Label* label =
        ZyLabel::create(text, ZyLabel::FONT_TYPE_REGULAR, fontSize, engine::Size(width, 0),
                        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    // A null label is handed back as it is, and init then fails the whole set-up.
    if (label) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setTextColor(color);
        label->setOverflow(engine::LabelOverflow::SHRINK);
        label->enableWrap(false);
        label->setVisible(false);
    }
    return label;
}

}  // namespace

engine::Scene* SplashViewController::createScene() {
    return makeScene<SplashViewController>();
}

void SplashViewController::registerMainScene(SceneFactory factory) {
    _mainSceneFactory = factory;
}

bool SplashViewController::init() {
    if (!BaseViewController::init(nullptr, true)) {
        return false;
    }
    const float scale = splashScale();
    const auto scaled = [scale](float units) { return units * scale; };
    const engine::Size visibleSize = NativeUtils::getVisibleSize(nullptr, true);
    const float middleX = visibleSize.width / 2;
    const float middleY = visibleSize.height / 2;

    logoImage = engine::Sprite::create(LOGO_IMAGE);
    const SettingManager* settings = SettingManager::getInstance();
    nameLabel = createLine(NativeUtils::getAppName(), scaled(NAME_FONT_SIZE), scaled(LABEL_WIDTH),
                           NAME_COLOR);
    addressLabel = createLine(settings ? settings->makerSiteAddress : std::string(),
                              scaled(ADDRESS_FONT_SIZE), scaled(LABEL_WIDTH), ADDRESS_COLOR);
    // Tested before a widget is used or added, so the animation methods can use all three pointers
    // without a test of their own.
    if (!logoImage || !nameLabel || !addressLabel) {
        return false;
    }
    logoImage->setScale(scale);
    // With a visible height of 1920 and a scale of 1.5, the logo's centre lies at 960 + 345 = 1305
    // from the bottom.
    logoImage->setPosition(middleX, middleY + scaled(LOGO_OFFSET_Y));
    logoImage->setVisible(false);
    addChild(logoImage, LOGO_Z_ORDER);
    nameLabel->setPosition(middleX, middleY + scaled(NAME_OFFSET_Y));
    addChild(nameLabel, LABEL_Z_ORDER);
    addressLabel->setPosition(middleX, scaled(ADDRESS_Y));
    addChild(addressLabel, LABEL_Z_ORDER);
    return true;
}

// Drops the poll, so a splash that has left the screen does not ask for the main screen;
// initInterface schedules it again on a new entry.
void SplashViewController::onExit() {
    BaseViewController::onExit();
    unscheduleAllCallbacks();
}

void SplashViewController::initInterface() {
    // Taps only keep their point; the splash's timing never depends on them.
    if (listenToTouches()) {
        touchListener->setSwallowTouches(true);
    }
    unscheduleAllCallbacks();
    schedule(engine::timerSelector(&SplashViewController::updateAdsChecking), POLL_INTERVAL);
    loadInterface();
}

void SplashViewController::loadInterface() {
    updateContentLayers();
    updateBottomLayers();
    startAnimating();
}

void SplashViewController::updateAdsChecking(float /*delta*/) {
    if (isAnimationFinished && !isMainScreenShown) {
        showMainScreen();
    }
}

// The logo's sequence lasts 0.3 + 0.9 + 0.3 + 0.3 + 0.3 = 2.1 s, and its last step calls showName.
void SplashViewController::startAnimating() {
    // An entry after the first starts the animation afresh.
    logoImage->stopAllActions();
    // A name sequence left from an earlier entry would still call finishAnimating at its own old
    // time.
    nameLabel->stopAllActions();
    addressLabel->stopAllActions();
    logoImage->setVisible(true);
    // The pulse of an earlier run may have stopped anywhere between 55 and 255.
    logoImage->setOpacity(OPAQUE);
    // The logo is opaque already, so its fade is a further pause before the turn.
    logoImage->runAction(engine::Sequence::create(
        engine::DelayTime::create(LOGO_PAUSE), engine::FadeTo::create(LOGO_HOLD, OPAQUE),
        engine::DelayTime::create(LOGO_PAUSE),
        engine::RotateBy::create(LOGO_TURN, FULL_TURN_DEGREES),
        engine::DelayTime::create(LOGO_PAUSE), engine::CallFunc::create([this] { showName(); })));
}

// The name needs 0.9 + 0.9 + 0.6 = 2.4 s, which puts finishAnimating at 4.5 s and the fallback 5 s
// later, at 9.5 s. The address has no pause before its fade, so it is fully visible after 0.3 s,
// before the name begins to appear.
void SplashViewController::showName() {
    nameLabel->setVisible(true);
    nameLabel->setOpacity(CLEAR);
    nameLabel->runAction(engine::Sequence::create(
        engine::DelayTime::create(NAME_PAUSE), engine::FadeIn::create(NAME_FADE),
        engine::DelayTime::create(NAME_HOLD),
        engine::CallFunc::create([this] { finishAnimating(); }),
        engine::DelayTime::create(FALLBACK_DELAY), engine::CallFunc::create([this] {
            if (!isMainScreenShown) {
                showMainScreen();
            }
        })));
    addressLabel->setVisible(true);
    addressLabel->setOpacity(CLEAR);
    addressLabel->runAction(engine::FadeIn::create(ADDRESS_FADE));
}

void SplashViewController::finishAnimating() {
    // A second pass would put another endless pulse on the logo.
    if (isAnimationFinished) {
        return;
    }
    isAnimationFinished = true;
    // One pulse takes 1.2 s and repeats for as long as the splash stays on screen.
    logoImage->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(PULSE_HALF, PULSE_LOW_OPACITY),
                                 engine::FadeTo::create(PULSE_HALF, OPAQUE))));
}

void SplashViewController::showMainScreen() {
    // Set before the factory is called, so a missing factory or a null scene is not tried again by
    // the next poll.
    isMainScreenShown = true;
    engine::Scene* scene = _mainSceneFactory ? _mainSceneFactory() : nullptr;
    if (scene) {
        engine::Director::getInstance()->replaceScene(scene);
    }
}
