/*
 * Measures how long the renderer takes to draw one crowded, unchanging screen. The benchmark
 * paints its own small images into a temporary folder, points the engine's file lookup at it,
 * attaches a renderer and builds a scene of layers, sprites and labels. Only drawing and one pixel
 * read are timed; the director steps once beforehand and not in the loop. The scene is let go
 * before the renderer, and the folder is deleted last.
 */
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/engine/Sprite.h"

namespace {

// A busy screen: the 640 x 1136 design frame on a 1080 x 1920 window.
constexpr float WINDOW_WIDTH = 1080;
constexpr float WINDOW_HEIGHT = 1920;
constexpr float DESIGN_WIDTH = 640;
constexpr float DESIGN_HEIGHT = 1136;
constexpr float TOP_BAR_HEIGHT = 88;
constexpr int TILE_COLUMNS = 4;
constexpr int TILE_ROWS = 10;
constexpr float TILE_SIDE = 150;
// Less than TILE_SIDE, so tiles are shrunk to this height: 96 / 150 = 0.64.
constexpr float TILE_PITCH_Y = 96;
// Measured in the tile's own 150-unit space, before the tile's scale applies.
constexpr float ICON_SIDE = 72;

// These paths serve twice: writeAssets joins them to the assets folder, and the sprites load by
// them relative to the same folder.
constexpr const char* BACKGROUND = "images/background.png";
constexpr const char* SHADOW = "images/shadow.png";
constexpr const char* TILE = "images/tile.png";
constexpr const char* ICON = "images/icon.png";
constexpr const char* WHEEL = "images/wheel.png";

using Painter = void (*)(cairo_t*, int width, int height);

// Creates, paints and saves one PNG. A new ARGB32 surface starts fully transparent, so whatever
// the painter leaves untouched stays see-through. Painter is a plain function pointer, so the
// lambdas passed in cannot capture anything.
void writeImage(const std::filesystem::path& path, int width, int height, Painter paint) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(surface);
    paint(context, width, height);
    cairo_destroy(context);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

void writeAssets(const std::filesystem::path& assets) {
    std::filesystem::create_directories(assets / "images");
    // Cairo's y axis points down, so the gradient runs from pale blue at the top to white at the
    // bottom. The context keeps its own reference to the pattern, which is why it can be destroyed
    // here after use.
    writeImage(assets / BACKGROUND, 320, 568, [](cairo_t* context, int, int height) {
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, height);
        cairo_pattern_add_color_stop_rgb(gradient, 0, 0.93, 0.96, 1);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 1, 1, 1);
        cairo_set_source(context, gradient);
        cairo_paint(context);
        cairo_pattern_destroy(gradient);
    });
    writeImage(assets / SHADOW, 640, 9, [](cairo_t* context, int, int) {
        cairo_set_source_rgba(context, 0, 0, 0, 0.2);
        cairo_paint(context);
    });
    // The filled square is 142 pixels wide, leaving a transparent border of 4 on each side.
    writeImage(assets / TILE, 150, 150, [](cairo_t* context, int width, int height) {
        cairo_set_source_rgb(context, 0.97, 0.97, 0.97);
        cairo_rectangle(context, 4, 4, width - 8, height - 8);
        cairo_fill(context);
    });
    writeImage(assets / ICON, 96, 96, [](cairo_t* context, int width, int) {
        cairo_set_source_rgb(context, 0.3, 0.75, 0.22);
        cairo_arc(context, width / 2.0, width / 2.0, width / 2.0 - 2, 0, 2 * std::numbers::pi);
        cairo_fill(context);
    });
    // The arc covers three quarters of a turn; the gap makes its rotation visible. Radius 26 plus
    // half the line width reaches 29 of the 32 pixels available, so the stroke is not cut off.
    writeImage(assets / WHEEL, 64, 64, [](cairo_t* context, int width, int) {
        cairo_set_line_width(context, 6);
        cairo_set_source_rgba(context, 0.3, 0.3, 0.3, 0.8);
        cairo_arc(context, width / 2.0, width / 2.0, width / 2.0 - 6, 0, 1.5 * std::numbers::pi);
        cairo_stroke(context);
    });
}

engine::Sprite* spriteAt(const char* path, engine::Vec2 position, float scale) {
    engine::Sprite* sprite = engine::Sprite::create(path);
    sprite->setPosition(position);
    sprite->setScale(scale);
    return sprite;
}

