/*
 * Lays out and draws text nodes. Setters that can change the text's extent store their value and
 * call `updateLayout`, which measures through the current layouter, shrinks the font if asked and
 * sets the node's content size. Alignment and text colour are read in `draw` alone, so their
 * setters skip the layout. `draw` measures nothing: it relies on the font size and content size
 * the last layout left behind.
 */
#include "platform/engine/Label.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Canvas.h"

namespace engine {
namespace {

constexpr float LINE_HEIGHT_FACTOR = 1.2f;
// Shrinking stops here, so text that can never fit still draws.
constexpr float SMALLEST_FONT_SIZE = 1.0f;

// Not owned here, so an installed layouter has to outlive its use. Null selects the fixed metric.
const TextLayouter* currentLayouter = nullptr;

// Advance of one UTF-8 character, in font sizes.
float advanceOf(unsigned char leadByte) { return leadByte >= 0xE0 ? 1.0f : 0.5f; }

// Bytes of the form 10xxxxxx are skipped while measuring, so a multi-byte character advances once,
// at its lead byte.
bool isContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

TextExtent FixedMetricTextLayouter::measure(const LabelFont&, float fontSize,
                                            std::string_view text, float maxWidth) const {
    float widest = 0;
    int lineCount = 0;
    size_t lineStart = 0;
    // `<=` lets an empty text, or the empty piece after a final newline, count as a line: "" is
    // one line high and "a\n" is two.
    while (lineStart <= text.size()) {
        // `find` returns the largest `size_t` when no newline is left, so `min` turns that into
        // the end of the text.
        const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // Words wrap at spaces; a word longer than the line breaks where it must.
        float lineWidth = 0;
        float wordWidth = 0;
        int wrappedLines = 1;
        // Runs one step past the end with a pretend space, so the last word is added to the line
        // by the same branch as the others.
        for (size_t index = 0; index <= line.size(); ++index) {
            const bool atEnd = index == line.size();
            const auto byte = atEnd ? ' ' : static_cast<unsigned char>(line[index]);
            if (!atEnd && isContinuationByte(byte)) {
                continue;
            }
            const float advance = advanceOf(byte) * fontSize;
            if (byte == ' ') {
                // With font size 10 and `maxWidth` 20, "ab cd" reaches a line width of 15 (word
                // plus space). Adding "cd" would make 25, so 15 is recorded and "cd" starts line
                // two. Requiring `lineWidth > 0` avoids an empty line before the first word.
                if (maxWidth > 0 && lineWidth > 0 && lineWidth + wordWidth > maxWidth) {
                    widest = std::max(widest, lineWidth);
                    ++wrappedLines;
                    lineWidth = 0;
                }
                lineWidth += wordWidth;
                wordWidth = 0;
                if (!atEnd) {
                    lineWidth += advance;
                }
                continue;
            }
            // With font size 10 and `maxWidth` 12, "abc" breaks before "c", as 10 + 5 exceeds 12:
            // two lines, 10 wide. Requiring `wordWidth > 0` keeps a single character wider than
            // the line from breaking before itself.
            if (maxWidth > 0 && wordWidth + advance > maxWidth && wordWidth > 0 && lineWidth == 0) {
                widest = std::max(widest, wordWidth);
                ++wrappedLines;
                wordWidth = 0;
            }
            wordWidth += advance;
        }
        widest = std::max(widest, lineWidth);
        lineCount += wrappedLines;
        if (lineEnd == text.size()) {
            break;
        }
        lineStart = lineEnd + 1;
    }
    return {widest, static_cast<float>(lineCount) * fontSize * LINE_HEIGHT_FACTOR};
}

void Label::setTextLayouter(const TextLayouter* layouter) { currentLayouter = layouter; }

const TextLayouter& Label::getTextLayouter() {
    static const FixedMetricTextLayouter fixedMetric;
    return currentLayouter ? *currentLayouter : fixedMetric;
}

Label* Label::createWithSystemFont(std::string_view text, std::string_view fontName,
                                   float fontSize, Size dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    return createNode<Label>(text, LabelFont{std::string(fontName), false, false}, fontSize,
                             dimensions, hAlignment, vAlignment);
}

Label* Label::createWithTTF(std::string_view text, std::string_view fontFile, float fontSize,
                            Size dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    return createNode<Label>(text, LabelFont{std::string(fontFile), true, false}, fontSize,
                             dimensions, hAlignment, vAlignment);
}

// Measures once, after the fields are set, because the layout reads text, font, size and
// dimensions together.
bool Label::init(std::string_view textValue, const LabelFont& fontValue, float size,
                 Size dimensionsValue, TextHAlignment horizontal, TextVAlignment vertical) {
    setAnchorPoint({0.5f, 0.5f});
    text = textValue;
    font = fontValue;
    fontSize = size;
    dimensions = dimensionsValue;
    hAlignment = horizontal;
    vAlignment = vertical;
    updateLayout();
    return true;
}

void Label::setString(std::string_view value) {
    text = value;
    updateLayout();
}

void Label::setTextColor(Color4B value) { textColor = value; }

void Label::setDimensions(float width, float height) {
    dimensions = {width, height};
    updateLayout();
}

void Label::setHorizontalAlignment(TextHAlignment value) { hAlignment = value; }

void Label::setVerticalAlignment(TextVAlignment value) { vAlignment = value; }

void Label::setOverflow(LabelOverflow value) {
    overflow = value;
    updateLayout();
}

void Label::enableWrap(bool enabled) {
    wrap = enabled;
    updateLayout();
}

void Label::enableBold() {
    font.bold = true;
    updateLayout();
}

void Label::setSystemFontSize(float size) {
    fontSize = size;
    updateLayout();
}

// Starts again from `fontSize` each time, so shrinking does not accumulate and a shorter text can
// grow back.
void Label::updateLayout() {
    const TextLayouter& layouter = getTextLayouter();
    const float wrapWidth = wrap ? dimensions.width : 0;
    renderingFontSize = fontSize;
    TextExtent extent = layouter.measure(font, renderingFontSize, text, wrapWidth);
    // With width 100, no wrapping and the fixed metric, ten Latin characters at size 24 measure
    // 120. The size drops by 1 per pass until 20 gives exactly 100; `fontSize` stays 24. A height
    // of 0 or less sets no limit.
    if (overflow == LabelOverflow::SHRINK && dimensions.width > 0) {
        auto fits = [&](const TextExtent& candidate) {
            return candidate.width <= dimensions.width &&
                   (dimensions.height <= 0 || candidate.height <= dimensions.height);
        };
        while (!fits(extent) && renderingFontSize > SMALLEST_FONT_SIZE) {
            renderingFontSize = std::max(SMALLEST_FONT_SIZE, renderingFontSize - 1);
            extent = layouter.measure(font, renderingFontSize, text, wrapWidth);
        }
    }
    // Each axis is decided separately: a positive dimension wins over the measured extent.
    setContentSize({dimensions.width > 0 ? dimensions.width : extent.width,
                    dimensions.height > 0 ? dimensions.height : extent.height});
}

void Label::draw(Canvas& canvas, const AffineTransform& transform, float displayedOpacity) {
    // The node's colour tints the text colour, as a sprite's tints its image.
    const Color3B tint = getColor();
    // Two channels of up to 255 are multiplied, hence the division by 255 * 255: 255 tinted by 128
    // gives about 0.5. The node's own opacity is already inside `displayedOpacity`.
    const Color4F drawnColor(static_cast<float>(textColor.r * tint.r) / (255 * 255),
                             static_cast<float>(textColor.g * tint.g) / (255 * 255),
                             static_cast<float>(textColor.b * tint.b) / (255 * 255),
                             static_cast<float>(textColor.a) / 255 * displayedOpacity);
    canvas.drawText(transform, {text, font, renderingFontSize, getContentSize(),
                                wrap ? dimensions.width : 0, hAlignment, vAlignment, drawnColor});
}

}  // namespace engine
