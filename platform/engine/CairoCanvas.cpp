/*
 * Paints the engine's drawing calls into an in-memory cairo image. Shape, image and text calls
 * check their arguments, then set cairo's matrix afresh through setTransform, so none depends on
 * the matrix left by the call before. Clips and stencils nest: `layers` mirrors the saves and
 * groups open on the context, and `stencils` holds the coverage of the stencilled ones. popClip,
 * beginStencilled and endStencilled do nothing unless the layer they expect is on top. startFrame
 * unwinds open layers, clears the image and trims the cache of converted textures.
 */
#include "platform/engine/CairoCanvas.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace engine {
namespace {

// Below this area factor a transform leaves nothing visible, and cairo could not invert it.
constexpr double SMALLEST_DETERMINANT = 1e-12;

// Alpha is left out on purpose: drawImage applies it separately, so a translucent white tint still
// takes the cheaper path without a group.
bool isWhite(Color4F color) {
    return color.r >= 1 && color.g >= 1 && color.b >= 1;
}

// Offset that places content in the spare room of a box. The room may be negative: text 120 wide
// centred in a box of 100 gives -10, so it overhangs both sides equally.
double aligned(double room, TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::LEFT:
            return 0;
        case TextHAlignment::CENTER:
            return room / 2;
        case TextHAlignment::RIGHT:
            return room;
    }
    return 0;
}

double aligned(double room, TextVAlignment alignment) {
    switch (alignment) {
        case TextVAlignment::TOP:
            return 0;
        case TextVAlignment::CENTER:
            return room / 2;
        case TextVAlignment::BOTTOM:
            return room;
    }
    return 0;
}

// Shoelace formula: positive for counter-clockwise points with y up, negative for clockwise. The
// square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1. An empty list gives 0, as the loop with
// the modulo never runs.
double signedArea(const std::vector<Vec2>& points) {
    double area = 0;
    for (size_t index = 0; index < points.size(); ++index) {
        const Vec2& from = points[index];
        const Vec2& to = points[(index + 1) % points.size()];
        area += static_cast<double>(from.x) * to.y - static_cast<double>(to.x) * from.y;
    }
    return area / 2;
}

