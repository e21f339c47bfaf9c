/*
 * Runs the guide-hand hints through their static calls on a stepped clock and checks when
 * callbacks come and where, how large and how opaque the sprites are. The timing tests restart the
 * clock, show a hint with a recording callback and step past the expected moment, so recorded
 * times count from the latest restart. The class does not hand out its sprites: the fixture finds
 * the singleton among the screen's children and picks sprites by image path and set. Later tests
 * cover the singleton's life, which is bound to the screen it was attached to.
 */
#include "widgets/HandAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/RefPtr.h"
#include "platform/engine/TextureCache.h"
#include "tests/widgets/spare/KitFixture.h"

namespace {

using engine::Vec2;

// The sets have different end points, and each pair differs in both x and y, so a hand that took
// the other set's target misses its expected position.
constexpr Vec2 FROM{100, 200};
constexpr Vec2 TO{500, 900};
constexpr Vec2 SECOND_FROM{600, 100};
constexpr Vec2 SECOND_TO{40, 1000};
constexpr float USUAL_DURATION = 0.3f;
// One frame of the fixture's clock, with room for rounding.
constexpr double FRAME = 0.011;

class HandAnimationTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        screen = runScreen();
        ASSERT_NE(screen, nullptr);
    }

    // The singleton on `parent`, or null.
    static HandAnimation* handsOn(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* hands = dynamic_cast<HandAnimation*>(child)) {
                return hands;
            }
        }
        return nullptr;
    }
    // The sprites of that kind in the singleton on the screen, the first set's first.
    std::vector<engine::Sprite*> sprites(const std::string& image) const {
        std::vector<engine::Sprite*> found;
        HandAnimation* hands = handsOn(screen);
        if (!hands) {
            return found;
        }
        for (engine::Node* child : hands->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // Part of the path is enough to tell the kinds apart: "bound.png" does not occur in
            // "bound2.png", and "HandAnimation/hand" fits hand.png as well as hand2.png. A hand
            // showing a caller's image from another folder is not found this way.
            if (sprite && sprite->getTexturePath().find(image) != std::string::npos) {
                found.push_back(sprite);
            }
        }
        return found;
    }
    engine::Sprite* hand(ENUM_HAND_INDEX index) const {
        const std::vector<engine::Sprite*> hands = sprites("HandAnimation/hand");
        // The enum value is an index into the child order, so the first set has to be 0 and the
        // second 1. With any other count than two the position no longer tells the set, and the
        // result is null.
        return hands.size() == 2 ? hands[index] : nullptr;
    }
    engine::Sprite* touchRing(ENUM_HAND_INDEX index) const {
        const std::vector<engine::Sprite*> rings = sprites("bound.png");
        return rings.size() == 2 ? rings[index] : nullptr;
    }
    engine::Sprite* pressRing(ENUM_HAND_INDEX index) const {
        const std::vector<engine::Sprite*> rings = sprites("bound2.png");
        return rings.size() == 2 ? rings[index] : nullptr;
    }

    // A callback that notes when it ran, in seconds since `start`.
    HandAnimation::Callback recordInto(std::vector<double>& times) const {
        // The start is copied when the callback is made, so restartClock() has to come before this
        // call, and a later restart does not shift its times. The vector is held by reference and
        // must outlive the hint.
        return [&times, begin = start] { times.push_back(now() - begin); };
    }
    // runUntil() steps only the difference to the time already run, so calls after one restart
    // need rising times: after 0.639, a call with 0.661 steps 0.022 s.
    void restartClock() { start = now(); }
    // Steps the clock to `seconds` after the start.
    void runUntil(double seconds) { runFor(static_cast<float>(seconds - (now() - start))); }

    BaseViewController* screen = nullptr;
    double start = 0;
};

