/*
 * Turns a label's font, text and width limit into Pango layouts and measures them. `create` runs
 * `registerAppFonts` once, which loads the app's font files into a fontconfig configuration of
 * their own, records the family name found in each, and builds the font map and context that later
 * layouts share. `createLayout` asks `describe` for the font and `measure` goes through
 * `createLayout`, so measured and drawn text get the same line breaks. The const methods only read
 * what registration stored.
 */
#include "platform/engine/PangoTextLayouter.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>
#include <new>
#include <system_error>

#include "platform/engine/FileUtils.h"

namespace engine {
namespace {

constexpr const char* APP_FONTS_FOLDER = "fonts/";
// What the Android system font names stand for on this machine.
constexpr const char* FALLBACK_FAMILY = "DejaVu Sans";
constexpr std::string_view SANS_SERIF = "sans-serif";
constexpr std::string_view SANS_SERIF_BLACK = "sans-serif-black";

// The match is case-sensitive: "Title.ttf" passes, "Title.TTF" does not.
bool isFontFileName(std::string_view name) {
    return name.ends_with(".ttf") || name.ends_with(".otf") || name.ends_with(".ttc");
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps its heap objects linked by offsets, which the leak checker cannot
// follow, and Pango 1.50 drops a font list of fontconfig's when a font map takes a
// configuration. Leaks reached through our own objects still show: they are allocated
// by GLib, Pango or cairo.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

std::unique_ptr<PangoTextLayouter> PangoTextLayouter::create() {
    std::unique_ptr<PangoTextLayouter> layouter(new (std::nothrow) PangoTextLayouter());
    // A failed registration may leave the object half built; dropping it here runs the destructor,
    // which is why that tests both pointers for null.
    if (!layouter || !layouter->registerAppFonts()) {
        return nullptr;
    }
    return layouter;
}

PangoTextLayouter::~PangoTextLayouter() {
    if (context) {
        g_object_unref(context);
    }
    if (fontMap) {
        g_object_unref(fontMap);
    }
}

bool PangoTextLayouter::registerAppFonts() {
    // This configuration belongs to the caller and is not made the process's current one, so the
    // fonts added below stay private to this layouter.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        return false;
    }
    const std::string folder = FileUtils::getInstance()->getAssetsPath() + APP_FONTS_FOLDER;
    std::error_code error;
    // With an error code given, a missing folder yields an empty range instead of an exception,
    // and setup goes on with the system fonts alone.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string path = entry.path().string();
        if (entry.is_regular_file(error) && isFontFileName(path)) {
            // The result is not checked: a file that fontconfig cannot read is absent from the
            // application set read below, so its name later resolves to the fallback family.
            FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()));
        }
    }
    // The set belongs to the configuration and is not freed here; its strings are copied below.
    FcFontSet* appFonts = FcConfigGetFonts(config, FcSetApplication);
    for (int index = 0; appFonts && index < appFonts->nfont; ++index) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetString(appFonts->fonts[index], FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetString(appFonts->fonts[index], FC_FAMILY, 0, &family) == FcResultMatch) {
            const std::string fullPath(reinterpret_cast<const char*>(file));
            // The key is rebuilt in the form that labels use: a file ".../assets/fonts/Title.ttf"
            // is stored as "fonts/Title.ttf".
            const std::string assetPath =
                APP_FONTS_FOLDER + std::filesystem::path(fullPath).filename().string();
            // A collection file gives one pattern per face, all with the same path; `emplace`
            // keeps the family of the first and ignores the rest.
            appFamilies.emplace(assetPath, reinterpret_cast<const char*>(family));
        }
    }
    // The FreeType kind is asked for because its font map is a fontconfig one, which the cast
    // below requires.
    fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!fontMap) {
        FcConfigDestroy(config);
        return false;
    }
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
    // The font map holds its own reference to the configuration, so this gives up only ours.
    FcConfigDestroy(config);
    context = pango_font_map_create_context(fontMap);
    if (!context) {
        return false;
    }
    // Unhinted metrics and unrounded positions keep a layout the same at every scale.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    return true;
}

// The caller must free the result. An app font registered under the name comes first, then the
// fallback for files that were not registered and for empty or generic names; another name is
// passed on for fontconfig to match.
PangoFontDescription* PangoTextLayouter::describe(const LabelFont& font, float fontSize) const {
    PangoFontDescription* description = pango_font_description_new();
    bool isBold = font.bold;
    // A system font label may name an app font file too.
    if (auto found = appFamilies.find(font.name); found != appFamilies.end()) {
        pango_font_description_set_family(description, found->second.c_str());
    } else if (font.isFontFile || isFontFileName(font.name) || font.name.empty() ||
               font.name.starts_with(SANS_SERIF)) {
        // "sans-serif-black" becomes bold DejaVu Sans, while "sans-serif-light" also lands here
        // but keeps the label's own weight.
        isBold = isBold || font.name == SANS_SERIF_BLACK;
        pango_font_description_set_family(description, FALLBACK_FAMILY);
    } else {
        pango_font_description_set_family(description, font.name.c_str());
    }
    pango_font_description_set_weight(description,
                                      isBold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Font sizes are in the engine's points, which are pixels of the window.
    pango_font_description_set_absolute_size(description,
                                             static_cast<double>(fontSize) * PANGO_SCALE);
    return description;
}

PangoLayoutHandle PangoTextLayouter::createLayout(const LabelFont& font, float fontSize,
                                                  std::string_view text, float maxWidth,
                                                  TextHAlignment alignment) const {
    PangoLayoutHandle layout(pango_layout_new(context));
    PangoFontDescription* description = describe(font, fontSize);
    pango_layout_set_font_description(layout.get(), description);
    // The layout took a copy of the description, so ours can go at once.
    pango_font_description_free(description);
    // Texts come from files and the network; Pango takes valid UTF-8 only.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    // The repaired copy ends in a null byte, so -1 lets Pango find its length; the view itself
    // need not be terminated, which is why its size was passed above.
    pango_layout_set_text(layout.get(), valid, -1);
    g_free(valid);
    // Without a width the layout keeps Pango's default of no wrapping. With one, lines break
    // between words, and inside a word only where it does not fit on a line by itself.
    if (maxWidth > 0) {
        pango_layout_set_width(layout.get(), static_cast<int>(maxWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    switch (alignment) {
        case TextHAlignment::LEFT:
            pango_layout_set_alignment(layout.get(), PANGO_ALIGN_LEFT);
            break;
        case TextHAlignment::CENTER:
            pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
            break;
        case TextHAlignment::RIGHT:
            pango_layout_set_alignment(layout.get(), PANGO_ALIGN_RIGHT);
            break;
    }
    return layout;
}

TextExtent PangoTextLayouter::measure(const LabelFont& font, float fontSize, std::string_view text,
                                      float maxWidth) const {
    // Alignment shifts lines sideways without changing the size of the text, so any value would do
    // here.
    PangoLayoutHandle layout = createLayout(font, fontSize, text, maxWidth, TextHAlignment::LEFT);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    // The logical rectangle includes line height and the advance of spaces, unlike the ink one. A
    // width of 51200 Pango units comes back as 50.
    return {static_cast<float>(logical.width) / PANGO_SCALE,
            static_cast<float>(logical.height) / PANGO_SCALE};
}

}  // namespace engine
