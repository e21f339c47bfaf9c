#pragma once

#include <jni.h>

#include <cstddef>

namespace java {

// The bytes of a Java byte[] for the length of one native call. They are released without
// being written back, so a receiver that scribbles on them leaves the Java array unchanged.
class JniByteArray {
public:
    JniByteArray(JNIEnv* env, jbyteArray array);
    ~JniByteArray();
    JniByteArray(const JniByteArray&) = delete;
    JniByteArray& operator=(const JniByteArray&) = delete;

    // Null for a null array, or when the JVM cannot give the bytes.
    unsigned char* getData() const { return reinterpret_cast<unsigned char*>(elements); }
    // 0 whenever getData is null.
    size_t getSize() const { return size; }

private:
    JNIEnv* env = nullptr;
    jbyteArray array = nullptr;
    jbyte* elements = nullptr;
    size_t size = 0;
};

}  // namespace java
