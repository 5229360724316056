// Frame cost of the engine on the software renderer: N sprites and two particle systems, updated and
// drawn at 768 x 1024 and 1536 x 2048, and one update step without drawing.
#include "core/director.h"
#include "core/files.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/particle_system.h"
#include "core/sprite.h"
#include "core/render_texture.h"
#include "support/headless.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

using namespace eng;

namespace {

// The texture name must match the picture World writes beside this file. A particle lives at most
// 1.5 + 0.5 = 2 seconds, which is how long World runs before anything is measured; change the two
// together.
const char* kParticles = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><real>200</real><key>duration</key><real>-1</real>
<key>emitterType</key><real>0</real><key>particleLifespan</key><real>1.5</real>
<key>particleLifespanVariance</key><real>0.5</real><key>angle</key><real>90</real>
<key>angleVariance</key><real>40</real><key>speed</key><real>200</real><key>speedVariance</key><real>50</real>
<key>gravityx</key><real>0</real><key>gravityy</key><real>-300</real>
<key>startParticleSize</key><real>24</real><key>finishParticleSize</key><real>8</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>
<key>startColorBlue</key><real>0.8</real><key>startColorAlpha</key><real>1</real>
<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>
<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>0</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
<key>textureFileName</key><string>dot.png</string>
</dict></plist>)";

// The stage the benchmarks share: an engine of the given size and a running scene of sprites and
// particle systems, already warmed up. The engine is declared first, so it is built before the
// scene and outlives the scene reference held here.
struct World {
    testsupport::HeadlessEngine engine;
    RefPtr<Scene> scene;

    World(int w, int h, int sprites, bool turned = true, int particleSystems = 2) : engine(w, h) {
        setLogToStderr(false);
        std::string dir = testsupport::freshDir("frame-bench");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the particle systems load it. The directory is joined without a separator and has to end
        // in one.
        std::ofstream(dir + "p.plist") << kParticles;
        writePng(Image{16, 16, std::vector<uint8_t>(16 * 16 * 4, 255)}, dir + "dot.png");
        FileUtils::instance().setSearchPaths({dir});

        Image pic{128, 128, std::vector<uint8_t>(128 * 128 * 4)};
        // Alpha 230 keeps every pixel translucent, so the sprites have to be blended and cannot be
        // measured as plain opaque copies.
        for (size_t i = 0; i < pic.rgba.size(); i += 4)
            pic.rgba[i] = 200, pic.rgba[i + 1] = uint8_t(i), pic.rgba[i + 2] = 120, pic.rgba[i + 3] = 230;
        // One texture serves all the sprites, so their number adds draws and not texture memory.
        RefPtr<Texture> tex = engine.device()->createTexture(pic);
        scene = Scene::create();
        for (int i = 0; i < sprites; ++i) {
            auto* s = scene->addChild(Sprite::createWithTexture(tex.get()));
            // Fixed strides wrapped at the screen's edges scatter the sprites the same way in
            // every run, which keeps the figures comparable. Sprite 8 lands at 776 % 768 = 8
            // across and 488 up.
            s->setPosition(float((i * 97) % w), float((i * 61) % h));
            if (turned) s->setRotation(float(i % 360));
            // At 1536 wide the scale is 2, so a sprite covers the same share of the screen and
            // four times the pixels.
            s->setScale(w / 768.0f);
        }
        for (int i = 0; i < particleSystems; ++i) {
            auto* p = scene->addChild(ParticleSystem::create("p.plist"), 100);
            p->setPosition(w * (0.3f + 0.4f * i), h * 0.5f);
            p->setScale(w / 768.0f);
        }
        Director::instance().runWithScene(scene);
        // Only the warm-up goes through the driver; the benchmarks call the director themselves
        // and choose whether to draw.
        engine.driver.setDrawing(false);
        engine.driver.step(2.0f); // particles reach a steady state
    }
};

} // namespace

static void BM_FrameUpdateAndDraw(benchmark::State& state) {
    // Keeps the 3:4 shape: 768 gives 1024 and 1536 gives 2048.
    int w = int(state.range(1)), h = w * 4 / 3;
    bool turned = state.range(2) != 0;
    // Built before the timed loop, so loading and warm-up stay out of the figure.
    World world(w, h, int(state.range(0)), turned);
    for (auto _ : state) Director::instance().mainLoop(1.0f / 60, true);
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + (turned ? " turned" : " upright"));
}
// Sprites upright (most of a scene) or each turned by its own angle.
BENCHMARK(BM_FrameUpdateAndDraw)
    ->ArgsProduct({{10, 100, 400}, {768, 1536}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Upright sprites with no particle systems; set against the upright 768 case above with the same
// sprite count, the difference is what the two particle systems cost.
static void BM_SpritesOnly(benchmark::State& state) {
    World world(768, 1024, int(state.range(0)), false, 0);
    for (auto _ : state) Director::instance().mainLoop(1.0f / 60, true);
}
BENCHMARK(BM_SpritesOnly)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The same world as the turned 768 case, stepped with drawing off, so the gap between the two is
// the cost of drawing.
static void BM_UpdateOnly(benchmark::State& state) {
    World world(768, 1024, int(state.range(0)));
    for (auto _ : state) Director::instance().mainLoop(1.0f / 60, false);
}
BENCHMARK(BM_UpdateOnly)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// A hair-sized picture (490 x 980, opaque inside, translucent edges) drawn at twice its size on a
// 1536 x 2048 screen, its angle changing every frame as under the dryer's sway: turned straight into the
// screen (shortcuts on) or by SDL into a fresh turned surface per draw (off, the renderer's own way).
static void BM_SwayingPicture(benchmark::State& state) {
    const bool shortcuts = state.range(0) != 0;
    // No sprites and no particles, so the hair picture is the only thing added to the scene.
    World world(1536, 2048, 0, false, 0);
    Image pic{490, 980, std::vector<uint8_t>(size_t(490) * 980 * 4)};
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            uint8_t* p = &pic.rgba[(size_t(y) * pic.width + x) * 4];
            // Distance to the nearest border. Alpha climbs by 12 a pixel from 0 at the border to
            // 228 at distance 19, then is 255 from 20 inward.
            const int edge = std::min({x, y, pic.width - 1 - x, pic.height - 1 - y});
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 90, p[3] = uint8_t(edge >= 20 ? 255 : edge * 12);
        }
    RefPtr<Texture> tex = world.engine.device()->createTexture(pic);
    auto* hair = world.scene->addChild(Sprite::createWithTexture(tex.get()));
    hair->setPosition(768, 1100);
    hair->setScale(2);
    world.engine.device()->setShortcuts(shortcuts);
    int frame = 0;
    for (auto _ : state) {
        // The angle swings within 1.5 either way and changes with each frame (about 0.54 on the
        // first), so a turned picture kept from the frame before would not fit the next.
        hair->setRotation(1.5f * std::sin(0.37f * float(++frame)));
        // Draws without a main loop step, so no update time enters the figure.
        Director::instance().drawScene();
    }
    // Puts the shortcuts back on once the timing is over, whichever way was measured.
    world.engine.device()->setShortcuts(true);
    state.SetLabel(shortcuts ? "turned into the screen" : "SDL's turn");
}
BENCHMARK(BM_SwayingPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
