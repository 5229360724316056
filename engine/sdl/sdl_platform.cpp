// The desktop platform loop: events, fixed-rate frames, headless runs and screenshots.
#include "sdl_platform.h"

#include "core/application.h"
#include "core/audio.h"
#include "core/director.h"
#include "core/input.h"
#include "core/log.h"
#include "core/label.h"
#include "core/notification.h"
#include "sdl_message_box.h"
#include "sdl_text.h"
#include "core/render_texture.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace eng {

uint64_t FrameSchedule::waitAt(uint64_t now) const {
    return due > now ? due - now : 0;
}

void FrameSchedule::start(uint64_t now) {
    // Late by less than an interval, the next frame keeps to the schedule; later (a stall, a first
    // frame), the schedule starts again from this frame.
    due = due != 0 && now < due + interval ? due + interval : now + interval;
}

SdlPlatform::~SdlPlatform() {
    Director::instance().reset();
    // The scenes' labels are gone with the reset; their fonts would otherwise stay open past exit.
    closeAllFonts();
    Director::instance().setRenderDevice(nullptr);
    device_.reset();
    egl_.reset();
    if (glContext_) SDL_GL_DeleteContext(glContext_);
    if (window_) {
        setMessageBoxWindow(nullptr);
        SDL_DestroyWindow(window_);
    }
}

namespace {

// A window flagged for an OpenGL ES 2.0 context; SDL makes it through EGL, so that the GLES device
// recognises the context as the one it made its names in.
SDL_Window* createGlWindow(const PlatformConfig& config, uint32_t extraFlags) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    return SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            config.width, config.height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL | extraFlags);
}

// The renderer string of the GL driver a window's ES context gets; empty when there is none.
std::string probeGlDriver(const PlatformConfig& config) {
    SDL_Window* probe = createGlWindow(config, SDL_WINDOW_HIDDEN);
    if (!probe) return "";
    std::string renderer;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        renderer = GlesRenderDevice::currentRenderer();
        SDL_GL_MakeCurrent(probe, nullptr);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return renderer;
}

// Whether the system shows a device node through which a GL driver reaches a GPU (a DRM render node or
// card, NVIDIA's own, WSL's GPU). EGL on this desktop renders on the machine itself, so without one of
// them every GL driver is a software rasteriser: the probe, which loads that driver (some 130 ms for
// llvmpipe), would only confirm it. Elsewhere the probe decides.
bool hasGpuDeviceNode() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    for (const char* node : {"/dev/nvidiactl", "/dev/nvidia0", "/dev/dxg"})
        if (std::filesystem::exists(node, ec)) return true;
    return false;
#else
    return true;
#endif
}

} // namespace

bool SdlPlatform::open(const PlatformConfig& config) {
    config_ = config;
    if (!initSdl(config.headless)) return false;
    setTextRenderer(&sdlTextRenderer());
    Renderer choice = config.renderer;
    if (choice == Renderer::Automatic && config.headless) {
        choice = Renderer::Software;
        ENG_LOG("renderer: software (headless; --renderer gles draws through EGL)");
    } else if (choice == Renderer::Automatic && !hasGpuDeviceNode()) {
        choice = Renderer::Software;
        ENG_LOG("renderer: software (no GPU device node: any GL driver here is a software rasteriser)");
    } else if (choice == Renderer::Automatic) {
        const std::string driver = probeGlDriver(config);
        if (driver.empty()) {
            choice = Renderer::Software;
            ENG_LOG("renderer: software (no OpenGL ES 2.0 context for a window)");
        } else if (isSoftwareRasteriser(driver)) {
            choice = Renderer::Software;
            ENG_LOG("renderer: software (the GL driver, %s, is a software rasteriser)", driver.c_str());
        } else {
            choice = Renderer::Gles;
            ENG_LOG("renderer: gles (the GL driver, %s, is a GPU's)", driver.c_str());
        }
    } else {
        ENG_LOG("renderer: %s (asked for)", choice == Renderer::Gles ? "gles" : "software");
    }
    if (!(choice == Renderer::Gles ? openGles() : openSoftware())) return false;
    if (config.headless) setMessageBoxDialogsEnabled(false);
    if (window_) setMessageBoxWindow(window_);
    // A fast run draws only its screenshots: the pictures wait until one shows them. Otherwise they
    // are decoded on worker threads while the frame that built their scene goes on.
    const DecodeTiming timing =
        config.headless && config.fast ? DecodeTiming::OnFirstUse : DecodeTiming::Ahead;
    if (gles_) {
        gles_->setDecodeTiming(timing);
    } else {
        auto* sdl = static_cast<SdlRenderDevice*>(device_.get());
        sdl->setDecodeOnFirstUse(timing == DecodeTiming::OnFirstUse);
        sdl->setDecodeAhead(timing == DecodeTiming::Ahead);
    }
    AudioEngine::instance().init();
    auto& d = Director::instance();
    d.setFrameSize({float(config.width), float(config.height)});
    d.setRenderDevice(device_.get());
    return true;
}

bool SdlPlatform::openSoftware() {
    if (config_.headless) {
        device_ = SdlRenderDevice::createHeadless(config_.width, config_.height);
        return device_ != nullptr;
    }
    // SDL's software renderer would otherwise present its frames through the GL driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config_.width, config_.height, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        ENG_ERROR("no window: %s", SDL_GetError());
        return false;
    }
    device_ = SdlRenderDevice::createForWindow(window_, true);
    return device_ != nullptr;
}

