/*
 * Stands in for an ad network: it records the calls made to it, plays out banner loads and paints
 * shown banners as placeholders. A load runs from cache through a task queued on the main thread
 * to finishLoad, which, when the outcome is LOADED, marks the placement available and tells the
 * listener; show then draws it, provided it is available and has a size. Whether a banner is shown
 * is not stored but read from the overlay, where its placeholder is found by node name. The rest
 * is static state that reset puts back.
 */
#include "platform/ads/AdPlugin.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"

#include "platform/CallRecord.h"

namespace ads {

namespace {

// The banner ad units that the placement names stand for, as the network's configuration sets
// them up: a top and a bottom placement of one size in points. The smart ones adapt to the
// display, so only their current size tells theirs.
struct BannerUnit {
    const char* topName;
    const char* bottomName;
    int width;
    int height;
};

constexpr BannerUnit BANNER_UNITS[] = {
    {"top", "bottom", 320, 50},        {"top2", "bottom2", 360, 50}, {"top3", "bottom3", 375, 50},
    {"top4", "bottom4", 414, 50},      {"top5", "bottom5", 540, 50}, {"top6", "bottom6", 768, 90},
    {"top7", "bottom7", 800, 90},      {"top8", "bottom8", 834, 90}, {"top9", "bottom9", 1024, 90},
    {"smarttop", "smartbottom", 0, 0},
};

const BannerUnit* findUnit(const std::string& name) {
    const auto* unit = std::find_if(
        std::begin(BANNER_UNITS), std::end(BANNER_UNITS), [&name](const BannerUnit& candidate) {
            return name == candidate.topName || name == candidate.bottomName;
        });
    return unit == std::end(BANNER_UNITS) ? nullptr : unit;
}

std::string overlayNameOf(const std::string& name) {
    return "ad banner " + name;
}

// A grey image with an edge of one banner point, so the banner shows on a white screen.
engine::Texture2D* paintPlaceholder(int width, int height, int edge) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // With width 320, height 50 and edge 1, rows 0 and 49 and columns 0 and 319 are edge.
            const bool isEdge =
                row < edge || column < edge || row >= height - edge || column >= width - edge;
            const uint8_t grey = isEdge ? AdPlugin::BANNER_EDGE_GREY : AdPlugin::BANNER_GREY;
            uint8_t* pixel = &pixels[(static_cast<size_t>(row) * static_cast<size_t>(width) +
                                      static_cast<size_t>(column)) *
                                     4];
            pixel[0] = grey;
            pixel[1] = grey;
            pixel[2] = grey;
            pixel[3] = 255;
        }
    }
    return engine::Texture2D::createWithRGBA(pixels.data(), pixels.size(), width, height);
}

}  // namespace

void AdPlugin::setAutoCacheDelay(int seconds) {
    record(AdCall::setAutoCacheDelay(seconds));
}

void AdPlugin::setAutoCacheEnabled(bool isEnabled) {
    record(AdCall::setAutoCacheEnabled(isEnabled));
}

void AdPlugin::init() {
    record(AdCall::init());
}

void AdPlugin::setListener(AdListener* listener) {
    _listener = listener;
    record(AdCall::setListener());
}

void AdPlugin::cache(const std::string& name) {
    record(AdCall::cache(name));
    // Placements without a banner size, and loads asked for while the outcome is NONE, are
    // recorded but queue nothing. The task copies the name, since the caller's string may be gone
    // by the time it runs.
    if (_loadOutcome != LoadOutcome::NONE && findBannerSize(name)) {
        engine::Director::getInstance()->performOnMainThread([name] { finishLoad(name); });
    }
}

// The outcome counts as it is when the load ends, so a reset in between answers nothing.
void AdPlugin::finishLoad(const std::string& name) {
    switch (_loadOutcome) {
        case LoadOutcome::NONE:
            break;
        case LoadOutcome::LOADED:
            // Available before the event goes out, so a listener may call show from within it.
            _availableNames.insert(name);
            fireAdViewDidReceiveAd(name);
            break;
        case LoadOutcome::FAILED:
            fireAdViewDidFailToReceiveAdWithError(name, NO_FILL_MESSAGE);
            break;
    }
}

bool AdPlugin::isAvailable(const std::string& name) {
    return _availableNames.contains(name);
}

void AdPlugin::show(const std::string& name) {
    record(AdCall::show(name));
    const std::optional<BannerSize> size = findBannerSize(name);
    // The last check keeps one placeholder for each name; a second would stay behind when hide
    // removes the one it finds.
    if (size && isAvailable(name) && !getShownBanner(name)) {
        showBanner(name, *size);
    }
}

void AdPlugin::showBanner(const std::string& name, BannerSize size) {
    // At 320 DPI the factor is 2, so a 320 by 50 banner is painted 640 by 100 pixels with an edge
    // of 2.
    const float pointsPerBannerPoint = static_cast<float>(engine::Device::getDPI()) / POINTS_DPI;
    const auto toPixels = [pointsPerBannerPoint](int bannerPoints) {
        return static_cast<int>(
            std::lround(static_cast<float>(bannerPoints) * pointsPerBannerPoint));
    };
    const int width = toPixels(size.width);
    const int height = toPixels(size.height);
    // A side that rounds to 0 paints nothing, while the edge is held at 1 or more: at 60 DPI a
    // point is 0.375 pixels and would round to no edge.
    engine::Texture2D* image = width > 0 && height > 0
                                   ? paintPlaceholder(width, height, std::max(1, toPixels(1)))
                                   : nullptr;
    engine::Sprite* banner = image ? engine::Sprite::createWithTexture(image) : nullptr;
    if (!banner) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    // findUnit cannot return null here: show calls this only after findBannerSize has found the
    // unit.
    const bool isTop = name == findUnit(name)->topName;
    // The anchor is the middle of the banner's outer edge, so the banner reaches inwards from the
    // top or bottom of the visible area.
    banner->setAnchorPoint({0.5f, isTop ? 1.0f : 0.0f});
    banner->setPosition({origin.x + visible.width / 2, origin.y + (isTop ? visible.height : 0)});
    banner->setName(overlayNameOf(name));
    director->getOverlay()->addChild(banner);
}

