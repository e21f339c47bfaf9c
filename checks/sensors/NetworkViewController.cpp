/*
 * Passes the Wi-Fi and cellular checks on one screen, with isWifiCheck choosing the branch.
 * startDetectors first looks whether the wanted network is already there and then passes through
 * passSoon; otherwise it turns the detector on and leaves the verdict to the network callbacks. In
 * a cellular check those callbacks also show and hide the Wi-Fi hint, which is a blinking picture
 * with text in guided mode and a change of the instruction's wording otherwise. isPassPending
 * silences the callbacks while a delayed pass is queued.
 */
#include "checks/sensors/NetworkViewController.h"

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/LanguageManager.h"
#include "native/NativeUtils.h"
#include "platform/engine/Action.h"

namespace {

// Content band: the instruction at the standard height and, guided only, the picture of Wi-Fi
// switched off above the same text in the middle of the frame.
constexpr float INSTRUCTION_Y = 492.5f;
constexpr const char* WIFI_OFF_IMAGE = "images/imgs/img_hint_cellular_wifi_off.png";
constexpr engine::Vec2 WIFI_OFF_CENTRE{320, 709};
constexpr float WIFI_OFF_IMAGE_SCALE = 0.6f;
constexpr engine::Vec2 WIFI_OFF_LABEL_CENTRE{320, 492.5f};
constexpr float WIFI_OFF_FONT_SIZE = 35;
constexpr float WIFI_OFF_WIDTH = 520;

constexpr const char* WIFI_MESSAGE_KEY = "please_turn_on_wifi";
constexpr const char* CELLULAR_MESSAGE_KEY = "please_turn_on_cellular";
constexpr const char* WIFI_OFF_MESSAGE_KEY = "please_turn_off_wifi";

constexpr int HINT_Z_ORDER = 3;

constexpr float PASS_DELAY_SECONDS = 0.3f;
// The Wi-Fi picture blinks three times (fade out, fade in, pause), then rests.
constexpr int BLINKS = 3;
constexpr float FADE_SECONDS = 0.6f;
constexpr float BLINK_PAUSE_SECONDS = 0.3f;
constexpr float REST_SECONDS = 3.0f;
constexpr uint8_t TRANSPARENT = 0;
constexpr uint8_t OPAQUE = 255;

const engine::Vec2 CENTRE{0.5f, 0.5f};

}  // namespace

engine::Scene* NetworkViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<NetworkViewController>(shownCheck);
}

void NetworkViewController::registerScreen() {
    // Both kinds open the same scene; the screen tells them apart later by the check's type.
    DataManager* dataManager = DataManager::getInstance();
    dataManager->registerDeviceCheckScene(DEVICE_CHECK_WIFI, &createScene);
    dataManager->registerDeviceCheckScene(DEVICE_CHECK_CELLULAR, &createScene);
}

bool NetworkViewController::init(DeviceCheckObject* shownCheck) {
    if (!CheckViewController::init(shownCheck) || !addCheckIconAndTitle() ||
        !addInstructionMessage(isWifiCheck() ? WIFI_MESSAGE_KEY : CELLULAR_MESSAGE_KEY,
                               INSTRUCTION_Y) ||
        !addThreeButtonBottomBar(ThirdButton::FAIL)) {
        return false;
    }
    if (!isGuidedMode()) {
        return true;
    }
    // Stays null outside guided mode, and the show and hide methods choose between picture and
    // plain text by that.
    wifiOffImage = addPicture(contentLayer, HINT_Z_ORDER, WIFI_OFF_IMAGE, WIFI_OFF_CENTRE);
    wifiOffLabel = createTextLabel(LanguageManager::getTranslation(WIFI_OFF_MESSAGE_KEY),
                                   ZyLabel::FONT_TYPE_REGULAR, WIFI_OFF_FONT_SIZE, WIFI_OFF_WIDTH,
                                   engine::TextHAlignment::CENTER, CENTRE);
    if (!wifiOffImage || !wifiOffLabel) {
        return false;
    }
    wifiOffImage->setScale(WIFI_OFF_IMAGE_SCALE * scale);
    // Picture and text start hidden because the hint applies only while Wi-Fi stands in the way of
    // a cellular check.
    wifiOffImage->setVisible(false);
    wifiOffLabel->setPosition(scaled(WIFI_OFF_LABEL_CENTRE));
    wifiOffLabel->setVisible(false);
    contentLayer->addChild(wifiOffLabel, HINT_Z_ORDER);
    return addGuidedBottomBar();
}

