package com.base;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

// The host's stand-in for the app's Java side: the static methods that the core calls and
// the native methods through which the Java side answers. The static methods record their
// calls as "name(arguments)" so that a test inside the JVM can read back what arrived; those
// that the core calls answer with values other than the call seam's defaults, so that an
// answer tells itself apart from a lookup that failed. The native methods are bound to the
// entry points of the program that hosts the JVM once it has called loadNativeLibrary.
public final class NativeUtilsAndroid {
    private static final List<String> recordedCalls = new ArrayList<>();

    private NativeUtilsAndroid() {}

    // Recording.

    // The calls recorded since the last read, one per line, oldest first; reading clears them.
    public static String takeRecordedCalls() {
        String calls = String.join("\n", recordedCalls);
        recordedCalls.clear();
        return calls;
    }

    private static void record(String method, Object... arguments) {
        StringBuilder call = new StringBuilder(method).append('(');
        for (int i = 0; i < arguments.length; ++i) {
            if (i > 0) {
                call.append(", ");
            }
            appendValue(call, arguments[i]);
        }
        recordedCalls.add(call.append(')').toString());
    }

    // Texts are quoted so that an empty or null text stays visible in the record.
    private static void appendValue(StringBuilder call, Object value) {
        if (value instanceof String) {
            call.append('"').append((String) value).append('"');
        } else if (value instanceof String[]) {
            String[] texts = (String[]) value;
            call.append('[');
            for (int i = 0; i < texts.length; ++i) {
                if (i > 0) {
                    call.append(", ");
                }
                appendValue(call, texts[i]);
            }
            call.append(']');
        } else {
            call.append(value);
        }
    }

    // Native library: the JNI entry points of the program that hosts the JVM.

    // Loads the named native library; a program that links its entry points in statically
    // exports "JNI_OnLoad_" followed by the name, and the JVM then binds them from the program.
    public static boolean loadNativeLibrary(String name) {
        try {
            System.loadLibrary(name);
            return true;
        } catch (UnsatisfiedLinkError error) {
            return false;
        }
    }

    // Probes of the call seam: one per argument kind and result kind.

    public static void probeArguments(
            String text, boolean flag, int number, long wide, float fraction, String[] texts) {
        record("probeArguments", text, flag, number, wide, fraction, texts);
    }

    public static void probeVoid() {
        record("probeVoid");
    }

    public static boolean probeBool() {
        record("probeBool");
        return true;
    }

    public static int probeInt() {
        record("probeInt");
        return -2147483647;
    }

    public static float probeFloat() {
        record("probeFloat");
        return 2.5f;
    }

    public static String probeString() {
        record("probeString");
        return "probe";
    }

    public static String probeNullString() {
        record("probeNullString");
        return null;
    }

    public static void probeThrowingVoid() {
        throw new IllegalStateException("probeThrowingVoid");
    }

    public static boolean probeThrowingBool() {
        throw new IllegalStateException("probeThrowingBool");
    }

    public static int probeThrowingInt() {
        throw new IllegalStateException("probeThrowingInt");
    }

    public static float probeThrowingFloat() {
        throw new IllegalStateException("probeThrowingFloat");
    }

    public static String probeThrowingString() {
        throw new IllegalStateException("probeThrowingString");
    }

    public static String probeEcho(String text) {
        return text;
    }

    public static String probeJoin(String[] texts) {
        return String.join(",", texts);
    }

    // The code points of a text in lower-case hexadecimal, separated by blanks, as Java sees them.
    public static String probeCodePoints(String text) {
        StringBuilder codePoints = new StringBuilder();
        text.codePoints().forEach(codePoint -> {
            if (codePoints.length() > 0) {
                codePoints.append(' ');
            }
            codePoints.append(Integer.toHexString(codePoint));
        });
        return codePoints.toString();
    }

