#include "results/QRCodeViewController.h"

#include <functional>
#include <utility>

#include "core/DesignLayout.h"
#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Sprite.h"
#include "results/QRDrawNode.h"
#include "widgets/ViewParts.h"
#include "widgets/ZyLabel.h"

namespace {

// Top band: back and share, each a square of the bar's height.
constexpr const char* BACK_IMAGE = "images/btns/btn_result_back.png";
constexpr const char* SHARE_IMAGE = "images/btns/btn_result_share2.png";
constexpr float BACK_CENTRE_X = 55;
// Of the visible width's 640 parts.
constexpr float SHARE_CENTRE_X = 585;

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

constexpr const char* SHARING_FILE = "sharing.png";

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
    const float extraHeight = layout.visibleSize.height - scaled(DESIGN_HEIGHT);
    const float barHeight = topBarLayer->getContentSize().height;

    topBarLayer->setVisible(true);
    backButton =
        createBarButton(BACK_IMAGE, scaled(BACK_CENTRE_X), barHeight, scale, [this] { tapBack(); });
    shareButton =
        createBarButton(SHARE_IMAGE, SHARE_CENTRE_X * layout.visibleSize.width / DESIGN_WIDTH,
                        barHeight, scale, [this] { tapShare(); });
    qrCodeButton = ZyButton::create(engine::Size(scaled(CODE_SIDE), scaled(CODE_SIDE)));
    QRDrawNode* code = QRDrawNode::create(scaled(CODE_SIDE), urlResult);
    linkLabel = ZyLabel::create(urlResult, ZyLabel::FONT_TYPE_REGULAR, scaled(LINK_FONT_SIZE),
                                engine::Size(scaled(LINK_WIDTH), 0), engine::TextHAlignment::CENTER,
                                engine::TextVAlignment::CENTER);
    if (!backButton || !shareButton || !qrCodeButton || !code || !linkLabel) {
        return false;
    }
    topBarLayer->addChild(backButton);
    topBarLayer->addChild(shareButton);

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
    unscheduleAllCallbacks();
    loadInterface();
}

void QRCodeViewController::loadInterface() {
    updateContentLayers();
    updateBottomLayers();
}

void QRCodeViewController::tapBack() {
    SoundUtils::playClick();
    engine::Director::getInstance()->popScene();
}

void QRCodeViewController::tapShare() {
    SoundUtils::playClick();
    showTopBarButtons(false);
    const engine::Size screenSize = getContentSize();
    engine::RenderTexture* image = engine::RenderTexture::create(
        static_cast<int>(screenSize.width), static_cast<int>(screenSize.height));
    if (!image) {
        showTopBarButtons(true);
        return;
    }
    image->begin();
    image->visitNode(this);
    image->end();
    const engine::RefPtr<QRCodeViewController> self(this);
    image->saveToFile(SHARING_FILE, true, [self](engine::RenderTexture*, const std::string& path) {
        NativeUtils::shareImage(path, 0, 0);
        self->showTopBarButtons(true);
    });
}

void QRCodeViewController::showTopBarButtons(bool isShown) {
    backButton->setVisible(isShown);
    shareButton->setVisible(isShown);
}
