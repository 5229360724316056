// The native methods of the engine's Java classes through which a host drives the library:
// com.quillmarsh.engine.EngineRenderer (frames, touches, the back key, pause and resume) and the few
// natives of com.quillmarsh.engine.EngineHelper kept for hosts and tests (settings writes, audio state).
// nativeInit is the game's (it creates the application). Depends on the director, the application, the
// settings, the audio engine and the JNI support.
//
// Threads: frames run on the thread that calls nativeInit, nativeRender and nativeStep (the render thread).
// Every other call made on that thread acts at once; made on another thread it is handed to the render
// thread and acts at the start of its next frame, in the order of the calls.
#include "jni/engine_natives.h"
#include "jni/jni_helper.h"

#include "core/application.h"
#include "core/audio.h"
#include "core/director.h"
#include "core/log.h"
#include "core/settings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAndroidBackKey = 4;
// A stall (a debugger, a long pause) must not fast-forward the game.
constexpr double kLongestFrame = 0.1;

using Touches = std::vector<std::pair<int, eng::Vec2>>;

// View pixels (y down) of one touch; converted on the render thread, where the projection is known.
struct ViewTouch {
    int id;
    float x, y;
};

// A host's touch coordinates beyond this many view pixels (or not numbers at all) are broken reports.
constexpr float kFarOffView = 100000;

// Broken coordinates are taken as far off the view, where a touch reaches nothing, so that every
// phase still arrives (a lifted finger must end its touch) and no scene sees an infinity or a NaN.
void sanitize(std::vector<ViewTouch>& touches) {
    for (auto& t : touches) {
        if (std::abs(t.x) <= kFarOffView && std::abs(t.y) <= kFarOffView) continue;
        ENG_WARN("touch %d at %g, %g from the host is taken as off the view", t.id, double(t.x), double(t.y));
        t.x = std::isnan(t.x) ? -kFarOffView : std::clamp(t.x, -kFarOffView, kFarOffView);
        t.y = std::isnan(t.y) ? -kFarOffView : std::clamp(t.y, -kFarOffView, kFarOffView);
    }
}

Touches toEngine(const std::vector<ViewTouch>& view) {
    Touches out;
    auto& d = eng::Director::instance();
    for (const auto& t : view) out.push_back({t.id, d.convertToGL({t.x, t.y})});
    return out;
}

// The touches of three parallel arrays, as many as the shortest array holds; none for a null array.
std::vector<ViewTouch> readTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!ids || !xs || !ys) return {};
    jsize n = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    std::vector<jint> i(static_cast<size_t>(n));
    std::vector<jfloat> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    env->GetIntArrayRegion(ids, 0, n, i.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    if (eng::jni::clearException(env, "reading the touch arrays")) return {};
    std::vector<ViewTouch> out;
    for (jsize k = 0; k < n; ++k) out.push_back({i[size_t(k)], x[size_t(k)], y[size_t(k)]});
    return out;
}

using Phase = void (eng::TouchDispatcher::*)(const Touches&);

// Dispatches the touches of one phase on the render thread; nothing for none.
void handOver(std::vector<ViewTouch> view, Phase phase) {
    if (view.empty()) return;
    sanitize(view);
    eng::jni::runOnRenderThread([view = std::move(view), phase] {
        (eng::Director::instance().touchDispatcher().*phase)(toEngine(view));
    });
}

void frame(float seconds) {
    eng::jni::markRenderThread();
    eng::Director::instance().mainLoop(seconds);
}

const char* eventName(eng::AudioEvent::Kind k) {
    using K = eng::AudioEvent::Kind;
    switch (k) {
    case K::MusicPlay:
        return "MusicPlay";
    case K::MusicPause:
        return "MusicPause";
    case K::MusicResume:
        return "MusicResume";
    case K::MusicStop:
        return "MusicStop";
    case K::MusicVolume:
        return "MusicVolume";
    case K::EffectPlay:
        return "EffectPlay";
    case K::EffectStop:
        return "EffectStop";
    case K::EffectPauseAll:
        return "EffectPauseAll";
    case K::EffectResumeAll:
        return "EffectResumeAll";
    case K::EffectStopAll:
        return "EffectStopAll";
    case K::EffectVolume:
        return "EffectVolume";
    }
    return "?";
}

