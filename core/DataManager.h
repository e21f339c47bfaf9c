#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/DeviceCheckObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/RefVector.h"

namespace engine {
class Scene;
}
struct RequestEntry;

// The state of the app's test: the check lists, the request's flags and texts, the pointers
// through which background events reach the test's checks, and the run flow that picks the next
// check and opens its screen. Created on first use and never destroyed. Main thread only.
class DataManager : public engine::Ref {
public:
    // Makes the screen of a check: a new scene whose child with tag 1 is the screen, or null when
    // the screen cannot be made.
    using DeviceCheckSceneFactory = engine::Scene* (*)(DeviceCheckObject* check);

    static DataManager* getInstance();
    // Makes the one object at start-up, before the first screen.
    static void preload();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Check lists. Replacing a list clears every per-kind pointer into it whose check neither
    // list holds any more, and drops a hand-over still waiting for its delay.
    const engine::RefVector<DeviceCheckObject>& getDeviceChecks() const { return deviceChecks; }
    void setDeviceChecks(engine::RefVector<DeviceCheckObject> checks);
    const engine::RefVector<DeviceCheckObject>& getSequenceDeviceChecks() const {
        return sequenceDeviceChecks;
    }
    void setSequenceDeviceChecks(engine::RefVector<DeviceCheckObject> checks);

    // Run flow
    // Walks the list from nextCheckIndex, settles every check that needs no screen and returns
    // the first one that does, with the index moved past it; null at the end of the list.
    DeviceCheckObject* getNextDeviceCheckObject(engine::RefVector<DeviceCheckObject> checks);
    // The one way a check screen hands over. It returns to the root scene (the main screen)
    // during an inline automatic test, after a single check and for a closed screen; otherwise,
    // `delay` seconds later, it opens the next check's screen for null, or the current check's
    // again for any other check; a check whose screen cannot be made stays untested and the
    // walk goes on past it, and a running test ends at the completion marker. A hand-over
    // still waiting when the automatic test starts or stops, or a list is replaced, does
    // nothing.
    void pushNextScene(float delay, DeviceCheckObject* check);
    // Pushes the check's screen at once; nothing for a check without one.
    void pushToScene(DeviceCheckObject* check);
    // The new scene of the check's screen, or null for no check or a kind without a screen.
    engine::Scene* getDeviceCheckScene(DeviceCheckObject* check);
    // Each screen registers the kinds it shows. Kinds that never have a screen (0, 12, 33 to 35,
    // 43 and values outside the kinds) are refused; a null factory removes the screen.
    bool registerDeviceCheckScene(ENUM_DEVICE_CHECK_INDEX type, DeviceCheckSceneFactory factory);

    // Progress counts over the supported checks of a list.
    // Share of checks in states 1 to 3, from 0 to 1; 0 when nothing is supported.
    static float getPercentOfAutoTestProgress(const engine::RefVector<DeviceCheckObject>& checks);
    static int getPassedOfAutoTestProgress(const engine::RefVector<DeviceCheckObject>& checks);
    // Checks in state 1 or 2.
    static int getFailedOfAutoTestProgress(const engine::RefVector<DeviceCheckObject>& checks);
    // Share of checks in state 3, from 0 to 1; 0 when nothing is supported.
    static float getPercentOfPassedDeviceChecks(const engine::RefVector<DeviceCheckObject>& checks);
    // Every check, supported or not, is in states 1 to 4; false for an empty list.
    static bool isAllCheckupsOver(const engine::RefVector<DeviceCheckObject>& checks);

    // Back to the state of a new object, registered screens included.
    void resetForTesting();

    // Test state
    bool didBecomeActive = false;
    // File name and text of the request file read last. History files store the text, so every
    // Wi-Fi password in it is blanked. A text whose passwords cannot be found is stored as empty:
    // a JSON request that does not parse, and a text request read that gives no check.
    std::string requestName;
    std::string requestString;
    // Request flags "autostart", "autosubmit", "writeall" and "showall".
    bool isAutoStart = false;
    bool isAutoSubmit = false;
    bool isWriteAll = false;
    bool isShowAll = false;
    // One check was opened from the dashboard; the flow returns to the main screen after it.
    bool isSingleCheck = false;
    bool isAutoTestRunning = false;
    // Index into the list being walked; the current check is the entry before it.
    int nextCheckIndex = 0;
    bool didTakeScreenshot = false;