// The callback time is the sum of three phases, 0.3 + 0.05 + duration, which gives 1.35 for a move
// of 1 s. A duration of 0 still goes through the fade and the pause, hence 0.35.
TEST_F(HandAnimationTest, AMoveCallsBackAfterTheFadeInThePauseAndTheMove) {
    struct Case {
        float duration;
        double callbackAt;
        const char* reason;
    };
    const Case cases[] = {
        {USUAL_DURATION, 0.65, "the usual move: 0.3 s fade, 0.05 s pause, 0.3 s move"},
        {1, 1.35, "a longer move"},
        {0, 0.35, "a jump"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        restartClock();
        std::vector<double> times;
        HandAnimation::showMoving(FROM, TO, c.duration, recordInto(times), false);
        engine::Sprite* first = hand(HAND_INDEX_FIRST);
        ASSERT_NE(first, nullptr);
        runUntil(c.callbackAt - FRAME);
        EXPECT_TRUE(times.empty());
        runUntil(c.callbackAt + FRAME);
        ASSERT_EQ(times.size(), 1u);
        EXPECT_NEAR(times[0], c.callbackAt, FRAME);
        EXPECT_EQ(first->getPosition(), TO);
        EXPECT_EQ(first->getOpacity(), 255);
        // Five more seconds are longer than the 3.65 s cycle of a repeating hint, so an unwanted
        // second pass would be counted.
        runUntil(c.callbackAt + 5);
        EXPECT_EQ(times.size(), 1u) << "a hint that does not repeat runs once";
    }
}

// A pass takes 3.65 s: 0.65 s to the callback and 3 s after it. The fade-out asked for in the
// callback starts 1.47 s later, at 2.12, and is over at 2.42. The second pass starts at 3.65,
// calls back at 4.30 and has faded out by 6.07. The third callback is due at 7.95, just inside the
// 8 s.
TEST_F(HandAnimationTest, ARepeatingHintFadesOutAfterItsCallbackAndStartsOverEvery3_65s) {
    restartClock();
    std::vector<double> times;
    HandAnimation::showMoving(
        FROM, TO, USUAL_DURATION,
        [&] {
            times.push_back(now() - start);
            // Hiding from inside the callback fades out this pass only. It does not end the
            // repetition, as the later callback times show.
            HandAnimation::hideMoving(0.47f);
        },
        true);
    engine::Sprite* first = hand(HAND_INDEX_FIRST);
    ASSERT_NE(first, nullptr);

    struct Sample {
        double at;
        // Half-way samples get a range around 127, because 0.01 s of a 0.3 s fade changes the
        // opacity by 8.5. The other samples have equal bounds, which asks for an exact value.
        int lowestOpacity;
        int highestOpacity;
        const char* reason;
    };
    const Sample samples[] = {
        {0.15, 110, 145, "half way through the fade-in"},
        {0.60, 255, 255, "moving, fully shown"},
        {2.10, 255, 255, "waiting 1.47 s after the callback"},
        {2.27, 110, 145, "half way through the fade-out"},
        {2.45, 0, 0, "faded out"},
        {3.64, 0, 0, "waiting for the next pass"},
        {3.80, 110, 145, "the second pass fades in"},
        {4.40, 255, 255, "the second pass has reached its target"},
        {6.10, 0, 0, "the second pass faded out again, 1.47 s after its callback"},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.reason);
        runUntil(sample.at);
        EXPECT_GE(first->getOpacity(), sample.lowestOpacity);
        EXPECT_LE(first->getOpacity(), sample.highestOpacity);
    }
    runUntil(8);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 0.65, FRAME);
    EXPECT_NEAR(times[1], 0.65 + 3.65, FRAME);
    EXPECT_NEAR(times[2], 0.65 + 2 * 3.65, FRAME);
}

// A delay of 0 is a special case that fades at once. The other delays get one second on top, so
// 0.47 starts the fade at 1.47 and ends it at 1.77.
TEST_F(HandAnimationTest, AFadeOutWaitsItsDelayPlusOneSecondUnlessTheDelayIsZero) {
    struct Case {
        float delay;
        double fadeStartsAt;
        const char* reason;
    };
    const Case cases[] = {
        {0, 0, "at once"},
        {0.47f, 1.47, "0.47 s asked: 1.47 s"},
        {1.7f, 2.7, "1.7 s asked: 2.7 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        HandAnimation::showMoving(FROM, TO, USUAL_DURATION, nullptr, false);
        runFor(1);
        engine::Sprite* first = hand(HAND_INDEX_FIRST);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->getOpacity(), 255);

        restartClock();
        HandAnimation::hideMoving(c.delay);
        if (c.fadeStartsAt > 0) {
            runUntil(c.fadeStartsAt - FRAME);
            EXPECT_EQ(first->getOpacity(), 255);
        }
        runUntil(c.fadeStartsAt + 0.15);
        EXPECT_NEAR(first->getOpacity(), 127, 15);
        runUntil(c.fadeStartsAt + 0.3 + FRAME);
        EXPECT_EQ(first->getOpacity(), 0);
        EXPECT_EQ(first->getPosition(), TO) << "fading out does not move the hand";
    }
}

