#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Types.h"

namespace engine {

// An image in memory: premultiplied-free RGBA, 8 bits a channel, rows from the top.
class Texture2D : public Ref {
public:
    // Null when the bytes are fewer than width x height x 4 or a side is not positive.
    static Texture2D* createWithRGBA(const uint8_t* bytes, size_t length, int width, int height);
    // Null when the file is missing, is not a PNG image or is wider or higher than
    // MAX_PNG_SIDE. Only the size is read here; the pixels are decoded when first asked for, so
    // a screen that is never drawn decodes nothing. Pixels that fail to decode are transparent.
    static Texture2D* createWithPNGFile(const std::string& fullPath);
    static constexpr int MAX_PNG_SIDE = 16384;

    int getPixelsWide() const { return width; }
    int getPixelsHigh() const { return height; }
    Size getContentSize() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    // width x height x 4 bytes.
    const std::vector<uint8_t>& getPixels() const;
    const std::string& getPath() const { return path; }

private:
    Texture2D() = default;
    void decodePNG() const;

    int width = 0;
    int height = 0;
    mutable std::vector<uint8_t> pixels;
    mutable bool isPending = false;
    std::string path;
};

}  // namespace engine
