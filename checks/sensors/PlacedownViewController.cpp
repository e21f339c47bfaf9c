/*
 * Passes the check on a proximity report, whatever its value. init builds the shared event layout
 * and, in guided mode, addGuidedTexts then puts two texts and a hand picture where the icon and
 * title were. startDetectors and stopChecking switch the proximity detector on and off as a pair,
 * and didProximitySensor leads straight to the verdict in between.
 */
#include "checks/sensors/PlacedownViewController.h"

#include <string>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/LanguageManager.h"
#include "native/NativeUtils.h"

namespace {

// Content band, guided only: the two texts above the hand's picture.
constexpr engine::Vec2 TITLE_CENTRE{320, 852.5f};
constexpr engine::Vec2 SUBTITLE_CENTRE{320, 772.5f};
constexpr float TEXT_FONT_SIZE = 35;
constexpr float TEXT_WIDTH = 640;
// Applies to the subtitle alone; the title keeps the colour its label was created with.
constexpr engine::Color4B SUBTITLE_COLOR{76, 190, 57, 255};
constexpr engine::Vec2 PICTURE_CENTRE{320, 525};
constexpr const char* RIGHT_HAND_IMAGE = "images/imgs/img_hint_placedown_right.png";
constexpr const char* LEFT_HAND_IMAGE = "images/imgs/img_hint_placedown_left.png";

// The screen's own texts, shown as they are; the request's replace them translated.
constexpr const char* DEFAULT_TITLE = "Automated Testing in-progress...";
constexpr const char* DEFAULT_SUBTITLE = "Place down device. Move to next one";

constexpr const char* MESSAGE_KEY = "the_proximity_hint";

constexpr int TEXT_Z_ORDER = 3;

// The request's text translated, else the default unchanged.
std::string textOrDefault(const std::string& requested, const char* fallback) {
    // Empty means that the request gave no text. The default bypasses the translation because it
    // is a finished sentence, whereas a requested text serves as the key to look up.
    return requested.empty() ? std::string(fallback) : LanguageManager::getTranslation(requested);
}

}  // namespace

engine::Scene* PlacedownViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<PlacedownViewController>(shownCheck);
}

void PlacedownViewController::registerScreen() {
    DataManager::getInstance()->registerDeviceCheckScene(DEVICE_CHECK_PLACEDOWN, &createScene);
}

bool PlacedownViewController::init(DeviceCheckObject* shownCheck) {
    if (!CheckViewController::init(shownCheck) || !addEventCheckLayout(MESSAGE_KEY)) {
        return false;
    }
    // Outside guided mode the short circuit skips the texts and the set-up succeeds; in guided
    // mode their result decides it.
    return !isGuidedMode() || addGuidedTexts();
}

// Covering and uncovering count alike, so the first change the detector reports is enough.
void PlacedownViewController::didProximitySensor(bool /*covered*/) {
    passChecking();
}

void PlacedownViewController::startDetectors() {
    NativeUtils::setProximityDetector(true);
}

void PlacedownViewController::stopChecking() {
    NativeUtils::setProximityDetector(false);
}

// Must run after addEventCheckLayout, because it hides the title and icon that the shared layout
// put on the screen.
bool PlacedownViewController::addGuidedTexts() {
    if (checkIcon) {
        checkIcon->setVisible(false);
    }
    checkTitleLabel->setVisible(false);
    placedownTitleLabel = createTextLabel(textOrDefault(check->placedownText, DEFAULT_TITLE),
                                          ZyLabel::FONT_TYPE_REGULAR, TEXT_FONT_SIZE, TEXT_WIDTH,
                                          engine::TextHAlignment::CENTER, engine::Vec2(0.5f, 0.5f));
    placedownSubtitleLabel = createTextLabel(
        textOrDefault(check->placedownSubtext, DEFAULT_SUBTITLE), ZyLabel::FONT_TYPE_REGULAR,
        TEXT_FONT_SIZE, TEXT_WIDTH, engine::TextHAlignment::CENTER, engine::Vec2(0.5f, 0.5f));
    // Both labels are tested before either joins the layer, so a failure never leaves one text
    // there alone.
    if (!placedownTitleLabel || !placedownSubtitleLabel) {
        return false;
    }
    placedownTitleLabel->setPosition(scaled(TITLE_CENTRE));
    contentLayer->addChild(placedownTitleLabel, TEXT_Z_ORDER);
    placedownSubtitleLabel->setPosition(scaled(SUBTITLE_CENTRE));
    placedownSubtitleLabel->setTextColor(SUBTITLE_COLOR);
    contentLayer->addChild(placedownSubtitleLabel, TEXT_Z_ORDER);
    // Unlike the texts, the picture is optional: its result isn't tested, and the set-up succeeds
    // without it.
    addPicture(contentLayer, TEXT_Z_ORDER,
               check->isPlacedownLeft ? LEFT_HAND_IMAGE : RIGHT_HAND_IMAGE, PICTURE_CENTRE);
    return true;
}
