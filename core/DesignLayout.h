#pragma once

#include "platform/engine/Types.h"

class DeviceCheckObject;

// The design frame that screens and widgets are laid out in, in design units.
inline constexpr float DESIGN_WIDTH = 640;
inline constexpr float DESIGN_HEIGHT = 1136;

// Which part of the screen a layout fills: the area above the banner strip, or all of it.
enum class LayoutArea { ABOVE_BANNER, FULL_SCREEN };

// The screen area a layout fills and how the design frame scales into it.
struct DesignLayout {
    // The usable size, in screen units; above the banner it lacks the banner strip's height.
    engine::Size visibleSize;
    // The strip below the area, so the area's lower edge; 0 for the full screen.
    float bannerHeight = 0;
    // Visible width / DESIGN_WIDTH and visible height / DESIGN_HEIGHT.
    engine::Size designScale;
    // The smaller of the two, by which layouts scale uniformly.
    float scale = 1;
};

// The layout of the check's screen (null for none), from NativeUtils' usable screen size and
// banner height.
DesignLayout measureDesignLayout(DeviceCheckObject* check = nullptr,
                                 LayoutArea area = LayoutArea::ABOVE_BANNER);
