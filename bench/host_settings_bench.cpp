// Settings writes from the host in a burst: the frame that takes 1,000 or 10,000 writes handed over from
// another thread (coalesced, one flush), beside what one flush per write costs (the way each write was
// once handed over), which is the freeze a burst would otherwise put into one frame. Depends on the JNI
// natives, the director and the settings on a scratch directory of the machine's disk.
#include "core/log.h"
#include "core/settings.h"
#include "jni/engine_natives.h"
#include "jni/native_env.h"
#include "support/headless.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

void frame() {
    Java_com_quillmarsh_engine_EngineRenderer_nativeStep(nullptr, nullptr, 1.0f / 60);
}

void openScratchSettings() {
    eng::setLogToStderr(false);
    eng::UserDefault::instance().open(testsupport::freshDir("host-settings-bench") + "UserDefault.txt");
    frame(); // this thread renders
}

// n writes over 20 keys from a host thread, then the frame that takes them.
void BM_FrameAfterAHostBurst(benchmark::State& state) {
    openScratchSettings();
    const int n = int(state.range(0));
    uint64_t flushes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::thread host([n] {
            eng::jni::NativeEnv native;
            for (int i = 0; i < n; ++i) {
                Java_com_quillmarsh_engine_EngineHelper_nativeSetIntForKey(
                    native.env(), nullptr, native.string("key" + std::to_string(i % 20)), i);
                if (i % 256 == 0) native.clear();
            }
        });
        host.join();
        const uint64_t before = eng::UserDefault::instance().flushCount();
        state.ResumeTiming();
        frame();
        flushes += eng::UserDefault::instance().flushCount() - before;
    }
    state.counters["flushes per frame"] = double(flushes) / double(state.iterations());
}
BENCHMARK(BM_FrameAfterAHostBurst)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same writes with a flush each, as one frame would have run them.
void BM_OneFlushPerWrite(benchmark::State& state) {
    openScratchSettings();
    const int n = int(state.range(0));
    auto& u = eng::UserDefault::instance();
    for (auto _ : state)
        for (int i = 0; i < n; ++i) {
            u.setInt("key" + std::to_string(i % 20), i);
            u.flush();
        }
}
BENCHMARK(BM_OneFlushPerWrite)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
