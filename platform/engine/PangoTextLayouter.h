#pragma once

#include <pango/pangocairo.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Label.h"

namespace engine {

struct PangoLayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using PangoLayoutHandle = std::unique_ptr<PangoLayout, PangoLayoutDeleter>;

// Lays text out with Pango in the app's font files (those under the assets folder
// "fonts/") or, for system font names, in DejaVu Sans. Layouts do not depend on the
// transform they are drawn with, so a label measures the same at any scale.
class PangoTextLayouter : public TextLayouter {
public:
    // Registers the font files that the assets folder holds at this call. Null when
    // fontconfig or Pango cannot be set up.
    static std::unique_ptr<PangoTextLayouter> create();
    PangoTextLayouter(const PangoTextLayouter&) = delete;
    PangoTextLayouter& operator=(const PangoTextLayouter&) = delete;
    ~PangoTextLayouter() override;

    TextExtent measure(const LabelFont& font, float fontSize, std::string_view text,
                       float maxWidth) const override;
    // The layout that `measure` measures, in Pango's coordinates (y down, origin at the
    // top-left corner of the text). `maxWidth` 0 keeps each line whole.
    PangoLayoutHandle createLayout(const LabelFont& font, float fontSize, std::string_view text,
                                   float maxWidth, TextHAlignment alignment) const;

private:
    PangoTextLayouter() = default;
    bool registerAppFonts();
    PangoFontDescription* describe(const LabelFont& font, float fontSize) const;

    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    // Font family by the asset path of its file.
    std::map<std::string, std::string, std::less<>> appFamilies;
};

}  // namespace engine
