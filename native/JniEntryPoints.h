#pragma once

#include <cstddef>

// What the JNI entry points do once their Java arguments are converted. The platform events are
// queued with their values for the engine's main thread, where the application delegate's
// operation of the same name handles them at the start of a following frame, in the order in
// which they came; any thread may post them. The byte answers are delivered at once to the
// receiver stored in NativeUtils; the other answers go to NativeUtils' forwarders directly.
namespace jni {

// Platform events.
void didUpdateLocation(float latitude, float longitude, float altitude);
void didProximitySensor(bool covered);
// kind: 1 motion, 2 accelerometer.
void didShakeThePhone(int kind);
// Degrees.
void didUpdateHeading(float degrees);
void didUpdateAccelerometer(float x, float y, float z);
void didEnableBluetooth();
void didPhoneCallConnected();
void didPhoneCallDisconnected();
void didVolumeDown();
void didVolumeUp();
void didHomeButton();
void didPowerButton();
void didTouchID();
void didTouchIDNotEnrolled();
void didTouchIDCancelled();
void did3DTouch(float force);
// Hertz.
void didAudioFrequencyDetection(float hertz);
void didWifiReached();
void didCellularReached();
void didNetworkNotReached();
void didHeadsetPlugged();
void didHeadsetUnplugged();
void didPopupCancelled();
void didChargeDetector(bool charging);
void didUpdateBarometer(float pressure);
void didUpdateBrightness(float value);

// Byte answers: `bytes` holds `size` bytes, RGBA row by row. The receiver gets the bytes only
// when width and height are at least 1 and `size` is at least width x height x 4; otherwise it
// gets null bytes with the sizes as given.
void didFinishPickingMediaWithData(int code, unsigned char* bytes, size_t size, int width,
                                   int height);
void didCaptureImageBufferCameraOutput(unsigned char* bytes, size_t size, int width, int height);

}  // namespace jni
