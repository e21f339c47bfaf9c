/*
 * Checks the images the popups are built from, and that no popup comes into being without them.
 * Two tests look at the pixels of the image files; the last builds each popup first with the
 * shipped assets and then with an empty assets folder, where creation must give null and no
 * singleton may remain.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PopupFixture.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TextureCache.h"
#include "tests/support/ImageChecks.h"
#include "widgets/AutoTestPopup.h"
#include "widgets/ZyErrorPopup.h"
#include "widgets/ZyPopup.h"

namespace {

constexpr const char* TRANSPARENT_IMAGES[] = {
    "images/imgs/ZyPopup/transparentPixel.png",
    "images/imgs/ZyErrorPopup/transparentPixel.png",
    "images/imgs/img_pixel_transparent.png",
};
constexpr const char* DRAWN_IMAGES[] = {
    "images/imgs/ZyPopup/zypopupBg.png",
    "images/imgs/ZyPopup/zypopupBg2.png",
    "images/imgs/ZyPopup/zypopupCancel.png",
    "images/imgs/ZyPopup/zypopupOk.png",
    "images/imgs/ZyErrorPopup/zyerrorpopupBg.png",
    "images/imgs/ZyErrorPopup/zyerrorpopupCancel.png",
    "images/imgs/ZyErrorPopup/zyerrorpopupOk.png",
    "images/imgs/img_bg_auto_test_popup.png",
    "images/icos/ico_check_failed.png",
    "images/icos/ico_check_passed.png",
};

using PopupAssetsTest = PopupFixture;

TEST_F(PopupAssetsTest, TheTapOutImagesAreFullyTransparent) {
    for (const char* path : TRANSPARENT_IMAGES) {
        SCOPED_TRACE(path);
        // A failed assertion ends the test, so only the first bad image is reported, named by the
        // trace.
        ASSERT_TRUE(test::isFullyTransparent(path));
    }
}

TEST_F(PopupAssetsTest, TheBoxesAndButtonsAreDrawn) {
    for (const char* path : DRAWN_IMAGES) {
        SCOPED_TRACE(path);
        const engine::Texture2D* texture = test::loadImage(path);
        ASSERT_NE(texture, nullptr);
        const std::vector<uint8_t>& pixels = texture->getPixels();
        bool isOpaqueSomewhere = false;
        // Pixels are four bytes each with alpha last, so the loop visits bytes 3, 7, 11 and so on,
        // and stops at the first fully opaque one. An image without pixels fails the check.
        for (size_t alpha = 3; alpha < pixels.size() && !isOpaqueSomewhere; alpha += 4) {
            isOpaqueSomewhere = pixels[alpha] == 255;
        }
        EXPECT_TRUE(isOpaqueSomewhere);
    }
}

TEST_F(PopupAssetsTest, EveryBoxIsBuiltFromTheShippedAssetsAndNoneWithoutThem) {
    for (const bool hasAssets : {true, false}) {
        SCOPED_TRACE(hasAssets ? "shipped assets" : "no assets");
        // Starts each pass afresh, and before the assets path is changed, so that what the first
        // pass built does not count in the second.
        resetState();
        if (!hasAssets) {
            const std::filesystem::path empty = folder / "no-assets";
            std::filesystem::create_directories(empty);
            engine::FileUtils::getInstance()->setAssetsPath(empty.string());
        }
        HostScreen* screen = pushScreen();
        EXPECT_EQ(screen != nullptr, hasAssets) << "the screen frame needs its images too";
        EXPECT_EQ(ZyErrorPopup::create() != nullptr, hasAssets);
        // Attaching makes a new singleton, on any parent.
        engine::Node* parent = engine::Node::create();
        // A plain node serves as the parent because the second pass has no screen; the popups then
        // fail for want of their own images.
        ZyPopup::addToParent(parent, 3);
        AutoTestPopup::addToParent(parent, 3);
        EXPECT_EQ(parent->getChildrenCount(), hasAssets ? 2u : 0u);
        EXPECT_EQ(ZyPopup::getInstance() != nullptr, hasAssets);
        EXPECT_EQ(AutoTestPopup::getInstance() != nullptr, hasAssets);
    }
}

}  // namespace
