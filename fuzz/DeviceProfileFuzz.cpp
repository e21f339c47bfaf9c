// The device profile that the host reads, and the simulated phone it makes answering the app's
// reads of the phone's information.

#include <cmath>
#include <optional>
#include <string>

#include "fuzz/support/FuzzApp.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/SimulatedDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::optional<device::DeviceProfile> profile =
        device::readDeviceProfile(fuzz::textOf(bytes, size));
    if (!profile) {
        return 0;
    }
    const device::SensorReadings& readings = profile->sensors;
    for (const float reading :
         {readings.latitude, readings.longitude, readings.altitude, readings.heading,
          readings.pressure, readings.brightness, readings.accelerationX, readings.accelerationY,
          readings.accelerationZ, readings.audioFrequency, readings.touchForce}) {
        if (!std::isfinite(reading)) {
            fuzz::fail("a sensor reading of the profile is not finite", std::to_string(reading));
        }
    }
    device::SimulatedDevice phone(*profile);
    return 0;
}
