#pragma once

#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "widgets/CheckViewController.h"
#include "widgets/ZyButton.h"
#include "widgets/ZyIndicator.h"

class DeviceCheckObject;

// The Touch ID check (kind 25). Every entry goes straight to the interface of the check's
// mode: the default mode passes 0.3 s later when the platform can enrol a fingerprint and
// fails otherwise; "advance" (and "semi" while a finger is enrolled) asks for a finger;
// "manual" (and "semi" without a finger) asks whether a fingerprint could be enrolled; "linux"
// waits up to touchIDLinuxSeconds for the station's verdict in "biometric.json", then asks the
// question. A question can be passed and failed in either layout. Every verdict stops the
// fingerprint detector.
class TouchIDViewController : public CheckViewController {
public:
    using CheckViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(DeviceCheckObject* shownCheck);
    // Makes DataManager open this screen for Touch ID checks.
    static void registerScreen();
    bool init(DeviceCheckObject* shownCheck) override;

    void initData() override {}
    // The template's first entry without a detector; it runs loadInterface.
    void initInterface() override { CheckViewController::initInterface(); }
    void loadData() override {}
    // Every entry: the labels, then the mode's interface without the click.
    void loadInterface() override;
    void releaseAll() override {}

    // Back from a stopped app: a finger enrolled meanwhile passes; else the mode starts again
    // 0.3 s later.
    void applicationWillEnterForeground() override;

    void didTouchID() override;
    void didTouchIDNotEnrolled() override;
    void didTouchIDCancelled() override;

    // During the station wait the pause holds the station timer; otherwise the template's.
    void pauseChecking() override;

    // State 7, the timer of the mode (the station wait's or the countdown from answerSeconds)
    // and the message and controls of the first mode that applies.
    void showAutoTestInterface() override;
    void hideAutoTestInterface() override;
    // The click, then the platform's fingerprint settings.
    void tapGoToSetting();

    // Reads the station's verdict into linuxResult; a pass or fail follows `delay` seconds
    // later.
    void readStatusFromLinuxToFinish(float delay);

    // linuxResult: the station's verdict as last read.
    enum : int {
        LINUX_RESULT_NONE = -1,
        LINUX_RESULT_FAILED = 0,
        LINUX_RESULT_PASSED = 1,
        LINUX_RESULT_EMPTY = 2,
    };

protected:
    // The station wait's tick: one second less and a read of the file; at zero the question.
    void updateTouchIDLinuxTimer(float delta);
    void stopChecking() override;

private:
    // The interfaces that the modes show.
    enum class Interface {
        FINGER,
        MANUAL_QUESTION,
        SEMI_QUESTION,
        STATION_QUESTION,
        STATION_READING,
        STATION_VERDICT,
        AUTOMATIC,
    };
    Interface chooseInterface() const;
    bool buildAutoTestInterface();
    // Step 4 of the entry: true while the station's verdict is awaited.
    bool startStationWait();
    // The controls of the layout for the interface; a question's bar outside guided mode
    // carries a pass tap area.
    void showControls(Interface shown);
    void endStationWait();

    engine::Label* autoTestLabel = nullptr;
    ZyButton* settingButton = nullptr;
    ZyIndicator* readingIndicator = nullptr;
    engine::TimerSelector linuxTimerSelector = nullptr;
    // The station timer runs (or is paused) for the wait.
    bool isStationWaiting = false;
    // The station wait ended without a verdict; the question follows on every later showing.
    bool isLinuxWaitOver = false;
    int linuxResult = LINUX_RESULT_NONE;
};
