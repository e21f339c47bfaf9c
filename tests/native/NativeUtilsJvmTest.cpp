#include <gtest/gtest.h>
#include <jni.h>

#include <cmath>
#include <string>
#include <variant>

#include "EveryBridgeCall.h"
#include "core/SettingManager.h"
#include "platform/java/JniJavaSide.h"
#include "platform/java/RecordingJavaSide.h"
#include "tests/support/TestJavaVM.h"

namespace {

constexpr const char* CLASS_PATH = "com/base/NativeUtilsAndroid";

// One argument as the Java stand-in writes it into its record: texts quoted, lists in brackets,
// floats as Java prints them (the calls pass whole floats only).
std::string formatArgument(const java::JavaArgument& argument) {
    struct Formatter {
        std::string operator()(const std::string& text) const { return '"' + text + '"'; }
        std::string operator()(bool value) const { return value ? "true" : "false"; }
        std::string operator()(int32_t value) const { return std::to_string(value); }
        std::string operator()(int64_t value) const { return std::to_string(value); }
        std::string operator()(float value) const {
            // 1.0f becomes 1.0, but 0.5f would round to 1.0 as well, hence the limit to whole
            // floats.
            return std::to_string(static_cast<long long>(std::lround(value))) + ".0";
        }
        std::string operator()(const std::vector<std::string>& texts) const {
            std::string list = "[";
            for (size_t i = 0; i < texts.size(); ++i) {
                // Each element gets its own quotes, so an empty text stays visible: ["first", "",
                // "third"].
                list += (i > 0 ? ", " : "") + (*this)(texts[i]);
            }
            return list + "]";
        }
    };
    return std::visit(Formatter{}, argument);
}

std::string formatCalls(const std::vector<java::JavaCall>& calls) {
    std::string text;
    for (const java::JavaCall& call : calls) {
        // The break goes between calls and not after the last, as the texts are compared exactly.
        // One line looks like setShakeDetector(true, 2).
        text += (text.empty() ? "" : "\n") + call.method + "(";
        for (size_t i = 0; i < call.arguments.size(); ++i) {
            text += (i > 0 ? ", " : "") + formatArgument(call.arguments[i]);
        }
        text += ")";
    }
    return text;
}

class NativeUtilsJvmTest : public testing::Test {
protected:
    void SetUp() override {
        // Made first, because its settings rows ask the Java side for the store link.
        SettingManager::getInstance();
        java::setJavaSide(&recording);
        native_test::callEveryBridgeOperation();
        java::setJavaSide(&jni);
        // This request goes through the current Java side, so the JNI side must be set by now. The
        // result is dropped to clear calls left by an earlier test.
        takeRecordedCalls();
        // Drops earlier output, so that TearDown reports only what this test caused.
        java::test::takeJavaVMOutput();
    }

    void TearDown() override {
        // The JNI side is a member of the fixture and must be detached before it is destroyed.
        java::setJavaSide(nullptr);
        EXPECT_FALSE(env->ExceptionCheck());
        EXPECT_EQ(java::test::takeJavaVMOutput(), "") << "the JVM reported a misuse of JNI";
    }

    static std::string takeRecordedCalls() {
        return java::callString(CLASS_PATH, "takeRecordedCalls", "()Ljava/lang/String;");
    }

    JNIEnv* env = java::test::getTestEnv();
    java::JniJavaSide jni{java::test::getTestJavaVM()};
    // Every call the core makes, with its signature and arguments.
    java::RecordingJavaSide recording;
};

TEST_F(NativeUtilsJvmTest, EveryMethodTheCoreCallsResolvesWithItsSignature) {
    ASSERT_EQ(recording.getCalls().size(), static_cast<size_t>(native_test::BRIDGE_METHOD_COUNT));
    jclass javaClass = env->FindClass(CLASS_PATH);
    ASSERT_NE(javaClass, nullptr);
    for (const java::JavaCall& call : recording.getCalls()) {
        SCOPED_TRACE(call.method + " " + call.signature);
        EXPECT_NE(env->GetStaticMethodID(javaClass, call.method.c_str(), call.signature.c_str()),
                  nullptr);
        // A failed lookup leaves a Java exception pending, and JNI permits few calls in that
        // state. It is cleared so that the remaining methods can still be looked up.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        }
    }
    env->DeleteLocalRef(javaClass);
}

TEST_F(NativeUtilsJvmTest, EveryCallReachesJavaWithItsArguments) {
    native_test::callEveryBridgeOperation();
    EXPECT_EQ(takeRecordedCalls(), formatCalls(recording.getCalls()));
}

}  // namespace
