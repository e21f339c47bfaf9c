/*
 * Creates labels from a font file, aligned left and top, with zero dimensions until
 * setTextAreaSize sets others.
 */
#include "platform/engine/ui/Text.h"

#include <string>

namespace engine::ui {

Text* Text::create(std::string_view text, std::string_view fontFile, float fontSize) {
    return createNode<Text>(text, LabelFont{std::string(fontFile), true, false}, fontSize, Size(),
                            TextHAlignment::LEFT, TextVAlignment::TOP);
}

}  // namespace engine::ui
