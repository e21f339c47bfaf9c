#pragma once

class ZyTablePopup;

// The owner of a ZyTablePopup hears of its taps here. The popup closes itself on neither:
// the owner hides it when it wants.
class ZyTablePopupDelegate {
public:
    virtual ~ZyTablePopupDelegate() = default;
    // A tap on the dimmed area outside the list.
    virtual void didDismissTablePopup(ZyTablePopup* popup) = 0;
    // A tap on a row; `row` counts from the top row, 0.
    virtual void didSelectRowInTablePopup(ZyTablePopup* popup, int row) = 0;
};
