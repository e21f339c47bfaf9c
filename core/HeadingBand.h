#pragma once

// Whether a heading in degrees has left the band of the reference plus or minus the tolerance,
// the band wrapping around at 360 degrees. Every comparison is strict, and a band edge exactly
// at 0 or 360 counts as not wrapping.
bool isHeadingOutOfBand(float heading, float reference, float tolerance);
