// The test host's GL surface view: a test-only native library (libsolvane_gl_host.so) that makes an
// OpenGL ES 2.0 context current on the renderer thread before nativeInit, as Android's GL surface view
// does, makes a new one as a re-created surface would, and reads back the frame.
package com.quillmarsh.hosttest;

public final class GlSurface {
    private GlSurface() {}

    static void load() {
        System.loadLibrary("solvane_gl_host");
    }

    // An EGL pbuffer context of the surface's size, current on this thread.
    static native boolean makeContextCurrent(int width, int height);

    // The context dropped and a new one made current: a lost, re-created GL context.
    static native boolean recreateContext();

    // The frame as ARGB, rows top first: the host framebuffer, or the library's offscreen screen
    // when no context was made.
    static native int[] readFrame();
}
