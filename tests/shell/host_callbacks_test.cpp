// The Java side's callbacks: the view-scale number squeezes the running title for a banner at the bottom
// or the top, a repeated number changes nothing, and every callback, from whatever thread, acts on the
// main thread at the next frame. What a careless host may send (no number, a null string) never crashes.
#include "menus/menu_fixture.h"
#include "bridge/android_jni.h"
#include "bridge/demo_class.h"
#include "core/settings.h"
#include "menus/main_screen.h"

#include <climits>
#include <thread>

namespace {

using namespace solvane;

// Each test starts with the title scene running, because the squeeze acts on the running scene.
// The test that needs no scene resets the director itself.
class HostCallbacks : public menutest::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        run(Main_Screen::scene());
    }
    // What the Java side does: call from a thread of its own.
    static void fromJavaThread(std::function<void()> fn) { std::thread(std::move(fn)).join(); }
    static eng::UserDefault& settings() { return eng::UserDefault::instance(); }
    // Log lines that are exactly this text.
    int linesEqual(const std::string& text) const {
        // Whole-text equality matters here, since log.count also finds a text inside a longer
        // line.
        return int(std::count_if(log.lines().begin(), log.lines().end(),
                                 [&](const eng::LogLine& l) { return l.text == text; }));
    }
};

TEST_F(HostCallbacks, NinetyWithTheBannerAtTheBottomSqueezesTowardsTheTop) {
    // This setting picks the anchor. True means the banner is at the bottom, so the scene shrinks
    // towards its top edge, anchor (0.5, 1).
    settings().setBool("Ad_Gravity_Bottom", true);
    fromJavaThread([] { AndroidJNI::ScaleMyView("90"); });
    EXPECT_EQ(ScalePixels, 100.0f) << "nothing before the next frame";

    driver().frame();
    // ScalePixels holds the reported number less one, so 90 gives 89, while the scale itself is 90
    // / 100 = 0.9.
    EXPECT_EQ(ScalePixels, 89.0f);
    EXPECT_TRUE(IsScaleWithAnimation);
    EXPECT_EQ(scene()->anchorPoint(), eng::Vec2(0.5f, 1.0f));
    EXPECT_TRUE(log.contains("90 View Scale"));
    EXPECT_FALSE(log.contains("Scale :e"));
    EXPECT_EQ(log.count("Scale : 0.900000"), 2) << "the target, then the stored value read back";
    EXPECT_FLOAT_EQ(settings().getFloat("Scale_Ratio"), 0.9f);
    // Opening the same path again reloads the settings from disk, so a value that was only set in
    // memory would not survive to the next check.
    settings().open(settings().path());
    EXPECT_FLOAT_EQ(settings().getFloat("Scale_Ratio"), 0.9f) << "flushed to storage";

    // Half-way through the 0.5 s squeeze, then done; the top edge stays where it was.
    driver().step(0.25f - 1.0f / 60);
    EXPECT_NEAR(scene()->scaleY(), 0.95f, 0.02f);
    driver().step(0.3f);
    EXPECT_EQ(scene()->scaleY(), 0.9f);
    EXPECT_EQ(scene()->scaleX(), 1.0f);
    eng::Rect box = scene()->boundingBox();
    // 0.9 * 1024 = 921.6. With the top edge held at 1024, the lower 102.4 units are left free for
    // the banner.
    EXPECT_FLOAT_EQ(box.size.height, 0.9f * 1024);
    EXPECT_FLOAT_EQ(box.maxY(), 1024.0f);
}

// The gravity setting is not written, so it reads as false and the banner counts as being at the
// top. The scene keeps its bottom edge at 0 and the free strip is above it. The "Scale :e" line
// belongs to this branch; the test before checks that it is absent there.
TEST_F(HostCallbacks, NinetyWithTheBannerAtTheTopSqueezesTowardsTheBottom) {
    fromJavaThread([] { AndroidJNI::ScaleMyView("90"); });
    driver().frame();
    EXPECT_EQ(ScalePixels, 89.0f);
    EXPECT_EQ(scene()->anchorPoint(), eng::Vec2(0.5f, 0.0f));
    EXPECT_TRUE(log.contains("Scale :e 89.000000"));
    EXPECT_EQ(log.count("Scale : 0.900000"), 2);
    driver().step(0.6f);
    EXPECT_EQ(scene()->scaleY(), 0.9f);
    eng::Rect box = scene()->boundingBox();
    EXPECT_FLOAT_EQ(box.size.height, 0.9f * 1024);
    EXPECT_FLOAT_EQ(box.minY(), 0.0f);
    EXPECT_FLOAT_EQ(settings().getFloat("Scale_Ratio"), 0.9f);
}

TEST_F(HostCallbacks, TheSameNumberTwiceWritesNothingTheSecondTime) {
    AndroidJNI::ScaleMyView("90");
    driver().step(1.0f);
    // A value the second call would overwrite if it wrote.
    settings().setFloat("Scale_Ratio", 0.5f);
    // Cleared so that the count below covers the second call alone. The first call logs the line
    // twice, once for the target and once for the value read back after writing; a repeated number
    // stops after the target.
    log.clear();
    AndroidJNI::ScaleMyView("90");
    driver().step(1.0f);
    EXPECT_EQ(settings().getFloat("Scale_Ratio"), 0.5f);
    EXPECT_EQ(log.count("Scale : 0.900000"), 1) << "only the target line";
    EXPECT_EQ(scene()->scaleY(), 0.9f);
}