TEST_F(HandAnimationTest, TheTwoSetsRunSideBySideWithTheirOwnCallbacks) {
    restartClock();
    std::vector<double> firstTimes;
    std::vector<double> secondTimes;
    HandAnimation::showMoving(FROM, TO, USUAL_DURATION, recordInto(firstTimes), false);
    HandAnimation::showMoving2(SECOND_FROM, SECOND_TO, 1, recordInto(secondTimes), false,
                               HAND_TYPE_HAND_3);
    runUntil(0.7);
    ASSERT_EQ(firstTimes.size(), 1u);
    EXPECT_TRUE(secondTimes.empty());
    // The fade-out runs beside the move and does not cancel it: the second hand goes on unseen to
    // its target, and its callback still comes at 1.35.
    HandAnimation::hideMoving2(0);
    runUntil(1.4);
    ASSERT_EQ(secondTimes.size(), 1u);
    EXPECT_NEAR(secondTimes[0], 1.35, FRAME);

    EXPECT_EQ(hand(HAND_INDEX_FIRST)->getPosition(), TO);
    EXPECT_EQ(hand(HAND_INDEX_FIRST)->getOpacity(), 255) << "the first hand keeps showing";
    EXPECT_EQ(hand(HAND_INDEX_SECOND)->getPosition(), SECOND_TO);
    EXPECT_EQ(hand(HAND_INDEX_SECOND)->getOpacity(), 0) << "only the second hand faded out";
    EXPECT_NE(hand(HAND_INDEX_FIRST)->getTexture(), hand(HAND_INDEX_SECOND)->getTexture());

    std::vector<double> firstRing;
    std::vector<double> secondRing;
    restartClock();
    HandAnimation::showTouching(FROM, recordInto(firstRing));
    HandAnimation::showDoublePressing2(SECOND_TO, recordInto(secondRing));
    runUntil(1.2);
    ASSERT_EQ(firstRing.size(), 1u);
    ASSERT_EQ(secondRing.size(), 1u);
    EXPECT_NEAR(firstRing[0], 1.0, FRAME);
    EXPECT_NEAR(secondRing[0], 1.03, FRAME);
    EXPECT_EQ(touchRing(HAND_INDEX_FIRST)->getPosition(), FROM);
    EXPECT_EQ(pressRing(HAND_INDEX_SECOND)->getPosition(), SECOND_TO);
    EXPECT_FALSE(touchRing(HAND_INDEX_SECOND)->isVisible());
    EXPECT_FALSE(pressRing(HAND_INDEX_FIRST)->isVisible());
}

TEST_F(HandAnimationTest, EachRingHintEndsAtItsOwnTimeScaleAndOpacity) {
    using Show = void (*)(ENUM_HAND_INDEX, Vec2, const HandAnimation::Callback&);
    struct Case {
        Show show;
        bool isTouchRing;
        double callbackAt;
        float endScale;
        const char* reason;
    };
    const Case cases[] = {
        {&HandAnimation::showTouchingForHand, true, 1.0, 5, "an expanding touch ring"},
        {&HandAnimation::showOnePressingForHand, false, 0.73, 1.3f, "one press"},
        {&HandAnimation::showDoublePressingForHand, false, 1.03, 1.6f, "a double press"},
    };
    for (const ENUM_HAND_INDEX index : {HAND_INDEX_FIRST, HAND_INDEX_SECOND}) {
        // Each case runs past its callback before the next one begins. The rings of a set share
        // one callback slot, so overlapping cases would receive each other's calls.
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.reason) +
                         (index == HAND_INDEX_FIRST ? ", first" : ", second"));
            restartClock();
            std::vector<double> times;
            c.show(index, TO, recordInto(times));
            engine::Sprite* ring = c.isTouchRing ? touchRing(index) : pressRing(index);
            ASSERT_NE(ring, nullptr);
            runUntil(c.callbackAt - FRAME);
            EXPECT_TRUE(times.empty());
            runUntil(c.callbackAt + FRAME);
            ASSERT_EQ(times.size(), 1u);
            EXPECT_NEAR(times[0], c.callbackAt, FRAME);
            EXPECT_EQ(ring->getPosition(), TO);
            EXPECT_NEAR(ring->getScale(), c.endScale, 1e-4);
            EXPECT_EQ(ring->getOpacity(), 0);
        }
    }
}

