/*
 * Asks the user to plug in or remove a headset, with an animated picture in the guided layout and
 * a popup otherwise. showHeadsetHint tries the picture first, which is built once and then only
 * shown and hidden, and falls back to the popup when a part of it cannot be made. Either way it
 * hides the verdict panel and gives the user the full countdown again. The headsetHint pointer
 * records which form is in use: hideHeadsetHint hides the picture when it is set and the popup
 * when it is null.
 */
#include "checks/audio/HeadsetHintViewController.h"

#include "core/DeviceCheckObject.h"
#include "platform/engine/Action.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyPopup.h"

namespace {

// Content band, guided only: the jack picture, centred higher when it asks for the removal,
// with its label below it. Its parts sit in the picture's own units.
constexpr const char* BACKGROUND_IMAGE = "images/imgs/img_hint_headset_plugin_bg.png";
constexpr const char* JACK_IMAGE = "images/imgs/img_hint_headset_plugin_jack.png";
constexpr const char* SUCCESS_IMAGE = "images/imgs/img_hint_headset_plugin_success.png";
constexpr const char* REMOVE_IMAGE = "images/imgs/img_hint_headset_plugin_remove.png";
// The removal picture sits 40 units higher than the other (518 against 478), which leaves room for
// the label at 278.5.
constexpr engine::Vec2 UNPLUG_HINT_CENTRE{320, 1136 - 618};
constexpr engine::Vec2 PLUG_IN_HINT_CENTRE{320, 1136 - 658};
constexpr engine::Vec2 BACKGROUND_CENTRE{212, 179};
constexpr engine::Vec2 JACK_IN{231, 115};
constexpr engine::Vec2 JACK_OUT{231, 155};
constexpr engine::Vec2 MARK_CENTRE{231, 209};
constexpr engine::Vec2 LABEL_ORIGIN{78, 1136 - 854 - 3.5f};
constexpr float LABEL_FONT_SIZE = 35;
constexpr float LABEL_WIDTH = 520;

constexpr int PICTURE_Z_ORDER = 3;
// The jack lies below the background child, so the background covers the part of the jack that it
// overlaps, while the marks stay on top.
constexpr int JACK_Z_ORDER = 0;
constexpr int BACKGROUND_Z_ORDER = 1;
constexpr int MARK_Z_ORDER = 2;

// The removal mark blinks twice, then rests.
constexpr float BLINK_DARK_SECONDS = 0.1f;
constexpr float BLINK_FADE_SECONDS = 0.1f;
constexpr float BLINK_LIT_SECONDS = 0.2f;
constexpr float BLINK_REST_SECONDS = 2.0f;
// The jack goes in, then the success mark shows for a while.
constexpr float PLUG_WAIT_SECONDS = 0.3f;
constexpr float PLUG_MOVE_SECONDS = 0.2f;
constexpr float PLUG_REST_SECONDS = 2.0f;

constexpr float TICK_SECONDS = 1.0f;

engine::Sprite* createPart(const char* image, engine::Vec2 position) {
    engine::Sprite* part = engine::Sprite::create(image);
    if (part) {
        part->setPosition(position);
    }
    return part;
}

engine::Action* createBlink() {
    engine::ActionList blink;
    // One round lasts 2 * (0.1 + 0.1 + 0.2) + 2.0 = 2.8 seconds. The fade of zero length darkens
    // the mark at once, and FadeIn brings it back.
    for (int time = 0; time < 2; ++time) {
        blink.push_back(engine::FadeTo::create(0, 0));
        blink.push_back(engine::DelayTime::create(BLINK_DARK_SECONDS));
        blink.push_back(engine::FadeIn::create(BLINK_FADE_SECONDS));
        blink.push_back(engine::DelayTime::create(BLINK_LIT_SECONDS));
    }
    blink.push_back(engine::DelayTime::create(BLINK_REST_SECONDS));
    return engine::RepeatForever::create(engine::Sequence::create(blink));
}

// Run by the jack; the success mark is its sibling in the picture.
engine::Action* createPlugIn(engine::Sprite* success) {
    // Each round puts the jack back at JACK_IN, waits 0.3 seconds, moves it 40 units up to
    // JACK_OUT in 0.2 and shows the mark for 2.0, so 2.5 seconds in all. The mark is hidden first
    // because the previous round left it visible.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([success] { success->setVisible(false); }),
        engine::Place::create(JACK_IN), engine::DelayTime::create(PLUG_WAIT_SECONDS),
        engine::MoveTo::create(PLUG_MOVE_SECONDS, JACK_OUT),
        engine::CallFunc::create([success] { success->setVisible(true); }),
        engine::DelayTime::create(PLUG_REST_SECONDS)));
}

}  // namespace

