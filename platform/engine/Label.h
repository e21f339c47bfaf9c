#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// What a label does with text that does not fit its dimensions: nothing, or shrink
// its font until the text fits.
enum class LabelOverflow { NONE, SHRINK };

struct TextExtent {
    float width = 0;
    float height = 0;
};

struct LabelFont {
    // A system font name, or an asset path of a font file.
    std::string name;
    bool isFontFile = false;
    bool bold = false;
};

// Measures text. The default one is a fixed metric, so layouts are the same on every
// machine; a renderer installs one that measures as it draws.
class TextLayouter {
public:
    virtual ~TextLayouter() = default;
    // `maxWidth` 0 lays the text out on its own lines without wrapping.
    virtual TextExtent measure(const LabelFont& font, float fontSize, std::string_view text,
                               float maxWidth) const = 0;
};

// Each character advances half the font size (a full size for characters outside
// Latin scripts) and each line takes 1.2 times the font size.
class FixedMetricTextLayouter : public TextLayouter {
public:
    TextExtent measure(const LabelFont& font, float fontSize, std::string_view text,
                       float maxWidth) const override;
};

class Label : public Node {
public:
    // A zero dimension width fits the text; a zero height grows with it.
    static Label* createWithSystemFont(std::string_view text, std::string_view fontName,
                                       float fontSize, Size dimensions = {},
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(std::string_view text, std::string_view fontFile, float fontSize,
                                Size dimensions = {},
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    bool init(std::string_view text, const LabelFont& font, float fontSize, Size dimensions,
              TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(std::string_view value);
    const std::string& getString() const { return text; }
    void setTextColor(Color4B value);
    const Color4B& getTextColor() const { return textColor; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions; }
    void setHorizontalAlignment(TextHAlignment value);
    TextHAlignment getHorizontalAlignment() const { return hAlignment; }
    void setVerticalAlignment(TextVAlignment value);
    TextVAlignment getVerticalAlignment() const { return vAlignment; }
    void setOverflow(LabelOverflow value);
    LabelOverflow getOverflow() const { return overflow; }
    void enableWrap(bool enabled);
    bool isWrapEnabled() const { return wrap; }
    void enableBold();
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize; }
    void setTTFFontSize(float size) { setSystemFontSize(size); }
    // The size the text is drawn at, after shrinking.
    float getRenderingFontSize() const { return renderingFontSize; }
    const LabelFont& getFont() const { return font; }

    static void setTextLayouter(const TextLayouter* layouter);
    static const TextLayouter& getTextLayouter();

    void draw(Canvas& canvas, const AffineTransform& transform, float opacity) override;

private:
    void updateLayout();

    std::string text;
    LabelFont font;
    float fontSize = 12;
    float renderingFontSize = 12;
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    LabelOverflow overflow = LabelOverflow::NONE;
    bool wrap = true;
    Color4B textColor = Color4B::WHITE;
};

}  // namespace engine
