// The native entry points a JVM calls first: JNI_OnLoad, and the renderer initialisation
// (com.quillmarsh.engine.EngineRenderer.nativeInit) that starts the game once and afterwards reloads the
// renderer's state when the GL context was re-created. The game draws on the host's GL surface when the
// host made its context current on the calling thread, else on an offscreen software renderer of the
// surface's size. Depends on the JNI support's device choice, the OpenAL audio backend and GameApp.
#include "core/audio.h"
#include "core/director.h"
#include "core/log.h"
#include "core/notification.h"
#include "sdl/sdl_message_box.h"
#include "game_app.h"
#include "main_jni.h"
#include "jni/jni_helper.h"
#include "jni/host_device.h"
#include "openal/openal_backend.h"
#include "sdl/sdl_render_device.h"
#include "sdl/sdl_text.h"

#include <SDL.h>

namespace {

// Both live as long as the process, like the Java side's view and activity.
eng::RenderDevice* g_glView = nullptr;
solvane::GameApp* g_app = nullptr;

void firstStart(int width, int height) {
    if (width <= 0 || height <= 0) {
        ENG_ERROR("nativeInit: a surface of %d x %d cannot be drawn on; waiting for a real one", width,
                  height);
        return;
    }
    // The JVM owns the process's signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!eng::initSdl(true)) return;
    eng::setTextRenderer(&eng::sdlTextRenderer());
    eng::setMessageBoxDialogsEnabled(false);
    g_glView = eng::jni::createHostDevice(width, height).release();
    if (!g_glView) return;
    eng::Director::instance().setFrameSize({float(width), float(height)});
    eng::startAudio();
    g_app = new solvane::GameApp(g_glView);
    g_app->run();
}

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::jni::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_quillmarsh_engine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                            jint height) {
    eng::jni::FrameGate gate("nativeInit");
    if (!gate.admitted()) return;
    eng::jni::markRenderThread();
    if (eng::Director::instance().hasGLView()) {
        eng::jni::resizeHostDevice(g_glView, width, height);
        solvane::reloadRendererState();
    } else if (!g_app)
        firstStart(width, height);
    else
        ENG_ERROR("nativeInit: the game started without a GL view; nothing to reload");
}

} // extern "C"