    // The text made of the given UTF-16 code units (hexadecimal, separated by blanks), so that
    // a test can build any Java string, unpaired surrogates included.
    public static String probeFromCodeUnits(String codeUnits) {
        StringBuilder text = new StringBuilder();
        for (String unit : codeUnits.split(" ")) {
            if (!unit.isEmpty()) {
                text.append((char) Integer.parseInt(unit, 16));
            }
        }
        return text.toString();
    }

    // Sends a text, a String[] with a null element and the bytes 0, 1, ... count - 1 to the
    // native probe, and returns what the native side answered.
    public static String probeNative(String text, int count) {
        byte[] data = new byte[count];
        for (int i = 0; i < count; ++i) {
            data[i] = (byte) i;
        }
        String answer = didReceiveProbe(text, new String[] {text, null, ""}, data);
        record("probeNative", data.length > 0 ? data[0] : -1);
        return answer;
    }

    private static native String didReceiveProbe(String text, String[] texts, byte[] data);

    // The static methods that the core calls. Each records its call; queries answer false and
    // texts are empty, as a phone without any of these features would answer.

    // Capabilities and states.

    public static boolean isTouchIDNotSupported() {
        record("isTouchIDNotSupported");
        return false;
    }

    public static boolean is3DTouchNotSupported() {
        record("is3DTouchNotSupported");
        return false;
    }

    public static boolean isCompassNotSupported() {
        record("isCompassNotSupported");
        return false;
    }

    public static boolean isShakeNotSupported(int kind) {
        record("isShakeNotSupported", kind);
        return false;
    }

    public static boolean isFlashLightNotSupported() {
        record("isFlashLightNotSupported");
        return false;
    }

    public static boolean isEarphoneNotSupported() {
        record("isEarphoneNotSupported");
        return false;
    }

    public static boolean isPhoneCallNotSupported() {
        record("isPhoneCallNotSupported");
        return false;
    }

    public static boolean isProximityNotSupported() {
        record("isProximityNotSupported");
        return false;
    }

    public static boolean isVibrationNotSupported() {
        record("isVibrationNotSupported");
        return false;
    }

    public static boolean isCellularNotSupported() {
        record("isCellularNotSupported");
        return false;
    }

    public static boolean isBarometerNotSupported() {
        record("isBarometerNotSupported");
        return false;
    }

    public static boolean isLightNotSupported() {
        record("isLightNotSupported");
        return false;
    }

    public static boolean isWirelessChargeNotSupported() {
        record("isWirelessChargeNotSupported");
        return false;
    }

    public static boolean isGPSLocationEnabled() {
        record("isGPSLocationEnabled");
        return false;
    }

    public static boolean isBluetoothEnabled() {
        record("isBluetoothEnabled");
        return false;
    }

    public static boolean isTouchIDEnabled() {
        record("isTouchIDEnabled");
        return false;
    }

    public static boolean isHeadsetPluggedIn() {
        record("isHeadsetPluggedIn");
        return false;
    }

    public static boolean isMicrophoneEnabled() {
        record("isMicrophoneEnabled");
        return false;
    }

    public static boolean isCameraEnabled() {
        record("isCameraEnabled");
        return false;
    }

    public static boolean isWifiReachable() {
        record("isWifiReachable");
        return false;
    }

    public static boolean isCellularReachable() {
        record("isCellularReachable");
        return false;
    }

    public static boolean isPhoneCallReachable() {
        record("isPhoneCallReachable");
        return false;
    }

    public static boolean isCharging() {
        record("isCharging");
        return false;
    }

    public static boolean isCableConnected() {
        record("isCableConnected");
        return false;
    }

    public static boolean isTouchIDEnrollable() {
        record("isTouchIDEnrollable");
        return false;
    }

    public static boolean isApplicationStopped() {
        record("isApplicationStopped");
        return false;
    }

    public static boolean isReadFilePermissionEnabled() {
        record("isReadFilePermissionEnabled");
        return false;
    }

    public static boolean hasTopNotch() {
        record("hasTopNotch");
        return false;
    }

