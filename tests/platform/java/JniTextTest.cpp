#include "platform/java/JniText.h"

#include <gtest/gtest.h>

#include "platform/java/JniByteArray.h"
#include "platform/java/JniJavaSide.h"
#include "tests/support/TestJavaVM.h"

namespace {

constexpr std::string_view CLASS_PATH = "com/base/NativeUtilsAndroid";
constexpr std::string_view NATIVE_LIBRARY = "jni_java_side_test";

}  // namespace

// This program's JNI entry points: the name tells the JVM that the library "jni_java_side_test"
// is linked in, so System.loadLibrary of that name binds the entry points below from the
// program itself.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_jni_java_side_test(JavaVM*, void*) {
    return JNI_VERSION_1_8;
}

// Answers "text|texts joined by ','|byte count:byte sum|echo of the text through the Java side",
// then scribbles over the bytes, which must not reach the Java array.
extern "C" JNIEXPORT jstring JNICALL Java_com_base_NativeUtilsAndroid_didReceiveProbe(
    JNIEnv* env, jclass, jstring text, jobjectArray texts, jbyteArray data) {
    const std::string utf8 = java::readJavaString(env, text);
    std::string answer = utf8 + "|";
    for (const std::string& element : java::readJavaStringArray(env, texts)) {
        answer += element + ",";
    }
    const java::JniByteArray bytes(env, data);
    int sum = 0;
    for (size_t index = 0; index < bytes.getSize(); ++index) {
        sum += bytes.getData()[index];
        bytes.getData()[index] = 0x7F;
    }
    answer += "|" + std::to_string(bytes.getSize()) + ":" + std::to_string(sum) + "|";
    const java::JavaArgument echoed[] = {utf8};
    answer +=
        java::callString(CLASS_PATH, "probeEcho", "(Ljava/lang/String;)Ljava/lang/String;", echoed);
    return java::newJavaString(env, answer);
}

namespace java {
namespace {

// Each test makes its Java objects in a local frame of its own.
class JniTextTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(env->PushLocalFrame(16), JNI_OK);
        test::takeJavaVMOutput();
    }

    void TearDown() override {
        env->PopLocalFrame(nullptr);
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(test::takeJavaVMOutput(), "") << "the JVM reported a misuse of JNI";
    }

    jstring newString(std::u16string_view codeUnits) const {
        return env->NewString(reinterpret_cast<const jchar*>(codeUnits.data()),
                              static_cast<jsize>(codeUnits.size()));
    }

    std::u16string getCodeUnits(jstring text) const {
        std::u16string codeUnits(static_cast<size_t>(env->GetStringLength(text)), u'\0');
        env->GetStringRegion(text, 0, static_cast<jsize>(codeUnits.size()),
                             reinterpret_cast<jchar*>(codeUnits.data()));
        return codeUnits;
    }

    jobjectArray newArray(std::initializer_list<jstring> elements) const {
        jclass stringClass = env->FindClass("java/lang/String");
        jobjectArray array =
            env->NewObjectArray(static_cast<jsize>(elements.size()), stringClass, nullptr);
        jsize index = 0;
        for (jstring element : elements) {
            env->SetObjectArrayElement(array, index++, element);
        }
        return array;
    }

    JNIEnv* env = test::getTestEnv();
};

TEST_F(JniTextTest, ReadsJavaStringsAsUtf8) {
    struct Case {
        std::u16string_view codeUnits;
        std::string expected;
        const char* reason;
    };
    const Case cases[] = {
        {u"Grüße 😀", "Grüße 😀", "outside the Basic Multilingual Plane"},
        {std::u16string_view(u"a\0b", 3), std::string("a\0b", 3), "NUL is one byte"},
        {u"", "", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(readJavaString(env, newString(c.codeUnits)), c.expected);
    }
    EXPECT_EQ(readJavaString(env, nullptr), "");
}

TEST_F(JniTextTest, MakesJavaStringsOfUtf16CodeUnits) {
    EXPECT_EQ(getCodeUnits(newJavaString(env, "Grüße 😀")), u"Grüße 😀");
    EXPECT_EQ(getCodeUnits(newJavaString(env, "a\xC0z")), u"a\uFFFDz");
}

TEST_F(JniTextTest, ReadsStringArraysSkippingNullElements) {
    const std::vector<std::string> expected = {"😀", "", "b"};
    EXPECT_EQ(readJavaStringArray(
                  env, newArray({newString(u"😀"), nullptr, newString(u""), newString(u"b")})),
              expected);
    EXPECT_TRUE(readJavaStringArray(env, newArray({})).empty());
    EXPECT_TRUE(readJavaStringArray(env, nullptr).empty());
}

TEST_F(JniTextTest, MakesStringArrays) {
    const std::vector<std::string> texts = {"a", "", "😀"};
    jobjectArray array = newJavaStringArray(env, texts);
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(env->GetArrayLength(array), 3);
    const std::u16string expected[] = {u"a", u"", u"😀"};
    for (jsize index = 0; index < 3; ++index) {
        EXPECT_EQ(getCodeUnits(static_cast<jstring>(env->GetObjectArrayElement(array, index))),
                  expected[index]);
    }
}

// The whole road of an answer from Java: the JVM binds the entry point by its name, the entry
// point converts its arguments and calls the Java side again before it returns.
TEST_F(JniTextTest, EntryPointReceivesTheArgumentsOfANativeCall) {
    JniJavaSide side(test::getTestJavaVM());
    setJavaSide(&side);
    const JavaArgument library[] = {std::string(NATIVE_LIBRARY)};
    ASSERT_TRUE(callBool(CLASS_PATH, "loadNativeLibrary", "(Ljava/lang/String;)Z", library));
    callString(CLASS_PATH, "takeRecordedCalls", "()Ljava/lang/String;");

    const JavaArgument arguments[] = {std::string("é😀"), int32_t{4}};
    EXPECT_EQ(
        callString(CLASS_PATH, "probeNative", "(Ljava/lang/String;I)Ljava/lang/String;", arguments),
        "é😀|é😀,,|4:6|é😀");
    // Java read its first byte after the call: the scribbled 0x7F was not written back.
    EXPECT_EQ(callString(CLASS_PATH, "takeRecordedCalls", "()Ljava/lang/String;"),
              "probeNative(0)");
    setJavaSide(nullptr);
}

}  // namespace
}  // namespace java
