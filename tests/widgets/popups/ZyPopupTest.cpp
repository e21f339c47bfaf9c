/*
 * Drives the shared popup the way a screen does: attach or show it, tap a point on it, then check
 * which answers came back and whether the box still stands. The box is a singleton tied to the
 * current screen, so the order of calls matters: callbacks assigned once the box is attached stay
 * for later shows on that screen, while those of a box whose screen has left are gone. The fixture
 * supplies the taps, the recorded answers and the node lookups, and SetUp pushes the screen that
 * the tests start from.
 */
#include "widgets/ZyPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PopupFixture.h"
#include "platform/engine/Layer.h"
#include "platform/engine/RefPtr.h"

namespace {

using engine::Vec2;

constexpr const char* TITLE = "notification";
constexpr const char* MESSAGE = "result_submit_failed";
constexpr const char* CANCEL_IMAGE = "ZyPopup/zypopupCancel.png";
constexpr const char* OK_IMAGE = "ZyPopup/zypopupOk.png";
constexpr const char* BOX_IMAGE = "ZyPopup/zypopupBg.png";

enum class Form { INFORMATION, QUESTION, NOTICE };

void showIn(Form form, const std::string& title = TITLE, const std::string& message = MESSAGE) {
    switch (form) {
        case Form::INFORMATION:
            ZyPopup::show(title, message);
            break;
        case Form::QUESTION:
            ZyPopup::showWithOptions(title, message);
            break;
        case Form::NOTICE:
            ZyPopup::showWithOneOption(title, message);
            break;
    }
}

// Tells tapOn how to locate its targets: the two buttons by image, the box by a search that runs
// on whichever popup it is given.
const BoxParts PARTS{OK_IMAGE, CANCEL_IMAGE,
                     [](engine::Node* box) -> engine::Node* { return findSprite(box, BOX_IMAGE); }};

class ZyPopupTest : public PopupFixture {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use screen without
    // checking it again.
    void SetUp() override {
        PopupFixture::SetUp();
        screen = pushScreen();
        ASSERT_NE(screen, nullptr);
    }

    // Call this after the show or addToParent that puts the box on the screen. Callbacks set
    // before the first show there are lost, and answers would stay empty.
    void countAnswers() { recordAnswers(ZyPopup::getInstance()); }

    static void tapAt(Target target) { tapOn(ZyPopup::getInstance(), PARTS, target); }

    // Not owned. It dangles once its scene has been replaced and a step has run, so a test that
    // replaces the scene must not use it afterwards.
    HostScreen* screen = nullptr;
};

TEST_F(ZyPopupTest, EachFormAnswersOnlyThroughItsOwnControls) {
    struct Case {
        Form form;
        Target target;
        std::vector<std::string> answers;
        bool isShowingAfter;
        const char* reason;
    };
    const Case cases[] = {
        {Form::INFORMATION, Target::DIMMED_CORNER, {"dismiss"}, false, "closes on the dim"},
        {Form::INFORMATION, Target::BOX, {"dismiss"}, false, "and on the box itself"},
        {Form::QUESTION, Target::OK, {"ok"}, false, "OK answers ok"},
        {Form::QUESTION, Target::CANCEL, {"cancel"}, false, "Cancel answers cancel"},
        {Form::QUESTION, Target::DIMMED_CORNER, {}, true, "a question ignores the dim"},
        {Form::QUESTION, Target::BOX, {}, true, "and the box"},
        {Form::NOTICE, Target::CANCEL, {"cancel"}, false, "the notice's one button"},
        {Form::NOTICE, Target::BOX, {}, true, "a notice ignores the box"},
    };
    // The rows share one screen and its box, so each turn must undo what the last one left: the
    // recorded answers, the touch count and, through hide(), a box that ignored its tap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        showIn(c.form);
        countAnswers();
        answers.clear();
        screen->touchesReached = 0;

        tapAt(c.target);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(ZyPopup::getInstance()->isShowing, c.isShowingAfter);
        EXPECT_EQ(ZyPopup::getInstance()->isVisible(), c.isShowingAfter);
        EXPECT_EQ(screen->touchesReached, 0) << "the box swallows every tap";
        ZyPopup::hide();
    }
}

