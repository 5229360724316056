// The natives a host calls, over any sequence of calls and arguments: touches at any coordinates (NaN,
// infinities, huge), touch arrays of any and of different lengths or null, any key code, pause and
// resume, the settings writers with any key text, ScaleMyView with any text or null, the advertisement
// and share notices, frames of any length, a second nativeInit of any size, and jumps along the road to
// every scene. Each input plays a fresh game from the title in a headless engine.
#include "bridge/android_jni.h"
#include "fuzz_support.h"
#include "jni/engine_natives.h"
#include "jni/native_env.h"
#include "shell/game_app.h"
#include "shell/main_jni.h"

#include "bridge/host_call.h"
#include "core/device.h"
#include "core/random.h"
#include "shell/scene_table.h"
#include "state/globals.h"
#include "state/road.h"

#include <cstring>
#include <filesystem>
#include <memory>

namespace jni = eng::jni;

namespace {

// Reads the input front to back; past its end every value is zero. Each value is read in a statement
// of its own: the order in which a call's arguments are evaluated differs between compilers, and an
// input must mean the same under libFuzzer (clang) and in the replay (g++).
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool more() const { return p_ < end_; }
    uint8_t byte() { return more() ? *p_++ : 0; }
    template <class T> T raw() {
        uint8_t b[sizeof(T)] = {};
        for (auto& x : b) x = byte();
        T v;
        std::memcpy(&v, b, sizeof v);
        return v;
    }
    std::string text() {
        size_t n = byte();
        std::string s;
        while (n-- && more()) s += char(byte());
        return s;
    }

  private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// Coordinates a host may send: mostly on the view, sometimes any float at all.
float coordinate(Reader& in) {
    uint8_t kind = in.byte();
    if (kind < 200) return float(in.raw<uint16_t>() % 1100);
    return in.raw<float>();
}

// Each input plays a game of its own, as a new process would, so that an input that finds a fault
// finds it again when replayed alone.
void freshGame() {
    static std::unique_ptr<solvane::GameApp> app;
    auto& e = fuzzsupport::engine(768, 1024);
    app.reset();
    e.resetDirector();
    solvane::resetGlobals();
    solvane::registerScenes();
    solvane::host::resetDesktopHandlers();
    solvane::host::clearCallRecord();
    eng::Random::instance().seed(7);
    std::filesystem::remove(e.dataDir() + "UserDefault.txt");
    eng::UserDefault::instance().open(e.dataDir() + "UserDefault.txt");
    app = std::make_unique<solvane::GameApp>(e.device());
    app->run();
    Java_com_quillmarsh_engine_EngineRenderer_nativeStep(nullptr, nullptr, 1.0f / 60);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLog();
    fuzzsupport::engine(768, 1024).driver.setDrawing(false);
    eng::setDeviceLanguageOverride("en");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static jni::NativeEnv native;
    JNIEnv* env = native.env();
    freshGame();
    Reader in(data, size);
    for (int calls = 0; in.more() && calls < 64; ++calls) {
        const int op = in.byte() % 18;
        switch (op) {
        case 0:
        case 1: {
            const jint id = in.byte() % 8;
            const float x = coordinate(in);
            const float y = coordinate(in);
            if (op == 0)
                Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesBegin(env, nullptr, id, x, y);
            else
                Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesEnd(env, nullptr, id, x, y);
            break;
        }
        case 2:
        case 3: {
            const bool move = op == 2;
            auto count = [&in]() { return in.byte() % 9; };
            const size_t ni = count();
            const size_t nx = count();
            const size_t ny = count();
            std::vector<jint> ids;
            std::vector<jfloat> xs, ys;
            for (size_t k = 0; k < ni; ++k) ids.push_back(in.raw<jint>());
            for (size_t k = 0; k < nx; ++k) xs.push_back(coordinate(in));
            for (size_t k = 0; k < ny; ++k) ys.push_back(coordinate(in));
            uint8_t nulls = in.byte();
            jintArray a = nulls == 1 ? nullptr : native.ints(ids);
            jfloatArray x = nulls == 2 ? nullptr : native.floats(xs);
            jfloatArray y = nulls == 3 ? nullptr : native.floats(ys);
            if (move)
                Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesMove(env, nullptr, a, x, y);
            else
                Java_com_quillmarsh_engine_EngineRenderer_nativeTouchesCancel(env, nullptr, a, x, y);
            break;
        }
        case 4:
            Java_com_quillmarsh_engine_EngineRenderer_nativeKeyDown(env, nullptr,
                                                                    in.byte() < 128 ? 4 : in.raw<jint>());
            break;
        case 5:
            Java_com_quillmarsh_engine_EngineRenderer_nativeOnPause(env, nullptr);
            break;
        case 6:
            Java_com_quillmarsh_engine_EngineRenderer_nativeOnResume(env, nullptr);
            break;
        case 7: {
            std::string key = in.text();
            jstring k = in.byte() == 0 ? nullptr : native.string(key);
            Java_com_quillmarsh_engine_EngineHelper_nativeSetBoolForKey(env, nullptr, k, in.byte() & 1);
            break;
        }
        case 8: {
            std::string key = in.text();
            jstring k = in.byte() == 0 ? nullptr : native.string(key);
            Java_com_quillmarsh_engine_EngineHelper_nativeSetIntForKey(env, nullptr, k, in.raw<jint>());
            break;
        }
        case 9: {
            std::string number = in.text();
            Java_com_quillmarsh_solvane_AndroidJNI_ScaleMyView(
                env, nullptr, in.byte() == 0 ? nullptr : native.string(number));
            break;
        }
        case 10:
            Java_com_quillmarsh_solvane_AndroidJNI_saveShareCallback(env, nullptr);
            break;
        case 11:
            Java_com_quillmarsh_solvane_AndroidJNI_isAdColonyAdAvailable(env, nullptr);
            break;
        case 12:
            Java_com_quillmarsh_solvane_AndroidJNI_AdColonyVideoShown(env, nullptr);
            break;
        case 13:
            Java_com_quillmarsh_engine_EngineRenderer_nativeStep(env, nullptr, in.raw<jfloat>());
            break;
        case 14: {
            const int16_t w = in.raw<int16_t>();
            Java_com_quillmarsh_engine_EngineRenderer_nativeInit(env, nullptr, w, in.raw<int16_t>());
        } break;
        case 15:
            (void)Java_com_quillmarsh_engine_EngineHelper_nativeAudioState(env, nullptr);
            break;
        case 17: {
            // Along the road to any scene, as the game's own buttons go.
            const auto id = solvane::SceneId(in.byte() % 4);
            solvane::goTo(id, 1 + in.byte() % 5);
            break;
        }
        default:
            Java_com_quillmarsh_engine_EngineRenderer_nativeStep(env, nullptr, float(in.byte() % 30) / 60);
        }
        native.clear();
    }
    for (int k = 0; k < 3; ++k) Java_com_quillmarsh_engine_EngineRenderer_nativeStep(env, nullptr, 1.0f / 60);
    return 0;
}
