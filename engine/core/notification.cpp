// The notification centre and the message box. Observers may change the observer list from inside
// a callback; the dialog is the backend's (none headless).
#include "notification.h"

#include "log.h"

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
std::mutex g_presenterMutex;
MessageBoxPresenter g_presenter;
} // namespace

void setMessageBoxPresenter(MessageBoxPresenter presenter) {
    std::lock_guard lock(g_presenterMutex);
    g_presenter = std::move(presenter);
}

void messageBox(const std::string& text, const std::string& title) {
    ENG_LOG("MessageBox: %s: %s", title.c_str(), text.c_str());
    MessageBoxPresenter presenter;
    {
        std::lock_guard lock(g_presenterMutex);
        presenter = g_presenter;
    }
    if (presenter) presenter(text, title);
}

} // namespace eng
