/*
 * Builds small scenes, draws a frame of each and compares single pixels with colours worked out by
 * hand. The main test is a table in which each case has a function that fills an empty scene and a
 * list of points with the expected colours, run one after another on a freshly reset director.
 * Probes sit just inside and just outside the edges of a shape, so a wrong position, size or order
 * shows. The remaining tests cover what needs several frames or calls: replaced textures, the
 * overlay, saving a frame and a detached renderer.
 */
#include "platform/engine/SceneRenderer.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/ClippingNode.h"
#include "platform/engine/DrawNode.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "tests/platform/engine/render/RenderFixture.h"

namespace engine {
namespace {

constexpr Color4B BLACK{0, 0, 0, 255};
constexpr Color4B RED{255, 0, 0, 255};
constexpr Color4B GREEN{0, 255, 0, 255};
constexpr Color4B BLUE{0, 0, 255, 255};
constexpr Color4B WHITE{255, 255, 255, 255};
constexpr Color4B YELLOW{255, 255, 0, 255};
// Draw nodes take channels from 0 to 1, layers take 0 to 255, hence two sets of the same colours.
constexpr Color4F RED_FILL{1, 0, 0, 1};
constexpr Color4F GREEN_FILL{0, 1, 0, 1};
constexpr Color4F BLUE_FILL{0, 0, 1, 1};
// Colour rounding in blending; edges are probed half a pixel or more away.
constexpr int TOLERANCE = 3;

// An 8 x 8 image whose quadrants are red (top left), green (top right), blue (bottom
// left) and white (bottom right), rows from the top.
constexpr const char* QUADRANTS = "images/quadrants.png";
constexpr const char* WHITE_SQUARE = "images/white.png";

// Row 0 is the top of the image, so rows 0 to 3 form its upper half. Four different quadrants make
// any flip or turn visible.
Color4B quadrantColor(int column, int row) {
    if (row < 4) {
        return column < 4 ? RED : GREEN;
    }
    return column < 4 ? BLUE : WHITE;
}

LayerColor* layerAt(Color4B color, Rect rect) {
    LayerColor* layer = LayerColor::create(color, rect.size.width, rect.size.height);
    layer->setPosition(rect.origin);
    return layer;
}

// Clips its subtree to its content rectangle, as a scroll view does.
class ClippedNode : public Node {
public:
    static ClippedNode* create() { return createNode<ClippedNode>(); }
    void visit(Canvas& canvas, const AffineTransform& parentTransform,
               float parentOpacity) override {
        // The rectangle is in the node's own coordinates, so it goes with the parent's transform
        // combined with the node's.
        canvas.pushClipRect(parentTransform.after(getNodeToParentTransform()),
                            {0, 0, getContentSize().width, getContentSize().height});
        Node::visit(canvas, parentTransform, parentOpacity);
        // Has to match the push above, or nodes visited later would be clipped as well.
        canvas.popClip();
    }
};

class SceneRendererTest : public RenderFixture {
protected:
    void addAssets() override {
        writeImage(QUADRANTS, 8, 8, quadrantColor);
        writeImage(WHITE_SQUARE, 16, 16, [](int, int) { return WHITE; });
    }
};

// A point in engine coordinates, y up, and the colour of the pixel that holds it.
struct Probe {
    Vec2 point;
    Color4B expected;
};

struct PixelCase {
    const char* reason;
    // Gets an empty scene and adds nodes to it. The scene is shown only afterwards.
    std::function<void(Scene*)> build;
    std::vector<Probe> probes;
};

TEST_F(SceneRendererTest, DrawsEachNodeKindWhereItsTransformPutsIt) {
    const PixelCase cases[] = {
        {"a colour layer fills its rectangle from its lower-left corner",
         [](Scene* scene) {
             // Covers x 8 to 28 and y 4 to 14. The first two probes are its lower left and upper
             // right pixels, the others lie just past each side.
             scene->addChild(layerAt(RED, {8, 4, 20, 10}));
         },
         {{{8.5f, 4.5f}, RED},
          {{27.5f, 13.5f}, RED},
          {{28.5f, 8}, BLACK},
          {{7.5f, 8}, BLACK},
          {{12, 14.5f}, BLACK},
          {{12, 3.5f}, BLACK}}},
        {"a sprite scales about its centre and keeps its top row at the top",
         [](Scene* scene) {
             // The 8 x 8 image doubled is 16 wide, so around (32, 32) it covers 24 to 40 both
             // ways. Probes at 23 and 41 are outside.
             Sprite* sprite = Sprite::create(QUADRANTS);
             sprite->setPosition(32, 32);
             sprite->setScale(2);
             scene->addChild(sprite);
         },
         {{{26, 38}, RED},
          {{38, 38}, GREEN},
          {{26, 26}, BLUE},
          {{38, 26}, WHITE},
          {{23, 32}, BLACK},
          {{41, 32}, BLACK},
          {{32, 41}, BLACK}}},
        {"a sprite anchored at its corner grows from that corner",
         [](Scene* scene) {
             // Scaled by 3 and 2 from its corner at (4, 4), the image reaches x 28 and y 20.
             Sprite* sprite = Sprite::create(QUADRANTS);
             sprite->setAnchorPoint({0, 0});
             sprite->setPosition(4, 4);
             sprite->setScale(3, 2);
             scene->addChild(sprite);
         },
         {{{6, 18}, RED}, {{26, 18}, GREEN}, {{26, 6}, WHITE}, {{29, 6}, BLACK}, {{6, 21}, BLACK}}},
        {"flipping mirrors a sprite's image on that axis",
         [](Scene* scene) {
             // The two sprites cover x 8 to 24 and x 40 to 56. The first swaps left and right, so
             // green is at its upper left. The second swaps top and bottom, so blue is there
             // instead.
             Sprite* mirrored = Sprite::create(QUADRANTS);
             mirrored->setPosition(16, 32);
             mirrored->setScale(2);
             mirrored->setFlippedX(true);
             scene->addChild(mirrored);
             Sprite* upsideDown = Sprite::create(QUADRANTS);
             upsideDown->setPosition(48, 32);
             upsideDown->setScale(2);
             upsideDown->setFlippedY(true);
             scene->addChild(upsideDown);
         },
         {{{10, 38}, GREEN}, {{22, 38}, RED}, {{42, 38}, BLUE}, {{42, 26}, RED}}},
        {"a child stands in its parent's position, rotation (clockwise) and scale",
         [](Scene* scene) {
             // Doubled, the child spans x 4 to 16 and y 0 to 4. A clockwise quarter turn takes (x,
             // y) to (y, -x), giving x 0 to 4 and y -16 to -4, and the parent's position adds 32
             // to both.
             Node* parent = Node::create();
             parent->setPosition(32, 32);
             parent->setRotation(90);
             parent->setScale(2);
             parent->addChild(layerAt(GREEN, {2, 0, 6, 2}));
             scene->addChild(parent);
         },
         // The child's 6 x 2 rectangle from (2, 0) becomes x 32..36, y 16..28 in the world.
         {{{34, 17}, GREEN},
          {{34, 27}, GREEN},
          {{37, 20}, BLACK},
          {{31, 20}, BLACK},
          {{34, 29}, BLACK},
          {{34, 40}, BLACK}}},
        {"opacity blends a layer with what lies under it",
         [](Scene* scene) {
             // 128 of 255 is about half, so red over black leaves 128. The frame itself stays
             // opaque.
             LayerColor* layer = layerAt(RED, {0, 0, 32, 32});
             layer->setOpacity(128);
             scene->addChild(layer);
         },
         {{{16, 16}, {128, 0, 0, 255}}, {{48, 48}, BLACK}}},
        {"a parent's opacity stays its own unless it cascades",
         [](Scene* scene) {
             // An opacity of 0 hides this layer's own red but not the green child, because
             // cascading is off by default.
             LayerColor* invisibleParent = layerAt(RED, {0, 0, 32, 32});
             invisibleParent->setOpacity(0);
             invisibleParent->addChild(layerAt(GREEN, {0, 0, 8, 8}));
             scene->addChild(invisibleParent);
             // With cascading the child is half transparent too: over the parent's red of 128 it
             // leaves half of that, 64, and adds 128 of green.
             LayerColor* cascading = layerAt(RED, {32, 32, 32, 32});
             cascading->setOpacity(128);
             cascading->setCascadeOpacityEnabled(true);
             cascading->addChild(layerAt(GREEN, {0, 0, 8, 8}));
             scene->addChild(cascading);
         },
         {{{4, 4}, GREEN},
          {{20, 20}, BLACK},
          {{36, 36}, {64, 128, 0, 255}},
          {{48, 48}, {128, 0, 0, 255}}}},
        {"a higher z draws on top whatever the order of adding; a negative z below the parent",
         [](Scene* scene) {
             // Both layers cover (12, 12). Red was added first but has the higher z, so it must
             // win there.
             scene->addChild(layerAt(RED, {0, 0, 16, 16}), 2);
             scene->addChild(layerAt(GREEN, {8, 8, 16, 16}), 1);
             LayerColor* parent = layerAt(BLUE, {40, 40, 16, 16});
             // In the world it covers 36 to 60, all round the blue parent's 40 to 56. At (48, 48)
             // blue hides it, and at (38, 38) it shows beside the parent.
             parent->addChild(layerAt(YELLOW, {-4, -4, 24, 24}), -1);
             scene->addChild(parent);
         },
         {{{12, 12}, RED}, {{20, 20}, GREEN}, {{48, 48}, BLUE}, {{38, 38}, YELLOW}}},
        {"a hidden node hides its whole subtree",
         [](Scene* scene) {
             // The node is plain and draws nothing itself, so the missing red proves that hiding
             // reaches its children.
             Node* hidden = Node::create();
             hidden->setVisible(false);
             hidden->addChild(layerAt(RED, {0, 0, 32, 32}));
             scene->addChild(hidden);
             scene->addChild(layerAt(GREEN, {32, 32, 32, 32}));
         },
         {{{16, 16}, BLACK}, {{48, 48}, GREEN}}},
        {"a draw node fills its polygon and straddles the edges with the border",
         [](Scene* scene) {
             DrawNode* drawNode = DrawNode::create();
             const Vec2 triangle[] = {{8, 8}, {56, 8}, {32, 56}};
             // The border reaches 2 out from the bottom edge at y 8: the pixel at y 6.5 is still
             // green, while the one at y 5 is bare.
             drawNode->drawPolygon(triangle, 3, RED_FILL, 2, GREEN_FILL);
             scene->addChild(drawNode);
         },
         {{{32, 24}, RED},
          {{32, 12}, RED},
          {{32, 8}, GREEN},
          {{32, 6.5f}, GREEN},
          {{32, 5}, BLACK},
          {{8, 40}, BLACK}}},
        {"a draw node's rectangles, dots and segments",
         [](Scene* scene) {
             DrawNode* drawNode = DrawNode::create();
             drawNode->drawSolidRect({4, 4}, {12, 12}, RED_FILL);
             // (48, 52) is 4 from the centre and inside the radius of 6. (53, 53) is about 7 away,
             // though a square of the same half width would reach nearly that far.
             drawNode->drawDot({48, 48}, 6, GREEN_FILL);
             // The 2 is a radius, so the segment spans y 54 to 58, and its ends reach past the end
             // points: x 3 is blue although the segment starts at 4.
             drawNode->drawSegment({4, 56}, {30, 56}, 2, BLUE_FILL);
             // The slanted side runs where x + y is 64, so (43, 8) is inside and (56, 20) outside.
             drawNode->drawTriangle({40, 4}, {60, 4}, {40, 24}, RED_FILL);
             scene->addChild(drawNode);
         },
         {{{8, 8}, RED},
          {{13, 8}, BLACK},
          {{48, 48}, GREEN},
          {{48, 52}, GREEN},
          {{53, 53}, BLACK},
          {{16, 56}, BLUE},
          {{3, 56}, BLUE},
          {{16, 59}, BLACK},
          {{43, 8}, RED},
          {{56, 20}, BLACK}}},
        {"a draw node's run of opaque squares of one colour fills the squares alone",
         [](Scene* scene) {
             DrawNode* drawNode = DrawNode::create();
             // Equal opaque squares could be filled in one go. The two black probes lie between
             // the squares, where a fill that joined them would leave red.
             const Vec2 lower[] = {{4, 4}, {12, 4}, {12, 12}, {4, 12}};
             const Vec2 upper[] = {{40, 40}, {56, 40}, {56, 56}, {40, 56}};
             drawNode->drawPolygon(lower, 4, RED_FILL, 0, RED_FILL);
             drawNode->drawPolygon(upper, 4, RED_FILL, 0, RED_FILL);
             scene->addChild(drawNode);
         },
         {{{8, 8}, RED}, {{48, 48}, RED}, {{20, 24}, BLACK}, {{30, 36}, BLACK}}},
        {"a radial progress timer sweeps clockwise from twelve o'clock",
         [](Scene* scene) {
             auto* timer = ProgressTimer::create(Sprite::create(WHITE_SQUARE));
             timer->setPosition(32, 32);
             timer->setScale(2);
             // The picture covers 16 to 48 both ways, and a quarter is its upper right quadrant.
             // There is one probe in each quadrant.
             timer->setPercentage(25);
             scene->addChild(timer);
         },
         {{{40, 40}, WHITE}, {{24, 40}, BLACK}, {{40, 24}, BLACK}, {{24, 24}, BLACK}}},
        {"a reversed radial progress timer sweeps counter-clockwise",
         [](Scene* scene) {
             auto* timer = ProgressTimer::create(Sprite::create(WHITE_SQUARE));
             timer->setPosition(32, 32);
             timer->setScale(2);
             timer->setReverseDirection(true);
             // Three quarters, counter-clockwise from the top, leave only the upper right quadrant
             // empty.
             timer->setPercentage(75);
             scene->addChild(timer);
         },
         {{{24, 40}, WHITE}, {{24, 24}, WHITE}, {{40, 24}, WHITE}, {{40, 40}, BLACK}}},
        {"a bar progress timer fills from the left",
         [](Scene* scene) {
             auto* timer = ProgressTimer::create(Sprite::create(WHITE_SQUARE));
             timer->setType(ProgressTimer::Type::BAR);
             timer->setPosition(32, 32);
             timer->setScale(2);
             // Half of x 16 to 48 ends at 32, so 31 is filled and 33 is not.
             timer->setPercentage(50);
             scene->addChild(timer);
         },
         {{{20, 32}, WHITE}, {{31, 45}, WHITE}, {{33, 32}, BLACK}, {{44, 32}, BLACK}}},
        {"a reversed bar progress timer fills from the right",
         [](Scene* scene) {
             auto* timer = ProgressTimer::create(Sprite::create(WHITE_SQUARE));
             timer->setType(ProgressTimer::Type::BAR);
             timer->setReverseDirection(true);
             timer->setPosition(32, 32);
             timer->setScale(2);
             // A quarter of 32 is 8, which fills x 40 to 48 from the right side.
             timer->setPercentage(25);
             scene->addChild(timer);
         },
         {{{44, 32}, WHITE}, {{41, 32}, WHITE}, {{39, 32}, BLACK}, {{20, 32}, BLACK}}},
        {"a clipping node shows its children inside its stencil, or outside when inverted",
         [](Scene* scene) {
             // The plain node stands at x 0 and the inverted one at x 32, where the stencil square
             // becomes a hole from x 40 to 56. The stencil's green must not show: inside it the
             // red child is seen.
             for (bool inverted : {false, true}) {
                 DrawNode* stencil = DrawNode::create();
                 const Vec2 square[] = {{8, 8}, {24, 8}, {24, 24}, {8, 24}};
                 stencil->drawPolygon(square, 4, GREEN_FILL, 0, {});
                 ClippingNode* clipping = ClippingNode::create(stencil);
                 clipping->setInverted(inverted);
                 clipping->setPosition(inverted ? 32 : 0, 0);
                 clipping->addChild(layerAt(RED, {0, 0, 32, 32}));
                 scene->addChild(clipping);
             }
         },
         {{{16, 16}, RED},
          {{4, 4}, BLACK},
          {{28, 28}, BLACK},
          {{48, 16}, BLACK},
          {{36, 4}, RED},
          {{60, 28}, RED}}},
        {"a node's visit may clip its subtree to a rectangle",
         [](Scene* scene) {
             // The clip covers 8 to 24 both ways, while the child would fill the window from (0,
             // 0). Red beyond 24 or below 8 would mean that the clip was missed.
             ClippedNode* clipped = ClippedNode::create();
             clipped->setPosition(8, 8);
             clipped->setContentSize({16, 16});
             clipped->addChild(layerAt(RED, {-8, -8, 64, 64}));
             scene->addChild(clipped);
         },
         {{{9, 9}, RED}, {{23, 23}, RED}, {{7, 16}, BLACK}, {{25, 16}, BLACK}, {{40, 40}, BLACK}}},
    };
    for (const PixelCase& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        // Gives each case an empty director. The reset comes first, since the renderer and the
        // window size have to be set again after it.
        director->reset();
        renderer->attach();
        director->setWindowSize({WINDOW_SIDE, WINDOW_SIDE});
        Scene* scene = Scene::create();
        testCase.build(scene);
        show(scene);
        for (const Probe& probe : testCase.probes) {
            // Names the point on failure, as the case's reason alone does not tell which probe
            // went wrong.
            EXPECT_TRUE(isNear(pixelAt(probe.point), probe.expected, TOLERANCE))
                << "at (" << probe.point.x << ", " << probe.point.y << ")";
        }
    }
}

TEST_F(SceneRendererTest, DrawsATextureReplacedBetweenFrames) {
    const uint8_t red[] = {255, 0, 0, 255};
    const uint8_t green[] = {0, 255, 0, 255};
    // The texture is a single pixel given by its 4 bytes. Scaled by the window's side, it fills
    // the window with one colour.
    Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithRGBA(red, 4, 1, 1));
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(WINDOW_SIDE);
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    show(scene);
    EXPECT_TRUE(isNear(pixelAt({32, 32}), RED, 0));

