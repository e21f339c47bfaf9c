#pragma once

#include "platform/device/SimulatedDevice.h"

// Plays the Java side's part of the simulated phone: its answers go to the core's entry points,
// as the real Java side's go through JNI, and a detector switched on sends what the profile's
// sensors read (location, heading, pressure, brightness, acceleration, audio frequency and touch
// force) as platform events, which the core handles at the next frame.
namespace host {

void connectDeviceToCore(device::SimulatedDevice& phone);

}  // namespace host
