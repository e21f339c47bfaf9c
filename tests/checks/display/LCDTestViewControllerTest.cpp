/*
 * Tests one screen class that serves three kinds of display check: colours that follow one another
 * and end in a question, stripes that a tap enlarges, and a start button that opens the camera
 * picker. The kind is passed to start, whose factory copies pendingColours and pendingScratchCount
 * into the check before the scene is made, so both are set beforehand. Tests then tap and step the
 * time, and compare the check's state, the labels, the drawn colours and the recorded Java calls.
 * Colours can be read only after watch, which must follow start because start drops the picture.
 */
#include "checks/display/LCDTestViewController.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "native/NativeUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/RefPtr.h"
#include "tests/support/CheckScreenFixture.h"
#include "tests/support/ScreenPicture.h"

namespace {

using Colours = std::array<engine::Color3B, 5>;

constexpr engine::Color3B RED{255, 0, 0};
constexpr engine::Color3B GREEN{0, 255, 0};
constexpr engine::Color3B BLUE{0, 0, 255};
constexpr engine::Color3B WHITE{255, 255, 255};
constexpr engine::Color3B BLACK{0, 0, 0};
// The check catalogue's colours.
constexpr Colours CATALOGUE_COLOURS{RED, GREEN, BLUE, WHITE, BLACK};

constexpr const char* HAND_IMAGE = "images/imgs/HandAnimation/hand.png";
constexpr const char* QUESTION = "Did you discover any dead pixels?";

// On this 640 x 1136 display the frame fills the screen; the stripes are 128 points wide.
const engine::Vec2 SCREEN_POINTS[] = {{0.5f, 0.5f}, {639.5f, 1135.5f}, {320, 568}};
constexpr float STRIPE_WIDTH = 128;
constexpr float STRIPE_TAP_Y = 600;

// Stripes count from 0 to 4. Stripe 2 gives 128 * 2.5 = 320, the middle of the 640-point width;
// 568 is half the height.
engine::Vec2 stripeCentre(int stripe) {
    return {STRIPE_WIDTH * (static_cast<float>(stripe) + 0.5f), 568};
}

// What the factory gives the check before its screen is made.
Colours pendingColours = CATALOGUE_COLOURS;
// Used by the verdict phase of the mirror check, where a negative count, zero and a positive count
// lead to different texts.
int pendingScratchCount = 0;

engine::Scene* createConfigured(DeviceCheckObject* shown) {
    shown->lcdColors = pendingColours;
    shown->scratchCount = pendingScratchCount;
    return LCDTestViewController::createScene(shown);
}

// An image picker that stands for another screen's.
class OtherPicker : public ImagePickerDelegate {
public:
    // The answers do nothing, because the test compares this object's address with the picker slot
    // and needs no more of it.
    void didFinishPickingMediaWithData(int, unsigned char*, int, int) override {}
    void didFinishPickingMediaWithFile(int, const char*) override {}
    void didCancelImagePickerController() override {}
    void didTimeoutImagePickerController() override {}
};

class LCDTestViewControllerTest : public CheckScreenFixture {
protected:
    // The picker slot is global and does not own what it points to. An OtherPicker on a test's
    // stack is already gone when this runs, so the slot is emptied here, before the base class
    // goes on.
    void TearDown() override {
        picture.reset();
        NativeUtils::_delegateImagePicker = nullptr;
        pendingColours = CATALOGUE_COLOURS;
        pendingScratchCount = 0;
        CheckScreenFixture::TearDown();
    }

