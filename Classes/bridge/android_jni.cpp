// The Java side's callbacks into the library and their JNI exports. Arguments are copied on the calling
// thread; the work is handed to the main thread. Depends on the director, the settings, the message box,
// the host bridge and the globals.
#include "android_jni.h"

#include "core/director.h"
#include "core/log.h"
#include "core/notification.h"
#include "core/settings.h"
#include "demo_class.h"
#include "jni/jni_helper.h"
#include "state/globals.h"
#include "state/settings_keys.h"

#include <climits>
#include <cstdlib>
#include <string>

namespace solvane {
namespace {

void onMainThread(std::function<void()> fn) {
    eng::Director::instance().runOnMainThread(std::move(fn));
}

void setAdColonyAvailable(bool available, const char* message) {
    eng::messageBox(message, message);
    auto& settings = eng::UserDefault::instance();
    settings.setBool(keys::kIsAdColonyAdAvailable, available);
    // A burst of notices costs one flush at the next frame, not one each.
    settings.requestFlush();
}

} // namespace

int AndroidJNI::readNumber(const char* number) {
    if (!number) return 0;
    long n = std::strtol(number, nullptr, 10);
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : int(n);
}

void AndroidJNI::ScaleMyView(const char* number) {
    int n = readNumber(number);
    onMainThread([n] {
        IsScaleWithAnimation = true;
        ScalePixels = float((long long)n - 1);
        ScaleMyView_Global();
        ENG_LOG("%d View Scale", n);
    });
}

void AndroidJNI::saveShareCallback() {
    onMainThread([] { ENG_LOG("Sharing Done"); });
}

void AndroidJNI::isAdColonyAdAvailable() {
    onMainThread([] { setAdColonyAvailable(true, "AdColony ad Available"); });
}

void AndroidJNI::AdColonyVideoShown() {
    onMainThread([] { setAdColonyAvailable(false, "AdColony Video Compelte"); });
}

} // namespace solvane

// ---- JNI exports of com.quillmarsh.solvane.AndroidJNI ----

extern "C" {

JNIEXPORT void JNICALL Java_com_quillmarsh_solvane_AndroidJNI_ScaleMyView(JNIEnv* env, jclass,
                                                                          jstring number) {
    auto text = eng::jni::toString(env, number);
    solvane::AndroidJNI::ScaleMyView(text ? text->c_str() : nullptr);
}

JNIEXPORT void JNICALL Java_com_quillmarsh_solvane_AndroidJNI_saveShareCallback(JNIEnv*, jclass) {
    solvane::AndroidJNI::saveShareCallback();
}

JNIEXPORT void JNICALL Java_com_quillmarsh_solvane_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jclass) {
    solvane::AndroidJNI::isAdColonyAdAvailable();
}

JNIEXPORT void JNICALL Java_com_quillmarsh_solvane_AndroidJNI_AdColonyVideoShown(JNIEnv*, jclass) {
    solvane::AndroidJNI::AdColonyVideoShown();
}

} // extern "C"
