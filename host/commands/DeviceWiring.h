#pragma once

#include "platform/device/SimulatedDevice.h"

// Plays the Java side's part of the simulated phone: its answers go to the core's entry points,
// as the real Java side's go through JNI, and a detector switched on sends what the profile's
// sensors read (location, heading, pressure, brightness, audio frequency and touch force;
// nothing from a dead microphone) as platform events, which the core handles at the next frame.
// The image picker and the camera's frames answer as the profile says (a photo of its size by
// default, frames brighter while the torch is on). Banners load, or fail to, as the profile's
// ad network says.
namespace host {

void connectDeviceToCore(device::SimulatedDevice& phone);

// While the phone listens for tones, its microphone hears the tone of the test's list that the
// earpiece or else the loudspeaker plays, once a frame, shifted by the profile's offset; a dead
// microphone hears nothing.
void reportHeardTone(device::SimulatedDevice& phone);

// While the accelerometer is on, one sample a frame: the profile's still reading with a faint
// noise, swinging by the maker's vibration while the motor buzzes (unless the motor is dead).
void reportAccelerometerSample(device::SimulatedDevice& phone);

}  // namespace host
