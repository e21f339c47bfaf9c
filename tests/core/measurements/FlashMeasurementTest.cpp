#include "core/FlashMeasurement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Outcome = FlashMeasurement::FrameOutcome;
using Rule = FlashMeasurement::OnFrameRule;

constexpr int FRAME_PIXELS = 40000;
// Off-frames of the cycles below: a quarter of the pixels white, a baseline of 10000 x 255.
constexpr int BASELINE_WHITE = 10000;

// A frame whose first `whiteCount` pixels are white and the rest black; a white pixel adds
// 255 to the luminance sum and a black one nothing, so the sum is 255 per white pixel. The
// alpha bytes are set to show that they do not count.
std::vector<unsigned char> frameWithWhitePixels(int whiteCount, int pixelCount = FRAME_PIXELS) {
    std::vector<unsigned char> frame(static_cast<size_t>(pixelCount) * 4, 0);
    for (int pixel = 0; pixel < pixelCount; ++pixel) {
        const unsigned char value = pixel < whiteCount ? 255 : 0;
        frame[pixel * 4] = value;
        frame[pixel * 4 + 1] = value;
        frame[pixel * 4 + 2] = value;
        frame[pixel * 4 + 3] = 255;
    }
    return frame;
}

Outcome take(FlashMeasurement& measurement, const std::vector<unsigned char>& frame, Rule rule) {
    // Two rows, so that both sides of the size count.
    const int width = static_cast<int>(frame.size() / 4 / 2);
    return measurement.takeFrame(frame.data(), width, 2, rule);
}

// One cycle as the screens run it: the flash off and its frame, the flash on and its frame.
// Gives what the on-frame led to.
Outcome runCycle(FlashMeasurement& measurement, int offWhite, int onWhite, Rule rule) {
    measurement.switchFlashOff();
    EXPECT_TRUE(measurement.requestCapture());
    EXPECT_EQ(take(measurement, frameWithWhitePixels(offWhite), rule), Outcome::BASELINE);
    EXPECT_EQ(measurement.switchFlashOn(), FlashMeasurement::FlashOnStep::SWITCH_ON);
    EXPECT_TRUE(measurement.requestCapture());
    return take(measurement, frameWithWhitePixels(onWhite), rule);
}

