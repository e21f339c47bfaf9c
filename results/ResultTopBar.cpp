/*
 * Adds a back button and, where wanted, a share button to a screen's own top bar, and turns a
 * share tap into a picture for the share sheet. init has to succeed before a share, because the
 * screen and buttons it stores are used there without checks. Both share methods follow one path:
 * hide the buttons, draw, save, hand over, show the buttons again; the one without arguments
 * supplies a drawing of the whole screen.
 */
#include "results/ResultTopBar.h"

#include <string>
#include <utility>

#include "native/NativeUtils.h"
#include "native/SoundUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "widgets/ViewParts.h"

namespace {

// Tap areas as wide as the bar is high, centred at these x.
constexpr const char* BACK_IMAGE = "images/btns/btn_result_back.png";
constexpr const char* SHARE_IMAGE = "images/btns/btn_result_share2.png";
constexpr float BACK_CENTRE_X = 55;
// In units of the visible width / 640, so it keeps to the right edge.
constexpr float SHARE_CENTRE_X = 585;

constexpr const char* SHARING_FILE = "sharing.png";

}  // namespace

bool ResultTopBar::init(BaseViewController* owner, const DesignLayout& layout,
                        std::function<void()> onShare) {
    screen = owner;
    engine::LayerColor* bar = screen->topBarLayer;
    const float barHeight = bar->getContentSize().height;
    bar->setVisible(true);
    backButton = createBarButton(BACK_IMAGE, BACK_CENTRE_X * layout.scale, barHeight, layout.scale,
                                 &ResultTopBar::tapBack);
    if (!backButton) {
        return false;
    }
    if (onShare) {
        // At a visible width of 1280 against the design's 640, the centre is 585 * 1280 / 640 =
        // 1170.
        shareButton =
            createBarButton(SHARE_IMAGE, SHARE_CENTRE_X * layout.visibleSize.width / DESIGN_WIDTH,
                            barHeight, layout.scale, std::move(onShare));
        if (!shareButton) {
            return false;
        }
    }
    // Added after both buttons exist, so a failed init leaves neither on the bar.
    bar->addChild(backButton);
    if (shareButton) {
        bar->addChild(shareButton);
    }
    return true;
}

void ResultTopBar::tapBack() {
    SoundUtils::playClick();
    engine::Director::getInstance()->popScene();
}

void ResultTopBar::tapShare() {
    // Capturing this is enough, as the drawing runs before the call returns.
    tapShare([this] {
        const engine::Size size = screen->getContentSize();
        engine::RenderTexture* image = engine::RenderTexture::create(static_cast<int>(size.width),
                                                                     static_cast<int>(size.height));
        if (image) {
            image->begin();
            image->visitNode(screen);
            image->end();
        }
        return image;
    });
}

void ResultTopBar::tapShare(const std::function<engine::RenderTexture*()>& draw) {
    SoundUtils::playClick();
    // Hidden before drawing to stay out of the picture, so each way out below has to show them
    // again.
    showButtons(false);
    engine::RenderTexture* image = draw();
    if (!image) {
        showButtons(true);
        return;
    }
    // The screen, and with it this bar, is held until the saved file is handed over, so a back
    // tap meanwhile is safe.
    const engine::RefPtr<BaseViewController> held(screen);
    image->saveToFile(SHARING_FILE, true,
                      [held, this](engine::RenderTexture*, const std::string& path) {
                          NativeUtils::shareImage(path, 0, 0);
                          showButtons(true);
                      });
}

void ResultTopBar::showButtons(bool isShown) {
    backButton->setVisible(isShown);
    // Null on screens that do not share.
    if (shareButton) {
        shareButton->setVisible(isShown);
    }
}
