// The message box's dialog on SDL: a simple message box on a thread of its own, only when a real window
// is shown and dialogs are allowed (never with the offscreen or dummy drivers, never blocking).
#include "sdl_message_box.h"

#include "core/log.h"
#include "core/notification.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace eng {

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

void showSdlMessageBox(const std::string& text, const std::string& title) {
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
