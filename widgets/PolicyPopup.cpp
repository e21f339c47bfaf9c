#include "widgets/PolicyPopup.h"

#include <algorithm>

#include "native/SoundUtils.h"
#include "native/WebLink.h"
#include "platform/engine/Action.h"
#include "platform/engine/ui/Text.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyButton.h"
#include "widgets/ZyLabel.h"

namespace {

constexpr const char* BACKGROUND_IMAGE = "images/imgs/PolicyPopup/policypopupBg.png";
constexpr const char* CANCEL_IMAGE = "images/imgs/PolicyPopup/policypopupCancel.png";
constexpr const char* LOADING_IMAGE = "images/imgs/PolicyPopup/policypopupLoading.png";
constexpr const char* TAP_OUT_IMAGE = "images/imgs/img_pixel_transparent.png";
constexpr const char* MESSAGE_FONT_FILE = "fonts/MyriadPro-Regular.ttf";

constexpr uint8_t DIM_OPACITY = 127;
constexpr engine::Color4B TITLE_COLOR{0, 0, 0, 255};
constexpr engine::Color4B MESSAGE_COLOR{81, 78, 75, 255};

// Inside the background image, in its own units from its lower-left corner; W x H is the
// image's size.
// Top band: the title and the close button, measured down from the top edge.
constexpr float TITLE_FONT_SIZE = 30;
constexpr float TITLE_HEIGHT = 60;
constexpr float TITLE_TOP_OFFSET = 53;
constexpr float CLOSE_SIZE = 93;
constexpr float CLOSE_LEFT = 414.5f;
constexpr float CLOSE_TOP_OFFSET = 96.5f;
// Content band: the message list (its width W less both margins) and, in the same place,
// the page with its loading ring.
constexpr float SIDE_MARGINS = 108;
constexpr float LIST_LEFT = 54;
constexpr float LIST_HEIGHT = 799;
constexpr float LIST_TOP_OFFSET = 139;
constexpr float MESSAGE_FONT_SIZE = 24;
constexpr engine::Size WEB_VIEW_SIZE{400, 800};
constexpr engine::Vec2 PAGE_CENTRE{254, 466};

// The ring fills by one percent every 0.05 s, so in 5 s.
constexpr int LOADING_STEPS = 100;
constexpr float LOADING_STEP_SECONDS = 0.05f;
constexpr float FULL_PERCENTAGE = 100;
// The finished page shows this long after the ring filled.
constexpr float REVEAL_DELAY_SECONDS = 0.2f;

}  // namespace

void PolicyPopup::show(const std::string& title, const std::string& message, bool leftAligned) {
    PolicyPopup* popup = attachToCurrentScreen();
    if (!popup) {
        return;
    }
    popup->setShowing(true);
    popup->setTitle(title);
    popup->setMessage(message, leftAligned);
}

void PolicyPopup::showWithLink(const std::string& title, const std::string& link) {
    PolicyPopup* popup = attachToCurrentScreen();
    if (!popup) {
        return;
    }
    popup->setShowing(true);
    popup->setTitle(title);
    popup->setLink(link);
}

bool PolicyPopup::init() {
    if (!Node::init()) {
        return false;
    }
    // Its tap-out area only keeps taps outside the box from the screen beneath.
    const DimmedBox parts =
        addDimmedBox(this, TAP_OUT_IMAGE, BACKGROUND_IMAGE, DIM_OPACITY, std::nullopt);
    backgroundSprite = parts.backgroundSprite;
    closeButton = ZyButton::create({CLOSE_SIZE, CLOSE_SIZE});
    engine::Sprite* cancelSprite = engine::Sprite::create(CANCEL_IMAGE);
    webView = engine::ui::WebView::create();
    engine::Sprite* loadingSprite = engine::Sprite::create(LOADING_IMAGE);
    loadingRing = engine::ProgressTimer::create(loadingSprite);
    if (!backgroundSprite || !closeButton || !cancelSprite || !webView || !loadingRing) {
        return false;
    }
    const engine::Size box = backgroundSprite->getContentSize();

    closeButton->setPosition(CLOSE_LEFT, box.height - CLOSE_TOP_OFFSET);
    closeButton->callbackTap = [this] { tapCancel(); };
    cancelSprite->setPosition(CLOSE_SIZE / 2, CLOSE_SIZE / 2);
    closeButton->addChild(cancelSprite);
    backgroundSprite->addChild(closeButton);

    webView->setContentSize(WEB_VIEW_SIZE);
    webView->setPosition(PAGE_CENTRE);
    webView->setOnDidFinishLoading(
        [](engine::ui::WebView* sender, const std::string&) { onPageFinished(sender); });
    backgroundSprite->addChild(webView);

    loadingRing->setType(engine::ProgressTimer::Type::RADIAL);
    loadingRing->setReverseDirection(true);
    loadingRing->setPercentage(0);
    loadingRing->setPosition(PAGE_CENTRE);
    loadingRing->setVisible(false);
    backgroundSprite->addChild(loadingRing);

    setVisible(false);
    return true;
}

