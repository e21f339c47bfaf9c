#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"

namespace engine {

// Draws nodes off screen into an image of its size, which it saves as a PNG file
// into the writable folder.
class RenderTexture : public Node {
public:
    using SaveCallback = std::function<void(RenderTexture*, const std::string& fullPath)>;

    static RenderTexture* create(int width, int height);
    bool init(int width, int height);

    // Between begin and end, each visited node joins the image, drawn where it stands.
    void begin();
    void visitNode(Node* node);
    void end();

    // The callback runs in a later frame once the file is written.
    bool saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback);

    int getPixelsWide() const { return width; }
    int getPixelsHigh() const { return height; }
    const std::vector<RefPtr<Node>>& getDrawnNodes() const { return drawnNodes; }

private:
    int width = 0;
    int height = 0;
    bool drawing = false;
    std::vector<RefPtr<Node>> drawnNodes;
};

}  // namespace engine
