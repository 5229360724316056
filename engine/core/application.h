// The application object the engine drives: launch, going to the background and coming back.
// One per process; the game derives its own.
#pragma once

#include <string>

namespace eng {

class Application {
  public:
    Application();
    virtual ~Application();
    static Application* instance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls applicationDidFinishLaunching once.
    bool run();
    bool hasLaunched() const { return launched_; }

    // Asks the window loop to end (the desktop player's answer to the host's quit).
    static void requestQuit();
    static bool quitRequested();
    // Forgets a quit asked for (a host that keeps the process after its activity ended).
    static void clearQuitRequest();

    // A short notice for the window's title bar (the desktop host's word that a file was saved); a
    // platform with a title bar shows it for a few seconds, one without ignores it. Main thread.
    static void showWindowNotice(const std::string& text);
    // The notice asked for since the last call, emptied by the call ("" when none).
    static std::string takeWindowNotice();

  private:
    bool launched_ = false;
};

} // namespace eng