void PolicyPopup::setTitle(const std::string& title) {
    if (titleLabel) {
        titleLabel->removeFromParent();
    }
    const engine::Size box = backgroundSprite->getContentSize();
    titleLabel = ZyLabel::create(title, ZyLabel::FONT_TYPE_BOLD, TITLE_FONT_SIZE,
                                 {box.width - SIDE_MARGINS, TITLE_HEIGHT},
                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    if (!titleLabel) {
        return;
    }
    titleLabel->setTextColor(TITLE_COLOR);
    titleLabel->enableWrap(false);
    titleLabel->setOverflow(engine::LabelOverflow::SHRINK);
    titleLabel->setPosition(box.width / 2, box.height - TITLE_TOP_OFFSET);
    backgroundSprite->addChild(titleLabel);
}

void PolicyPopup::setMessage(const std::string& message, bool leftAligned) {
    unschedule(engine::timerSelector(&PolicyPopup::revealPage));
    isPageAwaited = false;
    webView->setVisible(false);
    // The ring of an earlier page would otherwise turn over the message.
    loadingRing->stopAllActions();
    loadingRing->setVisible(false);
    if (messageList) {
        messageList->removeFromParent();
    }
    const engine::Size box = backgroundSprite->getContentSize();
    const float listWidth = box.width - SIDE_MARGINS;
    messageList = engine::ui::ListView::create({listWidth, LIST_HEIGHT});
    if (!messageList) {
        return;
    }
    messageList->setPosition(LIST_LEFT, box.height - LIST_TOP_OFFSET - LIST_HEIGHT);
    backgroundSprite->addChild(messageList);

    // The list scrolls over this item's height; the label drawn on the list is the text.
    if (engine::ui::Text* item =
            engine::ui::Text::create(message, MESSAGE_FONT_FILE, MESSAGE_FONT_SIZE)) {
        item->setTextAreaSize({listWidth, 0});
        messageList->pushBackCustomItem(item);
    }
    engine::Label* label =
        ZyLabel::create(message, ZyLabel::FONT_TYPE_REGULAR, MESSAGE_FONT_SIZE, {listWidth, 0},
                        leftAligned ? engine::TextHAlignment::LEFT : engine::TextHAlignment::CENTER,
                        engine::TextVAlignment::TOP);
    if (!label) {
        return;
    }
    label->setTextColor(MESSAGE_COLOR);
    // Both alignments start at the top of the content, which is the list's top edge for a
    // short message and the message's own height for a long one.
    const float top = std::max(LIST_HEIGHT, label->getContentSize().height);
    if (leftAligned) {
        label->setAnchorPoint({0, 1});
        label->setPosition(0, top);
    } else {
        label->setAnchorPoint({0.5f, 1});
        label->setPosition(listWidth / 2, top);
    }
    messageList->addChild(label);
}

void PolicyPopup::setLink(const std::string& link) {
    unschedule(engine::timerSelector(&PolicyPopup::revealPage));
    if (messageList) {
        messageList->setVisible(false);
    }
    webView->setVisible(false);
    loadingRing->setVisible(true);
    loadingRing->stopAllActions();
    if (!isWebLink(link)) {
        isPageAwaited = false;
        loadingRing->setPercentage(FULL_PERCENTAGE);
        return;
    }
    webView->loadURL(link, true);
    isPageAwaited = true;
    loadingRing->setPercentage(0);
    loadingRing->runAction(engine::Repeat::create(
        engine::Sequence::create(engine::DelayTime::create(LOADING_STEP_SECONDS),
                                 engine::CallFunc::create([ring = loadingRing] {
                                     ring->setPercentage(
                                         std::min(FULL_PERCENTAGE, ring->getPercentage() + 1));
                                 })),
        LOADING_STEPS));
}

void PolicyPopup::setShowing(bool on) {
    isShowing = on;
    setVisible(on);
    webView->setVisible(on);
}

void PolicyPopup::tapCancel() {
    SoundUtils::playClick();
    setShowing(false);
    // The callback may show the box again and assign another one.
    callHolding(this, callbackDismiss);
}

void PolicyPopup::onPageFinished(engine::ui::WebView* sender) {
    PolicyPopup* popup = existing();
    // A late page of a box that was closed, forgotten or given a message changes nothing.
    if (!popup || popup->webView != sender || !popup->isShowing || !popup->isPageAwaited) {
        return;
    }
    popup->isPageAwaited = false;
    popup->loadingRing->stopAllActions();
    popup->loadingRing->setPercentage(FULL_PERCENTAGE);
    popup->webView->stopAllActions();
    popup->scheduleOnce(engine::timerSelector(&PolicyPopup::revealPage), REVEAL_DELAY_SECONDS);
}

void PolicyPopup::revealPage(float /*dt*/) {
    if (isShowing) {
        loadingRing->setVisible(false);
        webView->setVisible(true);
    }
}

void PolicyPopup::forgetCallbacks() {
    callbackDismiss = nullptr;
}