    LCDTestViewController* start(ENUM_DEVICE_CHECK_INDEX type, int seconds = 20) {
        picture.reset();
        // Forgets the Java calls of earlier screens, so that pickerOpenings counts from this start
        // on.
        javaSide.clearCalls();
        shown = startScreen<LCDTestViewController>(type, seconds, &createConfigured);
        return shown;
    }
    // Draws every frame from now on; after `start`, which starts the engine afresh.
    bool watch() {
        picture = std::make_unique<ScreenPicture>();
        return picture->isReady();
    }
    // The colour at every one of SCREEN_POINTS, or the first colour that differs from it.
    engine::Color3B wholeScreen() const {
        const engine::Color3B first = picture->colourAt(SCREEN_POINTS[0]);
        for (const engine::Vec2 point : SCREEN_POINTS) {
            const engine::Color3B colour = picture->colourAt(point);
            if (colour != first) {
                return colour;
            }
        }
        return first;
    }
    // Buttons are found by their image. A missing button and one that is present but hidden both
    // count as not shown.
    bool showsButton(const char* image) const {
        const engine::Node* button = buttonDrawn(shown, image);
        return button && button->isVisibleOnStage();
    }
    // The default point, x = 320, lies on the middle stripe of the stripes check; in the colour
    // sequence the place makes no difference.
    void tapScreen(engine::Vec2 point = {320, STRIPE_TAP_Y}) const { tap(point); }
    int pickerOpenings() const { return countJavaCalls("openImagePicker"); }
    // Runs the colour sequence to its question by tapping through the colours.
    void tapThroughColours() {
        // ASSERT macros need a function that returns void, and on failure they leave this helper
        // but not the test that called it.
        ASSERT_TRUE(tapButton("Start"));
        // Seven taps: the first ends the zoom at the first colour, four more reach the fifth, and
        // the sixth starts the fade-out. The seventh falls into the fade-out and must not disturb
        // it.
        for (int tapCount = 0; tapCount <= 6; ++tapCount) {
            tapScreen();
            stepFor(0.05);
        }
        // Together with the pauses after the last two taps, this outlasts the fade-out of 0.3 s,
        // so the question is up.
        stepFor(0.4);
        ASSERT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    }

