/*
 * Tests the wrapper that gives C++ the bytes of a Java array, against a real JVM: it reads them as
 * unsigned, drops changes made through its pointer, and has size 0 for a null or empty array. Each
 * test makes its arrays in a local frame, which TearDown pops before it checks what the JVM
 * printed.
 */
#include "platform/java/JniByteArray.h"

#include <gtest/gtest.h>

#include "tests/support/TestJavaVM.h"

namespace java {
namespace {

class JniByteArrayTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(env->PushLocalFrame(16), JNI_OK); }
    void TearDown() override {
        env->PopLocalFrame(nullptr);
        EXPECT_EQ(test::takeJavaVMOutput(), "") << "the JVM reported a misuse of JNI";
    }

    JNIEnv* env = test::getTestEnv();
};

TEST_F(JniByteArrayTest, GivesTheBytesAndWritesNothingBack) {
    const jbyte values[] = {0, 1, -1, 127};
    jbyteArray array = env->NewByteArray(4);
    env->SetByteArrayRegion(array, 0, 4, values);
    {
        const JniByteArray bytes(env, array);
        ASSERT_EQ(bytes.getSize(), 4u);
        ASSERT_NE(bytes.getData(), nullptr);
        EXPECT_EQ(bytes.getData()[2], 255);
        EXPECT_EQ(bytes.getData()[3], 127);
        // The wrapper is destroyed at the end of this block, so a copy back to Java would show 9
        // below instead of 0.
        bytes.getData()[0] = 9;
    }
    jbyte after[4] = {};
    env->GetByteArrayRegion(array, 0, 4, after);
    EXPECT_EQ(after[0], 0);
}

TEST_F(JniByteArrayTest, NullArrayGivesNoBytes) {
    const JniByteArray bytes(env, nullptr);
    EXPECT_EQ(bytes.getData(), nullptr);
    EXPECT_EQ(bytes.getSize(), 0u);
}

TEST_F(JniByteArrayTest, EmptyArrayGivesNoBytesToRead) {
    const JniByteArray bytes(env, env->NewByteArray(0));
    EXPECT_EQ(bytes.getSize(), 0u);
}

}  // namespace
}  // namespace java
