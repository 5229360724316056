// The bridge class: the share call the library makes, and the library's native callbacks, which any
// thread may call (the library applies them on its render thread at the start of the next frame).
package com.quillmarsh.solvane;

import com.quillmarsh.hosttest.HostLog;

public final class AndroidJNI {
    private AndroidJNI() {}

    // fileName is relative to the library's writable directory.
    public static void SaveImageAndroidJNI(String fileName) {
        HostLog.record("AndroidJNI.SaveImageAndroidJNI", fileName);
    }

    // A decimal number n: the running scene is squeezed to leave room for a banner advertisement.
    public static native void ScaleMyView(String number);

    public static native void saveShareCallback();

    public static native void isAdColonyAdAvailable();

    public static native void AdColonyVideoShown();
}