// Looks at every fourth byte, the alpha of an RGBA pixel. An image without pixel data also counts
// as invisible, so surfaceOf never passes an empty buffer to createSurface.
bool isInvisible(const Texture2D& image) {
    const std::vector<uint8_t>& pixels = image.getPixels();
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
        if (pixels[alpha] != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<CairoCanvas> CairoCanvas::create(int width, int height,
                                                 const PangoTextLayouter& textLayouter) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    std::unique_ptr<CairoCanvas> canvas(new (std::nothrow) CairoCanvas(textLayouter));
    if (!canvas) {
        return nullptr;
    }
    canvas->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // cairo reports failure through an error object rather than a null pointer, so the status has
    // to be asked for.
    if (cairo_surface_status(canvas->surface.get()) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    canvas->context = cairo_create(canvas->surface.get());
    if (cairo_status(canvas->context) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    canvas->width = width;
    canvas->height = height;
    return canvas;
}

CairoCanvas::~CairoCanvas() {
    // The context is null when create gave up before making one.
    if (context) {
        closeLayers();
        cairo_destroy(context);
    }
}

// Unwinds from the innermost layer outward, because cairo's saves and groups share one stack and
// must be undone in reverse order. Group contents are thrown away, not painted. A STENCILLED layer
// also owns a coverage pattern, which is released with it.
void CairoCanvas::closeLayers() {
    while (!layers.empty()) {
        const Layer layer = layers.back();
        layers.pop_back();
        if (layer == Layer::CLIP) {
            cairo_restore(context);
            continue;
        }
        cairo_pattern_destroy(cairo_pop_group(context));
        if (layer == Layer::STENCILLED) {
            cairo_pattern_destroy(stencils.back().coverage);
            stencils.pop_back();
        }
    }
}

void CairoCanvas::startFrame(Color4B background) {
    // An open clip would confine the clearing paint to its area, and an open group would catch it
    // instead of the image.
    closeLayers();
    cairo_identity_matrix(context);
    // SOURCE replaces the old pixels, alpha included; with OVER a translucent background would let
    // the last frame show through.
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    const Color4F fill(background);
    cairo_set_source_rgba(context, fill.r, fill.g, fill.b, fill.a);
    cairo_paint(context);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);
    // The flags still describe the frame just finished: entries not drawn in it go, releasing
    // their texture, and the rest are unmarked to be tested again at the next start.
    std::erase_if(images, [](const auto& entry) { return !entry.second.isUsed; });
    for (auto& [texture, image] : images) {
        image.isUsed = false;
    }
}

Color4B CairoCanvas::getPixel(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) {
        return {};
    }
    // Drawing may still be pending in cairo; the flush brings it into memory before the bytes are
    // read.
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const uint32_t argb = reinterpret_cast<const uint32_t*>(data + row * stride)[column];
    const uint32_t alpha = argb >> 24;
    // Undoes cairo's premultiplied alpha, rounding to nearest. With alpha 128 a stored 64 gives
    // (64 * 255 + 64) / 128 = 128. Alpha 0 holds no colour and would divide by zero.
    auto channel = [alpha](uint32_t value) {
        return static_cast<uint8_t>(alpha == 0 ? 0 : (value * 255 + alpha / 2) / alpha);
    };
    return {channel((argb >> 16) & 0xff), channel((argb >> 8) & 0xff), channel(argb & 0xff),
            static_cast<uint8_t>(alpha)};
}

Texture2D* CairoCanvas::createTexture() const {
    // The namespace is spelled out because this method's own name hides the free function.
    return engine::createTexture(surface.get());
}

bool CairoCanvas::savePNG(const std::string& path) const {
    return writePNG(surface.get(), path, true);
}

bool CairoCanvas::setTransform(const AffineTransform& transform) {
    const double values[] = {transform.a, transform.b,  transform.c,
                             transform.d, transform.tx, transform.ty};
    // A matrix that cannot be inverted puts the cairo context into an error state that sticks and
    // silences all later drawing, so such transforms are turned away before cairo sees them.
    for (double value : values) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    const double determinant = values[0] * values[3] - values[1] * values[2];
    if (std::abs(determinant) < SMALLEST_DETERMINANT) {
        return false;
    }
    // The image's rows run down from the top, so the y axis turns over.
    cairo_matrix_t matrix;
    // Negating b and d and subtracting ty from the height turns y-up into y-down. With height 100
    // and the identity transform, the point (10, 20) lands on column 10, row 80.
    cairo_matrix_init(&matrix, values[0], -values[1], values[2], -values[3], values[4],
                      height - values[5]);
    cairo_set_matrix(context, &matrix);
    return true;
}

void CairoCanvas::tracePolygon(const std::vector<Vec2>& points) {
    cairo_new_path(context);
    for (const Vec2& point : points) {
        cairo_line_to(context, point.x, point.y);
    }
    cairo_close_path(context);
}

void CairoCanvas::fillPolygons(const AffineTransform& transform,
                               const std::vector<std::vector<Vec2>>& polygons, Color4F color) {
    if (color.a <= 0 || !setTransform(transform)) {
        return;
    }
    cairo_new_path(context);
    for (const std::vector<Vec2>& points : polygons) {
        if (points.size() < 3) {
            continue;
        }
        // Each polygon starts a path of its own; joined to the one before, the two would
        // enclose a sliver between them.
        cairo_new_sub_path(context);
        // One winding direction for all, so overlapping polygons add up instead of
        // cancelling out.
        if (signedArea(points) >= 0) {
            // cairo's default rule fills where the winding number is not zero. Two overlapping
            // polygons of the same direction wind to 2 and stay filled; opposite directions would
            // give 0, a hole.
            std::for_each(points.begin(), points.end(),
                          [this](Vec2 point) { cairo_line_to(context, point.x, point.y); });
        } else {
            std::for_each(points.rbegin(), points.rend(),
                          [this](Vec2 point) { cairo_line_to(context, point.x, point.y); });
        }
        cairo_close_path(context);
    }
    cairo_set_source_rgba(context, color.r, color.g, color.b, color.a);
    cairo_fill(context);
}

void CairoCanvas::strokePolygon(const AffineTransform& transform, const std::vector<Vec2>& points,
                                float lineWidth, Color4F color) {
    if (points.size() < 2 || lineWidth <= 0 || color.a <= 0 || !setTransform(transform)) {
        return;
    }
    tracePolygon(points);
    // cairo applies the current matrix to the pen, so the width is in node units and scales with
    // the node.
    cairo_set_line_width(context, lineWidth);
    // Set each time because drawSegment leaves round caps on the shared context.
    cairo_set_line_cap(context, CAIRO_LINE_CAP_BUTT);
    cairo_set_source_rgba(context, color.r, color.g, color.b, color.a);
    cairo_stroke(context);
}

void CairoCanvas::fillCircle(const AffineTransform& transform, Vec2 center, float radius,
                             Color4F color) {
    if (radius <= 0 || color.a <= 0 || !setTransform(transform)) {
        return;
    }
    // Without a fresh path, cairo_arc would join the circle by a line to any current point left
    // behind, such as the one drawText sets.
    cairo_new_path(context);
    cairo_arc(context, center.x, center.y, radius, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(context, color.r, color.g, color.b, color.a);
    cairo_fill(context);
}

void CairoCanvas::drawSegment(const AffineTransform& transform, Vec2 from, Vec2 to, float radius,
                              Color4F color) {
    if (radius <= 0 || color.a <= 0 || !setTransform(transform)) {
        return;
    }
    cairo_new_path(context);
    cairo_move_to(context, from.x, from.y);
    cairo_line_to(context, to.x, to.y);
    // Half the pen lies on each side of the line, so radius 3 needs a width of 6. With round caps,
    // equal end points still draw a dot of that radius.
    cairo_set_line_width(context, 2 * radius);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(context, color.r, color.g, color.b, color.a);
    cairo_stroke(context);
}

// Converts a texture on its first use and then serves it from the cache, marking it as drawn so
// the next startFrame keeps it. The result is owned by the cache and is null for an invisible
// image or a failed conversion; that null is cached too, so the pixels are not scanned again at
// each draw.
cairo_surface_t* CairoCanvas::surfaceOf(const Texture2D& image) {
    auto found = images.find(&image);
    if (found == images.end()) {
        CachedImage entry{RefPtr<Texture2D>(const_cast<Texture2D*>(&image)), nullptr, true};
        // Fully transparent images, such as the tap areas' pixels, cost nothing to draw.
        if (!isInvisible(image)) {
            entry.surface = createSurface(image);
        }
        found = images.emplace(&image, std::move(entry)).first;
    }
    found->second.isUsed = true;
    return found->second.surface.get();
}

void CairoCanvas::drawImage(const AffineTransform& transform, const Texture2D& image,
                            const ImageBox& box, Color4F tint) {
    if (box.size.width <= 0 || box.size.height <= 0 || tint.a <= 0 || !setTransform(transform)) {
        return;
    }
    cairo_surface_t* source = surfaceOf(image);
    if (!source) {
        return;
    }
    const double imageWidth = image.getPixelsWide();
    const double imageHeight = image.getPixelsHigh();
    // From the image's pixels, rows from the top, to the node's content rectangle.
    cairo_translate(context, box.flippedX ? box.size.width : 0, box.flippedY ? 0 : box.size.height);
    cairo_scale(context, (box.flippedX ? -1 : 1) * box.size.width / imageWidth,
                (box.flippedY ? 1 : -1) * box.size.height / imageHeight);
    cairo_save(context);
    cairo_new_path(context);
    cairo_rectangle(context, 0, 0, imageWidth, imageHeight);
    // The padded source has no bounds, so this clip is what limits the paint to the box. The save
    // before it lets the restore at the end lift it again.
    cairo_clip(context);
    auto paintImage = [&](double alpha) {
        cairo_set_source_surface(context, source, 0, 0);
        // Edge pixels stretch outward, so the clip edge stays sharp.
        cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
        cairo_paint_with_alpha(context, alpha);
    };
    if (isWhite(tint)) {
        paintImage(tint.a);
    } else {
        // The tint is worked out in a group, so multiplying touches only this image and not what
        // is already on the canvas. An opaque channel of 0.5 under a tint of 0.5 becomes 0.25.
        cairo_push_group(context);
        paintImage(1);
        cairo_set_operator(context, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_rgb(context, tint.r, tint.g, tint.b);
        cairo_paint(context);
        // Multiplying coloured the transparent pixels too; the image's alpha takes it back.
        cairo_set_operator(context, CAIRO_OPERATOR_DEST_IN);
        paintImage(1);
        // Popping the group also restores the state from before it, so the operator is OVER again
        // for the final paint.
        cairo_pop_group_to_source(context);
        cairo_paint_with_alpha(context, tint.a);
    }
    cairo_restore(context);
}

void CairoCanvas::drawText(const AffineTransform& transform, const TextBox& box) {
    if (box.text.empty() || box.fontSize <= 0 || box.color.a <= 0 || !setTransform(transform)) {
        return;
    }
    PangoLayoutHandle layout =
        textLayouter.createLayout(box.font, box.fontSize, box.text, box.wrapWidth, box.hAlignment);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    // Pango measures in units of 1/PANGO_SCALE; the division brings the extents to the box's
    // units.
    const double textWidth = static_cast<double>(logical.width) / PANGO_SCALE;
    const double textHeight = static_cast<double>(logical.height) / PANGO_SCALE;
    // A wrapping layout aligns its lines across the box already; a whole-line block is
    // placed in the box as one.
    const double x = box.wrapWidth > 0 ? 0
                                       : aligned(box.size.width - textWidth, box.hAlignment) -
                                             static_cast<double>(logical.x) / PANGO_SCALE;
    // Taking off the logical origin puts the visible block, not the layout's origin, at the
    // aligned place. Text 20 high centred in a box of 50 starts 15 below the top.
    const double y = aligned(box.size.height - textHeight, box.vAlignment) -
                     static_cast<double>(logical.y) / PANGO_SCALE;
    // Pango lays out downward from the box's top-left corner.
    cairo_translate(context, 0, box.size.height);
    // setTransform made y point up; this turns it down again so the glyphs stand upright.
    cairo_scale(context, 1, -1);
    cairo_translate(context, x, y);
    cairo_set_source_rgba(context, box.color.r, box.color.g, box.color.b, box.color.a);
    cairo_move_to(context, 0, 0);
    pango_cairo_show_layout(context, layout.get());
}

// The save and the layer entry are made even for an unusable polygon, so the matching popClip
// stays balanced. In that case the empty path clips everything away, and nothing shows until the
// pop.
void CairoCanvas::pushClip(const AffineTransform& transform, const std::vector<Vec2>& polygon) {
    cairo_save(context);
    layers.push_back(Layer::CLIP);
    if (polygon.size() >= 3 && setTransform(transform)) {
        tracePolygon(polygon);
    } else {
        cairo_new_path(context);
    }
    cairo_clip(context);
}

void CairoCanvas::popClip() {
    if (layers.empty() || layers.back() != Layer::CLIP) {
        return;
    }
    layers.pop_back();
    cairo_restore(context);
}

void CairoCanvas::beginStencil() {
    // With the identity matrix the group's pattern lines up with the image pixel for pixel,
    // whatever transform the last node drew with.
    cairo_identity_matrix(context);
    cairo_push_group(context);
    layers.push_back(Layer::STENCIL);
}

void CairoCanvas::beginStencilled(StencilMode mode) {
    if (layers.empty() || layers.back() != Layer::STENCIL) {
        return;
    }
    cairo_identity_matrix(context);
    // The finished stencil becomes a pattern this canvas must destroy, in endStencilled or
    // closeLayers. A second group then collects the content, and the same layer entry changes its
    // kind, so one entry covers one open group throughout.
    stencils.push_back({cairo_pop_group(context), mode});
    cairo_push_group(context);
    layers.back() = Layer::STENCILLED;
}

void CairoCanvas::endStencilled() {
    if (layers.empty() || layers.back() != Layer::STENCILLED) {
        return;
    }
    layers.pop_back();
    const Stencil stencil = stencils.back();
    stencils.pop_back();
    cairo_identity_matrix(context);
    // DEST_IN multiplies the content by the stencil's alpha, DEST_OUT by one minus it: coverage of
    // 0.25 keeps a quarter of the content INSIDE and three quarters OUTSIDE.
    cairo_set_operator(context, stencil.mode == StencilMode::INSIDE ? CAIRO_OPERATOR_DEST_IN
                                                                    : CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source(context, stencil.coverage);
    cairo_paint(context);
    cairo_pattern_destroy(stencil.coverage);
    // Ends the group, which also brings back the operator from before it, so the masked content is
    // laid over what lies below.
    cairo_pop_group_to_source(context);
    cairo_identity_matrix(context);
    cairo_paint(context);
}

}  // namespace engine
