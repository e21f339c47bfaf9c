/*
 * Turns one command line into a check list on standard output and an exit status. The options and
 * the device profile are read first, and a given request file is shown to the app through a
 * temporary copy of its shared or assets folder. The intake then runs with a simulated phone
 * installed as the Java side, and its list, settings and warnings are gathered into one result.
 * The managers are shared state, so their values are copied out before the warning pass reads the
 * request again with changes. Diagnostics go to standard error.
 */
#include "host/commands/ListChecksCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/DataManager.h"
#include "core/LanguageManager.h"
#include "core/SettingManager.h"
#include "host/commands/CheckListPrinter.h"
#include "host/commands/FileText.h"
#include "host/commands/IntakeFolders.h"
#include "host/commands/ProfileFile.h"
#include "host/commands/RequestFiles.h"
#include "host/commands/RequestWarnings.h"
#include "native/NativeUtils.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/SimulatedDevice.h"
#include "platform/engine/FileUtils.h"
#include "platform/java/JavaSide.h"

namespace host {

namespace {

namespace fs = std::filesystem;
using CheckList = engine::RefVector<DeviceCheckObject>;

// Also the status of --help, which lists nothing.
constexpr int EXIT_LISTED = 0;
constexpr int EXIT_NO_CHECKS = 1;
constexpr int EXIT_UNUSABLE = 2;

constexpr const char* COMMAND = "selftest-host checks";
// Both defaults are macros, so they are fixed when the host is compiled; --assets and --device
// replace them.
constexpr const char* DEFAULT_ASSETS_FOLDER = SELFTEST_ASSETS_DIR;
constexpr const char* DEFAULT_PROFILE = SELFTEST_HOST_DEFAULT_PROFILE;
// The assets' sub-folder of the request files.
constexpr const char* REQUEST_FOLDER = "files";
// The two names tell in the summary which of the data manager's lists took the checks; an empty
// name means that neither did.
constexpr const char* CHECK_LIST = "deviceChecks";
constexpr const char* SEQUENCE_LIST = "sequenceDeviceChecks";
// These must agree with the values that the intake leaves in `settings.requestMode`, since
// getReader picks the reader by them.
constexpr int JSON_REQUEST_MODE = 2;
constexpr int FUNCTION_LIST_MODE = 3;

constexpr const char* USAGE = R"(usage: selftest-host checks [REQUEST_FILE] [options]

Shows the check list that the app makes of a station request, without running a
test: the request intake runs as at the main screen's first entry, on the
simulated phone, and the checks and what the request set are printed as JSON.

REQUEST_FILE is read under its own name, which must be request.json,
functionList.json, testList.txt or requestIMM.txt; --as names a file that is
named otherwise. It takes the place of every request file in the folder that the
app reads: in external mode (the default with a file) the phone's shared folder,
where the tone files that a request names are looked up too; otherwise the
assets folder "files/". Without REQUEST_FILE the app reads the request files it
finds there: its own list in the assets, or with --external the station's files
in the shared folder. Nothing is written to either folder.

options:
  --as NAME        read REQUEST_FILE as the request file NAME
  --device FILE    the simulated phone: a JSON device profile (default: the
                   host's default profile)
  --shared DIR     the phone's shared folder (default: the profile's)
  --external       external mode on (the default with REQUEST_FILE)
  --no-external    external mode off (the default without REQUEST_FILE)
  --no-guided      guided mode off (it is on by default)
  --sequence       sequence mode on: the checks go into the sequence list
  --assets DIR     the app's assets (default: the repository's)
  --table          print a short table instead of JSON
  -h, --help       print this text

What the app passes over in the request it read goes to standard error, a
line each: keys and members it does not know, options that change nothing,
values it replaces by a default. The list is still the one the app makes.

exit status:
  0  the list holds checks
  1  the request yields no checks (the empty list is printed and the reason
     goes to standard error)
  2  a command line or a file that cannot be used (nothing is printed)
)";

// The command line after parsing. A field whose option is absent keeps the default given here, and
// an empty path means that nothing was given.
struct Options {
    // Empty when none is given.
    fs::path requestPath;
    // Set when there is a request path, and then a name that isRequestFileName accepts: the value
    // of --as or else the file's own name.
    std::string requestName;
    fs::path profilePath = DEFAULT_PROFILE;
    // Empty: the profile's.
    fs::path sharedFolder;
    fs::path assetsFolder = DEFAULT_ASSETS_FOLDER;
    // Unset: on exactly when a request file is given.
    std::optional<bool> isExternal;
    bool isGuided = true;
    bool isSequence = false;
    bool isTable = false;
    bool isHelp = false;
};

