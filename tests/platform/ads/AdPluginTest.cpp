/*
 * Exercises the ad plugin through its static functions and checks what it records, answers, tells
 * its listener and draws. The plugin's state is shared by the whole process, so the fixture clears
 * it around each test. Events reach a listener either at once through the fire functions, or one
 * frame after a cache call, when the load ends with the outcome set beforehand. Showing an
 * available banner adds a placeholder node to the director's overlay, and the last drawing test
 * reads its pixels back from a renderer. Strict mocks make an event that was not expected fail the
 * test.
 */
#include "platform/ads/AdPlugin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/CallRecord.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneRenderer.h"

namespace ads {
namespace {

// Overrides the seven events that the app answers and leaves failed-to-present at its default.
class MockAdListener : public AdListener {
public:
    MOCK_METHOD(void, adViewDidReceiveAd, (const std::string&), (override));
    MOCK_METHOD(void, adViewDidFailToReceiveAdWithError, (const std::string&, const std::string&),
                (override));
    MOCK_METHOD(void, adViewWillPresentScreen, (const std::string&), (override));
    MOCK_METHOD(void, adViewDidDismissScreen, (const std::string&), (override));
    MOCK_METHOD(void, adViewWillDismissScreen, (const std::string&), (override));
    MOCK_METHOD(void, adViewWillLeaveApplication, (const std::string&), (override));
    MOCK_METHOD(void, reward, (const std::string&, const std::string&, double), (override));
};

// Adds the one event that the base mock leaves out, for tests that must see it arrive or prove
// that it doesn't.
class MockAdListenerWithPresentFailure : public MockAdListener {
public:
    MOCK_METHOD(void, adViewDidFailToPresentWithError, (const std::string&, const std::string&),
                (override));
};

// Fires all eight events with a fixed set of arguments. The expectations in the test of the
// installed listener repeat these values in this order, so a change here has to be made there too.
// The two failure events carry different messages, which shows up a mix-up between them.
void fireEveryEvent() {
    AdPlugin::fireAdViewDidReceiveAd("bottom");
    AdPlugin::fireAdViewDidFailToReceiveAdWithError("top2", "No fill");
    AdPlugin::fireAdViewWillPresentScreen("interstitial");
    AdPlugin::fireAdViewDidDismissScreen("interstitial");
    AdPlugin::fireAdViewWillDismissScreen("rewarded");
    AdPlugin::fireAdViewWillLeaveApplication("smartbottom");
    AdPlugin::fireReward("rewarded", "coins", 2.5);
    AdPlugin::fireAdViewDidFailToPresentWithError("interstitial", "Not ready");
}

// Clears the shared state before a test, against leftovers, and again after it, because the
// listeners are locals of the test bodies and the plugin would otherwise keep a pointer to one
// that is gone.
class AdPluginTest : public testing::Test {
protected:
    void SetUp() override { startFresh(); }
    void TearDown() override { startFresh(); }

    // Table tests call this again for each row, so it must undo whatever a row may have set. At
    // 160 dpi one point is one screen unit, which makes it the neutral density: 320 gives 2 units
    // a point and 480 gives 3.
    static void startFresh() {
        engine::Director::getInstance()->reset();
        AdPlugin::reset();
        engine::Device::setDPI(160);
    }

