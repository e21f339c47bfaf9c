/*
 * Draws nodes into a render texture, saves it as a PNG and reads the file back with cairo to check
 * single pixels. The tests share a scene with a red and a green square whose corners lie on known
 * pixels, so a shift of one pixel shows. Drawing happens between begin and end. saveToFile writes
 * the file at once, while its callback comes only when the director is stepped, so the tests look
 * at the file first and at the recorded paths afterwards.
 */
#include "platform/engine/RenderTexture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Layer.h"
#include "tests/platform/engine/render/RenderFixture.h"

namespace engine {
namespace {

// The picture is just large enough for the squares: the green one ends at its top right corner,
// (40, 30).
constexpr int WIDTH = 40;
constexpr int HEIGHT = 30;
// With full alpha the premultiplied value equals the plain colour, so it can be compared with file
// pixels as it stands.
constexpr uint32_t RED_ARGB = 0xffff0000u;
constexpr uint32_t GREEN_ARGB = 0xff00ff00u;
constexpr uint32_t TRANSPARENT_ARGB = 0;

// A PNG file read back with cairo, pixels as premultiplied ARGB with rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    cairo_format_t format = CAIRO_FORMAT_INVALID;
    std::vector<uint32_t> pixels;

    // Row 0 is the top. The indices are not checked, so the caller must keep within the picture.
    uint32_t at(int column, int row) const { return pixels[row * width + column]; }
};

// Gives no value when the file is missing or is not a readable PNG, so tests assert the result
// before they use it.
std::optional<Picture> readPicture(const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // cairo returns a surface object even for a failed read, and it has to be released like a
        // good one.
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    Picture picture{cairo_image_surface_get_width(surface),
                    cairo_image_surface_get_height(surface),
                    cairo_image_surface_get_format(surface),
                    {}};
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < picture.height; ++row) {
        // A row may be padded, so it starts at a multiple of the stride and not of the width.
        // cairo stores a pixel as a 32-bit number in the machine's byte order, so reading whole
        // words gives ARGB on any machine.
        const auto* line = reinterpret_cast<const uint32_t*>(data + row * stride);
        // Copied out because the surface's data goes away with the surface.
        picture.pixels.insert(picture.pixels.end(), line, line + picture.width);
    }
    cairo_surface_destroy(surface);
    return picture;
}

LayerColor* layerAt(Color4B color, Rect rect) {
    LayerColor* layer = LayerColor::create(color, rect.size.width, rect.size.height);
    layer->setPosition(rect.origin);
    return layer;
}

class RenderTextureTest : public RenderFixture {
protected:
    // A running scene with a red square at the origin and, inside a moved parent, a green
    // one whose world rectangle is (30, 20) to (40, 30).
    Node* showSquares() {
        Scene* scene = Scene::create();
        Node* content = Node::create();
        content->addChild(layerAt({255, 0, 0, 255}, {0, 0, 10, 10}));
        Node* moved = Node::create();
        // The parent's (20, 10) and the square's own (10, 10) add up to (30, 20).
        moved->setPosition(20, 10);
        greenSquare = layerAt({0, 255, 0, 255}, {10, 10, 10, 10});
        moved->addChild(greenSquare);
        content->addChild(moved);
        scene->addChild(content);
        show(scene);
        // Tests visit this node rather than the scene. The green square is also kept in a member,
        // for the test that visits it alone.
        return content;
    }

    std::string writablePath(const std::string& name) const {
        return FileUtils::getInstance()->getWritablePath() + name;
    }

    LayerColor* greenSquare = nullptr;
    std::vector<std::string> savedPaths;
    // Records the path it is called with, so both the number of calls and the reported file can be
    // checked.
    RenderTexture::SaveCallback recordSave = [this](RenderTexture*, const std::string& path) {
        savedPaths.push_back(path);
    };
};

