/*
 * Checks NativeUtils helpers by the values they return: visible size, colours, currency texts,
 * curve points, a rounded mask, lines of a file and distances. Several tests walk a table of
 * inputs and results, where the reason text names the failing row through SCOPED_TRACE. Some
 * helpers read shared state, such as the visible rectangle, the ad settings, the banner height,
 * the display density and the assets path. TearDown puts back all of these but the assets path,
 * which its own test restores.
 */
#include <gtest/gtest.h>

#include <span>

#include <unistd.h>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/DeviceCheckObject.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/ClippingNode.h"
#include "platform/engine/Director.h"
#include "platform/engine/DrawNode.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/RefPtr.h"

namespace {

using engine::Color3B;
using engine::Vec2;

class NativeUtilsHelpersTest : public testing::Test {
protected:
    // Runs after a failed assertion too, so the tests may change these globals without tidying up.
    // It writes fixed starting values and not the ones found before the test.
    void TearDown() override {
        director->reset();
        settings->isAdsEnabled = true;
        settings->isAdsShown = true;
        NativeUtils::bannerHeight = 0;
        engine::Device::setDPI(DEFAULT_DPI);
    }

    static constexpr int DEFAULT_DPI = 160;
    engine::Director* director = engine::Director::getInstance();
    SettingManager* settings = SettingManager::getInstance();
};

TEST_F(NativeUtilsHelpersTest, VisibleSizeLosesTheWholeBannerUnlessTheScreenUsesItAll) {
    // The banner takes height away only if both ad flags are on, the full size is not asked for
    // and the kind does not claim the whole height. Its fraction is dropped first: 90.6 counts as
    // 90, and 1280 - 90 = 1190.
    director->setVisibleRect({0, 0}, {720, 1280});
    struct Case {
        // Empty stands for no check at all, in which case the helpers are given a null pointer.
        std::optional<ENUM_DEVICE_CHECK_INDEX> kind;
        bool full;
        bool isAdsEnabled;
        bool isAdsShown;
        float bannerHeight;
        float expectedHeight;
        const char* reason;
    };
    // The kinds are the ends of the full-height range, one inside it, the glass check, and the
    // neighbours just outside. A comparison that is off by one, or a kind inserted into the enum
    // at the wrong place, fails a row.
    const Case cases[] = {
        {std::nullopt, false, true, true, 90.6f, 1190, "only the whole part is taken off"},
        {std::nullopt, true, true, true, 90.6f, 1280, "the full size asked for"},
        {std::nullopt, false, true, false, 90.6f, 1280, "ads not shown"},
        {std::nullopt, false, false, true, 90.6f, 1280, "ads off"},
        {std::nullopt, false, true, true, 0, 1280, "the ad set-up has not run"},
        {DEVICE_CHECK_COMPASS, false, true, true, 100, 1180, "the kind before the LCD checks"},
        {DEVICE_CHECK_LCD, false, true, true, 100, 1280, "the first full-height kind"},
        {DEVICE_CHECK_LCD_SCREEN, false, true, true, 100, 1280, "a full-height kind"},
        {DEVICE_CHECK_DIGITIZER, false, true, true, 100, 1280, "the last of the LCD range"},
        {DEVICE_CHECK_VOLUME_UP, false, true, true, 100, 1180, "the kind after the range"},
        {DEVICE_CHECK_LIGHT, false, true, true, 100, 1180, "the kind before the glass"},
        {DEVICE_CHECK_GLASS, false, true, true, 100, 1280, "the glass check"},
        {DEVICE_CHECK_PLACEDOWN, false, true, true, 100, 1180, "the kind after the glass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        settings->isAdsEnabled = c.isAdsEnabled;
        settings->isAdsShown = c.isAdsShown;
        NativeUtils::bannerHeight = c.bannerHeight;
        engine::RefPtr<DeviceCheckObject> check;
        if (c.kind) {
            DeviceCheckObject* created = DeviceCheckObject::create(*c.kind);
            check = created;
            // Gives up the reference that came with create(), after the RefPtr has taken its own.
            // In the other order the object could be gone before the RefPtr held it. The RefPtr
            // then drops it at the end of the row.
            created->release();
        }
        const engine::Size size = NativeUtils::getVisibleSize(check.get(), c.full);
        EXPECT_EQ(size.width, 720);
        EXPECT_EQ(size.height, c.expectedHeight);
        EXPECT_EQ(NativeUtils::getPortIndexHeight(check.get()), 0);
    }
}

TEST_F(NativeUtilsHelpersTest, ColourFromHexTextReadsOnlyItsLeadingDigits) {
    struct Case {
        std::string text;
        Color3B expected;
        const char* reason;
    };
    // At most six characters are read, up to the first that is not a hex digit, and the number is
    // split as red, green, blue from the high byte down. So 12G456 becomes 0x12, which is blue 18.
    // The text with the NUL is given its length of 7, as it would otherwise end at the NUL and
    // test nothing beyond 4C. Bytes of a UTF-8 letter are negative where char is signed, so they
    // must not be taken for digits.
    const Case cases[] = {
        {"4CBE39", {76, 190, 57}, "the passed colour"},
        {"4cbe39", {76, 190, 57}, "lower case"},
        {"FF", {0, 0, 255}, "short text: the low byte is blue"},
        {"4CBE39FF", {76, 190, 57}, "only the first six characters"},
        {"12G456", {0, 0, 0x12}, "digits stop at the first non-digit"},
        {"FFFFFF", {255, 255, 255}, "the largest value"},
        {"", {0, 0, 0}, "empty"},
        {"zz", {0, 0, 0}, "no digits"},
        {"#4CBE39", {0, 0, 0}, "a leading mark is not a digit"},
        {" 4CBE39", {0, 0, 0}, "nor a blank"},
        {"-1", {0, 0, 0}, "no sign"},
        {"+1", {0, 0, 0}, "no plus either"},
        {"0x4CBE", {0, 0, 0}, "a prefix of its own is not read"},
        {std::string("4C\0BE39", 7), {0, 0, 0x4C}, "a NUL ends the digits"},
        {"\xC3\xA9", {0, 0, 0}, "bytes of a UTF-8 letter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(NativeUtils::color3BFromHexString(c.text), c.expected);
    }
}

TEST_F(NativeUtilsHelpersTest, EveryChannelValueSurvivesHexTextAndBack) {
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<uint8_t>(value);
        // Each value is tried in every channel alone and in a mixed colour whose green runs the
        // other way, for example 10, 245, 10. That makes 1024 round trips.
        for (const Color3B color : {Color3B{byte, 0, 0}, Color3B{0, byte, 0}, Color3B{0, 0, byte},
                                    Color3B{byte, static_cast<uint8_t>(255 - byte), byte}}) {
            const std::string text = NativeUtils::hexStringFromColor3B(color);
            // The length has its own check because reading accepts short text: blue 5 written as 5
            // instead of 000005 would come back as the same colour and hide the lost zeros.
            ASSERT_EQ(text.size(), 6u);
            ASSERT_EQ(NativeUtils::color3BFromHexString(text), color) << text;
        }
    }
    // Reading takes both cases, so the round trip cannot tell them apart. This line fixes lower
    // case.
    EXPECT_EQ(NativeUtils::hexStringFromColor3B({76, 190, 57}), "4cbe39");
}

TEST_F(NativeUtilsHelpersTest, ColourComparisonsTellEveryChannel) {
    const Color3B base{10, 20, 30};
    EXPECT_TRUE(NativeUtils::compareColor3B(base, {10, 20, 30}));
    // Each colour differs by one in a single channel, so a comparison that leaves a channel out
    // fails.
    for (const Color3B other : {Color3B{11, 20, 30}, Color3B{10, 21, 30}, Color3B{10, 20, 31}}) {
        EXPECT_FALSE(NativeUtils::compareColor3B(base, other));
    }
    const engine::Color4B withAlpha{10, 20, 30, 40};
    EXPECT_TRUE(NativeUtils::compareColor4B(withAlpha, {10, 20, 30, 40}));
    EXPECT_FALSE(NativeUtils::compareColor4B(withAlpha, {10, 20, 30, 41}));
    EXPECT_FALSE(NativeUtils::compareColor4B(withAlpha, {9, 20, 30, 40}));
}

TEST_F(NativeUtilsHelpersTest, CurrencyTextsGroupDigitsByThree) {
    struct IntCase {
        int value;
        const char* expected;
    };
    // 999 and 1000 lie on both sides of the first comma, and -999 must not get one after its sign.
    // The positive counterpart of INT_MIN does not fit an int, so simply negating the value would
    // overflow.
    const IntCase intCases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1234, "-1,234"},
        {1234567, "1,234,567"},
        {-999, "-999"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const IntCase& c : intCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(NativeUtils::currencyWithInt(c.value), c.expected);
    }
    struct FloatCase {
        float value;
        const char* expected;
        const char* reason;
    };
    // The value is rounded to hundredths before it is split: 1.999 gives 200 hundredths and so
    // 2.00, while -0.001 gives none and loses its sign. Infinity and not-a-number cannot be
    // converted to an integer and are written as zero.
    const FloatCase floatCases[] = {
        {1234.5f, "1,234.50", "hundredths with two digits"},
        {-1234.5f, "-1,234.50", "negative"},
        {0.05f, "0.05", "a leading zero in the hundredths"},
        {1.999f, "2.00", "rounding carries into the whole part"},
        {-0.001f, "0.00", "rounds to zero without a sign"},
        {std::numeric_limits<float>::quiet_NaN(), "0.00", "not a number"},
        {std::numeric_limits<float>::infinity(), "0.00", "too large to write"},
    };
    for (const FloatCase& c : floatCases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(NativeUtils::currencyWithFloat(c.value), c.expected);
    }
}

TEST_F(NativeUtilsHelpersTest, CubicBezierWritesOnlyInsideTheList) {
    // Control points evenly spaced on a line make the curve move with t itself.
    const Vec2 p0{0, 0};
    // With four steps, point i lies at t = i / 4, that is at (12t, 24t): (0, 0), (3, 6), (6, 12)
    // and (9, 18). The end point p3 is not written.
    const Vec2 p1{4, 8};
    const Vec2 p2{8, 16};
    const Vec2 p3{12, 24};
    const Vec2 untouched{-1, -1};
    // The helper overwrites existing elements and does not lengthen the list. Starting at index 1
    // it fills 1 to 4, and the marker must remain at 0 and 5.
    std::vector<Vec2> points(6, untouched);
    NativeUtils::appendCubicBezier(1, points, p0, p1, p2, p3, 4);
    const std::vector<Vec2> expected{untouched, {0, 0}, {3, 6}, {6, 12}, {9, 18}, untouched};
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(points[i].y, expected[i].y, 1e-4) << i;
    }
    // One element short: the last point is not written, and nothing past the end.
    std::vector<Vec2> shortList(3, untouched);
    NativeUtils::appendCubicBezier(0, shortList, p0, p1, p2, p3, 4);
    EXPECT_NEAR(shortList[2].x, 6, 1e-4);
    // Neither call may write: index -1 lies before the list, and zero steps give no points. A
    // stray write would turn element 0 from (0, 0) into (12, 24).
    NativeUtils::appendCubicBezier(-1, shortList, p3, p3, p3, p3, 1);
    NativeUtils::appendCubicBezier(0, shortList, p3, p3, p3, p3, 0);
    EXPECT_EQ(shortList[0], p0);
}

