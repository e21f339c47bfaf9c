#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Widget.h"
#include "widgets/ZyButton.h"
#include "widgets/ZyLabel.h"

// Pieces that the widgets build themselves from.

// The text that snprintf writes for the format and values; empty when the format fails.
[[gnu::format(printf, 1, 2)]] std::string formatText(const char* format, ...);

// The text of `key` in the current language; the key itself when no table has it.
std::string translate(const std::string& key);

// Shows or hides the node; nothing for a null one, as an optional part leaves it.
void setShown(engine::Node* node, bool isShown);

// Shows the sprite with the whole image at `path`, loaded through the texture cache, or hides
// it when the image does not load. Gives whether it loaded.
bool showImageOrHide(engine::Sprite* sprite, const std::string& path);

// An empty, vertically centred one-line label of the app's font whose text shrinks to fit the
// width of `dimensions` (a zero width lets it take its text's size). A left-aligned label is
// anchored at the middle of its left edge, any other at its centre. Null when it cannot be made.
engine::Label* createLineLabel(ZyLabel::FontType type, float fontSize, engine::Size dimensions,
                               engine::TextHAlignment alignment, engine::Color3B color);

// Scales and places the widget so that its content covers `area` of its parent's space, as a
// transparent pixel button does that keeps the touches there from what lies beneath.
void stretchOver(engine::ui::Widget* widget, engine::Rect area);

// A top-bar tap area, a square of `side` centred at centreX, showing the image at the scale,
// which `picture` receives when given; null when either cannot be made.
ZyButton* createBarButton(const char* image, float centreX, float side, float scale,
                          std::function<void()> onTap, engine::Sprite** picture = nullptr);

// Calls `onTap` for every touch that ends on the widget, in place of its earlier handler.
void wireTap(engine::ui::Widget* widget, std::function<void()> onTap);

// Calls a copy of `callback`, so that it may assign its own slot again, while `owner` is held,
// so that it may also release the node that holds the slot. An empty callback calls nothing.
void callHolding(engine::Ref* owner, const std::function<void()>& callback);

// The parts a modal box stands on, as `addDimmedBox` adds them.
struct DimmedBox {
    engine::LayerColor* dimLayer = nullptr;
    engine::ui::Button* tapOutButton = nullptr;
    engine::Sprite* backgroundSprite = nullptr;
};

// Adds to `owner` a black layer of `dimOpacity` over the visible area above the banner strip,
// a tap-out area of the transparent `tapOutImage` over all of it, which keeps the touches there
// from the screen beneath and takes those on the box too, and the box image at the layout scale
// above both: centred across, and `boxCentreFromTop` design units below the area's top or in
// its middle when that is not given. The box's children sit in its image units. All null, with
// nothing added, when a part cannot be made.
DimmedBox addDimmedBox(engine::Node* owner, const char* tapOutImage, const char* boxImage,
                       uint8_t dimOpacity, std::optional<float> boxCentreFromTop);
