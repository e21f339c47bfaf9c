// The host: plays the engine's Android glue and the app's Java side on a Linux machine. It makes
// the app through the init entry, finishes launching, drives frames of engine time on a
// simulated phone and reports the screens it shows.

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <typeinfo>
#include <vector>

#include "DeviceWiring.h"
#include "HostOptions.h"
#include "app/AppScreens.h"
#include "core/AppEntry.h"
#include "core/BaseViewController.h"
#include "host/commands/ListChecksCommand.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/SimulatedDevice.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/HttpClient.h"
#include "platform/java/JavaSide.h"

namespace {

// A phone's display: 1080 x 1920 pixels at 480 dots per inch.
constexpr engine::Size DISPLAY_SIZE{1080, 1920};
constexpr int DISPLAY_DPI = 480;

// The folders of one run: the phone's shared, history and other folders and the app's writable
// folder, each made when missing.
struct RunFolders {
    std::filesystem::path work;
    std::string shared;
    std::string history;
    std::string other;
    std::string writable;
};

// The first of the texts that is not empty.
std::string firstGiven(const std::string& option, const std::string& profile,
                       const std::filesystem::path& fallback) {
    if (!option.empty()) {
        return option;
    }
    return profile.empty() ? fallback.string() : profile;
}

std::optional<RunFolders> makeFolders(const HostOptions& options,
                                      const device::DeviceProfile& profile) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "selftest-host-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        return std::nullopt;
    }
    RunFolders folders;
    folders.work = pattern;
    folders.shared =
        firstGiven(options.sharedFolder, profile.sharedFolder, folders.work / "shared");
    folders.history =
        firstGiven(options.historyFolder, profile.historyFolder, folders.work / "history");
    folders.other = firstGiven({}, profile.otherFolder, folders.work / "other");
    folders.writable = (folders.work / "writable").string();
    for (const std::string* folder :
         {&folders.shared, &folders.history, &folders.other, &folders.writable}) {
        std::error_code error;
        std::filesystem::create_directories(*folder, error);
        if (error) {
            return std::nullopt;
        }
    }
    return folders;
}

// The name a screen gives itself, else its class name.
std::string getScreenName(const BaseViewController& screen) {
    if (!screen.getName().empty()) {
        return screen.getName();
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(screen).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(screen).name();
    std::free(demangled);
    return name;
}

// A picture of the frame just drawn, as "NNN-Screen.png" in the folder.
void savePicture(engine::SceneRenderer& renderer, const std::string& folder, int number,
                 const std::string& screenName) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%03d-", number);
    std::string fileName = prefix + screenName + ".png";
    std::replace_if(
        fileName.begin(), fileName.end(), [](char c) { return c == '/' || c == ':'; }, '_');
    const std::string path = (std::filesystem::path(folder) / fileName).string();
    if (renderer.saveFrame(path)) {
        std::printf("          picture %s\n", path.c_str());
    } else {
        std::fprintf(stderr, "selftest-host: cannot save the picture %s\n", path.c_str());
    }
}

