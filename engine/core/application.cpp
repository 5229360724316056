// The application object: one shared instance, launched once.
#include "application.h"

#include "log.h"

#include <atomic>
#include <utility>

namespace eng {
namespace {
// Keeps process-wide state behind the static calls: the current application, a quit flag that is
// atomic so threads can share it, and one pending notice that a newer text overwrites.
Application* g_app = nullptr;
std::atomic<bool> g_quit{false};
std::string g_notice;
} // namespace

void Application::showWindowNotice(const std::string& text) {
    g_notice = text;
}

std::string Application::takeWindowNotice() {
    return std::exchange(g_notice, {});
}

void Application::requestQuit() {
    g_quit = true;
}
void Application::clearQuitRequest() {
    g_quit = false;
}

bool Application::quitRequested() {
    return g_quit;
}

Application::Application() {
    if (g_app) ENG_WARN("a second application object replaces the first");
    g_app = this;
}

Application::~Application() {
    // An object already replaced by a newer one leaves the pointer to its successor alone.
    if (g_app == this) g_app = nullptr;
}

Application* Application::instance() {
    return g_app;
}

bool Application::run() {
    if (launched_) return true;
    // Set before the call, so a nested run() during launch returns true instead of launching
    // again.
    launched_ = true;
    return applicationDidFinishLaunching();
}

} // namespace eng
