// The natives a host drives the library with, called as a host would: frames on the render thread, a
// touch in view pixels, the back key, pause and resume. On the render thread they act at once; from any
// other thread at the start of the next frame. (No JVM here: these natives need none.)
#include "menus/main_screen.h"
#include "menus/menu_fixture.h"
#include "shell/game_app.h"

#include <jni.h>

#include "jni/native_env.h"

#include <limits>
#include <thread>

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*);
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeStep(JNIEnv*, jclass, jfloat);
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint,
                                                                                    jfloat, jfloat);
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint,
                                                                                  jfloat, jfloat);
JNIEXPORT jboolean JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeKeyDown(JNIEnv*, jclass, jint);
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesMove(JNIEnv*, jclass, jintArray,
                                                                                   jfloatArray, jfloatArray);
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeOnPause(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeOnResume(JNIEnv*, jclass);
}

namespace {

using namespace solvane;

class HostInput : public menutest::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        app = std::make_unique<GameApp>(engine->device());
        ASSERT_TRUE(app->run());
        step(2.5f);
        clearSounds();
        clearHostCalls();
    }
    void TearDown() override {
        app.reset();
        MenuFixture::TearDown();
    }
    // Frames as the host's render thread runs them.
    static void step(float seconds) {
        for (float left = seconds; left > 1e-6f; left -= 1.0f / 60)
            Java_com_quillmarsh_engine_EngineRenderer_nativeStep(nullptr, nullptr, std::min(1.0f / 60, left));
    }
    static void fromOtherThread(void (*fn)()) { std::thread(fn).join(); }

    std::unique_ptr<GameApp> app;
};

TEST(JniEntry, LoadingReportsJni14) {
    EXPECT_EQ(JNI_OnLoad(nullptr, nullptr), 0x10004);
}

TEST_F(HostInput, ATapInViewPixelsReachesTheTitle) {
    // The title rests at design (400, 760): view pixel (400, 1024 - 760), y down.
    Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesBegin(nullptr, nullptr, 0, 400, 264);
    EXPECT_EQ(timesPlayed("solvane.mp3"), 1) << "on the render thread the touch acts at once";
    step(1.0f / 60);
    Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesEnd(nullptr, nullptr, 0, 400, 264);
    step(0.1f);
    EXPECT_EQ(timesPlayed("solvane.mp3"), 1);
}

TEST_F(HostInput, ATouchFromAnotherThreadWaitsForTheNextFrame) {
    fromOtherThread(
        [] { Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesBegin(nullptr, nullptr, 0, 400, 264); });
    EXPECT_EQ(timesPlayed("solvane.mp3"), 0);
    step(1.0f / 60);
    EXPECT_EQ(timesPlayed("solvane.mp3"), 1);
    fromOtherThread(
        [] { Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesEnd(nullptr, nullptr, 0, 400, 264); });
    step(1.0f / 60);
}

TEST_F(HostInput, TheBackKeyIsTakenAndOtherKeysAreLeftToTheHost) {
    // On the title the first press asks for a second; the second goes to the host.
    EXPECT_TRUE(Java_com_quillmarsh_engine_EngineRenderer_nativeKeyDown(nullptr, nullptr, 4));
    EXPECT_TRUE(hostCalls().empty());
    step(0.5f);
    EXPECT_TRUE(Java_com_quillmarsh_engine_EngineRenderer_nativeKeyDown(nullptr, nullptr, 4));
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"Solvane.getInstance"});
    EXPECT_TRUE(log.contains("Back Key Click in else"));
    clearHostCalls();
    EXPECT_FALSE(Java_com_quillmarsh_engine_EngineRenderer_nativeKeyDown(nullptr, nullptr, 24));
    step(0.1f);
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(HostInput, PauseAndResumeFromTheHost) {
    auto& audio = eng::AudioEngine::instance();
    auto& director = eng::Director::instance();
    const float musicBefore = audio.backgroundMusicVolume(), effectsBefore = audio.effectsVolume();
    ASSERT_GT(musicBefore, 0.0f) << "the title's music plays";
    fromOtherThread([] { Java_com_quillmarsh_engine_EngineRenderer_nativeOnPause(nullptr, nullptr); });
    EXPECT_TRUE(director.isAnimating()) << "handed to the render thread";
    step(1.0f / 60);
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(audio.backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(audio.effectsVolume(), 0.0f);

    // While paused the host may stop rendering; a resume on the render thread acts at once, back to the
    // title's own volumes.
    Java_com_quillmarsh_engine_EngineRenderer_nativeOnResume(nullptr, nullptr);
    EXPECT_TRUE(director.isAnimating());
    EXPECT_EQ(audio.backgroundMusicVolume(), musicBefore);
    EXPECT_EQ(audio.effectsVolume(), effectsBefore);
}

// What a broken host may report: coordinates that are no numbers, infinite or absurdly far. Each such
// touch is taken as far off the view, in every phase, with a log line: it reaches nothing, it still ends,
// and the next real tap works.
TEST_F(HostInput, TouchesAtBrokenCoordinatesReachNothingAndStillEnd) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const eng::Vec2 cases[] = {{nan, 264}, {400, inf}, {-inf, nan}, {1e34f, -1e34f}};
    eng::jni::NativeEnv native;
    for (eng::Vec2 p : cases) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        log.clear();
        Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesBegin(nullptr, nullptr, 0, p.x, p.y);
        step(1.0f / 60);
        Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesMove(
            native.env(), nullptr, native.ints({0}), native.floats({p.x}), native.floats({p.y}));
        Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesEnd(nullptr, nullptr, 0, p.x, p.y);
        step(0.1f);
        native.clear();
        EXPECT_EQ(log.count("from the host is taken as off the view"), 3);
        EXPECT_EQ(timesPlayed("solvane.mp3"), 0);
    }
    Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesBegin(nullptr, nullptr, 0, 400, 264);
    EXPECT_EQ(timesPlayed("solvane.mp3"), 1);
    Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesEnd(nullptr, nullptr, 0, 400, 264);
}

} // namespace
