// The cost of painting one finger movement into the trace (drow) for segments of 1 to 400 units, against
// the same stamps drawn one node draw per dot. Software renderer at 768 x 1024, the dot the size the hair
// scenes stamp. Depends on the trace painter and the SDL render device.
#include "core/director.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/render_texture.h"
#include "frame/trace_painter.h"
#include "hair/hair_views.h"
#include "sdl/sdl_render_device.h"
#include "state/design.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace eng;

namespace {

// A 34 x 34 soft dot, the size of the shipped picture, so the bench does not depend on the asset pack.
Image softDot() {
    constexpr int n = 34;
    Image img{n, n, std::vector<uint8_t>(n * n * 4)};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f) / (n / 2.0f);
            uint8_t* p = &img.rgba[size_t(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(d >= 1 ? 0 : 255 * (1 - d));
        }
    return img;
}

struct TraceWorld {
    std::unique_ptr<SdlRenderDevice> device;
    RefPtr<Layer> scene;
    RefPtr<Texture> dot;
    solvane::TracePainter painter;

    TraceWorld() {
        setLogToStderr(false);
        initSdl(true);
        device = SdlRenderDevice::createHeadless(768, 1024);
        auto& d = Director::instance();
        d.reset();
        d.setRenderDevice(device.get());
        d.setDesignResolutionSize({768, 1024});
        scene = Layer::create();
        painter.createTrace(scene.get(), solvane::hairStyle(1).traits.traceDotZ);
        dot = device->createTexture(softDot());
        painter.traceDot->setTexture(dot.get());
    }
    ~TraceWorld() {
        painter = {};
        scene = nullptr;
        Director::instance().reset();
        Director::instance().setRenderDevice(nullptr);
    }
};

// A diagonal finger movement of the given length across the middle of the screen.
Vec2 segmentEnd(Vec2 start, float length) {
    return start + Vec2{0.6f, 0.8f} * length;
}

} // namespace

static void BM_Drow(benchmark::State& state) {
    TraceWorld world;
    const Vec2 start{200, 300};
    const Vec2 end = segmentEnd(start, float(state.range(0)));
    for (auto _ : state) world.painter.drow(start, end);
    state.SetItemsProcessed(state.iterations() * state.range(0)); // dots
}
BENCHMARK(BM_Drow)->Arg(1)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
