#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SettingManager.h"
#include "native/NativeUtils.h"
#include "platform/ads/AdPlugin.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "tests/support/AppTestEnvironment.h"

// The app's first state, the ad state of a process that has not set ads up yet, and the
// ad options at their build defaults.
class AdsFixture : public testing::Test {
protected:
    void SetUp() override { startFresh(); }
    void TearDown() override { startFresh(); }

    // The display: its visible size in screen units and its density.
    static void setDisplay(engine::Size visibleSize, int dpi) {
        engine::Director::getInstance()->setVisibleRect(engine::Vec2(), visibleSize);
        engine::Device::setDPI(dpi);
    }

    // The shows, hides and loads the plugin was asked for since the last clear.
    static std::vector<ads::AdCall> placementCalls() {
        std::vector<ads::AdCall> placements;
        for (const ads::AdCall& call : ads::AdPlugin::calls()) {
            if (call.operation == ads::AdOperation::CACHE ||
                call.operation == ads::AdOperation::SHOW ||
                call.operation == ads::AdOperation::HIDE) {
                placements.push_back(call);
            }
        }
        return placements;
    }

    static bool isShowRequested(NativeUtils::AdPlacement placement) {
        return NativeUtils::isShowRequested[static_cast<size_t>(placement)];
    }
    static bool isCachePending(NativeUtils::AdPlacement placement) {
        return NativeUtils::isCachePending[static_cast<size_t>(placement)];
    }

    void startFresh() {
        environment.reset();
        engine::Device::setDPI(DEFAULT_DPI);
        NativeUtils::topAdName = "top";
        NativeUtils::bottomAdName = "bottom";
        NativeUtils::adScale = 1;
        NativeUtils::bannerHeight = 0;
        NativeUtils::isShowRequested = {};
        NativeUtils::isCachePending = {};
        NativeUtils::isInterstitialShownOnce = false;
        settings->isAdsEnabled = true;
        settings->isAdsShown = true;
    }

    test::AppTestEnvironment environment;
    SettingManager* settings = SettingManager::getInstance();

private:
    static constexpr int DEFAULT_DPI = 160;
};
