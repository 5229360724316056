// The engine's helper: the device language the library asks for, and the natives a host or a test uses
// to share the library's settings (as Android's shared preferences would) and to read its audio state.
package com.quillmarsh.engine;

import com.quillmarsh.hosttest.HostLog;

import java.util.Locale;

public final class EngineHelper {
    private EngineHelper() {}

    // The device's two-letter language code; a test sets it with -Dsolvane.language=CODE.
    public static String getCurrentLanguage() {
        HostLog.record("EngineHelper.getCurrentLanguage");
        return System.getProperty("solvane.language", Locale.getDefault().getLanguage());
    }

    // Writes one of the shared settings keys and flushes it; applied at the start of the next frame when
    // called off the render thread, at once on it.
    public static native void nativeSetBoolForKey(String key, boolean value);

    public static native void nativeSetIntForKey(String key, int value);

    // Starts (true) or stops and drops (false) the audio engine's record of events; a shipped game keeps
    // none. Callable before nativeInit.
    public static native void nativeRecordAudio(boolean on);

    // On the render thread only (null elsewhere): "volumes music M effects E playing 0|1", then one line
    // per audio event recorded since nativeRecordAudio(true), "<Kind>[ file][ loop] music M effects E".
    public static native String nativeAudioState();
}
