/*
 * Collects nodes between `begin` and `end`, then paints them in one go onto a temporary
 * transparent canvas and keeps the result as a texture. Painting waits for `end`, so a node shows
 * its state at that moment, not at its visit. `saveToFile` and `draw` use the texture that the
 * last `end` left.
 */
#include "platform/engine/RenderTexture.h"

#include <cstdint>
#include <vector>

#include "platform/engine/CairoCanvas.h"
#include "platform/engine/CairoImages.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/SceneRenderer.h"

namespace engine {
namespace {

// The nodes painted where they stand in the world; null without a scene renderer, whose
// text layouter the labels were measured with.
Texture2D* paint(const std::vector<RefPtr<Node>>& nodes, int width, int height) {
    const auto* renderer =
        dynamic_cast<const SceneRenderer*>(Director::getInstance()->getRenderer());
    if (!renderer) {
        return nullptr;
    }
    std::unique_ptr<CairoCanvas> canvas =
        CairoCanvas::create(width, height, renderer->getTextLayouter());
    if (!canvas) {
        return nullptr;
    }
    canvas->startFrame(Color4B(0, 0, 0, 0));
    for (const RefPtr<Node>& node : nodes) {
        const Node* parent = node->getParent();
        // A node's own transform is applied on top of what is passed, so it gets its parent's
        // world transform, or the identity for a root.
        node->visit(*canvas, parent ? parent->getNodeToWorldTransform() : AffineTransform{}, 1);
    }
    return canvas->createTexture();
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return width > 0 && height > 0 ? createNode<RenderTexture>(width, height) : nullptr;
}

bool RenderTexture::init(int widthValue, int heightValue) {
    width = widthValue;
    height = heightValue;
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    return true;
}

void RenderTexture::begin() {
    // The earlier image stays in place until `end` replaces it.
    drawing = true;
    drawnNodes.clear();
}

void RenderTexture::visitNode(Node* node) {
    if (drawing && node) {
        // The list retains the node, so it survives until it is painted, and beyond that until the
        // next `begin`.
        drawnNodes.emplace_back(node);
    }
}

void RenderTexture::end() {
    if (drawing) {
        // Without a renderer or canvas this is null and also discards an earlier image.
        image = paint(drawnNodes, width, height);
    }
    drawing = false;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback) {
    const std::string fullPath = FileUtils::getInstance()->getWritablePath() + fileName;
    RefPtr<Texture2D> picture = image;
    if (!picture) {
        // Four zero bytes a pixel: 100 by 50 gives 20000. Widening the first factor keeps the
        // product out of `int`.
        const std::vector<uint8_t> transparent(static_cast<size_t>(width) * height * 4);
        picture = Texture2D::createWithRGBA(transparent.data(), transparent.size(), width, height);
    }
    CairoSurface surface = picture ? createSurface(*picture) : nullptr;
    const bool isWritten = surface && writePNG(surface.get(), fullPath, isRGBA);
    // The queued task holds this reference, so the object outlives the wait for the callback.
    RefPtr<RenderTexture> self(this);
    Director::getInstance()->performOnMainThread([self, fullPath, callback] {
        if (callback) {
            callback(self.get(), fullPath);
        }
    });
    return isWritten;
}

void RenderTexture::draw(Canvas& canvas, const AffineTransform& transform, float displayedOpacity) {
    if (image) {
        canvas.drawImage(transform, *image, {getContentSize()}, {1, 1, 1, displayedOpacity});
    }
}

}  // namespace engine
