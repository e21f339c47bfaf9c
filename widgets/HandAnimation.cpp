/*
 * Plays tutorial hints on one shared node: a hand that moves between two points, and rings that
 * mark a touch or a press. Each show call attaches the node to the current screen, stores the
 * caller's callback for its hint set, resets the sprite and runs an action sequence whose last or
 * next-to-last step calls that callback. The sequences carry only the set's index and look the
 * node and callback up when they get there. Hide calls work on an existing node and do nothing
 * without one.
 */
#include "widgets/HandAnimation.h"

#include <array>

#include "core/DesignLayout.h"
#include "platform/engine/Action.h"
#include "platform/engine/FileUtils.h"
#include "widgets/ViewParts.h"

namespace {

constexpr const char* HAND_IMAGE = "images/imgs/HandAnimation/hand.png";
constexpr const char* HAND_2_IMAGE = "images/imgs/HandAnimation/hand2.png";
constexpr const char* HAND_3_IMAGE = "images/imgs/HandAnimation/hand3.png";
constexpr const char* HAND_4_IMAGE = "images/imgs/HandAnimation/hand4.png";
constexpr const char* TOUCH_RING_IMAGE = "images/imgs/HandAnimation/bound.png";
constexpr const char* PRESS_RING_IMAGE = "images/imgs/HandAnimation/bound2.png";

// Hands above rings.
constexpr int HAND_Z_ORDER = 1;
constexpr int RING_Z_ORDER = 0;

constexpr uint8_t TRANSPARENT = 0;
constexpr uint8_t OPAQUE = 255;

// Moving hint, in seconds.
constexpr float HAND_FADE_IN_SECONDS = 0.3f;
constexpr float HAND_PAUSE_SECONDS = 0.05f;
constexpr float REPEAT_PAUSE_SECONDS = 3;
// A fade-out with a delay waits this much longer than the delay asked for.
constexpr float HIDE_EXTRA_DELAY_SECONDS = 1;
constexpr float HAND_FADE_OUT_SECONDS = 0.3f;

// A ring track step: its duration in seconds and the scale (in multiples of the layout scale)
// or the opacity it ends at. A step that ends at a negative value only waits.
struct TrackStep {
    float seconds;
    float value;
};
// For scale tracks only: scaleTrack compares with exactly this value, while opacityTrack converts
// each value to uint8_t, which cannot hold a negative number.
constexpr float WAIT = -1;

// Both touching tracks last 1 second in all, so the ring reaches five times the layout scale just
// as it has faded out.
constexpr std::array TOUCHING_SCALE_TRACK{TrackStep{0.33f, 2}, TrackStep{0.33f, 3},
                                          TrackStep{0.17f, 4}, TrackStep{0.17f, 5}};
// The ring starts from full opacity, which showRing sets right before the tracks, and fades
// through 185, 35 and 15 to 0.
constexpr std::array TOUCHING_OPACITY_TRACK{TrackStep{0.33f, 185}, TrackStep{0.33f, 35},
                                            TrackStep{0.17f, 15}, TrackStep{0.17f, 0}};
// One pulse: up to 1.7, back to 1.3, then 0.1 seconds of rest, 0.4 seconds in all.
constexpr std::array ONE_PRESSING_SCALE_TRACK{TrackStep{0.2f, 1.7f}, TrackStep{0.1f, 1.3f},
                                              TrackStep{0.1f, WAIT}};
// The first step ends at the opacity the ring already has, so it only holds it for the 0.4 seconds
// of the pulse; the fade-out then brings the hint to 0.73 seconds.
constexpr std::array ONE_PRESSING_OPACITY_TRACK{TrackStep{0.4f, 255}, TrackStep{0.33f, 0}};
// Two pulses with a 0.1 second rest between them, the second one larger, 0.7 seconds in all.
constexpr std::array DOUBLE_PRESSING_SCALE_TRACK{TrackStep{0.2f, 1.7f}, TrackStep{0.1f, 1.3f},
                                                 TrackStep{0.1f, WAIT}, TrackStep{0.2f, 2},
                                                 TrackStep{0.1f, 1.6f}};
// Holds full opacity for the 0.7 seconds of both pulses, then fades. A change to the scale track's
// total needs the same change in the first step here.
constexpr std::array DOUBLE_PRESSING_OPACITY_TRACK{TrackStep{0.7f, 255}, TrackStep{0.33f, 0}};

// Turns a table into one action that runs its steps in order. Values are absolute targets and not
// factors on the previous step: at a layout scale of 0.5, a step of 3 ends at 1.5 whatever came
// before.
template <size_t N>
engine::Action* scaleTrack(const std::array<TrackStep, N>& steps, float scale) {
    engine::ActionList actions;
    for (const TrackStep& step : steps) {
        // The cast gives both branches of the conditional a common pointer type, since neither
        // action class converts to the other.
        actions.emplace_back(
            step.value == WAIT
                ? static_cast<engine::Action*>(engine::DelayTime::create(step.seconds))
                : engine::ScaleTo::create(step.seconds, step.value * scale));
    }
    return engine::Sequence::create(actions);
}

template <size_t N>
engine::Action* opacityTrack(const std::array<TrackStep, N>& steps) {
    engine::ActionList actions;
    for (const TrackStep& step : steps) {
        actions.emplace_back(
            engine::FadeTo::create(step.seconds, static_cast<uint8_t>(step.value)));
    }
    return engine::Sequence::create(actions);
}

std::string handImagePath(ENUM_HAND_TYPE type, const std::string& image) {
    switch (type) {
        case HAND_TYPE_HAND_2:
            return HAND_2_IMAGE;
        case HAND_TYPE_HAND_3:
            return HAND_3_IMAGE;
        case HAND_TYPE_HAND_4:
            return HAND_4_IMAGE;
        case HAND_TYPE_IMAGE:
            // Only the caller's own path is looked up; the built-in images are returned unchecked.
            if (engine::FileUtils::getInstance()->isFileExist(image)) {
                return image;
            }
            return HAND_IMAGE;
        // Takes HAND_TYPE_HAND as well as values outside the list.
        default:
            return HAND_IMAGE;
    }
}

}  // namespace

