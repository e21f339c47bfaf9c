/*
 * Drives the native methods of the Java class through a real JVM, so that name binding, signatures
 * and the conversion of arrays and strings are tested along with the C++ behind them. A test calls
 * a static Java trigger, which calls its native method, which reaches the app. Device events then
 * wait for director->step, while answers reach the receivers stored in NativeUtils before the Java
 * call returns. The fixture loads the library before each test and afterwards checks that no
 * exception is pending and that the JVM printed no complaint.
 */
#include "native/NativeUtilsJni.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "native/BufferCameraDelegate.h"
#include "native/ImagePickerDelegate.h"
#include "native/NativeUtils.h"
#include "platform/java/JniText.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestJavaVM.h"

// Tells the JVM that the library "native_jni_jvm_test" is linked into this program, so that the
// Java class's System.loadLibrary of that name binds its native methods to the entry points here.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_native_jni_jvm_test(JavaVM*, void*) {
    // A library linked into the program must report version 1.8 or later; with a lower one the JVM
    // does not accept it as statically linked.
    return JNI_VERSION_1_8;
}

// The entry points live in the core library, whose parts join a program only when it names
// them; naming one brings them all, for the JVM to find.
void (*volatile linkedEntryPoint)(JNIEnv*, jclass) = &Java_com_base_NativeUtilsAndroid_didVolumeUp;

namespace {

using Entries = std::vector<std::string>;

// FindClass takes the class name with slashes, not dots.
constexpr const char* CLASS_PATH = "com/base/NativeUtilsAndroid";
constexpr const char* NATIVE_LIBRARY = "native_jni_jvm_test";
// The Java side's own probe of the call seam, which is not an entry point of the core.
constexpr const char* SEAM_PROBE = "didReceiveProbe";

// A jvalue is a union without a type tag, so the member set here must match the letter in the
// method's signature: f for F, i for I, z for Z and l for objects and arrays. A mismatch compiles
// and makes Java read the wrong bits.
jvalue floatValue(float value) {
    jvalue argument{};
    argument.f = value;
    return argument;
}

jvalue intValue(int value) {
    jvalue argument{};
    argument.i = value;
    return argument;
}

jvalue boolValue(bool value) {
    jvalue argument{};
    argument.z = value ? JNI_TRUE : JNI_FALSE;
    return argument;
}

// Holds a plain local reference, which stays valid until TearDown pops the frame that SetUp
// pushed. Null is allowed and arrives in Java as null.
jvalue objectValue(jobject value) {
    jvalue argument{};
    argument.l = value;
    return argument;
}

// Writes the bytes as unsigned numbers, so a Java byte of -1 shows as 255. The length comes from
// the sizes, as it would for a real receiver: a 2x1 image reads 2 * 1 * 4 = 8 bytes, which must
// exist unless the pointer is null.
std::string formatBytes(const unsigned char* bytes, int width, int height) {
    if (!bytes) {
        return "null";
    }
    std::ostringstream text;
    const int size = width * height * 4;
    for (int index = 0; index < size; ++index) {
        // Without the cast the stream would print the byte as a character.
        text << (index == 0 ? "[" : " ") << static_cast<int>(bytes[index]);
    }
    text << ']';
    return text.str();
}

std::string formatList(const std::vector<std::string>& list) {
    std::string text = "[";
    for (const std::string& element : list) {
        // The text holds only the bracket before the first element, so its length tells whether a
        // separator is due. A list of "a" and "" gives "[a, ]", which keeps a trailing empty
        // element visible.
        text += (text.size() > 1 ? ", " : "") + element;
    }
    return text + "]";
}

// Writes down every answer that reaches the core's stored receivers.
class AnswerReceiver : public ImagePickerDelegate, public BufferCameraDelegate {
public:
    void didFinishPickingMediaWithData(int code, unsigned char* bytes, int width,
                                       int height) override {
        received.push_back("picked " + std::to_string(code) + " " +
                           formatBytes(bytes, width, height) + " " + std::to_string(width) + "x" +
                           std::to_string(height));
    }
    // The path must not be null, because it is appended as a C string. The case without a path
    // therefore expects that this method is not called.
    void didFinishPickingMediaWithFile(int code, const char* path) override {
        received.push_back("file " + std::to_string(code) + " " + path);
    }
    void didCancelImagePickerController() override { received.push_back("cancelled"); }
    void didTimeoutImagePickerController() override { received.push_back("timed out"); }
    void captureImageBufferCameraOutput(unsigned char* bytes, int width, int height) override {
        received.push_back("frame " + formatBytes(bytes, width, height) + " " +
                           std::to_string(width) + "x" + std::to_string(height));
    }

