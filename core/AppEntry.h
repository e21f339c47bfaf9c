#pragma once

#include <jni.h>

// The core's init entry, which the engine's Android glue calls with the JNI environment before
// the engine starts: it writes one debug line to the platform log, deletes the application
// delegate of an earlier call and makes a new one, which the process owns until it ends. The
// engine reaches the delegate as its application object. `env` may be null; it is not used.
void initApplication(JNIEnv* env);
