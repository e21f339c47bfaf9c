/*
 * Remembers the scene of the latest frame and paints it only when a pixel or file is asked for.
 * `renderFrame` marks the picture stale, `paintFrame` brings it up to date, and `saveFrame` and
 * `getPixel` go through it before they touch the canvas.
 */
#include "platform/engine/SceneRenderer.h"

#include <cmath>
#include <new>

#include "platform/engine/CairoCanvas.h"
#include "platform/engine/Label.h"
#include "platform/engine/PangoTextLayouter.h"

namespace engine {

std::unique_ptr<SceneRenderer> SceneRenderer::create() {
    std::unique_ptr<SceneRenderer> renderer(new (std::nothrow) SceneRenderer());
    if (!renderer) {
        return nullptr;
    }
    renderer->textLayouter = PangoTextLayouter::create();
    return renderer->textLayouter ? std::move(renderer) : nullptr;
}

// Defined here because the owning pointers need the complete types that the header only declares.
SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    detach();
}

void SceneRenderer::attach() {
    Director::getInstance()->setRenderer(this);
    Label::setTextLayouter(textLayouter.get());
}

void SceneRenderer::detach() {
    Director* director = Director::getInstance();
    // Another renderer may have attached since; its registration must survive.
    if (director->getRenderer() == this) {
        director->setRenderer(nullptr);
    }
    if (&Label::getTextLayouter() == textLayouter.get()) {
        Label::setTextLayouter(nullptr);
    }
}

void SceneRenderer::renderFrame(Scene* scene) {
    frameScene = scene;
    hasFrame = true;
    isPainted = false;
}

bool SceneRenderer::paintFrame() {
    if (!hasFrame) {
        return false;
    }
    if (isPainted) {
        return true;
    }
    const Size size = Director::getInstance()->getWinSize();
    const auto width = static_cast<int>(std::lround(size.width));
    const auto height = static_cast<int>(std::lround(size.height));
    // The canvas is reused between frames and rebuilt only when the rounded window size changes.
    if (!canvas || canvas->getWidth() != width || canvas->getHeight() != height) {
        canvas = CairoCanvas::create(width, height, *textLayouter);
    }
    if (!canvas) {
        return false;
    }
    canvas->startFrame(Color4B::BLACK);
    // A null scene still counts as a frame: black with the overlay.
    if (frameScene) {
        frameScene->visit(*canvas, AffineTransform{}, 1);
    }
    Director::getInstance()->getOverlay()->visit(*canvas, AffineTransform{}, 1);
    // Set last, so a failed canvas is tried again on the next call.
    isPainted = true;
    return true;
}

bool SceneRenderer::saveFrame(const std::string& path) {
    return paintFrame() && canvas->savePNG(path);
}

Color4B SceneRenderer::getPixel(int column, int row) {
    return paintFrame() ? canvas->getPixel(column, row) : Color4B();
}

}  // namespace engine