// The options, or none with the reason in `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string& error) {
    Options options;
    // Kept apart until the loop ends, because --as may stand before or after the request file.
    std::optional<std::string> givenName;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Takes the next word whatever it looks like and moves `index` past it, so the loop does
        // not read it again. In "--as --table" the name is therefore "--table", and no table is
        // asked for.
        const auto takeValue = [&]() -> std::optional<std::string> {
            if (index + 1 >= arguments.size()) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            return arguments[++index];
        };
        if (argument == "--help" || argument == "-h") {
            // The loop goes on after this, so an unknown option later in the line is still an
            // error despite --help.
            options.isHelp = true;
        } else if (argument == "--external") {
            // When --external and --no-external are both given, the later one wins.
            options.isExternal = true;
        } else if (argument == "--no-external") {
            options.isExternal = false;
        } else if (argument == "--no-guided") {
            options.isGuided = false;
        } else if (argument == "--sequence") {
            options.isSequence = true;
        } else if (argument == "--table") {
            options.isTable = true;
        } else if (argument == "--as" || argument == "--device" || argument == "--shared" ||
                   argument == "--assets") {
            const std::optional<std::string> value = takeValue();
            if (!value) {
                return std::nullopt;
            }
            if (argument == "--as") {
                givenName = *value;
            } else if (argument == "--device") {
                options.profilePath = *value;
            } else {
                (argument == "--shared" ? options.sharedFolder : options.assetsFolder) = *value;
            }
        } else if (argument.starts_with("-")) {
            // A word that starts with "-" is not taken as a file, a lone "-" included; such a file
            // can be given as "./-name".
            error = "unknown option " + argument;
            return std::nullopt;
        } else if (!options.requestPath.empty()) {
            error = "more than one request file";
            return std::nullopt;
        } else if (argument.empty()) {
            // An empty path stands for "no request file", so storing this word would make it
            // vanish without a message.
            error = "an empty request file name";
            return std::nullopt;
        } else {
            options.requestPath = argument;
        }
    }
    // Help needs no usable request, so the checks of the name are passed over.
    if (options.isHelp) {
        return options;
    }
    if (givenName && options.requestPath.empty()) {
        error = "--as names a request file, but none is given";
        return std::nullopt;
    }
    if (!options.requestPath.empty()) {
        // "list.json" alone gives the name "list.json", which is refused; with "--as request.json"
        // the same file is accepted and later copied under that name.
        options.requestName = givenName.value_or(options.requestPath.filename().string());
        if (!isRequestFileName(options.requestName)) {
            error = "\"" + options.requestName +
                    "\" is no request file name: use request.json, functionList.json, "
                    "testList.txt or requestIMM.txt, or give one with --as";
            return std::nullopt;
        }
    }
    return options;
}

// Drops the reason, for callers to whom a file that cannot be read simply counts as absent.
std::optional<std::string> readFile(const fs::path& path) {
    std::string reason;
    return readFileText(path, reason);
}

// Standard error keeps these lines out of the JSON that a caller may be parsing from standard
// output.
void writeError(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", COMMAND, message.c_str());
}

// Hands back the exit status, so that a caller can report and leave in one return statement.
int failUnusable(const std::string& message) {
    writeError(message);
    std::fprintf(stderr, "Try '%s --help'.\n", COMMAND);
    return EXIT_UNUSABLE;
}

// The engine's folders and the Java side for one run, given back when it ends.
class PlatformScope {
public:
    // The initialisers save the current paths and Java side before the body replaces them. The
    // scope keeps only the pointer `side`, so the object behind it must outlive the scope.
    PlatformScope(const fs::path& assets, const fs::path& writable, java::JavaSide* side)
        : previousAssets(files->getAssetsPath()),
          previousWritable(files->getWritablePath()),
          previousSide(java::getJavaSide()) {
        files->setAssetsPath(assets.string());
        files->setWritablePath(writable.string());
        java::setJavaSide(side);
    }
    // Puts the saved values back on every way out of the intake, the early returns included, so
    // that no pointer to the simulated phone stays behind.
    ~PlatformScope() {
        java::setJavaSide(previousSide);
        files->setAssetsPath(previousAssets);
        files->setWritablePath(previousWritable);
    }
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

private:
    // Must stay the first member: members are initialised in the order of declaration, and both
    // saved paths are read through this pointer.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string previousAssets;
    std::string previousWritable;
    java::JavaSide* previousSide = nullptr;
};

