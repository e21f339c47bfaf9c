/*
 * Checks the turning wheel of both spinner widgets by stepping the engine's time and reading which
 * frame image the wheel shows. The parameterised fixture creates a spinner through the functions
 * of its kind, adds it to the running scene and finds the wheel by its first image. Tests then
 * compare the frames seen over a number of frame times with a computed sequence that wraps after
 * the last frame. A separate test without the fixture builds its own assets folder to see what
 * happens while a frame is missing.
 */
#include "widgets/SpinnerAnimation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/engine/RefPtr.h"
#include "widgets/ZyActivityIndicator.h"
#include "widgets/ZyIndicator.h"

namespace {

// Twelve frames of 1/24 s each make one turn in half a second.
constexpr float FRAME_SECONDS = 1.0f / 24;
constexpr int FRAME_COUNT = 12;

// Both spinners turn the same wheel; each case runs on each of them.
struct SpinnerKind {
    const char* name;
    // The wheel's frame images, without the frame number.
    const char* framePrefix;
    // The two classes take different arguments, so start and stop cast the node back to their own
    // class and must get a node made by the same kind's create.
    std::function<engine::Node*()> create;
    std::function<void(engine::Node*)> start;
    std::function<void(engine::Node*)> stop;
};

const SpinnerKind SPINNER_KINDS[] = {
    {"ZyIndicator", "ZyIndicator/zyindicator",
     [] {
         return ZyIndicator::create({60, 90});
     },
     [](engine::Node* node) { static_cast<ZyIndicator*>(node)->startAnimating(); },
     [](engine::Node* node) { static_cast<ZyIndicator*>(node)->stopAnimating(); }},
    {"ZyActivityIndicator", "ZyActivityIndicator/zyactivityindicator",
     [] { return ZyActivityIndicator::create(0.8f); },
     [](engine::Node* node) { static_cast<ZyActivityIndicator*>(node)->startAnimating(true); },
     [](engine::Node* node) { static_cast<ZyActivityIndicator*>(node)->stopAnimating(); }},
};

// Frame numbers count from 1, so the sum is taken from 0 and shifted back: framesFrom(11, 3) gives
// 11, 12, 1.
std::vector<int> framesFrom(int first, int count) {
    std::vector<int> frames;
    for (int index = 0; index < count; ++index) {
        frames.push_back((first - 1 + index) % FRAME_COUNT + 1);
    }
    return frames;
}

class SpinnerAnimationTest : public WidgetFixture, public testing::WithParamInterface<SpinnerKind> {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        spinner = GetParam().create();
        ASSERT_NE(spinner, nullptr);
        scene->addChild(spinner);
        // The wheel can be found by frame 01 only while it shows that frame, so the search comes
        // before any start.
        wheel = findSprite(spinner, std::string(GetParam().framePrefix) + "01.png");
        ASSERT_NE(wheel, nullptr);
    }

    // Starts the wheel and steps to the middle of its first frame.
    void start() {
        GetParam().start(spinner);
        // Half a frame in, later steps of whole frame times land far from a frame change, where
        // rounding could tip the result either way.
        step(FRAME_SECONDS / 2);
    }
    void stop() { GetParam().stop(spinner); }
    // The number of the frame the wheel shows, or 0 for an image that is not a frame.
    int shownFrame() const {
        const std::string& path = wheel->getTexturePath();
        const std::string prefix = GetParam().framePrefix;
        const size_t at = path.rfind(prefix);
        if (at == std::string::npos) {
            return 0;
        }
        // What follows the prefix must be two digits and the extension, six characters in all:
        // "07.png" gives 7, while a longer or shorter rest gives 0.
        const std::string number = path.substr(at + prefix.size());
        return number.size() == 6 && number.ends_with(".png") ? std::stoi(number.substr(0, 2)) : 0;
    }
    // The frames shown over `count` frame times, from the middle of the frame shown now.
    std::vector<int> framesOver(int count) {
        std::vector<int> frames;
        for (int index = 0; index < count; ++index) {
            // The frame is noted before the step, so the wheel ends one frame past the last one
            // noted: five frames from frame 1 give 1 to 5 and leave it on 6.
            frames.push_back(shownFrame());
            step(FRAME_SECONDS);
        }
        return frames;
    }

    engine::Node* spinner = nullptr;
    engine::Sprite* wheel = nullptr;
};

