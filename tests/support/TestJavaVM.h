#pragma once

#include <jni.h>

#include <string>

namespace java::test {

// The one JVM of the test program, started before the first test on the main thread, with the
// stand-in class on its class path and JNI checking on (-Xcheck:jni).
JavaVM* getTestJavaVM();
// The main thread's environment.
JNIEnv* getTestEnv();

// Everything the JVM printed since the last take, its JNI checking warnings among it.
std::string takeJavaVMOutput();

}  // namespace java::test
