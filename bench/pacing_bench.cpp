// What pacing frames at 60 a second costs on this machine, apart from the game: a plain frame the size
// of a 768 x 1024 screen (a 3 MB opaque picture copied into the screen, then a 1 MB translucent one
// blended over its top third, in plain C) run back to back and run once every 1/60 s with one sleep a
// frame, as the windowed player runs. The work is the same; the CPU each frame costs is not, because
// after a wait the screen's and the pictures' memory is no longer in the caches. The ratio is what any
// memory-bound frame pays for being shown in real time here, before a window adds anything of its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 768, kHeight = 1024;
constexpr std::size_t kPixels = std::size_t(kWidth) * kHeight;

struct PlainFrame {
    std::vector<uint32_t> screen = std::vector<uint32_t>(kPixels);
    std::vector<uint32_t> background = std::vector<uint32_t>(kPixels, 0xff336699u);
    std::vector<uint32_t> overlay = std::vector<uint32_t>(kPixels / 3, 0x80ffcc00u);

    void draw() {
        std::memcpy(screen.data(), background.data(), kPixels * sizeof(uint32_t));
        for (std::size_t i = 0; i < overlay.size(); ++i) {
            const uint32_t s = overlay[i], d = screen[i], a = s >> 24;
            const uint32_t rb = ((s & 0xff00ffu) * a + (d & 0xff00ffu) * (255 - a)) >> 8;
            const uint32_t g = (((s >> 8) & 0xff00ffu) * a + ((d >> 8) & 0xff00ffu) * (255 - a));
            screen[i] = (rb & 0xff00ffu) | (g & 0xff00ff00u);
        }
        benchmark::DoNotOptimize(screen.data());
    }
};

// state.range(0): 0 back to back, 1 paced at 60 frames a second with one sleep a frame. The CPU column
// is the CPU a frame; the wall time of a paced frame is its 1/60 s.
void BM_PlainFrame(benchmark::State& state) {
    PlainFrame frame;
    frame.draw();
    const bool paced = state.range(0) != 0;
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::microseconds(16667);
    auto due = Clock::now();
    for (auto _ : state) {
        if (paced) {
            due += interval;
            std::this_thread::sleep_until(due);
        }
        frame.draw();
    }
    state.SetLabel(paced ? "paced at 60 Hz" : "back to back");
}
BENCHMARK(BM_PlainFrame)->Arg(0)->Arg(1)->Iterations(600)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
