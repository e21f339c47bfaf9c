/*
 * Drives the popup that asks for a verdict on a device check, through its static show calls and
 * through taps on its parts. Each test starts on a newly pushed HostScreen with a check that has 7
 * seconds left, and time passes only through step, so every countdown tick falls at a known
 * moment. The popup is a singleton attached to a screen and its callbacks live on the instance, so
 * a show or addToParent has to come before countAnswers, tapAt or countdownShown. Several tests
 * then take the screen, the check or the callbacks away and look at what the popup still holds.
 */
#include "widgets/AutoTestPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PopupFixture.h"
#include "core/DeviceCheckObject.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/RefVector.h"
#include "tests/support/ScreenPicture.h"
#include "widgets/DeviceCheckItemView.h"

namespace {

constexpr const char* MESSAGE = "Did the flash light blink?";
constexpr const char* FAIL_IMAGE = "icos/ico_check_failed.png";
constexpr const char* PASS_IMAGE = "icos/ico_check_passed.png";
constexpr const char* BOX_IMAGE = "imgs/img_bg_auto_test_popup.png";

enum class Form { NO_BUTTONS, PASS_AND_FAIL, FAIL_ONLY };

void showIn(Form form, DeviceCheckObject* check, const std::string& message = MESSAGE,
            bool leftAligned = false) {
    switch (form) {
        case Form::NO_BUTTONS:
            AutoTestPopup::show(check, message, leftAligned);
            break;
        case Form::PASS_AND_FAIL:
            AutoTestPopup::showWithOptions(check, message, leftAligned);
            break;
        case Form::FAIL_ONLY:
            AutoTestPopup::showWithOneOption(check, message, leftAligned);
            break;
    }
}

// Pass is the popup's OK, fail its Cancel.
const BoxParts PARTS{PASS_IMAGE, FAIL_IMAGE,
                     [](engine::Node* box) -> engine::Node* { return findSprite(box, BOX_IMAGE); }};

class AutoTestPopupTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        screen = pushScreen();
        ASSERT_NE(screen, nullptr);
        check = DeviceCheckObject::create(DEVICE_CHECK_FLASH);
        ASSERT_NE(check, nullptr);
        // The list takes its own reference before the one from create is released; the other order
        // would destroy the check. From here on the list is its only holder on the test's side,
        // which the test that clears the list relies on.
        checks.pushBack(check);
        check->release();
        check->title = "flash";
        // Every show in these tests reads 7 first, so a countdown that still says "7" after this
        // value changes has not ticked since.
        check->secondsLeft = 7;
    }

    // Sets the callbacks on the instance that exists now. A popup made later starts without them,
    // and two tests below depend on that difference.
    void countAnswers() { recordAnswers(AutoTestPopup::getInstance(), "pass", "fail"); }

    static void tapAt(Target target) { tapOn(AutoTestPopup::getInstance(), PARTS, target); }

    // The number on the tile: of the tile's two texts, the countdown is the big one.
    static std::string countdownShown() {
        engine::Node* tile = AutoTestPopup::getInstance()->findNode(
            [](engine::Node* node) { return dynamic_cast<DeviceCheckItemView*>(node); });
        const engine::Label* biggest = nullptr;
        for (engine::Node* child : tile->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            // With a strict comparison the first of two equally large labels wins; children that
            // are no labels are passed over.
            if (label && (!biggest || label->getSystemFontSize() > biggest->getSystemFontSize())) {
                biggest = label;
            }
        }
        // A tile without labels gives a text that no expected number equals, so the comparison
        // fails readably instead of reading through null.
        return biggest ? biggest->getString() : "no countdown";
    }

    HostScreen* screen = nullptr;
    // The main screen's list holds the checks.
    engine::RefVector<DeviceCheckObject> checks;
    DeviceCheckObject* check = nullptr;
};

TEST_F(AutoTestPopupTest, TheCountdownFollowsTheCheckOneTickLater) {
    AutoTestPopup::showWithOptions(check, MESSAGE, false);
    EXPECT_EQ(countdownShown(), "7") << "at once";
    // The main screen counts the check down once a second; the popup shows it at its tick.
    for (int secondsLeft = 6; secondsLeft >= 0; --secondsLeft) {
        SCOPED_TRACE(secondsLeft);
        check->secondsLeft = secondsLeft;
        // Two half steps make up one tick. With secondsLeft at 6 the first half must still show
        // "7", and only the second brings "6".
        step(0.5f);
        EXPECT_EQ(countdownShown(), std::to_string(secondsLeft + 1)) << "not before the tick";
        step(0.5f);
        EXPECT_EQ(countdownShown(), std::to_string(secondsLeft));
    }
}

