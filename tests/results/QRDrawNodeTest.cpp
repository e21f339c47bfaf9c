/*
 * Checks a node that draws a text as a QR code symbol, both by its list of shapes and by reading
 * the picture back. paintDrawing turns the shapes into a grey image; from there decodeImage
 * returns the text, or isPaintedDark samples single modules for the finder and module comparisons.
 * For calls that must leave the drawing alone, a copy taken before is compared with one taken
 * after. Modules are addressed by column, then row, with row 0 at the top, while the node's own y
 * axis grows upward.
 */
#include "results/QRDrawNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "tests/results/AllocationCounter.h"
#include "tests/results/SymbolDecoder.h"

namespace {

using Shape = engine::DrawNode::Shape;

// Modules along one side of a finder pattern. The pattern at the far end of a symbol therefore
// starts at count - 7, which is 14 for 21 modules.
constexpr int FINDER_SIZE = 7;
// Added on both sides of the drawing, so a node of size 400 gives an image 480 pixels wide. A
// decoder needs such a light margin to find the symbol.
constexpr int QUIET_ZONE_PIXELS = 40;
constexpr std::string_view LINK = "https://results.example.com/plovex/home?deviceid=3f2a9c1be47d";

// The finder pattern (ISO/IEC 18004 Figure 10), row 0 at the top.
constexpr std::array<std::string_view, FINDER_SIZE> FINDER_PATTERN{
    "#######", "#.....#", "#.###.#", "#.###.#", "#.###.#", "#.....#", "#######"};

class QRDrawNodeTest : public ::testing::Test {
protected:
    // Runs after the test body, which uses the pointers from create without retaining or releasing
    // them, so a test must not drain the pool while it still needs its node.
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
};

// Colours are compared exactly, so a fill that is nearly black counts as light and is painted
// white.
bool isBlack(const engine::Color4F& color) {
    return color == engine::Color4F::BLACK;
}

// Paints the drawing one pixel a unit, later shapes over earlier ones, the way a renderer would
// (y grows upward in the node, downward in the image), inside a white quiet zone.
GreyImage paintDrawing(const QRDrawNode& node, int side) {
    const int imageSide = side + 2 * QUIET_ZONE_PIXELS;
    GreyImage image{imageSide, imageSide,
                    std::vector<uint8_t>(static_cast<size_t>(imageSide * imageSide), 255)};
    for (const Shape& shape : node.getShapes()) {
        const std::span<const engine::Vec2> points = node.getPoints(shape);
        // The box around the points stands for the whole shape, which is exact for upright
        // rectangles alone. A shape needs at least one point, because the box starts from
        // points[0].
        float left = points[0].x;
        float right = left;
        float bottom = points[0].y;
        float top = bottom;
        for (const engine::Vec2& point : points) {
            left = std::min(left, point.x);
            right = std::max(right, point.x);
            bottom = std::min(bottom, point.y);
            top = std::max(top, point.y);
        }
        // Pixel (x, y) has its centre at (x + 0.5, side - y - 0.5) in the node.
        const int firstX = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
        // The range is half open: a pixel is painted when left <= centre < right. A square from 10
        // to 20 takes the pixels 10 to 19, and a centre on a shared edge goes to one neighbour,
        // not to both.
        const int endX = std::min(side, static_cast<int>(std::ceil(right - 0.5f)));
        // Flipping y makes the top edge give the first row and the bottom edge the end. With side
        // 400, a square from y 0 to 10 gives floor(389.5) + 1 = 390 and floor(399.5) + 1 = 400,
        // the ten lowest rows. Using floor plus one, a centre on the bottom edge is in and one on
        // the top edge is out, to match the rule for x.
        const int firstY = std::max(0, static_cast<int>(std::floor(side - top - 0.5f)) + 1);
        const int endY = std::min(side, static_cast<int>(std::floor(side - bottom - 0.5f)) + 1);
        for (int y = firstY; y < endY; ++y) {
            for (int x = firstX; x < endX; ++x) {
                // x and y count from the drawing's corner, so the margin is added here. Since both
                // were clamped to 0 and side, the margin stays white even if a shape reaches past
                // the node.
                image.pixels[static_cast<size_t>((y + QUIET_ZONE_PIXELS) * imageSide + x +
                                                 QUIET_ZONE_PIXELS)] =
                    isBlack(shape.fillColor) ? 0 : 255;
            }
        }
    }
    return image;
}

// The painted colour at the centre of a module, row 0 at the top.
bool isPaintedDark(const GreyImage& image, float moduleSide, int column, int row) {
    // Sampling the middle keeps clear of edges that fall between pixels. With a module side of 10,
    // column 2 is read at 40 + 25 = 65.
    const int x =
        QUIET_ZONE_PIXELS + static_cast<int>((static_cast<float>(column) + 0.5f) * moduleSide);
    const int y =
        QUIET_ZONE_PIXELS + static_cast<int>((static_cast<float>(row) + 0.5f) * moduleSide);
    return image.pixels[static_cast<size_t>(y * image.width + x)] == 0;
}

// Compares 49 modules with FINDER_PATTERN and stops at the first that differs. The area must lie
// inside the symbol, because isPaintedDark indexes the pixels without a range check.
bool hasFinderPattern(const GreyImage& image, float moduleSide, int firstColumn, int firstRow) {
    for (int row = 0; row < FINDER_SIZE; ++row) {
        for (int column = 0; column < FINDER_SIZE; ++column) {
            const bool dark = FINDER_PATTERN[row][column] == '#';
            if (isPaintedDark(image, moduleSide, firstColumn + column, firstRow + row) != dark) {
                return false;
            }
        }
    }
    return true;
}

// The drawing as plain values, to compare a drawing with a later one.
struct Drawing {
    std::vector<Shape> shapes;
    // One list for each shape, in the order of shapes. The points are copied because getPoints
    // returns a view, which would not preserve them across a later drawing.
    std::vector<std::vector<engine::Vec2>> points;
};

Drawing drawingOf(const QRDrawNode& node) {
    Drawing drawing{node.getShapes(), {}};
    for (const Shape& shape : node.getShapes()) {
        const std::span<const engine::Vec2> points = node.getPoints(shape);
        drawing.points.emplace_back(points.begin(), points.end());
    }
    return drawing;
}

// Lists of unequal length differ, because std::equal is given both ends of each. The number of
// points needs no check of its own, as it shows in the length of the inner point lists.
bool sameDrawing(const Drawing& first, const Drawing& second) {
    return first.points == second.points &&
           std::equal(first.shapes.begin(), first.shapes.end(), second.shapes.begin(),
                      second.shapes.end(), [](const Shape& a, const Shape& b) {
                          return a.kind == b.kind && a.fillColor == b.fillColor &&
                                 a.borderColor == b.borderColor && a.borderWidth == b.borderWidth;
                      });
}

TEST_F(QRDrawNodeTest, DrawsAWhiteSquareThenOneSquarePerModuleLightBeforeDark) {
    QRDrawNode* node = QRDrawNode::create(330, "HELLO WORLD");
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getModuleCount(), 21);
    const std::vector<Shape>& shapes = node->getShapes();
    // A version 1 symbol has 21 modules a side, so its squares and the background make 441 + 1 =
    // 442 shapes.
    ASSERT_EQ(shapes.size(), 21u * 21u + 1u);
    // The corners run counterclockwise from the origin, so points[2] lies opposite points[0]. The
    // test of the module side relies on that order.
    const std::vector<engine::Vec2> background{{0, 0}, {330, 0}, {330, 330}, {0, 330}};
    const std::span<const engine::Vec2> backgroundPoints = node->getPoints(shapes[0]);
    EXPECT_EQ(std::vector<engine::Vec2>(backgroundPoints.begin(), backgroundPoints.end()),
              background);
    EXPECT_EQ(shapes[0].fillColor, engine::Color4F::WHITE);
    size_t darkCount = 0;
    for (const Shape& shape : shapes) {
        EXPECT_EQ(shape.kind, engine::DrawNode::ShapeKind::POLYGON);
        EXPECT_EQ(shape.pointCount, 4u);
        EXPECT_EQ(shape.borderWidth, 0);
        EXPECT_EQ(shape.borderColor, shape.fillColor);
        EXPECT_TRUE(shape.fillColor == engine::Color4F::BLACK ||
                    shape.fillColor == engine::Color4F::WHITE);
        // The loop includes the background, but that is white, so the count holds dark modules
        // alone.
        darkCount += isBlack(shape.fillColor) ? 1 : 0;
    }
    // The renderer fills each colour's run of squares as one area, so no seam parts two dark
    // modules: every light square comes before the first dark one.
    const auto firstDark = std::find_if(
        shapes.begin(), shapes.end(), [](const Shape& shape) { return isBlack(shape.fillColor); });
    EXPECT_TRUE(std::none_of(firstDark, shapes.end(),
                             [](const Shape& shape) { return !isBlack(shape.fillColor); }));
    size_t darkModules = 0;
    for (int column = 0; column < 21; ++column) {
        for (int row = 0; row < 21; ++row) {
            // Adding the entries counts the dark modules as long as a dark one is stored as 1; the
            // sum then has to equal the number of black squares.
            darkModules += node->getModuleData()[column][row];
        }
    }
    EXPECT_EQ(darkCount, darkModules);
}

