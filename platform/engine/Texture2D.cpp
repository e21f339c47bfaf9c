/*
 * Makes textures from raw RGBA bytes, copied at once, or from a PNG file, of which creation reads
 * just the first 24 bytes. The first `getPixels` call on a PNG texture opens the file again by its
 * stored path and decodes it. The size taken from the header stays in force: a decoded image of
 * another size is dropped and the pixels remain transparent.
 */
#include "platform/engine/Texture2D.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>

namespace engine {

Texture2D* Texture2D::createWithRGBA(const uint8_t* bytes, size_t length, int width, int height) {
    if (!bytes || width <= 0 || height <= 0) {
        return nullptr;
    }
    // Widened before multiplying, since the product of two ints can overflow: 65536 x 65536 is
    // already 2^32.
    const auto area =
        static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
    // The first test keeps `area * 4` from wrapping, so the second compares against the true byte
    // count; a 2 x 3 image needs 24 bytes.
    if (area > std::numeric_limits<size_t>::max() / 4 || length < area * 4) {
        return nullptr;
    }
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) {
        return nullptr;
    }
    texture->width = width;
    texture->height = height;
    texture->pixels.assign(bytes, bytes + area * 4);
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithPNGFile(const std::string& fullPath) {
    // The signature, then the header chunk's length and type, width and height.
    constexpr unsigned char SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                           0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    std::ifstream file(fullPath, std::ios::binary);
    std::array<unsigned char, sizeof SIGNATURE + 8> header{};
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size()) ||
        !std::equal(std::begin(SIGNATURE), std::end(SIGNATURE), header.begin())) {
        return nullptr;
    }
    // PNG stores numbers with the highest byte first, so the bytes 0, 0, 1, 44 give 1 * 256 + 44 =
    // 300.
    const auto readSide = [&header](size_t offset) {
        uint32_t side = 0;
        for (size_t index = offset; index < offset + 4; ++index) {
            side = side << 8 | header[index];
        }
        return side;
    };
    const uint32_t width = readSide(sizeof SIGNATURE);
    const uint32_t height = readSide(sizeof SIGNATURE + 4);
    // The upper limit also ensures that both sides fit the int fields.
    if (width == 0 || height == 0 || width > MAX_PNG_SIDE || height > MAX_PNG_SIDE) {
        return nullptr;
    }
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) {
        return nullptr;
    }
    texture->width = static_cast<int>(width);
    texture->height = static_cast<int>(height);
    texture->path = fullPath;
    texture->isPending = true;
    texture->autorelease();
    return texture;
}

const std::vector<uint8_t>& Texture2D::getPixels() const {
    if (isPending) {
        // Cleared before decoding, so a file that fails is not tried again on later calls.
        isPending = false;
        decodePNG();
    }
    return pixels;
}

void Texture2D::decodePNG() const {
    // Filled with zeros first, so the early return below leaves a full-sized transparent image.
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_width(surface) != width ||
        cairo_image_surface_get_height(surface) != height) {
        // Cairo returns an error surface rather than null on failure, so it is destroyed here too.
        cairo_surface_destroy(surface);
        return;
    }
    const int stride = cairo_image_surface_get_stride(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y) {
        // The stride counts bytes and may exceed width * 4, so a row is located by bytes before
        // being read as 32-bit pixels.
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t argb = row[x];
            // Without an alpha channel the top byte carries no meaning, so the pixel counts as
            // opaque.
            uint32_t alpha = format == CAIRO_FORMAT_ARGB32 ? (argb >> 24) & 0xff : 255;
            uint8_t* out = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            // Cairo keeps colour premultiplied by alpha; undo it.
            auto channel = [&](int shift) -> uint8_t {
                const uint32_t value = (argb >> shift) & 0xff;
                // A stored 64 at alpha 128 becomes 64 * 255 / 128 = 127. Alpha 0 would divide by
                // zero, and the cap keeps the result within a byte.
                return alpha == 0
                           ? 0
                           : static_cast<uint8_t>(std::min<uint32_t>(255, value * 255 / alpha));
            };
            out[0] = channel(16);
            out[1] = channel(8);
            out[2] = channel(0);
            out[3] = static_cast<uint8_t>(alpha);
        }
    }
    cairo_surface_destroy(surface);
}

}  // namespace engine
