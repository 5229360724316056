// The title's share capture: drawing the running title scene into a window-sized target, reading it
// back and saving it as PNG, at the design size and at twice it. It runs inside one frame's callback,
// so its time is a hitch the player sees. Depends on the game's title scene and the headless renderer.
#include "core/director.h"
#include "core/files.h"
#include "core/log.h"
#include "core/render_texture.h"
#include "core/settings.h"
#include "core/test_driver.h"
#include "menus/main_screen.h"
#include "menus/share_capture.h"
#include "support/headless.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A title scene at rest on a headless window of the given size, with the asset pack when it is found.
class TitleAtRest {
  public:
    TitleAtRest(int w, int h) : width(w), height(h), engine_(w, h) {
        eng::setLogToStderr(false);
        hasPictures = !eng::FileUtils::instance().fullPathForFilename("Main_Screenbg.png").empty();
        eng::Director::instance().runWithScene(solvane::Main_Screen::scene());
        engine_.driver.step(3.0f); // past every entrance
        path = eng::FileUtils::instance().writablePath() + solvane::kSharePictureFile;
    }
    eng::Node* scene() const { return eng::Director::instance().runningScene(); }

    const int width, height;
    bool hasPictures = false;
    std::string path;

  private:
    testsupport::HeadlessEngine engine_;
};

void label(benchmark::State& state, const TitleAtRest& title) {
    state.SetLabel(std::to_string(title.width) + "x" + std::to_string(title.height) +
                   (title.hasPictures ? "" : " (no asset pack: empty sprites)"));
}

// What the share button does between hiding and showing the buttons.
void BM_ShareCaptureAndSave(benchmark::State& state) {
    TitleAtRest title(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        bool ok = solvane::captureToPng(title.scene(), title.width, title.height, title.path);
        benchmark::DoNotOptimize(ok);
    }
    label(state, title);
}

// The drawing and read-back part alone.
void BM_SceneDrawAndReadBack(benchmark::State& state) {
    TitleAtRest title(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto target = eng::RenderTexture::create(title.width, title.height);
        target->drawNode(title.scene());
        eng::Image image = target->newImage();
        benchmark::DoNotOptimize(image.rgba.data());
    }
    label(state, title);
}

// One ordinary frame of the same title drawn to the screen, the yardstick for the capture's drawing.
void BM_TitleFrameDraw(benchmark::State& state) {
    TitleAtRest title(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) eng::Director::instance().drawScene();
    label(state, title);
}

// The PNG encoding alone, of the captured picture.
void BM_PngEncode(benchmark::State& state) {
    TitleAtRest title(int(state.range(0)), int(state.range(1)));
    auto target = eng::RenderTexture::create(title.width, title.height);
    target->drawNode(title.scene());
    const eng::Image image = target->newImage();
    size_t bytes = 0;
    for (auto _ : state) {
        auto png = eng::encodePng(image);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.rgba.size()));
    state.counters["png_bytes"] = double(bytes);
    label(state, title);
}

} // namespace

BENCHMARK(BM_ShareCaptureAndSave)->Args({768, 1024})->Args({1536, 2048})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneDrawAndReadBack)->Args({768, 1024})->Args({1536, 2048})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleFrameDraw)->Args({768, 1024})->Args({1536, 2048})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode)->Args({768, 1024})->Args({1536, 2048})->Unit(benchmark::kMillisecond);