    LCDTestViewController* shown = nullptr;
    std::unique_ptr<ScreenPicture> picture;
};

TEST_F(LCDTestViewControllerTest, DeadPixelColoursFollowOneAnotherAndThenTheQuestion) {
    struct Moment {
        // Counted from the tap on Start, not from the previous moment.
        double time;
        engine::Color3B colour;
    };
    // Seconds after start: the zoom takes 0.3, each colour 1.2 with its fade, the fade-out 0.3.
    const Moment moments[] = {{1.0, RED}, {2.4, GREEN}, {3.6, BLUE}, {4.8, WHITE}, {6.0, BLACK}};
    struct Case {
        Colours colours;
        const char* reason;
    };
    // With five black colours the picture cannot tell one moment from the next; there lcdStep
    // shows that the sequence still moves on at the same pace.
    const Case cases[] = {
        {CATALOGUE_COLOURS, "the catalogue's colours"},
        {{BLACK, BLACK, BLACK, BLACK, BLACK}, "all black: the same timing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        pendingColours = c.colours;
        ASSERT_NE(start(DEVICE_CHECK_LCD, 20), nullptr);
        // Differs from the limit of 20 given to start, so the 7 seconds seen at the question must
        // come from the answer time.
        check->answerSeconds = 7;
        ASSERT_TRUE(watch());
        stepFor(0.5);
        ASSERT_TRUE(tapButton("Start"));
        const double started = test::now();
        for (size_t index = 0; index < std::size(moments); ++index) {
            SCOPED_TRACE(index + 1);
            // Steps to a time measured from the start, so that rounding to whole frames does not
            // add up over the sequence. Red ends at 0.3 + 1.2 = 1.5 s and green at 2.7 s; from
            // green on, each moment lies 0.3 s before its colour ends.
            stepUntil(started + moments[index].time);
            EXPECT_EQ(wholeScreen(), c.colours[index]);
            EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
            // The step counts from 1 while colours show: red is 1 and black is 5.
            EXPECT_EQ(check->lcdStep, static_cast<int>(index) + 1);
        }

        // The whole run takes 0.3 + 5 * 1.2 + 0.3 = 6.6 s. This looks 0.05 s before its end, and
        // the next block 0.05 s after it.
        stepUntil(started + 6.55);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
        EXPECT_FALSE(isLabelShown(QUESTION));

        stepUntil(started + 6.65);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_EQ(check->secondsLeft, 7);
        EXPECT_TRUE(isLabelShown(QUESTION));
        EXPECT_TRUE(isLabelShown("Pause 7"));
        EXPECT_FALSE(isLabelShown("Skip"));
        EXPECT_FALSE(isLabelShown("Start"));
    }
}

TEST_F(LCDTestViewControllerTest, EachColourFadesInOverTheOneBefore) {
    ASSERT_NE(start(DEVICE_CHECK_LCD), nullptr);
    ASSERT_TRUE(watch());
    ASSERT_TRUE(tapButton("Start"));
    // Halfway through the second colour's fade: green over red.
    stepFor(1.65);
    const engine::Color3B mixed = wholeScreen();
    // The second fade runs from 1.5 to 1.8 s, so at 1.65 s red and green each have about half
    // their strength, and 60 leaves room for a frame more or less. Red would be missing if the
    // colour faded in over black, and blue would appear if white lay beneath.
    EXPECT_GT(mixed.r, 60);
    EXPECT_GT(mixed.g, 60);
    EXPECT_EQ(mixed.b, 0);
}

TEST_F(LCDTestViewControllerTest, DeadPixelColoursWaitWithoutCountdown) {
    ASSERT_NE(start(DEVICE_CHECK_LCD, 2), nullptr);
    ASSERT_TRUE(tapButton("Start"));
    // Longer than the instruction phase's limit: the sequence runs out on its own.
    stepFor(4);
    // A limit of 2 would have failed the check after 3 s if it still counted. At 4 s the sequence
    // has 2.6 s to go.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
}

TEST_F(LCDTestViewControllerTest, TapsSkipToTheNextColourAndFromTheLastToTheQuestion) {
    ASSERT_NE(start(DEVICE_CHECK_LCD), nullptr);
    ASSERT_TRUE(watch());
    ASSERT_TRUE(tapButton("Start"));
    stepFor(0.1);
    // During the zoom: straight to the first colour over the whole screen.
    tapScreen();
    stepFor(FRAME);
    EXPECT_EQ(wholeScreen(), RED);
    // The first colour gets its own time after the skipped zoom, so red is still there almost a
    // second after the tap.
    stepFor(0.9);
    EXPECT_EQ(wholeScreen(), RED);

    for (const engine::Color3B colour : {GREEN, BLUE, WHITE, BLACK}) {
        tapScreen();
        // Long enough for the fade of 0.3 s and well short of the 1.2 s after which a colour gives
        // way by itself, so the tap must have brought the change.
        stepFor(0.4);
        EXPECT_EQ(wholeScreen(), colour);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    }
    // From the last colour: the fade-out, then the question.
    tapScreen();
    // The fade-out of 0.3 s is not over after 0.2 s, but it is after 0.35 s.
    stepFor(0.2);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    stepFor(0.15);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    EXPECT_TRUE(isLabelShown(QUESTION));
}

TEST_F(LCDTestViewControllerTest, RestartRunsTheWholeSequenceAgainFromTheFirstTile) {
    ASSERT_NE(start(DEVICE_CHECK_LCD, 20), nullptr);
    tapThroughColours();
    stepFor(3);
    // Three ticks into the answer time; a Restart that kept the old count would later show 17 or
    // less.
    ASSERT_EQ(check->secondsLeft, 17);
    ASSERT_TRUE(watch());

    ASSERT_TRUE(tapButton("Restart"));
    // Restart goes straight back into the sequence, without the instructions, and resets the step
    // to 0 until the first colour is reached.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RUNNING);
    EXPECT_EQ(check->lcdStep, 0);
    stepFor(FRAME);
    EXPECT_FALSE(isLabelShown(QUESTION));
    // The first tile, red, is where the zoom starts; the tiles beside it show again.
    EXPECT_EQ(picture->colourAt({180, 331}), RED);
    EXPECT_EQ(picture->colourAt({250, 331}), GREEN);
    stepFor(1);
    EXPECT_EQ(wholeScreen(), RED);
    // The countdown stood still meanwhile and restarts from the whole answer time.
    stepFor(5.6);
    // One frame, 1 s and 5.6 s come to just over the 6.6 s of the sequence. The question has only
    // now opened, so no second of the 20 is used yet.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
    EXPECT_EQ(check->secondsLeft, 20);
}

TEST_F(LCDTestViewControllerTest, QuestionIsAnsweredByTheVerdictBarOrFailsAtItsEnd) {
    struct Case {
        const char* button;
        ENUM_DEVICE_CHECK_STATE expected;
    };
    const Case cases[] = {
        {"Passed", DEVICE_CHECK_STATE_PASSED},
        {"Failed", DEVICE_CHECK_STATE_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A verdict ends the check, so every button needs a new screen and its own way through the
        // colours.
        ASSERT_NE(start(DEVICE_CHECK_LCD), nullptr);
        tapThroughColours();
        ASSERT_TRUE(tapButton(c.button));
        EXPECT_EQ(check->state, c.expected);
        step(FRAME);
        EXPECT_TRUE(isNextScreenShown());
    }

    ASSERT_NE(start(DEVICE_CHECK_LCD, 20), nullptr);
    // Set before the colours are tapped through, because the answer time is loaded when the
    // question opens.
    check->answerSeconds = 2;
    tapThroughColours();
    ASSERT_TRUE(tapButton("Pause 2"));
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PAUSED);
    // Longer than the 3 s in which a running countdown from 2 would fail the check.
    stepFor(5);
    ASSERT_TRUE(tapButton("Pause 2"));
    stepFor(2.5);
    // After a pause the state is RESUMED and not WAITING, and it stays so while the count goes
    // from 2 to 0. The third tick then fails the check.
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(LCDTestViewControllerTest, InstructionsCountDownAndNeverStartByThemselves) {
    for (const ENUM_DEVICE_CHECK_INDEX type : {DEVICE_CHECK_LCD, DEVICE_CHECK_LCD_SCREEN}) {
        SCOPED_TRACE(type);
        ASSERT_NE(start(type, 2), nullptr);
        // The fixture's test runs automatically, and a single check would start others.
        DataManager::getInstance()->isSingleCheck = true;
        // The entry runs again with the flag set. Neither kind may leave its instructions because
        // of it, and the mirror kind must not open the picker.
        shown->loadInterface();
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        EXPECT_EQ(pickerOpenings(), 0);
        stepFor(2.5);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        // Two ticks have taken the count to 0, which the button shows for one second before the
        // check fails.
        EXPECT_TRUE(isLabelShown("Pause 0"));
        stepFor(1);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);

        ASSERT_NE(start(type, 20), nullptr);
        ASSERT_TRUE(tapButton("Skip"));
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);
        step(FRAME);
        EXPECT_TRUE(isNextScreenShown());
    }
}

TEST_F(LCDTestViewControllerTest, ATapOnAStripeShowsItsColourAndTheNextBringsTheStripesBack) {
    for (const bool isGuidedMode : {true, false}) {
        settings->isGuidedMode = isGuidedMode;
        for (int stripe = 0; stripe < 5; ++stripe) {
            SCOPED_TRACE(testing::Message()
                         << (isGuidedMode ? "guided" : "not guided") << ", stripe " << stripe + 1);
            ASSERT_NE(start(DEVICE_CHECK_LCD_GUIDED), nullptr);
            ASSERT_TRUE(watch());
            // The colours are read along y = 568, the tap lands at y = 600: a stripe reacts to a
            // tap away from its centre.
            tapScreen({stripeCentre(stripe).x, STRIPE_TAP_Y});
            stepFor(0.35);
            EXPECT_EQ(wholeScreen(), CATALOGUE_COLOURS[static_cast<size_t>(stripe)]);
            // The large buttons must not cover the colour that is being looked at.
            EXPECT_FALSE(showsButton(GUIDED_PASS_IMAGE));

            // This tap lies on the first stripe whichever one is enlarged, so the way back does
            // not depend on the place. The buttons return at once, while the stripes need a
            // moment.
            tapScreen({10, STRIPE_TAP_Y});
            EXPECT_TRUE(showsButton(GUIDED_PASS_IMAGE));
            stepFor(0.35);
            for (int other = 0; other < 5; ++other) {
                EXPECT_EQ(picture->colourAt(stripeCentre(other)),
                          CATALOGUE_COLOURS[static_cast<size_t>(other)]);
            }
            // Looking at the colours is no verdict: the state is the same as on entry.
            EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
        }
    }
}

TEST_F(LCDTestViewControllerTest, ATapDuringAZoomTurnsItBack) {
    ASSERT_NE(start(DEVICE_CHECK_LCD_GUIDED), nullptr);
    ASSERT_TRUE(watch());
    tapScreen({stripeCentre(0).x, STRIPE_TAP_Y});
    stepFor(0.1);
    // Comes 0.1 s into the zoom and has to reverse it instead of being ignored or waiting for the
    // zoom to end.
    tapScreen();
    stepFor(0.35);
    // The outermost stripes stand for the row: both show their own colours only when the enlarged
    // stripe has shrunk again.
    EXPECT_EQ(picture->colourAt(stripeCentre(4)), BLACK);
    EXPECT_EQ(picture->colourAt(stripeCentre(0)), RED);

    // On the way back, a tap zooms in again: into the stripe under it.
    tapScreen({stripeCentre(3).x, STRIPE_TAP_Y});
    stepFor(0.1);
    // This tap lies on the second stripe but only turns back the zoom into the fourth. The next
    // one, made on the way back, picks the second, so the result is green and not the fourth
    // stripe's white.
    tapScreen({stripeCentre(1).x, STRIPE_TAP_Y});
    stepFor(0.1);
    tapScreen({stripeCentre(1).x, STRIPE_TAP_Y});
    stepFor(0.35);
    EXPECT_EQ(wholeScreen(), GREEN);
}

TEST_F(LCDTestViewControllerTest, StripesTimeLimitCountsFromTheLastTap) {
    ASSERT_NE(start(DEVICE_CHECK_LCD_GUIDED, 10), nullptr);
    // Six taps at intervals of 5 s take 30 s, three times the limit, so the check survives only if
    // every tap sets the time back to 10. Odd taps enlarge a stripe and even ones shrink it, so
    // both kinds are covered.
    for (int tapCount = 0; tapCount < 6; ++tapCount) {
        stepFor(5);
        tapScreen();
        EXPECT_TRUE(isLabelShown("Time left: 10"));
    }
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    // Ten ticks after the last tap the count is 0 and the check is still open; the eleventh fails
    // it.
    stepFor(10.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
    step(FRAME);
    EXPECT_TRUE(isNextScreenShown());
}

TEST_F(LCDTestViewControllerTest, StripesAreJudgedByTheLargeButtonsInEitherMode) {
    struct Case {
        bool isGuidedMode;
        const char* image;
        ENUM_DEVICE_CHECK_STATE expected;
    };
    const Case cases[] = {
        {true, GUIDED_PASS_IMAGE, DEVICE_CHECK_STATE_PASSED},
        {true, GUIDED_FAIL_IMAGE, DEVICE_CHECK_STATE_FAILED},
        {false, GUIDED_PASS_IMAGE, DEVICE_CHECK_STATE_PASSED},
        {false, GUIDED_FAIL_IMAGE, DEVICE_CHECK_STATE_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isGuidedMode << " " << c.image);
        settings->isGuidedMode = c.isGuidedMode;
        ASSERT_NE(start(DEVICE_CHECK_LCD_GUIDED), nullptr);
        // The stripes check has no instruction phase, so neither mode shows a button to start or
        // skip it.
        EXPECT_FALSE(isLabelShown("Skip"));
        EXPECT_FALSE(isLabelShown("Start"));
        engine::Node* button = buttonDrawn(shown, c.image);
        ASSERT_NE(button, nullptr);
        tapNode(button);
        EXPECT_EQ(check->state, c.expected);
        step(FRAME);
        // Outside guided mode the automatic test goes back to the main screen.
        EXPECT_TRUE(hasHandedOver());
    }
}

TEST_F(LCDTestViewControllerTest,
       GuidedHandPointsAtTheMiddleStripeAndThenAtAnotherThanTheOneShown) {
    // The hand arrives 0.65 s after it sets out.
    const auto handStripe = [this]() -> int {
        stepFor(0.7);
        engine::Sprite* hand = findSprite(shown, HAND_IMAGE);
        if (!hand || !hand->isVisibleOnStage()) {
            // Stands for a missing hand, a hidden one and one that is not at mid-height, so a
            // single comparison covers all of these.
            return -1;
        }
        const engine::Vec2 at = worldCentre(hand);
        // Cutting off the fraction turns the place into an index: a hand at x = 448 gives 3.5 and
        // so stripe 3.
        return at.y == 568 ? static_cast<int>(at.x / STRIPE_WIDTH) : -1;
    };
    ASSERT_NE(start(DEVICE_CHECK_LCD_GUIDED), nullptr);
    EXPECT_EQ(handStripe(), 2);
    std::set<int> pointedAt;
    // Eight rounds over five stripes give forty targets, from which the set gathers the different
    // ones for the check at the end.
    for (int round = 0; round < 8; ++round) {
        for (int stripe = 0; stripe < 5; ++stripe) {
            SCOPED_TRACE(stripe);
            tapScreen({stripeCentre(stripe).x, STRIPE_TAP_Y});
            stepFor(0.4);
            // The hand must not lie over the colour while a stripe is enlarged.
            EXPECT_FALSE(findSprite(shown, HAND_IMAGE)->isVisibleOnStage());
            // Brings the stripes back, upon which the hand sets out again; handStripe then waits
            // for it to arrive.
            tapScreen();
            const int target = handStripe();
            EXPECT_NE(target, stripe);
            EXPECT_GE(target, 0);
            pointedAt.insert(target);
        }
    }
    // Every stripe is pointed at now and then.
    EXPECT_EQ(pointedAt.size(), 5u);

    settings->isGuidedMode = false;
    ASSERT_NE(start(DEVICE_CHECK_LCD_GUIDED), nullptr);
    EXPECT_EQ(handStripe(), -1);
}

TEST_F(LCDTestViewControllerTest, MirrorStartOpensTheCameraPickerAndItsAnswersChangeNothing) {
    ASSERT_NE(start(DEVICE_CHECK_LCD_SCREEN, 2), nullptr);
    EXPECT_TRUE(
        isLabelShown("Face the screen toward a mirror; the front camera takes a picture by "
                     "itself."));
    EXPECT_TRUE(isLabelShown("(Screen scratches)"));
    ASSERT_TRUE(tapButton("Start"));
    ASSERT_EQ(pickerOpenings(), 1);
    for (const java::JavaCall& call : javaSide.getCalls()) {
        if (call.method == "openImagePicker") {
            // The whole argument list is compared, in order, so an added or swapped argument fails
            // as well.
            EXPECT_EQ(call.arguments,
                      (std::vector<java::JavaArgument>{
                          static_cast<int32_t>(IMAGE_PICKER_SOURCE_CAMERA), false, true, false}));
        }
    }
    // A picture of one pixel with four bytes is the smallest that fits the size 1 x 1 passed
    // below.
    unsigned char pixel[4] = {0, 0, 0, 255};
    // All four kinds of answer arrive one after another through the entry points of NativeUtils.
    // None may bring a verdict or open the next phase.
    NativeUtils::didFinishPickingMediaWithData(0, pixel, 1, 1);
    NativeUtils::didFinishPickingMediaWithFile(0, "picked.png");
    NativeUtils::didCancelImagePickerController();
    NativeUtils::didTimeoutImagePickerController();
    // No countdown runs after the picker opened.
    stepFor(5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_UNTESTED);

    // Pausing twice runs the countdown again, which then fails the check.
    ASSERT_TRUE(tapButton("Pause 2"));
    ASSERT_TRUE(tapButton("Pause 2"));
    stepFor(2.5);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESUMED);
    stepFor(1);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(LCDTestViewControllerTest, ScratchCountDecidesTheVerdictPhasesTextAndButton) {
    struct Case {
        int scratchCount;
        const char* text;
        const char* shownButton;
        const char* hiddenButton;
    };
    // The sign decides: -1 offers Passed alone, while 0 and 3 offer Failed alone. Zero differs
    // from a positive count by its text.
    const Case cases[] = {
        {-1, "Not scratched", "Passed", "Failed"},
        {0, "Not detected", "Failed", "Passed"},
        {3, "Scratch: 3", "Failed", "Passed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pendingScratchCount = c.scratchCount;
        ASSERT_NE(start(DEVICE_CHECK_LCD_SCREEN, 20), nullptr);
        check->answerSeconds = 9;
        // Called directly, because the picker's answers do not lead to this phase. The answer time
        // of 9 set above is loaded here.
        shown->showEndCheckingInterface();
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_WAITING);
        EXPECT_TRUE(isLabelShown(c.text));
        EXPECT_TRUE(isLabelShown(c.shownButton));
        EXPECT_FALSE(isLabelShown(c.hiddenButton));
        EXPECT_TRUE(isLabelShown("Pause 9"));
        EXPECT_FALSE(isLabelShown("Skip"));

        ASSERT_TRUE(tapButton("Restart"));
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESTARTED);
        // Start was not tapped on this screen, so the one opening comes from Restart.
        EXPECT_EQ(pickerOpenings(), 1);
        // A countdown from 9 would have failed the check after 10 s, so the unchanged state shows
        // that it stopped with the Restart.
        stepFor(12);
        EXPECT_EQ(check->state, DEVICE_CHECK_STATE_RESTARTED);
    }
}

TEST_F(LCDTestViewControllerTest, PickerSlotIsEmptiedWhenTheScreenGoes) {
    // A verdict, and a screen that goes with no verdict at all.
    ASSERT_NE(start(DEVICE_CHECK_LCD_SCREEN), nullptr);
    ASSERT_TRUE(tapButton("Start"));
    ASSERT_NE(NativeUtils::_delegateImagePicker, nullptr);
    // The slot must be empty as soon as the verdict is given; no frame is stepped in between.
    shown->skipChecking();
    EXPECT_EQ(NativeUtils::_delegateImagePicker, nullptr);

    ASSERT_NE(start(DEVICE_CHECK_LCD_SCREEN), nullptr);
    ASSERT_TRUE(tapButton("Start"));
    engine::Director::getInstance()->popToRootScene();
    // The scene is gone after the pop, so the fixture's pointers to it and its screen are cleared
    // before anything can use them.
    checkScene = nullptr;
    shown = nullptr;
    screenUnderTest = nullptr;
    // Gives the engine a frame in which to let go of the popped scene, and with it the screen that
    // holds the slot.
    stepFor(FRAME);
    EXPECT_EQ(NativeUtils::_delegateImagePicker, nullptr);
    // An answer that comes late finds no screen.
    NativeUtils::didCancelImagePickerController();

    // A slot that another screen took since is left to it.
    OtherPicker other;
    ASSERT_NE(start(DEVICE_CHECK_LCD_SCREEN), nullptr);
    ASSERT_TRUE(tapButton("Start"));
    // The screen has to compare the slot with itself before it empties it. Clearing it blindly
    // would cut the other screen off from its answers.
    NativeUtils::_delegateImagePicker = &other;
    shown->failChecking();
    EXPECT_EQ(NativeUtils::_delegateImagePicker, &other);
}

TEST_F(LCDTestViewControllerTest, FinishedCheckIgnoresFurtherVerdictsAndTheRestOfItsSequence) {
    ASSERT_NE(start(DEVICE_CHECK_LCD), nullptr);
    ASSERT_TRUE(tapButton("Start"));
    stepFor(1);
    // A verdict while the colours show: the sequence no longer reaches its question.
    shown->passChecking();
    // After 1 s the sequence has 5.6 s to go, so 7 s would reach the question and replace the
    // verdict with WAITING.
    stepFor(7);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);

