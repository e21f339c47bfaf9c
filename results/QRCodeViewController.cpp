/*
 * Builds a screen around one link, kept in urlResult, which supplies the QR code, the text below
 * it and the address that a tap opens. init creates and places the controls, turning design units
 * into points; initInterface then only registers touches and refreshes the base class's layers. A
 * share tap goes from the top bar through tapShare back to the bar.
 */
#include "results/QRCodeViewController.h"

#include <functional>
#include <utility>

#include "core/DesignLayout.h"
#include "native/NativeUtils.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Sprite.h"
#include "results/QRDrawNode.h"
#include "widgets/ZyLabel.h"

namespace {

// Content band, y from the bottom of the 1136-unit frame; half the visible height's extra
// over the frame is added.
constexpr float CODE_SIDE = 400;
constexpr float CODE_CENTRE_X = 320;
constexpr float CODE_CENTRE_Y = 613;
constexpr float LINK_CENTRE_Y = 345.4f;
constexpr float LINK_WIDTH = 640;
constexpr float LINK_FONT_SIZE = 26;
constexpr engine::Color4B LINK_COLOR{40, 63, 246, 255};

constexpr int CODE_Z_ORDER = 1;
constexpr int LINK_Z_ORDER = 2;

}  // namespace

engine::Scene* QRCodeViewController::createScene(const std::string& link) {
    return makeScene<QRCodeViewController>(link);
}

bool QRCodeViewController::init(const std::string& link) {
    if (!BaseViewController::init(nullptr, true)) {
        return false;
    }
    urlResult = link;
    const DesignLayout layout = measureDesignLayout(nullptr, LayoutArea::FULL_SCREEN);
    const float scale = layout.scale;
    const auto scaled = [scale](float units) { return units * scale; };
    // At scale 1 a visible height of 1336 leaves 200 spare, so the code and the link both move up
    // 100.
    const float extraHeight = layout.visibleSize.height - scaled(DESIGN_HEIGHT);

    if (!topBar.init(this, layout, [this] { tapShare(); })) {
        return false;
    }
    qrCodeButton = ZyButton::create(engine::Size(scaled(CODE_SIDE), scaled(CODE_SIDE)));
    QRDrawNode* code = QRDrawNode::create(scaled(CODE_SIDE), urlResult);
    linkLabel = ZyLabel::create(urlResult, ZyLabel::FONT_TYPE_REGULAR, scaled(LINK_FONT_SIZE),
                                engine::Size(scaled(LINK_WIDTH), 0), engine::TextHAlignment::CENTER,
                                engine::TextVAlignment::CENTER);
    // A link that cannot be encoded still gives a node, just an empty one, so the screen opens
    // with the text alone.
    if (!qrCodeButton || !code || !linkLabel) {
        return false;
    }

    // The position is the lower left corner, so half the side comes off each centre: at scale 1,
    // 320 - 200 = 120 and 613 - 200 = 413.
    qrCodeButton->setPosition(scaled(CODE_CENTRE_X - CODE_SIDE / 2),
                              scaled(CODE_CENTRE_Y - CODE_SIDE / 2) + extraHeight / 2);
    qrCodeButton->addChild(code);
    contentLayer->addChild(qrCodeButton, CODE_Z_ORDER);

    linkLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    linkLabel->setTextColor(LINK_COLOR);
    linkLabel->setPosition(scaled(CODE_CENTRE_X), scaled(LINK_CENTRE_Y) + extraHeight / 2);
    contentLayer->addChild(linkLabel, LINK_Z_ORDER);
    // A tap on the text opens the link, without the click; openURL takes only web links.
    ZyButton* linkButton = ZyButton::create(linkLabel->getContentSize());
    if (!linkButton) {
        return false;
    }
    // As a child of the label the button moves with it, and the handler reads urlResult when the
    // tap comes.
    linkButton->callbackTap = [this] { NativeUtils::openURL(urlResult); };
    linkLabel->addChild(linkButton);
    return true;
}

void QRCodeViewController::onExit() {
    BaseViewController::onExit();
    unscheduleAllCallbacks();
}

void QRCodeViewController::initInterface() {
    // Taps only keep their point; the controls take their own.
    listenToTouches();
    // Cleared before loading, so callbacks left from an earlier entry do not run on beside new
    // ones.
    unscheduleAllCallbacks();
    loadInterface();
}

void QRCodeViewController::loadInterface() {
    updateContentLayers();
    updateBottomLayers();
}

void QRCodeViewController::tapBack() {
    ResultTopBar::tapBack();
}

void QRCodeViewController::tapShare() {
    topBar.tapShare();
}
