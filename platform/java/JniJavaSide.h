#pragma once

#include <jni.h>

#include "platform/java/JavaSide.h"

namespace java {

// The Java side reached through JNI: every call looks its class and static method up afresh,
// on the calling thread's JNIEnv. A thread that is not attached to the VM is attached for the
// call and detached again afterwards. No Java exception survives a call, and no local
// reference made for it outlives it.
class JniJavaSide : public JavaSide {
public:
    // The VM is not owned; it must outlive this side.
    explicit JniJavaSide(JavaVM* javaVM) : vm(javaVM) {}

    JavaResult callStatic(std::string_view classPath, std::string_view method,
                          std::string_view signature,
                          std::span<const JavaArgument> arguments) override;

private:
    JavaVM* vm = nullptr;
};

}  // namespace java
