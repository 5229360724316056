// The native entry points a JVM calls first, declared for C++ callers that drive the library as a host
// would (the monkey re-creates the surface with a second nativeInit).
#pragma once

#include <jni.h>

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*);
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                            jint height);
}