void HeadsetHintViewController::showHeadsetHint(HeadsetRequest request) {
    // The picture is only tried in guided mode; false here, for whichever reason, selects the
    // popup at the end.
    const bool isPictureShown = isGuidedMode() && showHeadsetPicture(request);
    setShown(checkIcon, true);
    setShown(checkTitleLabel, true);
    setShown(endCheckingLayer, false);
    restartCountdownFromSeconds();

    if (isPictureShown && request == HeadsetRequest::UNPLUG) {
        headsetHintRemove->setVisible(true);
        // JACK_OUT is where the plug-in movement ends, so the jack is drawn here as still plugged.
        headsetHintJack->setPosition(JACK_OUT);
        // The blink repeats forever, so a hint shown again would otherwise run a second one beside
        // the first.
        headsetHintRemove->stopAllActions();
        headsetHintRemove->runAction(createBlink());
        return;
    }
    if (isPictureShown) {
        headsetHintJack->stopAllActions();
        headsetHintJack->runAction(createPlugIn(headsetHintSuccess));
        return;
    }
    // The popup form keeps the instruction message on screen, which tapping start may have hidden
    // before.
    setShown(instructionNode, true);
    ZyPopup::show(translate("notification"),
                  translate(request == HeadsetRequest::UNPLUG ? "please_remove_headset"
                                                              : "please_insert_headset"));
}

void HeadsetHintViewController::hideHeadsetHint() {
    if (!headsetHint) {
        ZyPopup::hide();
        return;
    }
    headsetHint->setVisible(false);
    // The label is a sibling of the picture, not its child, so hiding the picture does not hide
    // it.
    setShown(headsetHintLabel, false);
}

bool HeadsetHintViewController::showHeadsetPicture(HeadsetRequest request) {
    // The first request fixes the picture's place and whether it has a label. Later calls show it
    // as built, so a screen has to keep to one kind of request.
    if (!headsetHint) {
        return addHeadsetPicture(request);
    }
    headsetHint->setVisible(true);
    setShown(headsetHintLabel, true);
    return true;
}

bool HeadsetHintViewController::addHeadsetPicture(HeadsetRequest request) {
    const bool isUnplug = request == HeadsetRequest::UNPLUG;
    // The background image is used twice: as the parent that carries the parts, and as a child
    // that is drawn over the jack.
    engine::Sprite* picture = engine::Sprite::create(BACKGROUND_IMAGE);
    engine::Sprite* background = createPart(BACKGROUND_IMAGE, BACKGROUND_CENTRE);
    engine::Sprite* jack = createPart(JACK_IMAGE, JACK_IN);
    engine::Sprite* success = createPart(SUCCESS_IMAGE, MARK_CENTRE);
    engine::Sprite* remove = createPart(REMOVE_IMAGE, MARK_CENTRE);
    engine::Label* label =
        isUnplug ? createTextLabel(translate("please_remove_headset"), ZyLabel::FONT_TYPE_REGULAR,
                                   LABEL_FONT_SIZE, LABEL_WIDTH, engine::TextHAlignment::LEFT,
                                   engine::Vec2(0, 0.5f))
                 : nullptr;
    // All parts are checked before any is attached or stored. After a failure headsetHint is still
    // null, so the popup serves this time and the next hint tries to build the picture again.
    if (!picture || !background || !jack || !success || !remove || (isUnplug && !label)) {
        return false;
    }
    // Scaling the parent scales its parts too, which is why their positions are given unscaled.
    // The label hangs on contentLayer and needs scaled() of its own.
    picture->setScale(scale);
    picture->setPosition(scaled(isUnplug ? UNPLUG_HINT_CENTRE : PLUG_IN_HINT_CENTRE));
    picture->addChild(background, BACKGROUND_Z_ORDER);
    picture->addChild(jack, JACK_Z_ORDER);
    picture->addChild(success, MARK_Z_ORDER);
    picture->addChild(remove, MARK_Z_ORDER);
    success->setVisible(false);
    remove->setVisible(false);
    contentLayer->addChild(picture, PICTURE_Z_ORDER);
    if (label) {
        label->setPosition(scaled(LABEL_ORIGIN));
        contentLayer->addChild(label, PICTURE_Z_ORDER);
    }
    // The picture takes the message's place for the rest of the screen's life.
    setShown(instructionLabel, false);

    headsetHint = picture;
    headsetHintJack = jack;
    headsetHintSuccess = success;
    headsetHintRemove = remove;
    // This is null for a plug-in request, which has no label.
    headsetHintLabel = label;
    return true;
}

void HeadsetHintViewController::restartCountdownFromSeconds() {
    // The running countdown is removed before a new one is scheduled, so that the first tick comes
    // a full second from now. The bottom layers are updated at once rather than at that tick.
    unschedule(countdownSelector);
    check->secondsLeft = check->seconds;
    schedule(countdownSelector, TICK_SECONDS);
    updateBottomLayers();
}