    // Runs one frame with no time passing. That is enough to end a load, since loads wait for the
    // next frame and not for a delay.
    static void step() { engine::Director::getInstance()->step(0); }
};

// No load outcome is set and the strict listener expects nothing, so the calls must be recorded
// without causing an event. Showing a placement that was never cached is recorded like the others.
TEST_F(AdPluginTest, RecordsSetUpAndPlacementCallsInOrder) {
    testing::StrictMock<MockAdListener> listener;
    AdPlugin::setAutoCacheDelay(1);
    AdPlugin::setAutoCacheEnabled(false);
    AdPlugin::init();
    AdPlugin::setListener(&listener);
    AdPlugin::cache("bottom2");
    AdPlugin::show("bottom2");
    AdPlugin::hide("bottom2");
    AdPlugin::show("interstitial");

    const std::vector<AdCall> expected = {
        AdCall::setAutoCacheDelay(1), AdCall::setAutoCacheEnabled(false), AdCall::init(),
        AdCall::setListener(),        AdCall::cache("bottom2"),           AdCall::show("bottom2"),
        AdCall::hide("bottom2"),      AdCall::show("interstitial"),
    };
    EXPECT_EQ(AdPlugin::calls(), expected);
    // The recorded call carries no pointer, so the installed listener has to be checked
    // separately.
    EXPECT_EQ(AdPlugin::getListener(), &listener);
}

// Availability and banner size are kept per placement name and independently of each other: a size
// does not make a placement available, and availability brings no size. An unknown or an empty
// name answers false and 0 by 0.
TEST_F(AdPluginTest, AnswersAvailabilityAndBannerSizeByPlacementName) {
    AdPlugin::setAvailable("bottom", true);
    AdPlugin::setAvailable("interstitial", true);
    AdPlugin::setAvailable("interstitial", false);
    AdPlugin::setCurrentBannerSize("smartbottom", 468, 60);

    struct Case {
        std::string name;
        bool isAvailable;
        int width;
        int height;
        const char* reason;
    };
    const Case cases[] = {
        {"bottom", true, 0, 0, "made available, no banner size set"},
        {"top", false, 0, 0, "another placement of the same row is not affected"},
        {"interstitial", false, 0, 0, "made available, then unavailable again"},
        {"smartbottom", false, 468, 60, "size set, availability not"},
        {"smarttop", false, 0, 0, "the size belongs to the placement it was set for"},
        {"", false, 0, 0, "empty name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(AdPlugin::isAvailable(c.name), c.isAvailable);
        EXPECT_EQ(AdPlugin::getCurrentBannerWidth(c.name), c.width);
        EXPECT_EQ(AdPlugin::getCurrentBannerHeight(c.name), c.height);
    }
    // The record is for what the app asks of the plugin. Neither the setters that prepare answers
    // nor the queries may show up in it.
    EXPECT_TRUE(AdPlugin::calls().empty());
}

TEST_F(AdPluginTest, FiresEveryEventAtTheInstalledListenerWithItsArguments) {
    testing::StrictMock<MockAdListenerWithPresentFailure> listener;
    AdPlugin::setListener(&listener);

    // Ties the expectations below into one sequence, so an event that arrives early fails even if
    // its arguments are right.
    testing::InSequence inOrder;
    EXPECT_CALL(listener, adViewDidReceiveAd("bottom"));
    EXPECT_CALL(listener, adViewDidFailToReceiveAdWithError("top2", "No fill"));
    EXPECT_CALL(listener, adViewWillPresentScreen("interstitial"));
    EXPECT_CALL(listener, adViewDidDismissScreen("interstitial"));
    EXPECT_CALL(listener, adViewWillDismissScreen("rewarded"));
    EXPECT_CALL(listener, adViewWillLeaveApplication("smartbottom"));
    EXPECT_CALL(listener, reward("rewarded", "coins", 2.5));
    EXPECT_CALL(listener, adViewDidFailToPresentWithError("interstitial", "Not ready"));
    fireEveryEvent();
}

// There is no expectation on purpose: the strict mock would fail if the default handler passed the
// present failure on to another event, such as the failure to receive.
TEST_F(AdPluginTest, PresentFailureDoesNothingForAListenerThatLeavesItAlone) {
    testing::StrictMock<MockAdListener> listener;
    AdPlugin::setListener(&listener);

    AdPlugin::fireAdViewDidFailToPresentWithError("interstitial", "Not ready");
}

TEST_F(AdPluginTest, EventsWithoutAListenerAreDropped) {
    fireEveryEvent();

    // Expects nothing, so one event that still reaches it after the listener is set to null fails
    // the test. The round before this covers a plugin that never had a listener.
    testing::StrictMock<MockAdListenerWithPresentFailure> removed;
    AdPlugin::setListener(&removed);
    AdPlugin::setListener(nullptr);
    fireEveryEvent();
    EXPECT_EQ(AdPlugin::getListener(), nullptr);
}

// Each row caches one placement, runs one frame and compares both the availability and the events.
// A load that ends well makes the placement available and announces it; a failed one announces the
// no-fill message and leaves it unavailable. Placements that are no banner get neither event,
// whatever the outcome.
TEST_F(AdPluginTest, BannerLoadsEndInTheNextFrameAsTheOutcomeSays) {
    struct Case {
        LoadOutcome outcome;
        std::string name;
        // No value and a size of 0 by 0 are different cases: "bottom2" without a set size loads at
        // its own size, while "bottom" with 0 by 0 set does not load.
        std::optional<std::pair<int, int>> currentSize;
        bool isLoaded;
        bool isFailed;
        const char* reason;
    };
    const Case cases[] = {
        {LoadOutcome::LOADED, "bottom2", std::nullopt, true, false, "a banner that loads"},
        {LoadOutcome::LOADED, "top9", std::nullopt, true, false, "a top banner that loads"},
        {LoadOutcome::FAILED, "bottom2", std::nullopt, false, true, "a banner that fails"},
        {LoadOutcome::NONE, "bottom2", std::nullopt, false, false, "loads without an answer"},
        {LoadOutcome::LOADED, "interstitial", std::nullopt, false, false, "no banner"},
        {LoadOutcome::FAILED, "rewarded", std::nullopt, false, false, "no banner either"},
        {LoadOutcome::LOADED, "smartbottom", std::nullopt, false, false,
         "an adaptive banner of no known size"},
        {LoadOutcome::LOADED, "smartbottom", std::pair{468, 60}, true, false,
         "an adaptive banner of the plugin's current size"},
        {LoadOutcome::LOADED, "bottom", std::pair{0, 0}, false, false,
         "a banner whose current size is nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Names repeat between rows, so a "bottom2" loaded by the first row would still be
        // available in the row where it must fail.
        startFresh();
        testing::StrictMock<MockAdListener> listener;
        AdPlugin::setListener(&listener);
        AdPlugin::setLoadOutcome(c.outcome);
        if (c.currentSize) {
            AdPlugin::setCurrentBannerSize(c.name, c.currentSize->first, c.currentSize->second);
        }
        AdPlugin::cache(c.name);
        EXPECT_FALSE(AdPlugin::isAvailable(c.name)) << "not before the next frame";

        // Set after the cache call and before the frame: an event sent from within the cache call
        // would meet a strict mock without expectations and fail. A row with neither flag expects
        // both events zero times.
        EXPECT_CALL(listener, adViewDidReceiveAd(c.name)).Times(c.isLoaded ? 1 : 0);
        EXPECT_CALL(listener, adViewDidFailToReceiveAdWithError(c.name, AdPlugin::NO_FILL_MESSAGE))
            .Times(c.isFailed ? 1 : 0);
        step();
        EXPECT_EQ(AdPlugin::isAvailable(c.name), c.isLoaded);
        // Checks the counts here, while the row's trace still names the case. The listener is then
        // removed before it goes out of scope at the end of the loop body, ahead of the next row's
        // reset.
        testing::Mock::VerifyAndClearExpectations(&listener);
        AdPlugin::setListener(nullptr);
    }
}

// Resets while a load is pending. The listener is installed after the reset, so that a load which
// survived would have somebody to tell and the strict mock would report it.
TEST_F(AdPluginTest, ALoadThatEndsAfterAResetAnswersNothing) {
    testing::StrictMock<MockAdListener> listener;
    AdPlugin::setLoadOutcome(LoadOutcome::LOADED);
    AdPlugin::cache("bottom");
    AdPlugin::reset();
    AdPlugin::setListener(&listener);
    step();
    EXPECT_FALSE(AdPlugin::isAvailable("bottom"));
}

// A placeholder measures its points times dpi / 160, is centred across the visible area and
// touches the edge its name gives. For "top" at 480 dpi, 320 x 50 points become 960 x 150 units, x
// is (1080 - 960) / 2 = 60 and y is 1920 - 150 = 1770, since y counts up from the bottom.
TEST_F(AdPluginTest, ShowsAnAvailableBannerAsAPlaceholderOfItsSizeAtItsEdgeOfTheScreen) {
    struct Case {
        std::string name;
        engine::Size visible;
        int dpi;
        std::optional<std::pair<int, int>> currentSize;
        // Expected box in screen units: x, y, width and height, with the origin at the lower left.
        engine::Rect banner;
        const char* reason;
    };
    const Case cases[] = {
        {"bottom2",
         {1080, 1920},
         480,
         std::nullopt,
         {0, 0, 1080, 150},
         "360 x 50 points at three screen units a point"},
        {"top",
         {1080, 1920},
         480,
         std::nullopt,
         {60, 1770, 960, 150},
         "a top banner, centred across the top"},
        {"bottom", {640, 1136}, 320, std::nullopt, {0, 0, 640, 100}, "320 x 50 points at 2"},
        {"bottom6", {1536, 2048}, 320, std::nullopt, {0, 0, 1536, 180}, "768 x 90 points at 2"},
        {"smartbottom",
         {1100, 1900},
         160,
         std::pair{550, 50},
         {275, 0, 550, 50},
         "an adaptive banner of the plugin's current size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        startFresh();
        engine::Director::getInstance()->setVisibleRect({}, c.visible);
        engine::Device::setDPI(c.dpi);
        if (c.currentSize) {
            AdPlugin::setCurrentBannerSize(c.name, c.currentSize->first, c.currentSize->second);
        }
        AdPlugin::setLoadOutcome(LoadOutcome::LOADED);
        // The placement is not available yet, so this show must put up nothing; the load and the
        // frame below have to come before a show that works.
        AdPlugin::show(c.name);
        EXPECT_EQ(AdPlugin::getShownBanner(c.name), nullptr) << "not loaded yet";
        AdPlugin::cache(c.name);
        step();
        AdPlugin::show(c.name);
        AdPlugin::show(c.name);
        const engine::Node* banner = AdPlugin::getShownBanner(c.name);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(engine::Director::getInstance()->getOverlay()->getChildrenCount(), 1u)
            << "a banner shown again stays one";
        const engine::Rect box = banner->getBoundingBox();
        EXPECT_FLOAT_EQ(box.origin.x, c.banner.origin.x);
        EXPECT_FLOAT_EQ(box.origin.y, c.banner.origin.y);
        EXPECT_FLOAT_EQ(box.size.width, c.banner.size.width);
        EXPECT_FLOAT_EQ(box.size.height, c.banner.size.height);

        AdPlugin::hide(c.name);
        EXPECT_EQ(AdPlugin::getShownBanner(c.name), nullptr);
        EXPECT_TRUE(AdPlugin::isAvailable(c.name)) << "a hidden banner stays loaded";
    }
}

// A placeholder needs both a banner placement and availability. The interstitial has the second
// alone and "bottom" at first has neither a load nor availability set, so the overlay stays empty
// after both shows.
TEST_F(AdPluginTest, ShowsNothingForPlacementsThatAreNoLoadedBanner) {
    AdPlugin::setAvailable("interstitial", true);
    AdPlugin::show("interstitial");
    AdPlugin::show("bottom");
    EXPECT_EQ(engine::Director::getInstance()->getOverlay()->getChildrenCount(), 0u);

    // Setting availability directly stands in for a load and needs no frame, so the banner can be
    // shown at once.
    AdPlugin::setAvailable("bottom", true);
    AdPlugin::show("bottom");
    ASSERT_NE(AdPlugin::getShownBanner("bottom"), nullptr);
    AdPlugin::reset();
    EXPECT_EQ(AdPlugin::getShownBanner("bottom"), nullptr) << "a reset takes the banner away";
}

TEST_F(AdPluginTest, TheBannerIsAPlainGreyPictureOverTheApp) {
    std::unique_ptr<engine::SceneRenderer> renderer = engine::SceneRenderer::create();
    ASSERT_NE(renderer, nullptr);
    renderer->attach();
    engine::Director* director = engine::Director::getInstance();
    // Place and size of the banner follow from the visible area and the density, so both are set
    // before the show. At 320 dpi, 320 x 50 points give 640 x 100, the full width of this window.
    director->setWindowSize({640, 1136});
    engine::Device::setDPI(320);
    AdPlugin::setAvailable("bottom", true);
    AdPlugin::show("bottom");
    // The scene is empty, so a pixel outside the banner keeps the black background. The frame that
    // follows draws scene and overlay for the pixel reads.
    director->runWithScene(engine::Scene::create());
    step();

    // Rows from the top: the banner fills the lowest 100 with an edge of 2.
    const auto grey = [&renderer](int column, int row) {
        // Equal channels make the pixel grey, so one of them is enough to compare.
        const engine::Color4B pixel = renderer->getPixel(column, row);
        EXPECT_EQ(pixel.r, pixel.g);
        EXPECT_EQ(pixel.g, pixel.b);
        return pixel.r;
    };
    // The banner starts at row 1136 - 100 = 1036. Rows 1036 and 1037 are its upper edge, 1038 is
    // the first row inside, 1086 lies in the middle, 1135 is the lowest row and 1035 already
    // belongs to the scene.
    EXPECT_EQ(grey(320, 1086), AdPlugin::BANNER_GREY);
    EXPECT_EQ(grey(0, 1135), AdPlugin::BANNER_EDGE_GREY);
    EXPECT_EQ(grey(320, 1036), AdPlugin::BANNER_EDGE_GREY);
    EXPECT_EQ(grey(320, 1038), AdPlugin::BANNER_GREY);
    EXPECT_EQ(grey(320, 1035), 0) << "the scene above the banner";
    renderer->detach();
}

// A long run (the host's, a hundred tests in one process) must not keep every call it made.
TEST_F(AdPluginTest, LongRunKeepsOnlyTheLatestCalls) {
    // Passes the limit several times and ends off a multiple of it, so the record is not looked at
    // just after filling up. Each name is its index, which makes a gap visible.
    const size_t total = 3 * platform::CALL_RECORD_LIMIT + 7;
    for (size_t index = 0; index < total; ++index) {
        AdPlugin::cache(std::to_string(index));
    }

    const std::vector<AdCall>& calls = AdPlugin::calls();
    ASSERT_LE(calls.size(), platform::CALL_RECORD_LIMIT);
    // Leaves room for dropping old calls in blocks, as long as half the limit remains.
    ASSERT_GE(calls.size(), platform::CALL_RECORD_LIMIT / 2);
    // The latest ones, in order and without a gap.
    for (size_t index = 0; index < calls.size(); ++index) {
        // The oldest kept call has index total - size. With a limit of 100, for example, total is
        // 307, and 57 kept calls would run from 250 to 306.
        ASSERT_EQ(calls[index], AdCall::cache(std::to_string(total - calls.size() + index)));
    }
}

}  // namespace
}  // namespace ads