TEST(FlashMeasurementTest, LuminanceAddsTheIntegerPartOfEachPixel) {
    struct Case {
        std::vector<unsigned char> rgba;
        int width;
        int height;
        int64_t sum;
        int64_t whiteRatio;
        const char* reason;
    };
    const Case cases[] = {
        {{255, 255, 255, 0}, 1, 1, 255, 1, "a white pixel adds exactly 255, whatever its alpha"},
        {{255, 255, 255, 255, 255, 255, 255, 255}, 2, 1, 510, 1, "all white"},
        {{255, 255, 255, 255, 254, 255, 255, 255}, 1, 2, 509, 0, "one pixel a little darker"},
        {{100, 150, 200, 255}, 1, 1, 140, 0, "29.9 + 88.05 + 22.8"},
        // 0.299 each; a sum taken before the truncation would give 1.
        {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 2, 2, 0, 0, "truncated per pixel"},
        {{0, 0, 255, 255}, 1, 1, 29, 0, "blue alone"},
        {{255, 255, 255, 255}, 0, 1, 0, 0, "no width"},
        {{255, 255, 255, 255}, 1, -1, 0, 0, "a negative height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const FlashMeasurement::FrameLuminance frame =
            FlashMeasurement::measureFrame(c.rgba.data(), c.width, c.height);
        EXPECT_EQ(frame.sum, c.sum);
        EXPECT_EQ(frame.whiteRatio, c.whiteRatio);
    }
    EXPECT_EQ(FlashMeasurement::measureFrame(nullptr, 4, 4).sum, 0);
}

TEST(FlashMeasurementTest, OnFramesAreJudgedByTheirChangeFromTheLatestOffFrame) {
    struct Case {
        Rule rule;
        // The first cycle's on-frame, and a second cycle's off- and on-frame when given.
        int firstOnWhite;
        int secondOffWhite;
        int secondOnWhite;
        Outcome expected;
        const char* reason;
    };
    constexpr int NONE = -1;
    const Case cases[] = {
        {Rule::CHANGE_EITHER_WAY, 11000, NONE, NONE, Outcome::RECORDED, "10 % exactly"},
        {Rule::CHANGE_EITHER_WAY, 11010, NONE, NONE, Outcome::PASSED, "10.1 % brighter"},
        {Rule::CHANGE_EITHER_WAY, 8990, NONE, NONE, Outcome::PASSED, "10.1 % darker"},
        {Rule::CHANGE_EITHER_WAY, 9000, NONE, NONE, Outcome::RECORDED, "10 % darker"},
        {Rule::CHANGE_EITHER_WAY, 11000, 10000, 10501, Outcome::PASSED, "then 5.01 %"},
        {Rule::CHANGE_EITHER_WAY, 11000, 10000, 10500, Outcome::FAILED, "then 5 % exactly"},
        {Rule::CHANGE_EITHER_WAY, 11000, 10000, 9499, Outcome::PASSED, "then 5.01 % darker"},
        // Against the first baseline the second on-frame would be 110 % brighter.
        {Rule::CHANGE_EITHER_WAY, 10000, 20000, 21000, Outcome::FAILED, "the new baseline"},
        {Rule::CHANGE_EITHER_WAY, 10000, 20000, 21020, Outcome::PASSED, "5.1 % of the new one"},
        {Rule::RISE_AFTER_FIRST, 15000, NONE, NONE, Outcome::RECORDED, "50 % brighter first"},
        {Rule::RISE_AFTER_FIRST, 5000, NONE, NONE, Outcome::RECORDED, "50 % darker first"},
        {Rule::RISE_AFTER_FIRST, 15000, 10000, 10501, Outcome::PASSED, "then 5.01 %"},
        {Rule::RISE_AFTER_FIRST, 15000, 10000, 10500, Outcome::FAILED, "then 5 % exactly"},
        {Rule::RISE_AFTER_FIRST, 15000, 10000, 8000, Outcome::FAILED, "then 20 % darker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        FlashMeasurement measurement;
        measurement.resetForStart(false);
        Outcome outcome = runCycle(measurement, BASELINE_WHITE, c.firstOnWhite, c.rule);
        if (c.secondOffWhite != NONE) {
            ASSERT_EQ(outcome, Outcome::RECORDED);
            EXPECT_FALSE(measurement.isCapturePending);
            EXPECT_TRUE(measurement.isOnImageCaptured);
            EXPECT_EQ(measurement.onLuminance, int64_t{c.firstOnWhite} * 255);
            outcome = runCycle(measurement, c.secondOffWhite, c.secondOnWhite, c.rule);
        }
        EXPECT_EQ(outcome, c.expected);
        EXPECT_TRUE(measurement.isImageDataReceived);
        // The flash was seen, or the inline rule decided: nothing of the readings is kept.
        const bool isCleared = outcome == Outcome::PASSED ||
                               (outcome == Outcome::FAILED && c.rule == Rule::RISE_AFTER_FIRST);
        EXPECT_EQ(measurement.offLuminance == 0, isCleared);
        EXPECT_EQ(measurement.onLuminance == 0, isCleared);
    }
}

TEST(FlashMeasurementTest, ABlackOffFrameLeavesNoBaselineSoTheMeasurementCannotPass) {
    for (const Rule rule : {Rule::CHANGE_EITHER_WAY, Rule::RISE_AFTER_FIRST}) {
        SCOPED_TRACE(rule == Rule::CHANGE_EITHER_WAY ? "screen" : "inline");
        FlashMeasurement measurement;
        // With no baseline the change is the white ratio: 1 for an all-white on-frame.
        EXPECT_EQ(runCycle(measurement, 0, FRAME_PIXELS, rule), Outcome::RECORDED);
        EXPECT_EQ(measurement.offLuminance, 0);
        EXPECT_EQ(runCycle(measurement, 0, FRAME_PIXELS, rule), Outcome::FAILED);
    }
}

TEST(FlashMeasurementTest, AWhiteOffFrameWarnsAndLeavesTheRequestPending) {
    FlashMeasurement measurement;
    EXPECT_EQ(runCycle(measurement, BASELINE_WHITE, 10000, Rule::CHANGE_EITHER_WAY),
              Outcome::RECORDED);
    measurement.switchFlashOff();
    ASSERT_TRUE(measurement.requestCapture());
    measurement.isImageDataReceived = false;

    EXPECT_EQ(take(measurement, frameWithWhitePixels(FRAME_PIXELS), Rule::CHANGE_EITHER_WAY),
              Outcome::LIGHT_SOURCE);

    EXPECT_EQ(measurement.offLuminance, 0);
    EXPECT_EQ(measurement.onLuminance, 0);
    EXPECT_TRUE(measurement.isCapturePending);
    EXPECT_FALSE(measurement.isImageDataReceived);
    EXPECT_FALSE(measurement.isOffImageCaptured);
    // No further frame is asked for, and every flash-on step backs off from now on.
    EXPECT_FALSE(measurement.switchFlashOff());
    EXPECT_FALSE(measurement.requestCapture());
    EXPECT_EQ(measurement.switchFlashOn(), FlashMeasurement::FlashOnStep::BACK_OFF);
    EXPECT_EQ(measurement.switchFlashOn(), FlashMeasurement::FlashOnStep::BACK_OFF);
}

TEST(FlashMeasurementTest, AFrameWithoutDataChangesNothing) {
    struct Case {
        bool hasData;
        int width;
        int height;
        const char* reason;
    };
    const Case cases[] = {
        {false, 2, 2, "no bytes"},
        {true, 0, 2, "no width"},
        {true, 2, 0, "no height"},
    };
    const std::vector<unsigned char> white = frameWithWhitePixels(4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        FlashMeasurement measurement;
        ASSERT_TRUE(measurement.requestCapture());
        EXPECT_EQ(measurement.takeFrame(c.hasData ? white.data() : nullptr, c.width, c.height,
                                        Rule::CHANGE_EITHER_WAY),
                  Outcome::IGNORED);
        EXPECT_TRUE(measurement.isCapturePending);
        EXPECT_FALSE(measurement.isImageDataReceived);
        EXPECT_FALSE(measurement.isOffImageCaptured);
    }
}

TEST(FlashMeasurementTest, CycleStepsKeepTheBaselineAndBackOffWhileAFrameIsLate) {
    FlashMeasurement measurement;
    measurement.setTiming(false);
    ASSERT_FLOAT_EQ(measurement.flashInterval, 2.0f);
    ASSERT_FLOAT_EQ(measurement.captureDelay, 0.3f);

    // First cycle: the flash goes off and a frame is asked for, which does not come.
    EXPECT_TRUE(measurement.switchFlashOff());
    EXPECT_TRUE(measurement.requestCapture());
    EXPECT_FALSE(measurement.requestCapture());
    EXPECT_EQ(measurement.switchFlashOn(), FlashMeasurement::FlashOnStep::BACK_OFF);
    EXPECT_FLOAT_EQ(measurement.flashInterval, 4.0f);
    EXPECT_FLOAT_EQ(measurement.captureDelay, 1.3f);
    EXPECT_FALSE(measurement.isFlashOn);

    // The late off-frame comes; the next cycle keeps it as the baseline and goes on.
    EXPECT_FALSE(measurement.switchFlashOff());
    EXPECT_EQ(take(measurement, frameWithWhitePixels(BASELINE_WHITE), Rule::CHANGE_EITHER_WAY),
              Outcome::BASELINE);
    EXPECT_FALSE(measurement.switchFlashOff());
    EXPECT_FALSE(measurement.requestCapture());
    EXPECT_EQ(measurement.switchFlashOn(), FlashMeasurement::FlashOnStep::SWITCH_ON);
    EXPECT_TRUE(measurement.isFlashOn);
    EXPECT_TRUE(measurement.requestCapture());
    EXPECT_EQ(take(measurement, frameWithWhitePixels(10000), Rule::CHANGE_EITHER_WAY),
              Outcome::RECORDED);

    // With the on-frame taken and the flash still on, a flash-on step backs off too.
    EXPECT_EQ(measurement.switchFlashOn(), FlashMeasurement::FlashOnStep::BACK_OFF);
    EXPECT_FLOAT_EQ(measurement.flashInterval, 6.0f);
    EXPECT_FLOAT_EQ(measurement.captureDelay, 2.3f);
    // The next cycle switches the flash off and takes a fresh off-frame.
    EXPECT_TRUE(measurement.switchFlashOff());
    EXPECT_FALSE(measurement.isOffImageCaptured);
    EXPECT_TRUE(measurement.requestCapture());
}

TEST(FlashMeasurementTest, AnInlineStartForgetsTheReadingsButKeepsTheFlashState) {
    FlashMeasurement measurement;
    EXPECT_EQ(runCycle(measurement, BASELINE_WHITE, 10000, Rule::RISE_AFTER_FIRST),
              Outcome::RECORDED);
    measurement.switchFlashOff();
    ASSERT_TRUE(measurement.requestCapture());
    measurement.flashInterval = 6;

    measurement.resetForStart(true);

    EXPECT_FLOAT_EQ(measurement.flashInterval, 1.0f);
    EXPECT_FLOAT_EQ(measurement.captureDelay, 0.3f);
    EXPECT_FLOAT_EQ(measurement.imageDataTimeout, 10.0f);
    EXPECT_FALSE(measurement.isCapturePending);
    EXPECT_FALSE(measurement.isImageDataReceived);
    EXPECT_EQ(measurement.offLuminance, 0);
    EXPECT_EQ(measurement.onLuminance, 0);
    EXPECT_FALSE(measurement.isFlashOn);
    EXPECT_TRUE(measurement.isOnImageCaptured);
}

}  // namespace
