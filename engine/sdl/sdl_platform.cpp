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
#include "core/render_texture.h"

#include <SDL.h>

namespace eng {

SdlPlatform::~SdlPlatform() {
    Director::instance().reset();
    // The scenes' labels are gone with the reset; their fonts would otherwise stay open past exit.
    closeAllFonts();
    Director::instance().setRenderDevice(nullptr);
    device_.reset();
    if (window_) {
        setMessageBoxWindow(nullptr);
        SDL_DestroyWindow(window_);
    }
}

bool SdlPlatform::open(const PlatformConfig& config) {
    config_ = config;
    if (!initSdl(config.headless)) return false;
    if (config.headless) {
        device_ = SdlRenderDevice::createHeadless(config.width, config.height);
        setMessageBoxDialogsEnabled(false);
    } else {
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config.width, config.height, SDL_WINDOW_RESIZABLE);
        if (!window_) {
            ENG_ERROR("no window: %s", SDL_GetError());
            return false;
        }
        device_ = SdlRenderDevice::createForWindow(window_, config.software);
        setMessageBoxWindow(window_);
    }
    if (!device_) return false;
    // A fast run draws only its screenshots: the pictures wait until one shows them. Otherwise they
    // are decoded on worker threads while the frame that built their scene goes on.
    if (config.headless && config.fast)
        device_->setDecodeOnFirstUse(true);
    else
        device_->setDecodeAhead(true);
    AudioEngine::instance().init();
    auto& d = Director::instance();
    d.setFrameSize({float(config.width), float(config.height)});
    d.setRenderDevice(device_.get());
    return true;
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
    if (quit_ || Application::quitRequested()) return false;
    auto& d = Director::instance();
    const double freq = double(SDL_GetPerformanceFrequency());
    float dt = float(d.animationInterval());
    if (!config_.headless) {
        // Wait for the frame's time, still answering the window meanwhile.
        for (;;) {
            handleEvents();
            if (quit_) return false;
            double since = double(SDL_GetPerformanceCounter() - lastFrame_) / freq;
            if (lastFrame_ == 0 || since >= d.animationInterval()) {
                // A long stall (a debugger, a dragged window) must not fast-forward the game.
                if (!config_.fixedStep && lastFrame_ != 0) dt = float(std::min(since, 0.1));
                break;
            }
            SDL_Delay(uint32_t((d.animationInterval() - since) * 1000));
        }
        lastFrame_ = SDL_GetPerformanceCounter();
    } else {
        handleEvents();
    }
    const uint64_t start = SDL_GetPerformanceCounter();
    d.mainLoop(dt, false);
    showNotice();
    const uint64_t updated = SDL_GetPerformanceCounter();
    // A paused director draws nothing, as on a device, but for a window uncovered or resized meanwhile.
    if (!(config_.headless && config_.fast) && (d.isAnimating() || repaint_)) d.drawScene();
    repaint_ = false;
    const uint64_t end = SDL_GetPerformanceCounter();
    if (onFrame_) {
        onFrame_({double(updated - start) / freq, double(end - updated) / freq, double(end - start) / freq});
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
    Image img = device_->readScreen();
    if (img.empty() || !writePng(img, path)) {
        ENG_ERROR("screenshot %s not written", path.c_str());
        return false;
    }
    ENG_LOG("screenshot written to %s", path.c_str());
    return true;
}

} // namespace eng