engine::Scene* buildBusyScreen() {
    // The smaller ratio fits the whole design into the window: min(1080 / 640, 1920 / 1136) =
    // min(1.6875, 1.690) = 1.6875. The background takes the larger one, so that it leaves no
    // uncovered strip.
    const float scale = std::min(WINDOW_WIDTH / DESIGN_WIDTH, WINDOW_HEIGHT / DESIGN_HEIGHT);
    const float backgroundScale =
        std::max(WINDOW_WIDTH / DESIGN_WIDTH, WINDOW_HEIGHT / DESIGN_HEIGHT);
    engine::Scene* scene = engine::Scene::create();

    engine::LayerColor* background = engine::LayerColor::create(engine::Color4B::WHITE);
    // The image is half the design size, 320 by 568, hence the factor 2: at about 3.38 it becomes
    // roughly 1082 by 1920.
    background->addChild(spriteAt(BACKGROUND, {WINDOW_WIDTH / 2, WINDOW_HEIGHT / 2},
                                  2 * backgroundScale));
    scene->addChild(background);

    // An invisible layer, alpha 0, that only groups the tiles. It measures 1080 by 1917 and is
    // centred, so it starts at x 0 and y 1.5. The layer itself is not scaled, so its children
    // multiply positions and sizes by scale.
    engine::LayerColor* content = engine::LayerColor::create(
        engine::Color4B(255, 255, 255, 0), DESIGN_WIDTH * scale, DESIGN_HEIGHT * scale);
    content->setPosition((WINDOW_WIDTH - DESIGN_WIDTH * scale) / 2,
                         (WINDOW_HEIGHT - DESIGN_HEIGHT * scale) / 2);
    scene->addChild(content, 1);

    engine::LayerColor* topBar = engine::LayerColor::create(engine::Color4B::WHITE, WINDOW_WIDTH,
                                                            TOP_BAR_HEIGHT * scale);
    topBar->setPosition(0, WINDOW_HEIGHT - TOP_BAR_HEIGHT * scale);
    // The image is 9 units high; a centre 4.5 units below the bar puts its top edge against the
    // bar's lower edge.
    engine::Sprite* shadow = spriteAt(SHADOW, {WINDOW_WIDTH / 2, -4.5f * scale}, scale);
    // Width is set apart from height so the 640-pixel image spans the window whichever ratio gave
    // scale.
    shadow->setScaleX(WINDOW_WIDTH / DESIGN_WIDTH);
    topBar->addChild(shadow);
    engine::Label* title =
        engine::Label::createWithSystemFont("Self-test", "sans-serif-black", 42 * scale,
                                            {DESIGN_WIDTH * scale, 0},
                                            engine::TextHAlignment::CENTER);
    title->setTextColor({81, 78, 75, 255});
    // Shrinking without wrapping keeps the title on one line within its width.
    title->setOverflow(engine::LabelOverflow::SHRINK);
    title->enableWrap(false);
    title->setPosition(WINDOW_WIDTH / 2, TOP_BAR_HEIGHT * scale / 2);
    topBar->addChild(title);
    scene->addChild(topBar, 2);

    for (int index = 0; index < TILE_COLUMNS * TILE_ROWS; ++index) {
        const int column = index % TILE_COLUMNS;
        const int row = index / TILE_COLUMNS;
        // Column centres are 80, 240, 400 and 560 design units; rows go down from 1000 to 136.
        // Index 39, the last, is column 3 and row 9, at (560, 136).
        const engine::Vec2 center((80 + 160 * static_cast<float>(column)) * scale,
                                  (1000 - TILE_PITCH_Y * static_cast<float>(row)) * scale);
        engine::Sprite* tile = spriteAt(TILE, center, scale * TILE_PITCH_Y / TILE_SIDE);
        // Children inherit the tile's scale, so the icon and the name use unscaled tile units. The
        // 96-pixel icon is drawn at 0.75, making 72 units.
        tile->addChild(spriteAt(ICON, {TILE_SIDE / 2, TILE_SIDE * 0.6f}, ICON_SIDE / 96));
        engine::Label* name = engine::Label::createWithSystemFont(
            "Check " + std::to_string(index + 1), "sans-serif", 24, {TILE_SIDE - 10, 0},
            engine::TextHAlignment::CENTER);
        name->setTextColor({81, 78, 75, 255});
        name->setOverflow(engine::LabelOverflow::SHRINK);
        name->setPosition(TILE_SIDE / 2, 20);
        tile->addChild(name);
        content->addChild(tile);
    }

    engine::Sprite* spinner =
        spriteAt(WHEEL, {DESIGN_WIDTH * scale / 2, DESIGN_HEIGHT * scale / 2}, scale);
    spinner->setRotation(30);
    // Order 3 counts among the content's children only; the top bar, order 2 in the scene, still
    // lies over the whole content layer.
    content->addChild(spinner, 3);
    return scene;
}

void BM_BusyScreenFrame(benchmark::State& state) {
    // The process id keeps runs at the same time from sharing, and deleting, one folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("render_benchmark_" + std::to_string(::getpid()));
    writeAssets(folder / "assets");
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::FileUtils::getInstance()->setAssetsPath((folder / "assets").string());
    director->setWindowSize({WINDOW_WIDTH, WINDOW_HEIGHT});
    std::unique_ptr<engine::SceneRenderer> renderer = engine::SceneRenderer::create();
    if (!renderer) {
        state.SkipWithError("no text layouter");
        return;
    }
    renderer->attach();
    engine::Scene* scene = buildBusyScreen();
    director->runWithScene(scene);
    // Lets the director take up the scene before timing starts.
    director->step(director->getAnimationInterval());
    for (auto _ : state) {
        renderer->renderFrame(scene);
        // Reading a pixel and handing it to DoNotOptimize keeps the drawn result in use.
        benchmark::DoNotOptimize(renderer->getPixel(0, 0));
    }
    director->reset();
    renderer.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BusyScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
