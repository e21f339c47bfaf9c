#pragma once

#include <jni.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace java {

// Texts cross JNI as UTF-16 (never as the JVM's modified UTF-8), so characters outside the
// Basic Multilingual Plane and NUL survive both ways. None of these leaves an exception pending.

// The UTF-8 text of a Java string; a null string, or one the JVM cannot give, reads as "".
std::string readJavaString(JNIEnv* env, jstring text);

// The UTF-8 texts of a String[], in order; a null array gives an empty list and null elements
// are skipped.
std::vector<std::string> readJavaStringArray(JNIEnv* env, jobjectArray texts);

// A new local reference to a Java string of the text, malformed UTF-8 replaced by U+FFFD;
// null when the JVM cannot make it.
jstring newJavaString(JNIEnv* env, std::string_view text);

// A new local reference to a String[] of the texts; null when the JVM cannot make it.
jobjectArray newJavaStringArray(JNIEnv* env, std::span<const std::string> texts);

}  // namespace java
