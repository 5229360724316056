// Heap allocations in an idle frame (nothing created or destroyed) of the title at rest and of the
// salon-like scene. The count comes from malloc, calloc and realloc replaced in this executable only,
// so the engine's, the standard library's and SDL's allocations on the frame's thread are all seen. A GL
// driver's own allocations (Mesa's llvmpipe allocates inside its draw calls) are counted apart: they are
// the driver's, not the device's, and a phone's driver has its own.
#include "salon_scene.h"

#include "gles/egl_offscreen.h"
#include "gles/gles_render_device.h"
#include "menus/main_screen.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <cstddef>

// Sanitizer builds bring their own allocator; there the counts read as unavailable (-1).
#if defined(__SANITIZE_ADDRESS__)
#define SOLVANE_ALLOC_HOOK 0
#else
#define SOLVANE_ALLOC_HOOK 1
#endif

namespace {
thread_local bool t_counting = false;
std::atomic<long> g_allocations{0}, g_driverAllocations{0};
} // namespace

#if SOLVANE_ALLOC_HOOK
namespace {
// Whether the allocation was asked for by a GL driver (Mesa's *_dri.so) itself.
bool fromGlDriver(void* caller) {
    Dl_info info;
    return dladdr(caller, &info) && info.dli_fname && std::strstr(info.dli_fname, "_dri.so");
}

void counted(void* caller) {
    if (!t_counting) return;
    (fromGlDriver(caller) ? g_driverAllocations : g_allocations).fetch_add(1, std::memory_order_relaxed);
}
} // namespace

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* malloc(size_t n) {
    counted(__builtin_return_address(0));
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    counted(__builtin_return_address(0));
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    counted(__builtin_return_address(0));
    return __libc_realloc(p, n);
}
}
#endif

namespace {

// Runs frames, counting the allocations of each, and reports the mean and the worst frame.
template <class Frame> void countFrames(benchmark::State& state, Frame&& frame) {
    long total = 0, worst = 0, frames = 0, framesWithAny = 0;
    const long driverBefore = g_driverAllocations.load();
    for (auto _ : state) {
        const long before = g_allocations.load();
        t_counting = true;
        frame();
        t_counting = false;
        const long n = g_allocations.load() - before;
        total += n, ++frames;
        worst = std::max(worst, n);
        framesWithAny += n > 0;
    }
    const bool hooked = SOLVANE_ALLOC_HOOK;
    state.counters["allocs_per_frame"] = hooked ? double(total) / double(std::max(1L, frames)) : -1;
    state.counters["worst_frame"] = hooked ? double(worst) : -1;
    state.counters["frames_allocating"] = hooked ? double(framesWithAny) : -1;
    const long driver = g_driverAllocations.load() - driverBefore;
    state.counters["gl_driver_allocs_per_frame"] =
        hooked ? double(driver) / double(std::max(1L, frames)) : -1;
}

void BM_IdleFrameAllocationsTitle(benchmark::State& state) {
    const int w = int(state.range(0)), h = w * 4 / 3;
    testsupport::HeadlessEngine engine(w, h);
    eng::setLogToStderr(false);
    eng::Director::instance().runWithScene(solvane::Main_Screen::scene());
    engine.driver.step(3.0f); // past every entrance
    countFrames(state, [] { eng::Director::instance().mainLoop(1.0f / 60, true); });
    state.SetLabel("title " + std::to_string(w) + "x" + std::to_string(h));
}

// The same title drawn by the GLES device on Mesa's software GLES (an EGL pbuffer): the device's own
// batches, uploads and read-backs, and what the driver allocates on the frame's thread.
void BM_IdleFrameAllocationsTitleGles(benchmark::State& state) {
    const int w = int(state.range(0)), h = w * 4 / 3;
    testsupport::HeadlessEngine engine(w, h);
    eng::setLogToStderr(false);
    auto egl = eng::EglOffscreen::create(w, h);
    auto gles = egl ? eng::GlesRenderDevice::create(w, h) : nullptr;
    if (!gles) {
        state.SkipWithError("no EGL context for the GLES device");
        return;
    }
    auto& d = eng::Director::instance();
    d.setRenderDevice(gles.get());
    d.runWithScene(solvane::Main_Screen::scene());
    engine.driver.step(3.0f); // past every entrance
    countFrames(state, [&d] { d.mainLoop(1.0f / 60, true); });
    state.counters["draw_calls"] = gles->drawCallsLastFrame();
    state.SetLabel("title on GLES " + std::to_string(w) + "x" + std::to_string(h));
    d.reset();
    d.setRenderDevice(nullptr);
}

void BM_IdleFrameAllocationsSalon(benchmark::State& state) {
    const int w = int(state.range(0)), h = w * 4 / 3;
    benchsupport::SalonScene salon(w, h);
    countFrames(state, [&salon] { salon.frame(); });
    state.SetLabel("salon " + std::to_string(w) + "x" + std::to_string(h));
}

} // namespace

// A fixed number of frames: the title's idle prompt and the emitters' cycles fall inside it.
BENCHMARK(BM_IdleFrameAllocationsTitle)->Arg(768)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleFrameAllocationsTitleGles)->Arg(768)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleFrameAllocationsSalon)->Arg(768)->Iterations(600)->Unit(benchmark::kMillisecond);
