/*
 * Turns C++ calls into JNI calls on static methods of one Java class and routes the asynchronous
 * replies back to whoever asked. An operation passes a method name, a JNI signature and its
 * arguments to callVoid, callBool or callString, which pack the arguments and add the class name.
 * A request with a separate reply first puts its delegate or callback into a static slot, and the
 * reply functions at the end look the receiver up there. The slots are shared and unlocked, so
 * requests and replies must run on one thread. How long a slot stays filled differs by request,
 * which decides how long a receiver must stay valid.
 */
#include "native/NativeUtils.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/SettingManager.h"
#include "native/WebLink.h"
#include "platform/java/JavaSide.h"

namespace {

// The application id from which the Java side builds the store link.
constexpr const char* APPLICATION_ID = "quillfen.plovex.android";
// The one kind whose settings page the Java side can open.
constexpr ENUM_DEVICE_CHECK_INDEX SETTINGS_KIND = DEVICE_CHECK_TOUCH_ID;
// Differs from the name of the C++ operation, goToSetting, because the Java method serves this
// single kind and takes no argument to select another.
constexpr const char* SETTINGS_METHOD = "goToSettingTouchID";

// JNI signatures shared by several methods.
constexpr std::string_view NOTHING_TO_VOID = "()V";
// The part after the bracket is the return type and must fit the helper used: V goes with
// callVoid, Z with callBool and a String with callString.
constexpr std::string_view NOTHING_TO_BOOL = "()Z";
constexpr std::string_view NOTHING_TO_TEXT = "()Ljava/lang/String;";
constexpr std::string_view BOOL_TO_VOID = "(Z)V";
// Also used for paths, links and ids: JNI sees only a String, so the signature says nothing about
// what the text holds.
constexpr std::string_view TEXT_TO_VOID = "(Ljava/lang/String;)V";
constexpr std::string_view TEXT_TO_TEXT = "(Ljava/lang/String;)Ljava/lang/String;";
// Both parameters have the same type, so swapped arguments still match this signature. The order
// at each call site has to be checked by eye against the Java method.
constexpr std::string_view TWO_TEXTS_TO_VOID = "(Ljava/lang/String;Ljava/lang/String;)V";
// JNI looks a method up by its name and its whole signature, return type included, so this cannot
// be merged with TWO_TEXTS_TO_VOID although the parameters are equal.
constexpr std::string_view TWO_TEXTS_TO_TEXT =
    "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
// Shared by the memory and capacity queries that take one flag; getTotalCapacity takes two and
// spells out its own.
constexpr std::string_view INT_BOOL_TO_TEXT = "(IZ)Ljava/lang/String;";

// Packs any number of arguments into an array whose length is fixed at compile time. For example,
// the values true and 2 give an array of two, and a call without arguments gives an array of
// length zero, so the helpers need no special case for "()" signatures.
template <typename... Arguments>
std::array<java::JavaArgument, sizeof...(Arguments)> makeArguments(Arguments&&... arguments) {
    // The braces build the elements from left to right, so the array has the order of the call,
    // which must be the order of the types in the signature.
    return {java::JavaArgument(std::forward<Arguments>(arguments))...};
}

// The compiler does not compare the signature with the arguments. Whoever changes a call must keep
// both in step: "(ZI)V" needs a bool and then an int, in that order.
template <typename... Arguments>
void callVoid(std::string_view method, std::string_view signature, Arguments&&... arguments) {
    // A named array rather than a temporary of the parts, so the packed arguments live until the
    // Java call has returned.
    const auto list = makeArguments(std::forward<Arguments>(arguments)...);
    // The java:: qualifier selects the JNI layer's function; this template has the same name.
    java::callVoid(NativeUtils::NativeUtilsClassName, method, signature, list);
}

// For signatures that return Z. The result alone cannot tell a Java answer of false from a call
// that got no answer.
template <typename... Arguments>
bool callBool(std::string_view method, std::string_view signature, Arguments&&... arguments) {
    const auto list = makeArguments(std::forward<Arguments>(arguments)...);
    return java::callBool(NativeUtils::NativeUtilsClassName, method, signature, list);
}

// For signatures that return a String. An empty result may be a real empty text or a call without
// an answer, and callers cannot tell the two apart.
template <typename... Arguments>
std::string callString(std::string_view method, std::string_view signature,
                       Arguments&&... arguments) {
    const auto list = makeArguments(std::forward<Arguments>(arguments)...);
    return java::callString(NativeUtils::NativeUtilsClassName, method, signature, list);
}

// Stores a list callback for the length of its request call: the Java side answers inside the
// call, and the receiver works on state that lives only that long, so a later answer must find
// the slot empty.
void requestList(NativeUtils::ListCallback& slot, NativeUtils::ListCallback callback,
                 std::string_view method) {
    // The slot is a reference to the static member that the matching reply function reads, so it
    // has to be filled before the Java call starts.
    slot = std::move(callback);
    callVoid(method, NOTHING_TO_VOID);
    // Also releases whatever the callback captured. If a receiver asks for the same list again,
    // the inner request empties the slot first and the outer one empties it once more, which does
    // no harm.
    slot = nullptr;
}

// Copied before it is called, so that a receiver which makes a new request of its own kind,
// and so replaces the slot's content, does not destroy itself while it runs.
template <typename Callback, typename... Arguments>
void deliver(const Callback& slot, Arguments&&... arguments) {
    // Calling an empty std::function would throw std::bad_function_call, so a reply nobody waits
    // for ends here.
    if (!slot) {
        return;
    }
    // The copy includes the values the callback captured, so changes a receiver makes to its own
    // by-value captures do not carry over to the next delivery. State that must last has to be
    // captured by reference or pointer.
    const Callback receiver = slot;
    receiver(std::forward<Arguments>(arguments)...);
}

}  // namespace

