// EGL pbuffer contexts without a display.
#include "egl_offscreen.h"

#include "core/log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace eng {
namespace {

// Makes an OpenGL ES 2.0 context that draws into an off-screen pbuffer. create() runs the steps in
// a fixed order, display, config, surface, then context, and stores each handle in the object as
// it is obtained. makeContext() needs the first three in place, which lets recreate() swap the
// context alone and keep the surface. On any failure the half-built object is destroyed, and
// release() frees whatever it had reached.
EGLDisplay openDisplay() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // The query gives null where EGL has no client extensions, so the pointer is tested before the
    // search.
    if (clientExtensions && std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY) return d;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

} // namespace

std::unique_ptr<EglOffscreen> EglOffscreen::create(int w, int h) {
    std::unique_ptr<EglOffscreen> e(new EglOffscreen());
    e->width_ = w, e->height_ = h;
    EGLDisplay display = openDisplay();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        ENG_ERROR("EGL has no display to make a GL context on (error 0x%04x)", unsigned(eglGetError()));
        return nullptr;
    }
    // Stored only once initialisation has succeeded: release() takes a null display to mean there
    // is nothing to undo.
    e->display_ = display;
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // A call that succeeds may still match nothing, hence the test of the count. The colour sizes
    // are minimums, not exact values.
    if (!eglChooseConfig(display, attributes, &config, 1, &found) || found == 0) {
        ENG_ERROR("EGL offers no RGBA pbuffer for OpenGL ES 2.0");
        return nullptr;
    }
    e->config_ = config;
    const EGLint size[] = {EGL_WIDTH, w, EGL_HEIGHT, h, EGL_NONE};
    e->surface_ = eglCreatePbufferSurface(display, config, size);
    if (e->surface_ == EGL_NO_SURFACE) {
        ENG_ERROR("EGL cannot make a %dx%d pbuffer (error 0x%04x)", w, h, unsigned(eglGetError()));
        return nullptr;
    }
    if (!e->makeContext()) return nullptr;
    return e;
}

bool EglOffscreen::makeContext() {
    // The bound API is per-thread state that decides which kind of context eglCreateContext makes,
    // so it is set before each creation.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, version);
    if (context_ == EGL_NO_CONTEXT) {
        ENG_ERROR("EGL cannot make an OpenGL ES 2.0 context (error 0x%04x)", unsigned(eglGetError()));
        context_ = nullptr;
        return false;
    }
    return makeCurrent();
}

bool EglOffscreen::makeCurrent() {
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) {
        ENG_ERROR("EGL cannot make its context current (error 0x%04x)", unsigned(eglGetError()));
        return false;
    }
    return true;
}

bool EglOffscreen::recreate() {
    // Unbound first, because EGL puts off destroying a context while it is current on a thread.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    context_ = nullptr;
    return makeContext();
}

// Nulling the handles at the end means a second call destroys nothing twice.
void EglOffscreen::release() {
    if (!display_) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    if (surface_) eglDestroySurface(display_, surface_);
    // The display stays initialised: EGL counts no references, and another offscreen context may use it.
    context_ = surface_ = nullptr;
}

EglOffscreen::~EglOffscreen() {
    release();
}

} // namespace eng
