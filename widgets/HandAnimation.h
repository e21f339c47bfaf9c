#pragma once

#include <functional>
#include <string>

#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "widgets/ENUM_HAND_INDEX.h"
#include "widgets/ENUM_HAND_TYPE.h"
#include "widgets/ScreenOverlay.h"

// The touch hints of the check screens: a hand that glides from one point to another, a ring
// that expands where the screen is to be touched and a ring that pulses over a key to press,
// in two independent sets. It is a singleton on the current screen, attached there by every
// show call (see ScreenOverlay). Positions are points in the screen's coordinates, durations
// seconds, rotations degrees. Main thread only.
class HandAnimation : public ScreenOverlay<HandAnimation> {
public:
    using Callback = std::function<void()>;

    // The hand fades in at `from`, waits 0.05 s, moves to `to` in `duration` and then calls
    // back, 0.35 s plus `duration` after the call; a repeating hint starts over 3 s after
    // each callback. Rotations of 0 and 0 keep the hand's current rotation.
    static void showMoving(engine::Vec2 from, engine::Vec2 to, float duration,
                           const Callback& callback, bool repeat,
                           ENUM_HAND_TYPE type = HAND_TYPE_HAND, const std::string& image = {},
                           float rotationFrom = 0, float rotationTo = 0);
    static void showMoving2(engine::Vec2 from, engine::Vec2 to, float duration,
                            const Callback& callback, bool repeat,
                            ENUM_HAND_TYPE type = HAND_TYPE_HAND, const std::string& image = {},
                            float rotationFrom = 0, float rotationTo = 0);
    static void showMovingForHand(ENUM_HAND_INDEX index, engine::Vec2 from, engine::Vec2 to,
                                  float duration, const Callback& callback, bool repeat,
                                  ENUM_HAND_TYPE type = HAND_TYPE_HAND,
                                  const std::string& image = {}, float rotationFrom = 0,
                                  float rotationTo = 0);
    // Fades the hand out over 0.3 s, at once for a delay of 0, else after `delay` + 1 s,
    // beside what the hand runs. The type has no effect.
    static void hideMoving(float delay, ENUM_HAND_TYPE type = HAND_TYPE_HAND);
    static void hideMoving2(float delay, ENUM_HAND_TYPE type = HAND_TYPE_HAND);
    static void hideMovingForHand(ENUM_HAND_INDEX index, float delay,
                                  ENUM_HAND_TYPE type = HAND_TYPE_HAND);

    // Ring hints: an expanding ring (1.0 s), one press pulse (0.73 s) or a double press pulse
    // (1.03 s), each calling back at its end. The touch and press rings of one set share
    // one callback slot.
    static void showTouching(engine::Vec2 position, const Callback& callback);
    static void showTouching2(engine::Vec2 position, const Callback& callback);
    static void showTouchingForHand(ENUM_HAND_INDEX index, engine::Vec2 position,
                                    const Callback& callback);
    static void showOnePressing(engine::Vec2 position, const Callback& callback);
    static void showOnePressing2(engine::Vec2 position, const Callback& callback);
    static void showOnePressingForHand(ENUM_HAND_INDEX index, engine::Vec2 position,
                                       const Callback& callback);
    static void showDoublePressing(engine::Vec2 position, const Callback& callback);
    static void showDoublePressing2(engine::Vec2 position, const Callback& callback);
    static void showDoublePressingForHand(ENUM_HAND_INDEX index, engine::Vec2 position,
                                          const Callback& callback);

    // Hides every hint and stops every animation; the callbacks stay stored.
    static void hide();

    bool init() override;

protected:
    void forgetCallbacks() override;

private:
    enum class RingHint { TOUCHING, ONE_PRESSING, DOUBLE_PRESSING };

    static void showRing(ENUM_HAND_INDEX index, RingHint hint, engine::Vec2 position,
                         const Callback& callback);
    // Calls what the current singleton's slot holds when the step runs.
    static void callHandCallback(ENUM_HAND_INDEX index);
    static void callRingCallback(ENUM_HAND_INDEX index);

    engine::Sprite* handOf(ENUM_HAND_INDEX index) const;
    Callback& handCallbackOf(ENUM_HAND_INDEX index);
    Callback& ringCallbackOf(ENUM_HAND_INDEX index);

    float scale = 1;
    Callback firstHandCallback;
    Callback secondHandCallback;
    Callback firstRingCallback;
    Callback secondRingCallback;
    engine::Sprite* firstHand = nullptr;
    engine::Sprite* secondHand = nullptr;
    engine::Sprite* firstTouchRing = nullptr;
    engine::Sprite* secondTouchRing = nullptr;
    engine::Sprite* firstPressRing = nullptr;
    engine::Sprite* secondPressRing = nullptr;
};
