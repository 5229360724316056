// Settings writes from the host in bursts: however many arrive between two frames, the next frame sets
// the last value of each key and flushes once; a runaway host meets a bound with one log line.
#include "menus/menu_fixture.h"

#include "bridge/android_jni.h"
#include "core/settings.h"
#include "jni/engine_natives.h"
#include "jni/native_env.h"

#include <thread>

namespace {

class HostSettingsBurst : public menutest::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        frame(); // this thread renders
    }
    static void frame() { Java_com_quillmarsh_engine_EngineRenderer_nativeStep(nullptr, nullptr, 1.0f / 60); }
    static eng::UserDefault& ud() { return eng::UserDefault::instance(); }

    // n writes from a host thread: key "k<i % keys>" gets i, and with bools every twentieth also sets
    // "bk<i % keys>".
    static void burst(int n, int keys, bool bools = true) {
        std::thread host([n, keys, bools] {
            eng::jni::NativeEnv native;
            for (int i = 0; i < n; ++i) {
                const std::string key = "k" + std::to_string(i % keys);
                Java_com_quillmarsh_engine_EngineHelper_nativeSetIntForKey(native.env(), nullptr,
                                                                           native.string(key), i);
                if (bools && i % 20 == 0)
                    Java_com_quillmarsh_engine_EngineHelper_nativeSetBoolForKey(
                        native.env(), nullptr, native.string("b" + key), JNI_TRUE);
                if (i % 256 == 0) native.clear();
            }
        });
        host.join();
    }
};

} // namespace

TEST_F(HostSettingsBurst, TenThousandWritesInOneFrameAreOneFlush) {
    struct Case {
        int writes, keys;
    };
    for (const Case c : {Case{10000, 1}, Case{10000, 500}, Case{10000, 10000}}) {
        SCOPED_TRACE(std::to_string(c.writes) + " writes to " + std::to_string(c.keys) + " keys");
        frame();
        const uint64_t before = ud().flushCount();
        burst(c.writes, c.keys);
        EXPECT_EQ(ud().flushCount(), before) << "nothing is flushed on the host's thread";
        frame();
        EXPECT_EQ(ud().flushCount(), before + 1);
        frame();
        EXPECT_EQ(ud().flushCount(), before + 1) << "nothing new, nothing flushed";
        // The last value of each key, in memory and on disk.
        ud().open(ud().path());
        for (int k : {0, c.keys / 2, c.keys - 1}) {
            const int last = c.writes - c.keys + k;
            EXPECT_EQ(ud().getInt("k" + std::to_string(k), -1), last) << k;
        }
        EXPECT_TRUE(ud().getBool("bk0"));
    }
}

TEST_F(HostSettingsBurst, AHostWritingWhileFramesRunFlushesAtMostOncePerFrame) {
    std::atomic<bool> stop{false};
    std::thread host([&stop] {
        eng::jni::NativeEnv native;
        for (int i = 0; !stop; ++i) {
            Java_com_quillmarsh_engine_EngineHelper_nativeSetIntForKey(native.env(), nullptr,
                                                                       native.string("busy"), i);
            // The advertisement notices write a setting too.
            if (i % 50 == 0) solvane::AndroidJNI::isAdColonyAdAvailable();
            native.clear();
        }
    });
    const uint64_t before = ud().flushCount();
    constexpr int kFrames = 60;
    for (int f = 0; f < kFrames; ++f) frame();
    stop = true;
    host.join();
    EXPECT_LE(ud().flushCount() - before, uint64_t(kFrames));
    EXPECT_GT(ud().flushCount() - before, 0u);
}

TEST_F(HostSettingsBurst, NewKeysPastTheBoundAreDroppedWithOneLine) {
    constexpr int kBound = 16384;
    burst(kBound + 500, kBound + 500, false);
    EXPECT_EQ(log.count("settings keys from the host wait for the next frame"), 1);
    frame();
    EXPECT_EQ(ud().getInt("k0", -1), 0);
    EXPECT_EQ(ud().getInt("k" + std::to_string(kBound - 1), -1), kBound - 1);
    EXPECT_EQ(ud().getInt("k" + std::to_string(kBound), -1), -1) << "dropped";
    // The frame took the waiting keys: new ones are taken again.
    burst(1, 1);
    frame();
    EXPECT_EQ(ud().getInt("k0", -1), 0);
    burst(3, 3);
    frame();
    EXPECT_EQ(ud().getInt("k2", -1), 2);
    EXPECT_EQ(log.count("settings keys from the host wait for the next frame"), 1);
}
