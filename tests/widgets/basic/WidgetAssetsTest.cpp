/*
 * Checks the shipped image and font files themselves, and that the widgets depend on them. The
 * images are loaded through the engine under the fixture's assets path, while the font is read
 * straight from the assets folder. The first test also points the engine to an empty folder and
 * expects creation to give null there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TextureCache.h"
#include "tests/support/ImageChecks.h"
#include "widgets/ZyActivityIndicator.h"
#include "widgets/ZyButton.h"
#include "widgets/ZyIndicator.h"

namespace {

constexpr const char* TRANSPARENT_IMAGES[] = {
    "images/imgs/ZyButton/transparentPixel.png",
    "images/imgs/ZyActivityIndicator/transparentPixel.png",
};
constexpr const char* SPINNER_FRAME_PREFIXES[] = {
    "images/imgs/ZyActivityIndicator/zyactivityindicator",
    "images/imgs/ZyIndicator/zyindicator",
};

using WidgetAssetsTest = WidgetFixture;

TEST_F(WidgetAssetsTest, EveryWidgetIsBuiltFromTheShippedAssetsAndNoneWithoutThem) {
    // The shipped assets come first, because the path set for the second pass is not put back
    // inside the loop.
    for (const bool hasAssets : {true, false}) {
        SCOPED_TRACE(hasAssets ? "shipped assets" : "no assets");
        // Textures cached by the first pass could otherwise stand in for the missing files in the
        // second.
        engine::Director::getInstance()->getTextureCache()->removeAllTextures();
        if (!hasAssets) {
            const std::filesystem::path empty =
                std::filesystem::path(testing::TempDir()) / "widget-assets-empty";
            std::filesystem::create_directories(empty);
            engine::FileUtils::getInstance()->setAssetsPath(empty.string());
        }
        EXPECT_EQ(ZyButton::create({10, 10}) != nullptr, hasAssets);
        EXPECT_EQ(ZyIndicator::create({10, 10}) != nullptr, hasAssets);
        EXPECT_EQ(ZyActivityIndicator::create(1) != nullptr, hasAssets);
    }
}

TEST_F(WidgetAssetsTest, TheTapAndBlockerImagesAreFullyTransparent) {
    for (const char* path : TRANSPARENT_IMAGES) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(test::isFullyTransparent(path));
    }
}

TEST_F(WidgetAssetsTest, EachSpinnerHasTwelveDifferentFramesOfOneSize) {
    for (const char* prefix : SPINNER_FRAME_PREFIXES) {
        std::vector<const engine::Texture2D*> frames;
        for (int frame = 1; frame <= 12; ++frame) {
            // Numbers below ten get a leading zero: frame 7 ends in "07.png", frame 10 in
            // "10.png".
            const std::string path =
                prefix + std::string(frame < 10 ? "0" : "") + std::to_string(frame) + ".png";
            SCOPED_TRACE(path);
            frames.push_back(test::loadImage(path));
            // The checks below use the image, so a missing file has to end the test here.
            ASSERT_NE(frames.back(), nullptr);
            EXPECT_EQ(frames.back()->getContentSize(), frames.front()->getContentSize());
            // Sizes are compared with the first frame, pixels with the frame before: frame 5
            // against frame 4. The first has no predecessor.
            if (frames.size() > 1) {
                EXPECT_NE(frames.back()->getPixels(), frames[frames.size() - 2]->getPixels())
                    << "the wheel turns from frame to frame";
            }
        }
    }
}

TEST_F(WidgetAssetsTest, TheFontFileIsATrueTypeFontShippedWithItsLicence) {
    std::ifstream font(SELFTEST_ASSETS_DIR "/fonts/noname.ttf", std::ios::binary);
    char tag[4] = {};
    ASSERT_TRUE(font.read(tag, sizeof tag));
    // The expected tag begins with a null byte, so its length is given; without it the string
    // would come out empty.
    EXPECT_EQ(std::string(tag, sizeof tag), std::string("\0\1\0\0", 4));
    EXPECT_TRUE(std::filesystem::is_regular_file(SELFTEST_ASSETS_DIR "/fonts/LICENSE-noname.txt"));
}

}  // namespace
