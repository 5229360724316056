// The desktop platform on SDL: a resizable window (or a headless surface), the frame loop, and the
// translation of mouse, keys and focus into touches, the back key, pause and resume.
#pragma once

#include "gles/egl_offscreen.h"
#include "gles/gles_render_device.h"
#include "sdl_render_device.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

// Which render device draws: SDL's software renderer, or the OpenGL ES 2.0 device (in a window an ES
// context of the window's, headless an EGL pbuffer). Automatic: in a window the GLES device where the GL
// driver is a GPU's and the software renderer where it is a software rasteriser (the faster of the two
// there); headless the software renderer.
enum class Renderer { Automatic, Software, Gles };

struct PlatformConfig {
    int width = 576, height = 768;
    bool headless = false;
    Renderer renderer = Renderer::Automatic;
    int frames = 0;         // headless: frames to run (of 1/60 s each); window: 0 runs until quit
    bool fast = false;      // headless: nothing drawn (screenshots still are)
    bool fixedStep = false; // window: every frame advances exactly 1/60 s, however long it really took
    bool paced = false;     // headless: each frame waits for its time as in a window (frames stay 1/60 s)
    std::string screenshot; // written after the last frame
    std::string title = "Solvane";
};

// What one frame cost, in seconds: the update (callbacks, actions, scene swap), the drawing, and the
// whole frame from its events to its present, without the wait for the next frame's time.
struct FrameTimes {
    double update = 0, draw = 0, whole = 0;
    // Draw calls the frame sent to the GPU; -1 when it was not drawn or the device does not count them.
    int drawCalls = -1;
};

// When a window's next frame is due, in performance-counter ticks: one interval after the last frame was
// due, so that a wait that ends a little late shortens the next one instead of slowing the game down.
struct FrameSchedule {
    uint64_t interval = 0;
    uint64_t due = 0; // 0: no frame yet
    // The ticks to wait at `now` before the next frame; 0 when it is due.
    uint64_t waitAt(uint64_t now) const;
    // A frame starts at `now`.
    void start(uint64_t now);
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
    // One frame: the events, the update, the drawing (not in a fast run) and, in a window, the wait for
    // the frame's time. False, without running it, once the window closed or the game asked to quit.
    bool frame();
    // Called after every frame with what it cost.
    void setFrameObserver(std::function<void(const FrameTimes&)> fn) { onFrame_ = std::move(fn); }
    // Called when the renderer lost its state (device reset); the game re-initialises.
    void setRendererResetHandler(std::function<void()> fn) { onReset_ = std::move(fn); }
    RenderDevice* device() const { return device_.get(); }
    // The GLES device when it is the one drawing, else null.
    GlesRenderDevice* glesDevice() const { return gles_; }
    bool saveScreenshot(const std::string& path);

  private:
    void handleEvents();
    // The application's window notice in the title bar, and the plain title again once it has shown.
    void showNotice();
    Vec2 windowToEngine(int x, int y) const;
    bool openGles();
    bool openSoftware();
    void matchDrawableSize();

    PlatformConfig config_;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr; // the window's ES context (an SDL_GLContext)
    std::unique_ptr<EglOffscreen> egl_;
    std::unique_ptr<RenderDevice> device_;
    GlesRenderDevice* gles_ = nullptr;
    bool swapDue_ = false; // a GL window's frame drawn and not yet shown
    std::function<void()> onReset_;
    std::function<void(const FrameTimes&)> onFrame_;
    bool mouseDown_ = false;
    bool quit_ = false;
    uint64_t noticeUntil_ = 0; // SDL ticks at which the title bar loses its notice; 0: none shown
    bool repaint_ = false;     // the window needs drawing even if the game is paused
    uint64_t lastFrame_ = 0;   // performance counter at the last frame's start (window)
    FrameSchedule schedule_;   // window
};

} // namespace eng