// Steps frames of the director's interval until the engine time has passed or the app ended,
// and prints each screen as it appears, with a picture of it when a renderer is given. Returns
// how many screens it saw.
int runFrames(float seconds, engine::SceneRenderer* renderer, const std::string& picturesFolder) {
    engine::Director* director = engine::Director::getInstance();
    // Held, so that a screen that went away cannot be taken for a new one at its address.
    engine::RefPtr<BaseViewController> shownScreen;
    int screensShown = 0;
    const double end = director->getTotalTime() + seconds;
    while (director->getTotalTime() < end && !director->isEnded() && director->isAnimating()) {
        director->step(director->getAnimationInterval());
        BaseViewController* screen = BaseViewController::getCurrentScreen();
        if (screen && screen != shownScreen.get()) {
            shownScreen = screen;
            ++screensShown;
            const std::string name = getScreenName(*screen);
            std::printf("%8.2f s  screen %s\n", director->getTotalTime(), name.c_str());
            if (renderer) {
                savePicture(*renderer, picturesFolder, screensShown, name);
            }
        }
    }
    return screensShown;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "checks") {
        return host::runListChecks(argc - 1, argv + 1);
    }
    const std::optional<HostOptions> options =
        readHostOptions(std::span<char* const>(argv + 1, static_cast<size_t>(argc - 1)));
    if (!options) {
        std::fprintf(stderr, "%s\n", HOST_USAGE);
        return 2;
    }
    const std::string profilePath = options->deviceProfilePath.empty()
                                        ? SELFTEST_HOST_DEFAULT_PROFILE
                                        : options->deviceProfilePath;
    std::optional<device::DeviceProfile> profile = device::loadDeviceProfile(profilePath);
    if (!profile) {
        std::fprintf(stderr, "selftest-host: cannot read the device profile %s\n",
                     profilePath.c_str());
        return 1;
    }
    const std::optional<RunFolders> folders = makeFolders(*options, *profile);
    if (!folders) {
        std::fprintf(stderr, "selftest-host: cannot make the run's folders\n");
        return 1;
    }
    profile->sharedFolder = folders->shared;
    profile->historyFolder = folders->history;
    profile->otherFolder = folders->other;

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetsPath(options->assetsFolder.empty() ? SELFTEST_ASSETS_DIR
                                                       : options->assetsFolder);
    files->setWritablePath(folders->writable);
    engine::Director* director = engine::Director::getInstance();
    director->setWindowSize(DISPLAY_SIZE);
    director->setVisibleRect({0, 0}, DISPLAY_SIZE);
    engine::Device::setDPI(DISPLAY_DPI);
    engine::Application::setTargetPlatform(engine::Platform::ANDROID);

    device::SimulatedDevice phone(*profile);
    connectDeviceToCore(phone);
    java::setJavaSide(&phone);
    std::unique_ptr<http::CurlHttpClient> httpClient =
        http::CurlHttpClient::create([](std::function<void()> task) {
            engine::Director::getInstance()->performOnMainThread(std::move(task));
        });
    if (!httpClient) {
        std::fprintf(stderr, "selftest-host: no HTTP client; uploads will not be sent\n");
    }
    http::setHttpClient(httpClient.get());

    // Attached before launching, so that labels measure as they draw.
    std::unique_ptr<engine::SceneRenderer> renderer;
    if (!options->picturesFolder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options->picturesFolder, error);
        renderer = engine::SceneRenderer::create();
        if (error || !renderer) {
            std::fprintf(stderr, "selftest-host: cannot draw pictures into %s\n",
                         options->picturesFolder.c_str());
            return 1;
        }
        renderer->attach();
    }

    registerAppScreens();
    initApplication(nullptr);
    engine::Application* application = engine::Application::getInstance();
    if (!application) {
        std::fprintf(stderr, "selftest-host: the init entry made no application\n");
        return 1;
    }
    application->initGLContextAttrs();
    application->applicationDidFinishLaunching();
    std::printf(
        "selftest-host: the app started through the init entry and finished launching "
        "on the simulated phone \"%s\".\n",
        profile->deviceName.c_str());

    const int screensShown = runFrames(options->seconds, renderer.get(), options->picturesFolder);
    if (screensShown == 0) {
        std::printf("selftest-host: the app showed no screen.\n");
    }
    std::printf("selftest-host: ran %llu frames, %.2f s of engine time; %d screen(s) shown.\n",
                static_cast<unsigned long long>(director->getTotalFrames()),
                director->getTotalTime(), screensShown);
    std::printf("selftest-host: shared folder %s, history folder %s.\n", folders->shared.c_str(),
                folders->history.c_str());

    http::setHttpClient(nullptr);
    httpClient.reset();
    java::setJavaSide(nullptr);
    return 0;
}
