#pragma once

// Whether a frequency reading lies strictly inside the band of a loop-back tone plus or minus
// the tolerance, all in Hz. A tone of 0 Hz or less is never heard, and neither is a reading of
// 0 Hz or less, which is the detector hearing nothing; a NaN reading is outside every band.
bool isInToneBand(float reading, float tone, int tolerance);