    public static boolean hasHomeButton() {
        record("hasHomeButton");
        return false;
    }

    public static boolean isBufferCameraStarted() {
        record("isBufferCameraStarted");
        return false;
    }

    public static boolean isDisplayOverOtherApps() {
        record("isDisplayOverOtherApps");
        return false;
    }

    public static boolean isAnotherActivityStarted() {
        record("isAnotherActivityStarted");
        return false;
    }

    public static boolean isAllPermissionsEnabled() {
        record("isAllPermissionsEnabled");
        return false;
    }

    // Detector switches.

    public static void setGPSDetector(boolean on) {
        record("setGPSDetector", on);
    }

    public static void setBluetoothDetector(boolean on) {
        record("setBluetoothDetector", on);
    }

    public static void setPhoneCallDetector(boolean on) {
        record("setPhoneCallDetector", on);
    }

    public static void setProximityDetector(boolean on) {
        record("setProximityDetector", on);
    }

    public static void setShakeDetector(boolean on, int kind) {
        record("setShakeDetector", on, kind);
    }

    public static void setCompassDetector(boolean on) {
        record("setCompassDetector", on);
    }

    public static void setVolumeButtonDetector(boolean on) {
        record("setVolumeButtonDetector", on);
    }

    public static void setAudioFrequencyDetector(boolean on) {
        record("setAudioFrequencyDetector", on);
    }

    public static void setFlashLightDetector(boolean on) {
        record("setFlashLightDetector", on);
    }

    public static void stopFlashLightDetector() {
        record("stopFlashLightDetector");
    }

    public static void setVibrationDetector(boolean on) {
        record("setVibrationDetector", on);
    }

    public static void setHomeDetector(boolean on) {
        record("setHomeDetector", on);
    }

    public static void setPowerDetector(boolean on) {
        record("setPowerDetector", on);
    }

    public static void setTouchIDDetector(boolean on, boolean semi) {
        record("setTouchIDDetector", on, semi);
    }

    public static void setTouchIDNotEnrolledForSemi(boolean on) {
        record("setTouchIDNotEnrolledForSemi", on);
    }

    public static void set3DTouchDetector(boolean on) {
        record("set3DTouchDetector", on);
    }

    public static void setNetworkDetector(boolean on) {
        record("setNetworkDetector", on);
    }

    public static void setHeadsetDetector(boolean on) {
        record("setHeadsetDetector", on);
    }

    public static void setAccelerometerDetector(boolean on) {
        record("setAccelerometerDetector", on);
    }

    public static void setChargeDetector(boolean on) {
        record("setChargeDetector", on);
    }

    public static void setBarometerDetector(boolean on) {
        record("setBarometerDetector", on);
    }

    public static void setLightDetector(boolean on) {
        record("setLightDetector", on);
    }

    // Permissions, radios, calls and the app's state.

    public static void enableAllPermissions() {
        record("enableAllPermissions");
    }

    public static void enableReadFilePermission() {
        record("enableReadFilePermission");
    }

    public static void enableGPSPermission() {
        record("enableGPSPermission");
    }

    public static void enableRecordPermission() {
        record("enableRecordPermission");
    }

    public static void enableCameraPermission() {
        record("enableCameraPermission");
    }

    public static void enableBluetooth() {
        record("enableBluetooth");
    }

    public static void disableBluetooth() {
        record("disableBluetooth");
    }

    public static void goToSettingTouchID() {
        record("goToSettingTouchID");
    }

    public static void connectToWifi(String name, String password) {
        record("connectToWifi", name, password);
    }

    public static void callTheNumber(String number) {
        record("callTheNumber", number);
    }

    public static void applicationWillEnterForeground() {
        record("applicationWillEnterForeground");
    }

    public static void startReadDeviceInfo() {
        record("startReadDeviceInfo");
    }

    // Sound routing and system volume.

    public static void startSoundOnEarphone(String path, boolean loop, float volume) {
        record("startSoundOnEarphone", path, loop, volume);
    }