void AdPlugin::hide(const std::string& name) {
    record(AdCall::hide(name));
    // Only the placeholder goes; the name stays available, so show can bring it back without
    // another load.
    if (engine::Node* banner = getShownBanner(name)) {
        banner->removeFromParent();
    }
}

engine::Node* AdPlugin::getShownBanner(const std::string& name) {
    return engine::Director::getInstance()->getOverlay()->getChildByName(overlayNameOf(name));
}

std::optional<AdPlugin::BannerSize> AdPlugin::findBannerSize(const std::string& name) {
    const BannerUnit* unit = findUnit(name);
    if (!unit) {
        return std::nullopt;
    }
    // A size set for the name goes before the unit's own, even one of zero or less, which makes
    // the placement count as no banner. Until one is set, bottom gives 320 by 50 and smarttop,
    // with 0 by 0 in the table, gives none.
    const auto current = _bannerSizeByName.find(name);
    const BannerSize size = current != _bannerSizeByName.end()
                                ? current->second
                                : BannerSize{unit->width, unit->height};
    if (size.width <= 0 || size.height <= 0) {
        return std::nullopt;
    }
    return size;
}

// Answers only from the sizes that were set and does not fall back to the unit: bottom gives 0
// here until then, although show would paint it 320 points wide.
int AdPlugin::getCurrentBannerWidth(const std::string& name) {
    const auto found = _bannerSizeByName.find(name);
    return found == _bannerSizeByName.end() ? 0 : found->second.width;
}

int AdPlugin::getCurrentBannerHeight(const std::string& name) {
    const auto found = _bannerSizeByName.find(name);
    return found == _bannerSizeByName.end() ? 0 : found->second.height;
}

const std::vector<AdCall>& AdPlugin::calls() {
    return _calls;
}

void AdPlugin::clearCalls() {
    _calls.clear();
}

AdListener* AdPlugin::getListener() {
    return _listener;
}

void AdPlugin::setAvailable(const std::string& name, bool isAvailable) {
    if (isAvailable) {
        _availableNames.insert(name);
    } else {
        _availableNames.erase(name);
    }
}

void AdPlugin::setCurrentBannerSize(const std::string& name, int width, int height) {
    _bannerSizeByName[name] = BannerSize{width, height};
}

void AdPlugin::setLoadOutcome(LoadOutcome outcome) {
    _loadOutcome = outcome;
}

void AdPlugin::reset() {
    _calls.clear();
    _listener = nullptr;
    _availableNames.clear();
    _bannerSizeByName.clear();
    // A load still queued reads this when it runs, so it ends without an event or a new available
    // name.
    _loadOutcome = LoadOutcome::NONE;
    // Only names in the table can have a placeholder, so looking up each of them clears the
    // overlay of banners.
    for (const BannerUnit& unit : BANNER_UNITS) {
        for (const char* name : {unit.topName, unit.bottomName}) {
            if (engine::Node* banner = getShownBanner(name)) {
                banner->removeFromParent();
            }
        }
    }
}

void AdPlugin::fireAdViewDidReceiveAd(const std::string& name) {
    if (_listener != nullptr) {
        _listener->adViewDidReceiveAd(name);
    }
}

void AdPlugin::fireAdViewDidFailToReceiveAdWithError(const std::string& name,
                                                     const std::string& message) {
    if (_listener != nullptr) {
        _listener->adViewDidFailToReceiveAdWithError(name, message);
    }
}

void AdPlugin::fireAdViewWillPresentScreen(const std::string& name) {
    if (_listener != nullptr) {
        _listener->adViewWillPresentScreen(name);
    }
}

void AdPlugin::fireAdViewDidDismissScreen(const std::string& name) {
    if (_listener != nullptr) {
        _listener->adViewDidDismissScreen(name);
    }
}

void AdPlugin::fireAdViewWillDismissScreen(const std::string& name) {
    if (_listener != nullptr) {
        _listener->adViewWillDismissScreen(name);
    }
}

void AdPlugin::fireAdViewWillLeaveApplication(const std::string& name) {
    if (_listener != nullptr) {
        _listener->adViewWillLeaveApplication(name);
    }
}

void AdPlugin::fireReward(const std::string& name, const std::string& currency, double amount) {
    if (_listener != nullptr) {
        _listener->reward(name, currency, amount);
    }
}

void AdPlugin::fireAdViewDidFailToPresentWithError(const std::string& name,
                                                   const std::string& message) {
    if (_listener != nullptr) {
        _listener->adViewDidFailToPresentWithError(name, message);
    }
}

// At the limit of 1000 calls the older 500 go before the new one is added, leaving 501, so the
// position of a call in the record can shift.
void AdPlugin::record(AdCall call) {
    platform::addToCallRecord(_calls, std::move(call));
}

}  // namespace ads