    Entries received;
};

// Gives each test the loaded Java class and a local reference frame of its own. Helpers can create
// Java objects without deleting them, because popping the frame releases them together.
class NativeUtilsJniJvmTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Reserves room for at least 64 local references. The helpers below rely on this frame,
        // since they release none of the strings, arrays and classes they create.
        ASSERT_EQ(env->PushLocalFrame(64), JNI_OK);
        // Discards what the JVM printed earlier, so that the check in TearDown sees only the
        // output of this test.
        java::test::takeJavaVMOutput();
        javaClass = env->FindClass(CLASS_PATH);
        ASSERT_NE(javaClass, nullptr);
        jmethodID load =
            env->GetStaticMethodID(javaClass, "loadNativeLibrary", "(Ljava/lang/String;)Z");
        ASSERT_NE(load, nullptr);
        const jboolean isLoaded =
            env->CallStaticBooleanMethod(javaClass, load, java::newJavaString(env, NATIVE_LIBRARY));
        // Checked before the result, since the returned boolean means nothing while an exception
        // is pending.
        ASSERT_FALSE(env->ExceptionCheck());
        ASSERT_TRUE(isLoaded);
    }

    void TearDown() override {
        // Popping is permitted even with an exception pending, so the references go first and the
        // checks follow. javaClass is no longer valid after this line.
        env->PopLocalFrame(nullptr);
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(java::test::takeJavaVMOutput(), "") << "the JVM reported a misuse of JNI";
        AppFixture::TearDown();
    }

    // Calls a public static void method of the Java class as the Java side would; a Java
    // exception (an entry point that the JVM could not bind, say) fails the test.
    void callJava(const char* method, const char* signature, std::vector<jvalue> arguments) {
        jmethodID id = env->GetStaticMethodID(javaClass, method, signature);
        if (!id) {
            // A failed lookup leaves a NoSuchMethodError pending, and most JNI calls are not
            // allowed until it is cleared.
            env->ExceptionClear();
            ADD_FAILURE() << "no method " << method << signature;
            return;
        }
        // The arguments must agree with the signature in number, order and type, as nothing here
        // compares them. For "()V" the vector is empty and its data is not read.
        env->CallStaticVoidMethodA(javaClass, id, arguments.data());
        if (env->ExceptionCheck()) {
            // Prints the Java stack trace while the exception still exists; the failure message
            // below names only the method.
            env->ExceptionDescribe();
            env->ExceptionClear();
            ADD_FAILURE() << method << " threw";
        }
    }

    // A missing method or a Java exception gives an empty string and no failure of its own. The
    // caller has to compare the result with a text that is not empty to notice it.
    std::string callJavaForText(const char* method) {
        jmethodID id = env->GetStaticMethodID(javaClass, method, "()Ljava/lang/String;");
        if (!id) {
            env->ExceptionClear();
            return {};
        }
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(javaClass, id));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            return {};
        }
        return java::readJavaString(env, text);
    }

    // The elements are signed, as in Java, so a byte above 127 is written as a negative number: -1
    // stands for 255. An empty list gives an array of length 0, which is different from a null
    // array.
    jbyteArray newBytes(std::initializer_list<jbyte> bytes) {
        jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
        env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), std::data(bytes));
        return array;
    }

    // A String[] whose elements are the texts, null where a text is missing.
    jobjectArray newTexts(std::initializer_list<std::optional<std::string>> texts) {
        jclass stringClass = env->FindClass("java/lang/String");
        jobjectArray array =
            env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
        jsize index = 0;
        for (const std::optional<std::string>& text : texts) {
            // Each text becomes a new Java string, while a missing one stays a real null inside
            // the array. This lets a test tell a null element from an empty string.
            env->SetObjectArrayElement(array, index++,
                                       text ? java::newJavaString(env, *text) : nullptr);
        }
        return array;
    }

    jstring newText(const std::string& text) { return java::newJavaString(env, text); }

    // A JNIEnv belongs to one thread, so the helpers must run on the thread that constructed the
    // fixture.
    JNIEnv* env = java::test::getTestEnv();
    jclass javaClass = nullptr;
};

// One platform event as the Java side raises it: the trigger and its JNI signature, the values,
// and what the current screen then sees.
struct EventCase {
    // Names the native method for the completeness test and the trace. The call itself goes to the
    // trigger, so a trigger wired to another native method shows up as a wrong expected text.
    const char* nativeMethod;
    const char* trigger;
    const char* signature;
    // One value for each parameter in the signature, in the same order.
    std::vector<jvalue> arguments;
    const char* expected;
};

