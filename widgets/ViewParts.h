#pragma once

#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "widgets/ZyLabel.h"

// Pieces that the row, item and settings views build themselves from.

// The text that snprintf writes for the format and values; empty when the format fails.
[[gnu::format(printf, 1, 2)]] std::string formatText(const char* format, ...);

// Shows the sprite with the whole image at `path`, loaded through the texture cache, or hides
// it when the image does not load. Gives whether it loaded.
bool showImageOrHide(engine::Sprite* sprite, const std::string& path);

// An empty, vertically centred one-line label of the app's font whose text shrinks to fit the
// width of `dimensions` (a zero width lets it take its text's size). A left-aligned label is
// anchored at the middle of its left edge, any other at its centre. Null when it cannot be made.
engine::Label* createLineLabel(ZyLabel::FontType type, float fontSize, engine::Size dimensions,
                               engine::TextHAlignment alignment, engine::Color3B color);
