/*
 * Checks the size and place of the indicator's wheel for several requested sizes.
 */
#include "widgets/ZyIndicator.h"

#include <gtest/gtest.h>

#include "WidgetFixture.h"

namespace {

constexpr const char* FIRST_FRAME = "ZyIndicator/zyindicator01.png";

class ZyIndicatorTest : public WidgetFixture {};

TEST_F(ZyIndicatorTest, TheWheelIsAsWideAsAskedAndCentredOnThePosition) {
    // Heights below, at and above zero-to-width proportions make no difference: 48 by 10 and 48 by
    // 0 both give a wheel of 48 by 48.
    const engine::Size sizes[] = {{48, 48}, {48, 10}, {48, 0}, {120, 48}};
    for (const engine::Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        ZyIndicator* indicator = ZyIndicator::create(size);
        ASSERT_NE(indicator, nullptr);
        indicator->setPosition(200, 300);
        scene->addChild(indicator);
        // Only this indicator's nodes are searched, as those of earlier sizes stay in the scene.
        engine::Sprite* wheel = findSprite(indicator, FIRST_FRAME);
        ASSERT_NE(wheel, nullptr);

        const engine::Rect box = wheel->getBoundingBox();
        EXPECT_FLOAT_EQ(box.size.width, size.width);
        EXPECT_FLOAT_EQ(box.size.height, size.width) << "the height given is not used";
        EXPECT_EQ(indicator->convertToWorldSpace({box.getMidX(), box.getMidY()}),
                  engine::Vec2(200, 300));
        // The indicator has no extent of its own, so its position is the wheel's centre.
        EXPECT_EQ(indicator->getContentSize(), engine::Size());
    }
}

}  // namespace