// "volumes music 0.5 effects 1 playing 1", then one line per audio event since start:
// "<kind>[ <file>][ loop] music <volume> effects <volume>".
std::string audioState() {
    auto& a = eng::AudioEngine::instance();
    char line[512];
    std::snprintf(line, sizeof line, "volumes music %g effects %g playing %d\n",
                  double(a.backgroundMusicVolume()), double(a.effectsVolume()),
                  int(a.isBackgroundMusicPlaying()));
    std::string out = line;
    for (const auto& e : a.events()) {
        std::snprintf(line, sizeof line, "%s%s%s%s music %g effects %g\n", eventName(e.kind),
                      e.file.empty() ? "" : " ", e.file.c_str(), e.loop ? " loop" : "", double(e.musicVolume),
                      double(e.effectsVolume));
        out += line;
    }
    return out;
}

} // namespace

extern "C" {

// ---- EngineRenderer ----

// One frame of the real time elapsed since the previous one.
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeRender(JNIEnv*, jclass) {
    static Clock::time_point last;
    static bool first = true;
    Clock::time_point now = Clock::now();
    double dt = first ? eng::Director::instance().animationInterval()
                      : std::chrono::duration<double>(now - last).count();
    first = false;
    last = now;
    frame(float(std::min(dt, kLongestFrame)));
}

// One frame of exactly this many seconds (negative or not a number: a frame of no time).
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeStep(JNIEnv*, jclass, jfloat seconds) {
    frame(std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f);
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                    jfloat x, jfloat y) {
    handOver({{id, x, y}}, &eng::TouchDispatcher::touchesBegan);
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                                  jfloat x, jfloat y) {
    handOver({{id, x, y}}, &eng::TouchDispatcher::touchesEnded);
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesMove(JNIEnv* env, jclass,
                                                                                   jintArray ids,
                                                                                   jfloatArray xs,
                                                                                   jfloatArray ys) {
    handOver(readTouches(env, ids, xs, ys), &eng::TouchDispatcher::touchesMoved);
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                                     jintArray ids,
                                                                                     jfloatArray xs,
                                                                                     jfloatArray ys) {
    handOver(readTouches(env, ids, xs, ys), &eng::TouchDispatcher::touchesCancelled);
}

// True for the keys the library takes (the back key); the host handles the others itself.
JNIEXPORT jboolean JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                                   jint keyCode) {
    if (keyCode != kAndroidBackKey) return JNI_FALSE;
    eng::jni::runOnRenderThread([] { eng::Director::instance().touchDispatcher().backKey(); });
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeOnPause(JNIEnv*, jclass) {
    eng::jni::runOnRenderThread([] {
        eng::AudioEngine::instance().pauseDevice();
        auto* app = eng::Application::instance();
        if (app && app->hasLaunched()) app->applicationDidEnterBackground();
    });
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeOnResume(JNIEnv*, jclass) {
    eng::jni::runOnRenderThread([] {
        eng::AudioEngine::instance().resumeDevice();
        auto* app = eng::Application::instance();
        if (app && app->hasLaunched()) app->applicationWillEnterForeground();
    });
}

// ---- EngineHelper: the settings the Java side shares with the library, and the audio state ----

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineHelper_nativeSetBoolForKey(JNIEnv* env, jclass,
                                                                                   jstring key,
                                                                                   jboolean value) {
    auto k = eng::jni::toString(env, key);
    if (!k) return;
    eng::jni::runOnRenderThread([k = *k, v = value == JNI_TRUE] {
        auto& u = eng::UserDefault::instance();
        u.setBool(k, v);
        u.flush();
    });
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineHelper_nativeSetIntForKey(JNIEnv* env, jclass,
                                                                                  jstring key, jint value) {
    auto k = eng::jni::toString(env, key);
    if (!k) return;
    eng::jni::runOnRenderThread([k = *k, v = int(value)] {
        auto& u = eng::UserDefault::instance();
        u.setInt(k, v);
        u.flush();
    });
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineHelper_nativeRecordAudio(JNIEnv*, jclass,
                                                                                 jboolean on) {
    eng::AudioEngine::instance().setRecording(on == JNI_TRUE);
}

// The audio engine's volumes and its record of events; only on the render thread (null elsewhere).
JNIEXPORT jstring JNICALL Java_com_quillmarsh_engine_EngineHelper_nativeAudioState(JNIEnv* env, jclass) {
    if (!eng::jni::isRenderThread()) {
        ENG_WARN("nativeAudioState called off the render thread; no answer");
        return nullptr;
    }
    return eng::jni::newString(env, audioState());
}

} // extern "C"