bool SdlPlatform::openGles() {
    std::unique_ptr<GlesRenderDevice> gles;
    if (config_.headless) {
        egl_ = EglOffscreen::create(config_.width, config_.height);
        if (!egl_) return false;
        gles = GlesRenderDevice::create(config_.width, config_.height);
    } else {
        window_ = createGlWindow(config_, 0);
        if (!window_) {
            ENG_ERROR("no window with an OpenGL ES context: %s", SDL_GetError());
            return false;
        }
        glContext_ = SDL_GL_CreateContext(window_);
        if (!glContext_) {
            ENG_ERROR("no OpenGL ES 2.0 context for the window: %s", SDL_GetError());
            return false;
        }
        // The frame loop keeps the pace itself.
        SDL_GL_SetSwapInterval(0);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        gles = GlesRenderDevice::create(w, h);
    }
    if (!gles) return false;
    gles_ = gles.get();
    device_ = std::move(gles);
    return true;
}

// A resized window's drawable is the GLES device's screen.
void SdlPlatform::matchDrawableSize() {
    if (!gles_ || !window_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    gles_->setOutputSize(w, h);
}

Vec2 SdlPlatform::windowToEngine(int x, int y) const {
    // Window coordinates can differ from renderer pixels on high-density screens.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    Size out = device_->outputSize();
    return Director::instance().convertToGL({x * out.width / float(ww), y * out.height / float(wh)});
}

void SdlPlatform::handleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                deliverInput({InputEvent::Began, 0, windowToEngine(e.button.x, e.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) deliverInput({InputEvent::Moved, 0, windowToEngine(e.motion.x, e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                deliverInput({InputEvent::Ended, 0, windowToEngine(e.button.x, e.button.y)});
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                  e.key.keysym.sym == SDLK_AC_BACK))
                deliverInput({InputEvent::Back, 0, {}});
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) deliverInput({InputEvent::Pause, 0, {}});
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) deliverInput({InputEvent::Resume, 0, {}});
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) matchDrawableSize();
            // A paused game draws no frames; what the window system asks to see again is drawn anyway.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                repaint_ = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            device_->reloadState();
            if (onReset_) onReset_();
            break;
        default:
            break;
        }
    }
}

bool SdlPlatform::frame() {
    // The GL window shows the last frame drawn now, not at its present: until here its pixels can be
    // read back (screenshots, shots), which a swap would leave undefined.
    if (swapDue_) SDL_GL_SwapWindow(window_);
    swapDue_ = false;
    if (quit_ || Application::quitRequested()) return false;
    auto& d = Director::instance();
    const double freq = double(SDL_GetPerformanceFrequency());
    float dt = float(d.animationInterval());
    // A paced headless run waits as a window does, with the same frames: what a window costs beyond
    // drawing after a sleep shows against it.
    const bool waits = !config_.headless || config_.paced;
    if (waits) {
        // The frame's time is waited for in one sleep. Whole milliseconds of SDL_Delay and then empty
        // sleeps and event polls for the rest of the millisecond cost a window some 7 % of its CPU;
        // events that come meanwhile wait for the frame, as they would wait for its drawing.
        schedule_.interval = uint64_t(d.animationInterval() * freq);
        if (const uint64_t wait = schedule_.waitAt(SDL_GetPerformanceCounter()))
            std::this_thread::sleep_for(std::chrono::duration<double>(double(wait) / freq));
    }
    handleEvents();
    if (waits) {
        if (quit_) return false;
        const uint64_t now = SDL_GetPerformanceCounter();
        // A long stall (a debugger, a dragged window) must not fast-forward the game.
        if (!config_.headless && !config_.fixedStep && lastFrame_ != 0)
            dt = float(std::min(double(now - lastFrame_) / freq, 0.1));
        lastFrame_ = now;
        schedule_.start(now);
    }
    const uint64_t start = SDL_GetPerformanceCounter();
    d.mainLoop(dt, false);
    showNotice();
    const uint64_t updated = SDL_GetPerformanceCounter();
    // A paused director draws nothing, as on a device, but for a window uncovered or resized meanwhile.
    const bool drawn = !(config_.headless && config_.fast) && (d.isAnimating() || repaint_);
    if (drawn) d.drawScene();
    repaint_ = false;
    swapDue_ = drawn && gles_ && window_;
    const uint64_t end = SDL_GetPerformanceCounter();
    if (onFrame_) {
        onFrame_({double(updated - start) / freq, double(end - updated) / freq, double(end - start) / freq,
                  drawn && gles_ ? device_->drawCallsLastFrame() : -1});
    }
    return true;
}

void SdlPlatform::showNotice() {
    constexpr uint64_t kNoticeMs = 6000;
    if (std::string notice = Application::takeWindowNotice(); !notice.empty()) {
        noticeUntil_ = SDL_GetTicks64() + kNoticeMs;
        if (window_) SDL_SetWindowTitle(window_, (config_.title + " - " + notice).c_str());
    } else if (noticeUntil_ != 0 && SDL_GetTicks64() >= noticeUntil_) {
        noticeUntil_ = 0;
        if (window_) SDL_SetWindowTitle(window_, config_.title.c_str());
    }
}

int SdlPlatform::run() {
    if (config_.headless) {
        int frames = config_.frames > 0 ? config_.frames : 180;
        for (int i = 0; i < frames && frame(); ++i) {
        }
        if (!config_.screenshot.empty() && !saveScreenshot(config_.screenshot)) return 1;
        return 0;
    }
    while (frame()) {
    }
    if (!config_.screenshot.empty()) saveScreenshot(config_.screenshot);
    return 0;
}

bool SdlPlatform::saveScreenshot(const std::string& path) {
    Director::instance().drawScene();
    swapDue_ = gles_ && window_;
    Image img = device_->readScreen();
    if (img.empty() || !writePng(img, path)) {
        ENG_ERROR("screenshot %s not written", path.c_str());
        return false;
    }
    ENG_LOG("screenshot written to %s", path.c_str());
    return true;
}

} // namespace eng
