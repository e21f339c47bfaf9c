#pragma once

#include <string>

#include "platform/engine/Label.h"
#include "widgets/FullScreenSpinner.h"

// The full-screen busy spinner (see FullScreenSpinner) with a short title in the middle of its
// wheel. A start shows an empty title.
class ZyLoadingIndicator : public FullScreenSpinner {
public:
    // A new autoreleased, hidden indicator laid out at the screen's layout scale, or null
    // when set-up fails.
    static ZyLoadingIndicator* create(float scale);

    virtual bool init(float scaleValue);

    // Shows `title` inside the wheel, on one line, shrunk to fit; nothing while not running.
    void updateTitle(const std::string& title);

protected:
    void didStartAnimating() override;

private:
    engine::Label* titleLabel = nullptr;
};