// The second number comes 0.2 s into a 0.5 s squeeze. The scene must end at exactly the new target
// with no action left, so the old squeeze may not go on pulling towards 0.9.
TEST_F(HostCallbacks, ANewNumberDuringASqueezeTakesOver) {
    AndroidJNI::ScaleMyView("90");
    driver().step(0.2f);
    AndroidJNI::ScaleMyView("80");
    driver().step(1.0f);
    EXPECT_FLOAT_EQ(scene()->scaleY(), 0.8f);
    EXPECT_EQ(scene()->numberOfRunningActions(), 0);
}

// The scale belongs to the scene that was running when the number came. A scene started afterwards
// is at 1.0, although the ratio has been stored.
TEST_F(HostCallbacks, ASceneCreatedLaterStartsUnsqueezed) {
    AndroidJNI::ScaleMyView("90");
    driver().step(1.0f);
    run(Main_Screen::scene());
    driver().frame();
    EXPECT_EQ(scene()->scaleY(), 1.0f);
}

// Reading stops at the first character that does not fit, so "12abc" is 12 and "0x1A" is 0. Text
// without leading digits and a null pointer give 0, and values too large for an int end at its
// limits.
TEST_F(HostCallbacks, TextThatIsNoNumberReadsAsTheCLibraryReadsIt) {
    struct Case {
        const char* text;
        int n;
    };
    const Case cases[] = {
        {"90", 90},
        {"abc", 0},
        {"", 0},
        {nullptr, 0},
        {" 42", 42},
        {"12abc", 12},
        {"-7", -7},
        {"0x1A", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "null");
        EXPECT_EQ(AndroidJNI::readNumber(c.text), c.n);
    }
    // Through the callback, from another thread, and on the main thread at the next frame: no crash.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "null");
        const char* text = c.text;
        fromJavaThread([text] { AndroidJNI::ScaleMyView(text); });
        // Longer than the 0.5 s squeeze, so the scale checked below is the final one.
        driver().step(0.6f);
        // Widened before subtracting, because INT_MIN - 1 overflows an int, which is undefined
        // behaviour.
        EXPECT_EQ(ScalePixels, float((long long)c.n - 1));
        EXPECT_GE(scene()->scaleY(), 0.0f);
        // The cases include -7 and INT_MAX, which taken as percentages lie far outside the range,
        // so the scale has to be held between 0 and 1.
        EXPECT_LE(scene()->scaleY(), 1.0f) << "never grown past the window";
    }
    // Counted by whole lines because "90 View Scale" also contains "0 View Scale".
    EXPECT_EQ(linesEqual("0 View Scale"), 4) << "abc, empty, null and 0x1A";
}

// With no scene, ScalePixels still takes the new number, but the ratio is not stored and reads as
// its default of 0.
TEST_F(HostCallbacks, WithoutARunningSceneNothingIsScaled) {
    eng::Director::instance().reset();
    AndroidJNI::ScaleMyView("90");
    driver().frame();
    EXPECT_EQ(ScalePixels, 89.0f);
    EXPECT_EQ(settings().getFloat("Scale_Ratio"), 0.0f);
}

TEST_F(HostCallbacks, AdvertisementAndSharingNoticesArriveAtTheNextFrame) {
    std::thread a([] { AndroidJNI::isAdColonyAdAvailable(); });
    std::thread b([] { AndroidJNI::saveShareCallback(); });
    a.join();
    b.join();
    // Both threads have been joined, so the notices have certainly been handed over. Finding
    // nothing changed shows that they wait for the frame and are not merely late.
    EXPECT_FALSE(settings().getBool("isAdColonyAdAvailable"));
    EXPECT_FALSE(log.contains("Sharing Done"));

    driver().frame();
    EXPECT_TRUE(settings().getBool("isAdColonyAdAvailable"));
    EXPECT_TRUE(log.contains("Sharing Done"));
    EXPECT_TRUE(log.contains("MessageBox: AdColony ad Available: AdColony ad Available"));
    settings().open(settings().path());
    EXPECT_TRUE(settings().getBool("isAdColonyAdAvailable")) << "flushed";

    // The counterpart of the first notice: once a video has been shown, the setting goes back to
    // false, and that too is flushed.
    fromJavaThread([] { AndroidJNI::AdColonyVideoShown(); });
    driver().frame();
    EXPECT_FALSE(settings().getBool("isAdColonyAdAvailable"));
    EXPECT_TRUE(log.contains("MessageBox: AdColony Video Compelte: AdColony Video Compelte"));
    settings().open(settings().path());
    EXPECT_FALSE(settings().getBool("isAdColonyAdAvailable"));
}

TEST_F(HostCallbacks, CallbacksFromManyThreadsAllArrive) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([] {
            for (int k = 0; k < 25; ++k) AndroidJNI::saveShareCallback();
        });
    for (auto& t : threads) t.join();
    driver().frame();
    // 8 threads with 25 calls each make 200. One frame has to run them all, with none lost or
    // merged although they are identical.
    EXPECT_EQ(log.count("Sharing Done"), 200);
}

} // namespace
