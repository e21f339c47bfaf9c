/*
 * Checks the policy box, which shows either a web page behind a filling ring or a message in a
 * scrolling list. A test reads the requests noted by the web view, reports the outcome itself with
 * finishLoading() or failLoading(), and steps the clock to see what the box makes of it. Since a
 * page can arrive after the box was closed, reused or taken off its screen, several tests fix what
 * such a late report may change. The popup is a singleton bound to its screen, so the fixture
 * looks it up afresh on each call.
 */
#include "widgets/PolicyPopup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Label.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/ui/ListView.h"
#include "platform/engine/ui/WebView.h"
#include "tests/widgets/spare/KitFixture.h"
#include "widgets/ZyButton.h"

namespace {

using engine::ui::WebView;

constexpr const char* TITLE = "Privacy policy";
constexpr const char* LINK = "https://www.plovex.example/privacy-policy";
constexpr const char* SHORT_MESSAGE = "We keep nothing.";

// The screen with the popup on it, and a catcher behind everything that counts the touches
// that reach the screen.
class PolicyPopupTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        screen = runScreen();
        ASSERT_NE(screen, nullptr);
        catchTouchesBelow(screen);
    }

    // The popup on `parent`, or null.
    static PolicyPopup* popupOn(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* popup = dynamic_cast<PolicyPopup*>(child)) {
                return popup;
            }
        }
        return nullptr;
    }
    PolicyPopup* popup() const { return popupOn(screen); }
    WebView* webView() const { return findIn<WebView>(popup()); }
    engine::ProgressTimer* ring() const { return findIn<engine::ProgressTimer>(popup()); }
    std::vector<WebView::LoadRequest> loads() const {
        // Gives an empty list when there is no popup. Requests add up in the view, so the list
        // grows when the same popup is shown again.
        WebView* view = popup() ? webView() : nullptr;
        return view ? view->getLoadRequests() : std::vector<WebView::LoadRequest>{};
    }
    // True when the page shows on stage: the popup, the view and their ancestors are visible.
    bool isPageShown() const { return webView()->isVisibleOnStage(); }
    bool isRingShown() const { return ring()->isVisibleOnStage(); }

    // The centre of the close button, in world points.
    engine::Vec2 closePoint() const {
        ZyButton* close = findIn<ZyButton>(popup());
        const engine::Size size = close->getContentSize();
        return close->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    BaseViewController* screen = nullptr;
};

TEST_F(PolicyPopupTest, ALinkLoadsWhileTheRingFillsAndThePageShowsOnceItHasLoaded) {
    PolicyPopup::showWithLink(TITLE, LINK);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getLocalZOrder(), 2);
    EXPECT_TRUE(popup()->isShowing);
    EXPECT_EQ(loads(), (std::vector<WebView::LoadRequest>{{LINK, true}}))
        << "loaded once, with the cache cleared";
    EXPECT_TRUE(isRingShown());
    EXPECT_FALSE(isPageShown());

    // At one percent every 0.05 s, 1 s fills 20 percent: the ring follows the clock and not the
    // progress of the load.
    runFor(1);
    EXPECT_NEAR(ring()->getPercentage(), 20, 1) << "one percent every 0.05 s";
    EXPECT_FALSE(isPageShown());

    // The next frame takes the ring from 20 straight to 100, and the page waits 0.2 s more, so the
    // full ring is seen first. The checks fall at 0.16 s and 0.22 s after the report.
    webView()->finishLoading(LINK);
    step(0.01f);
    EXPECT_EQ(ring()->getPercentage(), 100);
    EXPECT_TRUE(isRingShown());
    EXPECT_FALSE(isPageShown());
    runFor(0.15f);
    EXPECT_FALSE(isPageShown()) << "the page shows 0.2 s after it arrived";
    runFor(0.06f);
    EXPECT_TRUE(isPageShown());
    EXPECT_FALSE(isRingShown());
}

TEST_F(PolicyPopupTest, AFailedLoadLeavesAFullRingAndNoPage) {
    PolicyPopup::showWithLink(TITLE, LINK);
    webView()->failLoading(LINK);
    // A failure leaves the ring to go on at its own pace: 80 percent after 4 s, full after 5 s. A
    // full ring alone does not bring up the page, however long it stands; that takes a finished
    // load.
    runFor(4);
    EXPECT_NEAR(ring()->getPercentage(), 80, 1);
    runFor(2);
    EXPECT_EQ(ring()->getPercentage(), 100);
    runFor(10);
    EXPECT_TRUE(isRingShown());
    EXPECT_FALSE(isPageShown());
    EXPECT_TRUE(popup()->isShowing) << "it waits for the close button";
}

