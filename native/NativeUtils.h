#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/ENUM_DEVICE_CHECK_INDEX.h"
#include "native/BufferCameraDelegate.h"
#include "native/ImagePickerDelegate.h"
#include "platform/engine/Types.h"

class DeviceCheckObject;
namespace engine {
class ClippingNode;
}

// The core's only road to the device: each operation that needs the Java side calls the static
// method of the same name of the Java class, and hands the answer back as a plain value. A Java
// side that is missing or lacks the method gives false, an empty text or no effect. The
// asynchronous answers arrive through the forwarding operations below and reach the receiver
// that the request stored in its slot. Main thread only.
class NativeUtils {
public:
    using ListCallback = std::function<void(const std::vector<std::string>& list)>;
    using FileCallback = std::function<void(bool ok, const std::string& text)>;
    using TextCallback = std::function<void(const std::string& text)>;
    using DoneCallback = std::function<void()>;

    NativeUtils() = delete;

    // Capabilities and states, asked afresh every time.
    static bool isTouchIDNotSupported();
    static bool is3DTouchNotSupported();
    static bool isCompassNotSupported();
    // kind: 1 motion, 2 accelerometer.
    static bool isShakeNotSupported(int kind);
    static bool isFlashLightNotSupported();
    static bool isEarphoneNotSupported();
    static bool isPhoneCallNotSupported();
    static bool isProximityNotSupported();
    static bool isVibrationNotSupported();
    static bool isCellularNotSupported();
    static bool isBarometerNotSupported();
    static bool isLightNotSupported();
    static bool isWirelessChargeNotSupported();
    static bool isGPSLocationEnabled();
    static bool isBluetoothEnabled();
    static bool isTouchIDEnabled();
    static bool isHeadsetPluggedIn();
    static bool isMicrophoneEnabled();
    static bool isCameraEnabled();
    static bool isWifiReachable();
    static bool isCellularReachable();
    static bool isPhoneCallReachable();
    static bool isCharging();
    static bool isCableConnected();
    static bool isTouchIDEnrollable();
    static bool isApplicationStopped();
    static bool isReadFilePermissionEnabled();
    static bool hasTopNotch();
    static bool hasHomeButton();
    static bool isBufferCameraStarted();
    static bool isDisplayOverOtherApps();
    static bool isAnotherActivityStarted();
    static bool isAllPermissionsEnabled();
    static bool isIphonePlus();
    static bool isAllPermissionsRequesting();

    // Detector switches; their events come back as platform events.
    static void setGPSDetector(bool on);
    static void setBluetoothDetector(bool on);
    static void setPhoneCallDetector(bool on);
    static void setProximityDetector(bool on);
    static void setShakeDetector(bool on, int kind);
    static void setCompassDetector(bool on);
    // The second flag is not passed on.
    static void setVolumeButtonDetector(bool on, bool unused);
    static void setAudioFrequencyDetector(bool on);
    static void setFlashLightDetector(bool on);
    static void stopFlashLightDetector();
    static void setVibrationDetector(bool on);
    static void setHomeDetector(bool on);
    static void setPowerDetector(bool on);
    static void setTouchIDDetector(bool on, bool semi);
    static void setTouchIDNotEnrolledForSemi(bool on);
    static void set3DTouchDetector(bool on);
    static void setNetworkDetector(bool on);
    static void setHeadsetDetector(bool on);
    static void setAccelerometerDetector(bool on);
    static void setChargeDetector(bool on);
    static void setBarometerDetector(bool on);
    static void setLightDetector(bool on);
    // This platform has neither event, so these do nothing.
    static void setMuteSwitchDetector(bool on);
    static void setTakeScreenshotDetector(bool on);

    // Permissions, radios, calls and the app's state.
    static void enableAllPermissions();
    static void enableReadFilePermission();
    static void enableGPSPermission();
    static void enableRecordPermission();
    static void enableCameraPermission();
    static void enableBluetooth();
    static void disableBluetooth();
    // Opens the fingerprint settings for DEVICE_CHECK_TOUCH_ID; any other kind does nothing.
    static void goToSetting(ENUM_DEVICE_CHECK_INDEX kind);
    static void connectToWifi(const std::string& name, const std::string& password);
    static void callTheNumber(const std::string& number);
    static void applicationWillEnterForeground();
    static void applicationDidEnterBackground();
    // Reaches the Java side only when the option isDeviceInfoReadEnabled is on.
    static void startReadDeviceInfo();

    // Sound routing and system volume.
    static void startSoundOnEarphone(const std::string& path, bool loop, float volume);
    static void stopSoundOnEarphone();
    static void pauseSoundOnEarphone();
    static void resumeSoundOnEarphone();
    static void setSystemVolumeToMax();
    static void setSystemVolumeToMedium();
    static void setSystemVolumeToOriginal();
    static void updateOriginalSystemVolume();
    static void enablePlayingSoundEvenInSilentMode();
    static void disablePlayingSoundEvenInSilentMode();
    static void enableMicrophone(const std::string& id);

    // Brightness.
    static void setBrightnessToMedium();
    static void setBrightnessToOriginal();
    static void setBrightnessToMin();

