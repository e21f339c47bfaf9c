#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseViewController.h"
#include "core/DeviceCheckObject.h"
#include "core/FlashMeasurement.h"
#include "core/VibrationDetector.h"
#include "native/BufferCameraDelegate.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/RefVector.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Types.h"
#include "platform/engine/ui/TableView.h"
#include "widgets/SettingViewDelegate.h"

namespace engine {
class CallFunc;
}

class DeviceCheckItemView;
class HistoryObject;
class SettingView;
class ZyActivityIndicator;
class ZyButton;
class ZyErrorPopup;

// The app's home screen and the root of the scene stack. On its first entry it waits for the
// request intake's check list, then shows the dashboard (a grid of check tiles under a top bar
// with the menu, the progress and the refresh, and the auto-test button), hands over to the
// sequence of check screens, or starts the automatic test by itself. The automatic test runs
// the list one check after the other: in guided mode each check that needs the user gets its
// own screen, otherwise the screen runs it inline and pushes a screen only where the check has
// one of its own. Every check flow pops back here, and the later entries read its outcome.
// Main thread only.
class MainViewController : public BaseViewController,
                           public engine::ui::TableViewDataSource,
                           public engine::ui::TableViewDelegate,
                           public BufferCameraDelegate,
                           public SettingViewDelegate {
public:
    using BaseViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene();
    bool init() override;

    // The result screen of a finished test's checks (with no stored record) and the history
    // screen, which the top of the program registers, since this layer cannot include them.
    // Without them a finished test stays on the dashboard and the history row opens nothing.
    using ResultSceneFactory = engine::Scene* (*)(engine::RefVector<DeviceCheckObject> checks,
                                                  HistoryObject* history);
    static void registerResultScenes(ResultSceneFactory result, SceneFactory history);

    // Leaving the scene graph unschedules every timer of the screen and gives up the frame
    // stream's delegate slot when it still holds the screen.
    void onExit() override;

    // Application lifecycle: Android delivers only the foreground.
    void applicationWillResignActive() override {}
    void applicationDidBecomeActive() override;
    void applicationWillEnterForeground() override;

    // Platform events: the idle proximity start, and the verdicts of the inline check.
    void didUpdateLocation(float latitude, float longitude, float altitude) override;
    void didProximitySensor(bool covered) override;
    void didShakeThePhone(int kind) override;
    void didUpdateHeading(float degrees) override;
    // The inline vibration detector; nothing unless the automatic vibration check is open.
    void didUpdateAccelerometer(float x, float y, float z) override;
    void didEnableBluetooth() override;
    void didPhoneCallConnected() override;
    void didPhoneCallDisconnected() override;
    void didVolumeDown() override;
    void didVolumeUp() override;
    void didMuteSwitch() override;
    void didHomeButton() override;
    void didPowerButton() override;
    void didTakeScreenshot() override;
    void didTouchID() override;
    void didTouchIDNotEnrolled() override;
    void didTouchIDCancelled() override;
    void didAudioFrequencyDetection(float hertz) override;
    void didWifiReached() override;
    void didCellularReached() override;
    // Both go through the main-thread queue.
    void didHeadsetPlugged() override;
    void didHeadsetUnplugged() override;
    void didPopupCancelled() override;
    void didChargeDetector(bool charging) override;

    // The percentage and the passed and failed badges; the auto-test button's text.
    void updateTopLayers() override;
    void updateBottomLayers() override;

    // View steps. The first entry sets up the list wait and runs loadData and loadInterface;
    // each later entry reads back what the screen that returned here did, then rebuilds the
    // dashboard list and its tables.
    void initData() override;
    void initInterface() override;
    void loadData() override;
    void loadInterface() override;
    void releaseAll() override {}

    // The list wait: reads the request when no list is loaded yet, and decides once it is.
    void checkToInitDeviceChecks();
    void checkToPushNextScene();

    // The dashboard's two tables; any other table gets no cells.
    engine::Size tableCellSizeForIndex(engine::ui::TableView* table, ssize_t index) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table,
                                                ssize_t index) override;
    ssize_t numberOfCellsInTableView(engine::ui::TableView* table) override;
    // A tap on a valid tile opens its check alone.
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell,
                          engine::Vec2 pointInCell) override;
    // The two tables of the middle-bar layout scroll together.
    void scrollViewDidScroll(engine::ui::ScrollView* view) override;
    void scrollViewDidBeginDragging(engine::ui::ScrollView* view) override;

    // The settings menu's row action.
    void didTouchItemViewInSettingView(SettingView* view, SettingItemView* row) override;

    // Buttons.
    void tapTopMenu();
    void tapTopRefresh();
    // Reads the request again, as on the first entry.
    void refreshAutoTest();
    // Submits a finished test, stops a running one, else starts one.
    void tapAutoTest(bool silent);

    // The automatic test. `silent` only leaves the click out.
    void startAutoTest(bool silent);
    void stopAutoTest(bool silent);
    void finishAutoTest();
    void submitAutoTest(bool silent);
    void runNextAutoTest();
    // The verdicts of the running inline check; nothing unless a test runs and the check is
    // open. The message boxes' buttons call them too.
    void passCheckingAutoTest();
    void failCheckingAutoTest();
    // The countdown's end of the inline check, which fails it.
    void endCheckingAutoTest();
    // Marks the current check's tile as running, or not, and scrolls it into view.
    void enableDeviceCheckAutoTest(bool on);
    // Starts the inline check's own part: its countdown, detectors and hint; nothing for a
    // finished check, nor, without `restart`, for one already started. And switches it off.
    void startDetectorAutoTest(bool restart);
    void stopDetectorAutoTest();
    // The inline check's countdown, every 1.0 s, which fails the check on the tick after 0
    // shows; and the count on the check's tile.
    void updateAutoTestTimer(float delta);
    void updateCountdownLayers();
    // The next step of the headset keys (the key asked for) or of the microphone's tones (the
    // first tone left plays `delay` seconds later; none left fails the check).
    void showNextCheckingAutoTest(float delay);

    // The inline flash and vibration measurements. The flash cycles every flashInterval
    // seconds (the manual blinking every second); the frame watchdog and the accelerometer
    // data time-out fire once after the automatic start; the motor runs every second in the
    // vibration check's manual form. Each acts only while the run goes on with its check open.
    void updateFlashLightTimer(float delta);
    void updateImageDataFailedTimer(float delta);
    void updateVibrationTimer(float delta);
    void updateAccelerometerDataFailedTimer(float delta);
    // One automatic cycle: flash off, a frame, flash on, a frame; nothing until the stream runs.
    void repeatFlashLightAndCaptureImage();
    // The manual blink: the flash off, and on again 0.3 s later.
    void repeatFlashLight();
    // One frame of the stream, read at once and not kept; nothing unless the automatic flash
    // check is open.
    void captureImageBufferCameraOutput(unsigned char* rgba, int width, int height) override;
    // One way: the open flash or vibration check turns to its question, which starts on a
    // later pass of the main loop with a whole countdown. Nothing for other kinds, for a
    // finished check or one that is manual already.
    void changeToManualInterface();

    // Writes the station's status file when it is not there yet, or always with `force` given.
    void checkToWriteTheClickedStatus(const std::string& force);
    // Writes the result file of the dashboard's checks and, with `submit`, posts the result.
    void getResultStringWithWriteAndSubmit(bool submit);

    // The layout, in screen units.
    struct Layout {
        // Visible size above the banner strip, the strip's height, the uniform and horizontal
        // scales, and the top bar's height.
        engine::Size visibleSize;
        float bannerHeight = 0;
        float scale = 1;
        float scaleX = 1;
        float topBarHeight = 0;
        int columnCount = 0;
        engine::Size tileSize;
        engine::Size tileSpacing;
        float barHeight = 0;
        // The bar's and the tables' lower edges, above the screen's lower edge.
        float barY = 0;
        engine::Size upperTableSize;
        float upperTableY = 0;
        // Middle-bar layout only; zero otherwise.
        engine::Size lowerTableSize;
        int extraRowCount = 0;
        engine::Vec2 tableOffsetDelta;
    };
    // The layout of the options and the screen size now.
    static Layout measureLayout();

    // State, read and written directly by the driver and by tests.
    engine::RefVector<DeviceCheckObject> dashboardChecks;
    bool isDeviceChecksLoaded = false;
    // Point into DataManager's check list, which holds the references.
    DeviceCheckObject* singleCheck = nullptr;
    DeviceCheckObject* currentCheck = nullptr;
    DeviceCheckItemView* currentItemView = nullptr;
    bool isDetectorStarted = false;
    bool isAutoTestFinished = false;
    bool isAdsShownAtStart = false;
    bool isPortIndexShownAtStart = false;
    // The first non-zero heading of an inline run, kept for the life of the screen.
    float referenceHeading = 0;
    // The inline microphone check's tones not yet heard: sound files and frequencies in Hz.
    std::vector<std::string> remainingSoundFiles;
    std::vector<float> remainingSoundFrequencies;
    // The inline headset-keys check still waits for volume down, its first key.
    bool isWaitingForVolumeDown = false;
    // The inline flash measurement, and the vibration detector with its defaults until the
    // first entry chooses the band for the device.
    FlashMeasurement flashMeasurement;
    VibrationDetector vibrationDetector;

    // Nodes, owned by their parents.
    ZyActivityIndicator* activityIndicator = nullptr;
    SettingView* settingView = nullptr;
    ZyErrorPopup* statusErrorPopup = nullptr;
    ZyErrorPopup* resultErrorPopup = nullptr;
    engine::Label* percentLabel = nullptr;
    engine::Label* passedLabel = nullptr;
    engine::Label* failedLabel = nullptr;
    ZyButton* menuButton = nullptr;
    engine::Sprite* menuIcon = nullptr;
    ZyButton* refreshButton = nullptr;
    engine::Layer* autoTestBarLayer = nullptr;
    ZyButton* autoTestButton = nullptr;
    engine::Sprite* autoTestSprite = nullptr;
    engine::Label* autoTestLabel = nullptr;
    engine::Label* watermarkLabel = nullptr;
    engine::ui::TableView* upperTableView = nullptr;
    engine::ui::TableView* lowerTableView = nullptr;
    Layout layout;

