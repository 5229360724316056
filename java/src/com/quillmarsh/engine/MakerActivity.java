// The maker's activity base class as the library sees it.
package com.quillmarsh.engine;

import com.quillmarsh.hosttest.HostLog;

public class MakerActivity extends EngineActivity {
    public static void showAdColonyVideoAd() {
        HostLog.record("MakerActivity.showAdColonyVideoAd");
    }
}
