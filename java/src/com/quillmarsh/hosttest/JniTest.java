// The JVM test of the library's host contract. Each scenario runs JniScenario in a JVM of its own with
// -Xcheck:jni, the library's directory on java.library.path and a fresh data directory (or the one an
// earlier run left, for a restart), then checks what that JVM printed: the library's log lines, the host
// calls, the audio state and the settings file. Any "WARNING" in a JVM's output (the JNI checker's word)
// fails the test.
//
// Arguments: --library-dir DIR --assets DIR --tracking-id ID [--archive ZIP] [--preload LIB] [--jvm "COMMAND"]
// (--preload: the sanitizer runtime a sanitized library needs loaded first; --jvm: the command, words
// split at spaces, that starts each scenario's JVM, e.g. an ARM JVM under qemu for a cross-built
// library; without it, this JVM's own java.)
package com.quillmarsh.hosttest;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import javax.imageio.ImageIO;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import java.util.jar.JarOutputStream;
import java.util.stream.Stream;

public final class JniTest {
    static final long TIMEOUT_SECONDS = 180;
    static final String ANALYTICS_CLASS = "com/quillmarsh/engine/GoogleAnalytics.class";

    final String libraryDir, assets, trackingId, preload, archive;
    final List<String> jvm;
    // "no" where the target's GL cannot be trusted to draw (the cross build for armhf under qemu-arm).
    final boolean glSurface;
    final Path work;
    int passed, failed;

    JniTest(Map<String, String> opts) throws IOException {
        libraryDir = required(opts, "--library-dir");
        assets = required(opts, "--assets");
        trackingId = required(opts, "--tracking-id");
        preload = opts.getOrDefault("--preload", "");
        archive = opts.getOrDefault("--archive", "");
        glSurface = !opts.getOrDefault("--gl-surface", "yes").equals("no");
        jvm = opts.containsKey("--jvm") ? Arrays.asList(opts.get("--jvm").trim().split(" +"))
                                        : List.of(Path.of(System.getProperty("java.home"), "bin", "java").toString());
        work = Files.createTempDirectory("solvane-jni-");
    }

    public static void main(String[] args) throws Exception {
        Map<String, String> opts = new java.util.HashMap<>();
        for (int i = 0; i + 1 < args.length; i += 2) opts.put(args[i], args[i + 1]);
        JniTest t = new JniTest(opts);
        try {
            t.runAll();
        } finally {
            t.removeWork();
        }
        System.out.println(t.passed + " passed, " + t.failed + " failed");
        System.exit(t.failed == 0 ? 0 : 1);
    }

    // ---- Scenarios and their checks ----

    void runAll() throws Exception {
        firstStartOnGermanDevice();
        firstStartOnPortugueseDevice();
        storedChoiceSurvivesRestart();
        scaleWithBannerAtBottom();
        scaleWithBannerAtTop();
        glContextRecreation();
        pauseAndResume();
        pauseAndResumeMuted();
        backKeyGoesToHost();
        tapOnTitle();
        garbageFromJava();
        withoutAnalyticsClass();
        playToAChosenStyle();
        popupChoiceUsedByTheNextStart();
        shareSavesThePicture();
        if (!archive.isEmpty()) playFromTheApk();
        spaDrawnOnTheHostsGlSurface();
    }

    // The assets inside the app's archive, named as an Android host names them (sourceDir!/assets/).
    void playFromTheApk() throws Exception {
        Run r = run("choose-style", "en", freshDir(), classPath(), archive + "!/assets/");
        Check c = new Check("the same play with the assets read from the APK", r);
        c.inOrder("MARK play button", "MARK style 2", "HOST GoogleAnalytics.sendScreen(Solvane_Spa_view)",
                "AUDIO EffectPlay hey i need to have a spa.mp3");
        c.absent("missing");
        c.absent("not found");
        c.absent("asset archive");
        c.done();
    }

