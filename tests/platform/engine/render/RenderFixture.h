/*
 * Gives rendering tests a reset director, an attached scene renderer, a 64 x 64 window and a
 * temporary folder with assets and writable parts. A derived test adds its assets through a hook
 * that runs before the renderer is created, then shows a scene and probes the drawn frame by
 * engine points. The director is one shared instance, so it is reset both before and after each
 * test.
 */
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneRenderer.h"

namespace engine {

// A stepped director with a scene renderer attached, a small window, and assets and
// writable folders of its own, emptied after each test.
class RenderFixture : public ::testing::Test {
protected:
    // Side of the window in engine points. pixelAt also takes it as the frame's height in pixels,
    // so a point is one pixel.
    static constexpr int WINDOW_SIDE = 64;

    void SetUp() override {
        director->reset();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The suite, the test and the process id together name the folder, so test processes
        // running side by side do not share files.
        folder = std::filesystem::temp_directory_path() /
                 (std::string("engine_render_") + test->test_suite_name() + "_" + test->name() +
                  "_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "assets" / "images");
        std::filesystem::create_directories(folder / "assets" / "fonts");
        std::filesystem::create_directories(folder / "writable");
        // Both paths are set before the hook and the renderer, so that files are looked up in this
        // test's own folder.
        FileUtils::getInstance()->setAssetsPath((folder / "assets").string());
        FileUtils::getInstance()->setWritablePath((folder / "writable").string());
        addAssets();
        renderer = SceneRenderer::create();
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
        // copes with an empty renderer pointer.
        ASSERT_NE(renderer, nullptr);
        renderer->attach();
        director->setWindowSize({WINDOW_SIDE, WINDOW_SIDE});
    }

    void TearDown() override {
        // The director is reset while the renderer still exists, and the files go last.
        director->reset();
        renderer.reset();
        std::filesystem::remove_all(folder);
    }

    // Assets that must exist before the renderer registers the app's fonts.
    virtual void addAssets() {}

    // Writes a PNG asset whose pixel at (column, row from the top) the function gives.
    void writeImage(const std::string& assetPath, int width, int height,
                    const std::function<Color4B(int column, int row)>& pixel) const {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* context = cairo_create(surface);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const Color4B color = pixel(column, row);
                cairo_set_source_rgba(context, color.r / 255.0, color.g / 255.0, color.b / 255.0,
                                      color.a / 255.0);
                // A square on whole pixel edges covers its pixel fully, so no antialiasing mixes
                // neighbouring colours.
                cairo_rectangle(context, column, row, 1, 1);
                cairo_fill(context);
            }
        }
        cairo_destroy(context);
        cairo_surface_write_to_png(surface, (folder / "assets" / assetPath).c_str());
        cairo_surface_destroy(surface);
    }

    // Runs the scene and draws its first frame.
    void show(Scene* scene) {
        // Running the scene only hands it over. The step is what draws it, so pixels are read
        // after this call.
        director->runWithScene(scene);
        director->step(director->getAnimationInterval());
    }

    // The frame's pixel that holds the engine point (y up from the bottom).
    Color4B pixelAt(Vec2 point) {
        // Image rows count from the top: y 0.5 becomes row 63 and y 63.5 becomes row 0. Flooring
        // before the cast sends -0.5 to -1, where a cast alone would give 0.
        return renderer->getPixel(static_cast<int>(std::floor(point.x)),
                                  WINDOW_SIDE - 1 - static_cast<int>(std::floor(point.y)));
    }

    // Every channel, alpha included, may differ by up to the tolerance, so 0 asks for an exact
    // match.
    static ::testing::AssertionResult isNear(Color4B actual, Color4B expected, int tolerance) {
        const int channels[][2] = {{actual.r, expected.r},
                                   {actual.g, expected.g},
                                   {actual.b, expected.b},
                                   {actual.a, expected.a}};
        for (const auto& channel : channels) {
            if (std::abs(channel[0] - channel[1]) > tolerance) {
                // The braces turn the byte channels into ints, which a stream prints as numbers
                // instead of characters.
                return ::testing::AssertionFailure()
                       << "got (" << int{actual.r} << ", " << int{actual.g} << ", " << int{actual.b}
                       << ", " << int{actual.a} << "), expected (" << int{expected.r} << ", "
                       << int{expected.g} << ", " << int{expected.b} << ", " << int{expected.a}
                       << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }

    Director* director = Director::getInstance();
    std::unique_ptr<SceneRenderer> renderer;
    std::filesystem::path folder;
};

}  // namespace engine
