#pragma once

// Which of the two independent hint sets of HandAnimation a call works on: a hand with its
// touch and press rings. Any value other than HAND_INDEX_SECOND selects the first set.
enum ENUM_HAND_INDEX : int {
    HAND_INDEX_FIRST = 0,
    HAND_INDEX_SECOND = 1,
};
