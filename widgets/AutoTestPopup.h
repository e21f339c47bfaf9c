#pragma once

#include <string>

#include "core/DeviceCheckObject.h"
#include "platform/engine/Label.h"
#include "platform/engine/RefPtr.h"
#include "widgets/MessageBox.h"

class DeviceCheckItemView;

// The prompt of the main screen's inline automatic test: the running check's tile with its
// seconds left, one instruction or question, and a fail button (Cancel), a pass button (OK),
// both or neither. At most one exists, on the current screen, and it forgets itself with its
// callbacks when it leaves the scene graph (see SingletonMessageBox). The message is shown as
// given. Main thread only.
class AutoTestPopup : public SingletonMessageBox<AutoTestPopup> {
public:
    // Attach to the current screen and show the check with the message: without buttons, with
    // fail and pass, and with fail alone. A null check keeps the check shown before. Nothing
    // happens while there is no current screen. Hiding the popup stops its countdown.
    static void show(DeviceCheckObject* check, const std::string& message, bool leftAligned);
    static void showWithOptions(DeviceCheckObject* check, const std::string& message,
                                bool leftAligned);
    static void showWithOneOption(DeviceCheckObject* check, const std::string& message,
                                  bool leftAligned);

    bool init() override;

    void setDeviceCheckObject(DeviceCheckObject* newCheck);
    // A new message label in place of the last one: centred and wrapped in its box, or on one
    // line from the left edge, shrunk to fit.
    void setMessage(const std::string& message, bool leftAligned);
    // Starts or stops the once-a-second refresh of the seconds left.
    void setScheduleMain(bool on);
    // Shows the stored check's seconds left; the main screen counts them down.
    void updateCountdownTimer(float dt);

protected:
    void setShowing(bool showing) override;

private:
    static void showForm(AnswerButtons shown, DeviceCheckObject* check, const std::string& message,
                         bool leftAligned);
    void present(AnswerButtons shown, DeviceCheckObject* newCheck, const std::string& message,
                 bool leftAligned);
    void showSecondsLeft();

    // Held, because the main screen rebuilds its check list for every test while the tile
    // and the countdown still read the check shown last.
    engine::RefPtr<DeviceCheckObject> check;
    DeviceCheckItemView* checkItemView = nullptr;
    engine::Label* messageLabel = nullptr;
};
