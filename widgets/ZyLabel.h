#pragma once

#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/Types.h"

// The one maker of the app's texts: the app's font file when the assets have it, else the
// platform's system font of the kind asked for. It has no instances and no state.
class ZyLabel {
public:
    // Without the font file, bold texts use the heavy system font; every other kind, the
    // regular one. With it, every kind uses the file.
    enum FontType : int { FONT_TYPE_BOLD = 0, FONT_TYPE_REGULAR = 1, FONT_TYPE_TITLE = 2 };

    ZyLabel() = delete;

    // The font file's asset path when it exists, else the system font name of the kind.
    static std::string getFontPath(FontType type);
    // A new autoreleased label, not yet added anywhere; null when it cannot be made. Size and
    // box are in points; a zero box fits the text, a zero height grows downwards. A forced
    // system font takes the font path as its name.
    static engine::Label* create(const std::string& text, FontType type, float fontSize,
                                 engine::Size dimensions, engine::TextHAlignment hAlignment,
                                 engine::TextVAlignment vAlignment, bool forceSystemFont = false);
};
