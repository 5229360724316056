// The desktop platform loop: events, fixed-rate frames, headless runs and screenshots.
#include "sdl_platform.h"

#include "core/application.h"
#include "core/audio.h"
#include "core/director.h"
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

void SdlPlatform::handleEvents(bool& quit) {
    auto& touches = Director::instance().touchDispatcher();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                touches.touchesBegan({{0, windowToEngine(e.button.x, e.button.y)}});
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) touches.touchesMoved({{0, windowToEngine(e.motion.x, e.motion.y)}});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                touches.touchesEnded({{0, windowToEngine(e.button.x, e.button.y)}});
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                  e.key.keysym.sym == SDLK_AC_BACK))
                touches.backKey();
            break;
        case SDL_WINDOWEVENT:
            if (auto* app = Application::instance()) {
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app->applicationDidEnterBackground();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app->applicationWillEnterForeground();
            }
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

int SdlPlatform::run() {
    auto& d = Director::instance();
    if (config_.headless) {
        int frames = config_.frames > 0 ? config_.frames : 180;
        for (int i = 0; i < frames && !Application::quitRequested(); ++i) {
            bool quit = false;
            handleEvents(quit);
            d.mainLoop(1.0f / 60);
        }
        if (!config_.screenshot.empty() && !saveScreenshot(config_.screenshot)) return 1;
        return 0;
    }
    uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t last = SDL_GetPerformanceCounter();
    bool quit = false;
    while (!quit && !Application::quitRequested()) {
        handleEvents(quit);
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = double(now - last) / double(freq);
        double interval = d.animationInterval();
        if (dt < interval) {
            SDL_Delay(uint32_t((interval - dt) * 1000));
            continue;
        }
        last = now;
        // A long stall (a debugger, a dragged window) must not fast-forward the game.
        d.mainLoop(float(std::min(dt, 0.1)));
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
