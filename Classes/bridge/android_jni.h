// The native callbacks of the Java bridge class AndroidJNI (com.quillmarsh.solvane.AndroidJNI): the
// view-scale number for a banner advertisement and the notices about video advertisements and sharing.
// The Java side may call them on any thread; each takes effect on the main thread at the start of the
// next frame, in the order of the calls. The JNI exports are thin wrappers over these.
#pragma once

namespace solvane {

class AndroidJNI {
  public:
    // number: decimal text n, read as the C library reads it (not a number gives 0); null reads as "".
    // Sets ScalePixels to n - 1 and squeezes the running scene (ScaleMyView_Global).
    static void ScaleMyView(const char* number);
    static void saveShareCallback();
    static void isAdColonyAdAvailable();
    static void AdColonyVideoShown();

    // The number as the callback reads it: strtol's value, limited to the int range.
    static int readNumber(const char* number);
};

} // namespace solvane

// The JNI exports, declared for C++ callers that drive the library as the Java side would.
#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL Java_com_quillmarsh_solvane_AndroidJNI_ScaleMyView(JNIEnv*, jclass, jstring number);
JNIEXPORT void JNICALL Java_com_quillmarsh_solvane_AndroidJNI_saveShareCallback(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_quillmarsh_solvane_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_quillmarsh_solvane_AndroidJNI_AdColonyVideoShown(JNIEnv*, jclass);
}
