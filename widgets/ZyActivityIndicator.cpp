/*
 * Sets up the inherited spinner with this widget's three image paths and a wheel scale of 0.4; the
 * base class's initSpinner does the building, and its result decides whether init succeeds.
 */
#include "widgets/ZyActivityIndicator.h"

namespace {

constexpr const char* BLOCKER_IMAGE = "images/imgs/ZyActivityIndicator/transparentPixel.png";
constexpr const char* BACKGROUND_IMAGE =
    "images/imgs/ZyActivityIndicator/zyactivityindicatorBg.png";
constexpr const char* FRAME_PREFIX = "images/imgs/ZyActivityIndicator/zyactivityindicator";
// Of the layout scale.
constexpr float SPINNER_SCALE = 0.4f;

}  // namespace

ZyActivityIndicator* ZyActivityIndicator::create(float scale) {
    return engine::createNode<ZyActivityIndicator>(scale);
}

bool ZyActivityIndicator::init(float scaleValue) {
    return initSpinner(scaleValue, {BLOCKER_IMAGE, BACKGROUND_IMAGE, FRAME_PREFIX}, SPINNER_SCALE);
}
