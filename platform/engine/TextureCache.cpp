/*
 * Stores images under the path the caller gave, not the resolved one, so lookup and removal need
 * that same string. Failed loads are not stored, and the next `addImage` searches for the file
 * again.
 */
#include "platform/engine/TextureCache.h"

#include "platform/engine/FileUtils.h"

namespace engine {

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    if (Texture2D* cached = getTextureForKey(path)) {
        return cached;
    }
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithPNGFile(fullPath);
    if (texture) {
        textures[path] = texture;
    }
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto found = textures.find(path);
    return found == textures.end() ? nullptr : found->second.get();
}

// Releases just the cache's reference; a later `addImage` for the path builds a new texture.
void TextureCache::removeTextureForKey(const std::string& path) { textures.erase(path); }

void TextureCache::removeAllTextures() { textures.clear(); }

}  // namespace engine
