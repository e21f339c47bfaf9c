#pragma once

#include <functional>

#include "core/BaseViewController.h"
#include "core/DesignLayout.h"
#include "platform/engine/RenderTexture.h"
#include "widgets/ZyButton.h"

// The top bar of the screens without a check: the screen's own top bar shown, with a back tap
// area and, on the screens that share, a share tap area. Held by its screen, whose bar owns the
// tap areas.
class ResultTopBar {
public:
    // Shows the screen's top bar and adds to it, placed for the screen's layout, the back tap
    // area and, unless `onShare` is empty, the share tap area, whose tap calls it. False when a
    // tap area cannot be made.
    [[nodiscard]] bool init(BaseViewController* owner, const DesignLayout& layout,
                            std::function<void()> onShare = nullptr);

    // Click, then the running screen is popped.
    static void tapBack();
    // Click; the screen, drawn at its content size without the tap areas, is saved as
    // "sharing.png" in the writable folder and handed to the share sheet.
    void tapShare();
    // The same with the picture that `draw` makes while the tap areas are hidden; when it gives
    // none, they are shown again at once and nothing is shared.
    void tapShare(const std::function<engine::RenderTexture*()>& draw);

private:
    void showButtons(bool isShown);

    BaseViewController* screen = nullptr;
    ZyButton* backButton = nullptr;
    ZyButton* shareButton = nullptr;
};
