#include "checks/audio/VolumeButtonsViewController.h"

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/LanguageManager.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Action.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "widgets/ZyPopup.h"

namespace {

// Content band, guided only: the phone with the key to press.
constexpr const char* VOLUME_UP_IMAGE = "images/imgs/img_hint_volume_up.png";
constexpr const char* VOLUME_DOWN_IMAGE = "images/imgs/img_hint_volume_down.png";
constexpr engine::Vec2 VOLUME_HINT_CENTRE{320, 518};

// Content band, guided only: the headset hint. Its parts sit in the picture's own units.
constexpr const char* HEADSET_BACKGROUND_IMAGE = "images/imgs/img_hint_headset_plugin_bg.png";
constexpr const char* HEADSET_JACK_IMAGE = "images/imgs/img_hint_headset_plugin_jack.png";
constexpr const char* HEADSET_SUCCESS_IMAGE = "images/imgs/img_hint_headset_plugin_success.png";
constexpr const char* HEADSET_REMOVE_IMAGE = "images/imgs/img_hint_headset_plugin_remove.png";
constexpr engine::Vec2 HEADSET_HINT_CENTRE{320, 1136 - 618};
constexpr engine::Vec2 HEADSET_BACKGROUND_CENTRE{212, 179};
constexpr engine::Vec2 HEADSET_JACK_IN{231, 115};
constexpr engine::Vec2 HEADSET_JACK_OUT{231, 155};
constexpr engine::Vec2 HEADSET_MARK_CENTRE{231, 209};
constexpr engine::Vec2 HEADSET_LABEL_ORIGIN{78, 1136 - 854 - 3.5f};
constexpr float HEADSET_LABEL_FONT_SIZE = 35;
constexpr float HEADSET_LABEL_WIDTH = 520;
// The removal mark blinks twice, then rests.
constexpr float BLINK_DARK_SECONDS = 0.1f;
constexpr float BLINK_FADE_SECONDS = 0.1f;
constexpr float BLINK_LIT_SECONDS = 0.2f;
constexpr float BLINK_REST_SECONDS = 2.0f;

constexpr const char* VOLUME_UP_MESSAGE_KEY = "press_volumeup_button";
constexpr const char* VOLUME_DOWN_MESSAGE_KEY = "press_volumedown_button";

constexpr int PICTURE_Z_ORDER = 3;
constexpr int HEADSET_JACK_Z_ORDER = 0;
constexpr int HEADSET_BACKGROUND_Z_ORDER = 1;
constexpr int HEADSET_MARK_Z_ORDER = 2;

constexpr float TICK_SECONDS = 1.0f;

std::string translate(const std::string& key) {
    return LanguageManager::getTranslation(key);
}

engine::Sprite* addPart(engine::Node* parent, int z, const char* image, engine::Vec2 position) {
    engine::Sprite* part = engine::Sprite::create(image);
    if (part) {
        part->setPosition(position);
        parent->addChild(part, z);
    }
    return part;
}

engine::Action* createBlink() {
    engine::ActionList blink;
    for (int time = 0; time < 2; ++time) {
        blink.push_back(engine::FadeTo::create(0, 0));
        blink.push_back(engine::DelayTime::create(BLINK_DARK_SECONDS));
        blink.push_back(engine::FadeIn::create(BLINK_FADE_SECONDS));
        blink.push_back(engine::DelayTime::create(BLINK_LIT_SECONDS));
    }
    blink.push_back(engine::DelayTime::create(BLINK_REST_SECONDS));
    return engine::RepeatForever::create(engine::Sequence::create(blink));
}

}  // namespace

engine::Scene* VolumeButtonsViewController::createScene(DeviceCheckObject* shownCheck) {
    return makeScene<VolumeButtonsViewController>(shownCheck);
}

void VolumeButtonsViewController::registerScreen() {
    DataManager* dataManager = DataManager::getInstance();
    dataManager->registerDeviceCheckScene(DEVICE_CHECK_VOLUME_UP, &createScene);
    dataManager->registerDeviceCheckScene(DEVICE_CHECK_VOLUME_DOWN, &createScene);
}

bool VolumeButtonsViewController::init(DeviceCheckObject* shownCheck) {
    if (!CheckViewController::init(shownCheck)) {
        return false;
    }
    const bool isDown = check->type == DEVICE_CHECK_VOLUME_DOWN;
    if (!addEventCheckLayout(isDown ? VOLUME_DOWN_MESSAGE_KEY : VOLUME_UP_MESSAGE_KEY)) {
        return false;
    }
    if (isGuidedMode()) {
        volumeHintImage =
            addPicture(contentLayer, PICTURE_Z_ORDER, isDown ? VOLUME_DOWN_IMAGE : VOLUME_UP_IMAGE,
                       VOLUME_HINT_CENTRE);
    }
    return true;
}

void VolumeButtonsViewController::loadInterface() {
    CheckViewController::loadInterface();
    if (hasAutoStartFlags()) {
        tapRestart(true);
    }
}

void VolumeButtonsViewController::didVolumeDown() {
    onVolumeKey(DEVICE_CHECK_VOLUME_DOWN);
}

