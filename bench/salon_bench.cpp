// Frame cost of a salon-like scene from the real pack on the software renderer, at the design size and
// at twice it, and of the 600-particle celebration burst alone at both sizes.
#include "salon_scene.h"

#include <benchmark/benchmark.h>

namespace {

void label(benchmark::State& state, const benchsupport::SalonScene& salon, int w, int h) {
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + (salon.hasPack ? "" : " (no asset pack)"));
    state.counters["particles"] = double(salon.particleCount());
}

void BM_SalonFrame(benchmark::State& state) {
    const int w = int(state.range(0)), h = w * 4 / 3;
    benchsupport::SalonScene salon(w, h);
    for (auto _ : state) salon.frame();
    label(state, salon, w, h);
}

// The burst over an empty screen: what the particles themselves cost.
void BM_Particles600(benchmark::State& state) {
    const int w = int(state.range(0)), h = w * 4 / 3;
    benchsupport::SalonScene salon(w, h);
    for (auto& c : std::vector<eng::RefPtr<eng::Node>>(salon.scene->children()))
        if (c.get() != salon.burst) c->setVisible(false);
    for (auto _ : state) eng::Director::instance().mainLoop(1.0f / 60, true);
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
    state.counters["particles"] = double(salon.burst->particleCount());
}

} // namespace

BENCHMARK(BM_SalonFrame)->Arg(768)->Arg(1536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles600)->Arg(768)->Arg(1536)->Unit(benchmark::kMillisecond);