    public static void stopSoundOnEarphone() {
        record("stopSoundOnEarphone");
    }

    public static void pauseSoundOnEarphone() {
        record("pauseSoundOnEarphone");
    }

    public static void resumeSoundOnEarphone() {
        record("resumeSoundOnEarphone");
    }

    public static void setSystemVolumeToMax() {
        record("setSystemVolumeToMax");
    }

    public static void setSystemVolumeToMedium() {
        record("setSystemVolumeToMedium");
    }

    public static void setSystemVolumeToOriginal() {
        record("setSystemVolumeToOriginal");
    }

    public static void enableMicrophone(String id) {
        record("enableMicrophone", id);
    }

    // Brightness.

    public static void setBrightnessToMedium() {
        record("setBrightnessToMedium");
    }

    public static void setBrightnessToOriginal() {
        record("setBrightnessToOriginal");
    }

    public static void setBrightnessToMin() {
        record("setBrightnessToMin");
    }

    // Camera frame stream, image picker, camera and microphone lists.

    public static void openImagePicker(
            int source, boolean front, boolean manual, boolean automatic) {
        record("openImagePicker", source, front, manual, automatic);
    }

    public static void openImagePickerPlus(
            int source, String cameraId, boolean manual, String title, int seconds) {
        record("openImagePickerPlus", source, cameraId, manual, title, seconds);
    }

    public static void closeImagePicker() {
        record("closeImagePicker");
    }

    public static void startBufferCamera(
            boolean first, boolean second, boolean third, boolean fourth) {
        record("startBufferCamera", first, second, third, fourth);
    }

    public static void stopBufferCamera() {
        record("stopBufferCamera");
    }

    public static void captureImageBufferCamera() {
        record("captureImageBufferCamera");
    }

    public static void getCameras() {
        record("getCameras");
    }

    public static void getMicrophones() {
        record("getMicrophones");
    }

    // Device and app information.

    public static String getAppName() {
        record("getAppName");
        return "";
    }

    public static String getAppVersion() {
        record("getAppVersion");
        return "";
    }

    public static String getAppBuild() {
        record("getAppBuild");
        return "";
    }

    public static String getAppURL(String applicationId) {
        record("getAppURL", applicationId);
        return "";
    }

    public static String getDeviceManufacturer() {
        record("getDeviceManufacturer");
        return "";
    }

    public static String getDeviceId() {
        record("getDeviceId");
        return "";
    }

    public static String getDeviceName() {
        record("getDeviceName");
        return "";
    }

    public static String getSystemName() {
        record("getSystemName");
        return "";
    }

    public static String getSystemVersion() {
        record("getSystemVersion");
        return "";
    }

    public static String getHardwareMachine() {
        record("getHardwareMachine");
        return "";
    }

    public static String getHardwareDescription() {
        record("getHardwareDescription");
        return "";
    }

    public static String getDeviceColor() {
        record("getDeviceColor");
        return "";
    }

    public static String getCPUInfos() {
        record("getCPUInfos");
        return "";
    }

    public static String getAvailableCapacity(int mode, boolean flag) {
        record("getAvailableCapacity", mode, flag);
        return "";
    }

    public static String getInUseMemory(int mode, boolean flag) {
        record("getInUseMemory", mode, flag);
        return "";
    }

    public static String getTotalMemory(int mode, boolean flag) {
        record("getTotalMemory", mode, flag);
        return "";
    }

    public static String getTotalCapacity(int mode, boolean flag, boolean secondFlag) {
        record("getTotalCapacity", mode, flag, secondFlag);
        return "";
    }

    public static String getDeviceModel() {
        record("getDeviceModel");
        return "";
    }

    public static String getDeviceIpAddress() {
        record("getDeviceIpAddress");
        return "";
    }

    // Files in the shared, history and named folders.

    public static String getSharingFilePath(String name) {
        record("getSharingFilePath", name);
        return "";
    }

    public static String readTextFromSharing(String name) {
        record("readTextFromSharing", name);
        return "";
    }

