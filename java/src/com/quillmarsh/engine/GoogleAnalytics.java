// The analytics class the library reports to; this test host records the hits.
package com.quillmarsh.engine;

import com.quillmarsh.hosttest.HostLog;

public final class GoogleAnalytics {
    private GoogleAnalytics() {}

    public static void setTrackerWithTrackingId(String id) {
        HostLog.record("GoogleAnalytics.setTrackerWithTrackingId", id);
    }

    public static void sendScreen(String name) {
        HostLog.record("GoogleAnalytics.sendScreen", name);
    }

    public static void setTrackUncaughtExceptions(boolean flag) {
        HostLog.record("GoogleAnalytics.setTrackUncaughtExceptions", flag);
    }

    public static void setDispatchInterval(int seconds) {
        HostLog.record("GoogleAnalytics.setDispatchInterval", seconds);
    }

    public static void sendEvent(String category, String action, String label, int value) {
        HostLog.record("GoogleAnalytics.sendEvent", category, action, label, value);
    }

    public static void setCustomDimension(int index, String value) {
        HostLog.record("GoogleAnalytics.setCustomDimension", index, value);
    }
}
