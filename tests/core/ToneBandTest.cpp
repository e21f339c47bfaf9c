/*
 * Checks isInToneBand against a table of readings, tones and tolerances. The band is open at both
 * ends, and readings or tones that are zero, negative or not finite are expected to give false.
 */
#include "core/ToneBand.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ToneBandTest, ReadingCountsOnlyStrictlyInsideTheBandOfAPositiveTone) {
    struct Case {
        float reading;
        float tone;
        int tolerance;
        bool expected;
        const char* reason;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // For a tone of 200 and a tolerance of 5 the edges are 195 and 205: 204.99 counts, 205 does
    // not. In the row with the largest tolerance, 1000 + 2147483647 does not fit in an int, so the
    // edges cannot be worked out in int arithmetic.
    const Case cases[] = {
        {203, 200, 5, true, "above the tone, inside"},
        {198, 200, 5, true, "below the tone, inside"},
        {204.99f, 200, 5, true, "just inside the upper edge"},
        {205, 200, 5, false, "on the upper edge"},
        {195, 200, 5, false, "on the lower edge"},
        {200, 200, 0, false, "a band of no width holds nothing"},
        {200, 200, -3, false, "a negative tolerance holds nothing"},
        {1000, 1000, 2147483647, true, "the largest tolerance"},
        {3, 0, 5, false, "a tone of 0 Hz is never heard"},
        {0, 0, 5, false, "nor silence for it"},
        {-2, -1, 5, false, "a negative tone is never heard"},
        {0, 3, 5, false, "silence is not a low tone"},
        {-1, 3, 5, false, "nor is a negative reading"},
        {nan, 200, 5, false, "a NaN reading"},
        {infinity, 200, 5, false, "an infinite reading"},
        {200, nan, 5, false, "a NaN tone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(isInToneBand(c.reading, c.tone, c.tolerance), c.expected);
    }
}

}  // namespace
