/*
 * Converts texts between UTF-8 in C++ and Java strings, with the Utf16 functions doing the
 * encoding and JNI moving the code units. The array functions work element by element through the
 * single-string ones and delete each element's local reference inside the loop, so a long list
 * does not fill the JVM's local reference table. When JNI fails, the exception is cleared here and
 * the caller sees an empty, shortened or null result.
 */
#include "platform/java/JniText.h"

#include <cstdint>
#include <limits>
#include <type_traits>

#include "platform/java/Utf16.h"

namespace java {

static_assert(std::is_same_v<jchar, uint16_t>, "Java chars are UTF-16 code units");

namespace {

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

}  // namespace

std::string readJavaString(JNIEnv* env, jstring text) {
    if (text == nullptr) {
        return {};
    }
    const jsize length = env->GetStringLength(text);
    const jchar* codeUnits = env->GetStringChars(text, nullptr);
    if (codeUnits == nullptr) {
        clearException(env);
        return {};
    }
    // Converted before the release, since the span points at the JVM's characters. The length is
    // passed along because they need not end in NUL.
    std::string utf8 = utf8FromUtf16({codeUnits, static_cast<size_t>(length)});
    env->ReleaseStringChars(text, codeUnits);
    return utf8;
}

std::vector<std::string> readJavaStringArray(JNIEnv* env, jobjectArray texts) {
    std::vector<std::string> list;
    if (texts == nullptr) {
        return list;
    }
    const jsize count = env->GetArrayLength(texts);
    list.reserve(static_cast<size_t>(count));
    for (jsize index = 0; index < count; ++index) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(texts, index));
        if (element == nullptr) {
            clearException(env);
            // Skipping shortens the list, so later positions no longer match the Java array's.
            continue;
        }
        list.push_back(readJavaString(env, element));
        env->DeleteLocalRef(element);
    }
    return list;
}

jstring newJavaString(JNIEnv* env, std::string_view text) {
    const std::vector<uint16_t> codeUnits = utf16FromUtf8(text);
    // jsize is a signed 32-bit count; a larger size would not survive the cast below.
    if (codeUnits.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) {
        return nullptr;
    }
    jstring string = env->NewString(codeUnits.data(), static_cast<jsize>(codeUnits.size()));
    if (clearException(env)) {
        return nullptr;
    }
    return string;
}

jobjectArray newJavaStringArray(JNIEnv* env, std::span<const std::string> texts) {
    if (texts.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) {
        return nullptr;
    }
    jclass stringClass = env->FindClass("java/lang/String");
    if (stringClass == nullptr) {
        clearException(env);
        return nullptr;
    }
    jobjectArray array =
        env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (array == nullptr) {
        clearException(env);
        return nullptr;
    }
    for (size_t index = 0; index < texts.size(); ++index) {
        jstring element = newJavaString(env, texts[index]);
        if (element == nullptr) {
            // One failed element gives up the whole array, so a caller never gets one with null
            // gaps.
            env->DeleteLocalRef(array);
            return nullptr;
        }
        env->SetObjectArrayElement(array, static_cast<jsize>(index), element);
        env->DeleteLocalRef(element);
    }
    return array;
}

}  // namespace java