    // Tones of the loop-back test: Hz a detected pitch may differ by, detections needed, and
    // per tone its sound file, frequency in Hz and label.
    int frequencyTolerance = 0;
    int frequencyHitCount = 0;
    std::vector<std::string> soundFiles;
    std::vector<float> soundFrequencies;
    std::vector<std::string> soundLabels;

    // The checks that background events settle. They do not own their check; each names a check
    // of the list being built or of one of the two lists.
    DeviceCheckObject* gpsCheck = nullptr;
    DeviceCheckObject* bluetoothCheck = nullptr;
    DeviceCheckObject* wifiCheck = nullptr;
    DeviceCheckObject* motionCheck = nullptr;
    DeviceCheckObject* accelerometerCheck = nullptr;
    DeviceCheckObject* compassCheck = nullptr;
    DeviceCheckObject* proximityCheck = nullptr;
    DeviceCheckObject* barometerCheck = nullptr;
    DeviceCheckObject* lightCheck = nullptr;
    // The holder of the test's audio passes, of kind DEVICE_CHECK_AUDIO_RESULTS; never in a list.
    // It holds its own reference, so a holder from DeviceCheckObject::create is assigned and
    // then released by its maker.
    engine::RefPtr<DeviceCheckObject> audioResultsCheck;

    bool isStartedByProximity = false;
    // Seconds since the epoch.
    std::time_t autoTestStartTime = 0;
    std::time_t autoTestEndTime = 0;
    // The station's status text and the name of the file it goes into.
    std::string clickedStatusText;
    std::string clickedStatusFileName;
    // Additional information handed in through a link.
    std::string additionalInfo;

    // Check catalogue
    // A new check for a request key, holding one reference that passes to the caller; null only
    // when memory runs out. The key is matched lower-cased and whole, and one that names no
    // check gives DEVICE_CHECK_NONE. `mode` and `extra` are the entry's two option texts. Asks
    // the Java side whether the device supports the check, and registers the checks that
    // background detectors settle.
    static DeviceCheckObject* getDeviceCheck(std::string key, std::string title, int seconds,
                                             std::string mode, std::string extra);
    // The asset path of the check's icon; empty for a kind without one.
    static std::string getDeviceCheckIconFilePath(DeviceCheckObject* check);
    // Appends a check from getDeviceCheck, taking over its reference; nothing for null.
    static void appendDeviceCheck(engine::RefVector<DeviceCheckObject>& checks,
                                  DeviceCheckObject* check);
    // Hands one request entry to its handling, which appends its checks to `checks` or sets the
    // request's flags. `sharedCameraCheck` is the read's one check of the "camera", "camfront"
    // and "camrear" entries: null when the read starts, then pointing into `checks`.
    static void addDeviceChecksOfEntry(const RequestEntry& entry,
                                       engine::RefVector<DeviceCheckObject>& checks,
                                       DeviceCheckObject*& sharedCameraCheck);
    // The tone list at the start of a read: 5 Hz tolerance, two hits, no tones.
    void resetToneList();
    // Gives the four default tones to a tone list that no entry of the read filled.
    void fillDefaultTones();

    // Request intake
    // The check list of a test, taken over by the caller. With both texts empty: the first
    // request file that yields checks, from the shared folder in external mode, else from the
    // assets folder "files/"; it sets requestMode and, in external mode, the station's status
    // text. With both given: the stored request of that file name, rebuilt without reading a
    // file and without touching the per-kind pointers and audioResultsCheck. Empty when no
    // request yields checks, and when exactly one text is given.
    static engine::RefVector<DeviceCheckObject> initDeviceChecksWithUpdateOrNot(
        std::string fileName, std::string content);
    // The readers of a text request, a function list and a JSON request. `content`, when not
    // empty, is the request; otherwise the file `fileName` of the shared folder (fromSharing) or
    // of the assets folder "files/". The list starts with the start check and ends with the
    // completion marker; it is empty when no entry gives a check, and also when the text is
    // missing or, for the JSON formats, malformed, which leaves the request state untouched but
    // for the stored request name and its emptied text.
    static engine::RefVector<DeviceCheckObject> initDeviceChecks(std::string fileName,
                                                                 bool fromSharing,
                                                                 std::string content);
    static engine::RefVector<DeviceCheckObject> initDeviceChecks2(std::string fileName,
                                                                  bool fromSharing,
                                                                  std::string content);
    static engine::RefVector<DeviceCheckObject> initDeviceChecks3(std::string fileName,
                                                                  bool fromSharing,
                                                                  std::string content);