// The touch ring ends at 1.0, and the press, started at 0.5, ends at 1.23. Starting the press
// replaces the set's callback but does not stop the touch ring, so both endings call the new
// callback and the first one is never called.
TEST_F(HandAnimationTest, TheRingsOfOneSetShareTheirCallbackSlot) {
    int touchingCalls = 0;
    std::vector<double> pressingTimes;
    restartClock();
    HandAnimation::showTouching(FROM, [&] { ++touchingCalls; });
    runUntil(0.5);
    HandAnimation::showOnePressing(TO, recordInto(pressingTimes));
    runUntil(2);
    EXPECT_EQ(touchingCalls, 0);
    ASSERT_EQ(pressingTimes.size(), 2u) << "both rings end by calling the second callback";
    EXPECT_NEAR(pressingTimes[0], 1.0, FRAME);
    EXPECT_NEAR(pressingTimes[1], 0.5 + 0.73, FRAME);
}

TEST_F(HandAnimationTest, ShowingAgainRestartsTheHandWithTheNewCallback) {
    int oldCalls = 0;
    HandAnimation::showMoving(
        FROM, TO, 1, [&] { ++oldCalls; }, false);
    // At 0.8 s the hand is 0.45 s into its 1 s move, so it is away from both ends. The old
    // callback would be due 0.55 s after the second call.
    runFor(0.8f);
    engine::Sprite* first = hand(HAND_INDEX_FIRST);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getPosition(), FROM);

    restartClock();
    std::vector<double> newTimes;
    HandAnimation::showMoving(FROM, TO, USUAL_DURATION, recordInto(newTimes), false);
    EXPECT_EQ(first->getOpacity(), 0);
    runUntil(0.02);
    EXPECT_EQ(first->getPosition(), FROM) << "it starts over from its start point";
    runUntil(3);
    EXPECT_EQ(oldCalls, 0) << "the old sequence never finishes";
    ASSERT_EQ(newTimes.size(), 1u);
    EXPECT_NEAR(newTimes[0], 0.65, FRAME);
}

TEST_F(HandAnimationTest, TurnsOnlyWhenARotationIsGiven) {
    // The last two arguments are the start and end rotation. At 0.2 s the hand is still fading in
    // and already has the start angle; by 0.7 s the move, over at 0.65, has brought it to the end
    // angle.
    HandAnimation::showMoving(FROM, TO, USUAL_DURATION, nullptr, false, HAND_TYPE_HAND, {}, 30, 0);
    engine::Sprite* first = hand(HAND_INDEX_FIRST);
    ASSERT_NE(first, nullptr);
    runFor(0.2f);
    EXPECT_FLOAT_EQ(first->getRotation(), 30) << "it starts turned";
    runFor(0.5f);
    EXPECT_FLOAT_EQ(first->getRotation(), 0) << "and straightens during the move";

    HandAnimation::showMoving(FROM, TO, USUAL_DURATION, nullptr, false, HAND_TYPE_HAND, {}, 0, 45);
    runFor(1);
    EXPECT_FLOAT_EQ(first->getRotation(), 45);
    // Leaving out the angles does not straighten the hand: one that was turned to 45 stays there
    // until a call gives a rotation.
    HandAnimation::showMoving(FROM, TO, USUAL_DURATION, nullptr, false);
    runFor(1);
    EXPECT_FLOAT_EQ(first->getRotation(), 45) << "0 and 0 keep the rotation it has";
}