// Capabilities and states.

bool NativeUtils::isTouchIDNotSupported() {
    // The question is put in the negative: true means the device lacks the feature. Callers must
    // not read the result as "supported"; the same goes for the other NotSupported queries.
    return callBool("isTouchIDNotSupported", NOTHING_TO_BOOL);
}

bool NativeUtils::is3DTouchNotSupported() {
    return callBool("is3DTouchNotSupported", NOTHING_TO_BOOL);
}

bool NativeUtils::isCompassNotSupported() {
    return callBool("isCompassNotSupported", NOTHING_TO_BOOL);
}

bool NativeUtils::isShakeNotSupported(int kind) {
    // The kind goes to Java unchecked; the accepted values are listed at the declaration.
    return callBool("isShakeNotSupported", "(I)Z", kind);
}

bool NativeUtils::isFlashLightNotSupported() {
    return callBool("isFlashLightNotSupported", NOTHING_TO_BOOL);
}

bool NativeUtils::isEarphoneNotSupported() {
    return callBool("isEarphoneNotSupported", NOTHING_TO_BOOL);
}

bool NativeUtils::isPhoneCallNotSupported() {
    return callBool("isPhoneCallNotSupported", NOTHING_TO_BOOL);
}

bool NativeUtils::isProximityNotSupported() {
    return callBool("isProximityNotSupported", NOTHING_TO_BOOL);
}

bool NativeUtils::isVibrationNotSupported() {
    return callBool("isVibrationNotSupported", NOTHING_TO_BOOL);
}

bool NativeUtils::isCellularNotSupported() {
    return callBool("isCellularNotSupported", NOTHING_TO_BOOL);
}

bool NativeUtils::isBarometerNotSupported() {
    return callBool("isBarometerNotSupported", NOTHING_TO_BOOL);
}

bool NativeUtils::isLightNotSupported() {
    return callBool("isLightNotSupported", NOTHING_TO_BOOL);
}

