/*
 * Draws labels with real fonts through the scene renderer and checks the pixels they leave against
 * the sizes and boxes the labels claim. Each drawing test shows one label alone in the middle of a
 * black window, scans the frame for bright pixels and works with the rectangle around them. That
 * rectangle shows whether text was drawn, whether it fits, how it is aligned and where to look for
 * its colour. Font choice is checked without drawing, by comparing label widths.
 */
#include "platform/engine/PangoTextLayouter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "tests/platform/engine/render/RenderFixture.h"

namespace engine {
namespace {

// The path is relative to the assets folder. The fixture puts a copy of the serif font there, so a
// label that uses this file must be as wide as one in DejaVu Serif.
constexpr const char* APP_FONT = "fonts/app.ttf";
// A font of Debian's fonts-dejavu-core that differs from the fallback, DejaVu Sans.
constexpr const char* SERIF_FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
// A channel above this counts as ink of the text.
constexpr int INK_THRESHOLD = 64;

// The pixels of the frame that hold ink, as a rectangle in engine coordinates.
struct Ink {
    // Left and bottom are the first pixels with ink, right and top lie one past the last. Ink in
    // column 5 alone gives left 5 and right 6, so right minus left is the width in pixels.
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    bool isEmpty = true;
};

class PangoTextLayouterTest : public RenderFixture {
protected:
    void addAssets() override {
        std::filesystem::copy_file(SERIF_FONT_FILE, folder / "assets" / APP_FONT);
    }

    // Shows the label alone, centred, and returns where it left ink.
    Ink showAlone(Label* label) {
        // With the label centred on the window's middle, a label of 48 x 40 covers x 8 to 56 and y
        // 12 to 52, the box that the alignment test expects.
        label->setPosition(WINDOW_SIDE / 2, WINDOW_SIDE / 2);
        Scene* scene = Scene::create();
        scene->addChild(label);
        show(scene);
        Ink ink;
        for (int y = 0; y < WINDOW_SIDE; ++y) {
            for (int x = 0; x < WINDOW_SIDE; ++x) {
                const Color4B pixel = pixelAt({static_cast<float>(x), static_cast<float>(y)});
                // The brightest channel decides, so coloured text counts as well as white text.
                // The black background and the faintest antialiased edges stay out.
                if (std::max({pixel.r, pixel.g, pixel.b}) <= INK_THRESHOLD) {
                    continue;
                }
                // The first pixel found sets all four sides. Starting from the zeros of an empty
                // rectangle, left and bottom could not rise above 0.
                if (ink.isEmpty) {
                    ink = {x, y, x + 1, y + 1, false};
                }
                ink.left = std::min(ink.left, x);
                ink.bottom = std::min(ink.bottom, y);
                ink.right = std::max(ink.right, x + 1);
                ink.top = std::max(ink.top, y + 1);
            }
        }
        return ink;
    }

