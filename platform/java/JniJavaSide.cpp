/*
 * Makes a static Java call through JNI from variant arguments and hands back a variant result.
 * callStatic turns away calls that do not fit and finds or attaches the thread's env; callWithEnv
 * then looks up the class and method, converts the arguments, makes the call and clears
 * exceptions. getDefaultResult serves twice: as the answer when a step fails and as the tag that
 * selects the JNI function for the return type. Local references are deleted by a scope guard that
 * ends before the thread is detached.
 */
#include "platform/java/JniJavaSide.h"

#include <string>
#include <type_traits>
#include <vector>

#include "platform/java/JniText.h"

namespace java {

namespace {

// The local references that one call makes, deleted together when it returns.
class LocalReferences {
public:
    explicit LocalReferences(JNIEnv* callEnv) : env(callEnv) {}
    // Runs on the early returns of callWithEnv too. On a natively attached thread local references
    // otherwise last until it detaches, so repeated calls would pile them up.
    ~LocalReferences() {
        for (jobject reference : references) {
            env->DeleteLocalRef(reference);
        }
    }
    LocalReferences(const LocalReferences&) = delete;
    LocalReferences& operator=(const LocalReferences&) = delete;

    void keep(jobject reference) {
        if (reference != nullptr) {
            references.push_back(reference);
        }
    }

private:
    JNIEnv* env = nullptr;
    std::vector<jobject> references;
};

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

// Class paths and method names reach the JVM as C strings in modified UTF-8. The core's are
// printable ASCII, and nothing else is looked up; a signature that canCall accepts is ASCII too.
bool isPlainName(std::string_view name) {
    for (const char character : name) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned they fail the second. NUL is refused as well, since it would cut the C
        // string short.
        if (character <= ' ' || character > '~') {
            return false;
        }
    }
    return !name.empty();
}

// The JNI value of one argument; texts and lists become new local references, kept in
// `references`. False when the JVM cannot make one.
bool convertArgument(JNIEnv* env, const JavaArgument& argument, jvalue& value,
                     LocalReferences& references) {
    return std::visit(
        [&](const auto& input) {
            using T = std::decay_t<decltype(input)>;
            if constexpr (std::is_same_v<T, std::string>) {
                value.l = newJavaString(env, input);
                references.keep(value.l);
                return value.l != nullptr;
            } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                value.l = newJavaStringArray(env, input);
                references.keep(value.l);
                return value.l != nullptr;
            } else if constexpr (std::is_same_v<T, bool>) {
                value.z = input ? JNI_TRUE : JNI_FALSE;
                return true;
            } else if constexpr (std::is_same_v<T, int32_t>) {
                value.i = input;
                return true;
            } else if constexpr (std::is_same_v<T, int64_t>) {
                value.j = input;
                return true;
            } else {
                static_assert(std::is_same_v<T, float>);
                value.f = input;
                return true;
            }
        },
        argument);
}

// The call itself, on an env that is attached; every local reference it makes is deleted
// before it returns.
JavaResult callWithEnv(JNIEnv* env, const std::string& classPath, const std::string& method,
                       const std::string& signature, std::span<const JavaArgument> arguments) {
    // Its alternative picks the branch of the visit below, so it must match the signature's return
    // type; canCall has made sure of that in callStatic.
    const JavaResult fallback = getDefaultResult(signature);
    LocalReferences references(env);
    jclass javaClass = env->FindClass(classPath.c_str());
    references.keep(javaClass);
    // The exception is cleared first, because a failed lookup leaves one pending and most JNI
    // functions must not be called in that state.
    if (clearException(env) || javaClass == nullptr) {
        return fallback;
    }
    jmethodID methodId = env->GetStaticMethodID(javaClass, method.c_str(), signature.c_str());
    if (clearException(env) || methodId == nullptr) {
        return fallback;
    }

    // The JNI call does not check these values against the method's parameters; it relies on
    // canCall having matched their number and types.
    std::vector<jvalue> values(arguments.size());
    for (size_t index = 0; index < arguments.size(); ++index) {
        if (!convertArgument(env, arguments[index], values[index], references)) {
            return fallback;
        }
    }

    const jvalue* input = values.data();
    JavaResult result = std::visit(
        [&](const auto& kind) -> JavaResult {
            using T = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                env->CallStaticVoidMethodA(javaClass, methodId, input);
                return {};
            } else if constexpr (std::is_same_v<T, bool>) {
                // Compared with JNI_FALSE so that the variant holds a bool; jboolean itself is an
                // unsigned char type.
                return env->CallStaticBooleanMethodA(javaClass, methodId, input) != JNI_FALSE;
            } else if constexpr (std::is_same_v<T, int32_t>) {
                return int32_t{env->CallStaticIntMethodA(javaClass, methodId, input)};
            } else if constexpr (std::is_same_v<T, float>) {
                return env->CallStaticFloatMethodA(javaClass, methodId, input);
            } else {
                auto text =
                    static_cast<jstring>(env->CallStaticObjectMethodA(javaClass, methodId, input));
                references.keep(text);
                // Reading the text needs more JNI calls, which must wait until an exception thrown
                // by the method is cleared. The empty text is only a placeholder: the check after
                // the visit returns the fallback.
                if (env->ExceptionCheck()) {
                    return std::string();
                }
                return readJavaString(env, text);
            }
        },
        fallback);
    // A method that threw has no usable return value, so whatever the visit produced is discarded.
    if (clearException(env)) {
        return fallback;
    }
    return result;
}

}  // namespace

JavaResult JniJavaSide::callStatic(std::string_view classPath, std::string_view method,
                                   std::string_view signature,
                                   std::span<const JavaArgument> arguments) {
    if (vm == nullptr || !canCall(signature, arguments) || !isPlainName(classPath) ||
        !isPlainName(method)) {
        return getDefaultResult(signature);
    }
    JNIEnv* env = nullptr;
    // Only an attachment made here is undone below. A thread that was attached before, such as one
    // running Java code, must stay attached for its other users.
    bool isAttachedHere = false;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
            return getDefaultResult(signature);
        }
        isAttachedHere = true;
    } else if (state != JNI_OK) {
        return getDefaultResult(signature);
    }
    // The views need not end in NUL, while the JNI lookups read C strings, hence the copies.
    JavaResult result = callWithEnv(env, std::string(classPath), std::string(method),
                                    std::string(signature), arguments);
    // The result holds only C++ values and the local references are already gone, so nothing
    // depends on the env after this.
    if (isAttachedHere) {
        vm->DetachCurrentThread();
    }
    return result;
}

}  // namespace java
