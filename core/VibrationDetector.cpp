/*
 * Judges a stream of accelerometer samples and tells the caller when to switch the motor and when
 * the vibration is recognised. addSample drops the samples still to be skipped, passes through a
 * warm-up at negative positions, then hands the changes to detection or calibration. A detection
 * cycle that ends through endCycle leads to a motor-off and a motor-on cycle, from which
 * acceptCalibration derives a new band or has both repeated. Position, counts and band persist
 * between calls, so samples must arrive in the order they were measured.
 */
#include "core/VibrationDetector.h"

#include <algorithm>
#include <cmath>

#include "native/NativeUtils.h"

namespace {

constexpr float IPHONE_PLUS_LOW_THRESHOLD = 0.002f;

// Makers whose accelerometers need a band of their own, by their lower-case name.
struct MakerBand {
    const char* manufacturer;
    float lowThreshold;
    float highThreshold;
};
constexpr MakerBand MAKER_BANDS[] = {
    {"motorola", 0.04f, 0.6f},
    {"xiaomi", 0.032f, 0.42f},
};

constexpr float DATA_TIMEOUT_SECONDS = 5.0f;
// The inline start counts this many warm-ups' worth of samples as skipped already.
constexpr float SKIPPED_WARM_UPS_AT_RESTART = 3;

std::string toLowerAscii(const std::string& text) {
    std::string lower = text;
    for (char& character : lower) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= 'A' && byte <= 'Z') {
            character = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace

void VibrationDetector::chooseThresholds(const std::string& manufacturer, bool isIphonePlus) {
    if (isIphonePlus) {
        // Only the low threshold changes here; the high one keeps its value.
        lowThreshold = IPHONE_PLUS_LOW_THRESHOLD;
    } else {
        const std::string maker = toLowerAscii(manufacturer);
        for (const MakerBand& band : MAKER_BANDS) {
            if (maker == band.manufacturer) {
                lowThreshold = band.lowThreshold;
                highThreshold = band.highThreshold;
            }
        }
    }
    // This has to run before a calibration moves the band: for a maker outside the table, the
    // current thresholds become the presets.
    presetLowThreshold = lowThreshold;
    presetHighThreshold = highThreshold;
    accelerometerTimeout = DATA_TIMEOUT_SECONDS;
}

void VibrationDetector::restartFromPresets() {
    isAccelerometerDataReceived = false;
    isCalibrating = false;
    isVibrationOffPhase = false;
    lowThreshold = presetLowThreshold;
    highThreshold = presetHighThreshold;
    sampleIndex = 0;
    streakCount = -1;
    quietCount = 0;
    // With the default settings 3 * 5 gives 15, equal to samplesToSkip. As the position is 0 too,
    // the next sample is judged at once, with no skip and no switch step.
    skippedSampleCount = static_cast<int>(SKIPPED_WARM_UPS_AT_RESTART * warmUpSamples);
}

void VibrationDetector::startWithWarmUp() {
    // A full count leaves nothing to skip. isVibrationOffPhase is kept, so a restart in the off
    // half of a calibration asks for the motor off.
    skippedSampleCount = samplesToSkip;
    streakCount = -1;
    sampleIndex = warmUpStart();
}

VibrationDetector::Step VibrationDetector::addSample(float x, float y, float z) {
    // NaN fails every threshold comparison and would pass for quiet, and as the previous reading
    // it would spoil the next change too. The sample is therefore dropped before any state moves.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        return Step::NOTHING;
    }
    if (skippedSampleCount < samplesToSkip) {
        ++skippedSampleCount;
        return Step::NOTHING;
    }
    if (sampleIndex < 0) {
        // Only the sample at -5 yields a switch step; those from -4 to -1 are passed over.
        const bool isFirstWarmUpSample = sampleIndex == warmUpStart();
        ++sampleIndex;
        if (!isFirstWarmUpSample) {
            return Step::NOTHING;
        }
        return isVibrationOffPhase ? Step::SWITCH_MOTOR_OFF : Step::SWITCH_MOTOR_ON;
    }

    // Skipped and warm-up samples do not update previousAcceleration, so the change at position 0
    // is measured against the last judged sample, or against zero before there is one.
    const float changes[3] = {std::fabs(x - previousAcceleration.x),
                              std::fabs(y - previousAcceleration.y),
                              std::fabs(z - previousAcceleration.z)};
    Step step = Step::NOTHING;
    const Next next =
        isCalibrating
            ? addCalibrationSample(*std::max_element(std::begin(changes), std::end(changes)))
            : addDetectionSample(changes, step);
    // ADVANCE at the last position bypasses endCycle, so a pass or a loud change there moves on
    // without starting a calibration.
    if (next == Next::CYCLE_END && sampleIndex == cycleLength - 1) {
        endCycle();
    }

    // The position wraps from 49 to 0 and then drops to -5, which puts a warm-up before the next
    // cycle.
    sampleIndex = (sampleIndex + 1) % cycleLength;
    if (sampleIndex == 0) {
        sampleIndex = warmUpStart();
    }
    previousAcceleration = {x, y, z};
    isAccelerometerDataReceived = true;
    return step;
}

int VibrationDetector::warmUpStart() const {
    return -static_cast<int>(warmUpSamples);
}

VibrationDetector::Next VibrationDetector::addCalibrationSample(float change) {
    Statistics& half = isVibrationOffPhase ? offStatistics : onStatistics;
    half.maximum = std::max(half.maximum, change);
    half.sum += change;
    // A jump needs an earlier change, and a previous value of 0 counts as none. Changes of 0.01,
    // 0.03 and 0.02 give jumps of 0.02 and 0.01, so 0.02 is kept.
    if (half.jump > 0) {
        half.jump = std::max(half.jump, std::fabs(change - half.previous));
    } else if (half.previous > 0) {
        half.jump = std::fabs(change - half.previous);
    }
    half.previous = change;
    return Next::CYCLE_END;
}

VibrationDetector::Next VibrationDetector::addDetectionSample(const float (&changes)[3],
                                                              Step& step) {
    bool isInBand = false;
    bool isSpike = false;
    bool isLoud = false;
    for (const float change : changes) {
        isInBand = isInBand || (change >= lowThreshold && change < highThreshold);
        isSpike = isSpike || change > highThreshold;
        isLoud = isLoud || change >= lowThreshold;
    }

    // One axis in band is enough. Short quiet gaps do not clear the streak, so it counts in-band
    // samples, not strictly consecutive ones.
    if (isInBand || streakCount == -1) {
        if (streakCount >= maxStreakCount) {
            // The motor ran too long for one call.
            resetCounts();
        } else if (streakCount == -1) {
            // The cycle's first sample counts whatever its changes.
            streakCount = 1;
            quietCount = 0;
        } else if (isSpike) {
            // Another axis rose above the band, which cancels the burst collected so far.
            resetCounts();
            return Next::ADVANCE;
        } else {
            ++streakCount;
            quietCount = 0;
        }
        return Next::CYCLE_END;
    }
    if (isLoud) {
        // Not in band, so at or above the high threshold.
        resetCounts();
        return Next::ADVANCE;
    }
    // If the first 20 samples are in band, the streak is 20 and positions 20 to 48 add 29 quiet
    // ones. A quiet sample at 49 then passes, as 20 is at least 10 and 29 at least 15. A quiet
    // sample that finds the count already at 40 clears the burst instead.
    if (quietCount >= maxQuietCount) {
        resetCounts();
    } else if (sampleIndex < cycleLength - 1) {
        ++quietCount;
    } else {
        // The cycle's last sample, quiet itself, closes a burst and a quiet tail.
        const bool isPassed = quietCount >= minQuietCount && streakCount >= minStreakCount;
        resetCounts();
        if (isPassed) {
            step = Step::PASSED;
            return Next::ADVANCE;
        }
    }
    return Next::CYCLE_END;
}

void VibrationDetector::endCycle() {
    quietCount = 0;
    if (isCalibrating && isVibrationOffPhase) {
        isVibrationOffPhase = false;
        streakCount = -1;
        onStatistics = {};
        return;
    }
    if (isCalibrating && acceptCalibration()) {
        isCalibrating = false;
        // Emptying the count has 15 more samples skipped before the warm-up that opens detection
        // with the new band. Between the two halves it stays full, so the on half goes straight to
        // its warm-up.
        skippedSampleCount = 0;
        streakCount = -1;
        return;
    }
    // A detection cycle without a pass and a refused calibration both come here, so calibration
    // repeats until the halves differ clearly.
    recalibrate();
}

bool VibrationDetector::acceptCalibration() {
    const float length = static_cast<float>(cycleLength);
    const float averageOff = offStatistics.sum / length;
    const float averageOn = onStatistics.sum / length;
    const bool isClear = onStatistics.maximum > offStatistics.maximum &&
                         (averageOn > 2 * averageOff || onStatistics.jump > 2 * offStatistics.jump);
    if (!isClear) {
        return false;
    }
    // With the motor off, let the maximum be 0.01 and the jump 0.006; with it on, the maximum 0.05
    // and the average 0.02. Low is then 0.01 + min(0.006, 0.01) = 0.016. The margin is capped at a
    // quarter of the gap, which keeps low under the strongest motor-on change.
    const float low =
        std::min(offStatistics.maximum, averageOn) +
        std::min(offStatistics.jump, (onStatistics.maximum - offStatistics.maximum) / 4);
    // Starting from the preset keeps repeated calibrations from building on each other. In the
    // same example 2 * 0.05 - 0.01 = 0.09, so a preset of 0.11 stays.
    const float high =
        std::max(presetHighThreshold, 2 * onStatistics.maximum - offStatistics.maximum);
    // Huge readings can overflow the sums; such a band would never judge anything again.
    if (!std::isfinite(low) || !std::isfinite(high)) {
        return false;
    }
    lowThreshold = low;
    highThreshold = high;
    return true;
}

void VibrationDetector::recalibrate() {
    isCalibrating = true;
    // The next warm-up reads this flag and asks for the motor off.
    isVibrationOffPhase = true;
    offStatistics = {};
    streakCount = 0;
    skippedSampleCount = 0;
}

void VibrationDetector::resetCounts() {
    streakCount = 0;
    quietCount = 0;
}

bool switchMotorFor(VibrationDetector::Step step) {
    switch (step) {
        case VibrationDetector::Step::SWITCH_MOTOR_ON:
        case VibrationDetector::Step::SWITCH_MOTOR_OFF:
            NativeUtils::setVibrationDetector(step == VibrationDetector::Step::SWITCH_MOTOR_ON);
            return false;
        // A pass sends the motor no command.
        case VibrationDetector::Step::PASSED:
            return true;
        case VibrationDetector::Step::NOTHING:
            return false;
    }
    return false;
}
