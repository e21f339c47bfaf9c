#pragma once

#include <string_view>

#include "platform/engine/Label.h"

namespace engine::ui {

// A text in a font file, laid out by the label's text layouter. Anchor at its centre.
class Text : public Label {
public:
    static Text* create(std::string_view text, std::string_view fontFile, float fontSize);

    // A zero width lays the text out on its own lines; a zero height lets it take the
    // height it needs, which becomes its content height.
    void setTextAreaSize(Size size) { setDimensions(size.width, size.height); }
};

}  // namespace engine::ui
