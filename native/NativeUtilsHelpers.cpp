// The operations of NativeUtils that need no Java call.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "core/DeviceCheckObject.h"
#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "native/WebLink.h"
#include "platform/engine/Application.h"
#include "platform/engine/ClippingNode.h"
#include "platform/engine/Director.h"
#include "platform/engine/DrawNode.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/GLView.h"

namespace {

// Reported as the text "2" by getPlatformType.
constexpr int PLATFORM_TYPE = 2;
// Hexadecimal digits that a colour text gives: two each for red, green and blue.
constexpr size_t COLOR_DIGITS = 6;
constexpr int DIGIT_GROUP = 3;
constexpr double HUNDREDTHS = 100;
// Control-point distance of a cubic Bezier quarter circle, as a share of the radius.
constexpr float CORNER_CONTROL_SHARE = 0.44777155f;

// The range test depends on the order of the enum: a kind placed between the LCD and digitizer
// values becomes full height too, and getBannerHeight then reserves nothing for it.
bool isFullHeightKind(int kind) {
    return (kind >= DEVICE_CHECK_LCD && kind <= DEVICE_CHECK_DIGITIZER) ||
           kind == DEVICE_CHECK_GLASS;
}

// The decimal digits of `value` with "," before every group of three from the right.
std::string groupDigits(uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the count of digits left is a multiple of three: 1234567 has 6
        // left at index 1 and 3 left at index 4, giving 1,234,567. Index 0 is left out so that
        // 123456 does not start with a comma.
        if (i > 0 && (digits.size() - i) % DIGIT_GROUP == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

engine::Vec2 getCubicBezierPoint(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3,
                                 float t) {
    // The four weights add up to 1, so t = 0 gives p0 exactly and t = 1 gives p3.
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
}

}  // namespace

bool NativeUtils::isIphonePlus() {
    return false;
}

bool NativeUtils::isAllPermissionsRequesting() {
    return false;
}

// Has no effect, like the other empty operations down to removeShopMap; callers can call them
// freely but must not expect an event or a change in return.
void NativeUtils::setMuteSwitchDetector(bool /*on*/) {}

void NativeUtils::setTakeScreenshotDetector(bool /*on*/) {}

void NativeUtils::applicationDidEnterBackground() {}

void NativeUtils::updateOriginalSystemVolume() {}

void NativeUtils::enablePlayingSoundEvenInSilentMode() {}

void NativeUtils::disablePlayingSoundEvenInSilentMode() {}

void NativeUtils::shareLocation(float /*latitude*/, float /*longitude*/, float /*altitude*/,
                                float /*accuracy*/) {}

void NativeUtils::openShopMap() {}

void NativeUtils::closeShopMap() {}

void NativeUtils::addShopMap() {}

void NativeUtils::removeShopMap() {}

std::string NativeUtils::getPlatformType() {
    return std::to_string(PLATFORM_TYPE);
}

// Remote records.

void NativeUtils::startGetFirebaseDatas(const std::string& /*collection*/, int /*limit*/,
                                        TextCallback onFinish, DoneCallback onFail) {
    // Stores both callbacks in place of those from an earlier call. Neither is called here, and
    // the collection and the limit are not used.
    _callbackGetFirebaseDatasDidFinish = std::move(onFinish);
    _callbackGetFirebaseDatasDidFail = std::move(onFail);
}

void NativeUtils::stopGetFirebaseDatas() {}

void NativeUtils::startAddOneFirebaseData(const std::string& /*collection*/,
                                          const std::vector<std::string>& /*path*/,
                                          const std::string& /*json*/, bool /*isMerged*/,
                                          DoneCallback onFinish, DoneCallback onFail) {
    // Kept apart from the callbacks of the read operation, so reading and adding do not replace
    // each other's receivers.
    _callbackAddOneFirebaseDataDidFinish = std::move(onFinish);
    _callbackAddOneFirebaseDataDidFail = std::move(onFail);
}

void NativeUtils::stopAddFirebaseDatas() {}

// The app and the engine.

void NativeUtils::exitApp() {
    engine::Director::getInstance()->end();
}

void NativeUtils::openURL(const std::string& url) {
    // Text that isWebLink refuses is dropped silently; the caller gets no sign that nothing was
    // opened.
    if (!isWebLink(url)) {
        return;
    }
    if (engine::Application* application = engine::Application::getInstance()) {
        application->openURL(url);
    }
}

// Usable screen size.

engine::Size NativeUtils::getVisibleSize(DeviceCheckObject* check, bool full) {
    engine::Size size = engine::Director::getInstance()->getVisibleSize();
    // The full size ignores both the banner and the port index strip.
    if (full) {
        return size;
    }
    // Only the whole part of the strip is taken off: 90.6 takes 90.
    size.height -= std::trunc(getBannerHeight(check) + getPortIndexHeight(check));
    return size;
}

// A null check object is allowed and is treated as a screen that leaves room for the banner.
float NativeUtils::getBannerHeight(DeviceCheckObject* check) {
    if (check != nullptr && isFullHeightKind(check->type)) {
        return 0;
    }
    const SettingManager* settings = SettingManager::getInstance();
    const bool isShown = settings != nullptr && settings->isAdsEnabled && settings->isAdsShown;
    // The height comes from initAds and depends on the settings, not on whether a banner is on
    // screen at this moment, so the layout does not jump while an ad loads.
    return isShown ? bannerHeight : 0;
}

float NativeUtils::getPortIndexHeight(DeviceCheckObject* /*check*/) {
    return 0;
}

// Colours.

engine::Color3B NativeUtils::color3BFromHexString(const std::string& text) {
    // Digits after the sixth are ignored. A leading "#" is not a hexadecimal digit, so such a text
    // reads as black.
    const std::string_view digits = std::string_view(text).substr(0, COLOR_DIGITS);
    uint32_t value = 0;
    // Only the leading hexadecimal digits count, as a "%x" scan would read them; no digits
    // leave the value 0.
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // Each cast keeps the low eight bits: ff8000 gives 255, 128, 0. Shorter text is not padded on
    // the right, so fff is the value 0x000fff and gives 0, 15, 255.
    return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value)};
}

