/*
 * Shows a table popup on a live screen and checks its rows, looks, dimmed area, slide and reports
 * to its delegate. Most tests go through showList, which loads the items, shows the popup and
 * waits for the slide to end. Rows are then found by their label text, and bars, icons and the
 * panel are reached from there through parent and child nodes. The popup reports taps but leaves
 * hiding to its owner, so tests that need it closed call hide or remove it themselves.
 */
#include "widgets/ZyTablePopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitFixture.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/ui/TableView.h"

namespace {

using engine::Color3B;

// Colours expected of the row bars and the panel; the table of looks further down says which of
// them stands for on, off or the gaps.
constexpr Color3B GREY{77, 77, 77};
constexpr Color3B BLUE{7, 114, 183};
constexpr Color3B GREEN{0, 165, 99};
constexpr Color3B WHITE{255, 255, 255};
// Above the tallest panel, so on the dimmed area.
constexpr engine::Vec2 DIMMED_AREA{320, 1100};
// The tag that finds a row's coloured bar among the children of the label's parent.
constexpr int ROW_BAR_TAG = 1;

std::vector<std::string> itemTexts(int count) {
    std::vector<std::string> texts;
    for (int item = 0; item < count; ++item) {
        texts.push_back("Item " + std::to_string(item));
    }
    return texts;
}

// Notes what the popup reports, and whether the click came first.
class RecordingDelegate : public ZyTablePopupDelegate {
public:
    void didDismissTablePopup(ZyTablePopup*) override {
        ++dismissals;
        // Once false this stays false, so a single report without a click before it is still seen
        // at the end of the test.
        clickedFirst = clickedFirst && hasClicked();
    }
    void didSelectRowInTablePopup(ZyTablePopup* popup, int row) override {
        rows.push_back(row);
        clickedFirst = clickedFirst && hasClicked();
        if (isRemovingPopup) {
            // This may destroy the popup while its own callback is still running, so nothing here
            // uses the pointer afterwards.
            popup->removeFromParent();
        }
    }

    int dismissals = 0;
    std::vector<int> rows;
    bool clickedFirst = true;
    bool isRemovingPopup = false;
};

class ZyTablePopupTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        screen = runScreen();
        ASSERT_NE(screen, nullptr);
        catchTouchesBelow(screen);
        popup = ZyTablePopup::create(1);
        ASSERT_NE(popup, nullptr);
        popup->setDelegate(&delegate);
        screen->addChild(popup, 2);
    }

    void showList(TABLE_POPUP_TYPE type, int count, const std::vector<std::string>& icons = {}) {
        popup->reloadData(type, icons, itemTexts(count));
        popup->show();
        // Outlasts the 0.15 s slide, so positions read and taps made after this meet the popup at
        // rest.
        runFor(0.2f);
    }

    // The table that shows the list.
    engine::ui::TableView* table() const {
        // Tests the table's own visible flag, not whether it is on stage, because panel() has to
        // find the table even while the panel around it is hidden.
        return static_cast<engine::ui::TableView*>(popup->findNode([](engine::Node* node) {
            return dynamic_cast<engine::ui::TableView*>(node) && node->isVisible();
        }));
    }
    // The label that shows `text` in a row on stage, or null.
    engine::Label* rowLabel(const std::string& text) const {
        // Gives null when no label in the table has this text, and callers that go on to the
        // label's parent or position don't check for it. The table itself must exist.
        return static_cast<engine::Label*>(table()->findNode([&](engine::Node* node) {
            auto* label = dynamic_cast<engine::Label*>(node);
            return label && label->getString() == text;
        }));
    }
    static engine::Vec2 worldCentre(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // True when the row of that text lies inside the table's view.
    bool isRowInView(const std::string& text) const {
        // Both checks are needed, because a row can have a label in the table and still lie
        // outside the visible part.
        const engine::Label* label = rowLabel(text);
        return label && table()->isPointInView(worldCentre(label));
    }
    // The bar and the label are children of the same node. The row must be present, as neither
    // lookup is checked for null.
    Color3B rowColour(const std::string& text) const {
        return rowLabel(text)->getParent()->getChildByTag(ROW_BAR_TAG)->getColor();
    }
    engine::LayerColor* panel() const {
        return static_cast<engine::LayerColor*>(table()->getParent());
    }

    BaseViewController* screen = nullptr;
    ZyTablePopup* popup = nullptr;
    RecordingDelegate delegate;
};

