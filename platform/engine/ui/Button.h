#pragma once

#include <string>

#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/ui/Widget.h"

namespace engine::ui {

// An image that takes touches: its content size is the normal image's, and it shows the
// pressed image while held and the disabled image while disabled.
class Button : public Widget {
public:
    // Null when the normal image is missing. The pressed and disabled images are optional;
    // an empty or missing one leaves the normal image showing in that state.
    static Button* create(const std::string& normalImage, const std::string& pressedImage = {},
                          const std::string& disabledImage = {});
    bool init(const std::string& normalImage, const std::string& pressedImage,
              const std::string& disabledImage);

protected:
    void onStateChanged() override;

private:
    Sprite* imageSprite = nullptr;
    RefPtr<Texture2D> normalTexture;
    RefPtr<Texture2D> pressedTexture;
    RefPtr<Texture2D> disabledTexture;
};

}  // namespace engine::ui
