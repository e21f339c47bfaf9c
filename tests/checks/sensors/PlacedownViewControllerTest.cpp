/*
 * Starts the place-down screen with chosen request texts and hand, then looks for labels and
 * sprites in what was built. The inputs go into the prepared check before the screen exists, so
 * each combination needs a fresh start and none can be changed afterwards. One test walks a table
 * of combinations in the guided layout, the other turns guided mode off first and expects the same
 * inputs to leave no trace.
 */
#include "checks/sensors/PlacedownViewController.h"

#include <gtest/gtest.h>

#include <string>

#include "core/DeviceCheckObject.h"
#include "tests/support/CheckScreenFixture.h"

namespace {

constexpr const char* DEFAULT_TITLE = "Automated Testing in-progress...";
constexpr const char* DEFAULT_SUBTITLE = "Place down device. Move to next one";
constexpr const char* RIGHT_HAND_IMAGE = "images/imgs/img_hint_placedown_right.png";
constexpr const char* LEFT_HAND_IMAGE = "images/imgs/img_hint_placedown_left.png";
constexpr const char* MESSAGE = "Cover the top of the screen with your hand.";

class PlacedownViewControllerTest : public CheckScreenFixture {
protected:
    // The screen of a place-down check with the request's texts and hand.
    PlacedownViewController* start(const std::string& text, const std::string& subtext,
                                   bool isLeft) {
        // The screen reads them while it is built.
        return startScreen<PlacedownViewController>(
            DEVICE_CHECK_PLACEDOWN, 20, &PlacedownViewController::createScene,
            [&text, &subtext, isLeft](DeviceCheckObject& prepared) {
                // The lambda holds the two texts by reference, so it has to run inside startScreen
                // while the caller's strings are still alive.
                prepared.title = "placedown";
                prepared.placedownText = text;
                prepared.placedownSubtext = subtext;
                prepared.isPlacedownLeft = isLeft;
            });
    }
};

TEST_F(PlacedownViewControllerTest, GuidedLayoutShowsTheRequestsTextsOrItsOwn) {
    struct Case {
        std::string text;
        std::string subtext;
        bool isLeft;
        std::string title;
        std::string subtitle;
        const char* image;
        const char* reason;
    };
    // Each text falls back to its default independently of the other. A text with a translation is
    // shown translated: "skip" becomes "Skip" and "pause" becomes "Pause", while "Put it on the
    // table" comes through unchanged.
    const Case cases[] = {
        {"", "", false, DEFAULT_TITLE, DEFAULT_SUBTITLE, RIGHT_HAND_IMAGE, "the screen's own"},
        {"Put it on the table", "", false, "Put it on the table", DEFAULT_SUBTITLE,
         RIGHT_HAND_IMAGE, "only the first text given, shown as it is"},
        {"", "skip", true, DEFAULT_TITLE, "Skip", LEFT_HAND_IMAGE,
         "the second text translated, and the left hand"},
        {"pause", "Next", true, "Pause", "Next", LEFT_HAND_IMAGE, "both texts given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        PlacedownViewController* screen = start(c.text, c.subtext, c.isLeft);
        // ASSERT leaves the test at once, which is needed because the lines below dereference what
        // was found; the remaining rows are then not run.
        ASSERT_NE(screen, nullptr);

        engine::Label* title = findShownLabel(screen, c.title);
        engine::Label* subtitle = findShownLabel(screen, c.subtitle);
        ASSERT_NE(title, nullptr);
        ASSERT_NE(subtitle, nullptr);
        // The inner parentheses keep the commas between the braces from being read as separators
        // of macro arguments.
        EXPECT_EQ(title->getTextColor(), (engine::Color4B{81, 78, 75, 255}));
        EXPECT_EQ(subtitle->getTextColor(), (engine::Color4B{76, 190, 57, 255}));
        engine::Sprite* picture = findSprite(screen, c.image);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->isVisibleOnStage());
        // The picture of the other hand must not be found at all, whereas the icon checked next is
        // expected to exist and merely be hidden.
        EXPECT_EQ(findSprite(screen, c.isLeft ? RIGHT_HAND_IMAGE : LEFT_HAND_IMAGE), nullptr);
        EXPECT_EQ(findSprite(screen, "images/icos/ico_placedown.png")->isVisibleOnStage(), false)
            << "the texts take the place of the icon";
        EXPECT_EQ(findShownLabel(screen, MESSAGE), nullptr);
        EXPECT_NE(findShownLabel(screen, "Time left: 20"), nullptr);
    }
}

TEST_F(PlacedownViewControllerTest, OutsideGuidedModeTheRequestsTextsAndPictureAreLeftOut) {
    // This has to precede start, because the layout is already settled in the screen that start
    // returns.
    settings->isGuidedMode = false;
    PlacedownViewController* screen = start("Put it on the table", "Next", true);
    ASSERT_NE(screen, nullptr);

    EXPECT_EQ(findShownLabel(screen, "Put it on the table"), nullptr);
    EXPECT_EQ(findShownLabel(screen, "Next"), nullptr);
    EXPECT_EQ(findShownLabel(screen, DEFAULT_TITLE), nullptr);
    EXPECT_EQ(findSprite(screen, LEFT_HAND_IMAGE), nullptr);
    EXPECT_EQ(findSprite(screen, RIGHT_HAND_IMAGE), nullptr);
    EXPECT_NE(findShownLabel(screen, MESSAGE), nullptr);
    EXPECT_NE(findShownLabel(screen, "Place down"), nullptr) << "the check's title";
    // The same 20 seconds that the guided layout shows as "Time left: 20" appear here on the pause
    // button.
    EXPECT_NE(findShownLabel(screen, "Pause 20"), nullptr);
}

}  // namespace