bool NativeUtils::isWirelessChargeNotSupported() {
    return callBool("isWirelessChargeNotSupported", NOTHING_TO_BOOL);
}

bool NativeUtils::isGPSLocationEnabled() {
    return callBool("isGPSLocationEnabled", NOTHING_TO_BOOL);
}

bool NativeUtils::isBluetoothEnabled() {
    return callBool("isBluetoothEnabled", NOTHING_TO_BOOL);
}

bool NativeUtils::isTouchIDEnabled() {
    return callBool("isTouchIDEnabled", NOTHING_TO_BOOL);
}

bool NativeUtils::isHeadsetPluggedIn() {
    return callBool("isHeadsetPluggedIn", NOTHING_TO_BOOL);
}

bool NativeUtils::isMicrophoneEnabled() {
    return callBool("isMicrophoneEnabled", NOTHING_TO_BOOL);
}

bool NativeUtils::isCameraEnabled() {
    return callBool("isCameraEnabled", NOTHING_TO_BOOL);
}

bool NativeUtils::isWifiReachable() {
    return callBool("isWifiReachable", NOTHING_TO_BOOL);
}

bool NativeUtils::isCellularReachable() {
    return callBool("isCellularReachable", NOTHING_TO_BOOL);
}

bool NativeUtils::isPhoneCallReachable() {
    return callBool("isPhoneCallReachable", NOTHING_TO_BOOL);
}

bool NativeUtils::isCharging() {
    return callBool("isCharging", NOTHING_TO_BOOL);
}

bool NativeUtils::isCableConnected() {
    return callBool("isCableConnected", NOTHING_TO_BOOL);
}

bool NativeUtils::isTouchIDEnrollable() {
    return callBool("isTouchIDEnrollable", NOTHING_TO_BOOL);
}

bool NativeUtils::isApplicationStopped() {
    return callBool("isApplicationStopped", NOTHING_TO_BOOL);
}

bool NativeUtils::isReadFilePermissionEnabled() {
    return callBool("isReadFilePermissionEnabled", NOTHING_TO_BOOL);
}

bool NativeUtils::hasTopNotch() {
    return callBool("hasTopNotch", NOTHING_TO_BOOL);
}

bool NativeUtils::hasHomeButton() {
    return callBool("hasHomeButton", NOTHING_TO_BOOL);
}

bool NativeUtils::isBufferCameraStarted() {
    return callBool("isBufferCameraStarted", NOTHING_TO_BOOL);
}

bool NativeUtils::isDisplayOverOtherApps() {
    return callBool("isDisplayOverOtherApps", NOTHING_TO_BOOL);
}

bool NativeUtils::isAnotherActivityStarted() {
    return callBool("isAnotherActivityStarted", NOTHING_TO_BOOL);
}

bool NativeUtils::isAllPermissionsEnabled() {
    return callBool("isAllPermissionsEnabled", NOTHING_TO_BOOL);
}

// Detector switches.