std::string NativeUtils::hexStringFromColor3B(engine::Color3B color) {
    // One place more than the digits, for the terminating zero that snprintf writes.
    char text[COLOR_DIGITS + 1] = {};
    // Two lower-case digits for each part, padded with zero, so that color3BFromHexString reads
    // the same colour back.
    std::snprintf(text, sizeof(text), "%02x%02x%02x", color.r, color.g, color.b);
    return text;
}

bool NativeUtils::compareColor3B(engine::Color3B a, engine::Color3B b) {
    return a == b;
}

bool NativeUtils::compareColor4B(engine::Color4B a, engine::Color4B b) {
    return a == b;
}

// Helpers.

float NativeUtils::convertDistanceFromPointToInch(float distance) {
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // Without a view the scale is 1, so the distance is taken as pixels already.
    const float scaleX = view != nullptr ? view->getScaleX() : 1;
    const float scaleY = view != nullptr ? view->getScaleY() : 1;
    const int dpi = engine::Device::getDPI();
    // Keeps an unknown density from causing a division by zero or a negative length.
    if (dpi <= 0) {
        return 0;
    }
    // Uses the mean of the two scales, as the distance has no direction. A distance of 160 at
    // scale 2 on 320 dpi is 1 inch.
    return (scaleX + scaleY) * 0.5f * distance / static_cast<float>(dpi);
}

std::string NativeUtils::currencyWithInt(int value) {
    // Widened first, so that the magnitude of the smallest int fits.
    const int64_t wide = value;
    // The sign is taken off before grouping, so that it is not counted as a digit: -123456 gives
    // -123,456 and not -,123,456.
    const std::string grouped = groupDigits(static_cast<uint64_t>(wide < 0 ? -wide : wide));
    return value < 0 ? "-" + grouped : grouped;
}

std::string NativeUtils::currencyWithFloat(float value) {
    // Rounded to whole hundredths first, so that 1.999 gives 2.00 and never 1.100. A value
    // beyond what the digits can hold, or not a number, gives 0.00.
    const double magnitude = std::fabs(static_cast<double>(value)) * HUNDREDTHS;
    // The limit lies below the largest 64-bit signed integer, about 9.22e18, because llround has
    // no defined result beyond that range.
    const bool isWritable = std::isfinite(magnitude) && magnitude < 9.0e18;
    const uint64_t hundredths = isWritable ? static_cast<uint64_t>(std::llround(magnitude)) : 0;
    // Room for the point, two digits and the terminating zero.
    char fraction[4] = {};
    // The precision of 2 pads with zero: 5 hundredths become .05 and not .5.
    std::snprintf(fraction, sizeof(fraction), ".%.2i", static_cast<int>(hundredths % 100));
    const std::string text = groupDigits(hundredths / 100) + fraction;
    // The sign is tested after rounding, so -0.001 gives 0.00 and not -0.00.
    return value < 0 && hundredths > 0 ? "-" + text : text;
}

