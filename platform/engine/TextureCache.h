#pragma once

#include <map>
#include <string>

#include "platform/engine/RefPtr.h"
#include "platform/engine/Texture2D.h"

namespace engine {

// Images by asset path, loaded once.
class TextureCache {
public:
    // Null for an empty path or a file that is missing or not an image.
    Texture2D* addImage(const std::string& path);
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();

private:
    std::map<std::string, RefPtr<Texture2D>> textures;
};

}  // namespace engine