// Each row pairs a trigger with values that are exact in binary, so the expected text needs no
// rounding. Where there are several floats they differ from each other, which exposes swapped
// parameters: 47.25, -8.5 and 410.75 can only match in their own order.
std::vector<EventCase> getEventCases() {
    return {
        {"didUpdateLocation",
         "sendDidUpdateLocation",
         "(FFF)V",
         {floatValue(47.25f), floatValue(-8.5f), floatValue(410.75f)},
         "didUpdateLocation(47.25, -8.5, 410.75)"},
        {"didProximitySensor",
         "sendDidProximitySensor",
         "(Z)V",
         {boolValue(true)},
         "didProximitySensor(true)"},
        {"didShakeThePhone", "sendDidShakeThePhone", "(I)V", {intValue(2)}, "didShakeThePhone(2)"},
        {"didUpdateHeading",
         "sendDidUpdateHeading",
         "(F)V",
         {floatValue(271.5f)},
         "didUpdateHeading(271.5)"},
        {"didUpdateAccelerometer",
         "sendDidUpdateAccelerometer",
         "(FFF)V",
         {floatValue(0.25f), floatValue(-9.75f), floatValue(1.5f)},
         "didUpdateAccelerometer(0.25, -9.75, 1.5)"},
        {"didEnableBluetooth", "sendDidEnableBluetooth", "()V", {}, "didEnableBluetooth()"},
        {"didPhoneCallConnected",
         "sendDidPhoneCallConnected",
         "()V",
         {},
         "didPhoneCallConnected()"},
        {"didPhoneCallDisconnected",
         "sendDidPhoneCallDisconnected",
         "()V",
         {},
         "didPhoneCallDisconnected()"},
        {"didVolumeDown", "sendDidVolumeDown", "()V", {}, "didVolumeDown()"},
        {"didVolumeUp", "sendDidVolumeUp", "()V", {}, "didVolumeUp()"},
        {"didHomeButton", "sendDidHomeButton", "()V", {}, "didHomeButton()"},
        {"didPowerButton", "sendDidPowerButton", "()V", {}, "didPowerButton()"},
        {"didTouchID", "sendDidTouchID", "()V", {}, "didTouchID()"},
        {"didTouchIDNotEnrolled",
         "sendDidTouchIDNotEnrolled",
         "()V",
         {},
         "didTouchIDNotEnrolled()"},
        {"didTouchIDCancelled", "sendDidTouchIDCancelled", "()V", {}, "didTouchIDCancelled()"},
        {"did3DTouch", "sendDid3DTouch", "(F)V", {floatValue(0.75f)}, "did3DTouch(0.75)"},
        {"didAudioFrequencyDetection",
         "sendDidAudioFrequencyDetection",
         "(F)V",
         {floatValue(1000.5f)},
         "didAudioFrequencyDetection(1000.5)"},
        {"didWifiReached", "sendDidWifiReached", "()V", {}, "didWifiReached()"},
        {"didCellularReached", "sendDidCellularReached", "()V", {}, "didCellularReached()"},
        {"didNetworkNotReached", "sendDidNetworkNotReached", "()V", {}, "didNetworkNotReached()"},
        {"didHeadsetPlugged", "sendDidHeadsetPlugged", "()V", {}, "didHeadsetPlugged()"},
        {"didHeadsetUnplugged", "sendDidHeadsetUnplugged", "()V", {}, "didHeadsetUnplugged()"},
        {"didPopupCancelled", "sendDidPopupCancelled", "()V", {}, "didPopupCancelled()"},
        {"didChargeDetector",
         "sendDidChargeDetector",
         "(Z)V",
         {boolValue(true)},
         "didChargeDetector(true)"},
        {"didUpdateBarometer",
         "sendDidUpdateBarometer",
         "(F)V",
         {floatValue(1013.25f)},
         "didUpdateBarometer(1013.25)"},
        {"didUpdateBrightness",
         "sendDidUpdateBrightness",
         "(F)V",
         {floatValue(120.5f)},
         "didUpdateBrightness(120.5)"},
    };
}

// The answers, each with the entry point it reaches.
constexpr const char* ANSWER_METHODS[] = {
    "didFinishPickingMediaWithData",
    "didFinishPickingMediaWithFile",
    "didCancelImagePickerController",
    "didTimeoutImagePickerController",
    "didCaptureImageBufferCameraOutput",
    "didFinishGetMicrophones",
    "didFinishGetCameras",
    "didFinishGetHistoryFiles",
    "didFinishReadTextFromSharing",
    "didFinishWriteTextToSharing",
};

