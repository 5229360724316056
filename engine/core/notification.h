// The notification centre: named notifications posted to observers on the main thread, and the
// message box (a log line, plus the backend's dialog where there is one).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class NotificationCenter {
  public:
    static NotificationCenter& instance();
    // Returns an id for removeObserver.
    int addObserver(const std::string& name, std::function<void()> fn);
    void removeObserver(int id);
    void post(const std::string& name);
    // The names posted while recording is on, in order (a test's view); off, nothing is kept.
    void setRecording(bool on) {
        recording_ = on;
        if (!on) posted_.clear();
    }
    const std::vector<std::string>& posted() const { return posted_; }
    void clearPosted() { posted_.clear(); }

  private:
    struct Observer {
        int id;
        std::string name;
        std::function<void()> fn;
    };
    std::vector<Observer> observers_;
    std::vector<std::string> posted_;
    bool recording_ = false;
    int nextId_ = 1;
};

// Shows a message: always a log line, then the backend's dialog when one is installed (it must not block).
// A new backend provides a presenter that shows the text under the title and returns at once, called on
// the main thread; none installed is the null backend (the log line alone).
void messageBox(const std::string& text, const std::string& title);
using MessageBoxPresenter = std::function<void(const std::string& text, const std::string& title)>;
void setMessageBoxPresenter(MessageBoxPresenter presenter);

} // namespace eng
