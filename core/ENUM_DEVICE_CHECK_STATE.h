#pragma once

// The progress and verdict of a check. States 1 to 3 are finished: a finished check ignores
// every further verdict. States 1 to 4 are over: a test is over when every check is over.
enum ENUM_DEVICE_CHECK_STATE : int {
    DEVICE_CHECK_STATE_UNTESTED = 0,
    DEVICE_CHECK_STATE_SKIPPED = 1,
    DEVICE_CHECK_STATE_FAILED = 2,
    DEVICE_CHECK_STATE_PASSED = 3,
    // Set only by the test flow, for a check the device cannot do.
    DEVICE_CHECK_STATE_NOT_SUPPORTED = 4,
    // The countdown is paused; pausing again resumes it.
    DEVICE_CHECK_STATE_PAUSED = 5,
    DEVICE_CHECK_STATE_RESUMED = 6,
    // An automatic measurement runs.
    DEVICE_CHECK_STATE_RUNNING = 7,
    // The screen waits for the user's verdict.
    DEVICE_CHECK_STATE_WAITING = 8,
    DEVICE_CHECK_STATE_RESTARTED = 9,
};

// The notes that the automatic rules store in a check's resultText beside its state.
// With state 3: a check settled as passed without a screen.
inline constexpr char RESULT_TEXT_AUTO_PASSED[] = "AUTO PASSED";
// With state 2: a phone-call check settled as failed without a screen.
inline constexpr char RESULT_TEXT_AUTO_FAILED[] = "AUTO FAILED";
// With state 4.
inline constexpr char RESULT_TEXT_NOT_SUPPORTED[] = "NOT SUPPORTED";
// With state 3: the completion marker reached during the automatic test.
inline constexpr char RESULT_TEXT_FINISHED[] = "Finished";