TEST_F(HandAnimationTest, TheTypePicksTheHandImage) {
    struct Case {
        ENUM_HAND_TYPE type;
        std::string image;
        std::string shown;
        const char* reason;
    };
    const Case cases[] = {
        {HAND_TYPE_HAND_2, "", "images/imgs/HandAnimation/hand2.png", "the second hand"},
        {HAND_TYPE_HAND_4, "images/icos/ico_gps2.png", "images/imgs/HandAnimation/hand4.png",
         "an image is used only with the image type"},
        {HAND_TYPE_IMAGE, "images/icos/ico_gps2.png", "images/icos/ico_gps2.png",
         "the caller's image"},
        {HAND_TYPE_IMAGE, "images/imgs/HandAnimation/missing.png",
         "images/imgs/HandAnimation/hand.png", "a missing image falls back"},
        {HAND_TYPE_IMAGE, "languages/base.json", "images/imgs/HandAnimation/hand.png",
         "a file that is no image falls back"},
        {static_cast<ENUM_HAND_TYPE>(9), "", "images/imgs/HandAnimation/hand.png",
         "an unknown type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        HandAnimation::showMoving2(FROM, TO, USUAL_DURATION, nullptr, false, c.type, c.image);
        // Sprites are picked by visibility here, because a caller's image has a path that hand()
        // does not look for. The call leaves one child visible, the second hand, and the cast
        // relies on that child being a sprite.
        const std::vector<engine::Sprite*> visible = [&] {
            std::vector<engine::Sprite*> found;
            for (engine::Node* child : handsOn(screen)->getChildren()) {
                if (child->isVisible()) {
                    found.push_back(static_cast<engine::Sprite*>(child));
                }
            }
            return found;
        }();
        ASSERT_EQ(visible.size(), 1u);
        // Textures are compared by address, which works because the cache gives the same texture
        // for the same path.
        EXPECT_EQ(visible[0]->getTexture(),
                  engine::Director::getInstance()->getTextureCache()->addImage(c.shown));
    }
}

TEST_F(HandAnimationTest, HideStopsEveryHintAndCallsNothing) {
    int calls = 0;
    HandAnimation::showTouching(FROM, [&] { ++calls; });
    HandAnimation::showMoving2(
        FROM, TO, USUAL_DURATION, [&] { ++calls; }, true);
    // At 0.5 s both hints are still pending: the move would call back at 0.65 and the touch ring
    // at 1.0.
    runFor(0.5f);
    HandAnimation::hide();
    HandAnimation* hands = handsOn(screen);
    ASSERT_NE(hands, nullptr);
    EXPECT_FALSE(hands->isVisible());
    // No step lies between the call and these checks, so hide() must have stopped the actions by
    // the time it returns.
    for (engine::Node* child : hands->getChildren()) {
        EXPECT_FALSE(child->isVisible());
        EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    }
    runFor(5);
    EXPECT_EQ(calls, 0);

    HandAnimation::showTouching(FROM, nullptr);
    EXPECT_EQ(handsOn(screen), hands) << "the singleton stays on its screen";
    EXPECT_TRUE(hands->isVisible());
}

TEST_F(HandAnimationTest, AnotherScreenGetsANewSingletonAndTheOldCallbacksAreGone) {
    int oldCalls = 0;
    HandAnimation::showMoving(
        FROM, TO, 1, [&] { ++oldCalls; }, true);
    HandAnimation::showTouching2(FROM, [&] { ++oldCalls; });
    HandAnimation* old = handsOn(screen);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->getLocalZOrder(), 2);
    // The reference keeps the old node alive after it is detached, so it can still be examined and
    // the new singleton cannot get the same address.
    engine::RefPtr<HandAnimation> keepOld(old);

    BaseViewController* covering = pushScreen();
    ASSERT_NE(covering, nullptr);
    EXPECT_EQ(handsOn(screen), nullptr) << "it left with its screen";
    EXPECT_EQ(old->getParent(), nullptr);
    runFor(2);
    EXPECT_EQ(oldCalls, 0);

    std::vector<double> newTimes;
    restartClock();
    HandAnimation::showOnePressing(TO, recordInto(newTimes));
    HandAnimation* made = handsOn(covering);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, old);
    EXPECT_EQ(made->getLocalZOrder(), 2);
    HandAnimation::hideMoving(0);  // Works on the new singleton; the old one is not touched.
    // The press ends at 0.73 in spite of hideMoving(), since that call acts on the hand and not on
    // the rings.
    runUntil(1);
    EXPECT_EQ(newTimes.size(), 1u);
    EXPECT_EQ(oldCalls, 0);

    engine::Director::getInstance()->popScene();
    step(0);
    EXPECT_EQ(handsOn(screen), nullptr) << "the screen below comes back without an old hint";
    HandAnimation::hide();  // The singleton left with the popped screen: nothing to hide.
}