TEST_F(QRDrawNodeTest, TakesTheModuleSideFromTheWholePartOfSize) {
    QRDrawNode* node = QRDrawNode::create(220.7f, std::string(LINK));
    ASSERT_NE(node, nullptr);
    const int count = node->getModuleCount();
    ASSERT_GT(count, 0);
    const float side = 220.0f / static_cast<float>(count);
    const std::vector<Shape>& shapes = node->getShapes();
    // This corner lies opposite the origin, so it gives the width and height of the whole drawing.
    EXPECT_FLOAT_EQ(node->getPoints(shapes[0])[2].x, 220);
    EXPECT_FLOAT_EQ(node->getPoints(shapes[0])[2].y, 220);
    // 220.7 / count would differ from the side by more than this.
    constexpr float TOLERANCE = 1e-3f;
    // Starts at 1 to skip the background. The tolerance leaves room for rounding in the corners,
    // yet would tell the two sides apart even at 177 modules, where 0.7 / 177 is about 0.004.
    for (size_t index = 1; index < shapes.size(); ++index) {
        const std::span<const engine::Vec2> points = node->getPoints(shapes[index]);
        EXPECT_NEAR(points[2].x - points[0].x, side, TOLERANCE);
        EXPECT_NEAR(points[2].y - points[0].y, side, TOLERANCE);
    }
}

