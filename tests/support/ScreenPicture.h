#pragma once

#include <cmath>
#include <memory>

#include "platform/engine/Director.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/engine/Types.h"

// The running scene as the renderer draws it, from the frame after it is made until it goes.
// Texts keep the layout they had when the screen was built, so it suits tests of colours and
// shapes rather than of text layout. Make it after the screen's engine was started fresh.
class ScreenPicture {
public:
    ScreenPicture() : renderer(engine::SceneRenderer::create()) {
        if (renderer) {
            renderer->attach();
        }
    }
    ~ScreenPicture() {
        if (renderer) {
            renderer->detach();
        }
    }
    ScreenPicture(const ScreenPicture&) = delete;
    ScreenPicture& operator=(const ScreenPicture&) = delete;

    bool isReady() const { return renderer != nullptr; }

    // The colour of the last frame at a world point, y upwards; black outside the window.
    engine::Color3B colourAt(engine::Vec2 point) const {
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        const int column = static_cast<int>(std::floor(point.x));
        const int row = static_cast<int>(window.height) - 1 - static_cast<int>(std::floor(point.y));
        const engine::Color4B pixel = renderer->getPixel(column, row);
        return {pixel.r, pixel.g, pixel.b};
    }

private:
    std::unique_ptr<engine::SceneRenderer> renderer;
};