    // Camera frame stream, image picker, camera and microphone lists. The delegate slots do not
    // own their delegate; closeImagePicker and stopBufferCamera empty them.
    static void openImagePicker(ImagePickerDelegate* delegate, ImagePickerSourceType source,
                                bool front, bool manual, bool automatic);
    static void openImagePickerPlus(ImagePickerDelegate* delegate, ImagePickerSourceType source,
                                    const std::string& cameraId, bool manual,
                                    const std::string& title, int seconds);
    static void closeImagePicker();
    // The flags are passed on as given; every caller gives false.
    static void startBufferCamera(BufferCameraDelegate* delegate, bool first, bool second,
                                  bool third, bool fourth);
    static void stopBufferCamera();
    static void captureImageBufferCamera();
    // The list reaches the callback only while this call runs; the Java side answers inside it.
    static void getCameras(ListCallback callback);
    // The flag is not passed on.
    static void getMicrophones(ListCallback callback, bool unused);

    // Device and app information; texts as the Java side gives them, empty without an answer.
    static std::string getAppName();
    static std::string getAppVersion();
    static std::string getAppBuild();
    static std::string getAppURL();
    static std::string getDeviceManufacturer();
    static std::string getDeviceId();
    static std::string getDeviceName();
    static std::string getSystemName();
    static std::string getSystemVersion();
    static std::string getHardwareMachine();
    static std::string getHardwareDescription();
    static std::string getDeviceColor();
    static std::string getCPUInfos();
    // The meaning of the int and bool arguments is the Java side's; they are passed on.
    static std::string getAvailableCapacity(int mode, bool flag);
    static std::string getInUseMemory(int mode, bool flag);
    static std::string getTotalMemory(int mode, bool flag);
    static std::string getTotalCapacity(int mode, bool flag, bool secondFlag);
    static std::string getDeviceModel();
    static std::string getDeviceIpAddress();
    // The text "2".
    static std::string getPlatformType();

    // Files in the shared, history and named folders of the Java side; a missing file reads as
    // an empty text.
    static std::string getSharingFilePath(const std::string& name);
    static std::string readTextFromSharing(const std::string& name, FileCallback callback);
    static void writeTextToSharing(const std::string& content, const std::string& name,
                                   FileCallback callback);
    static std::string readTextFromHistory(const std::string& name);
    static void writeTextToHistory(const std::string& content, const std::string& name);
    static void getHistoryFiles(ListCallback callback);
    static std::string readTextFromFolder(const std::string& folder, const std::string& name);
    static void removeFileFromSharing(const std::string& name);
    static void removeFileFromHistory(const std::string& name);
    static void writeTextToFolder(const std::string& content, const std::string& folder,
                                  const std::string& name);
    static void removeFileFromFolder(const std::string& folder, const std::string& name);

    // Sharing, links and notifications. The floats of the share operations are not passed on.
    // openWebBrowser opens only http and https links and drops any other.
    static void openWebBrowser(const std::string& url);
    static void rateURL(const std::string& url);
    static void shareURL(const std::string& url, float x, float y);
    static void shareImage(const std::string& path, float x, float y);
    static void copyToClipboard(const std::string& text);
    static void showLocalNotification(const std::string& message);
    static void setLocalNotificationBadgeNumber(int number);
    static void runTest(const std::vector<std::string>& list);
    static void shareLocation(float latitude, float longitude, float altitude, float accuracy);
    static void openShopMap();
    static void closeShopMap();
    static void addShopMap();
    static void removeShopMap();

    // Remote records: nothing leaves the device on this platform. The callbacks are stored and
    // never called.
    static void startGetFirebaseDatas(const std::string& collection, int limit,
                                      TextCallback onFinish, DoneCallback onFail);
    static void stopGetFirebaseDatas();
    static void startAddOneFirebaseData(const std::string& collection,
                                        const std::vector<std::string>& path,
                                        const std::string& json, bool isMerged,
                                        DoneCallback onFinish, DoneCallback onFail);
    static void stopAddFirebaseDatas();

    // The app and the engine.
    static void exitApp();
    // Opens the link in the browser through the engine's application; a link that is not http
    // or https, like a call without an application, does nothing.
    static void openURL(const std::string& url);

    // Usable screen size: the engine's visible size, less the whole part of the banner strip
    // unless `full` is set or the check's screen uses the whole height.
    static engine::Size getVisibleSize(DeviceCheckObject* check, bool full);
    // In screen units; 0 for the full-height checks, and while ads are off or not shown.
    static float getBannerHeight(DeviceCheckObject* check);
    // Always 0: the port-index bar never takes room.
    static float getPortIndexHeight(DeviceCheckObject* check);

    // Colours. A text that does not begin with hexadecimal digits gives black.
    static engine::Color3B color3BFromHexString(const std::string& text);
    // Six lower-case hexadecimal digits, red first.
    static std::string hexStringFromColor3B(engine::Color3B color);
    static bool compareColor3B(engine::Color3B a, engine::Color3B b);
    static bool compareColor4B(engine::Color4B a, engine::Color4B b);

