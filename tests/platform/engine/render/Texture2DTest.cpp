/*
 * Writes files into the fixture's asset folder, loads them with createWithPNGFile and checks the
 * result. Together the tests mark the line between two steps: a file without a usable size gives a
 * null texture, while a good header followed by broken image data still gives a texture, whose
 * pixels are zero.
 */
#include "platform/engine/Texture2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/engine/render/RenderFixture.h"

namespace engine {
namespace {

class Texture2DTest : public RenderFixture {
protected:
    std::string imagePath(const std::string& name) const {
        return (folder / "assets" / "images" / name).string();
    }
    void writeBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(imagePath(name), std::ios::binary) << bytes;
    }
    // The first 24 bytes of a PNG file of that size, and nothing of its image data.
    static std::string pngHeader(unsigned width, unsigned height) {
        // The length is passed because the literal holds zero bytes, at which a plain conversion
        // would stop.
        std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (const unsigned side : {width, height}) {
            // Big-endian, highest byte first: a side of 5 becomes 0, 0, 0, 5.
            for (const int shift : {24, 16, 8, 0}) {
                bytes += static_cast<char>((side >> shift) & 0xff);
            }
        }
        return bytes;
    }
};

TEST_F(Texture2DTest, ReadsItsSizeAtOnceAndItsPixelsWhenAskedFor) {
    writeImage("images/red.png", 3, 2, [](int, int) { return Color4B{255, 0, 0, 255}; });
    Texture2D* texture = Texture2D::createWithPNGFile(imagePath("red.png"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    const std::vector<uint8_t>& pixels = texture->getPixels();
    ASSERT_EQ(pixels.size(), 3u * 2u * 4u);
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[3], 255);
}

TEST_F(Texture2DTest, FilesThatAreNoImageGiveNoTexture) {
    writeBytes("text.png", "not an image at all, just text");
    writeBytes("short.png", "\x89PNG");
    writeBytes("empty.png", pngHeader(0, 5));
    // One past the limit with a height of 1, so the side itself must be refused, not the number of
    // pixels.
    writeBytes("huge.png", pngHeader(Texture2D::MAX_PNG_SIDE + 1, 1));
    for (const char* name : {"missing.png", "text.png", "short.png", "empty.png", "huge.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Texture2D::createWithPNGFile(imagePath(name)), nullptr);
    }
}

TEST_F(Texture2DTest, ImageDataThatFailsToDecodeIsTransparent) {
    // The header promises 4 by 3 pixels, so 48 bytes are due although nothing after it can be
    // decoded.
    writeBytes("cut.png", pngHeader(4, 3) + "garbage");
    Texture2D* texture = Texture2D::createWithPNGFile(imagePath("cut.png"));
    ASSERT_NE(texture, nullptr);
    const std::vector<uint8_t>& pixels = texture->getPixels();
    ASSERT_EQ(pixels.size(), 4u * 3u * 4u);
    for (const uint8_t byte : pixels) {
        EXPECT_EQ(byte, 0);
    }
}

}  // namespace
}  // namespace engine
