// How a host drives the library: the renderer's natives. Frames run on the thread that calls nativeInit,
// nativeRender and nativeStep; the other natives act at once on that thread, or at the start of its next
// frame when called from another. Touches are view pixels, y growing downward.
package com.quillmarsh.engine;

public final class EngineRenderer {
    private EngineRenderer() {}

    // Each time the drawing surface is created: the first call starts the game, a later one reloads the
    // renderer's state after the GL context was re-created and keeps the running scene.
    public static native void nativeInit(int width, int height);

    // One frame of the real time elapsed since the previous frame.
    public static native void nativeRender();

    // One frame of exactly this many seconds.
    public static native void nativeStep(float seconds);

    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    // True for the keys the library takes (4, the back key); the host handles the others.
    public static native boolean nativeKeyDown(int keyCode);

    public static native void nativeOnPause();

    public static native void nativeOnResume();
}
