// The title's share capture: drawing the running title scene into a window-sized target, reading it
// back and saving it as PNG, at the design size and at twice it. It runs inside one frame's callback,
// so its time is a hitch the player sees. Depends on the game's title scene and the headless renderer.
#include "core/director.h"
#include "core/menu.h"
#include "core/files.h"
#include "core/log.h"
#include "core/render_texture.h"
#include "core/settings.h"
#include "core/test_driver.h"
#include "menus/main_screen.h"
#include "frame/share_capture.h"
#include "support/headless.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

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

// A title panel item by tag (1000 the settings button, 1003 the share button).
eng::Node* panelItem(eng::Node* scene, int tag) {
    for (auto& layer : scene->children())
        for (auto& child : layer->children())
            if (dynamic_cast<eng::Menu*>(child.get()))
                for (auto& item : child->children())
                    if (item->tag() == tag) return item.get();
    return nullptr;
}

// The share as the player sees it, with the panel open: the press (the touch's handling and the frame
// after it, which records the capture) and every frame, at 60 a second, until the file is written and the
// share sheet asked for. Reports the longest of those frames, each frame's worst by its place after the
// press (f1_ms: the one that makes the target; then those that draw the capture into it, the read-back,
// the target freed and the writer started, and those waiting for the writer) and the time from the press
// to the written file.
void BM_ShareFrames(benchmark::State& state) {
    TitleAtRest title(int(state.range(0)), int(state.range(1)));
    eng::TestDriver driver;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    eng::Node* settings = panelItem(title.scene(), 1000);
    eng::Node* share = panelItem(title.scene(), 1003);
    if (!settings || !share) {
        state.SkipWithError("no settings panel");
        return;
    }
    driver.tap(eng::TestDriver::centreOf(settings));
    driver.step(1.1f);
    double worstFrame = 0, worstWritten = 0;
    int frames = 0;
    // The worst of each frame of a share by its place, and of the last (the one that waits for the
    // writer when it is late).
    constexpr int kPlaces = 12;
    double worstAt[kPlaces] = {}, worstLast = 0;
    int mostFrames = 0;
    for (auto _ : state) {
        eng::LogCapture log;
        const eng::Vec2 at = eng::TestDriver::centreOf(share);
        driver.touchBegan(at);
        driver.frame();
        const auto press = Clock::now();
        driver.touchEnded(at); // the share runs here, then its frame
        // Frames paced at 60 a second, as on a device: the writer has the time between them.
        auto frameStart = press;
        while (!log.contains("Image Captured Successfully") && frames < 1000) {
            driver.frame();
            const auto end = Clock::now();
            const double took = ms(end - frameStart);
            worstFrame = std::max(worstFrame, took);
            if (frames < kPlaces) worstAt[frames] = std::max(worstAt[frames], took);
            if (log.contains("Image Captured Successfully")) worstLast = std::max(worstLast, took);
            std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
            frameStart = Clock::now();
            ++frames;
        }
        worstWritten = std::max(worstWritten, ms(Clock::now() - press));
        mostFrames = std::max(mostFrames, frames);
        state.PauseTiming();
        driver.setDrawing(false);
        driver.step(2.1f); // the panel rests after a share
        driver.setDrawing(true);
        frames = 0;
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worstFrame;
    state.counters["written_ms"] = worstWritten;
    state.counters["press_ms"] = worstAt[0];
    for (int i = 1; i < std::min(mostFrames, kPlaces); ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%d_ms", i);
        state.counters[name] = worstAt[i];
    }
    state.counters["last_ms"] = worstLast;
    state.counters["frames"] = mostFrames;
    label(state, title);
}

} // namespace

BENCHMARK(BM_ShareFrames)
    ->Args({768, 1024})
    ->Args({1536, 2048})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShareCaptureAndSave)->Args({768, 1024})->Args({1536, 2048})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneDrawAndReadBack)->Args({768, 1024})->Args({1536, 2048})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleFrameDraw)->Args({768, 1024})->Args({1536, 2048})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncode)->Args({768, 1024})->Args({1536, 2048})->Unit(benchmark::kMillisecond);
