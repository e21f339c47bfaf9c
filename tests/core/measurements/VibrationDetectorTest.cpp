/*
 * Checks when the vibration detector switches the motor, passes a cycle, or falls back to
 * calibration, using made-up accelerometer samples. A helper remembers the last position and turns
 * a list of changes into samples, so the tests are written in terms of the change the detector
 * judges. Samples run through a fixed order: fifteen skipped ones where a skip applies, five of
 * warm-up, then fifty of a cycle or of one calibration half. Some tests drive that whole path
 * through a start; others write the detector's public counters and statistics directly to stand
 * just before one decision.
 */
#include "core/VibrationDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Step = VibrationDetector::Step;
using Statistics = VibrationDetector::Statistics;

// Changes between samples against the device band of 0.01 to 0.11.
constexpr float QUIET = 0;
// Also lies inside the band of about 0.005 to 0.197 that the calibration test arrives at, so the
// same burst works before and after tuning.
constexpr float IN_BAND = 0.05f;
// Loud only against a high edge of 0.11; in the Motorola band of 0.04 to 0.6 this change would be
// in band.
constexpr float LOUD = 0.5f;
// One length serves both a detection cycle and each half of a calibration; sample indexes run from
// 0 to 49.
constexpr int CYCLE = 50;
constexpr int SKIPPED = 15;
// A warm-up is counted in negative sample indexes, from -5 up to -1, so that index 0 is the first
// sample of the cycle.
constexpr int WARM_UP = 5;

// Samples for a detector: each move goes the given change along x from the last sample, back
// and forth; held samples stay where the last one was.
class Feeder {
public:
    // Keeps a reference, so the detector has to outlive the feeder. Both start from (0, 0, 0),
    // which makes the first move's change equal to its argument.
    explicit Feeder(VibrationDetector& fed) : detector(fed) {}

    // Repeats the current position, so the change is 0 once the detector has stored that position.
    // The first stored sample can still show a jump if the feeder moved while samples were being
    // skipped or warmed up.
    std::vector<Step> hold(int count) {
        std::vector<Step> steps;
        for (int sample = 0; sample < count; ++sample) {
            steps.push_back(detector.addSample(x, y, 0));
        }
        return steps;
    }

    std::vector<Step> move(const std::vector<float>& changes) {
        std::vector<Step> steps;
        for (const float change : changes) {
            // The direction flips after every change, a change of 0 included. Equal changes
            // therefore swing between two positions, while unequal ones drift: 0.001 then 0.003
            // ends 0.002 lower. The size of each change stays as given either way.
            steps.push_back(moveBy(direction * change, 0));
            direction = -direction;
        }
        return steps;
    }

    Step moveBy(float dx, float dy) {
        x += dx;
        y += dy;
        return detector.addSample(x, y, 0);
    }

private:
    VibrationDetector& detector;
    float x = 0;
    float y = 0;
    float direction = 1;
};

int countOf(const std::vector<Step>& steps, Step step) {
    return static_cast<int>(std::count(steps.begin(), steps.end(), step));
}

// Round brackets matter here: with braces the vector would take its arguments as a list of
// elements instead of a count and a value.
std::vector<float> repeated(int count, float change) {
    return std::vector<float>(count, change);
}

// The 50 changes of a detection cycle: its first sample, quiet ones, a burst in the band, and
// a quiet tail that runs up to the cycle's last sample.
std::vector<float> detectionCycle(int quietBefore, int burst, int tail) {
    // The leading quiet sample is the one that counts toward the streak whatever its change, so a
    // burst of 9 gives a streak of 10.
    std::vector<float> changes{QUIET};
    for (const auto& [count, change] :
         {std::pair{quietBefore, QUIET}, std::pair{burst, IN_BAND}, std::pair{tail, QUIET}}) {
        changes.insert(changes.end(), count, change);
    }
    // The three lengths must add up to 49 beside the first sample. A wrong sum would put the
    // cycle's last sample, where the verdict falls, somewhere other than the end of the list.
    EXPECT_EQ(changes.size(), size_t{CYCLE});
    return changes;
}