    ASSERT_NE(start(DEVICE_CHECK_LCD), nullptr);
    tapThroughColours();
    ASSERT_TRUE(tapButton("Passed"));
    // Late calls straight to the finished screen. Restart and Start must not run the sequence
    // again, and showNextChecking must not open a further screen.
    shown->tapRestart();
    shown->tapStart(false);
    shown->skipChecking();
    shown->pauseChecking();
    shown->showNextChecking();
    // Outlasts the limit of 20 s together with the extra second before a failure.
    stepFor(25);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_PASSED);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 3u);

    ASSERT_NE(start(DEVICE_CHECK_LCD_SCREEN), nullptr);
    ASSERT_TRUE(tapButton("Skip"));
    // Both would open the picker on a check that is still running; after a verdict neither may.
    shown->tapStart(false);
    shown->tapRestart();
    EXPECT_EQ(pickerOpenings(), 0);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_SKIPPED);

    ASSERT_NE(start(DEVICE_CHECK_LCD_GUIDED), nullptr);
    engine::Node* failButton = buttonDrawn(shown, GUIDED_FAIL_IMAGE);
    ASSERT_NE(failButton, nullptr);
    tapNode(failButton);
    // On an open check a tap on a stripe enlarges it and sets the time limit back. Here the check
    // has already failed and has to stay that way.
    shown->tapDismissManual(stripeCentre(0));
    stepFor(25);
    EXPECT_EQ(check->state, DEVICE_CHECK_STATE_FAILED);
}

