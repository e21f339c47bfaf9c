#pragma once

#include <vector>

namespace test {

struct AccelerometerSample {
    float x = 0;
    float y = 0;
    float z = 0;
};

// Samples along x, first `held` of them at x = 0, then each of `changes` away from the one
// before, back and forth.
inline std::vector<AccelerometerSample> samplesWithChanges(const std::vector<float>& changes,
                                                           int held = 0) {
    std::vector<AccelerometerSample> samples(held);
    float x = 0;
    float direction = 1;
    for (const float change : changes) {
        x += direction * change;
        direction = -direction;
        samples.push_back({x, 0, 0});
    }
    return samples;
}

// What one call of the motor gives the vibration detector right after a start: the five
// samples of the warm-up that switches the motor on, then a cycle of 50 in which the first
// sample and nine changes of `burstChange` (in the default band of 0.01 to 0.11) count as a
// burst of ten, followed by a quiet tail up to the cycle's last sample.
inline std::vector<AccelerometerSample> vibratingCycle(float burstChange = 0.05f) {
    constexpr int WARM_UP = 5;
    std::vector<float> changes(25, 0.0f);
    changes.insert(changes.end(), 9, burstChange);
    changes.insert(changes.end(), 16, 0.0f);
    return samplesWithChanges(changes, WARM_UP);
}

}  // namespace test
