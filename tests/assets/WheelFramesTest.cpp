// Every busy wheel's frames stand out from the ground that its widget draws them on.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Texture2D.h"
#include "tests/support/ImageChecks.h"
#include "tests/support/ScreenFixture.h"

namespace {

// Measures, for each of the twelve frames of four wheels, how far the frame's most opaque pixel
// contrasts with what lies behind it. The ground is plain white, or the middle of a box image
// blended onto white. The pixel is blended onto that ground by its own alpha, and the result is
// compared with the bare ground by luminance ratio.
struct Colour {
    double r, g, b;
};

constexpr Colour WHITE{255, 255, 255};
// The non-text contrast that a mark needs to be seen.
constexpr double LEAST_CONTRAST = 3;
constexpr double BOX_OPACITY = 153.0 / 255;

// `alpha` runs from 0, which leaves the ground, to 1, which gives the paint: black at 0.6 over
// white gives 255 - 255 * 0.6 = 102 per channel.
Colour over(Colour ground, Colour paint, double alpha) {
    return {ground.r + (paint.r - ground.r) * alpha, ground.g + (paint.g - ground.g) * alpha,
            ground.b + (paint.b - ground.b) * alpha};
}

double luminance(Colour colour) {
    const auto linear = [](double channel) {
        const double share = channel / 255;
        return share <= 0.03928 ? share / 12.92 : std::pow((share + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

// The order of the arguments doesn't matter, since the lighter one is divided by the darker: white
// against black gives 1.05 / 0.05 = 21, equal colours give 1.
double contrast(Colour one, Colour other) {
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    return a > b ? a / b : b / a;
}

// The most opaque pixel of an image: the wheel's leading spoke or dot.
struct Pixel {
    Colour colour;
    double alpha;
};
// Expects four bytes per pixel with alpha last, and at least one pixel. Among equal alphas the
// first pixel wins.
Pixel mostOpaquePixel(const engine::Texture2D& image) {
    const std::vector<uint8_t>& pixels = image.getPixels();
    size_t best = 0;
    for (size_t at = 0; at < pixels.size(); at += 4) {
        if (pixels[at + 3] > pixels[best + 3]) {
            best = at;
        }
    }
    return {{double(pixels[best]), double(pixels[best + 1]), double(pixels[best + 2])},
            pixels[best + 3] / 255.0};
}

// A white screen under a box image drawn at the busy boxes' opacity, at the box's middle.
Colour boxOnWhite(const std::string& box) {
    const engine::Texture2D* image = test::loadImage(box);
    if (!image) {
        return WHITE;
    }
    const std::vector<uint8_t>& pixels = image->getPixels();
    // Byte offset of the middle pixel: for 100 x 80 pixels, (40 * 100 + 50) * 4 = 16200.
    const size_t middle =
        (size_t(image->getPixelsHigh() / 2) * image->getPixelsWide() + image->getPixelsWide() / 2) *
        4;
    const Colour colour{double(pixels[middle]), double(pixels[middle + 1]),
                        double(pixels[middle + 2])};
    // The box image's own alpha scales the drawing opacity, so a half-clear pixel covers about 0.3
    // of the white.
    return over(WHITE, colour, BOX_OPACITY * pixels[middle + 3] / 255);
}

class WheelFramesTest : public ScreenFixture {};

TEST_F(WheelFramesTest, EveryFrameStandsOutFromItsGround) {
    struct Case {
        const char* frames;
        const char* box;  // Null for a wheel drawn straight on a white screen or box.
        const char* reason;
    };
    const Case cases[] = {
        {"images/imgs/ZyIndicator/zyindicator", nullptr, "the small wheel on the white screens"},
        {"images/imgs/ZyLoadingIndicator/zyloadingindicatorDark", nullptr,
         "a check tile's wheel, on the dashboard and in the white auto-test popup"},
        {"images/imgs/ZyActivityIndicator/zyactivityindicator",
         "images/imgs/ZyActivityIndicator/zyactivityindicatorBg.png", "the busy box's wheel"},
        {"images/imgs/ZyLoadingIndicator/zyloadingindicator",
         "images/imgs/ZyLoadingIndicator/zyloadingindicatorBg.png", "the loading box's wheel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const Colour ground = c.box ? boxOnWhite(c.box) : WHITE;
        // A box that fails to load would leave a white ground, so the test stops here instead of
        // measuring against it.
        if (c.box) {
            ASSERT_NE(test::loadImage(c.box), nullptr);
        }
        for (int frame = 1; frame <= 12; ++frame) {
            const std::string path =
                std::string(c.frames) + (frame < 10 ? "0" : "") + std::to_string(frame) + ".png";
            const engine::Texture2D* image = test::loadImage(path);
            ASSERT_NE(image, nullptr) << path;
            const Pixel head = mostOpaquePixel(*image);
            // On white, an opaque grey of 148 still passes at about 3.03, while 149 fails at about
            // 2.99. A failure here lets the remaining frames run.
            EXPECT_GE(contrast(over(ground, head.colour, head.alpha), ground), LEAST_CONTRAST)
                << path;
        }
    }
}

}  // namespace
