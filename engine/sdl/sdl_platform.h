// The desktop platform on SDL: a resizable window (or a headless surface), the frame loop, and the
// translation of mouse, keys and focus into touches, the back key, pause and resume.
#pragma once

#include "sdl_render_device.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

struct PlatformConfig {
    int width = 576, height = 768;
    bool headless = false;
    bool software = false;
    int frames = 0;         // headless: frames to run (of 1/60 s each); window: 0 runs until quit
    std::string screenshot; // written after the last frame
    std::string title = "Solvane";
};

class SdlPlatform {
  public:
    SdlPlatform() = default;
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Starts SDL, the renderer and the audio engine, and hands the device to the director.
    bool open(const PlatformConfig& config);
    // Runs frames until the window closes, the game asks to quit, or the headless frame count is reached.
    int run();
    // Called when the renderer lost its state (device reset); the game re-initialises.
    void setRendererResetHandler(std::function<void()> fn) { onReset_ = std::move(fn); }
    SdlRenderDevice* device() const { return device_.get(); }
    bool saveScreenshot(const std::string& path);

  private:
    void handleEvents(bool& quit);
    Vec2 windowToEngine(int x, int y) const;

    PlatformConfig config_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    std::function<void()> onReset_;
    bool mouseDown_ = false;
};

} // namespace eng
