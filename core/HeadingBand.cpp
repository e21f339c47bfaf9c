/*
 * Splits the band test by which end of the band wraps.
 */
#include "core/HeadingBand.h"

namespace {

constexpr float FULL_TURN_DEGREES = 360;

}  // namespace

bool isHeadingOutOfBand(float heading, float reference, float tolerance) {
    const float low = reference - tolerance;
    const float high = reference + tolerance;
    // Reference 10 with tolerance 20 gives -10 to 30, so headings between 30 and 350 are out.
    if (low < 0 && high < FULL_TURN_DEGREES) {
        return heading > high && heading < low + FULL_TURN_DEGREES;
    }
    if (low > 0 && high > FULL_TURN_DEGREES) {
        return heading < low && heading > high - FULL_TURN_DEGREES;
    }
    return heading < low || heading > high;
}