    // A frame without ink counts as not inside, so asserting true also proves that something was
    // drawn.
    static bool isInside(const Ink& ink, const Rect& box) {
        // Antialiasing may touch the pixel next to the box.
        constexpr float SLACK = 1;
        return !ink.isEmpty && ink.left >= box.getMinX() - SLACK &&
               ink.right <= box.getMaxX() + SLACK && ink.bottom >= box.getMinY() - SLACK &&
               ink.top <= box.getMaxY() + SLACK;
    }
};

TEST_F(PangoTextLayouterTest, LabelsMeasureTheTextTheyDraw) {
    // The mix of narrow and wide letters tells real glyph widths from the fixed metric, by which
    // "iiii" would measure 28 at this size and "WWW" only 21.
    const char* texts[] = {"Hello", "iiii", "Two\nlines", "WWW"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Label* label = Label::createWithSystemFont(text, "sans-serif", 14);
        const Size size = label->getContentSize();
        const Ink ink = showAlone(label);
        ASSERT_TRUE(isInside(ink, label->getBoundingBox()));
        // The ink spans the measured width, less the glyphs' side bearings.
        EXPECT_GE(static_cast<float>(ink.right - ink.left), size.width - 4);
    }
}

TEST_F(PangoTextLayouterTest, WrappedAndShrunkTextFitsItsBox) {
    constexpr float BOX_WIDTH = 56;
    constexpr float BOX_HEIGHT = 30;
    constexpr float FONT_SIZE = 20;
    const char* text = "Words wrap and shrink";
    struct Case {
        const char* reason;
        LabelOverflow overflow;
        bool isInsideBox;
    };
    const Case cases[] = {
        {"shrinking keeps the wrapped lines inside the box", LabelOverflow::SHRINK, true},
        {"without shrinking the lines run out of the box", LabelOverflow::NONE, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        // A reset director needs the renderer attached and the window size set again, in the order
        // the fixture's SetUp uses.
        director->reset();
        renderer->attach();
        director->setWindowSize({WINDOW_SIDE, WINDOW_SIDE});
        Label* label =
            Label::createWithSystemFont(text, "sans-serif", FONT_SIZE, {BOX_WIDTH, BOX_HEIGHT},
                                        TextHAlignment::CENTER, TextVAlignment::TOP);
        // Set before the label is shown, so that the frame is already drawn at the shrunk size.
        label->setOverflow(testCase.overflow);
        const Ink ink = showAlone(label);
        EXPECT_EQ(isInside(ink, label->getBoundingBox()), testCase.isInsideBox);
        if (testCase.overflow == LabelOverflow::SHRINK) {
            const float size = label->getRenderingFontSize();
            EXPECT_LT(size, FONT_SIZE);
            // At the shrunk size the text still needs more than one line.
            const TextExtent oneLine =
                Label::getTextLayouter().measure(label->getFont(), size, text, 0);
            // The measurement above was given a width limit of 0, which asks for no wrapping, so
            // this is the length of the whole text on a single line.
            EXPECT_GT(oneLine.width, BOX_WIDTH);
        }
    }
}

TEST_F(PangoTextLayouterTest, AlignsTheTextInItsBox) {
    // Its middle is (32, 32), the window's centre, where showAlone puts the label.
    constexpr Rect BOX{8, 12, 48, 40};
    // Side bearings keep ink a point or so from the box's sides; the line's ascent above
    // the letters and its descent below them keep it a few points from the top and bottom.
    constexpr float SIDE_SLACK = 2;
    constexpr float LINE_SLACK = 5;
    struct Case {
        const char* reason;
        TextHAlignment horizontal;
        TextVAlignment vertical;
        // The last two cases turn wrapping off, since alignment has to work in the box's width on
        // that path too.
        bool isWrapped;
    };
    const Case cases[] = {
        {"left and top", TextHAlignment::LEFT, TextVAlignment::TOP, true},
        {"centre and centre", TextHAlignment::CENTER, TextVAlignment::CENTER, true},
        {"right and bottom", TextHAlignment::RIGHT, TextVAlignment::BOTTOM, true},
        {"centre on one line, as titles are", TextHAlignment::CENTER, TextVAlignment::CENTER,
         false},
        {"right on one line", TextHAlignment::RIGHT, TextVAlignment::TOP, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        director->reset();
        renderer->attach();
        director->setWindowSize({WINDOW_SIDE, WINDOW_SIDE});
        Label* label = Label::createWithSystemFont("ab", "sans-serif", 12, BOX.size,
                                                   testCase.horizontal, testCase.vertical);
        label->enableWrap(testCase.isWrapped);
        const Ink ink = showAlone(label);
        // Compared with the expected box rather than the label's own, so a label of the wrong size
        // or in the wrong place fails as well.
        ASSERT_TRUE(isInside(ink, BOX));
        switch (testCase.horizontal) {
            case TextHAlignment::LEFT:
                EXPECT_NEAR(ink.left, BOX.getMinX(), SIDE_SLACK);
                break;
            case TextHAlignment::CENTER:
                // The middle of the ink is compared with the middle of the box: ink from 25 to 39
                // gives 32. Ink edges on their own would depend on the letters' widths.
                EXPECT_NEAR((ink.left + ink.right) / 2.0f, BOX.getMidX(), SIDE_SLACK);
                break;
            case TextHAlignment::RIGHT:
                EXPECT_NEAR(ink.right, BOX.getMaxX(), SIDE_SLACK);
                break;
        }
        switch (testCase.vertical) {
            case TextVAlignment::TOP:
                EXPECT_NEAR(ink.top, BOX.getMaxY(), LINE_SLACK);
                break;
            case TextVAlignment::CENTER:
                EXPECT_NEAR((ink.bottom + ink.top) / 2.0f, BOX.getMidY(), LINE_SLACK);
                break;
            case TextVAlignment::BOTTOM:
                EXPECT_NEAR(ink.bottom, BOX.getMinY(), LINE_SLACK);
                break;
        }
    }
}

TEST_F(PangoTextLayouterTest, DrawsInTheTextColour) {
    // Blue is the largest channel. Over black a pixel's blue grows with its coverage, so the
    // highest blue marks the pixel that the text covers most: half coverage gives about 123, full
    // coverage 246.
    constexpr Color4B LINK_BLUE{40, 63, 246, 255};
    Label* label = Label::createWithSystemFont("Link", "sans-serif", 30);
    label->setTextColor(LINK_BLUE);
    const Ink ink = showAlone(label);
    ASSERT_FALSE(ink.isEmpty);
    // The most covered pixel shows the colour itself.
    Color4B strongest;
    // Right and top are one past the last ink pixel, hence the strict bounds.
    for (int y = ink.bottom; y < ink.top; ++y) {
        for (int x = ink.left; x < ink.right; ++x) {
            const Color4B pixel = pixelAt({static_cast<float>(x), static_cast<float>(y)});
            if (pixel.b > strongest.b) {
                strongest = pixel;
            }
        }
    }
    EXPECT_TRUE(isNear(strongest, LINK_BLUE, 2));
}

TEST_F(PangoTextLayouterTest, UsesTheAppFontFileAndFallsBackForMissingOnes) {
    const char* text = "Handgloves";
    auto widthOf = [text](Label* label) { return label->getContentSize().width; };
    const float serif = widthOf(Label::createWithSystemFont(text, "DejaVu Serif", 30));
    const float sans = widthOf(Label::createWithSystemFont(text, "DejaVu Sans", 30));
    // The widths tell the two fonts apart only if they differ, so the cases below mean nothing
    // without this.
    ASSERT_NE(serif, sans);
    struct Case {
        const char* reason;
        Label* label;
        float expectedWidth;
    };
    // All the labels share the text and the size, so the font alone decides the width. Neither way
    // of naming a missing or generic font may fail: both end at the width of DejaVu Sans.
    const Case cases[] = {
        {"a font file label uses the app's file", Label::createWithTTF(text, APP_FONT, 30), serif},
        {"a system font label naming the file uses it too",
         Label::createWithSystemFont(text, APP_FONT, 30), serif},
        {"a missing font file falls back to the system font",
         Label::createWithTTF(text, "fonts/missing.ttf", 30), sans},
        {"the Android system font names stand for the fallback",
         Label::createWithSystemFont(text, "sans-serif", 30), sans},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.reason);
        EXPECT_FLOAT_EQ(widthOf(testCase.label), testCase.expectedWidth);
    }
}

}  // namespace
}  // namespace engine
