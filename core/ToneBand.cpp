/*
 * Tests a reading against open bounds: for a tone of 1000 and a tolerance of 50, 951 is inside and
 * 950 is not.
 */
#include "core/ToneBand.h"

bool isInToneBand(float reading, float tone, int tolerance) {
    // Negated comparisons also turn NaN away, since NaN > 0 is false.
    if (!(tone > 0) || !(reading > 0)) {
        return false;
    }
    const auto band = static_cast<float>(tolerance);
    return tone - band < reading && reading < tone + band;
}
