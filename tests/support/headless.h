// A headless engine for tests and benchmarks: software renderer on an offscreen surface, the null audio
// backend (a test installs a loopback one itself), the generated asset pack on the search path and a
// fresh writable directory per fixture.
#pragma once

#include "core/audio.h"
#include "core/director.h"
#include "core/files.h"
#include "core/label.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/test_driver.h"
#include "sdl/sdl_render_device.h"
#include "sdl/sdl_text.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

// A fresh, empty directory under the system's temporary directory.
inline std::string freshDir(const std::string& name) {
    namespace fs = std::filesystem;
    static int counter = 0;
    fs::path p = fs::temp_directory_path() /
                 ("solvane-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string() + "/";
}

class HeadlessEngine {
  public:
    // screenFormat: the headless screen's SDL pixel format (0: the device's own, ARGB).
    explicit HeadlessEngine(int w = 768, int h = 1024, uint32_t screenFormat = 0) {
        // A bench run from its build directory finds the pack without the environment.
#ifdef SOLVANE_BENCH_ASSETS
        setenv("SOLVANE_ASSETS", SOLVANE_BENCH_ASSETS, 0);
#endif
        eng::initSdl(true);
        eng::setTextRenderer(&eng::sdlTextRenderer());
        device_ = eng::SdlRenderDevice::createHeadless(w, h, screenFormat);
        resetDirector();
        eng::AudioEngine::instance().init();
        eng::AudioEngine::instance().setRecording(true);
        eng::AudioEngine::instance().stopAllEffects();
        eng::AudioEngine::instance().stopBackgroundMusic();
        eng::AudioEngine::instance().clearEvents();
        auto& files = eng::FileUtils::instance();
        files.configureFromEnvironment();
        dataDir_ = freshDir("data");
        files.setWritablePath(dataDir_);
        eng::UserDefault::instance().open(dataDir_ + "UserDefault.txt");
    }
    ~HeadlessEngine() {
        auto& d = eng::Director::instance();
        d.reset();
        d.setRenderDevice(nullptr);
        // Open fonts would outlive the fixture and read as leaks at exit.
        eng::closeAllFonts();
    }
    // The director as a new process has it: no scene, nothing scheduled or queued, this engine's
    // device and window size.
    void resetDirector() {
        auto& d = eng::Director::instance();
        d.reset();
        d.setRenderDevice(device_.get());
        const eng::Size size = device_->outputSize();
        d.setFrameSize(size);
        d.setDesignResolutionSize(size);
    }
    const std::string& dataDir() const {
        return dataDir_;
    }
    eng::SdlRenderDevice* device() const {
        return device_.get();
    }
    eng::TestDriver driver;

  private:
    std::unique_ptr<eng::SdlRenderDevice> device_;
    std::string dataDir_;
};

} // namespace testsupport
