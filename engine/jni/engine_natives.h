// The JNI exports of the engine's Java classes (com.quillmarsh.engine.EngineRenderer and EngineHelper),
// declared for C++ callers that drive the library as a host would: the tests, the fuzzers, the monkey.
#pragma once

#include <jni.h>

extern "C" {
// Declares C-linkage entry points under the names the Java VM binds its native methods to, so C++
// callers can reach them directly. A frame native marks its thread as the render thread; input
// sent from another thread waits for that thread's next frame. A caller off the render thread must
// therefore run a frame before looking for the effect of its input.
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeRender(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeStep(JNIEnv*, jclass, jfloat seconds);
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                    jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                                  jfloat x, jfloat y);
// The arrays are parallel and go out as one set: 3 ids with 2 xs and 3 ys deliver two touches.
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesMove(JNIEnv*, jclass,
                                                                                   jintArray ids,
                                                                                   jfloatArray xs,
                                                                                   jfloatArray ys);
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesCancel(JNIEnv*, jclass,
                                                                                     jintArray ids,
                                                                                     jfloatArray xs,
                                                                                     jfloatArray ys);
// For the back key the answer is true even when the event is only queued.
JNIEXPORT jboolean JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                                   jint keyCode);
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeOnPause(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeOnResume(JNIEnv*, jclass);
// A null key writes nothing. Bool and int writes share one waiting map, so an int written after a
// bool under the same key replaces it before the frame.
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineHelper_nativeSetBoolForKey(JNIEnv*, jclass,
                                                                                   jstring key,
                                                                                   jboolean value);
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineHelper_nativeSetIntForKey(JNIEnv*, jclass,
                                                                                  jstring key, jint value);
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineHelper_nativeRecordAudio(JNIEnv*, jclass,
                                                                                 jboolean on);
// The string is a local reference made through the env given, so this call needs a real one.
JNIEXPORT jstring JNICALL Java_com_quillmarsh_engine_EngineHelper_nativeAudioState(JNIEnv*, jclass);
}
