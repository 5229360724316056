// The game's main activity as the library sees it: the static methods it calls and the instance methods
// of the banner. This test host only records the calls.
package com.trelmox.solvane;

import com.quillmarsh.hosttest.HostLog;

public class Solvane {
    private static final Solvane instance = new Solvane();

    public static Solvane getInstance() {
        HostLog.record("Solvane.getInstance");
        return instance;
    }

    public static Solvane showMore() {
        HostLog.record("Solvane.showMore");
        return instance;
    }

    public static Solvane hideMore() {
        HostLog.record("Solvane.hideMore");
        return instance;
    }

    public static Solvane mainScreenTrue() {
        HostLog.record("Solvane.mainScreenTrue");
        return instance;
    }

    public static Solvane mainScreenFalse() {
        HostLog.record("Solvane.mainScreenFalse");
        return instance;
    }

    public static Solvane getAd() {
        HostLog.record("Solvane.getAd");
        return instance;
    }

    public static void call_multilang(String language) {
        HostLog.record("Solvane.call_multilang", language);
    }

    public void adshow() {
        HostLog.record("Solvane.adshow");
    }

    public void adhide() {
        HostLog.record("Solvane.adhide");
    }
}
