// The engine's activity as the library sees it.
package com.quillmarsh.engine;

import com.quillmarsh.hosttest.HostLog;

public class EngineActivity {
    public static void showInterstitialAd() {
        HostLog.record("EngineActivity.showInterstitialAd");
    }

    public static void openMoreApps() {
        HostLog.record("EngineActivity.openMoreApps");
    }
}