TEST_F(LCDTestViewControllerTest, TitleCarriesTheKindsSubtitle) {
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        const char* subtitle;
    };
    const Case cases[] = {
        {DEVICE_CHECK_LCD, "(Dead pixels)"},
        {DEVICE_CHECK_LCD_SCREEN, "(Screen scratches)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtitle);
        ASSERT_NE(start(c.type), nullptr);
        EXPECT_TRUE(isLabelShown(c.subtitle));
        // Comparing the two truth values tests both directions: the hint is there for the dead
        // pixel kind and absent for the mirror kind.
        EXPECT_TRUE(isLabelShown("Tap the screen to change its colour and look for dead pixels.") ==
                    (c.type == DEVICE_CHECK_LCD));
    }
}

TEST_F(LCDTestViewControllerTest, EveryEntryTakesDownTheBannerAndThePortIndexBar) {
    settings->isAdsShown = true;
    settings->isPortIndexShown = true;
    // The three kinds open with different interfaces, so each is checked for hiding both bars.
    for (const ENUM_DEVICE_CHECK_INDEX type :
         {DEVICE_CHECK_LCD, DEVICE_CHECK_LCD_GUIDED, DEVICE_CHECK_LCD_SCREEN}) {
        SCOPED_TRACE(type);
        ASSERT_NE(start(type), nullptr);
        EXPECT_FALSE(
            NativeUtils::isShowRequested[static_cast<size_t>(NativeUtils::AdPlacement::BOTTOM)]);
        EXPECT_FALSE(shown->portIndexLayer->isVisible());
    }
}