    public static void writeTextToSharing(String content, String name) {
        record("writeTextToSharing", content, name);
    }

    public static String readTextFromHistory(String name) {
        record("readTextFromHistory", name);
        return "";
    }

    public static void writeTextToHistory(String content, String name) {
        record("writeTextToHistory", content, name);
    }

    public static void getHistoryFiles() {
        record("getHistoryFiles");
    }

    public static String readTextFromFolder(String folder, String name) {
        record("readTextFromFolder", folder, name);
        return "";
    }

    public static void removeFileFromSharing(String name) {
        record("removeFileFromSharing", name);
    }

    public static void removeFileFromHistory(String name) {
        record("removeFileFromHistory", name);
    }

    public static void writeTextToFolder(String content, String folder, String name) {
        record("writeTextToFolder", content, folder, name);
    }

    public static void removeFileFromFolder(String folder, String name) {
        record("removeFileFromFolder", folder, name);
    }

    // Sharing, links and notifications.

    public static void openWebBrowser(String url) {
        record("openWebBrowser", url);
    }

    public static void rateURL(String url) {
        record("rateURL", url);
    }

    public static void shareURL(String url) {
        record("shareURL", url);
    }

    public static void shareImage(String path) {
        record("shareImage", path);
    }

    public static void copyToClipboard(String text) {
        record("copyToClipboard", text);
    }

    public static void showLocalNotification(String message) {
        record("showLocalNotification", message);
    }

    public static void setLocalNotificationBadgeNumber(int number) {
        record("setLocalNotificationBadgeNumber", number);
    }

    public static void runTest(String[] list) {
        record("runTest", (Object) list);
    }

    // The core's JNI entry points: platform events first, then the answers to the core's
    // requests. Each has a public trigger, named "send" followed by the entry point's name with a
    // capital first letter, that calls it as the Java side does, so that a test inside the JVM can
    // raise every one of them.

    private static native void didUpdateLocation(float latitude, float longitude, float altitude);

    public static void sendDidUpdateLocation(float latitude, float longitude, float altitude) {
        didUpdateLocation(latitude, longitude, altitude);
    }

    private static native void didProximitySensor(boolean covered);

    public static void sendDidProximitySensor(boolean covered) {
        didProximitySensor(covered);
    }

    private static native void didShakeThePhone(int kind);

    public static void sendDidShakeThePhone(int kind) {
        didShakeThePhone(kind);
    }

    private static native void didUpdateHeading(float degrees);

    public static void sendDidUpdateHeading(float degrees) {
        didUpdateHeading(degrees);
    }

    private static native void didUpdateAccelerometer(float x, float y, float z);

    public static void sendDidUpdateAccelerometer(float x, float y, float z) {
        didUpdateAccelerometer(x, y, z);
    }

    private static native void didEnableBluetooth();

    public static void sendDidEnableBluetooth() {
        didEnableBluetooth();
    }

    private static native void didPhoneCallConnected();

    public static void sendDidPhoneCallConnected() {
        didPhoneCallConnected();
    }

    private static native void didPhoneCallDisconnected();

    public static void sendDidPhoneCallDisconnected() {
        didPhoneCallDisconnected();
    }

    private static native void didVolumeDown();

    public static void sendDidVolumeDown() {
        didVolumeDown();
    }

    private static native void didVolumeUp();

    public static void sendDidVolumeUp() {
        didVolumeUp();
    }

    private static native void didHomeButton();

    public static void sendDidHomeButton() {
        didHomeButton();
    }

    private static native void didPowerButton();

    public static void sendDidPowerButton() {
        didPowerButton();
    }

    private static native void didTouchID();

    public static void sendDidTouchID() {
        didTouchID();
    }

    private static native void didTouchIDNotEnrolled();

    public static void sendDidTouchIDNotEnrolled() {
        didTouchIDNotEnrolled();
    }

    private static native void didTouchIDCancelled();