TEST_F(HandAnimationTest, ShowsNothingWithoutACurrentScreen) {
    engine::Scene* bare = engine::Scene::create();
    ASSERT_NE(bare, nullptr);
    engine::Node* notAScreen = engine::Node::create();
    // The node carries the screen's tag but is not a BaseViewController, so the tag alone must not
    // be enough to count as a current screen.
    bare->addChild(notAScreen, 0, BaseViewController::SCREEN_TAG);
    engine::Director::getInstance()->replaceScene(bare);
    step(0);

    int calls = 0;
    HandAnimation::showMoving(
        FROM, TO, USUAL_DURATION, [&] { ++calls; }, false);
    HandAnimation::showDoublePressing(FROM, [&] { ++calls; });
    HandAnimation::hideMoving(0);
    HandAnimation::hide();
    runFor(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(handsOn(notAScreen), nullptr);
    EXPECT_EQ(handsOn(bare), nullptr);
}

TEST_F(HandAnimationTest, ASingletonNobodyAttachedIsForgottenWithItsFrame) {
    // getInstance() makes the node without attaching it, and nothing here retains it. Repeated
    // calls within the frame give the same node; after the step the next call has to make a new
    // one.
    HandAnimation* unattached = HandAnimation::getInstance();
    ASSERT_NE(unattached, nullptr);
    EXPECT_EQ(HandAnimation::getInstance(), unattached);
    step(0);
    // Had the class kept its pointer, these would reach a freed node.
    HandAnimation::hide();
    HandAnimation::hideMoving(0);
    HandAnimation::showTouching(FROM, nullptr);
    EXPECT_NE(handsOn(screen), nullptr);
}

TEST_F(HandAnimationTest, ACallbackMayReleaseOrRestartTheHints) {
    int restarts = 0;
    int secondPasses = 0;
    HandAnimation::showMoving(
        FROM, TO, USUAL_DURATION,
        [&] {
            ++restarts;
            // Restarting from inside the callback replaces the very callback that is running. The
            // inner one uses only the test's own counter, and its move runs back from TO to FROM,
            // ending at 0.65 + 0.65 = 1.30, well within the 3 s.
            HandAnimation::showMoving(
                TO, FROM, USUAL_DURATION, [&] { ++secondPasses; }, false);
        },
        false);
    runFor(3);
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(secondPasses, 1);
    EXPECT_EQ(hand(HAND_INDEX_FIRST)->getPosition(), FROM) << "the restarted move ran to its end";

    int releases = 0;
    HandAnimation::showTouching(FROM, [&] {
        ++releases;
        // The singleton leaves the screen while its own hint is calling back, so what runs after
        // the callback must not count on the node still being attached.
        handsOn(screen)->releaseAll();
    });
    runFor(2);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(handsOn(screen), nullptr);
    HandAnimation::hide();

    HandAnimation::addToParent(screen, 5);
    ASSERT_NE(handsOn(screen), nullptr);
    EXPECT_EQ(handsOn(screen)->getLocalZOrder(), 5);
    // The singleton goes with the replaced scene, so the last hide() finds none. The screen
    // pointer is not used after this.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    step(0);
    HandAnimation::hide();
}

}  // namespace
