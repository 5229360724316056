// One scenario of the JVM test, run in a JVM of its own: it loads libsolvane.so, drives it through the
// host contract only (EngineRenderer, AndroidJNI, EngineHelper) and prints what a host can see:
//   MARK <text>   a step of the scenario, in order with the library's own log lines
//   STATE <name> <first line of the audio state>
//   HOST <call>   every call the library made into the host, in order
//   AUDIO <line>  the audio state at the end (volumes, then every audio event)
// JniTest starts these JVMs and checks their output.
package com.quillmarsh.hosttest;

import com.quillmarsh.engine.EngineHelper;
import com.quillmarsh.engine.EngineRenderer;
import com.quillmarsh.solvane.AndroidJNI;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

public final class JniScenario {
    static final int WIDTH = 768, HEIGHT = 1024;
    static final float FRAME = 1.0f / 60;

    private JniScenario() {}

    public static void main(String[] args) throws Exception {
        if (args.length != 1) throw new IllegalArgumentException("usage: JniScenario NAME");
        System.loadLibrary("solvane");
        // The spa frames: on a GL surface whose context the renderer thread made current, and offscreen.
        final boolean glSurface = args[0].equals("host-surface-spa");
        if (glSurface || args[0].equals("offscreen-spa")) GlSurface.load();
        if (glSurface && !GlSurface.makeContextCurrent(WIDTH, HEIGHT))
            throw new IllegalStateException("no EGL context for the GL surface");
        EngineHelper.nativeRecordAudio(true);
        EngineRenderer.nativeInit(WIDTH, HEIGHT);
        switch (args[0]) {
            case "start" -> step(3.0f);
            case "choose-french" -> chooseFrench();
            case "scale-bottom" -> scale(true);
            case "scale-top" -> scale(false);
            case "gl-recreate" -> glRecreate();
            case "pause-resume" -> pauseResume();
            case "muted-pause-resume" -> mutedPauseResume();
            case "back-key" -> backKey();
            case "touch" -> touch();
            case "garbage" -> garbage();
            case "choose-style" -> chooseStyle();
            case "popup-french" -> popupFrench();
            case "share" -> share();
            case "host-surface-spa" -> spaFrames(true);
            case "offscreen-spa" -> spaFrames(false);
            default -> throw new IllegalArgumentException("no scenario " + args[0]);
        }
        dump();
    }

    // ---- Scenarios ----

    // The player's choice written by the Java side, as the language popup's host would share it.
    static void chooseFrench() throws InterruptedException {
        step(0.5f);
        onOtherThread(() -> {
            EngineHelper.nativeSetBoolForKey("IsLocalAppLanguage", true);
            EngineHelper.nativeSetIntForKey("MyMultiLanguageID", 1);
        });
        step(FRAME);
    }

    static void scale(boolean bannerAtBottom) throws InterruptedException {
        step(0.5f);
        if (bannerAtBottom) EngineHelper.nativeSetBoolForKey("Ad_Gravity_Bottom", true);
        mark("first ScaleMyView");
        onOtherThread(() -> AndroidJNI.ScaleMyView("90"));
        step(1.0f);
        mark("second ScaleMyView");
        onOtherThread(() -> AndroidJNI.ScaleMyView("90"));
        step(1.0f);
    }

    static void glRecreate() {
        step(1.0f);
        mark("second nativeInit");
        EngineRenderer.nativeInit(WIDTH, HEIGHT);
        // A few frames of real time, as a GL surface view renders them.
        for (int i = 0; i < 10; ++i) EngineRenderer.nativeRender();
        step(1.0f);
    }

    static void pauseResume() {
        step(1.0f);
        pauseASecond();
    }

    // The host goes to the background for a second and comes back.
    static void pauseASecond() {
        EngineRenderer.nativeOnPause();
        state("paused");
        step(1.0f);
        EngineRenderer.nativeOnResume();
        step(FRAME);
        state("resumed");
    }

    // The sound switched off on the title's settings panel first: its settings button rests at design
    // (150, 290), the sound button slides out one button width and a 15-unit gap to its right.
    static void mutedPauseResume() throws IOException {
        step(2.5f);
        int buttonWidth = ImageIO.read(new File(System.getenv("SOLVANE_ASSETS"), "setting-button.png")).getWidth();
        float y = HEIGHT - 290;
        tap(150, y);
        step(1.2f);
        tap(150 + buttonWidth + 15, y);
        step(0.2f);
        state("muted");
        pauseASecond();
    }

    // On the title the first back key asks for a second one, which (within 2 s) goes to the host.
    static void backKey() {
        step(2.0f);
        mark("back key taken " + EngineRenderer.nativeKeyDown(4));
        step(0.5f);
        mark("second back key taken " + EngineRenderer.nativeKeyDown(4));
        step(FRAME);
        mark("volume key taken " + EngineRenderer.nativeKeyDown(24));
        step(FRAME);
    }

