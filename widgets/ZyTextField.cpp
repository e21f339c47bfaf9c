/*
 * A fill, a text field and an invisible button are stacked in one node: the button on top takes
 * the taps and decides whether the keyboard opens, and the field beneath it holds the text. The
 * field reports back through the delegate methods, which run the owner's function objects and
 * return their verdict on each edit. Touches the button does not take reach a listener that
 * records their place and closes the keyboard when they end. The setters use the children
 * unchecked, so init must have succeeded first.
 */
#include "widgets/ZyTextField.h"

#include "native/SoundUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/RefPtr.h"
#include "widgets/ViewParts.h"

namespace {

constexpr const char* TAP_IMAGE = "images/imgs/img_pixel_transparent.png";
constexpr int COLOR_LAYER_Z_ORDER = 0;
// Equal to the fill's order, so init must add the fill first for the text to lie in front of it.
constexpr int TEXT_FIELD_Z_ORDER = 0;
constexpr int TAP_BUTTON_Z_ORDER = 1;
// White at opacity 0: the box shows nothing until a caller gives it a colour.
constexpr engine::Color4B INITIAL_COLOR{255, 255, 255, 0};
// The middle of the text's left edge.
constexpr engine::Vec2 TEXT_ANCHOR{0, 0.5f};

}  // namespace

ZyTextField* ZyTextField::create(engine::Size size, const std::string& placeholder,
                                 const std::string& fontName, float fontSize) {
    return engine::createNode<ZyTextField>(size, placeholder, fontName, fontSize);
}

bool ZyTextField::init(engine::Size boxSize, const std::string& placeholder,
                       const std::string& fontName, float fontSize) {
    if (!Node::init()) {
        return false;
    }
    size = boxSize;
    createdFontSize = fontSize;
    Node::setContentSize(size);
    colorLayer = engine::LayerColor::create(INITIAL_COLOR, size.width, size.height);
    textField = engine::ui::TextField::create(placeholder, fontName, fontSize);
    tapButton = engine::ui::Button::create(TAP_IMAGE);
    if (!colorLayer || !textField || !tapButton) {
        return false;
    }
    addChild(colorLayer, COLOR_LAYER_Z_ORDER);

    textField->setDelegate(this);
    textField->setCursorEnabled(true);
    textField->setOverflow(engine::LabelOverflow::SHRINK);
    textField->setVerticalAlignment(engine::TextVAlignment::CENTER);
    textField->setAnchorPoint(TEXT_ANCHOR);
    addChild(textField, TEXT_FIELD_Z_ORDER);
    setMarginLeft(0);

    stretchOver(tapButton, engine::Rect(engine::Vec2(), size));
    wireTap(tapButton, [this] { tapButtonMain(); });
    addChild(tapButton, TAP_BUTTON_Z_ORDER);
    return true;
}

ZyTextField::~ZyTextField() {
    // The field may outlive the box; it must neither ask it nor keep the keyboard.
    if (textField) {
        // The delegate goes first, so closing the keyboard cannot call back into a box being
        // destroyed. The pointer is still null if init failed early.
        textField->setDelegate(nullptr);
        textField->detachWithIME();
    }
}

void ZyTextField::onEnter() {
    Node::onEnter();
    // A second listener added on re-entry would run the handlers twice for one touch.
    if (isFirstEnter) {
        touchListener = engine::EventListenerTouchOneByOne::create();
        // Claims every touch that nothing in front took, without taking it from others.
        touchListener->setSwallowTouches(false);
        // Without the true result, the moved and ended handlers would not be called for this
        // touch.
        touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            keepTouchLocation(touch);
            return true;
        };
        touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
            keepTouchLocation(touch);
        };
        // No bounds are tested here; a tap on the box spares the keyboard because the button takes
        // it.
        touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
            keepTouchLocation(touch);
            textField->detachWithIME();
        };
        engine::Director::getInstance()
            ->getEventDispatcher()
            ->addEventListenerWithSceneGraphPriority(touchListener, this);
    }
    isFirstEnter = false;
}

bool ZyTextField::onTextFieldAttachWithIME(engine::ui::TextField* /*sender*/) {
    // Runs a copy, so the callback may replace or clear callbackAttach while it is running.
    if (const std::function<void()> callback = callbackAttach) {
        callback();
    }
    return false;
}

bool ZyTextField::onTextFieldDetachWithIME(engine::ui::TextField* /*sender*/) {
    if (const std::function<void()> callback = callbackDetach) {
        callback();
    }
    return false;
}

bool ZyTextField::onTextFieldInsertText(engine::ui::TextField* /*sender*/, const char* text,
                                        size_t length) {
    // Each edit starts again from the created size, even one that the callback then refuses.
    textField->setSystemFontSize(createdFontSize);
    const auto callback = callbackInsertText;
    // With no callback set this yields false, which lets the text in.
    return callback && callback(text, length);
}

bool ZyTextField::onTextFieldDeleteBackward(engine::ui::TextField* /*sender*/, const char* text,
                                            size_t length) {
    textField->setSystemFontSize(createdFontSize);
    const auto callback = callbackDeleteBackward;
    return callback && callback(text, length);
}

void ZyTextField::releaseAll() {
    // The four keyboard callbacks stay set.
    callbackTap = nullptr;
}

void ZyTextField::tapButtonMain() {
    if (!isTouchEnabled) {
        return;
    }
    // The callback may remove this box.
    engine::RefPtr<ZyTextField> keep(this);
    SoundUtils::playClick();
    if (isKeyboardOnTap) {
        // Comes before callbackTap, which runs whether or not the keyboard was requested.
        textField->attachWithIME();
    }
    if (const std::function<void()> callback = callbackTap) {
        callback();
    }
}

void ZyTextField::setColor(engine::Color4B fill) {
    // Colour and opacity are set separately: {255, 0, 0, 128} gives pure red at opacity 128.
    colorLayer->setColor({fill.r, fill.g, fill.b});
    colorLayer->setOpacity(fill.a);
}

void ZyTextField::setAnchorPoint(engine::Vec2 /*point*/) {
    // setMarginLeft positions the field by this anchor; another point would shift the text off its
    // margin.
    textField->setAnchorPoint(TEXT_ANCHOR);
}

void ZyTextField::setHorizontalAlignment(engine::TextHAlignment alignment) {
    textField->setHorizontalAlignment(alignment);
}

void ZyTextField::setVerticalAlignment(engine::TextVAlignment alignment) {
    textField->setVerticalAlignment(alignment);
}

void ZyTextField::setTextColor(engine::Color4B textColor) {
    textField->setTextColor(textColor);
}

void ZyTextField::enableWrap(bool enabled) {
    textField->enableWrap(enabled);
}

void ZyTextField::setMarginLeft(float margin) {
    // The width loses what the position gains, keeping the right edge in place: a 200 by 40 box
    // with margin 10 gives a 190 by 40 field at (10, 20).
    textField->setDimensions(size.width - margin, size.height);
    textField->setPosition(margin, size.height / 2);
}

void ZyTextField::keepTouchLocation(engine::Touch* touch) {
    // Nothing is clipped, so a touch left of or below the box gives negative coordinates.
    lastTouchLocation = convertToNodeSpace(touch->getLocation());
}