    // Helpers.
    static float convertDistanceFromPointToInch(float distance);
    // Digits grouped by three with ",", "-" first for a negative number: -1234 gives "-1,234".
    static std::string currencyWithInt(int value);
    // As currencyWithInt, then "." and two digits of hundredths: 1234.5 gives "1,234.50".
    static std::string currencyWithFloat(float value);
    // Writes n points of the cubic Bezier curve p0..p3, t from 0 in steps of 1/n, into
    // points[start] to points[start + n - 1]; points outside the list are not written.
    static void appendCubicBezier(int start, std::vector<engine::Vec2>& points, engine::Vec2 p0,
                                  engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3, unsigned n);
    // A clipping node whose stencil is a rounded rectangle of `size`, each corner sampled n times.
    static engine::ClippingNode* createRoundedRectMaskNode(engine::Size size, float radius,
                                                           float borderWidth,
                                                           engine::Color4B borderColor, int n);
    // `lines` followed by the lines of the asset file; empty additions when it cannot be read.
    static std::vector<std::string> readLinesFromFile(const std::string& path,
                                                      std::vector<std::string> lines);

    // Answers from the Java side, each handed to the receiver in its slot and dropped when the
    // slot is empty.
    static void didFinishPickingMediaWithData(int code, unsigned char* bytes, int width,
                                              int height);
    static void didFinishPickingMediaWithFile(int code, const char* path);
    static void didCancelImagePickerController();
    static void didTimeoutImagePickerController();
    static void captureImageBufferCameraOutput(unsigned char* bytes, int width, int height);
    static void didFinishGetMicrophones(const std::vector<std::string>& list);
    static void didFinishGetCameras(const std::vector<std::string>& list);
    static void didFinishGetHistoryFiles(const std::vector<std::string>& list);
    static void didFinishReadTextFromSharing(bool ok, const std::string& text);
    static void didFinishWriteTextToSharing(bool ok, const std::string& message);

    // The JNI path of the Java class that every call names.
    static constexpr const char* NativeUtilsClassName = "com/base/NativeUtilsAndroid";

    // Answer slots: one receiver per kind of awaited answer, replaced by the next request of
    // that kind. The history screen empties _callbackGetHistoryFiles when it leaves.
    static inline ImagePickerDelegate* _delegateImagePicker = nullptr;
    static inline BufferCameraDelegate* _delegateBufferCamera = nullptr;
    static inline ListCallback _callbackGetMicrophones;
    static inline ListCallback _callbackGetCameras;
    static inline ListCallback _callbackGetHistoryFiles;
    static inline FileCallback _callbackReadTextFromSharing;
    static inline FileCallback _callbackWriteTextToSharing;
    static inline TextCallback _callbackGetFirebaseDatasDidFinish;
    static inline DoneCallback _callbackGetFirebaseDatasDidFail;
    static inline DoneCallback _callbackAddOneFirebaseDataDidFinish;
    static inline DoneCallback _callbackAddOneFirebaseDataDidFail;

    // Ads
    // The ad plugin's placements whose show requests are tracked.
    enum class AdPlacement { TOP, BOTTOM, INTERSTITIAL, REWARDED };

    // Sets the plugin up and picks the banner placements and the strip's height for the display;
    // nothing while the option isAdsEnabled is off. Once per process, before the first screen.
    static void initAds();
    // A show puts up a placement that has loaded; otherwise, while ads are enabled and shown, it
    // asks the plugin to load it and the listener shows it once it arrives, unless a hide came
    // first.
    static void showTopAd();
    static void hideTopAd();
    static void showBottomAd();
    static void hideBottomAd();
    // Shows the interstitial with that chance: 1.0 always, 0 never.
    static void showInterstitialAd(float probability);
    // The first call of the run shows the interstitial; later calls do nothing.
    static void showInterstitialAdOneTime();
    static void cancelShowingInterstitialAfterThat();
    static void showRewardedAd();
    static bool isTopAdAvailable();
    static bool isBottomAdAvailable();
    // The plugin's name of the placement: the banners' names are those initAds chose.
    static std::string getAdPlacementName(AdPlacement placement);

    static constexpr const char* interstitialAdName = "interstitial";
    static constexpr const char* rewardedAdName = "rewarded";
    static constexpr size_t AD_PLACEMENT_COUNT = 4;
    // Banner placements chosen by initAds, fixed afterwards.
    static inline std::string topAdName = "top";
    static inline std::string bottomAdName = "bottom";
    // Screen units per banner point.
    static inline float adScale = 1;
    // Height of the banner strip in screen units, chosen by the ad set-up; 0 before it ran.
    static inline float bannerHeight = 0;
    // Per placement, indexed by AdPlacement: a show was asked for and not withdrawn by a hide.
    static inline std::array<bool, AD_PLACEMENT_COUNT> isShowRequested{};
    // Per placement: the plugin was asked to load it because a show found it not ready.
    static inline std::array<bool, AD_PLACEMENT_COUNT> isCachePending{};
    static inline bool isInterstitialShownOnce = false;
};
