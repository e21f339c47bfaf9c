/*
 * Carries one run of the app from the command line to an exit status. runApp checks options,
 * profile and folders, builds the simulated phone and the platform around it, sets the app's
 * settings and only then launches it. Its frame loop steps the engine, lets the simulated user act
 * on the current screen and has RunReport print what changed, until the test is over, time runs
 * out, the app ends itself or a signal comes. The app's state is read through its singletons.
 * Objects with clean-up are declared so that the platform lets go of the phone before the
 * temporary folders are removed.
 */
#include "host/commands/RunCommand.h"

#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <typeinfo>
#include <vector>

#include "app/AppScreens.h"
#include "core/AppEntry.h"
#include "core/BaseViewController.h"
#include "core/DataManager.h"
#include "core/DeviceCheckObject.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "host/commands/DeviceWiring.h"
#include "host/commands/ProfileFile.h"
#include "host/commands/RunOptions.h"
#include "host/commands/SimulatedUser.h"
#include "main/MainViewController.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/SimulatedDevice.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/PlatformLog.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/http/HttpClient.h"
#include "platform/http/LoopbackHttpServer.h"
#include "platform/java/JavaSide.h"
#include "results/HistoryFile.h"
#include "widgets/ZyActivityIndicator.h"

namespace host {

namespace {

namespace fs = std::filesystem;

// These values are the contract that the help text's exit status section spells out, so change
// both together.
constexpr int EXIT_ENDED = 0;
constexpr int EXIT_SET_UP_FAILED = 1;
constexpr int EXIT_UNUSABLE = 2;
constexpr int EXIT_NOT_ENDED = 3;
// Added to the number of the signal that stopped the run, as shells report it.
constexpr int EXIT_SIGNAL_BASE = 128;

constexpr const char* COMMAND = "selftest-host run";
constexpr const char* DEFAULT_ASSETS_FOLDER = SELFTEST_ASSETS_DIR;
constexpr const char* DEFAULT_PROFILE = SELFTEST_HOST_DEFAULT_PROFILE;

// A phone's display: 1080 x 1920 pixels at 480 dots per inch.
constexpr engine::Size DISPLAY_SIZE{1080, 1920};
constexpr int DISPLAY_DPI = 480;
// Where the host's result service says a posted result can be seen.
constexpr const char* RESULT_LINK_PATH = "/result";
// Engine time the run goes on after the test has ended, for the screens that follow it and
// the retries of a result service that refuses at first.
constexpr double AFTER_TEST_SECONDS = 30;
// Engine time between the progress lines of a check that waits for its verdict.
constexpr double PROGRESS_SECONDS = 10;

// Repeats figures as plain text, such as the 10 s between progress lines and the exit statuses.
// They do not follow the constants above when those change.
constexpr const char* USAGE = R"(usage: selftest-host run [options]

Runs the app on a simulated phone, the way the phone's platform would: the app
starts through its init entry, shows its splash and its dashboard of the
request's checks, and a simulated user taps the start button. The automatic
test then runs on the engine's own clock, so it takes moments, not minutes. On
each check's screen the user does what the check asks: presses the key, covers
the sensor, plugs the charger or a headset in and presses its keys, turns or
shakes the phone, taps Passed, picks an option, draws over the screen or puts
two fingers on it; the phone's camera takes its photos and frames, its
microphone hears the tones that it plays and its accelerometer feels its motor
buzz, as the device profile says. A check that the phone cannot pass is skipped. Each screen and
each check's verdict is printed as it happens, with the time on the test's
clock, and a progress line every 10 s while a check waits for its verdict; then
a summary of the checks, of the files the app wrote and of the results posted.

The request is the app's own list in the assets ("files/"), or with
--external the station's request files in the shared folder, where the app
then also writes the station's status file.

options:
  --device FILE    the simulated phone: a JSON device profile (default: the
                   host's default profile)
  --shared DIR     the phone's shared folder, kept after the run (default: the
                   profile's, else a temporary folder that is removed)
  --history DIR    the phone's history folder, likewise
  --assets DIR     the app's assets (default: the repository's)
  --external       external mode on: the station's files in the shared folder
  --no-guided      guided mode off: the main screen runs most checks itself,
                   each in a popup, instead of opening their screens
  --sequence       sequence mode on: the checks' screens follow one another from
                   start-up, and the completion screen submits the result
  --main-submits   the main screen's bottom-bar layout without the result
                   screen: a finished test is submitted from the main screen,
                   which writes the result file and, while the phone charges,
                   waits for the station's done.json instead of posting; the
                   host waits with it on the real clock, up to --seconds
  --pictures DIR   save a PNG picture of every new screen, and of the last one
                   as the run ends, into DIR
  --service URL    post results to the result service at URL (default: the
                   host's own service on the loopback address, which accepts
                   every result and answers with a result link)
  --no-service     no result service at all: every post of the result fails,
                   as on a phone without a network
  --seconds N      the most time on the test's clock the run may take
                   (default: 1800)
  --real-time      the test's clock is the wall clock, so the test takes as
                   long as on a phone (default: the clock steps on at once)
  --verbose        show the platform log's debug lines on standard error
  -h, --help       print this text

exit status:
  0    the test ran to its end, or the app ended itself
  1    the run could not be set up: a device profile, folder or result
       service that cannot be used
  2    a command line that cannot be used
  3    no test started, or the test did not end within --seconds
  128+N  stopped by signal N (130 for Ctrl-C); the temporary folders are
       removed all the same
)";

// Goes to standard error, so that the report on standard output can be kept apart.
void writeError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", COMMAND, message.c_str());
}

