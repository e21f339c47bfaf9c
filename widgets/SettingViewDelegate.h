#pragma once

class SettingItemView;
class SettingView;

// The owner of a settings menu, told of every tap on one of its rows. The menu does not own it.
class SettingViewDelegate {
public:
    virtual ~SettingViewDelegate() = default;
    // A visible row was tapped and the click has been played; the menu stays open.
    virtual void didTouchItemViewInSettingView(SettingView* menu, SettingItemView* row) = 0;
};
