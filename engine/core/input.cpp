// Input delivery: the watcher first, then the dispatcher (touches, back key) or the application.
#include "input.h"

#include "application.h"
#include "audio.h"
#include "director.h"
#include "log.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {
namespace {

std::function<void(const InputEvent&)>& watcher() {
    static std::function<void(const InputEvent&)> w;
    return w;
}

constexpr std::array<std::string_view, 7> kKindNames = {"began", "moved", "ended", "cancelled",
                                                        "back",  "pause", "resume"};

} // namespace

std::string_view inputKindName(InputEvent::Kind kind) {
    return kKindNames[size_t(kind)];
}

bool inputKindFromName(std::string_view name, InputEvent::Kind& out) {
    for (size_t i = 0; i < kKindNames.size(); ++i) {
        if (kKindNames[i] == name) {
            out = InputEvent::Kind(i);
            return true;
        }
    }
    return false;
}

void setInputWatcher(std::function<void(const InputEvent&)> w) {
    watcher() = std::move(w);
}

void deliverInput(const InputEvent& e) {
    if (watcher()) watcher()(e);
    auto& touches = Director::instance().touchDispatcher();
    switch (e.kind) {
    case InputEvent::Began:
        touches.touchesBegan({{e.id, e.location}});
        break;
    case InputEvent::Moved:
        touches.touchesMoved({{e.id, e.location}});
        break;
    case InputEvent::Ended:
        touches.touchesEnded({{e.id, e.location}});
        break;
    case InputEvent::Cancelled:
        touches.touchesCancelled({{e.id, e.location}});
        break;
    case InputEvent::Back:
        touches.backKey();
        break;
    case InputEvent::Pause:
        AudioEngine::instance().pauseDevice();
        if (auto* app = Application::instance()) app->applicationDidEnterBackground();
        break;
    case InputEvent::Resume:
        AudioEngine::instance().resumeDevice();
        if (auto* app = Application::instance()) app->applicationWillEnterForeground();
        break;
    }
}

bool clampOutsideTouch(int id, Vec2& at, const char* from) {
    if (std::abs(at.x) <= kFarOffView && std::abs(at.y) <= kFarOffView) return false;
    ENG_WARN("touch %d at %g, %g from %s is taken as off the view", id, double(at.x), double(at.y), from);
    at.x = std::isnan(at.x) ? -kFarOffView : std::clamp(at.x, -kFarOffView, kFarOffView);
    at.y = std::isnan(at.y) ? -kFarOffView : std::clamp(at.y, -kFarOffView, kFarOffView);
    return true;
}

} // namespace eng