void VolumeButtonsViewController::didVolumeUp() {
    onVolumeKey(DEVICE_CHECK_VOLUME_UP);
}

void VolumeButtonsViewController::didHeadsetPlugged() {
    // The queue holds the screen, and the work is dropped once the screen has left.
    engine::RefPtr<VolumeButtonsViewController> self(this);
    engine::Director::getInstance()->performOnMainThread([self] {
        if (self->isRunning()) {
            self->showHeadsetPlugoutInterface();
        }
    });
}

void VolumeButtonsViewController::didHeadsetUnplugged() {
    engine::RefPtr<VolumeButtonsViewController> self(this);
    engine::Director::getInstance()->performOnMainThread([self] {
        if (self->isRunning() && hasAutoStartFlags()) {
            self->tapRestart(true);
        }
    });
}

void VolumeButtonsViewController::tapRestart(bool automatic) {
    if (!automatic) {
        SoundUtils::playClick();
    }
    // A late unplug event must not switch the keys on again after the verdict.
    if (check->isFinished()) {
        return;
    }
    if (NativeUtils::isHeadsetPluggedIn()) {
        showHeadsetPlugoutInterface();
        return;
    }
    NativeUtils::setVolumeButtonDetector(true, false);
    hideHeadsetPlugoutInterface();
    if (volumeHintImage) {
        volumeHintImage->setVisible(true);
    }
}

void VolumeButtonsViewController::showHeadsetPlugoutInterface() {
    if (check->isFinished()) {
        return;
    }
    if (isGuidedMode()) {
        if (headsetHint) {
            headsetHint->setVisible(true);
            headsetHintLabel->setVisible(true);
        } else if (!addHeadsetHint()) {
            return;
        }
        instructionLabel->setVisible(false);
    }
    if (checkIcon) {
        checkIcon->setVisible(true);
    }
    checkTitleLabel->setVisible(true);
    if (volumeHintImage) {
        volumeHintImage->setVisible(false);
    }

    unschedule(countdownSelector);
    check->secondsLeft = check->seconds;
    schedule(countdownSelector, TICK_SECONDS);
    updateBottomLayers();
    NativeUtils::setVolumeButtonDetector(false, false);

    if (headsetHint) {
        headsetHintRemove->setVisible(true);
        headsetHintJack->setPosition(HEADSET_JACK_OUT);
        headsetHintRemove->stopAllActions();
        headsetHintRemove->runAction(createBlink());
        return;
    }
    ZyPopup::show(translate("notification"), translate("please_remove_headset"));
}

void VolumeButtonsViewController::hideHeadsetPlugoutInterface() {
    if (headsetHint) {
        headsetHint->setVisible(false);
        headsetHintLabel->setVisible(false);
        return;
    }
    ZyPopup::hide();
}

void VolumeButtonsViewController::startDetectors() {
    NativeUtils::setHeadsetDetector(true);
}

void VolumeButtonsViewController::stopChecking() {
    NativeUtils::setVolumeButtonDetector(false, false);
    NativeUtils::setHeadsetDetector(false);
}

void VolumeButtonsViewController::onVolumeKey(ENUM_DEVICE_CHECK_INDEX matchingType) {
    if (NativeUtils::isHeadsetPluggedIn()) {
        showHeadsetPlugoutInterface();
        return;
    }
    if (check->type == matchingType) {
        passChecking();
    }
}

bool VolumeButtonsViewController::addHeadsetHint() {
    headsetHint =
        addPicture(contentLayer, PICTURE_Z_ORDER, HEADSET_BACKGROUND_IMAGE, HEADSET_HINT_CENTRE);
    headsetHintLabel = createTextLabel(
        translate("please_remove_headset"), ZyLabel::FONT_TYPE_REGULAR, HEADSET_LABEL_FONT_SIZE,
        HEADSET_LABEL_WIDTH, engine::TextHAlignment::LEFT, engine::Vec2(0, 0.5f));
    if (!headsetHint || !headsetHintLabel) {
        headsetHint = nullptr;
        return false;
    }
    headsetHintLabel->setPosition(scaled(HEADSET_LABEL_ORIGIN));
    contentLayer->addChild(headsetHintLabel, PICTURE_Z_ORDER);
    addPart(headsetHint, HEADSET_BACKGROUND_Z_ORDER, HEADSET_BACKGROUND_IMAGE,
            HEADSET_BACKGROUND_CENTRE);
    headsetHintJack =
        addPart(headsetHint, HEADSET_JACK_Z_ORDER, HEADSET_JACK_IMAGE, HEADSET_JACK_IN);
    headsetHintSuccess =
        addPart(headsetHint, HEADSET_MARK_Z_ORDER, HEADSET_SUCCESS_IMAGE, HEADSET_MARK_CENTRE);
    headsetHintRemove =
        addPart(headsetHint, HEADSET_MARK_Z_ORDER, HEADSET_REMOVE_IMAGE, HEADSET_MARK_CENTRE);
    if (!headsetHintJack || !headsetHintSuccess || !headsetHintRemove) {
        headsetHint = nullptr;
        return false;
    }
    headsetHintSuccess->setVisible(false);
    headsetHintRemove->setVisible(false);
    return true;
}
