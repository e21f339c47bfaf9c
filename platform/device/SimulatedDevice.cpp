/*
 * Answers the static Java methods of a simulated phone by registering a handler or a fixed answer
 * per method name and JVM signature. The constructor stores the profile and then runs the add
 * functions, which walk the tables below or register single lambdas. The lambdas read the profile
 * and the detector and camera state when they are called, so a later profile change shows in the
 * next answer. Void requests that produce data pass it to a hook before they return. File requests
 * first turn a name into an optional path, and the read, write and remove helpers accept an empty
 * one.
 */
#include "platform/device/SimulatedDevice.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

namespace device {

namespace {

using java::JavaArgument;
using java::JavaResult;
using Arguments = std::span<const JavaArgument>;

constexpr std::string_view NOTHING_TO_VOID = "()V";
constexpr std::string_view NOTHING_TO_BOOL = "()Z";
constexpr std::string_view NOTHING_TO_TEXT = "()Ljava/lang/String;";
constexpr std::string_view BOOL_TO_VOID = "(Z)V";
constexpr std::string_view TEXT_TO_VOID = "(Ljava/lang/String;)V";
constexpr std::string_view TEXT_TO_TEXT = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr std::string_view TWO_TEXTS_TO_VOID = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr std::string_view TWO_TEXTS_TO_TEXT =
    "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
constexpr std::string_view THREE_TEXTS_TO_VOID =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
constexpr std::string_view INT_BOOL_TO_TEXT = "(IZ)Ljava/lang/String;";

// The values of isShakeNotSupported's int argument that select a profile flag; any other value is
// answered with true.
constexpr int MOTION_KIND = 1;
constexpr int ACCELEROMETER_KIND = 2;

// Detectors switched by one boolean.
constexpr std::string_view BOOL_DETECTORS[] = {
    "setGPSDetector",
    "setBluetoothDetector",
    "setPhoneCallDetector",
    "setProximityDetector",
    "setCompassDetector",
    "setVolumeButtonDetector",
    "setAudioFrequencyDetector",
    "setFlashLightDetector",
    "setVibrationDetector",
    "setHomeDetector",
    "setPowerDetector",
    "setTouchIDNotEnrolledForSemi",
    "set3DTouchDetector",
    "setNetworkDetector",
    "setHeadsetDetector",
    "setAccelerometerDetector",
    "setChargeDetector",
    "setBarometerDetector",
    "setLightDetector",
};

// Pairs a getter without arguments with a pointer to the profile member it returns. The table
// names the member and not its text, so one constant table serves every profile and the text is
// looked up at each call.
struct TextAnswer {
    std::string_view method;
    std::string DeviceProfile::*field;
};

constexpr TextAnswer TEXT_ANSWERS[] = {
    {"getAppName", &DeviceProfile::appName},
    {"getAppVersion", &DeviceProfile::appVersion},
    {"getAppBuild", &DeviceProfile::appBuild},
    {"getDeviceManufacturer", &DeviceProfile::deviceManufacturer},
    {"getDeviceId", &DeviceProfile::deviceId},
    {"getDeviceName", &DeviceProfile::deviceName},
    {"getSystemName", &DeviceProfile::systemName},
    {"getSystemVersion", &DeviceProfile::systemVersion},
    {"getHardwareMachine", &DeviceProfile::hardwareMachine},
    {"getHardwareDescription", &DeviceProfile::hardwareDescription},
    {"getDeviceColor", &DeviceProfile::deviceColor},
    {"getCPUInfos", &DeviceProfile::cpuInfos},
    {"getDeviceModel", &DeviceProfile::deviceModel},
    {"getDeviceIpAddress", &DeviceProfile::deviceIpAddress},
};

// The capacity and memory texts; their int and bool arguments do not change the answer.
struct SizeAnswer {
    std::string_view method;
    // Kept per entry because the descriptors differ: getTotalCapacity takes an int and two
    // booleans, the other three an int and one boolean.
    std::string_view signature;
    std::string DeviceProfile::*field;
};

constexpr SizeAnswer SIZE_ANSWERS[] = {
    {"getAvailableCapacity", INT_BOOL_TO_TEXT, &DeviceProfile::availableCapacity},
    {"getInUseMemory", INT_BOOL_TO_TEXT, &DeviceProfile::inUseMemory},
    {"getTotalMemory", INT_BOOL_TO_TEXT, &DeviceProfile::totalMemory},
    {"getTotalCapacity", "(IZZ)Ljava/lang/String;", &DeviceProfile::totalCapacity},
};

struct Method {
    std::string_view name;
    std::string_view signature;
};

// Methods whose work happens on a real phone only: asking for permissions, dialling, playing,
// opening pages. They are recorded and have no effect here.
constexpr Method SILENT_METHODS[] = {
    {"enableAllPermissions", NOTHING_TO_VOID},
    {"enableReadFilePermission", NOTHING_TO_VOID},
    {"enableGPSPermission", NOTHING_TO_VOID},
    {"enableRecordPermission", NOTHING_TO_VOID},
    {"enableCameraPermission", NOTHING_TO_VOID},
    {"enableBluetooth", NOTHING_TO_VOID},
    {"disableBluetooth", NOTHING_TO_VOID},
    {"goToSettingTouchID", NOTHING_TO_VOID},
    {"connectToWifi", TWO_TEXTS_TO_VOID},
    {"callTheNumber", TEXT_TO_VOID},
    {"applicationWillEnterForeground", NOTHING_TO_VOID},
    {"startReadDeviceInfo", NOTHING_TO_VOID},
    {"startSoundOnEarphone", "(Ljava/lang/String;ZF)V"},
    {"stopSoundOnEarphone", NOTHING_TO_VOID},
    {"pauseSoundOnEarphone", NOTHING_TO_VOID},
    {"resumeSoundOnEarphone", NOTHING_TO_VOID},
    {"setSystemVolumeToMax", NOTHING_TO_VOID},
    {"setSystemVolumeToMedium", NOTHING_TO_VOID},
    {"setSystemVolumeToOriginal", NOTHING_TO_VOID},
    {"enableMicrophone", TEXT_TO_VOID},
    {"setBrightnessToMedium", NOTHING_TO_VOID},
    {"setBrightnessToOriginal", NOTHING_TO_VOID},
    {"setBrightnessToMin", NOTHING_TO_VOID},
    {"openImagePicker", "(IZZZ)V"},
    {"openImagePickerPlus", "(ILjava/lang/String;ZLjava/lang/String;I)V"},
    {"closeImagePicker", NOTHING_TO_VOID},
    {"captureImageBufferCamera", NOTHING_TO_VOID},
    {"openWebBrowser", TEXT_TO_VOID},
    {"rateURL", TEXT_TO_VOID},
    {"shareURL", TEXT_TO_VOID},
    {"shareImage", TEXT_TO_VOID},
    {"copyToClipboard", TEXT_TO_VOID},
    {"showLocalNotification", TEXT_TO_VOID},
    {"setLocalNotificationBadgeNumber", "(I)V"},
    {"runTest", "([Ljava/lang/String;)V"},
};

// The argument at `index` as a T; the side checks every call against its signature first, so
// the fallback only keeps a wrong table entry harmless.
template <typename T>
T getArgument(Arguments arguments, size_t index) {
    if (index < arguments.size()) {
        // The stored type must be exactly T, as get_if does not convert. Asking for a bool where
        // an int32_t is stored gives null and falls through to T{}, which is false, 0 or an empty
        // string.
        if (const T* value = std::get_if<T>(&arguments[index])) {
            return *value;
        }
    }
    return T{};
}

std::string getText(Arguments arguments, size_t index) {
    return getArgument<std::string>(arguments, index);
}

// Decides whether a name may be joined to a host folder. "note.txt" passes; "", ".hidden", "a/b"
// and "a..b" are refused. The string_view is given its length of 3 because the NUL in the literal
// would otherwise end the set after the backslash.
bool isPlainName(const std::string& name) {
    return !name.empty() && name.front() != '.' &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos;
}

// The host path of a plain name in a folder, or nothing for any other name or no folder.
std::optional<std::filesystem::path> getFilePath(const std::string& folder,
                                                 const std::string& name) {
    // An empty folder must be refused here, since joining a name to an empty path would give a
    // path relative to the working directory.
    if (folder.empty() || !isPlainName(name)) {
        return std::nullopt;
    }
    return std::filesystem::path(folder) / name;
}

// Resolves two levels, otherFolder/folder/name, and checks both given names. With "logs" and
// "a.txt" the result is otherFolder/logs/a.txt.
std::optional<std::filesystem::path> getFolderFilePath(const std::string& otherFolder,
                                                       const std::string& folder,
                                                       const std::string& name) {
    // The base folder is tested before the join: afterwards the joined path would no longer be
    // empty, and getFilePath could not notice that the base is unset.
    if (otherFolder.empty() || !isPlainName(folder)) {
        return std::nullopt;
    }
    return getFilePath((std::filesystem::path(otherFolder) / folder).string(), name);
}

// Gives the whole content unchanged. A refused name, a file that does not open and a file without
// content all give an empty string, so a caller cannot tell them apart.
std::string readFile(const std::optional<std::filesystem::path>& path) {
    if (!path) {
        return {};
    }
    // Binary mode keeps line endings as they are on hosts that would translate them in text mode.
    std::ifstream file(*path, std::ios::binary);
    if (!file) {
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Replaces the file's content, creating its folder when needed, and tells whether all of it was
// written. An empty path gives false without touching the disk.
bool writeFile(const std::optional<std::filesystem::path>& path, const std::string& content) {
    if (!path) {
        return false;
    }
    std::error_code error;
    // The error is not looked at: if the folder could not be made, opening the file fails and the
    // stream's state reports it below.
    std::filesystem::create_directories(path->parent_path(), error);
    std::ofstream file(*path, std::ios::binary | std::ios::trunc);
    file << content;
    // Closing comes before the test because buffered data may reach the disk only now. The fail
    // state then covers a failed open, write or flush alike.
    file.close();
    return !file.fail();
}

void removeFile(const std::optional<std::filesystem::path>& path) {
    if (path) {
        // The error_code overload does not throw, so removing a file that is not there passes
        // quietly.
        std::error_code error;
        std::filesystem::remove(*path, error);
    }
}

// The names of the regular files in a folder, sorted; none for a folder that is not there.
std::vector<std::string> listFiles(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty()) {
        return names;
    }
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    // Stepping with increment(error) instead of ++ keeps a failing directory read from throwing;
    // the loop then ends with the names found so far.
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (entry->is_regular_file(error)) {
            names.push_back(entry->path().filename().string());
        }
    }
    // The order of directory iteration is unspecified, so sorting makes the answer the same on
    // each host.
    std::sort(names.begin(), names.end());
    return names;
}

template <typename Hook, typename... Values>
void callHook(const Hook& hook, Values&&... values) {
    // An unset std::function tests false; calling it would throw.
    if (hook) {
        // A copy, because the hook may set a new hook of its own kind while it runs.
        const Hook copy = hook;
        copy(std::forward<Values>(values)...);
    }
}

}  // namespace

// The profile is moved into place before the handlers are registered. They capture `this`, so they
// stay tied to this object and its address.
SimulatedDevice::SimulatedDevice(DeviceProfile deviceProfile) : profile(std::move(deviceProfile)) {
    addFlagAnswers();
    addDetectorAnswers();
    addCameraAnswers();
    addInformationAnswers();
    addFileAnswers();
    addSilentAnswers();
}

// A detector that was never switched has no map entry and counts as off. The map's transparent
// comparison lets a string_view be looked up without building a string.
bool SimulatedDevice::isDetectorOn(std::string_view method) const {
    const auto detector = detectors.find(method);
    return detector != detectors.end() && detector->second;
}

void SimulatedDevice::addFlagAnswers() {
    for (const ProfileFlag& flag : getQueryFlags()) {
        // The member pointer is copied into the lambda, because `flag` is a reference that ends
        // with its loop round while the handler stays registered.
        setHandler(flag.name, NOTHING_TO_BOOL,
                   [this, field = flag.field](Arguments) { return JavaResult{profile.*field}; });
    }
    setHandler("isShakeNotSupported", "(I)Z", [this](Arguments arguments) {
        switch (getArgument<int32_t>(arguments, 0)) {
            case MOTION_KIND:
                return JavaResult{profile.isMotionNotSupported};
            case ACCELEROMETER_KIND:
                return JavaResult{profile.isAccelerometerNotSupported};
            default:
                // An unknown kind is reported as not supported, since the question is put in the
                // negative.
                return JavaResult{true};
        }
    });
    setHandler("isBufferCameraStarted", NOTHING_TO_BOOL,
               [this](Arguments) { return JavaResult{bufferCameraStarted}; });
}

void SimulatedDevice::addDetectorAnswers() {
    for (std::string_view method : BOOL_DETECTORS) {
        // The name is captured as a std::string of its own, because switchDetector takes a string
        // and uses it as the map key.
        setHandler(method, BOOL_TO_VOID, [this, name = std::string(method)](Arguments arguments) {
            switchDetector(name, getArgument<bool>(arguments, 0), 0);
            return JavaResult{};
        });
    }
    // The kind reaches the hook only. The map has one entry for this method, so switching kind 1
    // on and then kind 2 off leaves isDetectorOn("setShakeDetector") false.
    setHandler("setShakeDetector", "(ZI)V", [this](Arguments arguments) {
        switchDetector("setShakeDetector", getArgument<bool>(arguments, 0),
                       getArgument<int32_t>(arguments, 1));
        return JavaResult{};
    });
    // Only the first boolean switches the detector; the second is accepted by the signature and
    // not read.
    setHandler("setTouchIDDetector", "(ZZ)V", [this](Arguments arguments) {
        switchDetector("setTouchIDDetector", getArgument<bool>(arguments, 0), 0);
        return JavaResult{};
    });
    // The flash check's end switches the torch off.
    setHandler("stopFlashLightDetector", NOTHING_TO_VOID, [this](Arguments) {
        // It is stored under the name of the switch method, so
        // isDetectorOn("setFlashLightDetector") turns false and the hook sees an ordinary
        // switch-off.
        switchDetector("setFlashLightDetector", false, 0);
        return JavaResult{};
    });
}

void SimulatedDevice::addCameraAnswers() {
    setHandler("startBufferCamera", "(ZZZZ)V", [this](Arguments) {
        // Starting succeeds only if the profile enables the camera. With isCameraEnabled false the
        // flag stays or becomes false, and isBufferCameraStarted then answers false even after a
        // start request. The four boolean arguments have no influence.
        bufferCameraStarted = profile.isCameraEnabled;
        return JavaResult{};
    });
    setHandler("stopBufferCamera", NOTHING_TO_VOID, [this](Arguments) {
        bufferCameraStarted = false;
        return JavaResult{};
    });
    setHandler("getCameras", NOTHING_TO_VOID, [this](Arguments) {
        // The Java method returns void, so the list travels through the hook. The hook takes its
        // vector by value and may change it without touching the profile.
        callHook(camerasHook, profile.cameras);
        return JavaResult{};
    });
    setHandler("getMicrophones", NOTHING_TO_VOID, [this](Arguments) {
        callHook(microphonesHook, profile.microphones);
        return JavaResult{};
    });
}

void SimulatedDevice::addInformationAnswers() {
    for (const TextAnswer& answer : TEXT_ANSWERS) {
        setHandler(answer.method, NOTHING_TO_TEXT,
                   [this, field = answer.field](Arguments) { return JavaResult{profile.*field}; });
    }
    for (const SizeAnswer& answer : SIZE_ANSWERS) {
        setHandler(answer.method, answer.signature,
                   [this, field = answer.field](Arguments) { return JavaResult{profile.*field}; });
    }
    setHandler("getAppURL", TEXT_TO_TEXT, [this](Arguments arguments) {
        // The argument is appended as it comes, without a separator, so the prefix has to end with
        // whatever must stand before it.
        return JavaResult{profile.storeURLPrefix + getText(arguments, 0)};
    });
}

void SimulatedDevice::addFileAnswers() {
    // Only builds the path and does not look whether the file exists; a refused name or an unset
    // folder gives an empty string.
    setHandler("getSharingFilePath", TEXT_TO_TEXT, [this](Arguments arguments) {
        const auto path = getFilePath(profile.sharedFolder, getText(arguments, 0));
        return JavaResult{path ? path->string() : std::string()};
    });
    setHandler("readTextFromSharing", TEXT_TO_TEXT, [this](Arguments arguments) {
        const auto path = getFilePath(profile.sharedFolder, getText(arguments, 0));
        std::string text = readFile(path);
        // The hook gets the text before the return statement moves it away. Its ok flag means that
        // some text was read, so a file without content reports false just as a missing one does.
        callHook(sharingReadHook, !text.empty(), text);
        return JavaResult{std::move(text)};
    });
    // The content is argument 0 and the file name argument 1.
    setHandler("writeTextToSharing", TWO_TEXTS_TO_VOID, [this](Arguments arguments) {
        const std::string name = getText(arguments, 1);
        const auto path = getFilePath(profile.sharedFolder, name);
        const bool ok = writeFile(path, getText(arguments, 0));
        // The path is dereferenced only when ok is true, which writeFile never returns for an
        // empty path. A refused name "a/b" thus reports "Could not write a/b".
        callHook(sharingWrittenHook, ok, ok ? path->string() : "Could not write " + name);
        return JavaResult{};
    });
    setHandler("readTextFromHistory", TEXT_TO_TEXT, [this](Arguments arguments) {
        return JavaResult{readFile(getFilePath(profile.historyFolder, getText(arguments, 0)))};
    });
    // Takes content and name in the same order as the shared write, but the outcome is dropped: no
    // hook hears of a failure.
    setHandler("writeTextToHistory", TWO_TEXTS_TO_VOID, [this](Arguments arguments) {
        writeFile(getFilePath(profile.historyFolder, getText(arguments, 1)), getText(arguments, 0));
        return JavaResult{};
    });
    setHandler("getHistoryFiles", NOTHING_TO_VOID, [this](Arguments) {
        callHook(historyFilesHook, listFiles(profile.historyFolder));
        return JavaResult{};
    });
    // Argument 0 is the folder and argument 1 the file name. In the matching write both move up by
    // one, as the content comes first.
    setHandler("readTextFromFolder", TWO_TEXTS_TO_TEXT, [this](Arguments arguments) {
        return JavaResult{readFile(
            getFolderFilePath(profile.otherFolder, getText(arguments, 0), getText(arguments, 1)))};
    });
    setHandler("writeTextToFolder", THREE_TEXTS_TO_VOID, [this](Arguments arguments) {
        writeFile(
            getFolderFilePath(profile.otherFolder, getText(arguments, 1), getText(arguments, 2)),
            getText(arguments, 0));
        return JavaResult{};
    });
    setHandler("removeFileFromSharing", TEXT_TO_VOID, [this](Arguments arguments) {
        removeFile(getFilePath(profile.sharedFolder, getText(arguments, 0)));
        return JavaResult{};
    });
    setHandler("removeFileFromHistory", TEXT_TO_VOID, [this](Arguments arguments) {
        removeFile(getFilePath(profile.historyFolder, getText(arguments, 0)));
        return JavaResult{};
    });
    setHandler("removeFileFromFolder", TWO_TEXTS_TO_VOID, [this](Arguments arguments) {
        removeFile(
            getFolderFilePath(profile.otherFolder, getText(arguments, 0), getText(arguments, 1)));
        return JavaResult{};
    });
}

void SimulatedDevice::addSilentAnswers() {
    // These get a fixed empty result instead of a handler, as nothing has to be computed when they
    // are called.
    for (const Method& method : SILENT_METHODS) {
        setAnswer(method.name, method.signature, JavaResult{});
    }
}

// Every detector change passes through here, so map and hook stay in step. The hook runs on each
// call, also when the detector already had that state.
void SimulatedDevice::switchDetector(const std::string& method, bool isOn, int kind) {
    // Stored before the hook runs, so that a hook asking isDetectorOn sees the new state.
    detectors.insert_or_assign(method, isOn);
    callHook(detectorHook, DetectorSwitch{method, isOn, kind});
}

}  // namespace device