TEST_F(RenderTextureTest, SavesItsSubtreeAsAPNGWithAlphaAndCallsBackInALaterFrame) {
    Node* content = showSquares();
    RenderTexture* texture = RenderTexture::create(WIDTH, HEIGHT);
    texture->begin();
    texture->visitNode(content);
    texture->end();
    ASSERT_TRUE(texture->saveToFile("sharing.png", true, recordSave));
    // The file is already written, yet the callback must wait for a later frame.
    EXPECT_TRUE(savedPaths.empty());

    const std::optional<Picture> picture = readPicture(writablePath("sharing.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, WIDTH);
    EXPECT_EQ(picture->height, HEIGHT);
    EXPECT_EQ(picture->format, CAIRO_FORMAT_ARGB32);
    // World y 0 to 10 is rows 29 to 20 of a picture 30 high. The probes take the red square's
    // lower left and upper right pixels, then the first column beside it.
    EXPECT_EQ(picture->at(0, HEIGHT - 1), RED_ARGB);
    EXPECT_EQ(picture->at(9, HEIGHT - 10), RED_ARGB);
    EXPECT_EQ(picture->at(10, HEIGHT - 1), TRANSPARENT_ARGB);
    // The green square fills columns 30 to 39 and rows 0 to 9. Its far corners are probed, and
    // column 29 must be empty.
    EXPECT_EQ(picture->at(WIDTH - 1, 0), GREEN_ARGB);
    EXPECT_EQ(picture->at(30, 9), GREEN_ARGB);
    EXPECT_EQ(picture->at(29, 9), TRANSPARENT_ARGB);

    director->step(director->getAnimationInterval());
    EXPECT_EQ(savedPaths, std::vector<std::string>{writablePath("sharing.png")});
}

TEST_F(RenderTextureTest, DrawsAVisitedNodeWhereItStandsInTheWorld) {
    showSquares();
    RenderTexture* texture = RenderTexture::create(WIDTH, HEIGHT);
    texture->begin();
    // Only the green square is visited, yet its parent's move still counts: it has to appear at
    // (30, 20) and not at its local (10, 10).
    texture->visitNode(greenSquare);
    texture->end();
    ASSERT_TRUE(texture->saveToFile("green.png", true, recordSave));

    const std::optional<Picture> picture = readPicture(writablePath("green.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->at(30, 9), GREEN_ARGB);
    EXPECT_EQ(picture->at(WIDTH - 1, 0), GREEN_ARGB);
    EXPECT_EQ(picture->at(0, HEIGHT - 1), TRANSPARENT_ARGB);
    // Row 19 is world y 10, where the square would begin if the parent's position were left out.
    EXPECT_EQ(picture->at(10, HEIGHT - 11), TRANSPARENT_ARGB);
}

TEST_F(RenderTextureTest, SavesWithoutAlphaWhenAskedTo) {
    Node* content = showSquares();
    RenderTexture* texture = RenderTexture::create(WIDTH, HEIGHT);
    texture->begin();
    texture->visitNode(content);
    texture->end();
    ASSERT_TRUE(texture->saveToFile("opaque.png", false, recordSave));

    const std::optional<Picture> picture = readPicture(writablePath("opaque.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->format, CAIRO_FORMAT_RGB24);
    // In cairo's RGB24 the top byte of a pixel is unused, so the mask leaves it out of the
    // comparison. Bare parts, transparent with alpha, are black here.
    EXPECT_EQ(picture->at(0, HEIGHT - 1) & 0xffffffu, RED_ARGB & 0xffffffu);
    EXPECT_EQ(picture->at(10, HEIGHT - 1) & 0xffffffu, 0u);
}

TEST_F(RenderTextureTest, DrawsItsImageWhenVisitedIntoAnother) {
    Node* content = showSquares();
    RenderTexture* first = RenderTexture::create(WIDTH, HEIGHT);
    first->begin();
    first->visitNode(content);
    first->end();
    // Centred in a larger image, as a screen's picture is put into one of the visible size.
    RenderTexture* second = RenderTexture::create(WIDTH + 20, HEIGHT + 20);
    first->setAnchorPoint({0.5f, 0.5f});
    // Centred in 60 x 50, the first picture covers x 10 to 50 and y 10 to 40.
    first->setPosition((WIDTH + 20) / 2.0f, (HEIGHT + 20) / 2.0f);
    second->begin();
    second->visitNode(first);
    second->end();
    ASSERT_TRUE(second->saveToFile("framed.png", true, recordSave));

    const std::optional<Picture> picture = readPicture(writablePath("framed.png"));
    ASSERT_TRUE(picture);
    const int bottomRow = HEIGHT + 20 - 1;
    // Row 39 is world y 10, so this is the framed picture's lower left pixel. One column to the
    // left or one row down is already the empty margin, and the upper right pixel is column 49,
    // row 10.
    EXPECT_EQ(picture->at(10, bottomRow - 10), RED_ARGB);
    EXPECT_EQ(picture->at(9, bottomRow - 10), TRANSPARENT_ARGB);
    EXPECT_EQ(picture->at(10, bottomRow - 9), TRANSPARENT_ARGB);
    EXPECT_EQ(picture->at(WIDTH + 9, 10), GREEN_ARGB);
}

TEST_F(RenderTextureTest, WritesATransparentPictureWithoutARenderer) {
    Node* content = showSquares();
    // Detached after the scene was shown, so only the texture's own drawing goes without a
    // renderer. Saving still succeeds, with the right size and with no colour in it.
    renderer->detach();
    RenderTexture* texture = RenderTexture::create(WIDTH, HEIGHT);
    texture->begin();
    texture->visitNode(content);
    texture->end();
    ASSERT_TRUE(texture->saveToFile("sharing.png", true, recordSave));

    const std::optional<Picture> picture = readPicture(writablePath("sharing.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, WIDTH);
    EXPECT_EQ(picture->height, HEIGHT);
    EXPECT_EQ(picture->at(0, HEIGHT - 1), TRANSPARENT_ARGB);
    director->step(director->getAnimationInterval());
    // The callback comes even though nothing could be drawn, so code that waits for it can go on.
    EXPECT_EQ(savedPaths.size(), 1u);
}

TEST_F(RenderTextureTest, ReportsAFileItCannotWriteAndStillCallsBack) {
    // Neither folder exists, so the file cannot be opened for writing.
    FileUtils::getInstance()->setWritablePath((folder / "missing" / "folder").string());
    RenderTexture* texture = RenderTexture::create(WIDTH, HEIGHT);
    EXPECT_FALSE(texture->saveToFile("sharing.png", true, recordSave));
    director->step(director->getAnimationInterval());
    // The failed save still reports the path it tried, under the writable path set above.
    EXPECT_EQ(savedPaths, std::vector<std::string>{writablePath("sharing.png")});
}

}  // namespace
}  // namespace engine