// A detector just started, its warm-up done: the next sample opens a detection cycle.
void startAndWarmUp(VibrationDetector& detector, Feeder& feeder) {
    // Suits only a detector that is not in the off half of a calibration, since there the
    // warm-up's first step switches the motor off instead of on.
    detector.startWithWarmUp();
    const std::vector<Step> warmUp = feeder.hold(WARM_UP);
    EXPECT_EQ(warmUp.front(), Step::SWITCH_MOTOR_ON);
    EXPECT_EQ(countOf(warmUp, Step::NOTHING), WARM_UP - 1);
}

TEST(VibrationDetectorTest, TheDevicesMakerChoosesTheBand) {
    struct Case {
        const char* manufacturer;
        bool isIphonePlus;
        float low;
        float high;
    };
    // The maker's name is matched as a whole and without regard to case, so "motorola inc" gets
    // the default band. An iPhone Plus lowers only the low edge, to 0.002, and takes precedence
    // over the name: "motorola" with the flag set gives 0.002 to 0.11.
    const Case cases[] = {
        {"motorola", false, 0.04f, 0.6f},      {"MOTOROLA", false, 0.04f, 0.6f},
        {"Xiaomi", false, 0.032f, 0.42f},      {"xiaomi", false, 0.032f, 0.42f},
        {"motorola inc", false, 0.01f, 0.11f}, {"Xiaomi Corp", false, 0.01f, 0.11f},
        {"samsung", false, 0.01f, 0.11f},      {"", false, 0.01f, 0.11f},
        {"motorola", true, 0.002f, 0.11f},     {"samsung", true, 0.002f, 0.11f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << '"' << c.manufacturer << '"' << (c.isIphonePlus ? " iPhone Plus" : ""));
        VibrationDetector detector;
        // Set to a value other than the expected 5 so that the last check proves the call sets the
        // timeout.
        detector.accelerometerTimeout = 0;
        detector.chooseThresholds(c.manufacturer, c.isIphonePlus);
        EXPECT_FLOAT_EQ(detector.lowThreshold, c.low);
        EXPECT_FLOAT_EQ(detector.highThreshold, c.high);
        EXPECT_FLOAT_EQ(detector.presetLowThreshold, c.low);
        EXPECT_FLOAT_EQ(detector.presetHighThreshold, c.high);
        EXPECT_FLOAT_EQ(detector.accelerometerTimeout, 5.0f);
    }
}

TEST(VibrationDetectorTest, BeforeAStartItSkipsFifteenSamplesAndCountsWithoutAWarmUp) {
    VibrationDetector detector;
    Feeder feeder(detector);
    EXPECT_EQ(countOf(feeder.hold(SKIPPED), Step::NOTHING), SKIPPED);
    EXPECT_FALSE(detector.isAccelerometerDataReceived);

    // The sixteenth sample is the first one counted. The index starts at 0 rather than -5 here, so
    // no warm-up runs and no motor step is given.
    EXPECT_EQ(feeder.hold(1), std::vector<Step>{Step::NOTHING});
    EXPECT_TRUE(detector.isAccelerometerDataReceived);
    EXPECT_EQ(detector.sampleIndex, 1);
    EXPECT_EQ(detector.streakCount, 1);
}

TEST(VibrationDetectorTest, AStartOpensTheCycleWithAWarmUpThatSwitchesTheMotorOn) {
    VibrationDetector detector;
    Feeder feeder(detector);
    // This sample falls under the skip and is not stored, but it leaves the feeder at (1, 2). The
    // held warm-up samples are thus different from (0, 0, 0), and storing one by mistake would
    // show.
    feeder.moveBy(1, 2);
    detector.startWithWarmUp();
    const std::vector<Step> warmUp = feeder.hold(WARM_UP);
    EXPECT_EQ(warmUp, (std::vector<Step>{Step::SWITCH_MOTOR_ON, Step::NOTHING, Step::NOTHING,
                                         Step::NOTHING, Step::NOTHING}));
    EXPECT_FALSE(detector.isAccelerometerDataReceived);
    EXPECT_EQ(detector.sampleIndex, 0);

    // The warm-up keeps no sample: the first of the cycle is compared with (0, 0, 0).
    EXPECT_FLOAT_EQ(detector.previousAcceleration.x, 0);
    feeder.hold(1);
    EXPECT_TRUE(detector.isAccelerometerDataReceived);
    EXPECT_FLOAT_EQ(detector.previousAcceleration.x, 1);
    EXPECT_FLOAT_EQ(detector.previousAcceleration.y, 2);
}