TEST_F(ZyPopupTest, TheNoticeCentresCancelAndTheQuestionSplitsTheButtonsAgain) {
    struct Case {
        Form form;
        bool isOkShown;
        // Cancel's centre from the box's centre, in box widths; OK's when shown.
        float cancelOffset;
        float okOffset;
        const char* reason;
    };
    // Cancel at 221 and OK at 391 in a box of 612 units.
    const Case cases[] = {
        {Form::QUESTION, true, (221.f - 306) / 612, (391.f - 306) / 612, "both, split"},
        {Form::NOTICE, false, 0, 0, "Cancel alone, centred"},
        {Form::QUESTION, true, (221.f - 306) / 612, (391.f - 306) / 612, "both again"},
        {Form::INFORMATION, false, 0, 0, "neither"},
    };
    // A question's Cancel belongs at (221 - 306) / 612, about -0.139 box widths from the centre,
    // and OK at +0.139, as 306 is half the box. The order of the rows matters: the second question
    // fails if the notice left Cancel in the centre or OK hidden.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        showIn(c.form);
        ZyPopup* box = ZyPopup::getInstance();
        engine::ui::Button* cancel = findButton(box, CANCEL_IMAGE);
        engine::ui::Button* ok = findButton(box, OK_IMAGE);
        engine::Sprite* background = findSprite(box, BOX_IMAGE);
        const float boxWidth = background->getBoundingBox().size.width;
        const float boxCentreX = worldCentre(background).x;
        EXPECT_EQ(cancel->isVisible(), c.form != Form::INFORMATION);
        EXPECT_EQ(ok->isVisible(), c.isOkShown);
        if (c.form != Form::INFORMATION) {
            EXPECT_NEAR(worldCentre(cancel).x, boxCentreX + c.cancelOffset * boxWidth, 0.01f);
        }
        if (c.isOkShown) {
            EXPECT_NEAR(worldCentre(ok).x, boxCentreX + c.okOffset * boxWidth, 0.01f);
        }
    }
}

TEST_F(ZyPopupTest, CallbacksRunAfterTheBoxHidItselfSoARetryShowsItAgain) {
    int attempts = 0;
    ZyPopup::showWithOptions(TITLE, MESSAGE);
    ZyPopup* box = ZyPopup::getInstance();
    // Capturing locals by reference works because the taps that run this happen before the test
    // returns. The box has to hide itself first: hiding after the callback would also take down
    // the message that the callback has just shown.
    box->callbackOk = [&] {
        ++attempts;
        EXPECT_FALSE(box->isShowing) << "hidden before the callback";
        EXPECT_FALSE(box->isVisible());
        EXPECT_TRUE(hasClicked()) << "the tap sound comes first";
        // The retry fails again.
        ZyPopup::showWithOptions(TITLE, MESSAGE + std::to_string(attempts));
    };

    // The first tap makes attempts 1 and shows the message ending in 1. The second lands on that
    // new show, with no callback assigned again, and leaves the message ending in 2.
    tapAt(Target::OK);
    tapAt(Target::OK);
    EXPECT_EQ(attempts, 2) << "the callbacks stay for every show on the same screen";
    EXPECT_EQ(ZyPopup::getInstance(), box);
    EXPECT_TRUE(box->isShowing);
    EXPECT_TRUE(box->isVisible());
    EXPECT_NE(findLabel(box, MESSAGE + std::string("2")), nullptr);
}

TEST_F(ZyPopupTest, HideCallsNothing) {
    ZyPopup::showWithOptions(TITLE, MESSAGE);
    countAnswers();
    ZyPopup::hide();
    EXPECT_FALSE(ZyPopup::getInstance()->isShowing);
    EXPECT_FALSE(ZyPopup::getInstance()->isVisible());
    EXPECT_TRUE(answers.empty());
    // A box that is up swallows this tap even when it ignores it, so a count of 1 proves the
    // hidden one lets touches through.
    tapAt(Target::DIMMED_CORNER);
    EXPECT_EQ(screen->touchesReached, 1) << "a hidden box takes no touches";
}

