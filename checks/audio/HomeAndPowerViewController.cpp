/*
 * Passes a home-key or power-key check when the platform reports the key, or a screenshot that the
 * key helped to make. The layout and the guided picture are built in init, and the hands that
 * press the key are started in loadInterface; both take their positions from keyHintFor, which
 * chooses by key, platform and presence of a home key. Events arrive between startDetectors and
 * stopChecking, which must switch the same detectors on and off.
 */
#include "checks/audio/HomeAndPowerViewController.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "platform/engine/Application.h"
#include "widgets/ENUM_HAND_TYPE.h"
#include "widgets/HandAnimation.h"

namespace {

// Content band, guided only: the phone picture and the hands that press its key.
constexpr float HAND_SECONDS = 0.3f;
// Added to the key's position to get the point where the hand starts. For a key at 320, 492 the
// hand starts at 420, 442 and moves to the key, before scaling and clamping.
constexpr engine::Vec2 HAND_START_OFFSET{100, -50};
// Mirrors the first offset in x, so the two hands come in from opposite sides.
constexpr engine::Vec2 SECOND_HAND_START_OFFSET{-100, -50};

constexpr const char* HOME_MESSAGE_KEY = "press_the_home_button";
constexpr const char* POWER_MESSAGE_KEY = "press_the_power_button";

constexpr int PICTURE_Z_ORDER = 3;

// The guided hint of one kind on one kind of phone; a second hand only where two keys make
// the screenshot.
struct KeyHint {
    // keyHintFor fills these fields by position, so a new or moved field means changing each of
    // its returns.
    const char* picture;
    engine::Vec2 pictureCentre;
    ENUM_HAND_TYPE hand;
    engine::Vec2 handEnd;
    bool isDoublePress = false;
    bool hasSecondHand = false;
    // Read only when hasSecondHand is true.
    engine::Vec2 secondHandEnd{};
};

// The kind is tested first, then Android, then the home key, so hasHomeKey matters only for the
// power check off Android. Positions are in the units of the content band and are scaled by the
// caller.
KeyHint keyHintFor(ENUM_DEVICE_CHECK_INDEX type, engine::Platform platform, bool hasHomeKey) {
    const bool isAndroid = platform == engine::Platform::ANDROID;
    if (type == DEVICE_CHECK_HOME_BUTTON) {
        // The home check has one picture for every platform; only the press differs, double off
        // Android and single on it.
        return {"images/imgs/img_hint_iphone6_home_button.png",
                {320, 564},
                HAND_TYPE_HAND_2,
                {320, 492},
                !isAndroid,
                false,
                {}};
    }
    if (isAndroid) {
        return {"images/imgs/img_hint_android_power_button.png",
                {320, 518},
                HAND_TYPE_HAND_3,
                {302, 502},
                false,
                false,
                {}};
    }
    // Two hands, one for each key of the screenshot: the first ends at 448, 669 and the second at
    // 320, 371.
    if (hasHomeKey) {
        return {"images/imgs/img_hint_iphone6_power_button.png",
                {320, 520},
                HAND_TYPE_HAND_3,
                {448, 669},
                false,
                true,
                {320, 371}};
    }
    // Without a home key the second hand goes to a key on the other side of the phone, at x 249
    // against 504 for the first.
    return {"images/imgs/img_hint_iphonex_power_button.png",
            {259, 519},
            HAND_TYPE_HAND_3,
            {504, 502},
            false,
            true,
            {249, 525}};
}

bool isIOS(engine::Platform platform) {
    return platform == engine::Platform::IPHONE || platform == engine::Platform::IPAD;
}

// The key check's phone has a home key only off Android, where the Java side is asked.
bool hasHomeKeyOffAndroid() {
    return engine::Application::getTargetPlatform() != engine::Platform::ANDROID &&
           NativeUtils::hasHomeButton();
}

// Moves a point outside the area to its nearest edge. With a size of 640 by 1136, the point 700,
// -20 becomes 640, 0.
engine::Vec2 clampedTo(engine::Size size, engine::Vec2 point) {
    return {std::clamp(point.x, 0.0f, size.width), std::clamp(point.y, 0.0f, size.height)};
}

}  // namespace

engine::Scene* HomeAndPowerViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<HomeAndPowerViewController>(shownCheck);
}

void HomeAndPowerViewController::registerScreen() {
    DataManager* dataManager = DataManager::getInstance();
    dataManager->registerDeviceCheckScene(DEVICE_CHECK_HOME_BUTTON, &createScene);
    dataManager->registerDeviceCheckScene(DEVICE_CHECK_POWER_BUTTON, &createScene);
}