// The folders of one run: the phone's shared, history and other folders and the app's
// writable folder. Those that the operator did not name live in a temporary work folder,
// removed with the object.
class RunFolders {
public:
    // Returns null with error filled in when a folder cannot be used. It is a factory because the
    // operator needs the reason, which a constructor could give only by throwing.
    static std::unique_ptr<RunFolders> create(const RunOptions& options,
                                              const device::DeviceProfile& profile,
                                              std::string& error) {
        std::error_code code;
        std::string work = (fs::temp_directory_path(code) / "selftest-host-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so work must be a buffer that can be
        // changed; afterwards it holds the real path.
        if (code || !mkdtemp(work.data())) {
            error = "cannot make a temporary folder in " + fs::path(work).parent_path().string() +
                    ": " + (code ? code.message() : std::strerror(errno)) +
                    "; set TMPDIR to a writable folder";
            return nullptr;
        }
        // Owned from here on, so each early return below also removes the work folder.
        std::unique_ptr<RunFolders> folders(new RunFolders(work));
        // One row per folder: where the path is stored, the operator's choice, the profile's
        // choice, the name used inside the work folder, and the option to suggest in an error. A
        // null option means that none names this folder.
        const struct {
            std::string* folder;
            std::string given;
            std::string fromProfile;
            const char* inWork;
            const char* option;
        } wanted[] = {
            {&folders->shared, options.sharedFolder, profile.sharedFolder, "shared", "--shared"},
            {&folders->history, options.historyFolder, profile.historyFolder, "history",
             "--history"},
            {&folders->other, {}, profile.otherFolder, "other", nullptr},
            {&folders->writable, {}, {}, "writable", nullptr},
        };
        for (const auto& entry : wanted) {
            *entry.folder = folders->firstGiven(entry.given, entry.fromProfile, entry.inWork);
            const std::string reason = prepareFolder(*entry.folder);
            if (reason.empty()) {
                continue;
            }
            error = "cannot write into the " + std::string(entry.inWork) + " folder " +
                    *entry.folder + ": " + reason;
            // Blames the profile only when its path was really the one used, which an option would
            // have overruled.
            if (entry.given.empty() && !entry.fromProfile.empty()) {
                error += " (the device profile names it)";
            }
            if (entry.option) {
                error += "; give a writable folder with " + std::string(entry.option);
            }
            return nullptr;
        }
        return folders;
    }

    ~RunFolders() {
        // A destructor has nobody to report to, so a failed removal is ignored. Folders named by
        // the operator or the profile lie outside the work folder and stay.
        std::error_code ignored;
        fs::remove_all(work, ignored);
    }
    // A copy would remove the work folder while the other object still uses it.
    RunFolders(const RunFolders&) = delete;
    RunFolders& operator=(const RunFolders&) = delete;

    // firstGiven puts its own folders directly under the work folder, so comparing the parent is
    // enough. A deeper level would need another test.
    bool isTemporary(const std::string& folder) const {
        return fs::path(folder).parent_path() == work;
    }

    std::string shared;
    std::string history;
    std::string other;
    std::string writable;

private:
    explicit RunFolders(fs::path folder) : work(std::move(folder)) {}

    // Makes the folder where it is missing; the system's reason when it cannot be written.
    static std::string prepareFolder(const std::string& folder) {
        std::error_code code;
        // A folder that exists already is no error here, so naming one from an earlier run works.
        fs::create_directories(folder, code);
        if (code) {
            return code.message();
        }
        if (!fs::is_directory(folder, code)) {
            return std::strerror(ENOTDIR);
        }
        // Creating files in a folder takes both rights: writing to it and passing through it.
        if (access(folder.c_str(), W_OK | X_OK) != 0) {
            return std::strerror(errno);
        }
        return {};
    }

    std::string firstGiven(const std::string& option, const std::string& fromProfile,
                           const char* inWork) const {
        // The option wins over the profile, and the profile over the work folder. With --shared a
        // and the profile's b the result is a; with neither it is "shared" in the work folder.
        if (!option.empty()) {
            return option;
        }
        return fromProfile.empty() ? (work / inWork).string() : fromProfile;
    }

    fs::path work;
};

// The name a screen gives itself, else its class name.
std::string getScreenName(const BaseViewController& screen) {
    if (!screen.getName().empty()) {
        return screen.getName();
    }
    int status = 0;
    // The result comes from malloc, so it is copied into a string and then freed. On failure the
    // mangled name serves instead, and freeing null does nothing.
    char* demangled = abi::__cxa_demangle(typeid(screen).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(screen).name();
    std::free(demangled);
    return name;
}

const char* getVerdict(const DeviceCheckObject& check) {
    switch (check.state) {
        case DEVICE_CHECK_STATE_PASSED:
            return "PASSED";
        case DEVICE_CHECK_STATE_FAILED:
            return "FAILED";
        case DEVICE_CHECK_STATE_SKIPPED:
            return "SKIPPED";
        case DEVICE_CHECK_STATE_NOT_SUPPORTED:
            return "NOT SUPPORTED";
        // Any state besides those four, such as that of a check still open, reads as not tested.
        default:
            return "NOT TESTED";
    }
}

// The test's list: the sequence list in sequence mode.
const engine::RefVector<DeviceCheckObject>& getRunningChecks() {
    const DataManager* data = DataManager::getInstance();
    return SettingManager::getInstance()->isSequenceMode ? data->getSequenceDeviceChecks()
                                                         : data->getDeviceChecks();
}

// A sequence runs from its first check's screen to the completion screen.
bool isTestRunning(const BaseViewController* screen) {
    if (!SettingManager::getInstance()->isSequenceMode) {
        return DataManager::getInstance()->isAutoTestRunning;
    }
    return !getRunningChecks().empty() &&
           !(screen && screen->check && screen->check->type == DEVICE_CHECK_COMPLETE);
}

// After the main screen's submission on a charging phone, the app stays busy until the station
// leaves its done.json.
bool isWaitingForStation(BaseViewController* screen, device::SimulatedDevice& phone) {
    const auto* main = dynamic_cast<MainViewController*>(screen);
    return main && main->isAutoTestFinished && main->activityIndicator->isVisible() &&
           phone.getProfile().isCharging;
}

// Leaves out three types that get no line of their own. The verdict lines, the waiting lines and
// the summary all use it, so their checks agree.
bool isReported(const DeviceCheckObject& check) {
    return check.type != DEVICE_CHECK_GPS_BLUETOOTH_TOUCH_ID &&
           check.type != DEVICE_CHECK_COMPLETE && check.type != DEVICE_CHECK_NONE;
}

// Not supported counts as a verdict too, so such a check is printed and the waiting lines move
// past it.
bool hasVerdict(const DeviceCheckObject& check) {
    return check.isFinished() || check.state == DEVICE_CHECK_STATE_NOT_SUPPORTED;
}

// Watches the app as it runs and prints a line for each new screen, each thing the user does
// and each check that gets its verdict.
class RunReport {
public:
    // Saves a picture of every new screen into the folder when a renderer is given.
    RunReport(engine::SceneRenderer* sceneRenderer, std::string folder)
        : renderer(sceneRenderer), picturesFolder(std::move(folder)) {}

    // Called once per frame, after the engine's step. The old picture is dealt with before a new
    // screen is looked for, so it cannot be overwritten with the next screen. A path is set only
    // when there is a renderer, which is why the renderer is not tested again.
    void afterFrame(double now, BaseViewController* screen, const std::string& userAction) {
        // What a screen asks for as it appears (a banner, say) comes a frame later: its picture
        // is taken again then, while it still shows.
        if (!retakenPicture.empty() && screen == shownScreen.get() &&
            !renderer->saveFrame(retakenPicture)) {
            writeError("cannot save the picture " + retakenPicture);
        }
        // Cleared whether or not it was used, so a picture is retaken at most once, in the very
        // next frame.
        retakenPicture.clear();
        if (screen && screen != shownScreen.get()) {
            shownScreen = screen;
            // Counted without a renderer as well, since the closing line prints it; with one it
            // also numbers the pictures.
            ++screensShown;
            const std::string name = getScreenName(*screen);
            std::printf("%8.2f s  screen  %s\n", now, name.c_str());
            if (renderer) {
                savePicture(name);
            }
        }
        // Follows the screen line, because the user acted on that screen.
        if (!userAction.empty()) {
            std::printf("%8.2f s  user    %s\n", now, userAction.c_str());
        }
        reportVerdicts(now);
        reportWaiting(now);
    }

    int getScreensShown() const { return screensShown; }

    // A last picture of the current screen, which may have changed since it appeared.
    void saveLastPicture() {
        BaseViewController* screen = BaseViewController::getCurrentScreen();
        if (renderer && screen) {
            // Takes the next number, so the file sorts after the pictures of the run.
            ++screensShown;
            savePicture("last-" + getScreenName(*screen));
        }
    }

    // The counts over the test's checks and what the app wrote.
    void printSummary(const RunFolders& folders) const {
        // Reads the lists and folders as they are now, so it must run before the folders are
        // removed.
        const engine::RefVector<DeviceCheckObject>& checks = getRunningChecks();
        int passed = 0;
        int failed = 0;
        int notSupported = 0;
        int notTested = 0;
        std::string untested;
        for (const DeviceCheckObject* check : checks) {
            if (!isReported(*check)) {
                continue;
            }
            switch (check->state) {
                case DEVICE_CHECK_STATE_PASSED:
                    ++passed;
                    break;
                case DEVICE_CHECK_STATE_FAILED:
                // A skipped check is counted as failed here, though its own line says SKIPPED.
                case DEVICE_CHECK_STATE_SKIPPED:
                    ++failed;
                    break;
                case DEVICE_CHECK_STATE_NOT_SUPPORTED:
                    ++notSupported;
                    break;
                default:
                    ++notTested;
                    // Each key brings its own leading blank, which is why the format below has
                    // none after the colon.
                    untested += " " + check->key;
                    break;
            }
        }
        std::printf("checks: %d passed, %d failed, %d not supported, %d not tested\n", passed,
                    failed, notSupported, notTested);
        if (!untested.empty()) {
            std::printf("not tested:%s\n", untested.c_str());
        }
        printFiles("shared folder", folders.shared, folders.isTemporary(folders.shared), false);
        printFiles("history folder", folders.history, folders.isTemporary(folders.history), true);
    }

private:
    void savePicture(const std::string& screenName) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%03d-", screensShown);
        std::string fileName = prefix + screenName + ".png";
        // A slash would be taken for a folder, so it is replaced, and so is a colon. A third
        // screen named "a/b" is saved as "003-a_b.png".
        std::replace_if(
            fileName.begin(), fileName.end(), [](char c) { return c == '/' || c == ':'; }, '_');
        const std::string path = (fs::path(picturesFolder) / fileName).string();
        if (renderer->saveFrame(path)) {
            std::printf("           picture %s\n", path.c_str());
            // Set only after a picture was saved, so one that failed is not tried again in the
            // next frame.
            retakenPicture = path;
        } else {
            writeError("cannot save the picture " + path);
        }
    }

    void reportVerdicts(double now) {
        const engine::RefVector<DeviceCheckObject>& checks = getRunningChecks();
        // The list is known by its first check: when that is another object, or the list has
        // become empty, the test is a new one and its verdicts are printed afresh.
        if (checks.empty() || checks.front() != watchedList.get()) {
            // A new list: every test starts with fresh checks.
            watchedList = checks.empty() ? nullptr : checks.front();
            reported.clear();
        }
        for (DeviceCheckObject* check : checks) {
            // A check gets its line the first time it is seen with a verdict; a later change of
            // that verdict is not printed.
            if (!isReported(*check) || !hasVerdict(*check) ||
                std::find(reported.begin(), reported.end(), check) != reported.end()) {
                continue;
            }
            // Remembered as an object and not by key, so two checks that share a key each get a
            // line.
            reported.pushBack(check);
            // The automatic rules' notes, where they say more than the verdict.
            const std::string note =
                check->resultText.empty() || check->state == DEVICE_CHECK_STATE_NOT_SUPPORTED
                    ? ""
                    : " (" + check->resultText + ")";
            std::printf("%8.2f s  check   %-24s %-13s  %s%s\n", now, check->key.c_str(),
                        getVerdict(*check), LanguageManager::getTranslation(check->title).c_str(),
                        note.c_str());
        }
    }

    // While the test runs, the check it has come to is the first one without a verdict.
    void reportWaiting(double now) {
        DeviceCheckObject* open = nullptr;
        // Looks at the automatic test's own flag and not at isTestRunning, so there are no waiting
        // lines while that flag is off.
        if (DataManager::getInstance()->isAutoTestRunning) {
            for (DeviceCheckObject* check : getRunningChecks()) {
                if (isReported(*check) && !hasVerdict(*check)) {
                    open = check;
                    break;
                }
            }
        }
        // The time counts from the frame in which the check became the open one. Going from a
        // check to none resets it as well.
        if (open != openCheck.get()) {
            openCheck = open;
            openSince = now;
            progressLines = 0;
            return;
        }
        // A check open since 5 s gets lines at 15 s, 25 s and 35 s. Counting the lines printed,
        // instead of moving openSince, keeps the printed waiting time whole.
        if (open && now - openSince >= PROGRESS_SECONDS * (progressLines + 1)) {
            ++progressLines;
            std::printf("%8.2f s  waiting %-24s %.0f s open, no verdict yet (limit %d s)\n", now,
                        open->key.c_str(), now - openSince, open->seconds);
        }
    }

    // A history file is shown with the result link it keeps.
    static void printFiles(const char* title, const std::string& folder, bool isTemporary,
                           bool isHistory) {
        std::vector<std::string> names;
        std::error_code error;
        // Takes an error code both to open and to step on, so a folder that cannot be read ends
        // the listing instead of throwing.
        for (fs::directory_iterator entry(folder, error);
             !error && entry != fs::directory_iterator(); entry.increment(error)) {
            names.push_back(entry->path().filename().string());
        }
        // A directory is listed in no fixed order; sorting makes two runs comparable.
        std::sort(names.begin(), names.end());
        std::printf("%s %s%s:%s\n", title, folder.c_str(),
                    isTemporary ? " (removed after the run)" : "", names.empty() ? " empty" : "");
        for (const std::string& name : names) {
            std::string link;
            if (isHistory) {
                std::ifstream file(fs::path(folder) / name, std::ios::binary);
                std::ostringstream text;
                text << file.rdbuf();
                const std::optional<historyfile::StoredResult> stored =
                    historyfile::readFileText(text.str());
                // No record and no link are told apart. value_or treats a missing link like an
                // empty one, so the last branch is reached only with a link to print.
                link = !stored ? "  (no history record)"
                       : stored->urlResult.value_or("").empty()
                           ? "  (no result link)"
                           : "  result link " + *stored->urlResult;
            }
            std::printf("  %s%s\n", name.c_str(), link.c_str());
        }
    }

    // Not owned, and null when no pictures were asked for; runApp keeps it alive longer than the
    // report.
    engine::SceneRenderer* renderer = nullptr;
    std::string picturesFolder;
    // The picture of the screen that appeared in the last frame.
    std::string retakenPicture;
    // Held, so that a screen or list that went away cannot be taken for a new one.
    engine::RefPtr<BaseViewController> shownScreen;
    // The first check of the list that reported belongs to.
    engine::RefPtr<DeviceCheckObject> watchedList;
    engine::RefVector<DeviceCheckObject> reported;
    // The check that the waiting lines are about, or null when none is open.
    engine::RefPtr<DeviceCheckObject> openCheck;
    double openSince = 0;
    // Lines printed for the open check so far; it sets when the next one is due.
    int progressLines = 0;
    int screensShown = 0;
};

// The engine, the phone and the HTTP client of the run, put back when it ends.
class Platform {
public:
    // Sets up process-wide singletons, so it must run before the app is launched, and two of these
    // must not live at once. The phone is referred to and not owned, so it has to outlive this
    // object.
    Platform(device::SimulatedDevice& phone, const RunFolders& folders, const std::string& assets) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetsPath(assets);
        files->setWritablePath(folders.writable);
        engine::Director* director = engine::Director::getInstance();
        director->setWindowSize(DISPLAY_SIZE);
        director->setVisibleRect({0, 0}, DISPLAY_SIZE);
        engine::Device::setDPI(DISPLAY_DPI);
        engine::Application::setTargetPlatform(engine::Platform::ANDROID);
        connectDeviceToCore(phone);
        java::setJavaSide(&phone);
        // The client hands its tasks to the engine's main thread this way, so the app's objects
        // are not touched from another one.
        httpClient = http::CurlHttpClient::create([](std::function<void()> task) {
            engine::Director::getInstance()->performOnMainThread(std::move(task));
        });
        // The run goes on without a client, since the checks can still be tested; null is then
        // registered below.
        if (!httpClient) {
            writeError("no HTTP client; uploads will not be sent");
        }
        http::setHttpClient(httpClient.get());
    }
    ~Platform() {
        // Unregistered before it is destroyed, so that nothing finds a pointer to a client that is
        // gone. The phone is let go of last.
        http::setHttpClient(nullptr);
        httpClient.reset();
        java::setJavaSide(nullptr);
    }
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

private:
    std::unique_ptr<http::CurlHttpClient> httpClient;
};

