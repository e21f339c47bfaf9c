#include "platform/engine/RenderTexture.h"

#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"

namespace engine {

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
    drawing = true;
    drawnNodes.clear();
}

void RenderTexture::visitNode(Node* node) {
    if (drawing && node) {
        drawnNodes.emplace_back(node);
    }
}

void RenderTexture::end() { drawing = false; }

bool RenderTexture::saveToFile(const std::string& fileName, bool, SaveCallback callback) {
    const std::string fullPath = FileUtils::getInstance()->getWritablePath() + fileName;
    RefPtr<RenderTexture> self(this);
    Director::getInstance()->performOnMainThread([self, fullPath, callback] {
        if (callback) {
            callback(self.get(), fullPath);
        }
    });
    return true;
}

}  // namespace engine