// Overwrites n elements from start on and never makes the vector longer, so the caller must size
// it first. A negative start or an n of 0 changes nothing.
void NativeUtils::appendCubicBezier(int start, std::vector<engine::Vec2>& points, engine::Vec2 p0,
                                    engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, unsigned n) {
    if (start < 0) {
        return;
    }
    const float step = n > 0 ? 1.0f / static_cast<float>(n) : 0;
    float t = 0;
    for (unsigned i = 0; i < n; ++i) {
        const size_t index = static_cast<size_t>(start) + i;
        // Points that would fall behind the end are dropped; those already written stay.
        if (index >= points.size()) {
            return;
        }
        points[index] = getCubicBezierPoint(p0, p1, p2, p3, t);
        // Runs from 0 to one step short of 1: with n = 4 the values are 0, 0.25, 0.5 and 0.75. The
        // end point p3 is therefore not written.
        t += step;
    }
}

engine::ClippingNode* NativeUtils::createRoundedRectMaskNode(engine::Size size, float radius,
                                                             float borderWidth,
                                                             engine::Color4B borderColor, int n) {
    // At least one sample for each corner is needed; checking here also makes the cast to unsigned
    // below keep its value.
    if (n < 1) {
        return nullptr;
    }
    const float w = size.width;
    const float h = size.height;
    const float r = radius;
    // Measured from the corner of the rectangle along its edges: a radius of 10 puts the control
    // points about 4.48 from the corner. The radius is not limited, so it should be at most half
    // of the shorter side to keep the corners from overlapping.
    const float k = r * CORNER_CONTROL_SHARE;
    const unsigned samples = static_cast<unsigned>(n);
    // Four corners of n points and one closing point: n = 8 gives 33.
    std::vector<engine::Vec2> points(4 * samples + 1);
    // Lower left, lower right, upper right, upper left, each from its first edge to its second.
    appendCubicBezier(0, points, {0, r}, {0, k}, {k, 0}, {r, 0}, samples);
    // Each corner starts n places after the one before it, so the blocks neither overlap nor leave
    // gaps, and the outline runs in one direction.
    appendCubicBezier(n, points, {w - r, 0}, {w - k, 0}, {w, k}, {w, r}, samples);
    appendCubicBezier(2 * n, points, {w, h - r}, {w, h - k}, {w - k, h}, {w - r, h}, samples);
    appendCubicBezier(3 * n, points, {r, h}, {k, h}, {0, h - k}, {0, h - r}, samples);
    // Repeats the first point, which the first corner wrote at t = 0, to close the outline.
    points.back() = {0, r};

    engine::DrawNode* stencil = engine::DrawNode::create();
    if (stencil == nullptr) {
        return nullptr;
    }
    // The border is part of the stencil, so borderWidth affects the shape of the mask.
    stencil->drawPolygon(points.data(), static_cast<int>(points.size()), engine::Color4F::WHITE,
                         borderWidth, engine::Color4F(borderColor));
    return engine::ClippingNode::create(stencil);
}

// The list is taken by value and returned with the new lines at its end; a caller that passes a
// copy must use the result to see them.
std::vector<std::string> NativeUtils::readLinesFromFile(const std::string& path,
                                                        std::vector<std::string> lines) {
    const engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string text = files->getStringFromFile(files->fullPathForFilename(path));
    size_t begin = 0;
    while (begin < text.size()) {
        // The last line may lack a line feed: find then gives npos, which min brings down to the
        // text's size.
        const size_t end = std::min(text.find('\n', begin), text.size());
        lines.push_back(text.substr(begin, end - begin));
        // Steps over the line feed. "a", line feed, "b", line feed gives two lines and no empty
        // third one, while an empty line in the middle is kept. A carriage return stays at the end
        // of its line.
        begin = end + 1;
    }
    return lines;
}
