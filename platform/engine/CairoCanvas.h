#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/CairoImages.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/PangoTextLayouter.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Texture2D.h"

namespace engine {

// A canvas over an RGBA image of whole pixels, one engine point a pixel. Engine
// coordinates have y up from the bottom-left corner; the image's rows run from the top.
class CairoCanvas : public Canvas {
public:
    // Null when a side is not positive or the image cannot be made. The layouter must
    // outlive the canvas.
    static std::unique_ptr<CairoCanvas> create(int width, int height,
                                               const PangoTextLayouter& textLayouter);
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;
    ~CairoCanvas() override;

    // Fills the image with the colour, ends clips and stencils left open, and forgets the
    // images that the frame before did not draw.
    void startFrame(Color4B background);
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    // Row 0 is the top of the image; transparent outside it.
    Color4B getPixel(int column, int row) const;
    // An autoreleased copy of the image; null when it cannot be made.
    Texture2D* createTexture() const;
    [[nodiscard]] bool savePNG(const std::string& path) const;

    void fillPolygons(const AffineTransform& transform,
                      const std::vector<std::vector<Vec2>>& polygons, Color4F color) override;
    void strokePolygon(const AffineTransform& transform, const std::vector<Vec2>& points,
                       float lineWidth, Color4F color) override;
    void fillCircle(const AffineTransform& transform, Vec2 center, float radius,
                    Color4F color) override;
    void drawSegment(const AffineTransform& transform, Vec2 from, Vec2 to, float radius,
                     Color4F color) override;
    void drawImage(const AffineTransform& transform, const Texture2D& image, const ImageBox& box,
                   Color4F tint) override;
    void drawText(const AffineTransform& transform, const TextBox& box) override;
    void pushClip(const AffineTransform& transform, const std::vector<Vec2>& polygon) override;
    void popClip() override;
    void beginStencil() override;
    void beginStencilled(StencilMode mode) override;
    void endStencilled() override;

private:
    struct CachedImage {
        RefPtr<Texture2D> texture;
        CairoSurface surface;
        bool isUsed = true;
    };
    struct Stencil {
        cairo_pattern_t* coverage = nullptr;
        StencilMode mode = StencilMode::INSIDE;
    };
    enum class Layer { CLIP, STENCIL, STENCILLED };

    explicit CairoCanvas(const PangoTextLayouter& layouter) : textLayouter(layouter) {}
    void closeLayers();
    // False, drawing nothing, when the transform collapses the node to a line or a point.
    bool setTransform(const AffineTransform& transform);
    void tracePolygon(const std::vector<Vec2>& points);
    cairo_surface_t* surfaceOf(const Texture2D& image);

    const PangoTextLayouter& textLayouter;
    int width = 0;
    int height = 0;
    CairoSurface surface;
    cairo_t* context = nullptr;
    // Kept by texture, which the entry holds, so no other texture can take its address.
    std::map<const Texture2D*, CachedImage> images;
    std::vector<Layer> layers;
    std::vector<Stencil> stencils;
};

}  // namespace engine