TEST_F(NativeUtilsHelpersTest, RoundedRectMaskOutlinesTheRectangle) {
    const float w = 200;
    const float h = 100;
    const float r = 20;
    const int n = 5;
    engine::RefPtr<engine::ClippingNode> mask =
        NativeUtils::createRoundedRectMaskNode({w, h}, r, 2, {1, 2, 3, 255}, n);
    ASSERT_TRUE(mask);
    const auto* stencil = dynamic_cast<const engine::DrawNode*>(mask->getStencil());
    ASSERT_NE(stencil, nullptr);
    ASSERT_EQ(stencil->getShapes().size(), 1u);
    const engine::DrawNode::Shape& outline = stencil->getShapes().front();
    EXPECT_EQ(outline.kind, engine::DrawNode::ShapeKind::POLYGON);
    EXPECT_EQ(outline.borderWidth, 2);
    EXPECT_EQ(outline.borderColor, engine::Color4F(engine::Color4B(1, 2, 3, 255)));
    const std::span<const Vec2> points = stencil->getPoints(outline);
    // Four corners of n points each and one more that repeats the first: 4 * 5 + 1 = 21.
    ASSERT_EQ(points.size(), static_cast<size_t>(4 * n + 1));
    // Each corner starts where the straight edge before it ends.
    const std::vector<std::pair<size_t, Vec2>> corners{
        {0, {0, r}}, {n, {w - r, 0}}, {2 * n, {w, h - r}}, {3 * n, {r, h}}, {4 * n, {0, r}}};
    // Corner k starts at index k * n: (0, 20), (180, 0), (200, 80) and (20, 100), and index 20 is
    // back at (0, 20).
    for (const auto& [index, point] : corners) {
        EXPECT_NEAR(points[index].x, point.x, 1e-3) << index;
        EXPECT_NEAR(points[index].y, point.y, 1e-3) << index;
    }
    // The points within a corner are checked only for staying inside the rectangle, which an arc
    // bent the wrong way could leave.
    for (const Vec2 point : points) {
        EXPECT_GE(point.x, 0);
        EXPECT_LE(point.x, w);
        EXPECT_GE(point.y, 0);
        EXPECT_LE(point.y, h);
    }
    // Zero points per corner leave no outline to cut with, so no mask is made.
    EXPECT_EQ(NativeUtils::createRoundedRectMaskNode({w, h}, r, 2, {}, 0), nullptr);
}

