/*
 * Hands platform events to the engine by two routes. Plain events go through one template, which
 * queues a pointer to the delegate's operation together with its values, so an event function
 * merely names its operation. Image bytes take the other route: their size is checked against the
 * picture's dimensions and they are passed on within the call, because a queued job would hold a
 * bare pointer to bytes that may be gone when it runs.
 */
#include "native/JniEntryPoints.h"

#include <cstdint>

#include "core/ApplicationDelegate.h"
#include "native/NativeUtils.h"
#include "platform/engine/Director.h"

namespace {

constexpr uint64_t BYTES_PER_PIXEL = 4;

// Queues the delegate's operation with copies of the values. The delegate is looked up when the
// work runs, so an event that was queued before a new delegate took over reaches the new one,
// and one that finds no delegate is dropped.
template <typename... Parameters, typename... Values>
void postToDelegate(void (ApplicationDelegate::*operation)(Parameters...), Values... values) {
    // The captures are copies, since this function has returned by the time the work runs and
    // references to its parameters would dangle.
    engine::Director::getInstance()->performOnMainThread([operation, values...] {
        // The cast gives null both when there is no application object and when it is of another
        // type.
        auto* delegate = dynamic_cast<ApplicationDelegate*>(engine::Application::getInstance());
        if (delegate) {
            (delegate->*operation)(values...);
        }
    });
}

// The bytes when they hold the whole image, else null. The pixel count of two ints fits in 64
// bits, and dividing the size instead of multiplying the count keeps the test free of overflow.
unsigned char* getWholeImage(unsigned char* bytes, size_t size, int width, int height) {
    // The sizes are tested before the casts below, where a negative int would turn into a huge
    // unsigned number.
    if (!bytes || width < 1 || height < 1) {
        return nullptr;
    }
    // Widened before multiplying: 50000 x 50000 is 2500000000, more than a 32-bit int can hold.
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // For 100 x 50 pixels, 20000 bytes are needed: 19999 / 4 gives 4999 and is refused, while
    // 20003 / 4 gives 5000 and passes, the spare bytes being ignored.
    return static_cast<uint64_t>(size) / BYTES_PER_PIXEL >= pixels ? bytes : nullptr;
}

}  // namespace

namespace jni {

void didUpdateLocation(float latitude, float longitude, float altitude) {
    postToDelegate(&ApplicationDelegate::didUpdateLocation, latitude, longitude, altitude);
}

void didProximitySensor(bool covered) {
    postToDelegate(&ApplicationDelegate::didProximitySensor, covered);
}

void didShakeThePhone(int kind) {
    postToDelegate(&ApplicationDelegate::didShakeThePhone, kind);
}

void didUpdateHeading(float degrees) {
    postToDelegate(&ApplicationDelegate::didUpdateHeading, degrees);
}

// Samples are neither merged nor thinned out here; each call queues a job of its own.
void didUpdateAccelerometer(float x, float y, float z) {
    postToDelegate(&ApplicationDelegate::didUpdateAccelerometer, x, y, z);
}

void didEnableBluetooth() {
    postToDelegate(&ApplicationDelegate::didEnableBluetooth);
}

void didPhoneCallConnected() {
    postToDelegate(&ApplicationDelegate::didPhoneCallConnected);
}

void didPhoneCallDisconnected() {
    postToDelegate(&ApplicationDelegate::didPhoneCallDisconnected);
}

void didVolumeDown() {
    postToDelegate(&ApplicationDelegate::didVolumeDown);
}

void didVolumeUp() {
    postToDelegate(&ApplicationDelegate::didVolumeUp);
}

void didHomeButton() {
    postToDelegate(&ApplicationDelegate::didHomeButton);
}

void didPowerButton() {
    postToDelegate(&ApplicationDelegate::didPowerButton);
}

void didTouchID() {
    postToDelegate(&ApplicationDelegate::didTouchID);
}

void didTouchIDNotEnrolled() {
    postToDelegate(&ApplicationDelegate::didTouchIDNotEnrolled);
}

void didTouchIDCancelled() {
    postToDelegate(&ApplicationDelegate::didTouchIDCancelled);
}

void did3DTouch(float force) {
    postToDelegate(&ApplicationDelegate::did3DTouch, force);
}

void didAudioFrequencyDetection(float hertz) {
    postToDelegate(&ApplicationDelegate::didAudioFrequencyDetection, hertz);
}

void didWifiReached() {
    postToDelegate(&ApplicationDelegate::didWifiReached);
}

void didCellularReached() {
    postToDelegate(&ApplicationDelegate::didCellularReached);
}

void didNetworkNotReached() {
    postToDelegate(&ApplicationDelegate::didNetworkNotReached);
}

void didHeadsetPlugged() {
    postToDelegate(&ApplicationDelegate::didHeadsetPlugged);
}

void didHeadsetUnplugged() {
    postToDelegate(&ApplicationDelegate::didHeadsetUnplugged);
}

void didPopupCancelled() {
    postToDelegate(&ApplicationDelegate::didPopupCancelled);
}

void didChargeDetector(bool charging) {
    postToDelegate(&ApplicationDelegate::didChargeDetector, charging);
}

void didUpdateBarometer(float pressure) {
    postToDelegate(&ApplicationDelegate::didUpdateBarometer, pressure);
}

void didUpdateBrightness(float value) {
    postToDelegate(&ApplicationDelegate::didUpdateBrightness, value);
}

void didFinishPickingMediaWithData(int code, unsigned char* bytes, size_t size, int width,
                                   int height) {
    // Width and height go on as given even when the bytes are refused, so a receiver has to test
    // the pointer and not the sizes.
    NativeUtils::didFinishPickingMediaWithData(code, getWholeImage(bytes, size, width, height),
                                               width, height);
}

// Does not pass through the main-thread queue, so the frame is handed to NativeUtils on the thread
// that calls this.
void didCaptureImageBufferCameraOutput(unsigned char* bytes, size_t size, int width, int height) {
    NativeUtils::captureImageBufferCameraOutput(getWholeImage(bytes, size, width, height), width,
                                                height);
}

}  // namespace jni