TEST_F(AutoTestPopupTest, HidingStopsTheRefreshUntilTheNextShow) {
    AutoTestPopup::showWithOneOption(check, MESSAGE, false);
    AutoTestPopup::hide();
    EXPECT_FALSE(AutoTestPopup::getInstance()->isShowing);
    EXPECT_FALSE(AutoTestPopup::getInstance()->isVisible());
    // Changed while the popup is hidden, so that the two seconds stepped next would put "3" on the
    // tile if a timer were still running.
    check->secondsLeft = 3;
    step(1);
    step(1);
    EXPECT_EQ(countdownShown(), "7");

    // A show without a check keeps the tile's check and reads it at the next tick.
    AutoTestPopup::showWithOneOption(nullptr, MESSAGE, false);
    EXPECT_EQ(countdownShown(), "7");
    step(1);
    EXPECT_EQ(countdownShown(), "3");
}

TEST_F(AutoTestPopupTest, ShowingTwiceLeavesOneMessageAndOneCountdown) {
    AutoTestPopup::showWithOptions(check, "first", false);
    // Puts the second show in the middle of the first timer's second, so that the beats of two
    // timers could be told apart.
    step(0.5f);
    // The second show also changes the alignment, so the first message has to go even when the new
    // one is laid out differently.
    AutoTestPopup::showWithOptions(check, "second", true);
    AutoTestPopup* popup = AutoTestPopup::getInstance();
    EXPECT_EQ(findLabel(popup, "first"), nullptr);
    EXPECT_NE(findLabel(popup, "second"), nullptr);

    // The first show's timer keeps its beat; a timer of the second show would tick half a
    // second later.
    check->secondsLeft = 5;
    step(0.5f);
    EXPECT_EQ(countdownShown(), "5");
    // One second after the first show the tile read 5. A timer started by the second show would
    // tick at 1.5 seconds and bring the 4 too early; the first timer brings it at 2.
    check->secondsLeft = 4;
    step(0.5f);
    EXPECT_EQ(countdownShown(), "5") << "no second timer";
    step(0.5f);
    EXPECT_EQ(countdownShown(), "4");
}

TEST_F(AutoTestPopupTest, TheVerdictButtonsAnswerThroughTheirCallbacks) {
    struct Case {
        Form form;
        Target target;
        std::vector<std::string> answers;
        bool isShowingAfter;
        const char* reason;
    };
    const Case cases[] = {
        {Form::PASS_AND_FAIL, Target::OK, {"pass"}, false, "pass"},
        {Form::PASS_AND_FAIL, Target::CANCEL, {"fail"}, false, "fail"},
        {Form::PASS_AND_FAIL, Target::BOX, {}, true, "a question ignores other taps"},
        {Form::FAIL_ONLY, Target::CANCEL, {"fail"}, false, "the one button fails"},
        {Form::FAIL_ONLY, Target::DIMMED_CORNER, {}, true, "and nothing else answers"},
        {Form::NO_BUTTONS, Target::BOX, {"dismiss"}, false, "an instruction closes on a tap"},
        {Form::NO_BUTTONS, Target::DIMMED_CORNER, {"dismiss"}, false, "anywhere"},
    };
    // All rows run on the same fixture, so each one clears the recorded answers and the screen's
    // touch count before its tap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        showIn(c.form, check);
        countAnswers();
        answers.clear();
        screen->touchesReached = 0;

        tapAt(c.target);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(AutoTestPopup::getInstance()->isShowing, c.isShowingAfter);
        EXPECT_EQ(screen->touchesReached, 0) << "the popup swallows every tap";
        // The rows that expect no answer leave the popup open. Hiding it here lets the next row
        // start from a closed popup, and hiding a closed one again changes nothing.
        AutoTestPopup::hide();
    }
}