// This and its numbered twin differ only in the hint set, so two hands can move at once, each with
// its own callback.
void HandAnimation::showMoving(engine::Vec2 from, engine::Vec2 to, float duration,
                               const Callback& callback, bool repeat, ENUM_HAND_TYPE type,
                               const std::string& image, float rotationFrom, float rotationTo) {
    showMovingForHand(HAND_INDEX_FIRST, from, to, duration, callback, repeat, type, image,
                      rotationFrom, rotationTo);
}

void HandAnimation::showMoving2(engine::Vec2 from, engine::Vec2 to, float duration,
                                const Callback& callback, bool repeat, ENUM_HAND_TYPE type,
                                const std::string& image, float rotationFrom, float rotationTo) {
    showMovingForHand(HAND_INDEX_SECOND, from, to, duration, callback, repeat, type, image,
                      rotationFrom, rotationTo);
}

void HandAnimation::showMovingForHand(ENUM_HAND_INDEX index, engine::Vec2 from, engine::Vec2 to,
                                      float duration, const Callback& callback, bool repeat,
                                      ENUM_HAND_TYPE type, const std::string& image,
                                      float rotationFrom, float rotationTo) {
    HandAnimation* hands = attachToCurrentScreen();
    if (!hands) {
        return;
    }
    engine::Sprite* hand = hands->handOf(index);
    // Replaces the callback of an earlier move of this hand. That move's sequence is stopped
    // below, so it does not go on to call the new one.
    hands->handCallbackOf(index) = callback;
    hands->setVisible(true);
    hand->setVisible(true);
    // An existing file that is no image falls back as a missing one does.
    if (!hand->setTexture(handImagePath(type, image))) {
        hand->setTexture(HAND_IMAGE);
    }
    // Also cancels a fade-out that hideMoving has left waiting on this hand, which would otherwise
    // blank the new hint.
    hand->stopAllActions();
    hand->setOpacity(TRANSPARENT);

    // With both angles 0 no rotation action is made, and the hand's present angle is left alone.
    const bool isTurning = rotationFrom != 0 || rotationTo != 0;
    engine::Action* jump = engine::Place::create(from);
    engine::Action* move = engine::MoveTo::create(duration, to);
    if (isTurning) {
        // The turn to the starting angle takes no time and goes with the jump, so it happens while
        // the hand is transparent, and every repeat starts from the same angle.
        jump = engine::Spawn::create(jump, engine::RotateTo::create(0, rotationFrom));
        move = engine::Spawn::create(move, engine::RotateTo::create(duration, rotationTo));
    }
    // The opening fade matters from the second round on: the hand ends a move opaque and must
    // vanish before it jumps back to the start. With a duration of 1 second, the callback comes
    // 1.35 seconds into the round, as the hand arrives.
    engine::ActionList steps{
        engine::FadeTo::create(0, TRANSPARENT),
        jump,
        engine::FadeTo::create(HAND_FADE_IN_SECONDS, OPAQUE),
        engine::DelayTime::create(HAND_PAUSE_SECONDS),
        move,
        engine::CallFunc::create([index] { callHandCallback(index); }),
    };
    if (!repeat) {
        // Nothing fades the hand afterwards, so it stays at its end point until a hide call or
        // another show.
        hand->runAction(engine::Sequence::create(steps));
        return;
    }
    // Added after the callback step, so the callback comes on arrival in every round, and the hand
    // then rests at the end point for 3 seconds before the next.
    steps.emplace_back(engine::DelayTime::create(REPEAT_PAUSE_SECONDS));
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
}