    public static void sendDidTouchIDCancelled() {
        didTouchIDCancelled();
    }

    private static native void did3DTouch(float force);

    public static void sendDid3DTouch(float force) {
        did3DTouch(force);
    }

    private static native void didAudioFrequencyDetection(float hertz);

    public static void sendDidAudioFrequencyDetection(float hertz) {
        didAudioFrequencyDetection(hertz);
    }

    private static native void didWifiReached();

    public static void sendDidWifiReached() {
        didWifiReached();
    }

    private static native void didCellularReached();

    public static void sendDidCellularReached() {
        didCellularReached();
    }

    private static native void didNetworkNotReached();

    public static void sendDidNetworkNotReached() {
        didNetworkNotReached();
    }

    private static native void didHeadsetPlugged();

    public static void sendDidHeadsetPlugged() {
        didHeadsetPlugged();
    }

    private static native void didHeadsetUnplugged();

    public static void sendDidHeadsetUnplugged() {
        didHeadsetUnplugged();
    }

    private static native void didPopupCancelled();

    public static void sendDidPopupCancelled() {
        didPopupCancelled();
    }

    private static native void didChargeDetector(boolean charging);

    public static void sendDidChargeDetector(boolean charging) {
        didChargeDetector(charging);
    }

    private static native void didUpdateBarometer(float pressure);

    public static void sendDidUpdateBarometer(float pressure) {
        didUpdateBarometer(pressure);
    }

    private static native void didUpdateBrightness(float value);

    public static void sendDidUpdateBrightness(float value) {
        didUpdateBrightness(value);
    }

    // Answers.

    private static native void didFinishPickingMediaWithData(int code, byte[] data, int width, int height);

    public static void sendDidFinishPickingMediaWithData(int code, byte[] data, int width, int height) {
        didFinishPickingMediaWithData(code, data, width, height);
    }

    private static native void didFinishPickingMediaWithFile(int code, String path);

    public static void sendDidFinishPickingMediaWithFile(int code, String path) {
        didFinishPickingMediaWithFile(code, path);
    }

    private static native void didCancelImagePickerController();

    public static void sendDidCancelImagePickerController() {
        didCancelImagePickerController();
    }

    private static native void didTimeoutImagePickerController();

    public static void sendDidTimeoutImagePickerController() {
        didTimeoutImagePickerController();
    }

    private static native void didCaptureImageBufferCameraOutput(byte[] data, int width, int height);

    public static void sendDidCaptureImageBufferCameraOutput(byte[] data, int width, int height) {
        didCaptureImageBufferCameraOutput(data, width, height);
    }

    private static native void didFinishGetMicrophones(String[] list);

    public static void sendDidFinishGetMicrophones(String[] list) {
        didFinishGetMicrophones(list);
    }

    private static native void didFinishGetCameras(String[] list);

    public static void sendDidFinishGetCameras(String[] list) {
        didFinishGetCameras(list);
    }

    private static native void didFinishGetHistoryFiles(String[] list);

    public static void sendDidFinishGetHistoryFiles(String[] list) {
        didFinishGetHistoryFiles(list);
    }

    private static native void didFinishReadTextFromSharing(boolean ok, String text);

    public static void sendDidFinishReadTextFromSharing(boolean ok, String text) {
        didFinishReadTextFromSharing(ok, text);
    }

    private static native void didFinishWriteTextToSharing(boolean ok, String message);

    public static void sendDidFinishWriteTextToSharing(boolean ok, String message) {
        didFinishWriteTextToSharing(ok, message);
    }

    // The names of the class's native methods, sorted and separated by ",", so that a test can
    // tell that it raised every one of them.
    public static String listNativeMethods() {
        List<String> names = new ArrayList<>();
        for (Method method : NativeUtilsAndroid.class.getDeclaredMethods()) {
            if (Modifier.isNative(method.getModifiers())) {
                names.add(method.getName());
            }
        }
        Collections.sort(names);
        return String.join(",", names);
    }
}
