#include "results/QRDrawNode.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int LEVEL_L = 0;
constexpr int SMALLEST_VERSION = 0;
constexpr int AUTOMATIC_MASK = -1;
constexpr int ZERO_TERMINATED = 0;

}  // namespace

QRDrawNode* QRDrawNode::create(float size, const std::string& text) {
    return engine::createNode<QRDrawNode>(size, text);
}

bool QRDrawNode::init(float sizeValue, const std::string& textValue) {
    if (!DrawNode::init()) {
        return false;
    }
    size = sizeValue;
    updateCode(textValue);
    return true;
}

// The whole text, zero bytes included: a link cut at its first zero byte would read back as
// another link.
void QRDrawNode::updateCode(const std::string& textValue) {
    text = textValue;
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        return;
    }
    if (encodeData(LEVEL_L, SMALLEST_VERSION, true, AUTOMATIC_MASK, text.data(),
                   static_cast<int>(text.size()))) {
        drawSymbol();
    }
}

bool QRDrawNode::encodeData(int levelValue, int versionValue, bool autoExtend, int mask,
                            const char* source, int length) {
    if (source == nullptr || length < 0) {
        return false;
    }
    const size_t byteCount =
        length == ZERO_TERMINATED ? std::strlen(source) : static_cast<size_t>(length);
    if (!encoder.encode(levelValue, versionValue, autoExtend, mask,
                        {reinterpret_cast<const uint8_t*>(source), byteCount})) {
        return false;
    }
    level = levelValue;
    version = encoder.getVersion();
    maskPattern = encoder.getMask();
    moduleCount = encoder.getModuleCount();
    encoder.copyModules(moduleData);
    return true;
}

// Column i and row j (row 0 at the top) cover x from m i to m (i + 1) and y from m (count - 1 -
// j) to m (count - j), y growing upward. Only the whole part of `size` counts, so a fraction
// leaves a thin strip on the top and right. The light modules come first and the dark ones
// after them, so the renderer fills each colour as one area: dark modules that meet at an edge
// between pixels then leave no light seam.
void QRDrawNode::drawSymbol() {
    clear();
    const float side = std::floor(size) / static_cast<float>(moduleCount);
    const float extent = side * static_cast<float>(moduleCount);
    drawSquare(0, 0, extent, extent, engine::Color4F::WHITE);
    for (const bool isDark : {false, true}) {
        for (int column = 0; column < moduleCount; ++column) {
            const float left = side * static_cast<float>(column);
            const float right = side * static_cast<float>(column + 1);
            for (int row = 0; row < moduleCount; ++row) {
                if ((moduleData[column][row] != 0) != isDark) {
                    continue;
                }
                const float bottom = side * static_cast<float>(moduleCount - 1 - row);
                const float top = side * static_cast<float>(moduleCount - row);
                drawSquare(left, bottom, right, top,
                           isDark ? engine::Color4F::BLACK : engine::Color4F::WHITE);
            }
        }
    }
}

// A filled quadrilateral, drawn as two triangles, with an outline of its own colour and width 0.
void QRDrawNode::drawSquare(float left, float bottom, float right, float top,
                            engine::Color4F fill) {
    const std::array<engine::Vec2, 4> corners{
        {{left, bottom}, {right, bottom}, {right, top}, {left, top}}};
    drawPolygon(corners.data(), static_cast<int>(corners.size()), fill, 0, fill);
}