void HandAnimation::hideMoving(float delay, ENUM_HAND_TYPE type) {
    hideMovingForHand(HAND_INDEX_FIRST, delay, type);
}

void HandAnimation::hideMoving2(float delay, ENUM_HAND_TYPE type) {
    hideMovingForHand(HAND_INDEX_SECOND, delay, type);
}

void HandAnimation::hideMovingForHand(ENUM_HAND_INDEX index, float delay, ENUM_HAND_TYPE /*type*/) {
    HandAnimation* hands = existing();
    if (!hands) {
        return;
    }
    // A delay of 2 waits 3 seconds, and the hand is gone after 3.3; a delay of 0 starts the fade
    // at once, without the extra second.
    const float wait = delay == 0 ? 0 : delay + HIDE_EXTRA_DELAY_SECONDS;
    // Runs beside the actions already on the hand, so a move under way carries on during the wait.
    // The sprite ends transparent but still marked visible.
    hands->handOf(index)->runAction(
        engine::Sequence::create(engine::DelayTime::create(wait),
                                 engine::FadeTo::create(HAND_FADE_OUT_SECONDS, TRANSPARENT)));
}

// The ring hints all lead to showRing: each kind has a call for the first set, one for the second
// and one that takes the index.
void HandAnimation::showTouching(engine::Vec2 position, const Callback& callback) {
    showRing(HAND_INDEX_FIRST, RingHint::TOUCHING, position, callback);
}

void HandAnimation::showTouching2(engine::Vec2 position, const Callback& callback) {
    showRing(HAND_INDEX_SECOND, RingHint::TOUCHING, position, callback);
}

void HandAnimation::showTouchingForHand(ENUM_HAND_INDEX index, engine::Vec2 position,
                                        const Callback& callback) {
    showRing(index, RingHint::TOUCHING, position, callback);
}

void HandAnimation::showOnePressing(engine::Vec2 position, const Callback& callback) {
    showRing(HAND_INDEX_FIRST, RingHint::ONE_PRESSING, position, callback);
}

void HandAnimation::showOnePressing2(engine::Vec2 position, const Callback& callback) {
    showRing(HAND_INDEX_SECOND, RingHint::ONE_PRESSING, position, callback);
}

void HandAnimation::showOnePressingForHand(ENUM_HAND_INDEX index, engine::Vec2 position,
                                           const Callback& callback) {
    showRing(index, RingHint::ONE_PRESSING, position, callback);
}

void HandAnimation::showDoublePressing(engine::Vec2 position, const Callback& callback) {
    showRing(HAND_INDEX_FIRST, RingHint::DOUBLE_PRESSING, position, callback);
}

void HandAnimation::showDoublePressing2(engine::Vec2 position, const Callback& callback) {
    showRing(HAND_INDEX_SECOND, RingHint::DOUBLE_PRESSING, position, callback);
}

void HandAnimation::showDoublePressingForHand(ENUM_HAND_INDEX index, engine::Vec2 position,
                                              const Callback& callback) {
    showRing(index, RingHint::DOUBLE_PRESSING, position, callback);
}

// Clears both hint sets at once. Stopping the actions also drops their callback steps, so a hint
// cut short here does not report its end. The stored callbacks stay until they are replaced or
// forgotten.
void HandAnimation::hide() {
    HandAnimation* hands = existing();
    if (!hands) {
        return;
    }
    hands->setVisible(false);
    for (engine::Sprite* sprite :
         {hands->firstHand, hands->secondHand, hands->firstTouchRing, hands->secondTouchRing,
          hands->firstPressRing, hands->secondPressRing}) {
        sprite->setVisible(false);
        sprite->stopAllActions();
    }
}

bool HandAnimation::init() {
    if (!Node::init()) {
        return false;
    }
    // Measured once; showRing multiplies its tracks by this stored value, so rings and hands keep
    // the same scale.
    scale = measureDesignLayout().scale;
    firstHand = engine::Sprite::create(HAND_IMAGE);
    secondHand = engine::Sprite::create(HAND_IMAGE);
    firstTouchRing = engine::Sprite::create(TOUCH_RING_IMAGE);
    secondTouchRing = engine::Sprite::create(TOUCH_RING_IMAGE);
    firstPressRing = engine::Sprite::create(PRESS_RING_IMAGE);
    secondPressRing = engine::Sprite::create(PRESS_RING_IMAGE);
    if (!firstHand || !secondHand || !firstTouchRing || !secondTouchRing || !firstPressRing ||
        !secondPressRing) {
        return false;
    }
    for (engine::Sprite* hand : {firstHand, secondHand}) {
        hand->setScale(scale);
        hand->setVisible(false);
        addChild(hand, HAND_Z_ORDER);
    }
    for (engine::Sprite* ring :
         {firstTouchRing, secondTouchRing, firstPressRing, secondPressRing}) {
        ring->setScale(scale);
        ring->setVisible(false);
        addChild(ring, RING_Z_ORDER);
    }
    // Both the node and its sprites start hidden, which is why each show call must make the two
    // visible.
    setVisible(false);
    return true;
}