TEST_F(QRDrawNodeTest, DrawsTheSymbolUpright) {
    QRDrawNode* node = QRDrawNode::create(400, std::string(LINK));
    ASSERT_NE(node, nullptr);
    const GreyImage image = paintDrawing(*node, 400);
    EXPECT_EQ(decodeImage(image), LINK);

    const int count = node->getModuleCount();
    const float side = 400.0f / static_cast<float>(count);
    const int far = count - FINDER_SIZE;
    // Three corners carry the pattern and the fourth does not, so a symbol turned by a quarter or
    // a half turn fails here although a decoder would still read it.
    EXPECT_TRUE(hasFinderPattern(image, side, 0, 0)) << "top left";
    EXPECT_TRUE(hasFinderPattern(image, side, far, 0)) << "top right";
    EXPECT_TRUE(hasFinderPattern(image, side, 0, far)) << "bottom left";
    EXPECT_FALSE(hasFinderPattern(image, side, far, far)) << "bottom right";

    // A mirrored symbol still reads, so compare with the encoder's modules one by one.
    QRCodeEncoder encoder;
    // The arguments have to lead to the node's own version and mask, since others give different
    // modules for the same text. The count is asserted next, so that a column and row mean the
    // same module on both sides.
    ASSERT_TRUE(encoder.encode(0, 0, true, -1,
                               {reinterpret_cast<const uint8_t*>(LINK.data()), LINK.size()}));
    ASSERT_EQ(encoder.getModuleCount(), count);
    // The mismatches are summed, so a wrong drawing reports one number instead of a failure for
    // each module.
    int differences = 0;
    for (int column = 0; column < count; ++column) {
        for (int row = 0; row < count; ++row) {
            differences +=
                isPaintedDark(image, side, column, row) != encoder.isDark(column, row) ? 1 : 0;
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST_F(QRDrawNodeTest, RedrawsForANewText) {
    QRDrawNode* node = QRDrawNode::create(400, "FIRST");
    ASSERT_NE(node, nullptr);
    node->updateCode(std::string(LINK));
    EXPECT_EQ(node->getText(), LINK);
    const int count = node->getModuleCount();
    // If squares of the first text stayed in the list, there would be more shapes than one
    // background and count * count modules.
    EXPECT_EQ(node->getShapes().size(), static_cast<size_t>(count * count + 1));
    EXPECT_EQ(decodeImage(paintDrawing(*node, 400)), LINK);
}

TEST_F(QRDrawNodeTest, ANewNodeWithAnEmptyTextDrawsNothing) {
    // An empty text gives no symbol, yet create still returns a node. With no earlier drawing to
    // keep, the node has no shapes and reports version 0.
    QRDrawNode* node = QRDrawNode::create(400, "");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->getShapes().empty());
    EXPECT_EQ(node->getVersion(), 0);
}

TEST_F(QRDrawNodeTest, KeepsTheDrawingWhenTheTextCannotBeEncoded) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // Lowercase letters need byte mode, which holds at most 2953 bytes, so 2954 is the shortest
    // run of this letter that fails.
    const Case cases[] = {
        {"", "empty text"},
        {std::string(2954, 'q'), "one byte past the capacity of version 40-L"},
        {std::string(3000, 'q'), "3000 bytes"},
    };
    QRDrawNode* node = QRDrawNode::create(400, std::string(LINK));
    ASSERT_NE(node, nullptr);
    // Taken once before the loop. The cases share one node, so each is compared with the first
    // drawing and not with what the previous case left.
    const Drawing before = drawingOf(*node);
    const int version = node->getVersion();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        node->updateCode(testCase.text);
        // Text and drawing part ways here: getText returns the refused text while the squares
        // still show the link.
        EXPECT_EQ(node->getText(), testCase.text);
        EXPECT_TRUE(sameDrawing(drawingOf(*node), before));
        EXPECT_EQ(node->getVersion(), version);
        EXPECT_EQ(decodeImage(paintDrawing(*node, 400)), LINK);
    }
}