TEST_F(LCDTestViewControllerTest, RegisteredScreenIsWhatTheFlowOpensForEachKind) {
    // One registration, made before the loop, has to cover all three kinds.
    LCDTestViewController::registerScreen();
    for (const ENUM_DEVICE_CHECK_INDEX type :
         {DEVICE_CHECK_LCD, DEVICE_CHECK_LCD_GUIDED, DEVICE_CHECK_LCD_SCREEN}) {
        SCOPED_TRACE(type);
        const engine::RefPtr<engine::Scene> scene = sceneTheFlowOpens(type);
        ASSERT_NE(scene.get(), nullptr);
        EXPECT_NE(screenOf<LCDTestViewController>(scene.get()), nullptr);
    }
}

TEST_F(LCDTestViewControllerTest, EveryImageOfTheScreenIsShipped) {
    // The list joins the pictures of all three kinds and both layouts, so a file missing for a
    // single kind is noticed without opening that kind.
    for (const char* image :
         {"images/icos/ico_lcd_test.png", "images/imgs/img_bg_auto_test_hint_1.png",
          "images/imgs/img_bg_auto_test_hint_4.png", "images/imgs/img_pixel_transparent.png",
          GUIDED_PASS_IMAGE, GUIDED_FAIL_IMAGE, "images/btns/btn_pass_round.png",
          "images/btns/btn_fail_round.png", "images/btns/btn_restart_round.png",
          "images/btns/btn_start_round.png", HAND_IMAGE}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(isAsset(image));
    }
}

}  // namespace