// The same event is the goal of a Wi-Fi check and an obstacle for a cellular one, where it brings
// up the hint instead of a verdict.
void NetworkViewController::didWifiReached() {
    if (isPassPending) {
        return;
    }
    if (isWifiCheck()) {
        passChecking();
    } else {
        showTurnOffWifiInterface();
    }
}

void NetworkViewController::didCellularReached() {
    if (!isPassPending && !isWifiCheck()) {
        passChecking();
    }
}

// With no network left, Wi-Fi is off too, so the cellular check goes back to its own instruction.
// This event never fails the check itself; the wait goes on.
void NetworkViewController::didNetworkNotReached() {
    if (!isPassPending && !isWifiCheck()) {
        hideTurnOffWifiInterface();
    }
}

void NetworkViewController::showTurnOffWifiInterface() {
    if (!wifiOffImage) {
        instructionLabel->setString(LanguageManager::getTranslation(WIFI_OFF_MESSAGE_KEY));
        return;
    }
    if (checkIcon) {
        checkIcon->setVisible(false);
    }
    checkTitleLabel->setVisible(false);
    // The hint's text sits at the instruction's height, 492.5, so the two must not be visible
    // together.
    instructionNode->setVisible(false);
    wifiOffImage->setVisible(true);
    wifiOffLabel->setVisible(true);
    // An earlier blinking may still be running, since hiding the hint doesn't stop it and Wi-Fi
    // events can repeat. Two endless fades on one picture would work against each other.
    wifiOffImage->stopAllActions();
    engine::ActionList steps;
    // A cycle takes 3 x (0.6 + 0.6 + 0.3) + 3.0 = 7.5 s. Each blink ends opaque, so the picture is
    // fully visible during the rest.
    for (int blink = 0; blink < BLINKS; ++blink) {
        steps.push_back(engine::FadeTo::create(FADE_SECONDS, TRANSPARENT));
        steps.push_back(engine::FadeTo::create(FADE_SECONDS, OPAQUE));
        steps.push_back(engine::DelayTime::create(BLINK_PAUSE_SECONDS));
    }
    steps.push_back(engine::DelayTime::create(REST_SECONDS));
    wifiOffImage->runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
}

// Has to restore exactly what showTurnOffWifiInterface hid or replaced; an element added to one
// method needs its counterpart in the other.
void NetworkViewController::hideTurnOffWifiInterface() {
    if (!wifiOffImage) {
        instructionLabel->setString(LanguageManager::getTranslation(CELLULAR_MESSAGE_KEY));
        return;
    }
    if (checkIcon) {
        checkIcon->setVisible(true);
    }
    checkTitleLabel->setVisible(true);
    instructionNode->setVisible(true);
    // The blinking runs on hidden; the next hint restarts it.
    wifiOffImage->setVisible(false);
    wifiOffLabel->setVisible(false);
}

void NetworkViewController::startDetectors() {
    if (isWifiCheck()) {
        if (NativeUtils::isWifiReachable()) {
            passSoon();
            return;
        }
        // The detector goes on before the join is requested, so that a connection made by the join
        // can be reported.
        NativeUtils::setNetworkDetector(true);
        NativeUtils::connectToWifi(check->wifiName, check->wifiPassword);
        return;
    }
    if (NativeUtils::isCellularReachable()) {
        passSoon();
        return;
    }
    NativeUtils::setNetworkDetector(true);
    // Wi-Fi is connected already at this point, so the hint is shown directly rather than left to
    // a later Wi-Fi event.
    if (NativeUtils::isWifiReachable()) {
        showTurnOffWifiInterface();
    }
}

void NetworkViewController::stopChecking() {
    NativeUtils::setNetworkDetector(false);
}

bool NetworkViewController::isWifiCheck() const {
    return check->type == DEVICE_CHECK_WIFI;
}

void NetworkViewController::passSoon() {
    // Nothing in this class clears the flag again, so the network callbacks stay silent from here
    // on.
    isPassPending = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(PASS_DELAY_SECONDS),
                                       engine::CallFunc::create([this] { passChecking(); })));
}