// What one intake leaves behind, taken out of the managers so that it stays as it was while the
// warning pass changes them.
struct IntakeResult {
    CheckList checks;
    RequestSummary summary;
    std::vector<std::string> warnings;
};

// Copies the managers' present values and leaves `summary.list` unset, because only the caller
// knows where the checks went. The warning pass calls it again after each changed reading.
RequestSummary summarizeRequest(const DataManager& data, const SettingManager& settings) {
    RequestSummary summary;
    summary.requestMode = settings.requestMode;
    summary.requestName = data.requestName;
    summary.isAutoStart = data.isAutoStart;
    summary.isAutoSubmit = data.isAutoSubmit;
    summary.isWriteAll = data.isWriteAll;
    summary.isShowAll = data.isShowAll;
    summary.languageCode = LanguageManager::getLanguageCode();
    summary.isAdsShown = settings.isAdsShown;
    summary.isPortIndexShown = settings.isPortIndexShown;
    summary.portIndexText = settings.portIndexText;
    summary.clickedStatusText = data.clickedStatusText;
    summary.clickedStatusFileName = data.clickedStatusFileName;
    summary.frequencyTolerance = data.frequencyTolerance;
    summary.frequencyHitCount = data.frequencyHitCount;
    summary.soundFiles = data.soundFiles;
    summary.soundFrequencies = data.soundFrequencies;
    summary.soundLabels = data.soundLabels;
    return summary;
}

using Reader = CheckList (*)(std::string fileName, bool fromSharing, std::string content);

// The reader of the app's request mode.
Reader getReader(int requestMode) {
    // Modes 2 and 3 have readers of their own; any other value, an unexpected one included, goes
    // to initDeviceChecks.
    switch (requestMode) {
        case JSON_REQUEST_MODE:
            return &DataManager::initDeviceChecks3;
        case FUNCTION_LIST_MODE:
            return &DataManager::initDeviceChecks2;
        default:
            return &DataManager::initDeviceChecks;
    }
}

// What the app passes over in the request file it read. The file is read again as the app
// reads it, with changes, to see which options count; those readings change what the managers
// hold, so this comes after everything else of the intake.
std::vector<std::string> findWarnings(const IntakeResult& intake,
                                      const device::DeviceProfile& profile, const fs::path& assets,
                                      bool isExternal) {
    ReadRequest request;
    request.name = intake.summary.requestName;
    // Without checks no reader took the request, and the reasons go out on their own.
    if (request.name.empty() || intake.checks.empty()) {
        return {};
    }
    // The folder that the intake read from: with a request file it is the temporary one, since the
    // caller has already replaced `profile.sharedFolder` or `assets`.
    const fs::path folder = isExternal ? fs::path(profile.sharedFolder) : assets / REQUEST_FOLDER;
    std::optional<std::string> text = readFile(folder / request.name);
    // Warnings are an extra, so a file that cannot be read again costs the warnings and not the
    // list.
    if (!text) {
        return {};
    }
    const SettingManager* settings = SettingManager::getInstance();
    request.text = std::move(*text);
    request.requestMode = intake.summary.requestMode;
    // A language in the request is taken to count only in external mode, and only while the app
    // does not follow the system's language.
    request.isLanguageRead = isExternal && !settings->isSystemLanguageFollowed;
    for (const DeviceCheckObject* check : intake.checks) {
        request.checkKeys.push_back(check->key);
        // A check without a type is one whose key the app did not recognise; it stays in the list,
        // so its key goes into both vectors.
        if (check->type == DEVICE_CHECK_NONE) {
            request.unknownKeys.push_back(check->key);
        }
    }
    // Chosen once from the mode of the first reading, because the readings below may change the
    // mode in the settings.
    const Reader reader = getReader(request.requestMode);
    // Held, so that what the readings leave in the managers points to live checks.
    std::vector<CheckList> readings;
    // For each changed text the callback reads the request anew and returns list and settings as
    // one JSON text, so a change that has an effect shows as a difference between two texts. The
    // list name is unset in all of them and makes no difference.
    return findRequestWarnings(request, [&](const std::string& changed) {
        readings.push_back(reader(request.name, false, changed));
        return writeCheckListJson(readings.back(),
                                  summarizeRequest(*DataManager::getInstance(), *settings));
    });
}