    // Same sprite and same size but a new texture, so an image the renderer had kept from the
    // first frame would show as red here.
    sprite->setTexture(Texture2D::createWithRGBA(green, 4, 1, 1));
    director->step(director->getAnimationInterval());
    EXPECT_TRUE(isNear(pixelAt({32, 32}), GREEN, 0));
}

TEST_F(SceneRendererTest, DrawsTheOverlayOverEveryScene) {
    // Added before any scene runs. It covers y 0 to 8, so y 4 probes the overlay and y 12 the
    // scene above it.
    director->getOverlay()->addChild(layerAt(RED, {0, 0, 64, 8}));
    Scene* first = Scene::create();
    first->addChild(layerAt(GREEN, {0, 0, 64, 64}));
    show(first);
    EXPECT_TRUE(isNear(pixelAt({32, 4}), RED, 0));
    EXPECT_TRUE(isNear(pixelAt({32, 12}), GREEN, 0));

    Scene* second = Scene::create();
    second->addChild(layerAt(BLUE, {0, 0, 64, 64}));
    // The overlay belongs to the director and not to a scene, so its red must outlast the change
    // while the scene under it turns blue.
    director->replaceScene(second);
    director->step(director->getAnimationInterval());
    EXPECT_TRUE(isNear(pixelAt({32, 4}), RED, 0));
    EXPECT_TRUE(isNear(pixelAt({32, 12}), BLUE, 0));

    director->reset();
    renderer->attach();
    director->setWindowSize({WINDOW_SIDE, WINDOW_SIDE});
    show(Scene::create());
    EXPECT_TRUE(isNear(pixelAt({32, 4}), BLACK, 0)) << "a reset director has an empty overlay";
}

TEST_F(SceneRendererTest, SavesTheLastFrameAsAPNGOfTheWindowSize) {
    const std::string path = (folder / "frame.png").string();
    // No frame has been drawn yet, so there is nothing to save.
    EXPECT_FALSE(renderer->saveFrame(path));

    Scene* scene = Scene::create();
    scene->addChild(layerAt(GREEN, {0, 0, 16, 16}));
    show(scene);
    ASSERT_TRUE(renderer->saveFrame(path));

    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), WINDOW_SIDE);
    EXPECT_EQ(cairo_image_surface_get_height(image), WINDOW_SIDE);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // Rows count from the top and start at multiples of the stride. The pointer is into the
    // surface, so it is used before the surface is destroyed.
    auto argbAt = [&](int column, int row) {
        return reinterpret_cast<const uint32_t*>(data + row * stride)[column];
    };
    // The lower left pixel is the green layer and the upper right one the bare background, which
    // is saved as opaque black.
    EXPECT_EQ(argbAt(0, WINDOW_SIDE - 1), 0xff00ff00u);
    EXPECT_EQ(argbAt(WINDOW_SIDE - 1, 0), 0xff000000u);
    cairo_surface_destroy(image);
}

TEST_F(SceneRendererTest, DrawsNothingAndMeasuresByTheFixedMetricOnceDetached) {
    // The fixture has attached the renderer, so this has to undo both the drawing and the
    // measuring with real fonts.
    renderer->detach();
    EXPECT_EQ(director->getRenderer(), nullptr);
    Label* label = Label::createWithSystemFont("iiii", "sans-serif", 20);
    // Four characters of half the font size each.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 40);

    Scene* scene = Scene::create();
    scene->addChild(layerAt(GREEN, {0, 0, 16, 16}));
    show(scene);
    // Transparent black rather than the opaque black of a drawn background: the step has left no
    // frame behind, and so saving fails too.
    EXPECT_TRUE(isNear(pixelAt({8, 8}), {0, 0, 0, 0}, 0));
    EXPECT_FALSE(renderer->saveFrame((folder / "frame.png").string()));
}

}  // namespace
}  // namespace engine