    // A tap on the resting title (design (400, 760), which is view pixel (400, 264) on 768 x 1024).
    static void touch() {
        step(2.5f);
        EngineRenderer.nativeTouchesBegin(0, 400, 264);
        step(FRAME);
        EngineRenderer.nativeTouchesMove(new int[] {0}, new float[] {401}, new float[] {265});
        step(FRAME);
        EngineRenderer.nativeTouchesEnd(0, 401, 265);
        step(0.2f);
        EngineRenderer.nativeTouchesBegin(1, 10, 10);
        EngineRenderer.nativeTouchesCancel(new int[] {1}, new float[] {10}, new float[] {10});
        step(FRAME);
    }

    // What a careless host may send: null strings, text that is no number, arrays of unequal length.
    static void garbage() throws InterruptedException {
        step(0.5f);
        onOtherThread(() -> {
            AndroidJNI.ScaleMyView(null);
            AndroidJNI.ScaleMyView("abc");
            EngineHelper.nativeSetBoolForKey(null, true);
            EngineRenderer.nativeTouchesMove(null, null, null);
            EngineRenderer.nativeTouchesCancel(new int[] {1, 2}, new float[] {1}, new float[] {});
            AndroidJNI.saveShareCallback();
            AndroidJNI.isAdColonyAdAvailable();
            AndroidJNI.AdColonyVideoShown();
        });
        EngineRenderer.nativeTouchesMove(new int[] {}, new float[] {}, new float[] {});
        step(0.6f);
    }

    // Title, play button, selection, style 2. Places are design points, which are view pixels on a
    // 768 x 1024 surface with y turned downward.
    static void chooseStyle() {
        step(2.5f);
        mark("play button");
        tap(340, HEIGHT - 425);
        step(2.8f);
        mark("style 2");
        tap(583, HEIGHT - 777);
        step(4.0f);
    }

    // The title's language button, then French in the popup (portrait place (380, 740)).
    static void popupFrench() {
        step(2.5f);
        tap(268, HEIGHT - 204);
        step(0.5f);
        mark("French");
        tap(380, HEIGHT - 740);
        step(1.5f);
    }

    // The settings button, then the share button two button widths and gaps to its right.
    static void share() throws IOException {
        step(2.5f);
        int buttonWidth = ImageIO.read(new File(System.getenv("SOLVANE_ASSETS"), "setting-button.png")).getWidth();
        float y = HEIGHT - 290;
        tap(150, y);
        step(1.2f);
        mark("share");
        tap(150 + 2 * (buttonWidth + 15), y);
        step(0.6f);
    }

    // Title, selection, style 2, the spa at rest; its frame written as spa.png in the data directory.
    // On a GL surface the context is then lost and made again, a second nativeInit reloads the library's
    // GL state, and a frame of no time is written as spa-again.png.
    static void spaFrames(boolean glSurface) throws IOException {
        chooseStyle();
        step(1.5f);
        mark("spa frame");
        writeFrame("spa.png");
        if (!glSurface) return;
        if (!GlSurface.recreateContext()) throw new IllegalStateException("no new EGL context");
        mark("second nativeInit on a new context");
        EngineRenderer.nativeInit(WIDTH, HEIGHT);
        EngineRenderer.nativeStep(0);
        writeFrame("spa-again.png");
    }

    static void writeFrame(String name) throws IOException {
        int[] argb = GlSurface.readFrame();
        if (argb == null || argb.length != WIDTH * HEIGHT) throw new IllegalStateException("no frame to read");
        BufferedImage img = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_ARGB);
        img.setRGB(0, 0, WIDTH, HEIGHT, argb, 0, WIDTH);
        ImageIO.write(img, "png", new File(System.getenv("SOLVANE_DATA_DIR"), name));
    }

    // ---- Helpers ----

    static void step(float seconds) {
        for (float left = seconds; left > 1e-6f; left -= FRAME) EngineRenderer.nativeStep(Math.min(FRAME, left));
    }

    // A finger down and up one frame later, in view pixels.
    static void tap(float x, float y) {
        EngineRenderer.nativeTouchesBegin(0, x, y);
        step(FRAME);
        EngineRenderer.nativeTouchesEnd(0, x, y);
        step(FRAME);
    }

    static void onOtherThread(Runnable r) throws InterruptedException {
        Thread t = new Thread(r, "host-callbacks");
        t.start();
        t.join();
    }

    static void mark(String text) {
        System.out.println("MARK " + text);
        System.out.flush();
    }

    static void state(String name) {
        String s = EngineHelper.nativeAudioState();
        System.out.println("STATE " + name + " " + (s == null ? "null" : s.lines().findFirst().orElse("")));
        System.out.flush();
    }

    static void dump() {
        for (String call : HostLog.snapshot()) System.out.println("HOST " + call);
        String audio = EngineHelper.nativeAudioState();
        if (audio != null) audio.lines().forEach(l -> System.out.println("AUDIO " + l));
        System.out.println("END");
        System.out.flush();
    }
}