TEST_F(AutoTestPopupTest, TheFailOnlyFormCentresItsButtonAndTheQuestionSplitsThemAgain) {
    struct Case {
        Form form;
        bool isFailShown;
        bool isPassShown;
        // The fail and pass buttons' centres from the box's centre, in box widths.
        float failOffset;
        float passOffset;
        const char* reason;
    };
    // Fail at 189 and pass at 373 in a box of 562 units.
    const Case cases[] = {
        {Form::PASS_AND_FAIL, true, true, (189.f - 281) / 562, (373.f - 281) / 562, "both"},
        {Form::FAIL_ONLY, true, false, 0, 0, "fail alone, centred"},
        {Form::PASS_AND_FAIL, true, true, (189.f - 281) / 562, (373.f - 281) / 562, "again"},
        {Form::NO_BUTTONS, false, false, 0, 0, "neither"},
    };
    // The order of the rows matters: the third repeats the first after the fail-only form, which
    // shows that centring the fail button is undone by the next question.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        showIn(c.form, check);
        AutoTestPopup* popup = AutoTestPopup::getInstance();
        engine::Sprite* background = findSprite(popup, BOX_IMAGE);
        const float boxWidth = background->getBoundingBox().size.width;
        const float boxCentreX = worldCentre(background).x;
        engine::ui::Button* fail = findButton(popup, FAIL_IMAGE);
        engine::ui::Button* pass = findButton(popup, PASS_IMAGE);
        EXPECT_EQ(fail->isVisible(), c.isFailShown);
        EXPECT_EQ(pass->isVisible(), c.isPassShown);
        // A hidden button's place is not checked, so the zero offsets in the rows that hide a
        // button carry no meaning.
        if (c.isFailShown) {
            // Offsets are fractions of the box width, so they hold at whatever scale the box is
            // drawn. Fail lies (189 - 281) / 562, about 0.164 of the width, left of the centre,
            // and pass lies as far to the right.
            EXPECT_NEAR(worldCentre(fail).x, boxCentreX + c.failOffset * boxWidth, 0.01f);
        }
        if (c.isPassShown) {
            EXPECT_NEAR(worldCentre(pass).x, boxCentreX + c.passOffset * boxWidth, 0.01f);
        }
    }
}

TEST_F(AutoTestPopupTest, ACallbackRunsAfterThePopupHidItselfAndMayShowItAgain) {
    AutoTestPopup::showWithOptions(check, MESSAGE, false);
    AutoTestPopup* popup = AutoTestPopup::getInstance();
    // Takes the place of the cancel callback only. It captures by reference, which is enough
    // because it runs inside tapAt, while the locals are alive.
    popup->callbackCancel = [&] {
        answers.push_back("fail");
        EXPECT_FALSE(popup->isShowing);
        EXPECT_TRUE(hasClicked()) << "the tap sound comes first";
        // The next inline check asks at once.
        AutoTestPopup::showWithOneOption(check, "next", false);
    };
    tapAt(Target::CANCEL);
    // This holds only because the popup hides before it calls back. Hiding afterwards would close
    // the popup that the callback has just shown.
    EXPECT_TRUE(popup->isShowing);
    EXPECT_NE(findLabel(popup, "next"), nullptr);
    check->secondsLeft = 2;
    step(1);
    EXPECT_EQ(countdownShown(), "2") << "the countdown runs again";
}

TEST_F(AutoTestPopupTest, AfterItsScreenWasPushedUnderAndCameBackItHasNoCallbacks) {
    // The main screen attaches the popup when it loads its interface, then assigns.
    AutoTestPopup::addToParent(screen, 3);
    // The popup attached above is the one that gets the callbacks, and the show after it must find
    // that same instance.
    countAnswers();
    AutoTestPopup::showWithOptions(check, MESSAGE, false);

    pushScreen();
    EXPECT_EQ(boxOn<AutoTestPopup>(screen), nullptr);
    popScreen();
    EXPECT_EQ(boxOn<AutoTestPopup>(screen), nullptr) << "the screen that came back brings no popup";

    // This show has to bring a popup to the screen again, and nobody assigns callbacks to it, so
    // the tap on pass below is answered by none.
    AutoTestPopup::showWithOptions(check, MESSAGE, false);
    ASSERT_NE(boxOn<AutoTestPopup>(screen), nullptr);
    tapAt(Target::OK);
    EXPECT_TRUE(answers.empty());
}

TEST_F(AutoTestPopupTest, TheSingletonForgetsItselfWhenItsScreenGoes) {
    AutoTestPopup::showWithOptions(check, MESSAGE, false);
    countAnswers();
    // Keeps the old popup alive beyond its screen so that its state can still be read. A count of
    // 1 further down then proves that the scene, the singleton and the timers have all let go.
    const engine::RefPtr<AutoTestPopup> old(AutoTestPopup::getInstance());
    engine::Scene* replacement = HostScreen::createScene();
    ASSERT_NE(replacement, nullptr);
    engine::Director::getInstance()->replaceScene(replacement);
    // Lets the scene change take effect without any time passing for the countdown.
    step(0);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(old->getReferenceCount(), 1u) << "only this test still holds it";
    // The expression is false only if all three callbacks are empty. One left behind could keep
    // calling into an owner that is gone.
    EXPECT_FALSE(old->callbackOk || old->callbackCancel || old->callbackDismiss);
    step(1);  // No countdown of the old popup ticks on.

    // Called while no screen carries a popup, where it must do no harm.
    AutoTestPopup::hide();
    engine::Node* next = replacement->getChildByTag(BaseViewController::SCREEN_TAG);
    AutoTestPopup::showWithOptions(check, MESSAGE, false);
    // The new popup belongs on the screen node inside the scene, not on the scene itself.
    EXPECT_EQ(AutoTestPopup::getInstance()->getParent(), next);
    tapAt(Target::OK);
    // The recorders were set on the old popup, so an entry here would mean that its callbacks had
    // moved to the new one.
    EXPECT_TRUE(answers.empty());
}

