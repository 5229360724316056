// The notification centre and the message box. Observers may change the observer list from inside
// a callback; the dialog goes through SDL's simple message box on a thread of its own.
#include "notification.h"

#include "log.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace eng {

// ---- Notification centre ----

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter c;
    return c;
}

int NotificationCenter::addObserver(const std::string& name, std::function<void()> fn) {
    int id = nextId_++;
    observers_.push_back({id, name, std::move(fn)});
    return id;
}

void NotificationCenter::removeObserver(int id) {
    std::erase_if(observers_, [id](const Observer& o) { return o.id == id; });
}

void NotificationCenter::post(const std::string& name) {
    if (recording_) posted_.push_back(name);
    // The observers registered now get the notification; one removed by an earlier callback of this
    // post is skipped, one added by it waits for the next post.
    std::vector<int> ids;
    for (const auto& o : observers_)
        if (o.name == name) ids.push_back(o.id);
    for (int id : ids) {
        auto it = std::find_if(observers_.begin(), observers_.end(),
                               [id](const Observer& o) { return o.id == id; });
        if (it == observers_.end()) continue;
        // A copy, because the callback may remove its own observer and so destroy the stored function.
        std::function<void()> fn = it->fn;
        if (fn) fn();
    }
}

// ---- Message box ----

namespace {

struct MessageBoxState {
    std::mutex mutex;
    bool dialogsEnabled = true;
    SDL_Window* window = nullptr;
};

MessageBoxState& boxState() {
    static MessageBoxState* s = new MessageBoxState; // dialog threads may outlive static destructors
    return *s;
}

// A dialog needs a real display: the offscreen and dummy drivers have none, and SDL would otherwise
// fall back to opening one on its own.
bool videoCanShowDialogs() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool windowIsShown(SDL_Window* w) {
    return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN) == 0;
}

} // namespace

void setMessageBoxDialogsEnabled(bool on) {
    auto& s = boxState();
    std::lock_guard lock(s.mutex);
    s.dialogsEnabled = on;
}

void setMessageBoxWindow(void* sdlWindow) {
    auto& s = boxState();
    std::lock_guard lock(s.mutex);
    s.window = static_cast<SDL_Window*>(sdlWindow);
}

void messageBox(const std::string& text, const std::string& title) {
    ENG_LOG("MessageBox: %s: %s", title.c_str(), text.c_str());
    auto& s = boxState();
    {
        std::lock_guard lock(s.mutex);
        if (!s.dialogsEnabled || !videoCanShowDialogs()) return;
        SDL_Window* window = s.window ? s.window : SDL_GL_GetCurrentWindow();
        if (!windowIsShown(window)) return;
    }
    // No parent window: the dialog runs its own event loop and must not wait on the game's thread.
    try {
        std::thread([text, title] {
            if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) !=
                0)
                ENG_WARN("MessageBox: the dialog could not be shown: %s", SDL_GetError());
        }).detach();
    } catch (const std::system_error& e) {
        ENG_WARN("MessageBox: no thread for the dialog: %s", e.what());
    }
}

} // namespace eng
