#pragma once

#include <string>

#include "core/DeviceCheckObject.h"
#include "core/ENUM_DEVICE_CHECK_INDEX.h"
#include "host/commands/UserAnswers.h"
#include "platform/device/SimulatedDevice.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/RefVector.h"
#include "widgets/ZyButton.h"

class BaseViewController;

namespace host {

// The person holding the simulated phone. On the idle dashboard it taps the auto-test button
// once. On each check screen it does, a moment later, what the check asks for when the phone
// can do it (presses the key, covers the sensor, plugs the charger in, turns the phone), as
// platform events through the core's entry points; then, a moment apart, it answers what the
// screen shows: it taps Passed, picks an option and goes on, taps Start, draws over the screen
// or puts two fingers down, and plugs a headset in where the check wants one; once the headset
// keys are asked for, it presses the headset's volume down and then its volume up, unless the
// profile's headset has stuck keys or none. Outside guided mode it answers each check that the
// main screen runs itself in the same way, tapping the pass button of the check's popup. A
// stuck key of the phone gives nothing when pressed. Checks that `answersByKey` names fail or
// go unanswered instead.
class SimulatedUser {
public:
    explicit SimulatedUser(device::SimulatedDevice& simulatedPhone, UserAnswers answersByKey = {})
        : phone(simulatedPhone), userAnswers(std::move(answersByKey)) {}

    // Looks at the current screen after a frame; `now` is the engine's clock in seconds.
    // Returns what the user did, or an empty text.
    std::string act(BaseViewController* screen, double now);

    // What the user does on the platform for a check of that kind, or an empty text when the
    // check needs nothing of the phone.
    static std::string describeAnswer(ENUM_DEVICE_CHECK_INDEX type);

private:
    // Seconds between a screen appearing, or the user's last action on it, and the next one.
    static constexpr double THINK_SECONDS = 1.0;

    // What the user does next for the check, shown on `screen`, as its answer says.
    std::string answerCheck(BaseViewController& screen, const DeviceCheckObject& check);
    UserAnswer findAnswer(const std::string& checkKey) const;
    // What the user does for each answer: the platform event first, then a touch.
    std::string pass(BaseViewController& screen, ENUM_DEVICE_CHECK_INDEX type);
    std::string fail(BaseViewController& screen);
    void answer(ENUM_DEVICE_CHECK_INDEX type);
    // On the main screen: the pass button of the inline check's popup, else the headset plugged
    // in where the check wants one.
    std::string answerPopup(BaseViewController& main, ENUM_DEVICE_CHECK_INDEX type);
    // The user's next touch on the screen, or an empty text when nothing is left to do there.
    std::string touchScreen(BaseViewController& screen, ENUM_DEVICE_CHECK_INDEX type);
    void setHeadsetPlugged(bool isPlugged);
    // The headset's next key for the keys check, or an empty text when none is left.
    std::string pressHeadsetKey();

    device::SimulatedDevice& phone;
    UserAnswers userAnswers;
    // Held, so that a screen that went away cannot be taken for a new one at its address.
    engine::RefPtr<BaseViewController> watchedScreen;
    // The main screen's inline check in progress, likewise held.
    engine::RefPtr<DeviceCheckObject> watchedInlineCheck;
    // The screen's tap areas tapped so far; each is tapped once.
    engine::RefVector<ZyButton> tappedButtons;
    double dueTime = 0;
    bool isEventGiven = false;
    bool isGestureMade = false;
    // The user has said that it leaves the screen's verdict to the clock.
    bool isWaitingSaid = false;
    bool hasTappedStart = false;
    bool hasPluggedHeadset = false;
    // The headset's keys pressed on this screen or inline check.
    int headsetKeysPressed = 0;
};

}  // namespace host
