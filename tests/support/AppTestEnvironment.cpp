/*
 * Swaps the process-wide folders, user defaults and Java side for a test's own, and swaps them
 * back at the end. The constructor remembers the old values before it replaces them, and the
 * destructor resets first and restores afterwards, so both resets run against the test's own
 * surroundings.
 */
#include "tests/support/AppTestEnvironment.h"

#include <system_error>

#include "core/DataManager.h"
#include "core/LanguageManager.h"
#include "platform/ads/AdPlugin.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/UserDefault.h"

namespace test {

AppTestEnvironment::AppTestEnvironment(std::optional<engine::Size> visibleSize)
    : window(visibleSize) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    previousAssetsPath = files->getAssetsPath();
    previousWritablePath = files->getWritablePath();
    std::error_code error;
    // With an error code, a failure here does not throw.
    std::filesystem::create_directories(getWritableFolder(), error);
    files->setAssetsPath(shippedAssetsFolder().string());
    files->setWritablePath(getWritableFolder().string());
    // Reloaded after the writable folder has changed, as the defaults are read from there; the
    // destructor does the same after putting the old folder back.
    engine::UserDefault::getInstance()->reload();
    engine::Application::setCurrentLanguageCode("en");
    previousJavaSide = java::getJavaSide();
    java::setJavaSide(&javaSide);
    reset();
}

AppTestEnvironment::~AppTestEnvironment() {
    reset();
    java::setJavaSide(previousJavaSide);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetsPath(previousAssetsPath);
    files->setWritablePath(previousWritablePath);
    engine::UserDefault::getInstance()->reload();
}

void AppTestEnvironment::reset() const {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    // Set again after each director reset; without a given window the director keeps the size its
    // reset leaves.
    if (window) {
        director->setVisibleRect(engine::Vec2(), *window);
    }
    DataManager::getInstance()->resetForTesting();
    LanguageManager::resetForTesting();
    audio::AudioEngine::reset();
    ads::AdPlugin::reset();
}

std::filesystem::path shippedAssetsFolder() {
    return SELFTEST_ASSETS_DIR;
}

bool isAsset(std::string_view path) {
    // A folder gives false, and so does an empty path, which names the assets folder itself.
    return std::filesystem::is_regular_file(shippedAssetsFolder() / path);
}

int countCalls(const java::RecordingJavaSide& side, std::string_view method) {
    int count = 0;
    for (const java::JavaCall& call : side.getCalls()) {
        count += call.method == method ? 1 : 0;
    }
    return count;
}

bool hasClicked() {
    // A stored 0 counts as no click, just like a missing key.
    return engine::UserDefault::getInstance()->getIntegerForKey(
               "STRING_CODER_SOUND_UTILS_SOUND_STATUS_INDEX", 0) != 0;
}

}  // namespace test