private:
    // Every 1.0 s until the list is there.
    void updateCountdownTimer(float delta);
    // Every 1.0 s after a submission: ends the app once the station leaves its file while the
    // device charges.
    void updateExitAppTimer(float delta);

    void buildTopBar();
    void buildAutoTestBar();
    void buildTables();
    // The tile of column `column` in cell `cell` of the table: its entry's index, which may lie
    // outside the list.
    int getEntryIndex(engine::ui::TableView* table, ssize_t cell, int column) const;
    ssize_t getCellCount(engine::ui::TableView* table) const;
    // Reloads the table and puts its content back where it was.
    static void reloadKeepingOffset(engine::ui::TableView* table);
    void setAutoTestSpriteImage(const char* image);
    // The button's text and, in the middle-bar layout, its image for an idle test.
    void showAutoTestStart();
    void runAfter(float delay, std::function<void()> step);
    // A step of an action sequence that does nothing once its run has been stopped or another
    // has begun.
    engine::CallFunc* createRunStep(std::function<void()> step);
    // The idle start by a covered proximity sensor.
    void startAutoTestByProximity();
    // Whether the run goes on with the current inline check still open.
    bool isCurrentCheckOpen() const;
    bool isCurrentCheckOpenOfKind(ENUM_DEVICE_CHECK_INDEX type) const;
    void settleCurrentCheck(ENUM_DEVICE_CHECK_STATE verdict);
    // Ends a guided run whose completion marker has been passed.
    void checkToFinishGuidedRun();
    // The inline check's own detectors and hint; false when it stops early, waiting for the
    // headset or the record permission.
    bool startDetectorOfKind();
    bool startMicrophoneTones();
    void startHeadsetKeys();
    void startFlashLight();
    void startVibration();
    // The flash cycle's steps.
    void switchFlashOffStep();
    void captureStep();
    void switchFlashOnStep();
    // The measurements' timers off, as a verdict and a stop leave them.
    void unscheduleMeasurementTimers();
    void restartCountdown(int seconds);
    // The notice that the headset must come out or go in; its button fails the check.
    static void showHeadsetMessage(const char* key);
    // Stops the check until the headset is taken out or put in, as the notice asks.
    void waitForHeadset(const char* key);
    void onVolumeKey(ENUM_DEVICE_CHECK_INDEX key);
    void onHeadsetPlugged();
    void onHeadsetUnplugged();
    // The part of a stop that the microphone check leaves for later.
    void finishStopping();
    void onResultWritten(bool ok, const std::string& message);
    void onResultSubmitted(bool exit, bool wait);
    void startExitWait();

    // Counts starts and stops, so that a delayed step of a run does nothing once that run has
    // been stopped or another has begun.
    uint64_t runNumber = 0;
    bool isStoppingPending = false;
    // Blocks the echo of one table's scroll into the other.
    bool isSyncingTables = false;
    // Answers of the station's file writes and of a submission may arrive after the screen is
    // gone; they reach it only while this lives.
    std::shared_ptr<MainViewController*> lifeToken = std::make_shared<MainViewController*>(this);

    static inline ResultSceneFactory _resultSceneFactory = nullptr;
    static inline SceneFactory _historySceneFactory = nullptr;
};
