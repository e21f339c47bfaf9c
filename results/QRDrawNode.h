#pragma once

#include <string>

#include "platform/engine/DrawNode.h"
#include "results/QRCodeEncoder.h"

// Draws the QR code symbol of a text (the result link) as filled squares in a square of side
// `size`: finder patterns at the top left, top right and bottom left, no quiet zone, so it
// belongs on a white area. The light modules are drawn before the dark ones. The encoder and
// the module matrix live in the node.
class QRDrawNode : public engine::DrawNode {
public:
    // Null only when the node cannot be set up; a text that cannot be encoded draws nothing.
    static QRDrawNode* create(float size, const std::string& text);
    bool init(float sizeValue, const std::string& textValue);

    // Keeps the text and draws the symbol of all its bytes at level L in the smallest version
    // that holds it. An empty text, or one too long for version 40-L, keeps the current drawing.
    void updateCode(const std::string& textValue);
    // Level 0 L to 3 H; version 0 chooses, 1 to 40 asks for one (a smaller one than needed
    // fails unless autoExtend); mask -1 chooses, 0 to 7 forces one; length 0 takes the bytes up
    // to the first zero byte. On success the fields describe the new symbol; on failure they
    // keep the last one. Draws nothing.
    bool encodeData(int levelValue, int versionValue, bool autoExtend, int mask, const char* source,
                    int length);

    float getSize() const { return size; }
    const std::string& getText() const { return text; }
    int getLevel() const { return level; }
    int getVersion() const { return version; }
    int getMaskPattern() const { return maskPattern; }
    int getModuleCount() const { return moduleCount; }
    const QRCodeEncoder::ModuleMatrix& getModuleData() const { return moduleData; }

private:
    void drawSymbol();
    void drawSquare(float left, float bottom, float right, float top, engine::Color4F fill);

    float size = 0;
    std::string text;
    int level = 0;
    int version = 0;
    int maskPattern = -1;
    int moduleCount = 0;
    QRCodeEncoder::ModuleMatrix moduleData{};
    QRCodeEncoder encoder;
};
