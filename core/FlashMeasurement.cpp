/*
 * Judges whether the flash lights up by comparing the summed brightness of camera frames. A cycle
 * runs switchFlashOff, requestCapture, takeFrame, switchFlashOn, requestCapture, takeFrame, with
 * the caller timing the steps. The flags isFlashOn and isCapturePending tie the steps together:
 * they decide which step is refused and whether a frame becomes the baseline or is compared with
 * it. The readings outlive a cycle, so a second cycle can apply the lower threshold.
 */
#include "core/FlashMeasurement.h"

#include <cmath>

namespace {

constexpr float MANUAL_FLASH_INTERVAL = 1.0f;
constexpr float AUTOMATIC_FLASH_INTERVAL = 2.0f;
constexpr float CAPTURE_DELAY = 0.3f;
constexpr float IMAGE_DATA_TIMEOUT = 10.0f;
// Each back-off lengthens the period and the capture wait by these, in seconds.
constexpr float BACK_OFF_INTERVAL = 2.0f;
constexpr float BACK_OFF_CAPTURE_DELAY = 1.0f;

constexpr int BYTES_PER_PIXEL = 4;
constexpr int64_t WHITE_LUMINANCE = 255;
// Percent changes that pass: the first on-frame of the flashlight screen, and a later one.
constexpr float FIRST_ON_FRAME_CHANGE = 10;
constexpr float LATER_ON_FRAME_CHANGE = 5;

}  // namespace

FlashMeasurement::FrameLuminance FlashMeasurement::measureFrame(const unsigned char* rgba,
                                                                int width, int height) {
    FrameLuminance frame;
    if (!rgba || width <= 0 || height <= 0) {
        return frame;
    }
    // Widening before the multiplication keeps the pixel count from overflowing int.
    const int64_t pixelCount = int64_t{width} * height;
    const unsigned char* pixel = rgba;
    for (int64_t index = 0; index < pixelCount; ++index, pixel += BYTES_PER_PIXEL) {
        // Truncated per pixel, so that a white pixel adds exactly 255.
        frame.sum += static_cast<int64_t>(0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2]);
    }
    // The size check above rules out a zero divisor. One white and one black pixel give 255 / 510,
    // which is 0.
    frame.whiteRatio = frame.sum / (WHITE_LUMINANCE * pixelCount);
    return frame;
}

void FlashMeasurement::setTiming(bool isManual) {
    flashInterval = isManual ? MANUAL_FLASH_INTERVAL : AUTOMATIC_FLASH_INTERVAL;
    captureDelay = CAPTURE_DELAY;
    imageDataTimeout = IMAGE_DATA_TIMEOUT;
}

void FlashMeasurement::resetForStart(bool isManual) {
    setTiming(isManual);
    isCapturePending = false;
    isImageDataReceived = false;
    clearReadings();
}

void FlashMeasurement::useManualTiming() {
    flashInterval = MANUAL_FLASH_INTERVAL;
}

bool FlashMeasurement::switchFlashOff() {
    if (isCapturePending || (!isFlashOn && isOffImageCaptured)) {
        return false;
    }
    isFlashOn = false;
    // onLuminance is kept, so the on-frame that follows a recorded one is judged as a later one.
    isOffImageCaptured = false;
    return true;
}

bool FlashMeasurement::requestCapture() {
    if (isCapturePending || (isFlashOn ? isOnImageCaptured : isOffImageCaptured)) {
        return false;
    }
    isCapturePending = true;
    return true;
}

FlashMeasurement::FlashOnStep FlashMeasurement::switchFlashOn() {
    if (isCapturePending || (isFlashOn && isOnImageCaptured)) {
        // From the automatic start, one back-off takes the period from 2 to 4 seconds and the
        // capture wait from 0.3 to 1.3. The longer capture wait lasts until setTiming runs.
        flashInterval += BACK_OFF_INTERVAL;
        captureDelay += BACK_OFF_CAPTURE_DELAY;
        return FlashOnStep::BACK_OFF;
    }
    isFlashOn = true;
    isOnImageCaptured = false;
    return FlashOnStep::SWITCH_ON;
}

FlashMeasurement::FrameOutcome FlashMeasurement::takeFrame(const unsigned char* rgba, int width,
                                                           int height, OnFrameRule rule) {
    if (!rgba || width <= 0 || height <= 0) {
        return FrameOutcome::IGNORED;
    }
    const FrameLuminance frame = measureFrame(rgba, width, height);

    if (!isFlashOn) {
        if (frame.whiteRatio >= 1) {
            clearReadings();
            return FrameOutcome::LIGHT_SOURCE;
        }
        offLuminance = frame.sum;
        isImageDataReceived = true;
        isOffImageCaptured = true;
        isCapturePending = false;
        return FrameOutcome::BASELINE;
    }

    // With a baseline of 1000000, a first on-frame of 1080000 is a change of 8 % and is only
    // recorded; a later one of 1060000 against the same baseline is 6 % and passes.
    const bool isFirstOnFrame = onLuminance == 0;
    const bool isInline = rule == OnFrameRule::RISE_AFTER_FIRST;
    const float change = changeFromBaseline(frame, isInline);
    if (isFirstOnFrame && (isInline || change <= FIRST_ON_FRAME_CHANGE)) {
        onLuminance = frame.sum;
        isImageDataReceived = true;
        isOnImageCaptured = true;
        isCapturePending = false;
        return FrameOutcome::RECORDED;
    }
    const bool isPassed =
        isFirstOnFrame ? change > FIRST_ON_FRAME_CHANGE : change > LATER_ON_FRAME_CHANGE;
    // A verdict leaves isCapturePending set, so requestCapture refuses until resetForStart drops
    // the request.
    if (isPassed || isInline) {
        clearReadings();
    }
    return isPassed ? FrameOutcome::PASSED : FrameOutcome::FAILED;
}

float FlashMeasurement::changeFromBaseline(const FrameLuminance& frame, bool isSigned) const {
    if (offLuminance == 0) {
        // The ratio is 0 or 1, below both thresholds, so no frame passes without a baseline and
        // nothing is divided by zero.
        return static_cast<float>(frame.whiteRatio);
    }
    // The difference is exact in 64 bits; the ratio is taken in single precision.
    const float change =
        static_cast<float>(frame.sum - offLuminance) / static_cast<float>(offLuminance) * 100.0f;
    return isSigned ? change : std::fabs(change);
}

void FlashMeasurement::clearReadings() {
    offLuminance = 0;
    onLuminance = 0;
}
