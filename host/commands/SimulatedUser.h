#pragma once

#include <string>

#include "core/ENUM_DEVICE_CHECK_INDEX.h"
#include "platform/device/SimulatedDevice.h"
#include "platform/engine/RefPtr.h"

class BaseViewController;

namespace host {

// The person holding the simulated phone. On the idle dashboard it taps the auto-test button
// once; on each check screen it does, a moment later, what the check asks for when the phone
// can do it (presses the key, covers the sensor, plugs the charger in, turns the phone), as
// platform events through the core's entry points. Checks that need drawing or choosing on the
// screen are left to run out their time.
class SimulatedUser {
public:
    explicit SimulatedUser(device::SimulatedDevice& simulatedPhone) : phone(simulatedPhone) {}

    // Looks at the current screen after a frame; `now` is the engine's clock in seconds.
    // Returns what the user did, or an empty text.
    std::string act(BaseViewController* screen, double now);

    // What the user does for a check of that kind, or an empty text when nothing can be done.
    static std::string describeAnswer(ENUM_DEVICE_CHECK_INDEX type);

private:
    // Seconds between a screen appearing and the user's answer.
    static constexpr double THINK_SECONDS = 1.0;

    void answer(ENUM_DEVICE_CHECK_INDEX type);

    device::SimulatedDevice& phone;
    // Held, so that a screen that went away cannot be taken for a new one at its address.
    engine::RefPtr<BaseViewController> watchedScreen;
    double dueTime = 0;
    bool isAnswered = false;
    bool hasTappedStart = false;
};

}  // namespace host