// The start-up steps that the intake depends on, then the main screen's first build of the
// list, which keeps a list that holds checks as the test's list of the mode.
std::optional<IntakeResult> runIntake(const device::DeviceProfile& profile, const fs::path& assets,
                                      const fs::path& writable, const Options& options,
                                      bool isExternal) {
    // Declared before `platform`, so it is destroyed after it: the former Java side is back in
    // place before the phone goes away.
    device::SimulatedDevice phone(profile);
    // The platform answers these lists inside the request call, as the readers expect.
    phone.onCamerasRequested(
        [](std::vector<std::string> list) { NativeUtils::didFinishGetCameras(list); });
    // The handlers must be set before the phone is installed and the managers start, or a list
    // could be requested with nobody to answer.
    phone.onMicrophonesRequested(
        [](std::vector<std::string> list) { NativeUtils::didFinishGetMicrophones(list); });
    const PlatformScope platform(assets, writable, &phone);

    SettingManager* settings = SettingManager::getInstance();
    if (!settings) {
        return std::nullopt;
    }
    // The modes go in before the preloads and the intake, so that these steps run under the modes
    // of the command line and not under the managers' defaults.
    settings->isExternalModeEnabled = isExternal;
    settings->isGuidedMode = options.isGuided;
    settings->isSequenceMode = options.isSequence;
    LanguageManager::preload();
    DataManager::preload();
    DataManager* data = DataManager::getInstance();
    if (!data) {
        return std::nullopt;
    }

    // No file name or content is passed in: the app looks for its request file itself, and
    // `data->requestName` tells afterwards which one it read.
    CheckList checks = DataManager::initDeviceChecksWithUpdateOrNot("", "");
    const char* list = "";
    // Stays empty when there are no checks, since nothing is stored then.
    if (!checks.empty()) {
        if (settings->isSequenceMode) {
            data->setSequenceDeviceChecks(std::move(checks));
            list = SEQUENCE_LIST;
        } else {
            data->setDeviceChecks(std::move(checks));
            list = CHECK_LIST;
        }
    }
    IntakeResult result;
    // Read back from the manager, because `checks` has been moved from. After an empty intake this
    // is whatever the manager held before, which is an empty list only from its first state.
    result.checks =
        settings->isSequenceMode ? data->getSequenceDeviceChecks() : data->getDeviceChecks();
    // Must come before findWarnings, whose readings overwrite the values copied here.
    result.summary = summarizeRequest(*data, *settings);
    result.summary.list = list;
    result.warnings = findWarnings(result, profile, assets, isExternal);
    return result;
}

// Why the folder that the intake read gives no checks, for the operator.
void explainNoChecks(bool isExternal, const std::string& sharedFolder, const fs::path& assets) {
    // Settled first, because with an empty folder name the paths below would be relative to the
    // working directory.
    if (isExternal && sharedFolder.empty()) {
        writeError(
            "no checks: external mode reads the shared folder, and neither --shared nor the "
            "profile names one");
        return;
    }
    // With a request file this is the temporary folder, so the lookup finds that one file and no
    // other request file of the operator's.
    const fs::path folder = isExternal ? fs::path(sharedFolder) : assets / REQUEST_FOLDER;
    const std::vector<std::string> reasons =
        explainEmptyRequest([&folder](const std::string& name) { return readFile(folder / name); });
    // No reason at all means that no request file was found to complain about, so the message
    // names the folder instead.
    if (reasons.empty()) {
        writeError(
            "no checks: no request file (request.json, functionList.json, testList.txt "
            "or requestIMM.txt) in " +
            folder.string());
        return;
    }
    writeError("no checks: no request file yields one");
    for (const std::string& reason : reasons) {
        std::fprintf(stderr, "  %s\n", reason.c_str());
    }
}

}  // namespace

