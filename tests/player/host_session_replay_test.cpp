// A session a host drives through the natives a JVM calls (taps, a two-finger move, the back key, pause
// and resume, some of them sent from another thread as a host's UI thread sends them) is seen by the
// recorder where every input passes, written and read back as a recording, and replayed into a fresh game
// frame by frame: the game ends in the same state, hash for hash.
#include "recording.h"
#include "state_hash.h"

#include "core/input.h"
#include "jni/engine_natives.h"
#include "jni/native_env.h"
#include "shell/game_app.h"
#include "support/scene_fixture.h"

#include <filesystem>
#include <thread>

namespace {

using player::Recording;

constexpr float kFrame = 1.0f / 60;
constexpr jint kBackKey = 4;

class HostSessionReplay : public testsupport::SceneFixture {
  protected:
    void TearDown() override {
        eng::setInputWatcher(nullptr);
        app.reset();
        SceneFixture::TearDown();
    }

    // A fresh game as a new process starts it, launched and past its first frame.
    void launch() {
        app.reset();
        start(768, 1024);
        frames = 0;
        app = std::make_unique<solvane::GameApp>(engine->device());
        ASSERT_TRUE(app->run());
        hostFrames(0);
    }

    // Frames as the host's render thread runs them, counted as a recording counts them.
    void hostFrames(float seconds) {
        const int n = std::max(1, int(std::lround(seconds / kFrame)));
        for (int i = 0; i < n; ++i) {
            Java_com_quillmarsh_engine_EngineRenderer_nativeStep(nullptr, nullptr, kFrame);
            ++frames;
        }
    }
    // A design point as the view pixel a phone reports (y down from the top).
    static eng::Vec2 view(eng::Vec2 design) { return {design.x, 1024 - design.y}; }
    void hostTap(eng::Vec2 design) {
        const eng::Vec2 v = view(design);
        Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesBegin(nullptr, nullptr, 0, v.x, v.y);
        hostFrames(kFrame);
        Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesEnd(nullptr, nullptr, 0, v.x, v.y);
        hostFrames(0.2f);
    }

    // The session: through the title's play button to the selection, a two-finger move over it, a style
    // chosen, pause and resume from the host's UI thread, a second two-finger press sent from there, and
    // the back key.
    void playHostSession() {
        hostFrames(3.0f);
        hostTap({340, 425});
        hostFrames(2.0f);
        Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesBegin(nullptr, nullptr, 0, 100, 500);
        Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesBegin(nullptr, nullptr, 1, 600, 500);
        for (int i = 1; i <= 10; ++i) {
            Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesMove(
                native.env(), nullptr, native.ints({0, 1}), native.floats({100.0f + 10 * float(i), 600}),
                native.floats({500, 500.0f - 10 * float(i)}));
            hostFrames(kFrame);
        }
        Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesCancel(
            native.env(), nullptr, native.ints({0, 1}), native.floats({200, 600}), native.floats({500, 400}));
        native.clear();
        hostFrames(0.5f);
        hostTap({176, 777});
        hostFrames(1.0f);
        std::thread([] {
            Java_com_quillmarsh_engine_EngineRenderer_nativeOnPause(nullptr, nullptr);
            Java_com_quillmarsh_engine_EngineRenderer_nativeOnResume(nullptr, nullptr);
            Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesBegin(nullptr, nullptr, 2, 300, 300);
            Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesEnd(nullptr, nullptr, 2, 300, 300);
        }).join();
        hostFrames(4.0f);
        EXPECT_TRUE(Java_com_quillmarsh_engine_EngineRenderer_nativeKeyDown(nullptr, nullptr, kBackKey));
        hostFrames(2.0f);
    }

    std::string scratch(const std::string& name) const {
        return testsupport::freshDir("host-session") + name;
    }

    std::unique_ptr<solvane::GameApp> app;
    eng::jni::NativeEnv native;
    uint64_t frames = 0;
};

TEST_F(HostSessionReplay, AHostSessionReplaysToTheSameState) {
    launch();
    const std::string path = scratch("host.rec");
    player::RecordingWriter writer;
    Recording head;
    head.width = 768;
    head.height = 1024;
    head.language = "en";
    head.scene = "Main_Screen";
    head.settings = eng::UserDefault::instance().text();
    std::string error;
    ASSERT_TRUE(writer.open(path, head, error)) << error;
    eng::setInputWatcher([&](const eng::InputEvent& e) { writer.event(frames, e); });
    playHostSession();
    eng::setInputWatcher(nullptr);
    ASSERT_TRUE(writer.finish(frames));
    const std::string recordedText = player::stateText();
    const uint64_t recordedHash = player::stateHash();
    ASSERT_NE(scene(), nullptr);
    EXPECT_EQ(scene()->name(), "Hair_Style_Select_View") << "the back key left the spa for the selection";

    Recording replay;
    ASSERT_TRUE(player::readRecording(path, replay, error)) << error;
    ASSERT_EQ(replay.frames, frames);
    int inSet = 0, pauses = 0, backs = 0;
    for (const auto& e : replay.events) {
        inSet += e.input.inSet;
        pauses += e.input.kind == eng::InputEvent::Pause || e.input.kind == eng::InputEvent::Resume;
        backs += e.input.kind == eng::InputEvent::Back;
    }
    EXPECT_EQ(inSet, 11) << "each move and the cancel carried both fingers as one set";
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(backs, 1);

    launch();
    size_t next = 0;
    for (uint64_t f = frames; f < *replay.frames; ++f) {
        next = player::deliverRecorded(replay.events, next, f);
        Java_com_quillmarsh_engine_EngineRenderer_nativeStep(nullptr, nullptr, kFrame);
        ++frames;
    }
    next = player::deliverRecorded(replay.events, next, frames);
    EXPECT_EQ(next, replay.events.size());
    EXPECT_EQ(player::stateText(), recordedText);
    EXPECT_EQ(player::stateHash(), recordedHash);
}

// A touch set read back is delivered as one set: the layer under the fingers sees both at once, as the
// host's move gave them, and not one after the other.
TEST_F(HostSessionReplay, ARecordedTouchSetReachesTheSceneAsOneSet) {
    struct Counter : eng::Layer {
        std::vector<size_t> sets;
        void onTouchesBegan(const std::vector<eng::Touch*>& t) override { sets.push_back(t.size()); }
        void onTouchesMoved(const std::vector<eng::Touch*>& t) override { sets.push_back(t.size()); }
        void onTouchesEnded(const std::vector<eng::Touch*>& t) override { sets.push_back(t.size()); }
    };
    auto layer = eng::makeRef<Counter>();
    layer->setTouchEnabled(true);
    run(eng::Scene::createWith(layer));
    const std::vector<Recording::Event> events = {
        {3, {eng::InputEvent::Began, 0, {10, 10}}}, {3, {eng::InputEvent::Began, 1, {20, 20}, true}},
        {4, {eng::InputEvent::Moved, 0, {11, 10}}}, {4, {eng::InputEvent::Moved, 1, {21, 20}, true}},
        {4, {eng::InputEvent::Ended, 0, {11, 10}}}, {5, {eng::InputEvent::Ended, 1, {21, 20}}},
    };
    size_t next = 0;
    for (uint64_t f = 0; f <= 5; ++f) next = player::deliverRecorded(events, next, f);
    EXPECT_EQ(next, events.size());
    EXPECT_EQ(layer->sets, (std::vector<size_t>{2, 2, 1, 1}));
}

} // namespace