void NativeUtils::setGPSDetector(bool on) {
    // The switch returns nothing, so a caller learns from this call neither whether the detector
    // started nor whether it was already running.
    callVoid("setGPSDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setBluetoothDetector(bool on) {
    callVoid("setBluetoothDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setPhoneCallDetector(bool on) {
    callVoid("setPhoneCallDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setProximityDetector(bool on) {
    callVoid("setProximityDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setShakeDetector(bool on, int kind) {
    // The flag comes first and the kind second, as "(ZI)V" demands. The kind is sent when
    // switching off as well, so the caller has to supply it both times.
    callVoid("setShakeDetector", "(ZI)V", on, kind);
}

void NativeUtils::setCompassDetector(bool on) {
    callVoid("setCompassDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setVolumeButtonDetector(bool on, bool /*unused*/) {
    // The signature has room for one flag only; passing the second would need a different Java
    // method.
    callVoid("setVolumeButtonDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setAudioFrequencyDetector(bool on) {
    callVoid("setAudioFrequencyDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setFlashLightDetector(bool on) {
    callVoid("setFlashLightDetector", BOOL_TO_VOID, on);
}

void NativeUtils::stopFlashLightDetector() {
    // A Java method of its own, separate from setFlashLightDetector with false, so the two should
    // not be exchanged for each other without checking the Java side.
    callVoid("stopFlashLightDetector", NOTHING_TO_VOID);
}

void NativeUtils::setVibrationDetector(bool on) {
    callVoid("setVibrationDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setHomeDetector(bool on) {
    callVoid("setHomeDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setPowerDetector(bool on) {
    callVoid("setPowerDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setTouchIDDetector(bool on, bool semi) {
    // Both parameters are booleans, so exchanging them would still fit "(ZZ)V" and go unnoticed:
    // on comes first, semi second.
    callVoid("setTouchIDDetector", "(ZZ)V", on, semi);
}

void NativeUtils::setTouchIDNotEnrolledForSemi(bool on) {
    callVoid("setTouchIDNotEnrolledForSemi", BOOL_TO_VOID, on);
}

void NativeUtils::set3DTouchDetector(bool on) {
    callVoid("set3DTouchDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setNetworkDetector(bool on) {
    callVoid("setNetworkDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setHeadsetDetector(bool on) {
    callVoid("setHeadsetDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setAccelerometerDetector(bool on) {
    callVoid("setAccelerometerDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setChargeDetector(bool on) {
    callVoid("setChargeDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setBarometerDetector(bool on) {
    callVoid("setBarometerDetector", BOOL_TO_VOID, on);
}

void NativeUtils::setLightDetector(bool on) {
    callVoid("setLightDetector", BOOL_TO_VOID, on);
}

// Permissions, radios, calls and the app's state.

void NativeUtils::enableAllPermissions() {
    // Nothing is returned here; the state of the permissions is read separately with
    // isAllPermissionsEnabled.
    callVoid("enableAllPermissions", NOTHING_TO_VOID);
}

void NativeUtils::enableReadFilePermission() {
    callVoid("enableReadFilePermission", NOTHING_TO_VOID);
}

void NativeUtils::enableGPSPermission() {
    callVoid("enableGPSPermission", NOTHING_TO_VOID);
}

void NativeUtils::enableRecordPermission() {
    callVoid("enableRecordPermission", NOTHING_TO_VOID);
}

void NativeUtils::enableCameraPermission() {
    callVoid("enableCameraPermission", NOTHING_TO_VOID);
}

void NativeUtils::enableBluetooth() {
    // Only passes the request on. Code that depends on the radio should ask isBluetoothEnabled
    // instead of assuming that it is on when this returns.
    callVoid("enableBluetooth", NOTHING_TO_VOID);
}

void NativeUtils::disableBluetooth() {
    callVoid("disableBluetooth", NOTHING_TO_VOID);
}

void NativeUtils::goToSetting(ENUM_DEVICE_CHECK_INDEX kind) {
    // Kinds without a settings page end here without a call. Supporting another kind takes a Java
    // method for it as well as a wider test.
    if (kind == SETTINGS_KIND) {
        callVoid(SETTINGS_METHOD, NOTHING_TO_VOID);
    }
}

void NativeUtils::connectToWifi(const std::string& name, const std::string& password) {
    // The network name goes first and the password second; the signature cannot catch a swap.
    callVoid("connectToWifi", TWO_TEXTS_TO_VOID, name, password);
}

void NativeUtils::callTheNumber(const std::string& number) {
    // The number stays text all the way, so leading zeros and a plus sign are kept.
    callVoid("callTheNumber", TEXT_TO_VOID, number);
}

void NativeUtils::applicationWillEnterForeground() {
    callVoid("applicationWillEnterForeground", NOTHING_TO_VOID);
}

void NativeUtils::startReadDeviceInfo() {
    const SettingManager* settings = SettingManager::getInstance();
    // The pointer is tested before the option is read, so without a settings object the call is
    // skipped, just as when the option is off.
    if (settings != nullptr && settings->isDeviceInfoReadEnabled) {
        callVoid("startReadDeviceInfo", NOTHING_TO_VOID);
    }
}

// Sound routing and system volume.

void NativeUtils::startSoundOnEarphone(const std::string& path, bool loop, float volume) {
    // The volume is passed on as given, without clamping to a range.
    callVoid("startSoundOnEarphone", "(Ljava/lang/String;ZF)V", path, loop, volume);
}

void NativeUtils::stopSoundOnEarphone() {
    callVoid("stopSoundOnEarphone", NOTHING_TO_VOID);
}

void NativeUtils::pauseSoundOnEarphone() {
    callVoid("pauseSoundOnEarphone", NOTHING_TO_VOID);
}

void NativeUtils::resumeSoundOnEarphone() {
    callVoid("resumeSoundOnEarphone", NOTHING_TO_VOID);
}

void NativeUtils::setSystemVolumeToMax() {
    callVoid("setSystemVolumeToMax", NOTHING_TO_VOID);
}

void NativeUtils::setSystemVolumeToMedium() {
    callVoid("setSystemVolumeToMedium", NOTHING_TO_VOID);
}

void NativeUtils::setSystemVolumeToOriginal() {
    // No level is kept or sent here; what counts as the original one is up to the Java side. The
    // brightness operations work the same way.
    callVoid("setSystemVolumeToOriginal", NOTHING_TO_VOID);
}

void NativeUtils::enableMicrophone(const std::string& id) {
    callVoid("enableMicrophone", TEXT_TO_VOID, id);
}

// Brightness.

void NativeUtils::setBrightnessToMedium() {
    callVoid("setBrightnessToMedium", NOTHING_TO_VOID);
}

void NativeUtils::setBrightnessToOriginal() {
    callVoid("setBrightnessToOriginal", NOTHING_TO_VOID);
}

void NativeUtils::setBrightnessToMin() {
    callVoid("setBrightnessToMin", NOTHING_TO_VOID);
}

// Camera frame stream, image picker, camera and microphone lists.

void NativeUtils::openImagePicker(ImagePickerDelegate* delegate, ImagePickerSourceType source,
                                  bool front, bool manual, bool automatic) {
    // Stored before the call, so a reply that comes while the picker is opening already finds the
    // new delegate. The slot holds a bare pointer: the delegate must stay alive until
    // closeImagePicker or until another open replaces it. A null delegate means that replies are
    // dropped.
    _delegateImagePicker = delegate;
    // The enum is cast because the signature expects a plain int, so the numeric values of
    // ImagePickerSourceType are part of the contract with Java and must not be renumbered on one
    // side alone.
    callVoid("openImagePicker", "(IZZZ)V", static_cast<int>(source), front, manual, automatic);
}

void NativeUtils::openImagePickerPlus(ImagePickerDelegate* delegate, ImagePickerSourceType source,
                                      const std::string& cameraId, bool manual,
                                      const std::string& title, int seconds) {
    // The same slot as for openImagePicker: opening either picker redirects all later picker
    // replies to the newest delegate.
    _delegateImagePicker = delegate;
    callVoid("openImagePickerPlus", "(ILjava/lang/String;ZLjava/lang/String;I)V",
             static_cast<int>(source), cameraId, manual, title, seconds);
}

void NativeUtils::closeImagePicker() {
    callVoid("closeImagePicker", NOTHING_TO_VOID);
    // Emptied after the call, so a reply sent while the picker closes still reaches the delegate,
    // and one that comes later is dropped. The delegate may therefore be destroyed only after this
    // returns.
    _delegateImagePicker = nullptr;
}

void NativeUtils::startBufferCamera(BufferCameraDelegate* delegate, bool first, bool second,
                                    bool third, bool fourth) {
    // A frame delivered during the call still finds the previous delegate.
    callVoid("startBufferCamera", "(ZZZZ)V", first, second, third, fourth);
    _delegateBufferCamera = delegate;
}

void NativeUtils::stopBufferCamera() {
    callVoid("stopBufferCamera", NOTHING_TO_VOID);
    // As with the picker, frames that arrive during the stop call are still delivered. Clearing
    // the slot earlier would drop them.
    _delegateBufferCamera = nullptr;
}

void NativeUtils::captureImageBufferCamera() {
    // Takes no delegate: an image handed to captureImageBufferCameraOutput goes to the one that
    // startBufferCamera stored.
    callVoid("captureImageBufferCamera", NOTHING_TO_VOID);
}

void NativeUtils::getCameras(ListCallback callback) {
    // By the time this returns, the callback has either run or been discarded, so it may refer to
    // the caller's local variables.
    requestList(_callbackGetCameras, std::move(callback), "getCameras");
}

void NativeUtils::getMicrophones(ListCallback callback, bool /*unused*/) {
    requestList(_callbackGetMicrophones, std::move(callback), "getMicrophones");
}

// Device and app information.

std::string NativeUtils::getAppName() {
    return callString("getAppName", NOTHING_TO_TEXT);
}

std::string NativeUtils::getAppVersion() {
    return callString("getAppVersion", NOTHING_TO_TEXT);
}

std::string NativeUtils::getAppBuild() {
    return callString("getAppBuild", NOTHING_TO_TEXT);
}

std::string NativeUtils::getAppURL() {
    // Wrapped in std::string so that the id is packed as the same type as the other text
    // arguments.
    return callString("getAppURL", TEXT_TO_TEXT, std::string(APPLICATION_ID));
}

std::string NativeUtils::getDeviceManufacturer() {
    return callString("getDeviceManufacturer", NOTHING_TO_TEXT);
}

std::string NativeUtils::getDeviceId() {
    return callString("getDeviceId", NOTHING_TO_TEXT);
}

std::string NativeUtils::getDeviceName() {
    return callString("getDeviceName", NOTHING_TO_TEXT);
}

std::string NativeUtils::getSystemName() {
    return callString("getSystemName", NOTHING_TO_TEXT);
}

std::string NativeUtils::getSystemVersion() {
    return callString("getSystemVersion", NOTHING_TO_TEXT);
}

std::string NativeUtils::getHardwareMachine() {
    return callString("getHardwareMachine", NOTHING_TO_TEXT);
}

std::string NativeUtils::getHardwareDescription() {
    return callString("getHardwareDescription", NOTHING_TO_TEXT);
}

std::string NativeUtils::getDeviceColor() {
    return callString("getDeviceColor", NOTHING_TO_TEXT);
}

std::string NativeUtils::getCPUInfos() {
    return callString("getCPUInfos", NOTHING_TO_TEXT);
}

std::string NativeUtils::getAvailableCapacity(int mode, bool flag) {
    // Comes back as text, not as a number, so a caller that wants to calculate with it has to
    // parse it and allow for an empty result.
    return callString("getAvailableCapacity", INT_BOOL_TO_TEXT, mode, flag);
}

std::string NativeUtils::getInUseMemory(int mode, bool flag) {
    return callString("getInUseMemory", INT_BOOL_TO_TEXT, mode, flag);
}

std::string NativeUtils::getTotalMemory(int mode, bool flag) {
    return callString("getTotalMemory", INT_BOOL_TO_TEXT, mode, flag);
}

std::string NativeUtils::getTotalCapacity(int mode, bool flag, bool secondFlag) {
    return callString("getTotalCapacity", "(IZZ)Ljava/lang/String;", mode, flag, secondFlag);
}

std::string NativeUtils::getDeviceModel() {
    return callString("getDeviceModel", NOTHING_TO_TEXT);
}

std::string NativeUtils::getDeviceIpAddress() {
    return callString("getDeviceIpAddress", NOTHING_TO_TEXT);
}

// Files.

std::string NativeUtils::getSharingFilePath(const std::string& name) {
    return callString("getSharingFilePath", TEXT_TO_TEXT, name);
}

std::string NativeUtils::readTextFromSharing(const std::string& name, FileCallback callback) {
    // Filled before the call, so a reply given inside it finds this callback and not the one of an
    // earlier read. The slot is not emptied afterwards: the callback, with all it captured, stays
    // until the next read replaces it, so the captures must remain valid that long.
    _callbackReadTextFromSharing = std::move(callback);
    // The text returned here and the one given to the callback travel separately; a caller that
    // uses both has to expect the content twice.
    return callString("readTextFromSharing", TEXT_TO_TEXT, name);
}

void NativeUtils::writeTextToSharing(const std::string& content, const std::string& name,
                                     FileCallback callback) {
    // Reads and writes have separate slots, so a read does not displace a waiting write. Two
    // writes in a row share one slot, and a late reply to the first would go to the second
    // callback.
    _callbackWriteTextToSharing = std::move(callback);
    // The content comes before the name, unlike in an "open, then write" style of call; a swap
    // would still fit the signature.
    callVoid("writeTextToSharing", TWO_TEXTS_TO_VOID, content, name);
}

std::string NativeUtils::readTextFromHistory(const std::string& name) {
    return callString("readTextFromHistory", TEXT_TO_TEXT, name);
}

void NativeUtils::writeTextToHistory(const std::string& content, const std::string& name) {
    callVoid("writeTextToHistory", TWO_TEXTS_TO_VOID, content, name);
}

void NativeUtils::getHistoryFiles(ListCallback callback) {
    // The history screen keeps this callback until it leaves, so the slot stays filled.
    _callbackGetHistoryFiles = std::move(callback);
    // Unlike getCameras, this leaves the slot filled on return, so later or repeated lists are
    // delivered too. What the callback captured must outlive the call.
    callVoid("getHistoryFiles", NOTHING_TO_VOID);
}

std::string NativeUtils::readTextFromFolder(const std::string& folder, const std::string& name) {
    return callString("readTextFromFolder", TWO_TEXTS_TO_TEXT, folder, name);
}

void NativeUtils::removeFileFromSharing(const std::string& name) {
    callVoid("removeFileFromSharing", TEXT_TO_VOID, name);
}

void NativeUtils::removeFileFromHistory(const std::string& name) {
    callVoid("removeFileFromHistory", TEXT_TO_VOID, name);
}

void NativeUtils::writeTextToFolder(const std::string& content, const std::string& folder,
                                    const std::string& name) {
    // Three texts of one type: content, folder, name. The folder operations that read and remove
    // take the folder first.
    callVoid("writeTextToFolder", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
             content, folder, name);
}

void NativeUtils::removeFileFromFolder(const std::string& folder, const std::string& name) {
    callVoid("removeFileFromFolder", TWO_TEXTS_TO_VOID, folder, name);
}

// Sharing, links and notifications.

void NativeUtils::openWebBrowser(const std::string& url) {
    // The test comes before anything reaches Java. A rejected link gives the caller no sign, so a
    // button that seems dead may simply hold another scheme.
    if (isWebLink(url)) {
        callVoid("openWebBrowser", TEXT_TO_VOID, url);
    }
}

void NativeUtils::rateURL(const std::string& url) {
    callVoid("rateURL", TEXT_TO_VOID, url);
}

void NativeUtils::shareURL(const std::string& url, float /*x*/, float /*y*/) {
    callVoid("shareURL", TEXT_TO_VOID, url);
}

void NativeUtils::shareImage(const std::string& path, float /*x*/, float /*y*/) {
    callVoid("shareImage", TEXT_TO_VOID, path);
}

void NativeUtils::copyToClipboard(const std::string& text) {
    callVoid("copyToClipboard", TEXT_TO_VOID, text);
}

void NativeUtils::showLocalNotification(const std::string& message) {
    callVoid("showLocalNotification", TEXT_TO_VOID, message);
}

void NativeUtils::setLocalNotificationBadgeNumber(int number) {
    callVoid("setLocalNotificationBadgeNumber", "(I)V", number);
}

void NativeUtils::runTest(const std::vector<std::string>& list) {
    // The whole list is one argument and becomes one Java String array, not one argument per
    // entry.
    callVoid("runTest", "([Ljava/lang/String;)V", list);
}

// Answers from the Java side.

void NativeUtils::didFinishPickingMediaWithData(int code, unsigned char* bytes, int width,
                                                int height) {
    // The pointer is copied to a local first, so a delegate that closes the picker from within its
    // reply changes the slot but not the call in progress.
    if (ImagePickerDelegate* delegate = _delegateImagePicker) {
        // Both sides must be at least 1. With 640 by 0, for example, the delegate is still called,
        // but with a null pointer and the sizes 640 and 0, so it has to test the pointer before
        // reading pixels.
        const bool hasImage = width >= 1 && height >= 1;
        delegate->didFinishPickingMediaWithData(code, hasImage ? bytes : nullptr, width, height);
    }
}

void NativeUtils::didFinishPickingMediaWithFile(int code, const char* path) {
    // A null path ends here without telling the delegate, whereas an empty but non-null path is
    // passed on.
    if (ImagePickerDelegate* delegate = _delegateImagePicker; delegate != nullptr && path) {
        delegate->didFinishPickingMediaWithFile(code, path);
    }
}

void NativeUtils::didCancelImagePickerController() {
    if (ImagePickerDelegate* delegate = _delegateImagePicker) {
        // The slot is left as it is: a cancel does not detach the delegate, which stays registered
        // until closeImagePicker or the next open.
        delegate->didCancelImagePickerController();
    }
}

void NativeUtils::didTimeoutImagePickerController() {
    if (ImagePickerDelegate* delegate = _delegateImagePicker) {
        delegate->didTimeoutImagePickerController();
    }
}

void NativeUtils::captureImageBufferCameraOutput(unsigned char* bytes, int width, int height) {
    if (BufferCameraDelegate* delegate = _delegateBufferCamera) {
        // The same rule as for picked images: a frame without area reaches the delegate with a
        // null pointer and its sizes unchanged.
        const bool hasImage = width >= 1 && height >= 1;
        delegate->captureImageBufferCameraOutput(hasImage ? bytes : nullptr, width, height);
    }
}

void NativeUtils::didFinishGetMicrophones(const std::vector<std::string>& list) {
    // Has a receiver only while getMicrophones is running; a list that comes after it has returned
    // meets an empty slot and is dropped.
    deliver(_callbackGetMicrophones, list);
}

void NativeUtils::didFinishGetCameras(const std::vector<std::string>& list) {
    deliver(_callbackGetCameras, list);
}

void NativeUtils::didFinishGetHistoryFiles(const std::vector<std::string>& list) {
    // Each list that arrives goes to the same receiver for as long as the slot is filled, so the
    // receiver must cope with being called more than once.
    deliver(_callbackGetHistoryFiles, list);
}

void NativeUtils::didFinishReadTextFromSharing(bool ok, const std::string& text) {
    // Failure is delivered too, with ok set to false, so the receiver has to look at the flag
    // before it uses the text.
    deliver(_callbackReadTextFromSharing, ok, text);
}

void NativeUtils::didFinishWriteTextToSharing(bool ok, const std::string& message) {
    deliver(_callbackWriteTextToSharing, ok, message);
}
