/*
 * Builds the one app that a fuzz process keeps for its whole life and puts it back to a known
 * state between inputs. The first get() makes a private folder, the test environment, the
 * simulated phone and a guard, which the environment then uses as its Java side. A call from the
 * app passes the guard's table of argument rules before it reaches the phone, and a broken rule
 * aborts the process. Targets call reset() before using an input, because the managers and folders
 * outlive each run, and cut the input up with takeSection().
 */
#include "fuzz/support/FuzzApp.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <variant>

#include "catalogue/RequestText.h"
#include "core/LanguageManager.h"
#include "fuzz/support/FuzzRules.h"
#include "native/NativeUtils.h"
#include "native/WebLink.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/UserDefault.h"

namespace fuzz {

namespace {

// Selects the test that isSafe() applies to an argument.
enum class Kind { FILE_NAME, LINK, NUMBER };

// Which argument of a Java method must be safe, and how.
struct GuardedArgument {
    std::string_view method;
    // Counted from zero among the arguments of the Java call.
    size_t index;
    Kind kind;
};

// A method has one row for each guarded argument: writeTextToFolder has rows for 1 and 2, so its
// argument 0 goes through unchecked. A method without a row is passed on as it is, so a new Java
// method that takes a file name, link or number needs a row here.
constexpr std::array GUARDED_ARGUMENTS = {
    GuardedArgument{"getSharingFilePath", 0, Kind::FILE_NAME},
    GuardedArgument{"readTextFromSharing", 0, Kind::FILE_NAME},
    GuardedArgument{"writeTextToSharing", 1, Kind::FILE_NAME},
    GuardedArgument{"removeFileFromSharing", 0, Kind::FILE_NAME},
    GuardedArgument{"readTextFromHistory", 0, Kind::FILE_NAME},
    GuardedArgument{"writeTextToHistory", 1, Kind::FILE_NAME},
    GuardedArgument{"removeFileFromHistory", 0, Kind::FILE_NAME},
    GuardedArgument{"readTextFromFolder", 0, Kind::FILE_NAME},
    GuardedArgument{"readTextFromFolder", 1, Kind::FILE_NAME},
    GuardedArgument{"writeTextToFolder", 1, Kind::FILE_NAME},
    GuardedArgument{"writeTextToFolder", 2, Kind::FILE_NAME},
    GuardedArgument{"removeFileFromFolder", 0, Kind::FILE_NAME},
    GuardedArgument{"removeFileFromFolder", 1, Kind::FILE_NAME},
    GuardedArgument{"openWebBrowser", 0, Kind::LINK},
    GuardedArgument{"callTheNumber", 0, Kind::NUMBER},
};

bool isSafe(Kind kind, std::string_view text) {
    switch (kind) {
        case Kind::FILE_NAME:
            return requesttext::isPlainFileName(text);
        case Kind::LINK:
            return isWebLink(text);
        case Kind::NUMBER:
            return isDialable(text);
    }
    // Reached only by a kind without a case above, which then counts as unsafe.
    return false;
}

constexpr std::string_view SECTION_END = "\n--\n";
// The design display of the screens' tests.
constexpr engine::Size DISPLAY_SIZE{640, 1136};
constexpr int DISPLAY_DPI = 320;

}  // namespace

void fail(std::string_view rule, std::string_view detail) {
    // A string_view need not end in a zero byte, so the length is passed as the precision, which
    // printf expects as an int.
    std::fprintf(stderr, "fuzz rule broken: %.*s: \"%.*s\"\n", static_cast<int>(rule.size()),
                 rule.data(), static_cast<int>(detail.size()), detail.data());
    // The abort signal is what makes the fuzzer record the input as a crash.
    std::abort();
}

java::JavaResult GuardedJavaSide::callStatic(std::string_view classPath, std::string_view method,
                                             std::string_view signature,
                                             std::span<const java::JavaArgument> arguments) {
    for (const GuardedArgument& guarded : GUARDED_ARGUMENTS) {
        // The loop goes on after a match, since a later row may guard another argument of the same
        // method. A call with too few arguments skips the row instead of reading past the end.
        if (guarded.method != method || guarded.index >= arguments.size()) {
            continue;
        }
        // Gives null when the argument holds another type than a string, and the rule is then not
        // applied.
        const auto* text = std::get_if<std::string>(&arguments[guarded.index]);
        if (text && !isSafe(guarded.kind, *text)) {
            fail(std::string(method) + " is handed an unsafe argument", *text);
        }
    }
    return side.callStatic(classPath, method, signature, arguments);
}

FuzzApp& FuzzApp::get() {
    static FuzzApp app;
    return app;
}

FuzzApp::FuzzApp() {
    // The environment's folders live under the test temporary folder, which this process takes
    // for itself, so that several targets can run side by side.
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-XXXXXX").string();
    // mkdtemp() writes the chosen name over the X's in place, so it needs a writable buffer, and
    // the path is valid only after it succeeds.
    if (!mkdtemp(pattern.data())) {
        fail("a folder of the process's own", pattern);
    }
    processFolder = pattern;
    // Has to be set before the environment is made, so that its folders land inside the process's
    // own.
    setenv("TEST_TMPDIR", processFolder.c_str(), 1);
    environment = std::make_unique<test::AppTestEnvironment>(DISPLAY_SIZE);
    // Both paths derive from the environment's root, so this cannot run before the environment
    // exists.
    for (const std::filesystem::path& folder : {getSharedFolder(), getHistoryFolder()}) {
        std::filesystem::create_directories(folder);
    }
    device::DeviceProfile profile;
    profile.sharedFolder = getSharedFolder().string();
    profile.historyFolder = getHistoryFolder().string();
    profile.otherFolder = getRoot().string();
    phone = std::make_unique<device::SimulatedDevice>(profile);
    // The phone answers the list requests inside them, as the Java side does.
    phone->onCamerasRequested(
        [](std::vector<std::string> list) { NativeUtils::didFinishGetCameras(list); });
    phone->onMicrophonesRequested(
        [](std::vector<std::string> list) { NativeUtils::didFinishGetMicrophones(list); });
    phone->onHistoryFilesRequested(
        [](std::vector<std::string> list) { NativeUtils::didFinishGetHistoryFiles(list); });
    // The guard keeps a reference to the phone, so the phone must be made first and outlive it.
    guard = std::make_unique<GuardedJavaSide>(*phone);
    environment->useJavaSide(*guard);
}

FuzzApp::~FuzzApp() {
    // The environment goes first, while the phone and guard still exist and before its folders are
    // deleted. The error code keeps a failed removal from throwing out of the destructor.
    environment.reset();
    std::error_code error;
    std::filesystem::remove_all(processFolder, error);
}

void FuzzApp::reset() {
    // No language code stored by an earlier input.
    std::error_code error;
    // The file is deleted before reload(), which would otherwise bring the old settings back. The
    // error code makes a missing file no failure.
    std::filesystem::remove(environment->getWritableFolder() / engine::UserDefault::FILE_NAME,
                            error);
    engine::UserDefault::getInstance()->reload();
    environment->reset();
    // Set after the environment's reset, so that the reset cannot undo it.
    engine::Device::setDPI(DISPLAY_DPI);
    LanguageManager::preload();
    // Comes after the steps above, so that calls they may make are not left in the record.
    phone->clearCalls();
    for (const std::filesystem::path& folder : {getSharedFolder(), getHistoryFolder()}) {
        std::filesystem::remove_all(folder, error);
        std::filesystem::create_directories(folder, error);
    }
}

void FuzzApp::writeShared(const std::string& name, std::string_view text) const {
    // Replaces any earlier text of that name. The temporary stream closes at the end of the
    // statement, so the file is complete on return.
    std::ofstream(getSharedFolder() / name, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string takeSection(std::string_view& rest) {
    // For "a\n--\nb" the end is 1, the section is "a", and 1 + 4 characters are removed, which
    // leaves "b". Without a separator the section is all that remains and the rest becomes empty;
    // that case is tested apart because npos plus 4 would wrap round.
    const size_t end = rest.find(SECTION_END);
    std::string section(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + SECTION_END.size());
    return section;
}

}  // namespace fuzz