// A signal handler gets no object to work on, so the flag is global, and this is the type the
// language lets a handler write.
volatile std::sig_atomic_t caughtSignal = 0;

// Does nothing but set the flag, because printing or freeing memory is not allowed in a handler. A
// second signal replaces the first.
extern "C" void catchSignal(int signal) {
    caughtSignal = signal;
}

// Turns the signals that ask a program to stop into a flag that the frame loop reads, so the
// run ends through its own clean-up and removes its temporary folders. The old handlers come
// back with the object.
class SignalWatch {
public:
    SignalWatch() {
        // Cleared so that a signal from an earlier run in this process does not stop the new one.
        caughtSignal = 0;
        // Zeroed, so no flags are set: a blocking system call that a signal interrupts returns
        // early instead of being restarted.
        struct sigaction action {};
        action.sa_handler = catchSignal;
        sigemptyset(&action.sa_mask);
        for (size_t index = 0; index < WATCHED.size(); ++index) {
            // Stores the handler that was in place, at the same index as its signal, for the
            // destructor to put back.
            sigaction(WATCHED[index], &action, &previous[index]);
        }
    }
    ~SignalWatch() {
        for (size_t index = 0; index < WATCHED.size(); ++index) {
            sigaction(WATCHED[index], &previous[index], nullptr);
        }
    }
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // The signal caught, or 0.
    int getSignal() const { return caughtSignal; }

private:
    // A closed pipe on standard output, too: the run's lines have nowhere to go.
    static constexpr std::array<int, 4> WATCHED = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
    std::array<struct sigaction, WATCHED.size()> previous{};
};

}  // namespace

