/*
 * Runs a loading indicator on a live screen and checks its visibility, title, touch handling and
 * placement. Setup puts a touch catcher behind the screen's children, so touchesBelow rises only
 * when the indicator lets a touch through. A start fixes the swallowing choice until the next
 * stopAnimating, which is why the order of starts and stops matters in these tests.
 */
#include "widgets/ZyLoadingIndicator.h"

#include <gtest/gtest.h>

#include "KitFixture.h"
#include "platform/engine/Label.h"

namespace {

class ZyLoadingIndicatorTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        screen = runScreen();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // screen without checking it.
        ASSERT_NE(screen, nullptr);
        catchTouchesBelow(screen);
    }

    // A new indicator at the layout scale, on the screen.
    ZyLoadingIndicator* addIndicator(float scale) {
        ZyLoadingIndicator* made = ZyLoadingIndicator::create(scale);
        // A failed creation is handed back as null for the test to assert on, instead of being
        // added to the screen.
        if (made) {
            screen->addChild(made, 2);
        }
        return made;
    }
    static engine::Label* title(ZyLoadingIndicator* indicator) {
        return findIn<engine::Label>(indicator);
    }
    // Converts the middle of the node's own box, so nodes with different anchors, scales and
    // parents can be compared in one coordinate system.
    static engine::Vec2 worldCentre(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    BaseViewController* screen = nullptr;
};

TEST_F(ZyLoadingIndicatorTest, TheTitleShowsOnlyWhileRunningAndEachStartEmptiesIt) {
    ZyLoadingIndicator* indicator = addIndicator(1);
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->isVisible());

    indicator->updateTitle("12%");
    indicator->startAnimating(true);
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_EQ(title(indicator)->getString(), "") << "a title before the start shows nothing";

    indicator->updateTitle("42%");
    EXPECT_EQ(title(indicator)->getString(), "42%");
    indicator->startAnimating(true);
    EXPECT_EQ(title(indicator)->getString(), "42%") << "a start while running changes nothing";

    indicator->stopAnimating();
    EXPECT_FALSE(indicator->isVisible());
    indicator->updateTitle("99%");
    indicator->startAnimating(false);
    EXPECT_EQ(title(indicator)->getString(), "") << "every start begins with an empty title";
}

TEST_F(ZyLoadingIndicatorTest, SwallowsTouchesOnlyWhenAskedAtTheStart) {
    ZyLoadingIndicator* indicator = addIndicator(1);
    ASSERT_NE(indicator, nullptr);
    const engine::Vec2 anywhere{30, 1000};

    indicator->startAnimating(false);
    // Asks for swallowing while the indicator already runs without it. The request is ignored, so
    // the tap below still reaches the catcher.
    indicator->startAnimating(true);
    tap(anywhere);
    EXPECT_EQ(touchesBelow, 1) << "the second start changed nothing";

    indicator->stopAnimating();
    indicator->startAnimating(true);
    tap(anywhere);
    EXPECT_EQ(touchesBelow, 1);

    indicator->stopAnimating();
    tap(anywhere);
    EXPECT_EQ(touchesBelow, 2);
}

TEST_F(ZyLoadingIndicatorTest, TheTitleSitsInTheWheelWithOrWithoutABanner) {
    struct Case {
        float bannerHeight;
        const char* reason;
    };
    const Case cases[] = {{0, "no banner"}, {150, "a banner strip"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        showBanner(c.bannerHeight);
        const float visibleHeight = 1136 - c.bannerHeight;
        // With the 150 strip, 986 of 1136 units stay visible and the scale is about 0.868. The
        // wheel's centre is then expected at 150 + 493 = 643, against 568 without a banner.
        const float scale = std::min(1.0f, visibleHeight / 1136);
        ZyLoadingIndicator* indicator = addIndicator(scale);
        ASSERT_NE(indicator, nullptr);
        indicator->startAnimating(true);
        indicator->updateTitle("Wait");

        const engine::Sprite* wheel = findSprite(indicator, "zyloadingindicator01.png");
        ASSERT_NE(wheel, nullptr);
        const engine::Vec2 wheelCentre = worldCentre(wheel);
        EXPECT_NEAR(wheelCentre.x, 320, 0.01);
        EXPECT_NEAR(wheelCentre.y, c.bannerHeight + visibleHeight / 2, 0.01);
        const engine::Vec2 titleCentre = worldCentre(title(indicator));
        EXPECT_NEAR(titleCentre.x, wheelCentre.x, 0.01);
        // The allowed offset shrinks with the layout, from 4 units at full scale to about 3.5 with
        // the banner.
        EXPECT_NEAR(titleCentre.y, wheelCentre.y, 4 * scale) << "no further off than its drop";
        // The content size leaves out the node's own scale, so the wheel's width is multiplied by
        // it to get the drawn width.
        EXPECT_LE(title(indicator)->getContentSize().width,
                  wheel->getContentSize().width * wheel->getScale());
        // Takes this case's indicator off the screen before the next case adds its own.
        indicator->removeFromParent();
    }
}

TEST_F(ZyLoadingIndicatorTest, ALongTitleShrinksOntoOneLine) {
    ZyLoadingIndicator* indicator = addIndicator(1);
    ASSERT_NE(indicator, nullptr);
    indicator->startAnimating(true);
    indicator->updateTitle("Uploading the result");
    engine::Label* label = title(indicator);
    EXPECT_LT(label->getRenderingFontSize(), label->getSystemFontSize());
    EXPECT_LE(label->getContentSize().width, 105);
    // Measures the text itself at the reduced font size, since the label's content size need not
    // be the width of its text.
    const engine::TextExtent extent = engine::Label::getTextLayouter().measure(
        label->getFont(), label->getRenderingFontSize(), label->getString(), 0);
    EXPECT_LE(extent.width, 105) << "shrunk until the one line fits";
}

}  // namespace
