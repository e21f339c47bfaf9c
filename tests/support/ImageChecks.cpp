/*
 * Loads pictures through the director's texture cache and checks their alpha bytes, stopping at
 * the first pixel that isn't clear.
 */
#include "tests/support/ImageChecks.h"

#include <cstdint>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/TextureCache.h"

namespace test {

engine::Texture2D* loadImage(const std::string& path) {
    return engine::Director::getInstance()->getTextureCache()->addImage(path);
}

testing::AssertionResult isFullyTransparent(const std::string& path) {
    const engine::Texture2D* texture = loadImage(path);
    if (!texture) {
        return testing::AssertionFailure() << "no image at " << path;
    }
    const std::vector<uint8_t>& pixels = texture->getPixels();
    // Alpha is the last of four bytes, at 3, 7, 11; byte 7 is reported as pixel 7 / 4 = 1.
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
        if (pixels[alpha] != 0) {
            return testing::AssertionFailure()
                   << "pixel " << alpha / 4 << " has alpha " << int{pixels[alpha]};
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace test
