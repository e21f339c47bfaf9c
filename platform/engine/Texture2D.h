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
    // Null when the file is missing or not a PNG image.
    static Texture2D* createWithPNGFile(const std::string& fullPath);

    int getPixelsWide() const { return width; }
    int getPixelsHigh() const { return height; }
    Size getContentSize() const {
        return {static_cast<float>(width), static_cast<float>(height)};
    }
    const std::vector<uint8_t>& getPixels() const { return pixels; }
    const std::string& getPath() const { return path; }

private:
    Texture2D() = default;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    std::string path;
};

}  // namespace engine
