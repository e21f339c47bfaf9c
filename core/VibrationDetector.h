#pragma once

#include <string>

// The accelerometer vibration detector: it sees the motor run as a burst of small, even
// changes between samples followed by a quiet tail, within cycles of 50 samples, each opened by
// a warm-up that switches the motor. A cycle that ends without a pass starts a calibration
// (one cycle with the motor off, one with it on) that tunes the band of the changes. The
// vibration screen and the main screen's inline vibration check each keep one; the caller
// switches the motor and gives the verdict. Plain values, no engine.
class VibrationDetector {
public:
    // What the caller does after a sample.
    enum class Step { NOTHING, SWITCH_MOTOR_ON, SWITCH_MOTOR_OFF, PASSED };

    // Per calibration half, of the per-sample change w: its maximum, its sum, its largest jump
    // from one sample to the next, and its last value.
    struct Statistics {
        float maximum = 0;
        float sum = 0;
        float jump = 0;
        float previous = 0;
    };

    struct Acceleration {
        float x = 0;
        float y = 0;
        float z = 0;
    };

    // The band for the device, at the screen's first entry: an iPhone Plus, or a maker named
    // "motorola" or "xiaomi" in any case (the whole name), gets its own; others keep theirs.
    // Both become the presets, and the data time-out is set.
    void chooseThresholds(const std::string& manufacturer, bool isIphonePlus);
    // The inline check's start: the presets' band, no calibration, a fresh cycle with its
    // first samples counted as skipped already, and no data received yet.
    void restartFromPresets();
    // A start or restart of the measurement: no skip, and a warm-up that switches the motor
    // on before the next detection cycle. The band and a calibration in progress are kept.
    void startWithWarmUp();

    // One accelerometer sample, in the units the platform delivers. A sample with a
    // coordinate that is not finite is ignored.
    Step addSample(float x, float y, float z);

    // Settings; only the band changes after the device choice.
    float lowThreshold = 0.01f;
    float highThreshold = 0.11f;
    float presetLowThreshold = 0.01f;
    float presetHighThreshold = 0.11f;
    float warmUpSamples = 5.0f;
    int minStreakCount = 10;
    int maxStreakCount = 30;
    int minQuietCount = 15;
    int maxQuietCount = 40;
    int cycleLength = 50;
    int samplesToSkip = 15;
    // Seconds after a start within which some sample must get past the skip and the warm-up.
    float accelerometerTimeout = 5.0f;

    // State. The position in the cycle runs from -5 to -1 in the warm-up and from 0 to 49 in
    // the cycle; a streak of -1 marks a cycle whose first sample has not come.
    int sampleIndex = 0;
    int streakCount = -1;
    int quietCount = 0;
    int skippedSampleCount = 0;
    bool isCalibrating = false;
    bool isVibrationOffPhase = false;
    Acceleration previousAcceleration;
    Statistics offStatistics;
    Statistics onStatistics;
    // Some sample got past the skip and the warm-up.
    bool isAccelerometerDataReceived = false;

private:
    enum class Next { CYCLE_END, ADVANCE };

    int warmUpStart() const;
    Next addCalibrationSample(float change);
    Next addDetectionSample(const float (&changes)[3], Step& step);
    void endCycle();
    // The band from the two halves when the motor made a clear difference; false otherwise,
    // also when the band would not be finite.
    bool acceptCalibration();
    void recalibrate();
    void resetCounts();
};

// Switches the phone's vibration motor as the step says; true when the step is the pass.
bool switchMotorFor(VibrationDetector::Step step);
