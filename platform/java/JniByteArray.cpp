/*
 * Borrows a Java array's bytes in the constructor and gives them back in the destructor.
 */
#include "platform/java/JniByteArray.h"

namespace java {

JniByteArray::JniByteArray(JNIEnv* callEnv, jbyteArray javaArray) : env(callEnv), array(javaArray) {
    if (array == nullptr) {
        return;
    }
    elements = env->GetByteArrayElements(array, nullptr);
    if (elements == nullptr) {
        env->ExceptionClear();
        return;
    }
    // Set only once the elements are there, so a failed borrow keeps size 0.
    size = static_cast<size_t>(env->GetArrayLength(array));
}

JniByteArray::~JniByteArray() {
    if (elements != nullptr) {
        env->ReleaseByteArrayElements(array, elements, JNI_ABORT);
    }
}

}  // namespace java
