#pragma once

// The image of a moving hand. HAND_TYPE_IMAGE takes the caller's image path when the assets
// have that file; it and every value outside the list otherwise fall back to the first hand.
enum ENUM_HAND_TYPE : int {
    HAND_TYPE_HAND = 0,
    HAND_TYPE_HAND_2 = 1,
    HAND_TYPE_HAND_3 = 2,
    HAND_TYPE_HAND_4 = 3,
    HAND_TYPE_IMAGE = 4,
};
