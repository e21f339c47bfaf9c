/*
 * Checks the images that the three widgets load. One test builds each widget twice, with the
 * shipped assets and with an empty assets folder, and expects null from the second build. The
 * others read pixels: two images must be transparent throughout, and the wheel's frames must share
 * one size and leave room for the title in the middle.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TextureCache.h"
#include "tests/support/ImageChecks.h"
#include "widgets/ZyLoadingIndicator.h"
#include "widgets/ZyTablePopup.h"
#include "widgets/ZyTextField.h"

namespace {

constexpr const char* TRANSPARENT_IMAGES[] = {
    "images/imgs/img_pixel_transparent.png",
    "images/imgs/ZyLoadingIndicator/transparentPixel.png",
};
constexpr const char* FRAME_PREFIX = "images/imgs/ZyLoadingIndicator/zyloadingindicator";

using SpareAssetsTest = KitFixture;

TEST_F(SpareAssetsTest, EveryWidgetIsBuiltFromTheShippedAssetsAndNoneWithoutThem) {
    // The shipped assets go first, because the second pass points the file lookup at an empty
    // folder and nothing in the loop points it back.
    for (const bool hasAssets : {true, false}) {
        SCOPED_TRACE(hasAssets ? "shipped assets" : "no assets");
        // Without this the second pass could be served textures that the first one had loaded.
        engine::Director::getInstance()->getTextureCache()->removeAllTextures();
        if (!hasAssets) {
            const std::filesystem::path empty = folder / "no-assets";
            std::filesystem::create_directories(empty);
            engine::FileUtils::getInstance()->setAssetsPath(empty.string());
        }
        EXPECT_EQ(ZyLoadingIndicator::create(1) != nullptr, hasAssets);
        EXPECT_EQ(ZyTablePopup::create(1) != nullptr, hasAssets);
        EXPECT_EQ(ZyTextField::create({200, 60}, "Name", "sans-serif", 30) != nullptr, hasAssets);
    }
}

TEST_F(SpareAssetsTest, TheTapAndBlockerImagesAreFullyTransparent) {
    for (const char* path : TRANSPARENT_IMAGES) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(test::isFullyTransparent(path));
    }
}

TEST_F(SpareAssetsTest, TheLoadingWheelHasTwelveDifferentFramesOfOneSizeAroundAClearMiddle) {
    std::vector<const engine::Texture2D*> frames;
    for (int frame = 1; frame <= 12; ++frame) {
        // Frame numbers have two digits: 7 gives "07.png" and 12 gives "12.png".
        const std::string path =
            FRAME_PREFIX + std::string(frame < 10 ? "0" : "") + std::to_string(frame) + ".png";
        SCOPED_TRACE(path);
        frames.push_back(test::loadImage(path));
        ASSERT_NE(frames.back(), nullptr);
        EXPECT_EQ(frames.back()->getContentSize(), frames.front()->getContentSize());
        // Each frame is compared with the one before it, so the first is skipped.
        if (frames.size() > 1) {
            EXPECT_NE(frames.back()->getPixels(), frames[frames.size() - 2]->getPixels());
        }
        // The title's 105 units fit across the middle of the wheel, drawn at the layout scale.
        const engine::Size size = frames.back()->getContentSize();
        const std::vector<uint8_t>& pixels = frames.back()->getPixels();
        const int row = static_cast<int>(size.height) / 2;
        const int width = static_cast<int>(size.width);
        // Walks 105 pixels of the middle row and reads the fourth of each pixel's four bytes, its
        // alpha. An image 200 wide would be read from column 47 to 151.
        for (int column = (width - 105) / 2; column < (width + 105) / 2; ++column) {
            ASSERT_EQ(pixels[(row * width + column) * 4 + 3], 0) << "column " << column;
        }
    }
    EXPECT_NE(test::loadImage("images/imgs/ZyLoadingIndicator/zyloadingindicatorBg.png"), nullptr);
}

}  // namespace