int runApp(int argc, char** argv) {
    std::string error;
    // Leaves out argv[0]. argc must be at least 1, since 0 would wrap round to a huge size.
    const std::optional<RunOptions> options =
        readRunOptions(std::span<char* const>(argv + 1, static_cast<size_t>(argc - 1)), error);
    if (!options) {
        writeError(error);
        std::fprintf(stderr, "Try '%s --help'.\n", COMMAND);
        return EXIT_UNUSABLE;
    }
    // Answered before anything is set up, so help works even without a usable profile or folder.
    if (options->isHelp) {
        std::fputs(USAGE, stdout);
        return EXIT_ENDED;
    }
    // Each line as it happens, also into a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    engine::setDebugLogShown(options->isVerbose);
    const std::string profilePath =
        options->deviceProfilePath.empty() ? DEFAULT_PROFILE : options->deviceProfilePath;
    std::vector<std::string> warnings;
    std::optional<HostProfile> hostProfile = loadHostProfile(profilePath, error, warnings);
    // Printed before the result is tested, so warnings show up even when the profile cannot be
    // used.
    for (const std::string& warning : warnings) {
        writeError("warning: " + warning);
    }
    if (!hostProfile) {
        writeError(error + "; give a JSON device profile with --device");
        return EXIT_SET_UP_FAILED;
    }
    // A reference, so the folders set below change the loaded profile itself and not a copy.
    device::DeviceProfile& profile = hostProfile->phone;
    const std::string assets =
        options->assetsFolder.empty() ? DEFAULT_ASSETS_FOLDER : options->assetsFolder;
    if (std::error_code code; !fs::is_directory(assets, code)) {
        // The system's own error comes first. Without one, a path that exists is something other
        // than a folder, and one that does not is missing.
        const std::string reason = code                       ? code.message()
                                   : fs::exists(assets, code) ? std::strerror(ENOTDIR)
                                                              : std::strerror(ENOENT);
        writeError("cannot use the assets folder " + assets + ": " + reason +
                   "; give the app's assets folder with --assets");
        return EXIT_SET_UP_FAILED;
    }
    const std::unique_ptr<RunFolders> folders = RunFolders::create(*options, profile, error);
    if (!folders) {
        writeError(error);
        return EXIT_SET_UP_FAILED;
    }
    // Done before the phone is made from the profile, so that it starts with the folders that were
    // checked or created and not with empty names.
    profile.sharedFolder = folders->shared;
    profile.historyFolder = folders->history;
    profile.otherFolder = folders->other;

    // Stands between the folders and the platform on purpose. Destruction runs backwards: the
    // platform lets go of the phone, the phone goes, and then the folders are removed.
    device::SimulatedDevice phone(profile);
    const Platform platform(phone, *folders, assets);

    // Attached before launching, so that labels measure as they draw.
    std::unique_ptr<engine::SceneRenderer> renderer;
    if (!options->picturesFolder.empty()) {
        std::error_code code;
        fs::create_directories(options->picturesFolder, code);
        // A failed creation gives its own reason; otherwise the folder may exist and still not be
        // writable, which would show only at the first picture.
        const std::string reason = code ? code.message()
                                   : access(options->picturesFolder.c_str(), W_OK | X_OK) != 0
                                       ? std::strerror(errno)
                                       : "";
        if (!reason.empty()) {
            writeError("cannot write pictures into " + options->picturesFolder + ": " + reason +
                       "; give a writable folder with --pictures");
            return EXIT_SET_UP_FAILED;
        }
        renderer = engine::SceneRenderer::create();
        if (!renderer) {
            writeError("cannot make the renderer for the pictures; run without --pictures");
            return EXIT_SET_UP_FAILED;
        }
        renderer->attach();
    }

    // Set before the launch, so that the app finds these modes when it starts.
    SettingManager* settings = SettingManager::getInstance();
    settings->isExternalModeEnabled = options->isExternal;
    settings->isGuidedMode = !options->isUnguided;
    settings->isSequenceMode = options->isSequence;
    // It takes both to have the main screen submit: the first switches the layout, the second
    // leaves out the result screen.
    if (options->isSubmittedOnMain) {
        settings->isMiddleBarLayout = false;
        settings->isResultHistoryEnabled = false;
    }
    http::LoopbackHttpServer resultService({});
    // Neither an address nor --no-service was given. The server object exists in any case, but it
    // is used, and its port looked at, only then.
    const bool isOwnService = options->serviceAddress.empty() && !options->isServiceless;
    if (isOwnService) {
        if (resultService.getPort() == 0) {
            writeError(
                "cannot start the result service on the loopback address; give one "
                "with --service, or run with --no-service");
            return EXIT_SET_UP_FAILED;
        }
        SettingManager::getInstance()->resultServiceAddress = resultService.getURL("");
        // Set after the start, because the link in the answer contains the server's own address.
        // Every post gets this same reply.
        resultService.setReply(
            {200,
             R"({"status": true, "urlResult": ")" + resultService.getURL(RESULT_LINK_PATH) + "\"}",
             {},
             {}});
    } else {
        // No address is no web address, so each post fails at once.
        SettingManager::getInstance()->resultServiceAddress = options->serviceAddress;
    }

    const SignalWatch signals;
    // Comes before the launch, which may already open one of these screens.
    registerAppScreens();
    initApplication(nullptr);
    engine::Application* application = engine::Application::getInstance();
    if (!application) {
        writeError("the init entry made no application");
        return EXIT_SET_UP_FAILED;
    }
    application->initGLContextAttrs();
    application->applicationDidFinishLaunching();
    std::printf("%s: the app runs on the simulated phone \"%s\"%s.\n", COMMAND,
                profile.deviceName.c_str(), options->isRealTime ? " in real time" : "");

    engine::Director* director = engine::Director::getInstance();
    SimulatedUser user(phone, hostProfile->answers);
    RunReport report(renderer.get(), options->picturesFolder);
    bool hasTestStarted = false;
    std::optional<double> testEnd;
    // The engine's clock need not stand at 0 here, so both the limit and the real-time pace are
    // counted from this value.
    const double start = director->getTotalTime();
    const double limit = start + options->seconds;
    const auto wallStart = std::chrono::steady_clock::now();
    bool isStationAwaited = false;
    // Until the test ends, only a signal, the app's own end or the limit stops the loop. After
    // that it goes on for 30 s, and longer while a post or the station is pending, but not past
    // the limit. With a limit of 1800 s, a test that ends at 400 s stops at about 430 s when
    // nothing is pending.
    while (!signals.getSignal() && !director->isEnded() && director->getTotalTime() < limit &&
           (!testEnd || director->getTotalTime() < *testEnd + AFTER_TEST_SECONDS ||
            DataManager::isSubmittingResult() || isStationAwaited)) {
        // The engine's clock runs far ahead of the network's and the station's; while a post
        // waits for its answer or the app for the station, frames take their real time.
        if (options->isRealTime) {
            std::this_thread::sleep_until(
                wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(director->getTotalTime() - start)));
        } else if (DataManager::isSubmittingResult() || isStationAwaited) {
            std::this_thread::sleep_for(
                std::chrono::duration<float>(director->getAnimationInterval()));
        }
        // Each step moves the clock by the same interval however long the frame really took, which
        // lets the test run faster than real time.
        director->step(director->getAnimationInterval());
        reportHeardTone(phone);
        reportAccelerometerSample(phone);
        const double now = director->getTotalTime();
        // Asked for after the step, since the step may have opened another screen.
        BaseViewController* screen = BaseViewController::getCurrentScreen();
        // The user acts while the arguments are worked out, before the report looks at the checks,
        // so a verdict given at once is printed in this same frame.
        report.afterFrame(now, screen, user.act(screen, now));
        // Acts only when the waiting begins or ends, so the line is printed once and not on each
        // frame.
        if (const bool isAwaited = isWaitingForStation(screen, phone);
            isAwaited != isStationAwaited) {
            isStationAwaited = isAwaited;
            if (isAwaited) {
                std::printf("%8.2f s  the app waits for the station's done.json in %s\n", now,
                            folders->shared.c_str());
            }
        }
        const bool isRunning = isTestRunning(screen);
        // Stays true once set, which tells a test that has ended from one that has not begun.
        hasTestStarted = hasTestStarted || isRunning;
        // Recorded once: a second test started afterwards does not move the end, so the 30 s still
        // count from the first.
        if (hasTestStarted && !isRunning && !testEnd) {
            testEnd = now;
            std::printf("%8.2f s  the test has ended\n", now);
        }
    }

    // Taken while the platform is still in place and the current screen can still be drawn.
    report.saveLastPicture();
    std::printf("%s: %.2f s on the test's clock, %llu frames, %d screens shown%s.\n", COMMAND,
                director->getTotalTime(),
                static_cast<unsigned long long>(director->getTotalFrames()),
                report.getScreensShown(), director->isEnded() ? "; the app ended itself" : "");
    report.printSummary(*folders);
    // Only the host's own service can count what it received; for a given address just the address
    // is printed.
    if (isOwnService) {
        std::printf("result service %s: results posted: %zu\n", resultService.getURL("").c_str(),
                    resultService.getReceived().size());
    } else if (options->isServiceless) {
        std::printf("result service: none (--no-service); the result was not posted\n");
    } else {
        std::printf("result service %s (--service)\n", options->serviceAddress.c_str());
    }
    // Comes before the test for an unfinished run, because a stopped run often has no end either
    // and would report the wrong cause. Ctrl-C is signal 2, which gives 130.
    if (const int signal = signals.getSignal()) {
        writeError("stopped by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")");
        return EXIT_SIGNAL_BASE + signal;
    }
    // An app that ended itself is no failure, even when no end of the test was seen.
    if (!testEnd && !director->isEnded()) {
        // Names the place where the request was looked for, which depends on the mode. The message
        // then tells apart a test that ran out of time, a request without checks, and checks that
        // did not start.
        const std::string requestFolder = options->isExternal ? folders->shared : assets + "/files";
        writeError(hasTestStarted ? "the test did not end within " +
                                        std::to_string(static_cast<int>(options->seconds)) +
                                        " s on the test's clock; give it more with --seconds"
                   : getRunningChecks().empty()
                       ? "no test started: the app found no checks in a request of " +
                             requestFolder +
                             " (request.json, functionList.json, testList.txt or requestIMM.txt)"
                       : "no test started; see the screens above");
        return EXIT_NOT_ENDED;
    }
    return EXIT_ENDED;
}

}  // namespace host
