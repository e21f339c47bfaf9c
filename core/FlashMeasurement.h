#pragma once

#include <cstdint>

// The flash-by-camera measurement: a cycle that switches the flash off, takes a frame, switches
// it on and takes another, and the rule that compares the brightness of the two frames. It
// holds the cycle's timing and readings and tells its caller what to do at each step; the
// caller owns the timers, the flash and the frame stream. The flashlight screen and the main
// screen's inline flash check each keep one. Plain values, no engine.
class FlashMeasurement {
public:
    // How an on-frame is judged against the latest off-frame.
    enum class OnFrameRule {
        // The flashlight screen: a change of more than 10 % either way passes at the first
        // on-frame, of more than 5 % either way at a later one.
        CHANGE_EITHER_WAY,
        // The main screen's inline check: the first on-frame is only recorded; a later one
        // passes on a rise of more than 5 % and fails otherwise.
        RISE_AFTER_FIRST,
    };

    // What a frame led to.
    enum class FrameOutcome {
        // No data or an empty size: nothing changed and the request stays pending.
        IGNORED,
        // An off-frame became the baseline.
        BASELINE,
        // An off-frame was all white, the camera faces a light: the readings are cleared and
        // the request stays pending, so no further frame is asked for.
        LIGHT_SOURCE,
        // An on-frame that did not decide was recorded.
        RECORDED,
        // The flash was seen; the readings are cleared.
        PASSED,
        // An on-frame decided against the flash. The inline rule clears the readings.
        FAILED,
    };

    enum class FlashOnStep {
        // Switch the flash on; the next frame is an on-frame.
        SWITCH_ON,
        // The last request is still pending, or the on-frame was taken already: the period and
        // the capture wait have grown, and the caller reschedules its timer and starts a new
        // cycle at once.
        BACK_OFF,
    };

    // The luminance sum of a frame and whether every pixel of it is pure white.
    struct FrameLuminance {
        // Each pixel adds the integer part of 0.299 R + 0.587 G + 0.114 B.
        int64_t sum = 0;
        // The sum over 255 per pixel, in integer division: 1 exactly when every pixel is white.
        int64_t whiteRatio = 0;
    };

    // The waits inside a cycle, in seconds: after the flash goes off, after it goes on, and
    // the dark part of each second of the manual blinking.
    static constexpr float OFF_SETTLE_SECONDS = 0.9f;
    static constexpr float ON_SETTLE_SECONDS = 0.3f;
    static constexpr float BLINK_OFF_SECONDS = 0.3f;

    // One pass over `width` x `height` RGBA pixels, four bytes each; nothing is kept.
    static FrameLuminance measureFrame(const unsigned char* rgba, int width, int height);

    // The timing of a start: the manual blinking every second, the automatic cycle every two,
    // its capture wait and the frame watchdog's delay.
    void setTiming(bool isManual);
    // The inline check's start: the timing, and no pending request, frame or reading. The
    // flash state and the frames of the current cycle are kept.
    void resetForStart(bool isManual);
    // The manual form blinks once a second.
    void useManualTiming();

    // The cycle's steps. Switch the flash off now? Not while a frame is pending; with the
    // flash already off and its frame taken nothing changes, so that frame stays the baseline.
    bool switchFlashOff();
    // Ask for a frame now? Not while one is pending, nor when the frame of the present flash
    // state has arrived already.
    bool requestCapture();
    FlashOnStep switchFlashOn();

    // The frame rule for a frame of the stream, read only during the call.
    FrameOutcome takeFrame(const unsigned char* rgba, int width, int height, OnFrameRule rule);

    // Seconds.
    float flashInterval = 0;
    float captureDelay = 0;
    float imageDataTimeout = 0;
    // The cycle last switched the flash on, so the next frame is an on-frame.
    bool isFlashOn = false;
    // A frame was asked for and has not arrived.
    bool isCapturePending = false;
    // Some usable frame has arrived.
    bool isImageDataReceived = false;
    // The frames of the current cycle.
    bool isOffImageCaptured = false;
    bool isOnImageCaptured = false;
    // Luminance sums of the latest off-frame and of the first on-frame that did not decide;
    // 0 for none.
    int64_t offLuminance = 0;
    int64_t onLuminance = 0;

private:
    // The percentage change against the baseline, or the white ratio without one.
    float changeFromBaseline(const FrameLuminance& frame, bool isSigned) const;
    void clearReadings();
};
