/*
 * Measures the area a check's screen may fill and derives the factors that fit the design frame
 * into it.
 */
#include "core/DesignLayout.h"

#include <algorithm>

#include "native/NativeUtils.h"

DesignLayout measureDesignLayout(DeviceCheckObject* check, LayoutArea area) {
    const bool isFullScreen = area == LayoutArea::FULL_SCREEN;
    DesignLayout layout;
    layout.visibleSize = NativeUtils::getVisibleSize(check, isFullScreen);
    layout.bannerHeight = isFullScreen ? 0 : NativeUtils::getBannerHeight(check);
    layout.designScale = engine::Size(layout.visibleSize.width / DESIGN_WIDTH,
                                      layout.visibleSize.height / DESIGN_HEIGHT);
    // An area of 1280 by 1704 gives 2 and 1.5; 1.5 keeps the frame inside both ways.
    layout.scale = std::min(layout.designScale.width, layout.designScale.height);
    return layout;
}