TEST_F(ZyPopupTest, AShowOnAnotherScreenMakesANewBoxWithoutTheOldCallbacks) {
    ZyPopup::showWithOptions(TITLE, MESSAGE);
    countAnswers();

    // The recorders sit on the first screen's box. Pushing takes that box down, so the show on
    // next builds another, and a tap on its OK is recorded nowhere.
    HostScreen* next = pushScreen();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(boxOn<ZyPopup>(screen), nullptr) << "taken off the screen that left";
    ZyPopup::showWithOptions(TITLE, MESSAGE);
    EXPECT_NE(boxOn<ZyPopup>(next), nullptr);
    tapAt(Target::OK);
    EXPECT_TRUE(answers.empty());

    // The first screen was only covered, not destroyed, yet it too must start again with a new box
    // and empty callbacks.
    popScreen();
    EXPECT_EQ(boxOn<ZyPopup>(screen), nullptr) << "the screen that came back brings no box";
    ZyPopup::showWithOptions(TITLE, MESSAGE);
    ASSERT_NE(boxOn<ZyPopup>(screen), nullptr);
    tapAt(Target::OK);
    EXPECT_TRUE(answers.empty()) << "the new box has no callbacks until they are assigned";
}

TEST_F(ZyPopupTest, CallbacksAssignedBeforeTheFirstShowOnAScreenAreLost) {
    countAnswers();
    ZyPopup::showWithOptions(TITLE, MESSAGE);
    tapAt(Target::OK);
    EXPECT_TRUE(answers.empty());

    // Attaching first, as the owners do, keeps them.
    ZyPopup::addToParent(screen, 3);
    countAnswers();
    ZyPopup::showWithOptions(TITLE, MESSAGE);
    tapAt(Target::OK);
    EXPECT_EQ(answers, std::vector<std::string>{"ok"});
}

TEST_F(ZyPopupTest, TheSingletonForgetsItselfWhenItsScreenGoes) {
    ZyPopup::showWithOptions(TITLE, MESSAGE);
    countAnswers();
    // Keeps the old box alive past its screen, so that its parent, count and callbacks can be read
    // after the swap. A count of 1 then shows that neither the scene nor the singleton still holds
    // it.
    const engine::RefPtr<ZyPopup> old(ZyPopup::getInstance());
    engine::Scene* replacement = HostScreen::createScene();
    ASSERT_NE(replacement, nullptr);
    engine::Director::getInstance()->replaceScene(replacement);
    step(0);  // The old screen and its scene are gone now.
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(old->getReferenceCount(), 1u) << "only this test still holds it";
    EXPECT_FALSE(old->callbackOk || old->callbackCancel || old->callbackDismiss);

    ZyPopup::hide();
    auto* next =
        static_cast<HostScreen*>(replacement->getChildByTag(BaseViewController::SCREEN_TAG));
    ZyPopup::show(TITLE, MESSAGE);
    EXPECT_EQ(ZyPopup::getInstance()->getParent(), next);
    tapAt(Target::BOX);
    EXPECT_TRUE(answers.empty());
}

TEST_F(ZyPopupTest, ABoxWhoseParentWentUnseenIsReplacedOnTheNextShow) {
    // A parent that never joined the scene graph gives its box no leaving step.
    engine::Node* parent = engine::Node::create();
    // This reference keeps the parent alive until release(). After the step the parent is gone and
    // the box was never told, so the next show has to notice that by itself and build a box on the
    // current screen, without the old callback.
    parent->retain();
    ZyPopup::addToParent(parent, 3);
    ZyPopup* box = ZyPopup::getInstance();
    box->callbackOk = [this] { answers.push_back("ok"); };
    parent->release();
    step(0);

    ZyPopup::showWithOptions(TITLE, MESSAGE);
    EXPECT_EQ(ZyPopup::getInstance()->getParent(), screen);
    tapAt(Target::OK);
    EXPECT_TRUE(answers.empty());
}

TEST_F(ZyPopupTest, ACallbackMayMoveTheBoxAwayWhileItRuns) {
    engine::Node* elsewhere = engine::Node::create();
    screen->addChild(elsewhere);
    ZyPopup::showWithOptions(TITLE, MESSAGE);
    step(0);  // The screen now holds the only reference to the box.
    auto calls = std::make_shared<int>(0);
    // The body goes on using its captures after the move has emptied callbackOk, so the popup must
    // keep the running function alive until it returns. The same holds for the box, which loses
    // the screen's reference in the middle of its own tap.
    ZyPopup::getInstance()->callbackOk = [this, elsewhere, calls] {
        // This forgets the box and empties the callback that is running.
        ZyPopup::addToParent(elsewhere, 3);
        ++*calls;
        answers.push_back("ok");
    };
    tapAt(Target::OK);
    EXPECT_EQ(*calls, 1);
    EXPECT_EQ(answers, std::vector<std::string>{"ok"});
    EXPECT_EQ(boxOn<ZyPopup>(screen), nullptr);
    EXPECT_EQ(ZyPopup::getInstance()->getParent(), elsewhere);
}

