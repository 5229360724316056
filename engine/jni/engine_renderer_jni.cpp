// The native methods of the engine's Java classes through which a host drives the library:
// com.quillmarsh.engine.EngineRenderer (frames, touches, the back key, pause and resume) and the few
// natives of com.quillmarsh.engine.EngineHelper kept for hosts and tests (settings writes, audio state).
// nativeInit is the game's (it creates the application). Touches, the back key, pause and resume go
// through the one input path (deliverInput), so a recorder sees a host session as it sees the player's.
// Depends on the director, the input path, the settings, the audio engine and the JNI support.
//
// Threads: frames run on the thread that calls nativeInit, nativeRender and nativeStep (the render thread);
// one of them called on a second thread while a frame runs is refused. Every other call made on that
// thread acts at once; made on another thread it is handed to the render thread and acts at the start of
// its next frame, in the order of the calls. Settings writes coalesce: the last value of each key, and
// one flush per frame however many arrive.
#include "jni/engine_natives.h"
#include "jni/jni_helper.h"

#include "core/audio.h"
#include "core/director.h"
#include "core/input.h"
#include "core/log.h"
#include "core/settings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAndroidBackKey = 4;
// A stall (a debugger, a long pause) must not fast-forward the game.
constexpr double kLongestFrame = 0.1;

// View pixels (y down) of one touch; converted on the render thread, where the projection is known.
struct ViewTouch {
    int id;
    float x, y;
};

void sanitize(std::vector<ViewTouch>& touches) {
    for (auto& t : touches) {
        eng::Vec2 at{t.x, t.y};
        if (eng::clampOutsideTouch(t.id, at, "the host")) t.x = at.x, t.y = at.y;
    }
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

// Delivers the touches of one phase on the render thread, as one set, through the input path the
// player, the recorder and the replay share; nothing for none.
void handOver(std::vector<ViewTouch> view, eng::InputEvent::Kind phase) {
    if (view.empty()) return;
    sanitize(view);
    eng::jni::runOnRenderThread([view = std::move(view), phase] {
        auto& d = eng::Director::instance();
        std::vector<eng::InputEvent> events;
        events.reserve(view.size());
        for (const auto& t : view) events.push_back({phase, t.id, d.convertToGL({t.x, t.y})});
        eng::deliverInput(events);
    });
}

// Settings writes from the host, coalesced: the last value of each key waits for the next frame, which
// sets them all first thing and asks for one flush; made on the render thread, a write is set at once. At
// most kMaxWaitingKeys different keys wait; a write of yet another key is dropped, with one log line until
// the frame takes the waiting ones.
class HostSettingWrites {
  public:
    static constexpr size_t kMaxWaitingKeys = 16384;

    static HostSettingWrites& instance() {
        // Never destroyed: a host thread may still write while the process exits.
        static auto* w = new HostSettingWrites;
        return *w;
    }

    void add(const char* native, std::string key, std::variant<bool, int> value) {
        {
            std::lock_guard lock(mutex_);
            auto it = waiting_.find(key);
            if (it != waiting_.end()) {
                it->second = value;
            } else if (waiting_.size() >= kMaxWaitingKeys) {
                if (!overflowReported_)
                    ENG_ERROR("%s: %zu settings keys from the host wait for the next frame; '%s' and "
                              "later new keys are dropped until it runs",
                              native, waiting_.size(), key.c_str());
                overflowReported_ = true;
                return;
            } else {
                waiting_.emplace(std::move(key), value);
            }
        }
        if (eng::jni::isRenderThread()) apply();
    }

    // On the render thread: sets what waits. Taken by the frame itself rather than queued, so that
    // nothing that empties the queue (a reset) can strand the waiting writes.
    void apply() {
        std::map<std::string, std::variant<bool, int>> writes;
        {
            std::lock_guard lock(mutex_);
            if (waiting_.empty()) return;
            writes.swap(waiting_);
            overflowReported_ = false;
        }
        auto& u = eng::UserDefault::instance();
        for (const auto& [key, value] : writes) {
            if (auto* b = std::get_if<bool>(&value))
                u.setBool(key, *b);
            else
                u.setInt(key, std::get<int>(value));
        }
        u.requestFlush();
    }

  private:
    std::mutex mutex_;
    std::map<std::string, std::variant<bool, int>> waiting_;
    bool overflowReported_ = false;
};

// Called inside a FrameGate.
void frame(float seconds) {
    eng::jni::markRenderThread();
    HostSettingWrites::instance().apply();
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
    eng::jni::FrameGate gate("nativeRender");
    if (!gate.admitted()) return;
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
    eng::jni::FrameGate gate("nativeStep");
    if (!gate.admitted()) return;
    frame(std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f);
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                    jfloat x, jfloat y) {
    handOver({{id, x, y}}, eng::InputEvent::Began);
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                                  jfloat x, jfloat y) {
    handOver({{id, x, y}}, eng::InputEvent::Ended);
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesMove(JNIEnv* env, jclass,
                                                                                   jintArray ids,
                                                                                   jfloatArray xs,
                                                                                   jfloatArray ys) {
    handOver(readTouches(env, ids, xs, ys), eng::InputEvent::Moved);
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                                     jintArray ids,
                                                                                     jfloatArray xs,
                                                                                     jfloatArray ys) {
    handOver(readTouches(env, ids, xs, ys), eng::InputEvent::Cancelled);
}

// True for the keys the library takes (the back key); the host handles the others itself.
JNIEXPORT jboolean JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                                   jint keyCode) {
    if (keyCode != kAndroidBackKey) return JNI_FALSE;
    eng::jni::runOnRenderThread([] { eng::deliverInput({eng::InputEvent::Back, 0, {}}); });
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeOnPause(JNIEnv*, jclass) {
    eng::jni::runOnRenderThread([] { eng::deliverInput({eng::InputEvent::Pause, 0, {}}); });
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeOnResume(JNIEnv*, jclass) {
    eng::jni::runOnRenderThread([] { eng::deliverInput({eng::InputEvent::Resume, 0, {}}); });
}

// ---- EngineHelper: the settings the Java side shares with the library, and the audio state ----

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineHelper_nativeSetBoolForKey(JNIEnv* env, jclass,
                                                                                   jstring key,
                                                                                   jboolean value) {
    auto k = eng::jni::toString(env, key);
    if (!k) return;
    HostSettingWrites::instance().add("nativeSetBoolForKey", std::move(*k), value == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineHelper_nativeSetIntForKey(JNIEnv* env, jclass,
                                                                                  jstring key, jint value) {
    auto k = eng::jni::toString(env, key);
    if (!k) return;
    HostSettingWrites::instance().add("nativeSetIntForKey", std::move(*k), int(value));
}

// The record is appended to on the render thread, so it is switched there too; before the first frame
// native (a host that records from the start) nothing appends yet and it is switched at once.
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineHelper_nativeRecordAudio(JNIEnv*, jclass,
                                                                                 jboolean on) {
    auto apply = [on = on == JNI_TRUE] { eng::AudioEngine::instance().setRecording(on); };
    if (!eng::jni::hasRenderThread())
        apply();
    else
        eng::jni::runOnRenderThread(apply);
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
