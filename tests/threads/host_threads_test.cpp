// The Java side calls back from threads of its own while the game plays on the render thread:
// ScaleMyView, saveShareCallback, isAdColonyAdAvailable, AdColonyVideoShown and the settings writers
// nativeSetBoolForKey and nativeSetIntForKey, from four threads at once, through the JNI exports. Every
// call takes effect on the render thread, none is lost, and the settings file stays whole. Built by the
// tsan preset under ThreadSanitizer, where any data race fails the run.
#include "bridge/android_jni.h"
#include "core/settings.h"
#include "jni/engine_natives.h"
#include "jni/native_env.h"
#include "state/globals.h"
#include "state/road.h"
#include "support/scene_fixture.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 60;
// The render thread plays at least this long, through every scene, whatever the threads' pace.
constexpr int kFrames = 480;

class HostThreads : public testsupport::SceneFixture {
  protected:
    // A frame as the host's render thread runs it.
    static void frame() { Java_com_quillmarsh_engine_EngineRenderer_nativeStep(nullptr, nullptr, 1.0f / 60); }

    // What one Java thread sends, round after round; its own keys carry its number.
    static void javaThread(int n, std::atomic<int>& running) {
        eng::jni::NativeEnv native;
        JNIEnv* env = native.env();
        const std::string intKey = "thread" + std::to_string(n);
        for (int k = 0; k < kRounds; ++k) {
            Java_com_quillmarsh_solvane_AndroidJNI_ScaleMyView(
                env, nullptr, native.string(std::to_string(80 + (n + k) % 20)));
            Java_com_quillmarsh_solvane_AndroidJNI_saveShareCallback(env, nullptr);
            Java_com_quillmarsh_solvane_AndroidJNI_isAdColonyAdAvailable(env, nullptr);
            Java_com_quillmarsh_solvane_AndroidJNI_AdColonyVideoShown(env, nullptr);
            Java_com_quillmarsh_engine_EngineHelper_nativeSetIntForKey(env, nullptr, native.string(intKey),
                                                                       k);
            Java_com_quillmarsh_engine_EngineHelper_nativeSetBoolForKey(
                env, nullptr, native.string(intKey + "-odd"), k % 2);
            native.clear();
            // The callbacks of a Java thread come spread over the frames, not all in one.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        --running;
    }
};

} // namespace

TEST_F(HostThreads, CallbacksFromFourThreadsWhileTheGamePlaysAllArriveOnTheRenderThread) {
    open(solvane::SceneId::Title);
    frame();
    step(2.5f);
    log.clear();

    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int n = 0; n < kThreads; ++n) threads.emplace_back(javaThread, n, std::ref(running));
    // The render thread plays on meanwhile: frames, a finger here and there, and every scene in turn.
    const solvane::SceneId road[] = {solvane::SceneId::Selection, solvane::SceneId::Spa,
                                     solvane::SceneId::Hair, solvane::SceneId::Title};
    auto f = finger();
    for (int frames = 1; frames <= kFrames || running > 0; ++frames) {
        frame();
        if (frames % 20 == 0) f.press({float(100 + frames % 500), float(200 + frames % 700)}).release();
        if (frames % 40 == 0) solvane::goTo(road[(frames / 40) % 4], 1 + (frames / 40) % 5);
    }
    for (auto& t : threads) t.join();
    for (int k = 0; k < 3; ++k) frame();

    const int total = kThreads * kRounds;
    EXPECT_EQ(log.count("Sharing Done"), total);
    EXPECT_EQ(log.count("AdColony ad Available"), total);
    EXPECT_EQ(log.count("View Scale"), total);
    EXPECT_GE(solvane::ScalePixels, 79.0f);
    EXPECT_LE(solvane::ScalePixels, 98.0f);
    auto& settings = eng::UserDefault::instance();
    EXPECT_FALSE(settings.getBool("isAdColonyAdAvailable")) << "each thread's last notice was a video shown";
    // Each thread's own keys hold its last write, in memory and in the file.
    const std::string path = settings.path();
    std::ifstream in(path, std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), {}};
    std::string why;
    EXPECT_TRUE(eng::UserDefault::fileReads(file, &why)) << why;
    settings.open(path);
    for (int n = 0; n < kThreads; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(settings.getInt("thread" + std::to_string(n), -1), kRounds - 1);
        EXPECT_EQ(settings.getBool("thread" + std::to_string(n) + "-odd"), (kRounds - 1) % 2 == 1);
    }
}