    // How far the GL surface's frame may stray from the offscreen software frame, per channel and in
    // share of pixels: the rounding of 8-bit blending and of nearest-texel picks on scaled pictures
    // (the library's own pixel comparison states the same bounds and why).
    static final int BLEND_LEVELS = 3;
    static final double RESAMPLED_SHARE = 0.02;

    void spaDrawnOnTheHostsGlSurface() throws Exception {
        Path glDir = freshDir(), softwareDir = freshDir();
        Run software = run("offscreen-spa", "en", softwareDir, classPath());
        Check s = new Check("the spa drawn offscreen when no GL context is current", software);
        s.count("no GL context is current on the render thread; drawing offscreen with the software device", 1);
        Path softwareFrame = softwareDir.resolve("spa.png");
        if (!glSurface) {
            System.out.println("left out: the spa drawn on the host's GL surface (--gl-surface no)");
            if (!Files.exists(softwareFrame)) s.problems.add("no " + softwareFrame);
            s.done();
            return;
        }
        Run gl = run("host-surface-spa", "en", glDir, classPath());
        Check c = new Check("the spa drawn on the host's GL surface, as the offscreen device draws it", gl);
        c.inOrder("drawing on the host's GL surface", "MARK spa frame", "MARK second nativeInit on a new context",
                "GLES device rebuilt on a new context", "GL context re-created; the running scene is kept");
        c.count("GL error", 0);
        c.hostCount("GoogleAnalytics.sendScreen(Solvane_Spa_view)", 1);
        Path glFrame = glDir.resolve("spa.png"), again = glDir.resolve("spa-again.png");
        for (Path p : List.of(glFrame, again, softwareFrame))
            if (!Files.exists(p)) c.problems.add("no " + p);
        if (c.problems.isEmpty()) {
            var a = ImageIO.read(glFrame.toFile());
            var b = ImageIO.read(softwareFrame.toFile());
            var d = ImageIO.read(again.toFile());
            long beyond = 0, changed = 0;
            java.util.Set<Integer> colours = new java.util.HashSet<>();
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x) {
                    int p = a.getRGB(x, y), q = b.getRGB(x, y);
                    int worst = 0;
                    for (int shift = 0; shift <= 16; shift += 8)
                        worst = Math.max(worst, Math.abs(((p >> shift) & 255) - ((q >> shift) & 255)));
                    if (worst > BLEND_LEVELS) ++beyond;
                    if (d.getRGB(x, y) != p) ++changed;
                    colours.add(p);
                }
            // A drawn spa has thousands of colours; a black or blank surface has one.
            if (colours.size() < 1000) c.problems.add("the GL frame has only " + colours.size() + " colours");
            double share = (double) beyond / (a.getWidth() * a.getHeight());
            if (share > RESAMPLED_SHARE)
                c.problems.add(String.format("%.2f%% of the GL frame's pixels differ from the software frame's",
                        share * 100));
            if (changed != 0) c.problems.add(changed + " pixels changed after the new context");
        }
        c.done();
        s.done();
    }

    void playToAChosenStyle() throws Exception {
        Run r = run("choose-style", "en", freshDir(), classPath());
        Check c = new Check("title, play button, selection, style 2 chosen", r);
        c.hostInOrder("GoogleAnalytics.sendScreen(Solvane_Main_Screen)",
                "GoogleAnalytics.sendScreen(Solvane_Hair_Style_Select_View)", "Solvane.mainScreenFalse",
                "Solvane.call_multilang(10)", "EngineActivity.showInterstitialAd", "Solvane.showMore");
        // The choice leads into the spa.
        c.inOrder("MARK play button", "MARK style 2", "HOST GoogleAnalytics.sendScreen(Solvane_Spa_view)",
                "AUDIO EffectPlay hey i need to have a spa.mp3");
        c.contains("AUDIO EffectPlay Play Button_2.mp3");
        c.contains("AUDIO EffectPlay Partical.mp3");
        c.done();
    }

    void popupChoiceUsedByTheNextStart() throws Exception {
        Path dir = freshDir();
        Run first = run("popup-french", "de", dir, classPath());
        Check c1 = new Check("French chosen in the language popup", first);
        c1.inOrder("MARK French", "LanguageID IsLocalAppLanguage true 1");
        c1.hostInOrder("Solvane.mainScreenFalse", "Solvane.hideMore", "Solvane.call_multilang(1)",
                "GoogleAnalytics.sendScreen(Solvane_Main_Screen)");
        c1.hostCount("GoogleAnalytics.sendScreen(Solvane_Main_Screen)", 2);
        c1.settings("IsLocalAppLanguage\tbool\ttrue", "MyMultiLanguageID\tint\t1");
        c1.done();

        Run second = run("start", "de", dir, classPath());
        Check c2 = new Check("the popup's choice at the next start", second);
        c2.hostCount("EngineHelper.getCurrentLanguage", 0);
        c2.count("LanguageID IsLocalAppLanguage true 1", 1);
        c2.hostInOrder("Solvane.call_multilang(1)", "GoogleAnalytics.sendScreen(Solvane_Main_Screen)",
                "Solvane.call_multilang(1)");
        c2.done();
    }

    void shareSavesThePicture() throws Exception {
        Path dir = freshDir();
        Run r = run("share", "en", dir, classPath());
        Check c = new Check("the share button saves the screen and opens the share sheet", r);
        c.inOrder("MARK share", "Image Captured Successfully");
        c.hostInOrder("Solvane.hideMore", "AndroidJNI.SaveImageAndroidJNI(Image_Save.png)", "Solvane.showMore");
        Path picture = dir.resolve("Image_Save.png");
        if (!Files.exists(picture)) c.problems.add("no " + picture);
        else if (ImageIO.read(picture.toFile()).getWidth() != JniScenario.WIDTH)
            c.problems.add(picture + " is not the width of the surface");
        c.done();
    }

    void firstStartOnGermanDevice() throws Exception {
        Run r = run("start", "de", freshDir(), classPath());
        Check c = new Check("first start on a German device", r);
        c.firstHostCall("GoogleAnalytics.setTrackerWithTrackingId(" + trackingId + ")");
        // Stage 1 (device index 10), then the title's creation with stage 2 (German, 2).
        c.hostInOrder("GoogleAnalytics.setTrackerWithTrackingId(" + trackingId + ")", "EngineHelper.getCurrentLanguage",
                "Solvane.call_multilang(10)", "GoogleAnalytics.sendScreen(Solvane_Main_Screen)",
                "Solvane.mainScreenTrue", "Solvane.showMore", "EngineHelper.getCurrentLanguage",
                "Solvane.mainScreenTrue", "Solvane.call_multilang(2)");
        c.count("LanguageID IsLocalAppLanguage false 2", 1);
        c.hostCount("GoogleAnalytics.sendScreen(Solvane_Main_Screen)", 1);
        // The title's music at 0.2 and its spoken title 0.5 s in.
        c.contains("AUDIO MusicPlay mainscreen.mp3 loop");
        c.contains("AUDIO MusicVolume music 0.2");
        c.contains("AUDIO EffectPlay solvane.mp3");
        c.settings("Scale_Ratio\tfloat\t1", "Ad_Gravity_Bottom\tbool\tfalse");
        c.absent("Failed to find");
        c.done();
    }

    void firstStartOnPortugueseDevice() throws Exception {
        Run r = run("start", "pt", freshDir(), classPath());
        Check c = new Check("first start on a Portuguese device", r);
        c.hostInOrder("Solvane.call_multilang(38)", "GoogleAnalytics.sendScreen(Solvane_Main_Screen)",
                "Solvane.call_multilang(10)");
        c.count("LanguageID IsLocalAppLanguage false 10", 1);
        c.done();
    }

    void storedChoiceSurvivesRestart() throws Exception {
        Path dir = freshDir();
        Run first = run("choose-french", "de", dir, classPath());
        Check c1 = new Check("a choice written by the Java side", first);
        c1.settings("IsLocalAppLanguage\tbool\ttrue", "MyMultiLanguageID\tint\t1");
        c1.done();

        Run second = run("start", "de", dir, classPath());
        Check c2 = new Check("the stored choice after a restart", second);
        c2.hostInOrder("GoogleAnalytics.setTrackerWithTrackingId(" + trackingId + ")", "Solvane.call_multilang(1)",
                "GoogleAnalytics.sendScreen(Solvane_Main_Screen)", "Solvane.call_multilang(1)");
        c2.hostCount("EngineHelper.getCurrentLanguage", 0);
        c2.count("LanguageID IsLocalAppLanguage true 1", 1);
        c2.settings("IsLocalAppLanguage\tbool\ttrue", "MyMultiLanguageID\tint\t1", "Scale_Ratio\tfloat\t1",
                "Ad_Gravity_Bottom\tbool\tfalse");
        c2.done();
    }

    void scaleWithBannerAtBottom() throws Exception {
        Run r = run("scale-bottom", "en", freshDir(), classPath());
        Check c = new Check("ScaleMyView(\"90\") from another thread, banner at the bottom", r);
        c.count("90 View Scale", 2);
        // Target, written value read back; the second call finds the scene at 0.9 and writes nothing.
        c.count("Scale : 0.900000", 3);
        c.inOrder("MARK first ScaleMyView", "Scale : 0.900000", "Scale : 0.900000", "90 View Scale",
                "MARK second ScaleMyView", "Scale : 0.900000", "90 View Scale");
        c.absent("Scale :e");
        c.settings("Scale_Ratio\tfloat\t0.9", "Ad_Gravity_Bottom\tbool\ttrue");
        c.done();
    }

    void scaleWithBannerAtTop() throws Exception {
        Run r = run("scale-top", "en", freshDir(), classPath());
        Check c = new Check("ScaleMyView(\"90\") from another thread, banner at the top", r);
        c.count("Scale :e 89.000000", 2);
        c.count("Scale : 0.900000", 3);
        c.count("90 View Scale", 2);
        c.settings("Scale_Ratio\tfloat\t0.9", "Ad_Gravity_Bottom\tbool\tfalse");
        c.done();
    }

    void glContextRecreation() throws Exception {
        Run r = run("gl-recreate", "en", freshDir(), classPath());
        Check c = new Check("a second nativeInit", r);
        c.inOrder("MARK second nativeInit", "renderer state reloaded", "GL context re-created; the running scene is kept");
        c.count("GL context re-created", 1);
        c.hostCount("GoogleAnalytics.sendScreen(Solvane_Main_Screen)", 1);
        c.count("LanguageID IsLocalAppLanguage", 1);
        c.count("AUDIO MusicPlay mainscreen.mp3", 1);
        c.done();
    }

    void pauseAndResume() throws Exception {
        Run r = run("pause-resume", "en", freshDir(), classPath());
        Check c = new Check("pause and resume with the sound on", r);
        c.contains("STATE paused volumes music 0 effects 0 playing");
        // The title's own volumes (music 0.2, effects 0.5 since its first voice), as before the pause.
        c.contains("STATE resumed volumes music 0.2 effects 0.5 playing");
        c.done();
    }

    void pauseAndResumeMuted() throws Exception {
        Run r = run("muted-pause-resume", "en", freshDir(), classPath());
        Check c = new Check("pause and resume with the sound switched off on the title", r);
        c.contains("STATE muted volumes music 0 ");
        c.contains("STATE paused volumes music 0 effects 0 playing");
        c.contains("STATE resumed volumes music 0 effects 0 playing");
        c.done();
    }

    void backKeyGoesToHost() throws Exception {
        Run r = run("back-key", "en", freshDir(), classPath());
        Check c = new Check("the back key on the title", r);
        c.inOrder("press again to quit", "MARK back key taken true", "Back Key Click in else",
                  "MARK second back key taken true", "MARK volume key taken false");
        c.hostCount("Solvane.getInstance", 1);
        c.done();
    }

    void tapOnTitle() throws Exception {
        Run r = run("touch", "en", freshDir(), classPath());
        Check c = new Check("a tap on the title in view pixels", r);
        // Once 0.5 s after creation and once for the tap.
        c.count("AUDIO EffectPlay solvane.mp3", 2);
        c.done();
    }

    void garbageFromJava() throws Exception {
        Run r = run("garbage", "en", freshDir(), classPath());
        Check c = new Check("null strings, non-numbers and uneven arrays from Java", r);
        c.count("0 View Scale", 2);
        c.contains("Sharing Done");
        c.contains("MessageBox: AdColony ad Available: AdColony ad Available");
        c.contains("MessageBox: AdColony Video Compelte: AdColony Video Compelte");
        c.settings("isAdColonyAdAvailable\tbool\tfalse");
        c.done();
    }

    void withoutAnalyticsClass() throws Exception {
        Run r = run("start", "de", freshDir(), classPathWithout(ANALYTICS_CLASS));
        Check c = new Check("a host without the analytics class", r, true);
        c.contains("D/GoogleAnalyticsJni: Failed to find static method of setTrackerWithTrackingId");
        c.contains("D/GoogleAnalyticsJni: Failed to find static method of sendScreen");
        c.contains("Failed to find class com/quillmarsh/engine/GoogleAnalytics");
        c.hostCount("GoogleAnalytics.sendScreen(Solvane_Main_Screen)", 0);
        c.hostInOrder("Solvane.call_multilang(10)", "Solvane.call_multilang(2)");
        c.done();
    }

    // ---- Running a scenario ----

    record Run(String name, List<String> lines, int exitCode, Path dataDir) {
        List<String> host() {
            return lines.stream().filter(l -> l.startsWith("HOST ")).map(l -> l.substring(5)).toList();
        }
    }

    Run run(String scenario, String language, Path dataDir, String classPath) throws Exception {
        return run(scenario, language, dataDir, classPath, assets);
    }

    Run run(String scenario, String language, Path dataDir, String classPath, String assets) throws Exception {
        List<String> cmd = new ArrayList<>(jvm);
        cmd.addAll(Arrays.asList("-Xcheck:jni", "-Djava.library.path=" + libraryDir, "-Dsolvane.language=" + language,
                "-cp", classPath, JniScenario.class.getName(), scenario));
        ProcessBuilder pb = new ProcessBuilder(cmd).redirectErrorStream(true);
        Map<String, String> env = pb.environment();
        env.put("SOLVANE_ASSETS", assets);
        env.put("SOLVANE_DATA_DIR", dataDir.toString());
        env.put("SDL_VIDEODRIVER", "offscreen");
        env.put("SDL_AUDIODRIVER", "dummy");
        if (!preload.isEmpty()) {
            env.put("LD_PRELOAD", preload);
            // The JVM's own signal handling and its never-freed allocations are not the library's faults.
            env.put("ASAN_OPTIONS", "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:detect_odr_violation=0");
            env.put("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1");
        }
        Process p = pb.start();
        p.getOutputStream().close();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        Thread reader = new Thread(() -> copy(p.getInputStream(), out));
        reader.start();
        if (!p.waitFor(TIMEOUT_SECONDS, TimeUnit.SECONDS)) {
            p.destroyForcibly();
            p.waitFor();
        }
        reader.join();
        List<String> lines = out.toString(StandardCharsets.UTF_8).lines().toList();
        return new Run(scenario, lines, p.isAlive() ? -1 : p.exitValue(), dataDir);
    }

    static void copy(InputStream in, OutputStream out) {
        try (in) {
            in.transferTo(out);
        } catch (IOException e) {
            // The child's output ended; what was read is kept.
        }
    }

    Path freshDir() throws IOException {
        return Files.createTempDirectory(work, "data-");
    }

    static String classPath() {
        return System.getProperty("java.class.path");
    }

    // A copy of this test's jar without one class: a host that lacks it.
    String classPathWithout(String entryName) throws IOException {
        Path jar = work.resolve("without-" + entryName.replace('/', '_') + ".jar");
        try (JarFile in = new JarFile(classPath()); JarOutputStream out = new JarOutputStream(Files.newOutputStream(jar))) {
            for (JarEntry e : java.util.Collections.list(in.entries())) {
                if (e.getName().equals(entryName)) continue;
                out.putNextEntry(new JarEntry(e.getName()));
                try (InputStream data = in.getInputStream(e)) {
                    data.transferTo(out);
                }
                out.closeEntry();
            }
        }
        return jar.toString();
    }

    void removeWork() throws IOException {
        try (Stream<Path> all = Files.walk(work)) {
            for (Path p : all.sorted(Comparator.reverseOrder()).toList()) Files.deleteIfExists(p);
        }
    }

    static String required(Map<String, String> opts, String key) {
        String v = opts.get(key);
        if (v == null) throw new IllegalArgumentException("missing " + key);
        return v;
    }

    // ---- Checks of one run ----

    final class Check {
        final String title;
        final Run run;
        final List<String> problems = new ArrayList<>();

        Check(String title, Run run) {
            this(title, run, false);
        }

        // Every run must end cleanly, print no JNI warning and have missed no host method (unless a missing
        // method is the point of the scenario).
        Check(String title, Run run, boolean missingMethodsExpected) {
            this.title = title;
            this.run = run;
            if (run.exitCode != 0) problems.add("the JVM exited with " + run.exitCode);
            if (!run.lines.contains("END")) problems.add("the scenario did not finish");
            for (String l : run.lines) {
                if (l.contains("WARNING")) problems.add("JVM warning: " + l);
                if (l.contains("runtime error:") || l.contains("AddressSanitizer")) problems.add("sanitizer: " + l);
                if (!missingMethodsExpected && l.contains("Failed to find")) problems.add("missed a host method: " + l);
            }
        }

        void contains(String text) {
            if (run.lines.stream().noneMatch(l -> l.contains(text))) problems.add("no line with \"" + text + "\"");
        }

        void absent(String text) {
            run.lines.stream().filter(l -> l.contains(text)).findFirst()
                    .ifPresent(l -> problems.add("unexpected line: " + l));
        }

        void count(String text, int expected) {
            long n = run.lines.stream().filter(l -> l.contains(text)).count();
            if (n != expected) problems.add(n + " lines with \"" + text + "\", expected " + expected);
        }

        // The texts appear on lines in this order (other lines may come between).
        void inOrder(String... texts) {
            inOrder(run.lines, false, texts);
        }

        void hostInOrder(String... calls) {
            inOrder(run.host(), true, calls);
        }

        void hostCount(String call, int expected) {
            long n = run.host().stream().filter(call::equals).count();
            if (n != expected) problems.add(n + " host calls " + call + ", expected " + expected);
        }

        void firstHostCall(String call) {
            List<String> host = run.host();
            if (host.isEmpty() || !host.get(0).equals(call))
                problems.add("first host call " + (host.isEmpty() ? "none" : host.get(0)) + ", expected " + call);
        }

        void settings(String... records) throws IOException {
            Path file = run.dataDir.resolve("UserDefault.txt");
            if (!Files.exists(file)) {
                problems.add("no settings file " + file);
                return;
            }
            List<String> lines = Files.readAllLines(file, StandardCharsets.UTF_8);
            for (String r : records)
                if (!lines.contains(r)) problems.add("settings file lacks \"" + r.replace('\t', ' ') + "\"");
        }

        private void inOrder(List<String> lines, boolean exact, String... texts) {
            int at = 0;
            for (String t : texts) {
                while (at < lines.size() && !(exact ? lines.get(at).equals(t) : lines.get(at).contains(t))) ++at;
                if (at == lines.size()) {
                    problems.add("\"" + t + "\" missing or out of order in " + String.join(" | ", texts));
                    return;
                }
                ++at;
            }
        }

        void done() {
            if (problems.isEmpty()) {
                ++passed;
                System.out.println("ok   " + title);
                return;
            }
            ++failed;
            System.out.println("FAIL " + title + " (" + run.name + ")");
            for (String p : problems) System.out.println("     " + p);
            System.out.println("     --- output of the JVM ---");
            for (String l : run.lines) System.out.println("     " + l);
        }
    }
}
