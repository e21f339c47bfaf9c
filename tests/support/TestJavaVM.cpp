/*
 * Starts one JVM inside the test process and gathers what it prints. A global test environment,
 * registered during static initialisation, creates the JVM before the first test and stores its
 * pointers, so both getters return null until then. The JVM is given a print hook that appends to
 * a shared buffer, and taking the output empties that buffer under the same mutex, so no text is
 * lost between the read and the clearing.
 */
#include "tests/support/TestJavaVM.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <utility>

namespace java::test {

namespace {

JavaVM* testJavaVM = nullptr;
JNIEnv* testEnv = nullptr;

// The JVM prints from its own threads too.
std::mutex outputMutex;
std::string output;

// Receives every line the JVM prints, and passes it on to stderr for the test log.
jint JNICALL keepJavaVMOutput(FILE* stream, const char* format, va_list arguments) {
    // The arguments are read twice, to measure and then to print, and vsnprintf uses up the list
    // it is given, so the measuring pass works on a copy.
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) {
        return length;
    }
    // vsnprintf also writes a terminating null, hence the extra byte, which pop_back drops again
    // before the text joins the output.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.pop_back();
    std::fputs(text.c_str(), stream == stdout ? stderr : stream);
    const std::lock_guard lock(outputMutex);
    output += text;
    return length;
}

class JavaVMEnvironment : public testing::Environment {
public:
    void SetUp() override {
        std::string classPath = "-Djava.class.path=" SELFTEST_JAVA_CLASS_PATH;
        std::string checkJni = "-Xcheck:jni";
        std::string printHook = "vfprintf";
        // Without it the JVM leaves its performance data in a folder of the temporary folder.
        std::string noPerfData = "-XX:-UsePerfData";
        JavaVMOption options[] = {
            {classPath.data(), nullptr},
            {checkJni.data(), nullptr},
            {noPerfData.data(), nullptr},
            {printHook.data(), reinterpret_cast<void*>(&keepJavaVMOutput)},
        };
        JavaVMInitArgs arguments{};
        arguments.version = JNI_VERSION_1_8;
        arguments.nOptions = static_cast<jint>(std::size(options));
        arguments.options = options;
        // An option the JVM does not know makes its creation fail instead of being skipped.
        arguments.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&testJavaVM, &env, &arguments), JNI_OK);
        testEnv = static_cast<JNIEnv*>(env);
    }
};

const testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new JavaVMEnvironment);

}  // namespace

JavaVM* getTestJavaVM() {
    return testJavaVM;
}

JNIEnv* getTestEnv() {
    return testEnv;
}

std::string takeJavaVMOutput() {
    const std::lock_guard lock(outputMutex);
    return std::exchange(output, std::string());
}

}  // namespace java::test