TEST_F(ZyTablePopupTest, SevenItemsShowFiveRowsFirstItemOnTopAndReportRowsFromTheTop) {
    showList(TABLE_POPUP_TYPE_ICON_BLUE, 7);
    int inView = 0;
    for (const std::string& text : itemTexts(7)) {
        inView += isRowInView(text) ? 1 : 0;
    }
    EXPECT_EQ(inView, 5);
    for (int item = 0; item < 5; ++item) {
        SCOPED_TRACE(item);
        // Also guards the lines below, which use the label's position and would fail on a null
        // label.
        ASSERT_TRUE(isRowInView("Item " + std::to_string(item)));
        if (item > 0) {
            EXPECT_LT(worldCentre(rowLabel("Item " + std::to_string(item))).y,
                      worldCentre(rowLabel("Item " + std::to_string(item - 1))).y)
                << "each item below the one before";
        }
    }

    tap(worldCentre(rowLabel("Item 0")));
    tap(worldCentre(rowLabel("Item 3")));
    table()->setContentOffset({0, 0});  // Scrolled to the bottom of the list.
    // Item 6 is the last of seven and starts out of view, so the scroll has to bring its row in
    // before the label can be used for the tap.
    ASSERT_TRUE(isRowInView("Item 6"));
    tap(worldCentre(rowLabel("Item 6")));
    EXPECT_EQ(delegate.rows, (std::vector<int>{0, 3, 6}));
    EXPECT_TRUE(delegate.clickedFirst);
    EXPECT_EQ(delegate.dismissals, 0);
    EXPECT_TRUE(popup->isVisibleOnStage()) << "the popup does not close itself";
}

TEST_F(ZyTablePopupTest, TheHeaderLookShowsTheHeaderAboveAtMostFourRows) {
    popup->setHeaderString("Pick a camera");
    showList(TABLE_POPUP_TYPE_TEXT_HEADER, 3);
    const engine::Node* header = popup->findNode([](engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label && label->getString() == "Pick a camera";
    });
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isVisibleOnStage());
    for (const std::string& text : itemTexts(3)) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(isRowInView(text));
        EXPECT_GT(worldCentre(header).y, worldCentre(rowLabel(text)).y);
    }
    // Four rows high with the gap above each row and the one below the list.
    const float rowHeight = (684 - 10) / 5.0f;
    // The row height comes to 134.8, so the panel is expected to be 4 * 134.8 + 10 = 549.2 high.
    EXPECT_NEAR(panel()->getContentSize().height, 4 * rowHeight + 5 * 2, 0.01);

    showList(TABLE_POPUP_TYPE_TEXT_HEADER, 6);
    int inView = 0;
    for (const std::string& text : itemTexts(6)) {
        inView += isRowInView(text) ? 1 : 0;
    }
    // The other two of the six items lie outside the view.
    EXPECT_EQ(inView, 4);

    showList(TABLE_POPUP_TYPE_TEXT, 3);
    // Reads the label found before the two reloads, so the popup has to hide it and keep it alive.
    EXPECT_FALSE(header->isVisibleOnStage()) << "only the header look shows it";
}