int runListChecks(int argc, char** argv) {
    // Leaves out the command word; with an `argc` of 0 there is none, and the range is empty.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string error;
    const std::optional<Options> options = parseOptions(arguments, error);
    if (!options) {
        return failUnusable(error);
    }
    if (options->isHelp) {
        std::fputs(USAGE, stdout);
        return EXIT_LISTED;
    }

    std::vector<std::string> warnings;
    std::optional<HostProfile> hostProfile =
        loadHostProfile(options->profilePath.string(), error, warnings);
    // Printed before the profile is tested, so that warnings gathered up to a failure are not
    // lost.
    for (const std::string& warning : warnings) {
        writeError("warning: " + warning);
    }
    if (!hostProfile) {
        return failUnusable(error + "; give a JSON device profile with --device");
    }
    device::DeviceProfile* const profile = &hostProfile->phone;
    std::error_code fileError;
    if (!options->sharedFolder.empty()) {
        // --shared takes precedence over the profile. The absolute path keeps its meaning wherever
        // it is used later.
        profile->sharedFolder = fs::absolute(options->sharedFolder, fileError).string();
    }
    const bool hasRequest = !options->requestPath.empty();
    // Read only to report a bad file with its reason before any folder is made; the text is
    // dropped, and the makers copy the file itself.
    if (std::string reason; hasRequest && !readFileText(options->requestPath, reason)) {
        return failUnusable("cannot read the request file " + options->requestPath.string() + ": " +
                            reason);
    }
    fs::path assets = fs::absolute(options->assetsFolder, fileError);
    if (fileError || !fs::is_directory(assets, fileError)) {
        // The system's own error comes first. Without one, a path that exists is something other
        // than a folder, and one that does not is missing.
        const std::string reason = fileError                       ? fileError.message()
                                   : fs::exists(assets, fileError) ? std::strerror(ENOTDIR)
                                                                   : std::strerror(ENOENT);
        return failUnusable("cannot use the assets folder " + options->assetsFolder.string() +
                            ": " + reason + "; give the app's assets folder with --assets");
    }
    // Held until the function returns, because explainNoChecks at the end still reads from the
    // folders that are removed with it.
    const std::unique_ptr<IntakeFolders> folders = IntakeFolders::create();
    if (!folders) {
        return failUnusable("cannot make a temporary folder in " +
                            fs::temp_directory_path(fileError).string() +
                            "; set TMPDIR to a writable folder");
    }
    // An explicit option wins; otherwise a request file alone turns external mode on.
    // "request.json --no-external" therefore goes through the assets folder.
    const bool isExternal = options->isExternal.value_or(hasRequest);
    if (hasRequest && isExternal) {
        // From here on the profile names the temporary folder, so the phone, the warnings and the
        // explanation all look at the same files. A profile without a shared folder is fine: the
        // new one then holds the request alone.
        profile->sharedFolder = folders
                                    ->makeSharedFolder(profile->sharedFolder, options->requestPath,
                                                       options->requestName)
                                    .string();
        if (profile->sharedFolder.empty()) {
            return failUnusable("cannot set up the shared folder");
        }
    } else if (hasRequest) {
        assets = folders->makeAssetsFolder(assets, options->requestPath, options->requestName);
        if (assets.empty()) {
            return failUnusable("cannot set up the assets folder");
        }
    }

    const std::optional<IntakeResult> result =
        runIntake(*profile, assets, folders->getWritableFolder(), *options, isExternal);
    // None comes back only when a manager has no instance; a request without checks is still a
    // result.
    if (!result) {
        return failUnusable("out of memory");
    }
    const std::string output = options->isTable
                                   ? writeCheckListTable(result->checks, result->summary)
                                   : writeCheckListJson(result->checks, result->summary);
    std::fwrite(output.data(), 1, output.size(), stdout);
    // Flushed before the warnings, so that the list comes first when both streams go to the same
    // place.
    std::fflush(stdout);
    for (const std::string& warning : result->warnings) {
        writeError("warning: " + warning);
    }
    // The empty list has been printed by now; only the reason and the status differ from a run
    // with checks.
    if (result->checks.empty()) {
        explainNoChecks(isExternal, profile->sharedFolder, assets);
        return EXIT_NO_CHECKS;
    }
    return EXIT_LISTED;
}

}  // namespace host
