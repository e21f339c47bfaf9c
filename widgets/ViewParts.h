#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Widget.h"
#include "widgets/ZyButton.h"
#include "widgets/ZyLabel.h"

// Pieces that the widgets build themselves from.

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

// The answer buttons that a message box shows: none, the first alone, or both.
enum class AnswerButtons { NONE, FIRST, BOTH };
// Shows the box's answer buttons, both at their own x or the first alone centred across the
// box's width, and hides the rest. The buttons shown sit at the first one's height.
void placeAnswerButtons(AnswerButtons shown, engine::ui::Button* first, float firstX,
                        engine::ui::Button* second, float secondX, float boxWidth);

// Makes sure the singleton box that `instance` holds sits on `parent` at `z`: a box already
// there stays with its state; otherwise the old one is taken off and a new one is added. Nothing
// happens for a null parent.
template <typename Box>
void placeSingleton(engine::RefPtr<Box>& instance, engine::Node* parent, int z) {
    if (!parent || (instance && instance->getParent() == parent)) {
        return;
    }
    if (instance) {
        // Forgotten before it is taken off, so its leaving finds it no longer the singleton.
        const engine::RefPtr<Box> old = std::move(instance);
        old->removeFromParent();
    }
    instance = engine::createNode<Box>();
    if (instance) {
        parent->addChild(instance.get(), z);
    }
}
