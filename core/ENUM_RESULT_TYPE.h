#pragma once

// A result group of a finished test.
enum ENUM_RESULT_TYPE : int {
    RESULT_TYPE_DISPLAY = 0,
    RESULT_TYPE_AUDIO = 1,
    RESULT_TYPE_SENSOR = 2,
    RESULT_TYPE_CONNECTIVITY = 3,
    RESULT_TYPE_CAMERA = 4,
    RESULT_TYPE_OTHERS = 5,
};
