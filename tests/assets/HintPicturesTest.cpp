// The hint pictures on their screens, as the renderer draws them: the key, the plug and the
// charger lie where the screen's hand or animation ends, on the design display and on a
// 1080 x 1920 phone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "checks/audio/HomeAndPowerViewController.h"
#include "checks/sensors/ChargeViewController.h"
#include "checks/sensors/LightViewController.h"
#include "platform/engine/Director.h"
#include "tests/support/CheckScreenFixture.h"
#include "tests/support/ScreenPicture.h"
#include "widgets/HandAnimation.h"

namespace {

// The pictures' ink, the white of the phones' bodies and the grey of the table and the mat.
constexpr engine::Color3B INK{81, 78, 75};
constexpr engine::Color3B PHONE_BODY{255, 255, 255};
constexpr engine::Color3B SURFACE{236, 235, 233};
// The plug's metal tip, which shows only while the plug is out of the phone.
constexpr engine::Color3B PLUG_TIP{214, 212, 209};

const engine::Size DISPLAYS[] = {{640, 1136}, {1080, 1920}};
engine::Size display{640, 1136};

template <DataManager::DeviceCheckSceneFactory factory>
engine::Scene* onDisplay(DeviceCheckObject* shown) {
    engine::Director::getInstance()->setWindowSize(display);
    return factory(shown);
}

testing::AssertionResult isNear(engine::Color3B colour, engine::Color3B expected) {
    constexpr int TOLERANCE = 10;
    if (std::abs(colour.r - expected.r) <= TOLERANCE &&
        std::abs(colour.g - expected.g) <= TOLERANCE &&
        std::abs(colour.b - expected.b) <= TOLERANCE) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "colour " << int(colour.r) << ", " << int(colour.g)
                                       << ", " << int(colour.b) << " instead of " << int(expected.r)
                                       << ", " << int(expected.g) << ", " << int(expected.b);
}

class HintPicturesTest : public CheckScreenFixture {
protected:
    void TearDown() override {
        picture.reset();
        display = {640, 1136};
        CheckScreenFixture::TearDown();
    }

    template <typename Screen>
    Screen* start(ENUM_DEVICE_CHECK_INDEX type, SceneFactory factory) {
        picture.reset();
        Screen* shown = startScreen<Screen>(type, 60, factory);
        picture = std::make_unique<ScreenPicture>();
        return shown;
    }

    // The screen's colour at a point of a sprite's own image, in its pixels from its bottom
    // left corner.
    engine::Color3B colourOn(const engine::Sprite* sprite, engine::Vec2 imagePoint) const {
        return picture->colourAt(sprite->convertToWorldSpace(imagePoint));
    }

    std::unique_ptr<ScreenPicture> picture;
};

TEST_F(HintPicturesTest, EachKeyLiesWhereItsHandEnds) {
    struct Case {
        ENUM_DEVICE_CHECK_INDEX type;
        const char* hand;
        const char* reason;
    };
    const Case cases[] = {
        {DEVICE_CHECK_HOME_BUTTON, "HandAnimation/hand2.png", "the home key under the screen"},
        {DEVICE_CHECK_POWER_BUTTON, "HandAnimation/hand3.png", "the power key on the side"},
    };
    for (const engine::Size size : DISPLAYS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.reason << " on " << size.width << " x " << size.height);
            display = size;
            HomeAndPowerViewController* shown = start<HomeAndPowerViewController>(
                c.type, &onDisplay<&HomeAndPowerViewController::createScene>);
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(picture->isReady());
            // The hand has arrived and its press ring plays.
            stepFor(0.8);
            const engine::Sprite* hand = findSprite(shown, c.hand);
            ASSERT_NE(hand, nullptr);
            ASSERT_TRUE(hand->isVisible());
            const engine::Vec2 end = worldCentre(hand);
            stepFor(0.1);
            ASSERT_EQ(worldCentre(hand), end) << "the hand rests at its end";

            HandAnimation::hide();
            step(FRAME);
            EXPECT_TRUE(isNear(picture->colourAt(end), INK));
        }
    }
}

TEST_F(HintPicturesTest, ThePlugGoesIntoThePhoneWhereItsAnimationEnds) {
    for (const engine::Size size : DISPLAYS) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        display = size;
        ChargeViewController* shown = start<ChargeViewController>(
            DEVICE_CHECK_CHARGE, &onDisplay<&ChargeViewController::createScene>);
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(picture->isReady());
        const engine::Sprite* plug = findSprite(shown, "img_hint_charge_micro_usb.png");
        ASSERT_NE(plug, nullptr);
        // Out of the phone at first: its tip shows.
        stepFor(0.2);
        step(FRAME);
        EXPECT_TRUE(isNear(colourOn(plug, {30, 85}), PLUG_TIP));

        stepFor(0.6);
        ASSERT_EQ(plug->getPosition(), engine::Vec2(347, 145)) << "the plug is in";
        // The tip has gone into the white phone, whose edge the plug's body meets.
        EXPECT_TRUE(isNear(colourOn(plug, {30, 95}), PHONE_BODY));
        EXPECT_TRUE(isNear(colourOn(plug, {30, 76}), INK));
        EXPECT_TRUE(isNear(colourOn(plug, {30, 50}), INK)) << "the plug's body";
        // The cable leaves the plug downwards.
        EXPECT_TRUE(isNear(colourOn(plug, {30, 2}), INK));
    }
}

TEST_F(HintPicturesTest, TheWirelessPhoneComesToRestOnTheChargersMat) {
    for (const engine::Size size : DISPLAYS) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        display = size;
        ChargeViewController* shown = start<ChargeViewController>(
            DEVICE_CHECK_WIRELESS_CHARGE, &onDisplay<&ChargeViewController::createScene>);
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(picture->isReady());
        const engine::Sprite* phone = findSprite(shown, "img_hint_iphone5_wireless_charge.png");
        ASSERT_NE(phone, nullptr);
        stepFor(0.8);
        ASSERT_EQ(phone->getRotation(), 0);
        step(FRAME);
        // The mat shows on both sides of the phone and under its shadow, the phone's middle
        // is its screen.
        EXPECT_TRUE(isNear(colourOn(phone, {-6, 150}), SURFACE));
        EXPECT_TRUE(isNear(colourOn(phone, {162, 150}), SURFACE));
        EXPECT_FALSE(isNear(colourOn(phone, {80, 150}), SURFACE));
    }
}

TEST_F(HintPicturesTest, ThePhoneAndTheLampStandOnTheTable) {
    for (const engine::Size size : DISPLAYS) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        display = size;
        LightViewController* shown = start<LightViewController>(
            DEVICE_CHECK_LIGHT, &onDisplay<&LightViewController::createScene>);
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(picture->isReady());
        const engine::Sprite* phone = findSprite(shown, "img_hint_iphone5_light_");
        const engine::Sprite* lamp = findSprite(shown, "img_hint_light_source_");
        ASSERT_NE(phone, nullptr);
        ASSERT_NE(lamp, nullptr);
        step(FRAME);
        // The table just in front of the phone's near edge and of the lamp's foot, and round
        // the phone's far end.
        EXPECT_TRUE(isNear(colourOn(phone, {100, 38}), SURFACE));
        EXPECT_TRUE(isNear(colourOn(phone, {40, 150}), SURFACE));
        EXPECT_TRUE(isNear(colourOn(lamp, {112, 4}), SURFACE));
        EXPECT_TRUE(isNear(colourOn(lamp, {112, 16}), INK)) << "the lamp's foot";
    }
}

}  // namespace