TEST(VibrationDetectorTest, ACyclePassesOnABurstFollowedByAQuietTail) {
    struct Case {
        int quietBefore;
        int burst;
        int tail;
        bool isPassed;
        const char* reason;
    };
    // A pass needs a streak of at least 10 and at least 15 quiet samples before a quiet last one.
    // In the first row the opening sample and the burst make 1 + 9 = 10, and the tail of 16 gives
    // 15 quiet ones plus the last. With a burst of 30 the streak would be 31, and going past 30
    // sets it back to 0.
    const Case cases[] = {
        {24, 9, 16, true, "ten in band, then fifteen quiet before the quiet last sample"},
        {25, 9, 15, false, "only fourteen quiet before the last sample"},
        {25, 8, 16, false, "only nine in band"},
        {0, 29, 20, true, "thirty in band"},
        {0, 30, 19, false, "a thirty-first in-band sample resets the counts"},
        {15, 9, 25, true, "a longer tail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        VibrationDetector detector;
        Feeder feeder(detector);
        startAndWarmUp(detector, feeder);

        const std::vector<Step> steps = feeder.move(detectionCycle(c.quietBefore, c.burst, c.tail));

        EXPECT_EQ(countOf(steps, Step::PASSED), c.isPassed ? 1 : 0);
        // The verdict waits for the fiftieth sample even when the counts are reached earlier: in
        // the last row they are met at sample 1 + 15 + 9 + 15 = 40.
        EXPECT_EQ(steps.back() == Step::PASSED, c.isPassed);
        // A cycle without a pass starts a calibration with the motor off.
        EXPECT_EQ(detector.isCalibrating, !c.isPassed);
        EXPECT_EQ(detector.isVibrationOffPhase, !c.isPassed);
        EXPECT_EQ(detector.sampleIndex, -WARM_UP);
    }
}

TEST(VibrationDetectorTest, ALoudLastSampleEndsTheCycleWithoutACalibration) {
    struct Case {
        float dx;
        float dy;
        bool isCalibrating;
        const char* reason;
    };
    const Case cases[] = {
        {IN_BAND, LOUD, false, "in band, with another axis above the band"},
        {LOUD, LOUD, false, "loud on every axis"},
        {QUIET, QUIET, true, "quiet, without a burst before it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        VibrationDetector detector;
        Feeder feeder(detector);
        startAndWarmUp(detector, feeder);
        // Leaves the detector at index 49 with a streak of only 1, so no row can pass and only the
        // last sample decides whether a calibration follows.
        feeder.move(repeated(CYCLE - 1, QUIET));

        EXPECT_EQ(feeder.moveBy(c.dx, c.dy), Step::NOTHING);

        EXPECT_EQ(detector.isCalibrating, c.isCalibrating);
        EXPECT_EQ(detector.sampleIndex, -WARM_UP);
        if (!c.isCalibrating) {
            // A new detection cycle follows at once, with both counts at 0.
            EXPECT_EQ(detector.streakCount, 0);
            // The motor step comes on the very next sample, which shows that no fifteen samples
            // are skipped here, unlike at the start of a calibration.
            EXPECT_EQ(feeder.hold(1), std::vector<Step>{Step::SWITCH_MOTOR_ON});
        }
    }
}

TEST(VibrationDetectorTest, TheBandIncludesItsLowEdgeAndNeitherCountsItsHighEdge) {
    // These must be the same floats as the detector's default band, because the edge rows step to
    // the neighbouring float with nextafter and no thresholds are set in this test.
    const float low = 0.01f;
    const float high = 0.11f;
    struct Case {
        int streakBefore;
        float dx;
        float dy;
        int streak;
        int quiet;
        const char* reason;
    };
    // A sample is in band when no axis is above the high edge and at least one is from the low
    // edge up to, but not including, the high edge. In band adds to the streak and clears the
    // quiet count; quiet adds to the quiet count and keeps the streak; loud clears both. From a
    // streak of 5 and a quiet count of 3 that gives 6 and 0, 5 and 4, or 0 and 0.
    const Case cases[] = {
        {5, low, 0, 6, 0, "exactly the low edge is in band"},
        {5, std::nextafter(low, 0.0f), 0, 5, 4, "just below it is quiet"},
        {5, high, 0, 0, 0, "exactly the high edge alone is loud"},
        {5, high, low, 6, 0, "the high edge beside an in-band axis counts as in band"},
        {5, std::nextafter(high, 1.0f), low, 0, 0, "above the high edge beside one in band"},
        {-1, LOUD, LOUD, 1, 0, "the cycle's first sample counts whatever its changes"},
        {30, IN_BAND, 0, 0, 0, "in band after thirty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        VibrationDetector detector;
        // Marks the skip as done; otherwise the sample would be swallowed and no count would
        // change.
        detector.skippedSampleCount = SKIPPED;
        detector.sampleIndex = 10;
        detector.streakCount = c.streakBefore;
        detector.quietCount = 3;

        // The previous sample is still (0, 0, 0), so the coordinates are the changes themselves,
        // with no rounding from a subtraction to blur the edges.
        EXPECT_EQ(detector.addSample(c.dx, c.dy, 0), Step::NOTHING);

        EXPECT_EQ(detector.streakCount, c.streak);
        EXPECT_EQ(detector.quietCount, c.quiet);
        EXPECT_EQ(detector.sampleIndex, 11);
    }
}

TEST(VibrationDetectorTest, ACalibrationMeasuresBothHalvesAndTunesTheBand) {
    VibrationDetector detector;
    Feeder feeder(detector);
    startAndWarmUp(detector, feeder);
    // Fifty quiet samples hold no burst, so the cycle fails and opens a calibration.
    ASSERT_EQ(countOf(feeder.move(repeated(CYCLE, QUIET)), Step::PASSED), 0);
    ASSERT_TRUE(detector.isCalibrating);

    // The off half: skipped samples, a warm-up that switches the motor off, 50 samples.
    EXPECT_EQ(countOf(feeder.hold(SKIPPED), Step::NOTHING), SKIPPED);
    EXPECT_EQ(feeder.hold(WARM_UP).front(), Step::SWITCH_MOTOR_OFF);
    std::vector<float> offHalf;
    for (int sample = 0; sample < CYCLE; ++sample) {
        offHalf.push_back(sample % 2 == 0 ? 0.001f : 0.003f);
    }
    feeder.move(offHalf);
    EXPECT_TRUE(detector.isCalibrating);
    EXPECT_FALSE(detector.isVibrationOffPhase);

    // The on half follows its own warm-up at once.
    EXPECT_EQ(feeder.hold(WARM_UP).front(), Step::SWITCH_MOTOR_ON);
    feeder.move(repeated(CYCLE, 0.1f));

    // Off: maximum 0.003, jump 0.002; on: maximum and average 0.1. The band's low edge is
    // 0.003 + 0.002, its high edge 2 x 0.1 - 0.003.
    EXPECT_FALSE(detector.isCalibrating);
    // A tolerance is used because the changes are differences of positions that were added up in
    // floats, so they carry small rounding errors.
    EXPECT_NEAR(detector.lowThreshold, 0.005f, 1e-6);
    EXPECT_NEAR(detector.highThreshold, 0.197f, 1e-6);

    // Skipped samples and a warm-up with the motor on open a detection cycle in the new band.
    EXPECT_EQ(countOf(feeder.hold(SKIPPED), Step::NOTHING), SKIPPED);
    EXPECT_EQ(feeder.hold(WARM_UP).front(), Step::SWITCH_MOTOR_ON);
    EXPECT_EQ(feeder.move(detectionCycle(24, 9, 16)).back(), Step::PASSED);
}

TEST(VibrationDetectorTest, ACalibrationIsAcceptedOnlyWhenTheMotorMadeAClearDifference) {
    constexpr float NOT_ACCEPTED = -1;
    struct Case {
        Statistics off;
        Statistics on;
        float low;
        float high;
        const char* reason;
    };
    // Sums over the 50 samples: 0.5 is an average of 0.01.
    const Statistics off{0.02f, 0.5f, 0.01f, 0};
    // Acceptance needs a higher maximum with the motor on, and also more than twice the off
    // average or more than twice the off jump. The usual band is 0.02 + 0.01 = 0.03 to 2 x 0.1 -
    // 0.02 = 0.18. In the row with an on maximum of 0.05 the high edge would be 0.08, so 0.11
    // stays, and 0.0275 is a quarter of it. In the 0.03 row, 0.0175 lies midway between the off
    // maximum 0.02 and the on average 0.75 / 50 = 0.015. Doubling FLT_MAX overflows to infinity.
    const Case cases[] = {
        {off, {0.02f, 2.0f, 0.05f, 0}, NOT_ACCEPTED, NOT_ACCEPTED, "no higher maximum"},
        {off,
         {0.1f, 1.0f, 0.02f, 0},
         NOT_ACCEPTED,
         NOT_ACCEPTED,
         "twice the average and twice the jump only"},
        {off, {0.1f, 1.0f, 0.021f, 0}, 0.03f, 0.18f, "more than twice the jump"},
        {off, {0.1f, 2.0f, 0, 0}, 0.03f, 0.18f, "more than twice the average"},
        {off, {0.05f, 2.0f, 0, 0}, 0.0275f, 0.11f, "the high edge never below the preset"},
        {off, {0.03f, 0.75f, 0.05f, 0}, 0.0175f, 0.11f, "the low edge from the on average"},
        {off, {FLT_MAX, FLT_MAX, 0, 0}, NOT_ACCEPTED, NOT_ACCEPTED, "a band beyond floats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        VibrationDetector detector;
        detector.isCalibrating = true;
        detector.skippedSampleCount = SKIPPED;
        // With the off-phase flag left false, this places the detector one sample before the end
        // of the on half, where the two sets of statistics are compared.
        detector.sampleIndex = CYCLE - 1;
        detector.offStatistics = c.off;
        detector.onStatistics = c.on;

        // The half's last sample, a change of 0, leaves the statistics as they are.
        EXPECT_EQ(detector.addSample(0, 0, 0), Step::NOTHING);

        const bool isAccepted = c.low != NOT_ACCEPTED;
        EXPECT_EQ(detector.isCalibrating, !isAccepted);
        // Back at 0 in both outcomes, so fifteen samples are skipped before either the new
        // detection cycle or the repeated calibration.
        EXPECT_EQ(detector.skippedSampleCount, 0);
        if (isAccepted) {
            EXPECT_FLOAT_EQ(detector.lowThreshold, c.low);
            EXPECT_FLOAT_EQ(detector.highThreshold, c.high);
            EXPECT_EQ(detector.streakCount, -1);
        } else {
            // A calibration again, from the off half.
            EXPECT_FLOAT_EQ(detector.lowThreshold, 0.01f);
            EXPECT_FLOAT_EQ(detector.highThreshold, 0.11f);
            EXPECT_TRUE(detector.isVibrationOffPhase);
            EXPECT_FLOAT_EQ(detector.offStatistics.maximum, 0);
            EXPECT_FLOAT_EQ(detector.offStatistics.sum, 0);
        }
    }
}

TEST(VibrationDetectorTest, SamplesThatAreNotFiniteAreIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        float x;
        float y;
        float z;
    };
    const Case cases[] = {{nan, 0, 0}, {0, infinity, 0}, {0, 0, -infinity}};
    // Each bad sample is tried in three states: before a start, at the head of the warm-up, and at
    // the first sample of a cycle. None may advance a counter, and during the warm-up the motor
    // step must wait for a finite sample. A stored NaN would also make the next change NaN, for
    // which every ordering comparison with the band is false.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
        VibrationDetector detector;
        EXPECT_EQ(detector.addSample(c.x, c.y, c.z), Step::NOTHING);
        EXPECT_EQ(detector.skippedSampleCount, 0);

        detector.startWithWarmUp();
        EXPECT_EQ(detector.addSample(c.x, c.y, c.z), Step::NOTHING);
        EXPECT_EQ(detector.sampleIndex, -WARM_UP);
        Feeder feeder(detector);
        feeder.hold(WARM_UP);

        EXPECT_EQ(detector.addSample(c.x, c.y, c.z), Step::NOTHING);
        EXPECT_EQ(detector.sampleIndex, 0);
        EXPECT_FALSE(detector.isAccelerometerDataReceived);
        EXPECT_FLOAT_EQ(detector.previousAcceleration.x, 0);
        EXPECT_FLOAT_EQ(detector.previousAcceleration.y, 0);
        EXPECT_FLOAT_EQ(detector.previousAcceleration.z, 0);
    }
}

TEST(VibrationDetectorTest, AStartKeepsTheBandAndACalibrationInProgress) {
    VibrationDetector detector;
    // The band, flags and counters get values that differ from a fresh detector's, so the checks
    // can tell what a start keeps from what it resets.
    detector.lowThreshold = 0.03f;
    detector.highThreshold = 0.2f;
    detector.isCalibrating = true;
    detector.isVibrationOffPhase = true;
    detector.skippedSampleCount = 3;
    detector.sampleIndex = 20;
    detector.streakCount = 7;

    detector.startWithWarmUp();

    EXPECT_EQ(detector.skippedSampleCount, SKIPPED);
    EXPECT_EQ(detector.sampleIndex, -WARM_UP);
    EXPECT_EQ(detector.streakCount, -1);
    EXPECT_FLOAT_EQ(detector.lowThreshold, 0.03f);
    EXPECT_FLOAT_EQ(detector.highThreshold, 0.2f);
    EXPECT_TRUE(detector.isCalibrating);
    // The off half's warm-up.
    EXPECT_EQ(detector.addSample(0, 0, 0), Step::SWITCH_MOTOR_OFF);
}

TEST(VibrationDetectorTest, AnInlineRestartBeginsAgainFromTheDevicesBand) {
    VibrationDetector detector;
    detector.chooseThresholds("Motorola", false);
    // Moves the working band away from the presets, as a calibration would, while the Motorola
    // presets of 0.04 and 0.6 stay stored for the restart to copy back.
    detector.lowThreshold = 0.3f;
    detector.highThreshold = 0.9f;
    detector.isCalibrating = true;
    detector.isVibrationOffPhase = true;
    detector.isAccelerometerDataReceived = true;
    detector.sampleIndex = 12;
    detector.quietCount = 4;

    detector.restartFromPresets();

    EXPECT_FLOAT_EQ(detector.lowThreshold, 0.04f);
    EXPECT_FLOAT_EQ(detector.highThreshold, 0.6f);
    EXPECT_FALSE(detector.isCalibrating);
    EXPECT_FALSE(detector.isVibrationOffPhase);
    EXPECT_FALSE(detector.isAccelerometerDataReceived);
    // Unlike a start with a warm-up, which sets the index to -5, this restart goes straight to the
    // cycle's first sample and drops a calibration in progress.
    EXPECT_EQ(detector.sampleIndex, 0);
    EXPECT_EQ(detector.streakCount, -1);
    EXPECT_EQ(detector.quietCount, 0);
    // Three warm-ups' worth, as many as the skip: the next sample is no longer skipped.
    EXPECT_EQ(detector.skippedSampleCount, SKIPPED);
    detector.addSample(0, 0, 0);
    EXPECT_TRUE(detector.isAccelerometerDataReceived);
}

}  // namespace
