#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/engine/Texture2D.h"

namespace engine {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;

// Conversions between the engine's straight-alpha RGBA images and cairo's
// premultiplied ARGB surfaces.

// Null when the surface cannot be made.
CairoSurface createSurface(const Texture2D& image);
// An autoreleased texture of an ARGB surface; null when it cannot be made.
Texture2D* createTexture(cairo_surface_t* surface);
// Without alpha, the image is written as if laid over black.
[[nodiscard]] bool writePNG(cairo_surface_t* surface, const std::string& path, bool withAlpha);

}  // namespace engine