// Guards the tables: a native method added to the Java class fails here until a row or a name
// covers it. The names are compared as one text, joined by commas.
TEST_F(NativeUtilsJniJvmTest, TheTestsRaiseEveryNativeMethodOfTheJavaClass) {
    std::vector<std::string> raised = {SEAM_PROBE};
    for (const EventCase& c : getEventCases()) {
        raised.push_back(c.nativeMethod);
    }
    raised.insert(raised.end(), std::begin(ANSWER_METHODS), std::end(ANSWER_METHODS));
    // The Java list has to come in this same order, by character code: a digit sorts before
    // letters, so did3DTouch precedes didAudioFrequencyDetection.
    std::sort(raised.begin(), raised.end());
    std::string names;
    for (const std::string& name : raised) {
        names += (names.empty() ? "" : ",") + name;
    }
    // 26 events, 10 answers and the probe make 37. A name listed twice would raise the count.
    EXPECT_EQ(raised.size(), 37u);
    EXPECT_EQ(callJavaForText("listNativeMethods"), names);
}

TEST_F(NativeUtilsJniJvmTest, EveryEventFromJavaReachesTheCurrentScreenAtTheNextFrame) {
    RecordingScreen* screen = showRecordingScreen();
    ASSERT_NE(screen, nullptr);
    for (const EventCase& c : getEventCases()) {
        SCOPED_TRACE(c.nativeMethod);
        // Leaves only the event of this row to compare, since the screen is shared by the rows.
        screen->events.clear();
        callJava(c.trigger, c.signature, c.arguments);
        // Nothing may arrive during the Java call; the event is queued until the step below.
        EXPECT_EQ(screen->events, Entries{});
        director->step(0);
        EXPECT_EQ(screen->events, (Entries{c.expected}));
    }
}

