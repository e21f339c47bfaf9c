/*
 * Carries calls from Java into the C++ core, turning JNI types into plain C++ values on the way.
 * Sensor, button and network events pass straight to functions in the jni namespace, as do the two
 * answers that carry raw image bytes. The other answers go to NativeUtils after their strings or
 * arrays have been read. No function here keeps state or a Java reference, so each call stands
 * alone and what it borrows from Java ends with it.
 */
#include "native/NativeUtilsJni.h"

#include <string>

#include "native/JniEntryPoints.h"
#include "native/NativeUtils.h"
#include "platform/java/JniByteArray.h"
#include "platform/java/JniText.h"

namespace {

// Compares with JNI_FALSE and not with JNI_TRUE, so that a non-zero value other than 1 still
// counts as true.
bool isTrue(jboolean value) {
    return value != JNI_FALSE;
}

}  // namespace

extern "C" {

// Platform events.

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didUpdateLocation(JNIEnv*, jclass,
                                                                          jfloat latitude,
                                                                          jfloat longitude,
                                                                          jfloat altitude) {
    // The values are plain numbers passed by value, so nothing refers to Java memory after this
    // call has returned. The order of the three must match the Java declaration, since a swap
    // would still compile.
    jni::didUpdateLocation(latitude, longitude, altitude);
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didProximitySensor(JNIEnv*, jclass,
                                                                           jboolean covered) {
    // The flag is converted here so that the core sees a C++ bool and no JNI type.
    jni::didProximitySensor(isTrue(covered));
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didShakeThePhone(JNIEnv*, jclass,
                                                                         jint kind) {
    // The kind is handed on unchanged and unchecked; its meaning is agreed between the Java side
    // and the receiver.
    jni::didShakeThePhone(kind);
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didUpdateHeading(JNIEnv*, jclass,
                                                                         jfloat degrees) {
    jni::didUpdateHeading(degrees);
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didUpdateAccelerometer(JNIEnv*, jclass,
                                                                               jfloat x, jfloat y,
                                                                               jfloat z) {
    // All three axes travel in one call, so the receiver gets values of the same reading together.
    jni::didUpdateAccelerometer(x, y, z);
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didEnableBluetooth(JNIEnv*, jclass) {
    // The event has no data: being called is the whole message, and so the environment and class
    // parameters stay unnamed.
    jni::didEnableBluetooth();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didPhoneCallConnected(JNIEnv*, jclass) {
    // Start and end of a call are two separate entry points; no state is kept here to pair them,
    // so an end may arrive without a start.
    jni::didPhoneCallConnected();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didPhoneCallDisconnected(JNIEnv*, jclass) {
    jni::didPhoneCallDisconnected();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didVolumeDown(JNIEnv*, jclass) {
    jni::didVolumeDown();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didVolumeUp(JNIEnv*, jclass) {
    jni::didVolumeUp();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didHomeButton(JNIEnv*, jclass) {
    jni::didHomeButton();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didPowerButton(JNIEnv*, jclass) {
    jni::didPowerButton();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didTouchID(JNIEnv*, jclass) {
    // The three outcomes of the fingerprint check have a function each, so the one that Java calls
    // tells the result and no code is needed.
    jni::didTouchID();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didTouchIDNotEnrolled(JNIEnv*, jclass) {
    jni::didTouchIDNotEnrolled();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didTouchIDCancelled(JNIEnv*, jclass) {
    jni::didTouchIDCancelled();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_did3DTouch(JNIEnv*, jclass, jfloat force) {
    // The force is passed on as Java gives it, with no scaling or limit applied.
    jni::did3DTouch(force);
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didAudioFrequencyDetection(JNIEnv*, jclass,
                                                                                   jfloat hertz) {
    jni::didAudioFrequencyDetection(hertz);
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didWifiReached(JNIEnv*, jclass) {
    // The connection type is told by which of the three network functions is called. Repeated
    // reports of the same type are passed on too, as nothing here compares them with the last one.
    jni::didWifiReached();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didCellularReached(JNIEnv*, jclass) {
    jni::didCellularReached();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didNetworkNotReached(JNIEnv*, jclass) {
    jni::didNetworkNotReached();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didHeadsetPlugged(JNIEnv*, jclass) {
    jni::didHeadsetPlugged();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didHeadsetUnplugged(JNIEnv*, jclass) {
    jni::didHeadsetUnplugged();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didPopupCancelled(JNIEnv*, jclass) {
    jni::didPopupCancelled();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didChargeDetector(JNIEnv*, jclass,
                                                                          jboolean charging) {
    // One function serves both plugging in and unplugging the charger, unlike the headset, which
    // has two.
    jni::didChargeDetector(isTrue(charging));
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didUpdateBarometer(JNIEnv*, jclass,
                                                                           jfloat pressure) {
    jni::didUpdateBarometer(pressure);
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didUpdateBrightness(JNIEnv*, jclass,
                                                                            jfloat value) {
    jni::didUpdateBrightness(value);
}

// Answers. The byte arrays are taken without copying and released without being written back
// once the receiver has returned.

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didFinishPickingMediaWithData(
    JNIEnv* env, jclass, jint code, jbyteArray data, jint width, jint height) {
    // Must stay a named local: it holds the array until the function ends, after the receiver has
    // returned. The receiver must copy the bytes if it needs them later, as the pointer is not
    // valid after that.
    const java::JniByteArray bytes(env, data);
    // Size, width and height are passed side by side without being checked against each other.
    jni::didFinishPickingMediaWithData(code, bytes.getData(), bytes.getSize(), width, height);
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didFinishPickingMediaWithFile(
    JNIEnv* env, jclass, jint code, jstring path) {
    // A null path ends the call before any string is read, and the receiver hears nothing.
    if (!path) {
        return;
    }
    // Kept in a local so that the pointer from c_str stays valid while the receiver runs. A
    // receiver that wants the path later must copy it.
    const std::string text = java::readJavaString(env, path);
    NativeUtils::didFinishPickingMediaWithFile(code, text.c_str());
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didCancelImagePickerController(JNIEnv*,
                                                                                       jclass) {
    // A cancelled pick has its own entry point, separate from a timeout, so the receiver can tell
    // the two apart.
    NativeUtils::didCancelImagePickerController();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didTimeoutImagePickerController(JNIEnv*,
                                                                                        jclass) {
    NativeUtils::didTimeoutImagePickerController();
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didCaptureImageBufferCameraOutput(
    JNIEnv* env, jclass, jbyteArray data, jint width, jint height) {
    const java::JniByteArray bytes(env, data);
    // The bytes are borrowed for the length of this call, just as for picked media, so a slow
    // receiver also holds up the Java thread that delivers the image.
    jni::didCaptureImageBufferCameraOutput(bytes.getData(), bytes.getSize(), width, height);
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didFinishGetMicrophones(JNIEnv* env, jclass,
                                                                                jobjectArray list) {
    // The Java array is turned into C++ strings before the call, so the receiver gets text that
    // does not depend on the Java objects.
    NativeUtils::didFinishGetMicrophones(java::readJavaStringArray(env, list));
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didFinishGetCameras(JNIEnv* env, jclass,
                                                                            jobjectArray list) {
    NativeUtils::didFinishGetCameras(java::readJavaStringArray(env, list));
}

JNIEXPORT void JNICALL
Java_com_base_NativeUtilsAndroid_didFinishGetHistoryFiles(JNIEnv* env, jclass, jobjectArray list) {
    // Shares the array conversion with the microphone and camera lists, so the three treat null in
    // the same way.
    NativeUtils::didFinishGetHistoryFiles(java::readJavaStringArray(env, list));
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didFinishReadTextFromSharing(JNIEnv* env,
                                                                                     jclass,
                                                                                     jboolean ok,
                                                                                     jstring text) {
    // The test covers the flag as well: with a null text, ok is not delivered either.
    if (text) {
        NativeUtils::didFinishReadTextFromSharing(isTrue(ok), java::readJavaString(env, text));
    }
}

JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didFinishWriteTextToSharing(
    JNIEnv* env, jclass, jboolean ok, jstring message) {
    // The message is needed for success and failure alike, so the Java side must pass at least an
    // empty string to have the result delivered.
    if (message) {
        NativeUtils::didFinishWriteTextToSharing(isTrue(ok), java::readJavaString(env, message));
    }
}

}  // extern "C"