TEST_P(SpinnerAnimationTest, IsHiddenUntilStartedAndThenTurnsOnceEveryHalfSecond) {
    EXPECT_FALSE(spinner->isVisible());
    step(1);
    EXPECT_EQ(shownFrame(), 1) << "nothing runs before the start";

    start();
    EXPECT_TRUE(spinner->isVisible());
    // Two turns and one frame more, 25 in all, so the list also covers the wrap from 12 to 1
    // twice.
    EXPECT_EQ(framesOver(2 * FRAME_COUNT + 1), framesFrom(1, 2 * FRAME_COUNT + 1));
}

TEST_P(SpinnerAnimationTest, StoppingHidesAndHoldsTheWheelAndAStartBeginsAtTheFirstFrame) {
    start();
    framesOver(5);
    stop();
    EXPECT_FALSE(spinner->isVisible());
    const int held = shownFrame();
    // If the wheel stood on frame 1 here, holding it could not be told from a reset.
    EXPECT_NE(held, 1);
    step(1);
    EXPECT_EQ(shownFrame(), held);

    start();
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(framesOver(3), framesFrom(1, 3));
}

TEST_P(SpinnerAnimationTest, RepeatedStartsAndStopsChangeNothing) {
    stop();
    EXPECT_FALSE(spinner->isVisible());

    start();
    framesOver(4);
    GetParam().start(spinner);
    // Four frame times after the start the wheel is on frame 5, and it must go on with 5, 6, 7
    // instead of 1, 2, 3.
    EXPECT_EQ(framesOver(3), framesFrom(5, 3)) << "a second start does not restart the wheel";

    stop();
    stop();
    EXPECT_FALSE(spinner->isVisible());
    start();
    EXPECT_EQ(framesOver(2), framesFrom(1, 2));
}

TEST_P(SpinnerAnimationTest, LeavingTheSceneGraphPausesTheWheelUntilItComesBack) {
    start();
    framesOver(3);
    // The fixture's pointer is a raw one, so this reference keeps the spinner alive while it has
    // no parent.
    engine::RefPtr<engine::Node> keep(spinner);
    // Without cleanup the animation stays attached to the wheel and can go on from frame 4 later.
    spinner->removeFromParentAndCleanup(false);
    step(1);

    scene->addChild(spinner);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(framesOver(3), framesFrom(4, 3));
}

INSTANTIATE_TEST_SUITE_P(BothSpinners, SpinnerAnimationTest, testing::ValuesIn(SPINNER_KINDS),
                         [](const testing::TestParamInfo<SpinnerKind>& kind) {
                             // The name becomes the end of the test's name, so it has to be unique
                             // and made of letters, digits or underscores.
                             return std::string(kind.param.name);
                         });

TEST(SpinnerAnimation, IsMissingUntilAllTwelveFramesExist) {
    const std::filesystem::path assets =
        std::filesystem::path(testing::TempDir()) / "spinner-animation-assets";
    const std::filesystem::path folder = assets / "images/imgs/ZyIndicator";
    // Leftovers of an interrupted run would make copy_file throw, as it does not overwrite by
    // default, and could supply the frame that has to be missing.
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(folder);
    engine::Director::getInstance()->reset();
    engine::FileUtils::getInstance()->setAssetsPath(assets.string());
    const auto copyFrame = [&](const char* name) {
        std::filesystem::copy_file(
            std::filesystem::path(SELFTEST_ASSETS_DIR) / "images/imgs/ZyIndicator" / name,
            folder / name);
    };
    for (const char* name :
         {"zyindicator01.png", "zyindicator02.png", "zyindicator03.png", "zyindicator04.png",
          "zyindicator05.png", "zyindicator06.png", "zyindicator07.png", "zyindicator08.png",
          "zyindicator09.png", "zyindicator10.png", "zyindicator11.png"}) {
        copyFrame(name);
    }
    // With eleven of the twelve frames there is no animation at all, not a shorter one, and the
    // widget's create gives null.
    EXPECT_FALSE(makeSpinnerAnimation("images/imgs/ZyIndicator/zyindicator"));
    EXPECT_EQ(ZyIndicator::create({10, 10}), nullptr);

    copyFrame("zyindicator12.png");
    EXPECT_TRUE(makeSpinnerAnimation("images/imgs/ZyIndicator/zyindicator"));
    engine::Director::getInstance()->reset();
    std::filesystem::remove_all(assets);
}

}  // namespace