bool HomeAndPowerViewController::init(DeviceCheckObject* shownCheck) {
    if (!CheckViewController::init(shownCheck)) {
        return false;
    }
    const bool isHome = check->type == DEVICE_CHECK_HOME_BUTTON;
    if (!addEventCheckLayout(isHome ? HOME_MESSAGE_KEY : POWER_MESSAGE_KEY)) {
        return false;
    }
    if (isGuidedMode()) {
        // For the home check the last argument is false without asking the platform, as keyHintFor
        // does not use it there.
        const KeyHint hint = keyHintFor(check->type, engine::Application::getTargetPlatform(),
                                        !isHome && hasHomeKeyOffAndroid());
        addPicture(contentLayer, PICTURE_Z_ORDER, hint.picture, hint.pictureCentre);
    }
    return true;
}

void HomeAndPowerViewController::loadInterface() {
    CheckViewController::loadInterface();
    if (isGuidedMode()) {
        showHandHints();
    }
}

void HomeAndPowerViewController::didHomeButton() {
    if (check->type == DEVICE_CHECK_HOME_BUTTON) {
        passChecking();
    }
}

void HomeAndPowerViewController::didPowerButton() {
    if (check->type == DEVICE_CHECK_POWER_BUTTON) {
        passChecking();
    }
}

void HomeAndPowerViewController::didTakeScreenshot() {
    if (check->type != DEVICE_CHECK_HOME_BUTTON && check->type != DEVICE_CHECK_POWER_BUTTON) {
        return;
    }
    // Set for both kinds, even when the screenshot does not pass the check below.
    DataManager::getInstance()->didTakeScreenshot = true;
    // The power check passes on any platform. The home check passes only on an iPhone or iPad with
    // a home button; elsewhere the screenshot says nothing about that key.
    if (check->type == DEVICE_CHECK_POWER_BUTTON ||
        (NativeUtils::hasHomeButton() && isIOS(engine::Application::getTargetPlatform()))) {
        passChecking();
    }
}

void HomeAndPowerViewController::startDetectors() {
    if (check->type == DEVICE_CHECK_POWER_BUTTON) {
        NativeUtils::setPowerDetector(true);
    } else if (check->type == DEVICE_CHECK_HOME_BUTTON) {
        NativeUtils::setHomeDetector(true);
    }
    // Runs beside the key's own detector for both kinds, so whichever event comes first can give
    // the pass.
    NativeUtils::setTakeScreenshotDetector(true);
}

void HomeAndPowerViewController::stopChecking() {
    if (check->type == DEVICE_CHECK_POWER_BUTTON) {
        NativeUtils::setPowerDetector(false);
    } else if (check->type == DEVICE_CHECK_HOME_BUTTON) {
        NativeUtils::setHomeDetector(false);
    }
    NativeUtils::setTakeScreenshotDetector(false);
}

void HomeAndPowerViewController::showHandHints() {
    // Must be chosen with the same arguments as in init, or the hand would press beside the key in
    // the picture.
    const KeyHint hint =
        keyHintFor(check->type, engine::Application::getTargetPlatform(),
                   check->type == DEVICE_CHECK_POWER_BUTTON && hasHomeKeyOffAndroid());
    // The key positions are relative to the content layer, so its origin is added to them,
    // unscaled.
    const engine::Vec2 content = contentLayer->getPosition();
    const engine::Size visibleSize = NativeUtils::getVisibleSize(check, false);

    const engine::Vec2 end = content + scaled(hint.handEnd);
    const bool isDoublePress = hint.isDoublePress;
    HandAnimation::showMoving(
        clampedTo(visibleSize, end + scaled(HAND_START_OFFSET)), end, HAND_SECONDS,
        [end, isDoublePress] {
            // The steps are chained: the move ends in a press, and the press ends in this fade.
            // They run later than this function, so the values they need are captured by copy.
            const auto fadeOut = [] { HandAnimation::hideMoving(0, HAND_TYPE_HAND); };
            if (isDoublePress) {
                HandAnimation::showDoublePressing(end, fadeOut);
            } else {
                HandAnimation::showOnePressing(end, fadeOut);
            }
        },
        true, hint.hand);
    if (!hint.hasSecondHand) {
        return;
    }
    const engine::Vec2 secondEnd = content + scaled(hint.secondHandEnd);
    // Started at once rather than from the first hand's callback, so the two hands move together.
    // The second has its own set of calls, which keeps either from hiding the other, and it makes
    // a single press.
    HandAnimation::showMoving2(
        clampedTo(visibleSize, secondEnd + scaled(SECOND_HAND_START_OFFSET)), secondEnd,
        HAND_SECONDS,
        [secondEnd] {
            HandAnimation::showOnePressing2(secondEnd,
                                            [] { HandAnimation::hideMoving2(0, HAND_TYPE_HAND); });
        },
        true, HAND_TYPE_HAND_4);
}
