// An OpenGL ES 2.0 context of its own on an EGL pbuffer, with no display: Mesa's surfaceless platform
// where it exists, else the default display. For headless runs, tests and test hosts that play a GL
// surface. Depends on EGL.
#pragma once

#include <memory>

namespace eng {

class EglOffscreen {
  public:
    // A context with a w x h RGBA pbuffer, current on this thread; null after a log line when EGL
    // gives none.
    static std::unique_ptr<EglOffscreen> create(int w, int h);
    ~EglOffscreen();
    EglOffscreen(const EglOffscreen&) = delete;
    EglOffscreen& operator=(const EglOffscreen&) = delete;

    bool makeCurrent();
    // Drops the context (what a host's lost context is) and makes a new one current on the same
    // pbuffer size; false when it cannot.
    bool recreate();
    void* context() const { return context_; }

  private:
    EglOffscreen() = default;
    bool makeContext();
    void release();

    void* display_ = nullptr;
    void* config_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
};

} // namespace eng
