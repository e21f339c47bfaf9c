/*
 * Runs the NativeUtils operations that reach Java in one fixed order, so that tests can compare
 * what different Java sides receive. The arguments are constants and no step depends on an answer,
 * which makes every run produce the same calls. Each Java method may be reached only once, and the
 * total must equal BRIDGE_METHOD_COUNT in the header. A new bridge operation therefore needs a
 * call here, a higher count and a method of the same signature on the Java sides it is tested
 * against.
 */
#include "EveryBridgeCall.h"

#include "core/SettingManager.h"
#include "native/NativeUtils.h"

namespace native_test {

// The groups add up to the header's count: 33 queries, 22 detector calls, 12 for permissions,
// settings and device reading, 8 for sound, 3 for brightness, 8 for cameras and microphones, 19
// for device facts, 11 for files and 8 for links and messages make 124.
void callEveryBridgeOperation() {
    NativeUtils::isTouchIDNotSupported();
    NativeUtils::is3DTouchNotSupported();
    NativeUtils::isCompassNotSupported();
    NativeUtils::isShakeNotSupported(2);
    NativeUtils::isFlashLightNotSupported();
    NativeUtils::isEarphoneNotSupported();
    NativeUtils::isPhoneCallNotSupported();
    NativeUtils::isProximityNotSupported();
    NativeUtils::isVibrationNotSupported();
    NativeUtils::isCellularNotSupported();
    NativeUtils::isBarometerNotSupported();
    NativeUtils::isLightNotSupported();
    NativeUtils::isWirelessChargeNotSupported();
    NativeUtils::isGPSLocationEnabled();
    NativeUtils::isBluetoothEnabled();
    NativeUtils::isTouchIDEnabled();
    NativeUtils::isHeadsetPluggedIn();
    NativeUtils::isMicrophoneEnabled();
    NativeUtils::isCameraEnabled();
    NativeUtils::isWifiReachable();
    NativeUtils::isCellularReachable();
    NativeUtils::isPhoneCallReachable();
    NativeUtils::isCharging();
    NativeUtils::isCableConnected();
    NativeUtils::isTouchIDEnrollable();
    NativeUtils::isApplicationStopped();
    NativeUtils::isReadFilePermissionEnabled();
    NativeUtils::hasTopNotch();
    NativeUtils::hasHomeButton();
    NativeUtils::isBufferCameraStarted();
    NativeUtils::isDisplayOverOtherApps();
    NativeUtils::isAnotherActivityStarted();
    NativeUtils::isAllPermissionsEnabled();

    NativeUtils::setGPSDetector(true);
    NativeUtils::setBluetoothDetector(true);
    NativeUtils::setPhoneCallDetector(true);
    NativeUtils::setProximityDetector(true);
    NativeUtils::setShakeDetector(true, 2);
    NativeUtils::setCompassDetector(true);
    // Java receives only the first flag.
    NativeUtils::setVolumeButtonDetector(true, false);
    NativeUtils::setAudioFrequencyDetector(true);
    NativeUtils::setFlashLightDetector(true);
    // A Java method of its own, not setFlashLightDetector with false, so it needs its own call.
    NativeUtils::stopFlashLightDetector();
    NativeUtils::setVibrationDetector(true);
    NativeUtils::setHomeDetector(true);
    NativeUtils::setPowerDetector(true);
    NativeUtils::setTouchIDDetector(true, false);
    NativeUtils::setTouchIDNotEnrolledForSemi(true);
    NativeUtils::set3DTouchDetector(true);
    NativeUtils::setNetworkDetector(true);
    NativeUtils::setHeadsetDetector(true);
    NativeUtils::setAccelerometerDetector(true);
    NativeUtils::setChargeDetector(true);
    NativeUtils::setBarometerDetector(true);
    NativeUtils::setLightDetector(true);

    NativeUtils::enableAllPermissions();
    NativeUtils::enableReadFilePermission();
    NativeUtils::enableGPSPermission();
    NativeUtils::enableRecordPermission();
    NativeUtils::enableCameraPermission();
    NativeUtils::enableBluetooth();
    NativeUtils::disableBluetooth();
    // The fingerprint kind is the one that leads to a Java call, there named goToSettingTouchID.
    // Another kind would leave the total one short.
    NativeUtils::goToSetting(DEVICE_CHECK_TOUCH_ID);
    NativeUtils::connectToWifi("Station", "secret");
    NativeUtils::callTheNumber("+4930123");
    NativeUtils::applicationWillEnterForeground();
    SettingManager* settings = SettingManager::getInstance();
    // Reading starts only while this option is on. The settings are shared with other tests, so
    // the old value is kept and put back after the call.
    const bool isDeviceInfoReadEnabled = settings->isDeviceInfoReadEnabled;
    settings->isDeviceInfoReadEnabled = true;
    NativeUtils::startReadDeviceInfo();
    settings->isDeviceInfoReadEnabled = isDeviceInfoReadEnabled;

    // The volume must be a whole number, because the JVM test writes floats without a fraction
    // when it compares the records.
    NativeUtils::startSoundOnEarphone("sounds/tone.mp3", true, 1.0f);
    NativeUtils::stopSoundOnEarphone();
    NativeUtils::pauseSoundOnEarphone();
    NativeUtils::resumeSoundOnEarphone();
    NativeUtils::setSystemVolumeToMax();
    NativeUtils::setSystemVolumeToMedium();
    NativeUtils::setSystemVolumeToOriginal();
    NativeUtils::enableMicrophone("7");

    NativeUtils::setBrightnessToMedium();
    NativeUtils::setBrightnessToOriginal();
    NativeUtils::setBrightnessToMin();

    // A null delegate is enough, since only the outgoing calls matter in this sequence.
    NativeUtils::openImagePicker(nullptr, IMAGE_PICKER_SOURCE_CAMERA, true, false, true);
    NativeUtils::openImagePickerPlus(nullptr, IMAGE_PICKER_SOURCE_CAMERA, "2", true, "Camera", 15);
    NativeUtils::closeImagePicker();
    NativeUtils::startBufferCamera(nullptr, false, false, false, false);
    NativeUtils::stopBufferCamera();
    NativeUtils::captureImageBufferCamera();
    NativeUtils::getCameras({});
    NativeUtils::getMicrophones({}, false);

    NativeUtils::getAppName();
    NativeUtils::getAppVersion();
    NativeUtils::getAppBuild();
    NativeUtils::getAppURL();
    NativeUtils::getDeviceManufacturer();
    NativeUtils::getDeviceId();
    NativeUtils::getDeviceName();
    NativeUtils::getSystemName();
    NativeUtils::getSystemVersion();
    NativeUtils::getHardwareMachine();
    NativeUtils::getHardwareDescription();
    NativeUtils::getDeviceColor();
    NativeUtils::getCPUInfos();
    NativeUtils::getAvailableCapacity(2, true);
    NativeUtils::getInUseMemory(5, true);
    NativeUtils::getTotalMemory(5, true);
    // The two flags differ, so swapping them would show in the comparison of arguments.
    NativeUtils::getTotalCapacity(0, false, true);
    NativeUtils::getDeviceModel();
    NativeUtils::getDeviceIpAddress();

    NativeUtils::getSharingFilePath("request.json");
    NativeUtils::readTextFromSharing("request.json", {});
    // Content comes before the file name here, and before folder and name in writeTextToFolder().
    // All are texts, so the compiler cannot catch a swap.
    NativeUtils::writeTextToSharing("{}", "result.json", {});
    NativeUtils::readTextFromHistory("stored.json");
    NativeUtils::writeTextToHistory("{}", "stored.json");
    NativeUtils::getHistoryFiles({});
    NativeUtils::readTextFromFolder("languages", "base.json");
    NativeUtils::removeFileFromSharing("status.txt");
    NativeUtils::removeFileFromHistory("stored.json");
    NativeUtils::writeTextToFolder("{}", "languages", "fr.json");
    NativeUtils::removeFileFromFolder("languages", "fr.json");

    // The link needs an http or https scheme, otherwise no call is made and the total falls short.
    NativeUtils::openWebBrowser("https://www.plovex.example/privacy-policy");
    NativeUtils::rateURL("https://store.example/rate");
    NativeUtils::shareURL("https://store.example/app", 10, 20);
    NativeUtils::shareImage("/tmp/sharing.png", 0, 0);
    NativeUtils::copyToClipboard("copied");
    NativeUtils::showLocalNotification("Self Test is running. Please come back!");
    NativeUtils::setLocalNotificationBadgeNumber(3);
    // The empty text in the middle shows whether empty elements survive the conversion to a Java
    // array.
    NativeUtils::runTest({"first", "", "third"});

    // These slots are static and outlive the request that fills them, unlike those for cameras and
    // microphones. Emptying them keeps later answers from finding anything left by this run.
    NativeUtils::_callbackGetHistoryFiles = nullptr;
    NativeUtils::_callbackReadTextFromSharing = nullptr;
    NativeUtils::_callbackWriteTextToSharing = nullptr;
}

}  // namespace native_test
