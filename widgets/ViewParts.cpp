#include "widgets/ViewParts.h"

#include <cstdarg>
#include <cstdio>

#include "platform/engine/Director.h"
#include "platform/engine/TextureCache.h"

std::string formatText(const char* format, ...) {
    va_list values;
    va_start(values, format);
    va_list measured;
    va_copy(measured, values);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);
    std::string text;
    if (length > 0) {
        // The string's own terminator slot takes the NUL that vsnprintf writes.
        text.resize(static_cast<size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, format, values);
    }
    va_end(values);
    return text;
}

bool showImageOrHide(engine::Sprite* sprite, const std::string& path) {
    engine::Texture2D* image = engine::Director::getInstance()->getTextureCache()->addImage(path);
    if (image) {
        sprite->setTexture(image);
    }
    sprite->setVisible(image != nullptr);
    return image != nullptr;
}

engine::Label* createLineLabel(ZyLabel::FontType type, float fontSize, engine::Size dimensions,
                               engine::TextHAlignment alignment, engine::Color3B color) {
    engine::Label* label =
        ZyLabel::create("", type, fontSize, dimensions, alignment, engine::TextVAlignment::CENTER);
    if (!label) {
        return nullptr;
    }
    label->setAnchorPoint(alignment == engine::TextHAlignment::LEFT ? engine::Vec2(0, 0.5f)
                                                                    : engine::Vec2(0.5f, 0.5f));
    label->setTextColor({color, 255});
    label->setOverflow(engine::LabelOverflow::SHRINK);
    label->enableWrap(false);
    return label;
}