TEST_F(ZyPopupTest, TextsAreShownExactlyAsGiven) {
    // Used as a printf format, these texts would make %s and %n take arguments that were never
    // passed. The line break must also stay inside a single label.
    const std::string title = "100% %s done";
    const std::string message = "%n%n%s%s %d\nsecond line";
    ZyPopup::showWithOneOption(title, message);
    EXPECT_NE(findLabel(ZyPopup::getInstance(), title), nullptr);
    EXPECT_NE(findLabel(ZyPopup::getInstance(), message), nullptr);
}

TEST_F(ZyPopupTest, WithoutACurrentScreenShowDoesNothing) {
    engine::Scene* bare = engine::Scene::create();
    ASSERT_NE(bare, nullptr);
    engine::Director::getInstance()->replaceScene(bare);
    step(0);
    ZyPopup::show(TITLE, MESSAGE);
    EXPECT_EQ(bare->findNode([](engine::Node* node) { return dynamic_cast<ZyPopup*>(node); }),
              nullptr);
}

TEST_F(ZyPopupTest, DimsTheVisibleAreaAboveTheBannerAndCentresTheBoxAtTheLayoutScale) {
    struct Case {
        engine::Size visible;
        float banner;
        const char* reason;
    };
    // In the second row the banner leaves 1920 - 150 = 1770 units of height. The ratios are 1080 /
    // 640 = 1.6875 and 1770 / 1136, about 1.558, and the smaller one is the scale, so the box fits
    // both ways.
    const Case cases[] = {
        {{640, 1136}, 0, "the design frame, no banner"},
        {{1080, 1920}, 150, "a phone with a banner: the height left sets the scale"},
        {{1536, 2048}, 0, "a tablet: the width sets the scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Each row starts afresh and sets the visible area and the banner before pushing its
        // screen, so the layout is made with them. The checks then go through host, not through
        // the screen from SetUp.
        resetState();
        engine::Director::getInstance()->setVisibleRect({}, c.visible);
        NativeUtils::bannerHeight = c.banner;
        HostScreen* host = pushScreen();
        ASSERT_NE(host, nullptr);
        ZyPopup::showWithOptions(TITLE, MESSAGE);
        ZyPopup* box = boxOn<ZyPopup>(host);
        ASSERT_NE(box, nullptr);

        const float height = c.visible.height - c.banner;
        const float scale = std::min(c.visible.width / 640, height / 1136);
        auto* dim = static_cast<engine::LayerColor*>(box->findNode(
            [](engine::Node* node) { return dynamic_cast<engine::LayerColor*>(node); }));
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->getOpacity(), 191);
        const Vec2 dimCorner = dim->convertToWorldSpace({});
        EXPECT_NEAR(dimCorner.x, 0, 0.01f);
        EXPECT_NEAR(dimCorner.y, c.banner, 0.01f);
        EXPECT_EQ(dim->getContentSize(), engine::Size(c.visible.width, height));

        engine::Sprite* background = findSprite(box, BOX_IMAGE);
        // The box is centred in the area above the banner, not in the whole view: with a banner of
        // 150 and 1770 left, y is 150 + 885 = 1035.
        EXPECT_NEAR(worldCentre(background).x, c.visible.width / 2, 0.01f);
        EXPECT_NEAR(worldCentre(background).y, c.banner + height / 2, 0.01f);
        EXPECT_NEAR(background->getScale(), scale, 1e-5f);
        // The buttons' bar lies 108 units above the box's bottom, scaled with it.
        const float boxBottom =
            worldCentre(background).y - background->getBoundingBox().size.height / 2;
        EXPECT_NEAR(worldCentre(findButton(box, OK_IMAGE)).y, boxBottom + 108 * scale, 0.01f);
    }
}

}  // namespace