TEST_F(PolicyPopupTest, OnlyHttpAndHttpsLinksAreEverLoaded) {
    struct Case {
        std::string link;
        bool isLoaded;
        const char* reason;
    };
    // The two links to be loaded come first, so the rejected ones meet a view that already has
    // requests. The counted string has 28 characters, 27 for the link and one for the line break
    // at its end.
    const Case cases[] = {
        {"http://www.plovex.example/", true, "http"},
        {"HTTPS://www.plovex.example/", true, "the scheme's case does not matter"},
        {"javascript:alert(document.cookie)", false, "script"},
        {"file:///data/data/quillfen.plovex.android/shared_prefs/a.xml", false, "a local file"},
        {"intent://scan/#Intent;scheme=zxing;end", false, "an intent"},
        {"content://media/external/images/1", false, "a content provider"},
        {"ftp://www.plovex.example/", false, "another scheme"},
        {"https://", false, "nothing after the scheme"},
        {"https:www.plovex.example", false, "no authority"},
        {"https://www.plovex.example/a b", false, "a blank"},
        {std::string("https://www.plovex.example/\n", 28), false, "a control character"},
        {"www.plovex.example", false, "no scheme"},
        {"", false, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        PolicyPopup::showWithLink(TITLE, c.link);
        const std::vector<WebView::LoadRequest> asked = loads();
        // Requests pile up over the cases, so the last one is compared with this case's link. The
        // comparison is exact: the link in capitals is passed on as given.
        EXPECT_EQ(!asked.empty() && asked.back().url == c.link, c.isLoaded);
        if (!c.isLoaded) {
            // A rejected link fills the ring at once, unlike a failed load, whose ring goes on
            // filling with time.
            EXPECT_EQ(ring()->getPercentage(), 100) << "it looks like a page that failed";
            // Even a report that the rejected link has finished must not bring up a page; 1 s is
            // well past the 0.2 s wait.
            webView()->finishLoading(c.link);
            runFor(1);
            EXPECT_FALSE(isPageShown());
        }
    }
    size_t loaded = 0;
    for (const Case& c : cases) {
        loaded += c.isLoaded ? 1 : 0;
    }
    EXPECT_EQ(loads().size(), loaded);
}

TEST_F(PolicyPopupTest, ShowingALinkAgainKeepsOnePopupWithTheNewTitleAndRestartsTheRing) {
    PolicyPopup::showWithLink("First", LINK);
    PolicyPopup* first = popup();
    runFor(2);
    ASSERT_GT(ring()->getPercentage(), 30);

    PolicyPopup::showWithLink(TITLE, "https://www.plovex.example/");
    EXPECT_EQ(popup(), first);
    int popups = 0;
    for (engine::Node* child : screen->getChildren()) {
        popups += dynamic_cast<PolicyPopup*>(child) ? 1 : 0;
    }
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(ring()->getPercentage(), 0);
    EXPECT_EQ(loads().size(), 2u);
    const auto hasLabel = [&](const std::string& text) {
        return popup()->findNode([&](engine::Node* node) {
            auto* label = dynamic_cast<engine::Label*>(node);
            return label && label->getString() == text;
        }) != nullptr;
    };
    EXPECT_TRUE(hasLabel(TITLE));
    EXPECT_FALSE(hasLabel("First")) << "the new title replaced the old one";
    // One second after the restart the ring must stand at 20 again. Had the first timer kept
    // running beside the new one, it would be near 40.
    runFor(1);
    EXPECT_NEAR(ring()->getPercentage(), 20, 1);
}

TEST_F(PolicyPopupTest, ALatePageChangesNothingOnceTheBoxWasClosedOrGivenAMessage) {
    struct Case {
        bool isClosed;
        const char* reason;
    };
    // Both cases use the same popup: the second shows the link again on the box that the first one
    // closed.
    const Case cases[] = {{true, "closed"}, {false, "given a message"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        PolicyPopup::showWithLink(TITLE, LINK);
        runFor(0.5f);
        if (c.isClosed) {
            popup()->tapCancel();
        } else {
            PolicyPopup::show(TITLE, SHORT_MESSAGE, true);
        }
        webView()->finishLoading(LINK);
        runFor(1);
        // The view's own flag is checked and not its visibility on stage, because a closed popup
        // hides everything in it and would make that check pass in any case.
        EXPECT_FALSE(webView()->isVisible());
        if (!c.isClosed) {
            EXPECT_TRUE(findIn<engine::ui::ListView>(popup())->isVisibleOnStage());
            EXPECT_FALSE(isRingShown()) << "no ring turns over the message";
        }
    }
}

TEST_F(PolicyPopupTest, OnlyTheCloseButtonClosesItAndTheCallbackComesAfter) {
    PolicyPopup::show(TITLE, SHORT_MESSAGE, false);
    int dismissals = 0;
    // The callback is set after show(), because the popup is on the screen only from then on. It
    // runs when the box is already hidden and marked as not showing, so a show() inside it is not
    // undone by the closing.
    popup()->callbackDismiss = [&] {
        ++dismissals;
        EXPECT_FALSE(popup()->isShowing);
        EXPECT_FALSE(popup()->isVisible());
        EXPECT_TRUE(hasClicked()) << "the click comes before the callback";
        PolicyPopup::show(TITLE, SHORT_MESSAGE, true);  // It may show the box again.
    };

    // One point lies near the corner of the stage and one at the middle of its 640 by 1136 area;
    // the box swallows both and stays open.
    const engine::Vec2 outsideTheBox{20, 20};
    const engine::Vec2 insideTheBox{320, 568};
    tap(outsideTheBox);
    tap(insideTheBox);
    EXPECT_EQ(dismissals, 0);
    EXPECT_EQ(touchesBelow, 0) << "nothing reaches the screen below";
    EXPECT_TRUE(popup()->isShowing);
    EXPECT_FALSE(hasClicked());

    tap(closePoint());
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(popup()->isShowing) << "shown again by the callback";

    popup()->callbackDismiss = nullptr;
    tap(closePoint());
    EXPECT_FALSE(popup()->isShowing);
    EXPECT_FALSE(popup()->isVisible());
    tap(outsideTheBox);
    EXPECT_EQ(touchesBelow, 1) << "a closed box lets touches through";
}

TEST_F(PolicyPopupTest, AMessageStartsAtTheListsTopEdgeInBothAlignmentsAndALongOneScrolls) {
    std::string longMessage;
    for (int line = 0; line < 80; ++line) {
        longMessage += "Line " + std::to_string(line) + " of the policy.\n";
    }
    struct Case {
        std::string message;
        bool leftAligned;
        bool scrolls;
        const char* reason;
    };
    const Case cases[] = {
        {SHORT_MESSAGE, true, false, "short, left-aligned"},
        {SHORT_MESSAGE, false, false, "short, centred"},
        {longMessage, true, true, "long, left-aligned"},
        {longMessage, false, true, "long, centred"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        PolicyPopup::show(TITLE, c.message, c.leftAligned);
        auto* list = findIn<engine::ui::ListView>(popup());
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisibleOnStage());
        EXPECT_FALSE(isPageShown());
        // The label is found by its text and its top anchor. With the anchor at y == 1 the text
        // hangs down from its position, so short and long messages start at the same edge.
        const engine::Node* shown = list->findNode([&](engine::Node* node) {
            auto* label = dynamic_cast<engine::Label*>(node);
            return label && label->getString() == c.message && label->getAnchorPoint().y == 1;
        });
        ASSERT_NE(shown, nullptr);
        const float listTop = list->convertToWorldSpace({0, list->getViewSize().height}).y;
        const float contentHeight = list->getContentSize().height;
        EXPECT_EQ(contentHeight > list->getViewSize().height, c.scrolls);
        // The text's top edge, in world points, at the list's top while the list shows its top.
        const float textTop = shown->convertToWorldSpace({0, shown->getContentSize().height}).y;
        EXPECT_NEAR(textTop, listTop, 0.01);
        // A long message has to fill the content height to within one point. For a short one the
        // bound is 0, as its text need not fill the list.
        EXPECT_GE(shown->getContentSize().height, c.scrolls ? contentHeight - 1 : 0)
            << "the list scrolls over the whole text";
    }
    int lists = 0;
    // The predicate returns false each time, which turns the search into a walk over the whole
    // popup that counts the lists.
    popup()->findNode([&](engine::Node* node) {
        lists += dynamic_cast<engine::ui::ListView*>(node) ? 1 : 0;
        return false;
    });
    EXPECT_EQ(lists, 1) << "each message replaces the list before it";
}

TEST_F(PolicyPopupTest, LeavingTheScreenForgetsThePopupAndItsCallback) {
    PolicyPopup::showWithLink(TITLE, LINK);
    // The references keep the old popup and its view alive once they are off the screen, so a late
    // page and a late tap can be tried on them and the new popup gets a different address.
    engine::RefPtr<PolicyPopup> old(popup());
    engine::RefPtr<WebView> oldView(webView());
    int dismissals = 0;
    old->callbackDismiss = [&] { ++dismissals; };

    BaseViewController* covering = pushScreen();
    ASSERT_NE(covering, nullptr);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(old->getParent(), nullptr);
    // A callback may capture things that go away with the screen, so the popup drops it on
    // leaving, and the old popup's tapCancel() below has nothing to call.
    EXPECT_FALSE(old->callbackDismiss) << "its callback went with it";

    PolicyPopup::show(TITLE, SHORT_MESSAGE, true);
    PolicyPopup* made = popupOn(covering);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, old.get());
    EXPECT_FALSE(made->callbackDismiss) << "a new popup has no callback";

    oldView->finishLoading(LINK);
    runFor(1);
    EXPECT_FALSE(findIn<WebView>(made)->isVisible()) << "the old page reaches nothing";
    old->tapCancel();
    EXPECT_EQ(dismissals, 0);
    EXPECT_TRUE(made->isShowing);

    made->releaseAll();
    EXPECT_EQ(popupOn(covering), nullptr);
    engine::Director::getInstance()->popScene();
    step(0);
    EXPECT_EQ(popup(), nullptr) << "the screen below comes back without the old popup";
}

TEST_F(PolicyPopupTest, NothingShowsWithoutACurrentScreen) {
    engine::Scene* bare = engine::Scene::create();
    ASSERT_NE(bare, nullptr);
    engine::Director::getInstance()->replaceScene(bare);
    step(0);
    // Both ways of showing need a current screen; without one they return and leave the scene
    // empty.
    PolicyPopup::showWithLink(TITLE, LINK);
    PolicyPopup::show(TITLE, SHORT_MESSAGE, true);
    EXPECT_EQ(bare->getChildrenCount(), 0u);
}

TEST_F(PolicyPopupTest, APopupNobodyAttachedIsForgottenWithItsFrame) {
    PolicyPopup* unattached = PolicyPopup::getInstance();
    ASSERT_NE(unattached, nullptr);
    // Two calls in one frame give the same popup. Nothing retains it, so it is gone after the
    // step, and the next show has to make a new one.
    EXPECT_EQ(PolicyPopup::getInstance(), unattached);
    step(0);
    // Had the class kept its pointer, this would reach a freed node.
    PolicyPopup::show(TITLE, SHORT_MESSAGE, true);
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(popup()->isShowing);
}

TEST_F(PolicyPopupTest, TheBoxSitsInTheMiddleOfTheAreaAboveTheBanner) {
    // The banner goes up before the popup is laid out. The area above it reaches from 100 to 1136,
    // so its middle is 100 + 518 = 618, against 568 without a banner.
    showBanner(100);
    PolicyPopup::showWithLink(TITLE, LINK);
    const engine::Sprite* box = findSprite(popup(), "policypopupBg.png");
    ASSERT_NE(box, nullptr);
    const engine::Vec2 centre = box->convertToWorldSpace(
        {box->getContentSize().width / 2, box->getContentSize().height / 2});
    EXPECT_NEAR(centre.x, 320, 0.01);
    EXPECT_NEAR(centre.y, 100 + (1136 - 100) / 2.0, 0.01);
    // The page and its ring share the page area, inside the box.
    const engine::Vec2 page = webView()->convertToWorldSpace(
        {webView()->getContentSize().width / 2, webView()->getContentSize().height / 2});
    const engine::Vec2 ringCentre = ring()->convertToWorldSpace(
        {ring()->getContentSize().width / 2, ring()->getContentSize().height / 2});
    EXPECT_NEAR(page.x, ringCentre.x, 0.01);
    EXPECT_NEAR(page.y, ringCentre.y, 0.01);
    // A bounding box is given in the coordinates of the parent, so the page's world point is
    // converted there first.
    EXPECT_TRUE(box->getBoundingBox().containsPoint(box->getParent()->convertToNodeSpace(page)));
}

TEST_F(PolicyPopupTest, IsBuiltFromTheShippedImagesAndFromNothingElse) {
    for (const char* image : {"images/imgs/PolicyPopup/policypopupBg.png",
                              "images/imgs/PolicyPopup/policypopupCancel.png",
                              "images/imgs/PolicyPopup/policypopupLoading.png",
                              "images/imgs/img_pixel_transparent.png"}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::string(SELFTEST_ASSETS_DIR) + "/" + image));
    }
    const std::filesystem::path empty = folder / "no-assets";
    std::filesystem::create_directories(empty);
    // An empty assets folder is not enough on its own: textures loaded earlier would still come
    // from the cache, so that is emptied as well.
    engine::FileUtils::getInstance()->setAssetsPath(empty.string());
    engine::Director::getInstance()->getTextureCache()->removeAllTextures();
    // Without its images the popup is not built at all: getInstance() gives null, and showing
    // leaves the screen without a popup.
    EXPECT_EQ(PolicyPopup::getInstance(), nullptr);
    PolicyPopup::showWithLink(TITLE, LINK);
    EXPECT_EQ(popup(), nullptr);
}

}  // namespace