TEST_F(QRDrawNodeTest, DrawingAgainAllocatesNothing) {
    // Built before the first reading of the counter, so that making this 61-byte string does not
    // fall between the two readings.
    const std::string text(LINK);
    QRDrawNode* node = QRDrawNode::create(400, text);
    ASSERT_NE(node, nullptr);
    const int before = getAllocationCount();
    // Encoding and drawing the same text again has to manage with the storage that the first
    // drawing left behind.
    node->updateCode(text);
    EXPECT_EQ(getAllocationCount() - before, 0);
}

TEST_F(QRDrawNodeTest, DrawsTheLongestTextOfVersion40) {
    // Version 40 has 17 + 4 * 40 = 177 modules a side. The node size 708 is 4 * 177, so a module
    // is exactly four pixels wide and even this dense symbol can be decoded.
    const std::string text(2953, 'q');
    QRDrawNode* node = QRDrawNode::create(708, text);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getVersion(), 40);
    EXPECT_EQ(node->getShapes().size(), 177u * 177u + 1u);
    EXPECT_EQ(decodeImage(paintDrawing(*node, 708)), text);
}

TEST_F(QRDrawNodeTest, UpdateCodeEncodesZeroBytesWithTheRest) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // The lengths are spelled out because a std::string made from a bare literal ends at its first
    // zero byte, which would leave abc alone of the first text.
    const Case cases[] = {
        {std::string("abc\0def", 7), "a zero byte inside"},
        {std::string("\0abc", 4), "a zero byte first"},
        {std::string("abc\0", 4), "a zero byte last"},
        {std::string(1, '\0'), "a zero byte alone"},
        {std::string(LINK) + std::string("\0&next=1", 8), "a link with a zero byte"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        QRDrawNode* node = QRDrawNode::create(400, testCase.text);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getText(), testCase.text);
        EXPECT_EQ(decodeImage(paintDrawing(*node, 400)), testCase.text);
    }
}

TEST_F(QRDrawNodeTest, EncodeDataTakesTheGivenLengthAndLeavesTheDrawing) {
    QRDrawNode* node = QRDrawNode::create(400, "FIRST");
    ASSERT_NE(node, nullptr);
    const Drawing before = drawingOf(*node);
    const std::string data("abc\0def", 7);
    // The fourth argument asks for mask pattern 3, which getMaskPattern confirms below. The length
    // 7 is what brings in def, which lies behind a zero byte.
    ASSERT_TRUE(node->encodeData(0, 0, true, 3, data.c_str(), 7));
    EXPECT_EQ(node->getMaskPattern(), 3);
    EXPECT_TRUE(sameDrawing(drawingOf(*node), before));
    // The shapes still show the first text, so the new symbol is painted from the module data
    // instead.
    const GreyImage image = renderSymbol(node->getModuleCount(), [&](int column, int row) {
        return node->getModuleData()[column][row] != 0;
    });
    EXPECT_EQ(decodeImage(image), data);

    // Empty data is refused, and the mask pattern of the last successful encoding stays.
    EXPECT_FALSE(node->encodeData(0, 0, true, -1, "", 0));
    EXPECT_EQ(node->getMaskPattern(), 3);
}

}  // namespace
