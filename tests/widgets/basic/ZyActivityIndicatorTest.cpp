/*
 * Checks which touches the activity indicator swallows and where it sits on a screen of fixed
 * size. The fixture adds an indicator above the touch catcher, and a helper taps a list of points
 * and returns how many got past it. Zero therefore means that the indicator blocks all those
 * points, and the length of the list that it blocks none.
 */
#include "widgets/ZyActivityIndicator.h"

#include <gtest/gtest.h>

#include <vector>

#include "WidgetFixture.h"
#include "native/NativeUtils.h"

namespace {

using engine::Vec2;

constexpr engine::Size SCREEN{720, 1280};
constexpr float BANNER_HEIGHT = 100;
constexpr const char* FIRST_FRAME = "ZyActivityIndicator/zyactivityindicator01.png";

class ZyActivityIndicatorTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        engine::Director::getInstance()->setWindowSize(SCREEN);
        engine::Director::getInstance()->setVisibleRect({}, SCREEN);
    }
    void TearDown() override {
        // The banner height is a static value that outlives the test, so it would shift the
        // indicator in later ones.
        NativeUtils::bannerHeight = 0;
        WidgetFixture::TearDown();
    }

    ZyActivityIndicator* addIndicator() {
        ZyActivityIndicator* indicator = ZyActivityIndicator::create(0.9f);
        if (indicator) {
            scene->addChild(indicator, INDICATOR_Z_ORDER);
        }
        return indicator;
    }
    // How many of the taps reach the nodes below.
    int touchesThrough(const std::vector<Vec2>& points) {
        touchesBelow = 0;
        for (Vec2 point : points) {
            tap(point);
        }
        return touchesBelow;
    }

    static constexpr int INDICATOR_Z_ORDER = 2;
};

TEST_F(ZyActivityIndicatorTest, SwallowsTouchesOnlyWhenStartedToBlockThem) {
    enum class Step { START_BLOCKING, START_NOT_BLOCKING, STOP };
    struct Case {
        std::vector<Step> steps;
        bool isBlocking;
        const char* reason;
    };
    const Case cases[] = {
        {{}, false, "never started: hidden"},
        {{Step::START_BLOCKING}, true, "started to block"},
        {{Step::START_NOT_BLOCKING}, false, "started without blocking"},
        {{Step::START_NOT_BLOCKING, Step::START_BLOCKING},
         false,
         "a second start is ignored, whatever it asks"},
        {{Step::START_NOT_BLOCKING, Step::STOP, Step::START_BLOCKING},
         true,
         "after a stop the next start decides"},
        {{Step::START_BLOCKING, Step::STOP}, false, "stopped: hidden"},
    };
    // Two opposite corners one unit inside the 720 by 1280 screen, its centre, and a point near
    // the upper left.
    const std::vector<Vec2> corners = {{1, 1}, {719, 1279}, {360, 640}, {10, 1270}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ZyActivityIndicator* indicator = addIndicator();
        ASSERT_NE(indicator, nullptr);
        // Inside this loop the name step means the entry of the case and hides the function that
        // moves time on.
        for (Step step : c.steps) {
            switch (step) {
                case Step::START_BLOCKING:
                    indicator->startAnimating(true);
                    break;
                case Step::START_NOT_BLOCKING:
                    indicator->startAnimating(false);
                    break;
                case Step::STOP:
                    indicator->stopAnimating();
                    break;
            }
        }
        EXPECT_EQ(touchesThrough(corners), c.isBlocking ? 0 : static_cast<int>(corners.size()));
        // An indicator left in the scene could swallow the taps of the next case.
        indicator->removeFromParent();
    }
}

TEST_F(ZyActivityIndicatorTest, SitsInTheVisibleAreaAboveTheBannerStrip) {
    // The height is set before the indicator is created, so the result does not depend on whether
    // create or start reads it.
    NativeUtils::bannerHeight = BANNER_HEIGHT;
    ZyActivityIndicator* indicator = addIndicator();
    ASSERT_NE(indicator, nullptr);
    indicator->startAnimating(true);

    // The strip ends at y 100: a tap at 101 is blocked, and one at 99 below goes through.
    EXPECT_EQ(touchesThrough({{1, BANNER_HEIGHT + 1}, {719, 1279}}), 0);
    EXPECT_EQ(touchesThrough({{1, BANNER_HEIGHT - 1}, {360, 1}}), 2)
        << "the banner strip stays usable";

    engine::Sprite* wheel = findSprite(indicator, FIRST_FRAME);
    ASSERT_NE(wheel, nullptr);
    // The wheel is centred in the area left over, not on the screen: x is 360, and y is 100 +
    // (1280 - 100) / 2 = 690.
    EXPECT_EQ(wheel->convertToWorldSpaceAR({}),
              Vec2(SCREEN.width / 2, BANNER_HEIGHT + (SCREEN.height - BANNER_HEIGHT) / 2));
    // The indicator itself stays at the origin, so the shift must come from inside it.
    EXPECT_EQ(indicator->getPosition(), Vec2());
}

}  // namespace
