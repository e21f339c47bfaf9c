#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Texture2D.h"

namespace engine {

// Draws nodes off screen into an image of its size, which it saves as a PNG file
// into the writable folder. It paints only while a scene renderer is attached; without
// one the image stays transparent. Visited itself, it draws its image over its content
// rectangle.
class RenderTexture : public Node {
public:
    using SaveCallback = std::function<void(RenderTexture*, const std::string& fullPath)>;

    static RenderTexture* create(int width, int height);
    bool init(int width, int height);

    // Between begin and end, each visited node joins the image, drawn where it stands in
    // the world; `end` paints them.
    void begin();
    void visitNode(Node* node);
    void end();

    // Writes the image now, without alpha unless `isRGBA`; false when the file cannot be
    // written. The callback runs in a later frame either way.
    bool saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback);

    int getPixelsWide() const { return width; }
    int getPixelsHigh() const { return height; }
    const std::vector<RefPtr<Node>>& getDrawnNodes() const { return drawnNodes; }

    void draw(Canvas& canvas, const AffineTransform& transform, float opacity) override;

private:
    int width = 0;
    int height = 0;
    bool drawing = false;
    std::vector<RefPtr<Node>> drawnNodes;
    // Null until `end` paints with a renderer attached.
    RefPtr<Texture2D> image;
};

}  // namespace engine
