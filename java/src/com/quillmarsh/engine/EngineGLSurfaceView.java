// The engine's GL surface view as the library sees it.
package com.quillmarsh.engine;

import com.quillmarsh.hosttest.HostLog;

public class EngineGLSurfaceView {
    public static void multitouchon(String how) {
        HostLog.record("EngineGLSurfaceView.multitouchon", how);
    }

    public static void multitouchoff(String how) {
        HostLog.record("EngineGLSurfaceView.multitouchoff", how);
    }
}
