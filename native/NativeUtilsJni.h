/*
 * Declares the C-linkage functions that JNI binds to native methods by name. A call starts in
 * Java, enters through one of these functions and ends either in the engine's event queue or
 * directly in a stored receiver. Each name is built from the package, the class and the method, so
 * renaming any of these on one side alone breaks the link when Java first calls the method. The
 * parameters after the environment and the class must follow the Java declaration in type and
 * order, since the short name does not encode them.
 */
#pragma once

#include <jni.h>

// The JNI entry points of the Java class "com/base/NativeUtilsAndroid": its 36 static native
// methods, through which the Java side reports platform events and answers the core's requests.
// Each converts its Java arguments and calls the typed function of the same name (JniEntryPoints.h)
// or NativeUtils' forwarder. Null Java strings, where the answer is a text, drop the answer; a
// null String[] reads as an empty list, without its null elements. A JNI boolean is true when
// non-zero.
extern "C" {

// Platform events, each queued for the engine's main thread.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didUpdateLocation(JNIEnv* env, jclass type,
                                                                          jfloat latitude,
                                                                          jfloat longitude,
                                                                          jfloat altitude);
// The second parameter is the class and not an object, because the Java methods are static; making
// one an instance method would change it to jobject.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didProximitySensor(JNIEnv* env, jclass type,
                                                                           jboolean covered);
// A jint has 32 bits and a sign, so the Java side must declare an int and not a long.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didShakeThePhone(JNIEnv* env, jclass type,
                                                                         jint kind);
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didUpdateHeading(JNIEnv* env, jclass type,
                                                                         jfloat degrees);
// Takes the axes in the order x, y, z, each as a Java float; declaring them as double in Java
// would not match these parameters.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didUpdateAccelerometer(JNIEnv* env,
                                                                               jclass type,
                                                                               jfloat x, jfloat y,
                                                                               jfloat z);
// Takes no data of its own; environment and class are still needed, as JNI passes them to each
// native method.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didEnableBluetooth(JNIEnv* env,
                                                                           jclass type);
// Forms a pair with didPhoneCallDisconnected. The two are independent calls, so their order is up
// to the Java side.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didPhoneCallConnected(JNIEnv* env,
                                                                              jclass type);
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didPhoneCallDisconnected(JNIEnv* env,
                                                                                 jclass type);
// Reports a single step down with no level, so a receiver that needs the current volume must get
// it elsewhere.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didVolumeDown(JNIEnv* env, jclass type);
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didVolumeUp(JNIEnv* env, jclass type);
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didHomeButton(JNIEnv* env, jclass type);
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didPowerButton(JNIEnv* env, jclass type);
// This and the next two functions are the alternative results of one fingerprint check.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didTouchID(JNIEnv* env, jclass type);
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didTouchIDNotEnrolled(JNIEnv* env,
                                                                              jclass type);
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didTouchIDCancelled(JNIEnv* env,
                                                                            jclass type);
// The digit in the name needs no escape in JNI, whereas an underscore in a method name would have
// to be written as _1.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_did3DTouch(JNIEnv* env, jclass type,
                                                                   jfloat force);
// The frequency is a float in hertz, as its parameter name says, and is handed over without
// rounding.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didAudioFrequencyDetection(JNIEnv* env,
                                                                                   jclass type,
                                                                                   jfloat hertz);
// Belongs with the two functions after it: together they tell Wi-Fi, mobile data and no connection
// apart without a parameter.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didWifiReached(JNIEnv* env, jclass type);
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didCellularReached(JNIEnv* env,
                                                                           jclass type);
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didNetworkNotReached(JNIEnv* env,
                                                                             jclass type);
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didHeadsetPlugged(JNIEnv* env, jclass type);
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didHeadsetUnplugged(JNIEnv* env,
                                                                            jclass type);
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didPopupCancelled(JNIEnv* env, jclass type);
// The flag carries the new state, so one function covers both the start and the end of charging.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didChargeDetector(JNIEnv* env, jclass type,
                                                                          jboolean charging);
// A single float with no time stamp: since events are queued, the receiver may see the reading
// somewhat later than it was taken.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didUpdateBarometer(JNIEnv* env, jclass type,
                                                                           jfloat pressure);
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didUpdateBrightness(JNIEnv* env,
                                                                            jclass type,
                                                                            jfloat value);

// Answers, each delivered at once to the receiver that its request stored.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didFinishPickingMediaWithData(
    JNIEnv* env, jclass type, jint code, jbyteArray data, jint width, jint height);
// The alternative to didFinishPickingMediaWithData for media given by its path. It takes no width
// or height, so a receiver that needs them must read them from the file.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didFinishPickingMediaWithFile(JNIEnv* env,
                                                                                      jclass type,
                                                                                      jint code,
                                                                                      jstring path);
// Carries no code, unlike the two functions for finished picks, so the receiver cannot tell from
// it which request was cancelled.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didCancelImagePickerController(JNIEnv* env,
                                                                                       jclass type);
JNIEXPORT void JNICALL
Java_com_base_NativeUtilsAndroid_didTimeoutImagePickerController(JNIEnv* env, jclass type);
// The array is lent for the length of the call only. Java gets it back unchanged even if the
// receiver writes to the bytes.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didCaptureImageBufferCameraOutput(
    JNIEnv* env, jclass type, jbyteArray data, jint width, jint height);
// The array must hold strings. It is declared as jobjectArray because JNI has no array type of its
// own for String.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didFinishGetMicrophones(JNIEnv* env,
                                                                                jclass type,
                                                                                jobjectArray list);
// Has the same shape as the microphone and history file lists, so the name alone tells which
// request is answered.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didFinishGetCameras(JNIEnv* env,
                                                                            jclass type,
                                                                            jobjectArray list);
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didFinishGetHistoryFiles(JNIEnv* env,
                                                                                 jclass type,
                                                                                 jobjectArray list);
// The flag and the text arrive together. To report a failed read, Java must still pass a string,
// if only an empty one, because null drops the flag too.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didFinishReadTextFromSharing(JNIEnv* env,
                                                                                     jclass type,
                                                                                     jboolean ok,
                                                                                     jstring text);
// Reports the end of a write with a message where the read function gives the text. The parameters
// are alike, so mixing up the two names would not show as a type error.
JNIEXPORT void JNICALL Java_com_base_NativeUtilsAndroid_didFinishWriteTextToSharing(
    JNIEnv* env, jclass type, jboolean ok, jstring message);

}  // extern "C"
