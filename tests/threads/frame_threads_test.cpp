// The natives a host may call from the wrong thread: the audio record's switch from a host thread while
// the render thread plays sounds (handed over, so the record is never cleared under an append), and a
// second thread calling the frame natives while a frame runs (refused with one line, no crash). Built
// by the tsan preset too, where a data race fails the run, and by the dev preset under ASan.
#include "core/audio.h"
#include "core/director.h"
#include "jni/engine_natives.h"
#include "jni/jni_helper.h"
#include "jni/native_env.h"
#include "state/road.h"
#include "support/scene_fixture.h"

#include <atomic>
#include <thread>

namespace {

class FrameThreads : public testsupport::SceneFixture {
  protected:
    static void frame() { Java_com_quillmarsh_engine_EngineRenderer_nativeStep(nullptr, nullptr, 1.0f / 60); }
};

} // namespace

TEST_F(FrameThreads, TheRecordSwitchFromAHostThreadNeverMeetsAnAppend) {
    open(solvane::SceneId::Title);
    frame();
    std::atomic<bool> stop{false};
    std::thread host([&stop] {
        eng::jni::NativeEnv native;
        for (int k = 0; !stop; ++k) {
            Java_com_quillmarsh_engine_EngineHelper_nativeRecordAudio(native.env(), nullptr,
                                                                      k % 2 ? JNI_TRUE : JNI_FALSE);
            if (k % 64 == 0) std::this_thread::yield();
        }
    });
    auto& audio = eng::AudioEngine::instance();
    for (int f = 0; f < 400; ++f) {
        // Every frame appends to the record while it is on.
        for (int e = 0; e < 4; ++e) audio.playEffect("Play Button_2.mp3");
        frame();
        (void)audio.events().size();
    }
    stop = true;
    host.join();
    // Off the render thread the state is refused, never read under the render thread's feet.
    std::thread([] {
        EXPECT_EQ(Java_com_quillmarsh_engine_EngineHelper_nativeAudioState(nullptr, nullptr), nullptr);
    }).join();
    // The host's last switches act at the next frame; on the render thread a switch acts at once.
    frame();
    Java_com_quillmarsh_engine_EngineHelper_nativeRecordAudio(nullptr, nullptr, JNI_TRUE);
    audio.clearEvents();
    audio.playEffect("Play Button_2.mp3");
    EXPECT_EQ(audio.events().size(), 1u);
}

TEST_F(FrameThreads, ASecondThreadInTheFrameNativesIsRefusedWithOneLine) {
    open(solvane::SceneId::Title);
    frame();
    // Inside a frame of this thread, another thread calls each frame native.
    int refusedFrames = 0;
    for (int round = 0; round < 3; ++round) {
        eng::Director::instance().runOnMainThread([&refusedFrames] {
            const uint64_t before = eng::Director::instance().frameCount();
            std::thread second([] {
                Java_com_quillmarsh_engine_EngineRenderer_nativeStep(nullptr, nullptr, 1.0f / 60);
                Java_com_quillmarsh_engine_EngineRenderer_nativeRender(nullptr, nullptr);
            });
            second.join();
            refusedFrames += eng::Director::instance().frameCount() == before ? 2 : 0;
        });
        frame();
    }
    EXPECT_EQ(refusedFrames, 6) << "no frame ran on the second thread";
    EXPECT_EQ(log.count("called on a second thread while a frame runs; refused"), 1);
    EXPECT_TRUE(eng::jni::isRenderThread()) << "the render thread stays this one";

    // Two threads hammering the natives: whatever runs, runs one at a time.
    std::atomic<bool> stop{false};
    std::thread other([&stop] {
        while (!stop) Java_com_quillmarsh_engine_EngineRenderer_nativeStep(nullptr, nullptr, 1.0f / 60);
    });
    for (int f = 0; f < 200; ++f) frame();
    stop = true;
    other.join();
    EXPECT_EQ(log.count("called on a second thread while a frame runs; refused"), 1);
}
