// The test host's GL surface view, as a small JNI library for the JVM test (not part of the game): it
// makes an OpenGL ES 2.0 context current on the calling thread (the renderer thread) before nativeInit,
// makes a new one as a re-created surface would, and reads back what was drawn: the host's framebuffer
// with glReadPixels, or the library's offscreen software screen when no context was made. Depends on
// libsolvane.so (its EGL pbuffer context and its director) and GLESv2.
#include "core/director.h"
#include "core/render.h"
#include "gles/egl_offscreen.h"

#include <GLES2/gl2.h>
#include <jni.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<eng::EglOffscreen> g_surface;
int g_width = 0, g_height = 0;

// ARGB ints, rows top first, as java.awt.image.BufferedImage.setRGB takes them.
jintArray toJava(JNIEnv* env, const std::vector<uint8_t>& rgba, int w, int h, bool bottomFirst) {
    std::vector<jint> argb(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(size_t(bottomFirst ? h - 1 - y : y) * w + x) * 4];
            argb[size_t(y) * w + x] = jint(uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    jintArray out = env->NewIntArray(jsize(argb.size()));
    if (out) env->SetIntArrayRegion(out, 0, jsize(argb.size()), argb.data());
    return out;
}

} // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_quillmarsh_hosttest_GlSurface_makeContextCurrent(JNIEnv*, jclass, jint w,
                                                                                    jint h) {
    g_surface = eng::EglOffscreen::create(w, h);
    g_width = w, g_height = h;
    return g_surface ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_quillmarsh_hosttest_GlSurface_recreateContext(JNIEnv*, jclass) {
    return g_surface && g_surface->recreate() ? JNI_TRUE : JNI_FALSE;
}

// What the surface shows now: the bound framebuffer of the host's context, else the library's screen.
JNIEXPORT jintArray JNICALL Java_com_quillmarsh_hosttest_GlSurface_readFrame(JNIEnv* env, jclass) {
    if (g_surface) {
        std::vector<uint8_t> rgba(size_t(g_width) * size_t(g_height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadPixels(0, 0, g_width, g_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return toJava(env, rgba, g_width, g_height, true);
    }
    eng::RenderDevice* device = eng::Director::instance().renderDevice();
    if (!device) return nullptr;
    eng::Image screen = device->readScreen();
    return toJava(env, screen.rgba, screen.width, screen.height, false);
}

} // extern "C"
