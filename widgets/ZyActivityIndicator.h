#pragma once

#include "widgets/FullScreenSpinner.h"

// The full-screen busy spinner (see FullScreenSpinner), its wheel drawn small in the box.
class ZyActivityIndicator : public FullScreenSpinner {
public:
    // A new autoreleased, hidden indicator laid out at the screen's layout scale, or null
    // when set-up fails.
    static ZyActivityIndicator* create(float scale);

    virtual bool init(float scaleValue);
};