    // Results
    // The answer to a station file's write: ok, and the Java side's text.
    using WriteResultCallback = std::function<void(bool ok, const std::string& message)>;
    // The outcome of a submission: exit once the service accepted it, wait while a retry runs.
    using SubmitResultCallback = std::function<void(bool exit, bool wait)>;
    // Writes the station file that requestMode picks ("result.txt", "testReport.json", else
    // "result.json") and, with `submit`, posts the result JSON at once; both answer later
    // through the callbacks, which replace those of the previous call.
    static void getResultStringWithWriteAndSubmit(engine::RefVector<DeviceCheckObject> checks,
                                                  WriteResultCallback writeCallback,
                                                  SubmitResultCallback submitCallback, bool submit);
    // A submission's post is on its way to the result service.
    static bool isSubmittingResult();
    // The text of "result.txt" and of "testReport.json".
    static std::string getResultString(const engine::RefVector<DeviceCheckObject>& checks);
    static std::string getResultString2(const engine::RefVector<DeviceCheckObject>& checks);
    // The result JSON. `time` is the local result time, or null for none; `duration` in whole
    // seconds. Reads "additionalInfo.json" and may set the submission address from it.
    static std::string getResultString3(const engine::RefVector<DeviceCheckObject>& checks,
                                        int passed, int total, const std::tm* time, int duration);

private:
    // What the walk does with one check.
    enum class WalkStep { PASS_OVER, SETTLE_PASSED, SETTLE_FAILED, SETTLE_NOT_SUPPORTED, RETURN };
    // A hand-over waiting for its delay belongs to the run that asked for it.
    struct TestRun {
        uint64_t listChanges = 0;
        bool isAutoTestRunning = false;
        bool operator==(const TestRun&) const = default;
    };

    DataManager() = default;
    WalkStep getWalkStep(DeviceCheckObject* check, DeviceCheckObject* first) const;
    void handOver(bool isCurrentCheckShown, TestRun run);
    // The entry at nextCheckIndex - 1, or null when there is none.
    DeviceCheckObject* getCurrentDeviceCheck(
        const engine::RefVector<DeviceCheckObject>& checks) const;
    // The sequence list in sequence mode, else the check list.
    const engine::RefVector<DeviceCheckObject>& getRunningDeviceChecks() const;
    void forgetChecksOf(const engine::RefVector<DeviceCheckObject>& replaced);
    std::array<DeviceCheckObject**, 9> getPerKindChecks();
    TestRun getTestRun() const { return {listChanges, isAutoTestRunning}; }

    static inline DataManager* _instance = nullptr;
    engine::RefVector<DeviceCheckObject> deviceChecks;
    engine::RefVector<DeviceCheckObject> sequenceDeviceChecks;
    // Counts list replacements, so a waiting hand-over can tell that a new run began.
    uint64_t listChanges = 0;
    std::array<DeviceCheckSceneFactory, DEVICE_CHECK_COMPLETE + 1> sceneFactories{};

    // Check catalogue: the entry groups that set up their own checks.
    static void addCameraGroupChecks(const RequestEntry& entry, const std::string& lowerKey,
                                     engine::RefVector<DeviceCheckObject>& checks,
                                     DeviceCheckObject*& sharedCameraCheck);
    void addAudioGroupChecks(const RequestEntry& entry, const std::string& lowerKey,
                             engine::RefVector<DeviceCheckObject>& checks);
};