TEST_F(NativeUtilsHelpersTest, LinesOfAnAssetFileFollowTheGivenList) {
    // The process id keeps test runs at the same time from writing into each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("native_utils_lines_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // TearDown does not restore this path. The test uses only EXPECT checks, which do not return
    // early, so the restoring lines at its end are reached.
    const std::string previousAssets = files->getAssetsPath();
    files->setAssetsPath(folder.string());
    struct Case {
        const char* text;
        std::vector<std::string> expected;
        const char* reason;
    };
    const Case cases[] = {
        {"a\nb\n", {"given", "a", "b"}, "a final line break ends the last line"},
        {"a\nb", {"given", "a", "b"}, "a last line without a break is still a line"},
        {"a\n\nb\n", {"given", "a", "", "b"}, "empty lines inside are kept"},
        {"", {"given"}, "an empty file adds nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The stream is a temporary, so the file is written out and closed before the next
        // statement reads it. Binary mode keeps the line breaks as given.
        std::ofstream(folder / "lines.txt", std::ios::binary | std::ios::trunc) << c.text;
        const std::vector<std::string> given{"given"};
        EXPECT_EQ(NativeUtils::readLinesFromFile("lines.txt", given), c.expected);
    }
    // A missing file acts like an empty one: the given list comes back unchanged.
    EXPECT_EQ(NativeUtils::readLinesFromFile("missing.txt", {"given"}),
              std::vector<std::string>{"given"});
    files->setAssetsPath(previousAssets);
    std::filesystem::remove_all(folder);
}

TEST_F(NativeUtilsHelpersTest, DistanceInInchesUsesTheDisplayDensity) {
    engine::Device::setDPI(320);
    // 480 points at 320 per inch are 1.5 inches. A density of 0 gives 0 and not a division by
    // zero.
    EXPECT_FLOAT_EQ(NativeUtils::convertDistanceFromPointToInch(480), 1.5f);
    engine::Device::setDPI(0);
    EXPECT_EQ(NativeUtils::convertDistanceFromPointToInch(480), 0);
}

}  // namespace