TEST_F(ZyTablePopupTest, EachLookColoursItsRowsOnOrOffFromTheTop) {
    struct Case {
        TABLE_POPUP_TYPE type;
        Color3B on;
        Color3B off;
        Color3B gaps;
        const char* reason;
    };
    const Case cases[] = {
        {TABLE_POPUP_TYPE_ICON_BLUE, BLUE, GREEN, GREY, "icons, blue"},
        {TABLE_POPUP_TYPE_ICON_GREEN, GREEN, GREY, GREY, "icons, green"},
        {TABLE_POPUP_TYPE_TEXT_HEADER, GREEN, GREY, WHITE, "texts with a header"},
        {TABLE_POPUP_TYPE_TEXT, BLUE, GREEN, WHITE, "texts"},
        {static_cast<TABLE_POPUP_TYPE>(7), BLUE, GREEN, WHITE, "an unknown look: texts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // One popup serves all the cases, so each reload also has to replace the colours left by
        // the look before.
        showList(c.type, 4);
        // Set after the list is shown, so the rows already on stage must change colour. With two
        // flags for four items, item 0 is on, item 1 is off by its flag, and items 2 and 3 are off
        // for want of one.
        popup->setOnOffPositions({true, false});
        EXPECT_EQ(rowColour("Item 0"), c.on);
        EXPECT_EQ(rowColour("Item 1"), c.off);
        EXPECT_EQ(rowColour("Item 2"), c.off) << "flags shorter than the list count as off";
        EXPECT_EQ(rowColour("Item 3"), c.off);
        // The panel lies behind the rows, so its own colour is what shows in the gaps.
        EXPECT_EQ(panel()->getColor(), c.gaps);
        popup->setOnOffPositions({});
        EXPECT_EQ(rowColour("Item 0"), c.off);
    }
}

TEST_F(ZyTablePopupTest, IconsComeFromTheirPathsAndMissingOnesLeaveTheRowWithout) {
    // Three items but two paths: the first image exists, the second does not, and the third item
    // has no path at all.
    showList(TABLE_POPUP_TYPE_ICON_GREEN, 3,
             {"images/icos/ico_gps2.png", "images/icos/ico_missing.png"});
    // The icon shares its parent with the label. A row without an image still has the sprite, only
    // with no texture.
    const auto iconOf = [&](const std::string& text) {
        return findIn<engine::Sprite>(rowLabel(text)->getParent());
    };
    // The cache gives back the same texture object for the same path, so comparing pointers proves
    // which image was loaded.
    EXPECT_EQ(
        iconOf("Item 0")->getTexture(),
        engine::Director::getInstance()->getTextureCache()->addImage("images/icos/ico_gps2.png"));
    EXPECT_EQ(iconOf("Item 1")->getTexture(), nullptr) << "a missing image";
    EXPECT_EQ(iconOf("Item 2")->getTexture(), nullptr) << "a path list shorter than the items";
}

TEST_F(ZyTablePopupTest, AnEmptyListKeepsTheOneShown) {
    showList(TABLE_POPUP_TYPE_TEXT, 2);
    // The call is ignored as a whole, its look included: the blue icon look would have turned the
    // panel grey.
    popup->reloadData(TABLE_POPUP_TYPE_ICON_BLUE, {}, {});
    EXPECT_TRUE(isRowInView("Item 0"));
    EXPECT_TRUE(isRowInView("Item 1"));
    EXPECT_EQ(panel()->getColor(), WHITE) << "still the text look";
}

TEST_F(ZyTablePopupTest, EveryTapOnTheDimmedAreaReportsADismissalUntilTheOwnerHidesIt) {
    showList(TABLE_POPUP_TYPE_TEXT, 3);
    tap(DIMMED_AREA);
    tap(DIMMED_AREA);
    popup->tapDismiss();
    // Two taps and one direct tapDismiss make three. The popup stays open in between, so each of
    // them counts.
    EXPECT_EQ(delegate.dismissals, 3);
    EXPECT_TRUE(delegate.clickedFirst);
    EXPECT_TRUE(delegate.rows.empty());
    EXPECT_EQ(touchesBelow, 0);

    popup->hide(true);
    runFor(0.2f);
    tap(DIMMED_AREA);
    EXPECT_EQ(delegate.dismissals, 3);
    EXPECT_EQ(touchesBelow, 1) << "a hidden popup lets touches through";

    popup->setDelegate(nullptr);
    popup->show();
    runFor(0.2f);
    tap(DIMMED_AREA);
    // Without a delegate both kinds of tap, on the dimmed area and on a row, must pass without a
    // report or a crash.
    tap(worldCentre(rowLabel("Item 0")));
    EXPECT_EQ(delegate.dismissals, 3) << "no delegate, nobody told";
}

TEST_F(ZyTablePopupTest, ShowAndHideSlideThePanelAndFadeTheDimmingIn0_15s) {
    popup->reloadData(TABLE_POPUP_TYPE_ICON_BLUE, {}, itemTexts(5));
    // The panel is a LayerColor too, so this relies on the search meeting the dimming layer first.
    const engine::Node* dim = findIn<engine::LayerColor>(popup);
    ASSERT_NE(dim, nullptr);
    const float panelHeight = panel()->getContentSize().height;
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(dim->isVisible());

    popup->show();
    // About halfway through the 0.15 s, so panel and dimming must be strictly between their end
    // values. The next 0.08 s brings the total to 0.16 s, just past the end.
    runFor(0.08f);
    EXPECT_GT(panel()->getPositionY(), -panelHeight);
    EXPECT_LT(panel()->getPositionY(), 0);
    EXPECT_GT(dim->getOpacity(), 0);
    EXPECT_LT(dim->getOpacity(), 127);
    runFor(0.08f);
    EXPECT_EQ(panel()->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(dim->getOpacity(), 127);

    popup->hide(true);
    runFor(0.08f);
    // The panel must stay visible while it slides out and is hidden only once it has arrived below
    // the screen.
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_LT(panel()->getPositionY(), 0);
    runFor(0.08f);
    EXPECT_EQ(panel()->getPosition(), engine::Vec2(0, -panelHeight));
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(dim->isVisible());

    popup->show();
    runFor(0.05f);
    // Interrupts a show after 0.05 s. A hide without animation must take effect at once and also
    // stop the running slide, or the panel would be back up after the wait below.
    popup->hide(false);
    EXPECT_EQ(panel()->getPosition(), engine::Vec2(0, -panelHeight));
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(dim->isVisible());
    runFor(0.2f);
    EXPECT_FALSE(panel()->isVisible()) << "the stopped show does not come back";
}

TEST_F(ZyTablePopupTest, TheOwnerMayRemoveThePopupWhenARowIsTapped) {
    showList(TABLE_POPUP_TYPE_ICON_BLUE, 7);
    delegate.isRemovingPopup = true;
    // Kept as a plain position, because the label goes away with the popup and the same spot is
    // tapped again later.
    const engine::Vec2 firstRow = worldCentre(rowLabel("Item 0"));
    // A raw pointer that the delegate is about to make invalid, so it is cleared first.
    popup = nullptr;
    step(0);  // The screen now holds the only reference, which the delegate gives up.
    tap(firstRow);
    EXPECT_EQ(delegate.rows, (std::vector<int>{0}));
    runFor(0.2f);
    tap(firstRow);
    EXPECT_EQ(delegate.rows.size(), 1u);
    EXPECT_EQ(touchesBelow, 1) << "the list is gone";
}

}  // namespace