// Touching has a ring of its own, while one press and double press share the other, so a press
// hint replaces a running press but can play beside a touch. The callback slot is shared by all
// three kinds in a set: the latest show's callback is the one that any of them calls.
void HandAnimation::showRing(ENUM_HAND_INDEX index, RingHint hint, engine::Vec2 position,
                             const Callback& callback) {
    HandAnimation* hands = attachToCurrentScreen();
    if (!hands) {
        return;
    }
    hands->ringCallbackOf(index) = callback;
    const bool isSecond = index == HAND_INDEX_SECOND;
    engine::Sprite* ring = hint == RingHint::TOUCHING
                               ? (isSecond ? hands->secondTouchRing : hands->firstTouchRing)
                               : (isSecond ? hands->secondPressRing : hands->firstPressRing);
    hands->setVisible(true);
    ring->setVisible(true);
    // Without this, an earlier hint on the same ring would go on changing its scale and opacity
    // against the new one.
    ring->stopAllActions();
    if (hint == RingHint::TOUCHING) {
        ring->setOpacity(TRANSPARENT);
    }

    const float s = hands->scale;
    engine::Action* tracks = nullptr;
    switch (hint) {
        case RingHint::TOUCHING:
            tracks = engine::Spawn::create(scaleTrack(TOUCHING_SCALE_TRACK, s),
                                           opacityTrack(TOUCHING_OPACITY_TRACK));
            break;
        case RingHint::ONE_PRESSING:
            tracks = engine::Spawn::create(scaleTrack(ONE_PRESSING_SCALE_TRACK, s),
                                           opacityTrack(ONE_PRESSING_OPACITY_TRACK));
            break;
        case RingHint::DOUBLE_PRESSING:
            tracks = engine::Spawn::create(scaleTrack(DOUBLE_PRESSING_SCALE_TRACK, s),
                                           opacityTrack(DOUBLE_PRESSING_OPACITY_TRACK));
            break;
    }
    // A finished hint leaves its ring transparent and enlarged, so position, opacity and scale are
    // reset before the tracks start. The two tracks run side by side and the step after them waits
    // for the longer one: a single press calls back after 0.73 seconds and a double press after
    // 1.03.
    ring->runAction(
        engine::Sequence::create(engine::Place::create(position), engine::FadeTo::create(0, OPAQUE),
                                 engine::ScaleTo::create(0, s), tracks,
                                 engine::CallFunc::create([index] { callRingCallback(index); })));
}

// Looks the node up at the time of the call, as the sequence holds no pointer to it, and uses
// whatever callback the slot then contains.
void HandAnimation::callHandCallback(ENUM_HAND_INDEX index) {
    // The callback may store another one, or release the singleton.
    if (HandAnimation* hands = existing()) {
        callHolding(hands, hands->handCallbackOf(index));
    }
}

void HandAnimation::callRingCallback(ENUM_HAND_INDEX index) {
    if (HandAnimation* hands = existing()) {
        callHolding(hands, hands->ringCallbackOf(index));
    }
}

// Empties the hand and ring slots of both sets, but stops no action; a sequence still running will
// find its slot empty.
void HandAnimation::forgetCallbacks() {
    firstHandCallback = nullptr;
    secondHandCallback = nullptr;
    firstRingCallback = nullptr;
    secondRingCallback = nullptr;
}

engine::Sprite* HandAnimation::handOf(ENUM_HAND_INDEX index) const {
    return index == HAND_INDEX_SECOND ? secondHand : firstHand;
}

// Returns a reference to the slot itself, so that a show call can assign through it and the end of
// the sequence reads the same place.
HandAnimation::Callback& HandAnimation::handCallbackOf(ENUM_HAND_INDEX index) {
    return index == HAND_INDEX_SECOND ? secondHandCallback : firstHandCallback;
}

// Kept apart from the hand slots, so a ring and a hand of the same set can run together and each
// report its own end.
HandAnimation::Callback& HandAnimation::ringCallbackOf(ENUM_HAND_INDEX index) {
    return index == HAND_INDEX_SECOND ? secondRingCallback : firstRingCallback;
}