TEST_F(AutoTestPopupTest, TheCheckShownLastOutlivesTheListThatHeldIt) {
    AutoTestPopup::showWithOptions(check, MESSAGE, false);
    AutoTestPopup::hide();
    // Set after hiding, so the tile has not shown 4 yet and can get it only by reading the check
    // again.
    check->secondsLeft = 4;
    // A new test rebuilds the main screen's list; the old check leaves it.
    checks.clear();
    check = nullptr;

    // Passing no check leaves the tile with the one it had. The list has dropped its reference by
    // now, so the tile must hold its own for the tick below to have something to read.
    AutoTestPopup::show(nullptr, "please_turn_on_location_services", false);
    step(1);
    EXPECT_EQ(countdownShown(), "4");
}

TEST_F(AutoTestPopupTest, ALeftAlignedMessageStaysOnOneLineFromTheLeftEdge) {
    const std::string longMessage =
        "Press the volume up button on the side of the device now, please, and hold it";
    AutoTestPopup::showWithOptions(check, longMessage, true);
    AutoTestPopup* popup = AutoTestPopup::getInstance();
    const engine::Label* label = findLabel(popup, longMessage);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isWrapEnabled());
    // Measures at the size the label is really drawn with, not the size it was asked for, so the
    // width tells whether the shrunken text fits.
    const engine::TextExtent line = engine::Label::getTextLayouter().measure(
        label->getFont(), label->getRenderingFontSize(), longMessage, 0);
    EXPECT_LE(line.width, label->getDimensions().width);
    EXPECT_LT(label->getRenderingFontSize(), 35);
    // Anchored at the middle of its left edge, the label keeps its left edge in place whatever its
    // width.
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 0.5f));

    // The same text again, now centred: it must return to the full size of 35 and wrap, so nothing
    // of the shrinking is carried over.
    AutoTestPopup::showWithOptions(check, longMessage, false);
    label = findLabel(popup, longMessage);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isWrapEnabled()) << "the centred form wraps in its box";
    EXPECT_FLOAT_EQ(label->getRenderingFontSize(), 35);
}

TEST_F(AutoTestPopupTest, TheTilesWheelShowsOnTheWhiteBox) {
    const ScreenPicture picture;
    ASSERT_TRUE(picture.isReady());
    AutoTestPopup::show(check, MESSAGE, false);
    // Still the first frame, whose leading dot is at the top.
    step(0.01f);
    const engine::Sprite* wheel =
        findSprite(AutoTestPopup::getInstance(), "ZyLoadingIndicator/zyloadingindicator");
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(wheel->isVisible());
    const engine::Size frame = wheel->getContentSize();
    // Node coordinates grow upwards, so 0.91 of the height is near the top: in a frame 100 units
    // high the sample is taken at y = 91, in the middle across.
    const engine::Color3B dot =
        picture.colourAt(wheel->convertToWorldSpace({frame.width / 2, frame.height * 0.91f}));
    // A point 16 units left of the wheel's lower left corner lies outside the wheel and shows the
    // box behind it.
    const engine::Color3B box = picture.colourAt(wheel->convertToWorldSpace({-16, 0}));
    // Only the red channel is compared, out of 255, with wide margins that leave room for blending
    // at the dot's edge.
    EXPECT_GE(int{box.r}, 245);
    EXPECT_LE(int{dot.r}, 120) << "the dot is dark on the white box";
}

TEST_F(AutoTestPopupTest, WithoutACurrentScreenShowDoesNothing) {
    // A plain scene has no screen node in it, so the popup finds nothing to attach to.
    engine::Scene* bare = engine::Scene::create();
    ASSERT_NE(bare, nullptr);
    engine::Director::getInstance()->replaceScene(bare);
    step(0);
    AutoTestPopup::showWithOptions(check, MESSAGE, false);
    // Searches the scene itself, so a popup attached anywhere below it would be found.
    EXPECT_EQ(bare->findNode([](engine::Node* node) { return dynamic_cast<AutoTestPopup*>(node); }),
              nullptr);
}

}  // namespace
