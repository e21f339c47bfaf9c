/*
 * Converts pixels between the engine's RGBA textures and cairo image surfaces, and writes surfaces
 * to PNG files. Both directions walk row by row, since cairo may pad its rows while the texture's
 * bytes are packed. The trip is lossy for translucent pixels, and fully transparent ones lose
 * their colour.
 */
#include "platform/engine/CairoImages.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Rounds to nearest: channel 200 at alpha 128 gives (25600 + 127) / 255 = 100.
uint8_t premultiply(uint8_t channel, uint8_t alpha) {
    return static_cast<uint8_t>((channel * alpha + 127) / 255);
}

// Rounds to nearest, yet cannot recover what premultiplying dropped: 100 at alpha 128 gives 199,
// not 200. The result fits a byte as long as the channel does not exceed alpha, which holds for
// premultiplied pixels.
uint8_t unpremultiply(uint32_t channel, uint32_t alpha) {
    return alpha == 0 ? 0 : static_cast<uint8_t>((channel * 255 + alpha / 2) / alpha);
}

// cairo's constructors return an error surface on failure, so a null check alone would miss it.
bool isUsable(cairo_surface_t* surface) {
    return surface && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

CairoSurface createSurface(const Texture2D& image) {
    const int width = image.getPixelsWide();
    const int height = image.getPixelsHigh();
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (!isUsable(surface.get())) {
        return nullptr;
    }
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const std::vector<uint8_t>& pixels = image.getPixels();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const uint8_t* source = &pixels[static_cast<size_t>(y) * static_cast<size_t>(width) * 4];
        for (int x = 0; x < width; ++x, source += 4) {
            const uint8_t alpha = source[3];
            // Packed as one 32-bit number because cairo defines the format in native byte order;
            // shifts stay right on any endianness. The casts come first so alpha is not shifted
            // into an int's sign bit.
            row[x] = static_cast<uint32_t>(alpha) << 24 |
                     static_cast<uint32_t>(premultiply(source[0], alpha)) << 16 |
                     static_cast<uint32_t>(premultiply(source[1], alpha)) << 8 |
                     premultiply(source[2], alpha);
        }
    }
    // Tells cairo that its memory was written directly, so it drops anything it cached about the
    // surface.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

Texture2D* createTexture(cairo_surface_t* surface) {
    if (!isUsable(surface)) {
        return nullptr;
    }
    // Completes pending drawing before the memory is read.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    uint8_t* out = pixels.data();
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x, out += 4) {
            const uint32_t argb = row[x];
            const uint32_t alpha = argb >> 24;
            out[0] = unpremultiply((argb >> 16) & 0xff, alpha);
            out[1] = unpremultiply((argb >> 8) & 0xff, alpha);
            out[2] = unpremultiply(argb & 0xff, alpha);
            out[3] = static_cast<uint8_t>(alpha);
        }
    }
    return Texture2D::createWithRGBA(pixels.data(), pixels.size(), width, height);
}

bool writePNG(cairo_surface_t* surface, const std::string& path, bool withAlpha) {
    if (!isUsable(surface)) {
        return false;
    }
    if (withAlpha) {
        return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    }
    // RGB24 has no alpha, so the file gets none. Over the black ground, white at half opacity
    // comes out as mid grey.
    CairoSurface opaque(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                                   cairo_image_surface_get_width(surface),
                                                   cairo_image_surface_get_height(surface)));
    if (!isUsable(opaque.get())) {
        return false;
    }
    cairo_t* context = cairo_create(opaque.get());
    cairo_set_source_rgb(context, 0, 0, 0);
    cairo_paint(context);
    cairo_set_source_surface(context, surface, 0, 0);
    cairo_paint(context);
    cairo_destroy(context);
    return cairo_surface_write_to_png(opaque.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace engine