TEST_F(NativeUtilsJniJvmTest, EveryAnswerFromJavaReachesItsStoredReceiver) {
    AnswerReceiver receiver;
    NativeUtils::_delegateImagePicker = &receiver;
    NativeUtils::_delegateBufferCamera = &receiver;
    // The delegates and the callbacks write to this one list, so an answer that reaches the wrong
    // receiver, or a second one, changes the comparison.
    Entries& received = receiver.received;
    NativeUtils::_callbackGetMicrophones = [&received](const std::vector<std::string>& list) {
        received.push_back("microphones " + formatList(list));
    };
    NativeUtils::_callbackGetCameras = [&received](const std::vector<std::string>& list) {
        received.push_back("cameras " + formatList(list));
    };
    NativeUtils::_callbackGetHistoryFiles = [&received](const std::vector<std::string>& list) {
        received.push_back("history " + formatList(list));
    };
    NativeUtils::_callbackReadTextFromSharing = [&received](bool ok, const std::string& text) {
        received.push_back(std::string("read ") + (ok ? "true " : "false ") + text);
    };
    NativeUtils::_callbackWriteTextToSharing = [&received](bool ok, const std::string& text) {
        received.push_back(std::string("written ") + (ok ? "true " : "false ") + text);
    };

    constexpr const char* PICKED_DATA = "(I[BII)V";
    constexpr const char* FRAME = "([BII)V";
    constexpr const char* LIST = "([Ljava/lang/String;)V";
    constexpr const char* OUTCOME = "(ZLjava/lang/String;)V";
    struct Case {
        const char* reason;
        std::function<void()> send;
        // Null means that nothing may arrive at all, which differs from an answer that arrives
        // with null bytes.
        const char* expected;
    };
    const Case cases[] = {
        {"picked image",
         [&] {
             // A 2x1 image needs 2 * 1 * 4 = 8 bytes, and exactly 8 are sent. The last one, -1 in
             // Java, must arrive as 255.
             callJava("sendDidFinishPickingMediaWithData", PICKED_DATA,
                      {intValue(7), objectValue(newBytes({1, 2, 3, 4, 5, 6, 7, -1})), intValue(2),
                       intValue(1)});
         },
         "picked 7 [1 2 3 4 5 6 7 255] 2x1"},
        {"picked image one byte short",
         [&] {
             // 7 bytes are fewer than the 8 needed, so the data is withheld, but the code and
             // sizes still arrive and the picker's owner learns that it ended.
             callJava("sendDidFinishPickingMediaWithData", PICKED_DATA,
                      {intValue(7), objectValue(newBytes({1, 2, 3, 4, 5, 6, 7})), intValue(2),
                       intValue(1)});
         },
         "picked 7 null 2x1"},
        {"picked image without data",
         [&] {
             callJava("sendDidFinishPickingMediaWithData", PICKED_DATA,
                      {intValue(7), objectValue(nullptr), intValue(2), intValue(1)});
         },
         "picked 7 null 2x1"},
        {"picked image of width 0",
         [&] {
             // A width of 0 needs 0 bytes, which any array could satisfy; the bytes must be
             // withheld all the same.
             callJava("sendDidFinishPickingMediaWithData", PICKED_DATA,
                      {intValue(7), objectValue(newBytes({1, 2, 3, 4})), intValue(0), intValue(1)});
         },
         "picked 7 null 0x1"},
        {"picked file",
         [&] {
             // Java stores the emoji as a surrogate pair, which JNI's modified UTF-8 writes in six
             // bytes. The expected path has the four bytes of standard UTF-8, so the conversion
             // has to produce those.
             callJava("sendDidFinishPickingMediaWithFile", "(ILjava/lang/String;)V",
                      {intValue(3), objectValue(newText("/dcim/été 😀.png"))});
         },
         "file 3 /dcim/été 😀.png"},
        {"picked file without a path",
         [&] {
             // Without a path the receiver is not called, unlike an image without data, which is
             // reported with null bytes.
             callJava("sendDidFinishPickingMediaWithFile", "(ILjava/lang/String;)V",
                      {intValue(3), objectValue(nullptr)});
         },
         nullptr},
        {"picker cancelled", [&] { callJava("sendDidCancelImagePickerController", "()V", {}); },
         "cancelled"},
        {"picker timed out", [&] { callJava("sendDidTimeoutImagePickerController", "()V", {}); },
         "timed out"},
        {"camera frame",
         [&] {
             // The sizes are the reverse of the picked image's, 1x2 against 2x1. The byte count is
             // the same 8, so swapped width and height show only in the size text.
             callJava("sendDidCaptureImageBufferCameraOutput", FRAME,
                      {objectValue(newBytes({9, 8, 7, 6, 5, 4, 3, 2})), intValue(1), intValue(2)});
         },
         "frame [9 8 7 6 5 4 3 2] 1x2"},
        {"camera frame one byte short",
         [&] {
             callJava("sendDidCaptureImageBufferCameraOutput", FRAME,
                      {objectValue(newBytes({9, 8, 7, 6, 5, 4, 3})), intValue(1), intValue(2)});
         },
         "frame null 1x2"},
        {"microphones with a null element",
         [&] {
             // The null element is dropped and does not become an empty text: three elements go in
             // and two come out, in their order.
             callJava("sendDidFinishGetMicrophones", LIST,
                      {objectValue(newTexts({"{\"index\":\"1\"}", std::nullopt, "😀"}))});
         },
         "microphones [{\"index\":\"1\"}, 😀]"},
        {"cameras as a null array",
         [&] { callJava("sendDidFinishGetCameras", LIST, {objectValue(nullptr)}); }, "cameras []"},
        {"no history files",
         [&] { callJava("sendDidFinishGetHistoryFiles", LIST, {objectValue(newTexts({}))}); },
         "history []"},
        {"history files",
         [&] {
             // An empty string, unlike a null, is kept. It shows as nothing after the last comma.
             callJava("sendDidFinishGetHistoryFiles", LIST,
                      {objectValue(newTexts({"20240101120000_3_4_1.json", ""}))});
         },
         "history [20240101120000_3_4_1.json, ]"},
        {"shared file read",
         [&] {
             callJava("sendDidFinishReadTextFromSharing", OUTCOME,
                      {boolValue(true), objectValue(newText("{\"done\":1}"))});
         },
         "read true {\"done\":1}"},
        {"shared file read without a text",
         [&] {
             // A missing text suppresses the callback even though the outcome is true.
             callJava("sendDidFinishReadTextFromSharing", OUTCOME,
                      {boolValue(true), objectValue(nullptr)});
         },
         nullptr},
        {"shared file written",
         [&] {
             // A false outcome is still delivered, together with its message.
             callJava("sendDidFinishWriteTextToSharing", OUTCOME,
                      {boolValue(false), objectValue(newText("disk full"))});
         },
         "written false disk full"},
        {"shared file written without a message",
         [&] {
             callJava("sendDidFinishWriteTextToSharing", OUTCOME,
                      {boolValue(true), objectValue(nullptr)});
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        received.clear();
        c.send();
        // No frame is stepped before this comparison, which is what separates answers from the
        // queued events.
        EXPECT_EQ(received, c.expected ? Entries{c.expected} : Entries{})
            << "answers arrive inside the call";
    }
}

}  // namespace
