// Particle systems: definition files written by the test, emission over stepped time, motion of both
// emitter types, the picture sources, the one-batch drawing, self-removal and bad files.
// Drawing goes to a recording device; one test draws into a target of the headless SDL renderer.
#include "core/director.h"
#include "core/files.h"
#include "core/layer.h"
#include "core/log.h"
#include "core/particle_system.h"
#include "core/random.h"
#include "support/headless.h"
#include "support/null_render_device.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <numbers>
#include <optional>

// Counts heap allocations while a test asks for it: update and draw must not allocate once running.
namespace {
// Set true just around the measured loop of the allocation test, so the allocations of the test
// framework and of the set-up stay out of the count. It is atomic because the replaced operators
// can run on any thread.
std::atomic<bool> g_countAllocations{false};
std::atomic<long> g_allocations{0};

void* countedAlloc(std::size_t n) noexcept {
    if (g_countAllocations.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
    // A zero-byte request still has to yield a non-null pointer, and malloc(0) may return null, so
    // at least one byte is asked for.
    return std::malloc(n ? n : 1);
}
// Plain new must not return null, so a failed malloc becomes bad_alloc here. The nothrow forms
// call countedAlloc directly and hand the null on.
void* countedAllocOrThrow(std::size_t n) {
    if (void* p = countedAlloc(n)) return p;
    throw std::bad_alloc();
}
} // namespace

// Every plain form is replaced, so that allocation and release always meet in malloc and free.
void* operator new(std::size_t n) {
    return countedAllocOrThrow(n);
}
void* operator new[](std::size_t n) {
    return countedAllocOrThrow(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return countedAlloc(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return countedAlloc(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The compiler may choose the sized forms, so they are replaced too. The size is dropped because
// free does not need it.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// Called when a constructor throws inside a nothrow new expression. It has to match the nothrow
// new above, which took its memory from malloc.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using eng::BlendMode;
using eng::ParticleSystem;
using eng::RefPtr;
using Particle = ParticleSystem::Particle;
namespace fs = std::filesystem;

// The step used by advance unless a test passes another one. The expected height in the gravity
// case contains this step, so it depends on the value.
constexpr float kFrame = 1.0f / 60;

// --- definition files -----------------------------------------------------------------------

// Key to value element; an empty element removes the key from a base set.
using Keys = std::map<std::string, std::string>;

// %g switches to exponent form for large values, so 1e9 is written as 1e+09. The out-of-range
// tests rely on this to put numbers such as -1e300 into a file, and 64 characters leave ample room
// for it.
std::string real(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<real>%g</real>", v);
    return buf;
}
std::string integer(int v) {
    return "<integer>" + std::to_string(v) + "</integer>";
}
// The text goes in without XML escaping, so it must not contain characters such as < or &.
std::string str(const std::string& s) {
    return "<string>" + s + "</string>";
}

// A white, endless gravity emitter at rest: 10 particles of size 8 living 1 s, so 10 per second.
Keys gravityKeys() {
    // Duration -1 means no end and finish size -1 means the start size is kept, as cases below
    // check. With speed 0 and no gravity, a particle stays where it was born, so any movement
    // comes from the keys a test changes.
    Keys k{{"emitterType", integer(0)},
           {"maxParticles", real(10)},
           {"duration", real(-1)},
           {"particleLifespan", real(1)},
           {"angle", real(90)},
           {"speed", real(0)},
           {"startParticleSize", real(8)},
           {"finishParticleSize", real(-1)},
           {"blendFuncSource", integer(770)},
           {"blendFuncDestination", integer(1)},
           {"textureFileName", str("dot.png")}};
    // Start and finish colours are equal in all four channels, so the colour is constant until a
    // test changes one of them.
    for (const char* c : {"Red", "Green", "Blue", "Alpha"}) {
        k[std::string("startColor") + c] = real(1);
        k[std::string("finishColor") + c] = real(1);
    }
    return k;
}

// At angle 0 a particle sits on the positive x axis, so its x position is the radius itself.
Keys radiusKeys() {
    Keys k = gravityKeys();
    k["emitterType"] = integer(1);
    k["angle"] = real(0);
    return k;
}

// The base is taken by value, so the caller's set is unchanged. A key missing from the base is
// added, and erasing a missing key does nothing.
Keys with(Keys base, const Keys& changes) {
    for (auto& [key, value] : changes) {
        if (value.empty())
            base.erase(key);
        else
            base[key] = value;
    }
    return base;
}

std::string plistText(const Keys& keys) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                    "<plist version=\"1.0\">\n<dict>\n";
    // The values arrive as complete elements from real, integer or str and are inserted as they
    // are.
    for (auto& [key, value] : keys) s += "\t<key>" + key + "</key>\n\t" + value + "\n";
    return s + "</dict>\n</plist>\n";
}

std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// Compresses everything in one deflate call, which works only if the output buffer is large enough
// from the start.
std::vector<uint8_t> gzip(const std::vector<uint8_t>& data) {
    z_stream zs{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own
    // zlib wrapper.
    EXPECT_EQ(deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<uint8_t> out(deflateBound(&zs, uLong(data.size())) + 32);
    // next_in is a non-const pointer by default, but deflate only reads through it, so the cast
    // does not lead to a write.
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = uInt(data.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    // Z_STREAM_END shows that all input was consumed and the trailer written. Any other result
    // would mean a truncated stream.
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    // The buffer was sized for the worst case, so it is cut to the bytes really written. total_out
    // is read before deflateEnd tears the stream down.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Base64 wrapped into short lines, as editors write it.
std::string base64Lines(const std::vector<uint8_t>& data) {
    const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    // Three bytes form a 24-bit number that is cut into four 6-bit characters. A last group of one
    // byte gives two characters and "==", and one of two bytes gives three characters and "=".
    for (size_t i = 0; i < data.size(); i += 3) {
        uint32_t v = uint32_t(data[i]) << 16;
        if (i + 1 < data.size()) v |= uint32_t(data[i + 1]) << 8;
        if (i + 2 < data.size()) v |= data[i + 2];
        s += abc[(v >> 18) & 63];
        s += abc[(v >> 12) & 63];
        s += i + 1 < data.size() ? abc[(v >> 6) & 63] : '=';
        s += i + 2 < data.size() ? abc[v & 63] : '=';
        // The first break comes after 40 characters. The newline and tab bring the length to 42,
        // and the next length that leaves 40 is 122, so later lines hold 80 characters. Breaks
        // fall between groups of four, and a reader has to skip both the newline and the tab.
        if (s.size() % 41 == 40) s += "\n\t";
    }
    return s;
}

// The picture is gzipped first and base64 encoded second, so a loader has to undo the two in the
// opposite order.
std::string embedded(const std::vector<uint8_t>& picture) {
    return str(base64Lines(gzip(picture)));
}

using testsupport::textureBytes;

// --- fixture ----------------------------------------------------------------------------------

class ParticlesTest : public ::testing::Test {
  protected:
    // The directory is shared by every test of the suite, so files written by one test are still
    // there for the next. Tests therefore use distinct names, and dot.png is written once for all.
    static void SetUpTestSuite() {
        dir_ = testsupport::freshDir("particles");
        writeFile("dot.png", bytesOf("DOT-PICTURE"));
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    // The Director and FileUtils are singletons that outlive a test, so each test starts from a
    // reset Director without a render device. A test that needs drawing calls attachRecorder
    // itself.
    void SetUp() override {
        eng::FileUtils::instance().setSearchPaths({dir_});
        eng::Director::instance().reset();
        eng::Director::instance().setRenderDevice(nullptr);
    }
    // The Director may still point at device_, which is destroyed with the fixture right after
    // this, so the pointer is dropped here.
    void TearDown() override {
        eng::Director::instance().reset();
        eng::Director::instance().setRenderDevice(nullptr);
    }

    static void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The name is appended directly, so dir_ has to end with a separator. Binary mode keeps
        // line ends and picture bytes exactly as given.
        std::ofstream f(dir_ + name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Writes the keys to a file of their own and loads it.
    static RefPtr<ParticleSystem> make(const Keys& keys) {
        // The counter runs across all tests, so no definition name is used twice. Faults of a file
        // are logged at its first load only, and a repeated name could hide a line that a later
        // case expects.
        static int n = 0;
        std::string name = "fixture" + std::to_string(++n) + ".plist";
        writeFile(name, bytesOf(plistText(keys)));
        return ParticleSystem::create(name);
    }
    // Calls update directly, without a scene or the frame loop. The time is rounded to whole
    // steps: 0.11 s at 1/60 s is 6.6, so 7 steps run.
    static void advance(ParticleSystem& ps, float seconds, float dt = kFrame) {
        for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) ps.update(dt);
    }
    // Call this before make if the picture should load at creation. Without a device the texture
    // stays null until the first draw.
    void attachRecorder() { eng::Director::instance().setRenderDevice(&device_); }

    static inline std::string dir_;
    testsupport::NullRenderDevice device_{{64, 64}};
};

// How long a particle has lived, in a definition of 1-second lives without variance.
float ageOf(const Particle& p) {
    // timeToLive counts down from 1 to 0, so the result is wrong for any other lifespan.
    return 1 - p.timeToLive;
}

// --- a burst the way the game uses one --------------------------------------------------------

TEST_F(ParticlesTest, BurstRestartedAtAPlaceFliesOutFromThereAndEnds) {
    attachRecorder();
    auto parent = eng::Node::create();
    auto ps = make(with(gravityKeys(), {{"maxParticles", real(20)},
                                        {"particleLifespan", real(0.5)},
                                        {"duration", real(0.1)},
                                        {"speed", real(100)},
                                        {"angleVariance", real(180)}}));
    // Created, stopped at once, scaled and added: nothing shows until the burst is wanted.
    ps->stopSystem();
    // With scale 2 all distances and sizes double on the way to the recorder, which the distance
    // check below has to allow for.
    ps->setScale(2);
    parent->addChild(ps, 100);
    advance(*ps, 1);
    // A stopped system emits nothing however long it is updated, and with no particle alive it
    // counts as finished.
    EXPECT_EQ(ps->totalEmitted(), 0u);
    EXPECT_TRUE(ps->isFinished());

    ps->setPosition(300, 400);
    // The reset makes the stopped system active again and starts its duration from zero.
    ps->resetSystem();
    // Seven frames are about 0.117 s, just past the duration of 0.1 s and well short of the 0.5 s
    // life.
    advance(*ps, 0.11f);
    // 20 particles per 0.5 s for 0.1 s.
    EXPECT_NEAR(double(ps->totalEmitted()), 4, 1);
    // Emission has ended but particles still live, so the system is neither active nor finished.
    EXPECT_FALSE(ps->isActive());
    EXPECT_FALSE(ps->isFinished());

    eng::DrawContext ctx{&device_, {}};
    parent->visit(ctx, {});
    ASSERT_EQ(device_.calls, 1);
    // One quad of four vertices per living particle, all in the single call checked above.
    ASSERT_EQ(device_.vertices.size(), size_t(ps->particleCount()) * 4);
    EXPECT_EQ(device_.blend, BlendMode::Additive);
    EXPECT_EQ(textureBytes(device_.texture), "DOT-PICTURE");
    // Within 0.11 s at 100 units/s plus half a particle, doubled by the scale, of the place.
    for (auto& v : device_.vertices)
        EXPECT_LE(v.pos.distance({300, 400}), 2 * (11 + 4 * std::sqrt(2.0f)) + 0.1f);

    // Longer than the 0.5 s life, so even the particle born last is dead afterwards.
    advance(*ps, 0.6f);
    EXPECT_TRUE(ps->isFinished());
    // The counter is cleared so that it covers just the next visit. A finished system must make no
    // draw call at all, not even an empty one.
    device_.calls = 0;
    parent->visit(ctx, {});
    EXPECT_EQ(device_.calls, 0);
}

// --- emission -----------------------------------------------------------------------------------

TEST_F(ParticlesTest, EmissionFollowsRateAndDuration) {
    // The rate is maxParticles divided by the lifespan, and emission lasts for the shorter of the
    // duration and the run. For the short fast burst that is 100 / 0.5 = 200 per second for 0.1 s,
    // which makes 20.
    struct Case {
        const char* label;
        int maxParticles;
        float life, duration, seconds;
        int emitted;
        bool active, finished;
        // Only the last case overrides the step. Its 0.5 s then pass in a single update, and 10
        // per second up to the end at 0.2 s must give 2 particles, not 5.
        float frame = kFrame;
    };
    const Case cases[] = {
        {"endless, half a lifespan", 10, 1, -1, 0.5f, 5, true, false},
        {"endless, many lifespans: the dead make room", 10, 1, -1, 3, 30, true, false},
        {"endless never finishes", 10, 1, -1, 20, 200, true, false},
        {"duration over: no more emission", 10, 1, 0.2f, 0.6f, 2, false, false},
        {"duration over and the last particle died", 10, 1, 0.2f, 1.5f, 2, false, true},
        {"short fast burst", 100, 0.5f, 0.1f, 0.11f, 20, false, false},
        {"no lifespan emits nothing", 10, 0, -1, 1, 0, true, false},
        {"a long frame across the end emits only up to the end", 10, 1, 0.2f, 0.5f, 2, false, false, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto ps = make(with(gravityKeys(), {{"maxParticles", real(c.maxParticles)},
                                            {"particleLifespan", real(c.life)},
                                            {"duration", real(c.duration)}}));
        advance(*ps, c.seconds, c.frame);
        // One particle of tolerance covers the fraction that is still due when a frame or the
        // duration ends.
        EXPECT_NEAR(double(ps->totalEmitted()), c.emitted, 1);
        EXPECT_LE(ps->particleCount(), c.maxParticles);
        EXPECT_EQ(ps->isActive(), c.active);
        EXPECT_EQ(ps->isFinished(), c.finished);
    }
}

TEST_F(ParticlesTest, LivingParticlesNeverExceedMaxParticles) {
    // Lives up to 1.9 s at 5 per second would need 9 slots.
    auto ps = make(with(gravityKeys(), {{"maxParticles", real(5)}, {"particleLifespanVariance", real(0.9)}}));
    int most = 0;
    // 600 frames are 10 s, many times the longest life, so the system has time to fill all its
    // slots.
    for (int i = 0; i < 600; ++i) {
        ps->update(kFrame);
        most = std::max(most, ps->particleCount());
    }
    // Equality shows two things: the limit was reached during the run, and it was not passed in
    // any frame.
    EXPECT_EQ(most, 5);
}

TEST_F(ParticlesTest, StopLetsParticlesDieOutAndResetStartsOver) {
    auto ps = make(gravityKeys());
    advance(*ps, 0.5f);
    const uint64_t before = ps->totalEmitted();
    ASSERT_GT(ps->particleCount(), 0);

    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    // The youngest particles were born shortly before the stop and are now about 0.3 s old, out of
    // a life of 1 s.
    advance(*ps, 0.3f);
    EXPECT_EQ(ps->totalEmitted(), before);
    EXPECT_GT(ps->particleCount(), 0) << "living particles run to the end of their life";
    // This makes 1.1 s since the stop, longer than the full life, so nothing can be left.
    advance(*ps, 0.8f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isFinished());

    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    EXPECT_FALSE(ps->isFinished());
    // The reset also clears the emission counter, so the later counts start from zero.
    EXPECT_EQ(ps->totalEmitted(), 0u);
    advance(*ps, 0.5f);
    EXPECT_NEAR(double(ps->totalEmitted()), 5, 1);

    // A reset in the middle of a run clears what is alive.
    ps->resetSystem();
    // Checked without an update in between: the particles are gone as soon as the reset returns.
    EXPECT_EQ(ps->particleCount(), 0);

    // A duration set later counts from the reset.
    ps->setDuration(0.3f);
    ps->resetSystem();
    // The run of 0.4 s passes the new duration, so 10 per second for 0.3 s gives about 3
    // particles.
    advance(*ps, 0.4f);
    EXPECT_FALSE(ps->isActive());
    EXPECT_NEAR(double(ps->totalEmitted()), 3, 1);
}

TEST_F(ParticlesTest, TheGameRandomSequenceIsUntouched) {
    auto& r = eng::Random::instance();
    r.seed(42);
    const uint32_t expected[3] = {r.next32(), r.next32(), r.next32()};
    // Seeding again rewinds the generator to the start of the recorded numbers. If the emitter
    // took even one number from it, the comparison at the end would be shifted. The angle variance
    // is there to make the emitter need random numbers.
    r.seed(42);
    auto ps = make(with(gravityKeys(), {{"angleVariance", real(180)}, {"speed", real(50)}}));
    advance(*ps, 1);
    ASSERT_GT(ps->totalEmitted(), 0u);
    for (uint32_t e : expected) EXPECT_EQ(r.next32(), e);
}

// --- motion -------------------------------------------------------------------------------------

TEST_F(ParticlesTest, GravityEmitterMovesParticles) {
    struct Case {
        const char* label;
        Keys changes;
        // A plain function pointer is enough because the lambdas capture nothing. Each gets all
        // living particles and compares every one with its own age, so a single run covers many
        // ages.
        void (*check)(std::span<const Particle>);
    };
    const Case cases[] = {
        {"speed along the angle (90 is up)",
         {{"speed", real(100)}},
         [](std::span<const Particle> ps) {
             for (auto& p : ps) {
                 EXPECT_NEAR(p.pos.x, 0, 1e-3);
                 EXPECT_NEAR(p.pos.y, 100 * ageOf(p), 1e-2);
             }
         }},
        {"gravity pulls down",
         {{"gravityy", real(-100)}},
         [](std::span<const Particle> ps) {
             for (auto& p : ps) {
                 // Velocity first, then position, once per frame.
                 float t = ageOf(p);
                 // After n frames the height is -100 * dt * dt * n(n+1)/2, which equals -50 * (t*t
                 // + t*dt). At t = 0.5 s, after 30 frames, that is -12.92, while the continuous
                 // formula would give -12.5. Moving before changing the velocity would break this
                 // check.
                 EXPECT_NEAR(p.pos.y, -50 * (t * t + t * kFrame), 1e-2);
             }
         }},
        {"radial acceleration pushes away from the emitter",
         {{"angle", real(0)}, {"speed", real(100)}, {"radialAcceleration", real(100)}},
         [](std::span<const Particle> ps) {
             for (auto& p : ps) {
                 // Young particles are skipped because the push is still too small to measure. It
                 // adds about 50 * t * t, which is roughly 6 units at 0.35 s and so clears the
                 // margin of 3.
                 if (ageOf(p) <= 0.35f) continue;
                 EXPECT_GT(p.pos.x, 100 * ageOf(p) + 3);
             }
         }},
        {"negative radial acceleration pulls back",
         {{"angle", real(0)}, {"speed", real(100)}, {"radialAcceleration", real(-100)}},
         [](std::span<const Particle> ps) {
             for (auto& p : ps) {
                 if (ageOf(p) <= 0.35f) continue;
                 // The mirror image of the case above: the acceleration now takes about 50 * t * t
                 // off the distance.
                 EXPECT_LT(p.pos.x, 100 * ageOf(p) - 3);
             }
         }},
        {"tangential acceleration bends counter-clockwise",
         {{"angle", real(0)}, {"speed", real(100)}, {"tangentialAcceleration", real(200)}},
         [](std::span<const Particle> ps) {
             for (auto& p : ps) {
                 // A particle flying along x is pushed towards positive y, by about 100 * t * t.
                 // That is roughly 4 units at 0.2 s, well above the limit of 1.
                 if (ageOf(p) <= 0.2f) continue;
                 EXPECT_GT(p.pos.y, 1);
             }
         }},
        {"source position variance spreads the birthplaces",
         {{"sourcePositionVariancex", real(20)}, {"sourcePositionVariancey", real(5)}},
         [](std::span<const Particle> ps) {
             // The speed is 0, so the current position is still the birthplace. The range of x
             // values shows that the variance is applied, and the limits show that it is not
             // exceeded.
             float lo = 1e9f, hi = -1e9f;
             for (auto& p : ps) {
                 EXPECT_LE(std::abs(p.pos.x), 20);
                 EXPECT_LE(std::abs(p.pos.y), 5);
                 lo = std::min(lo, p.pos.x), hi = std::max(hi, p.pos.x);
             }
             EXPECT_GT(hi - lo, 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto ps = make(with(gravityKeys(), c.changes));
        // Just short of the 1 s life, so no particle has died yet and the ages range from new to
        // nearly 0.95 s.
        advance(*ps, 0.95f);
        // About nine particles are expected. Without this check the loops over the particles would
        // pass on an empty system.
        ASSERT_GE(ps->particleCount(), 8);
        c.check(ps->particles());
    }
}

TEST_F(ParticlesTest, RadiusEmitterCirclesFromMaxToMinRadius) {
    struct Case {
        const char* label;
        Keys changes;
        void (*check)(std::span<const Particle>);
    };
    const Case cases[] = {
        {"closes in from max to min radius; speed and gravity do not apply",
         {{"maxRadius", real(100)}, {"minRadius", real(20)}, {"speed", real(300)}, {"gravityy", real(-500)}},
         [](std::span<const Particle> ps) {
             for (auto& p : ps) {
                 // The radius shrinks evenly over the life of 1 s, for example to 60 at half a
                 // second. Any effect of the speed of 300 or the gravity of -500 would show up as
                 // a deviation.
                 EXPECT_NEAR(p.pos.x, 100 - 80 * ageOf(p), 1e-2);
                 EXPECT_NEAR(p.pos.y, 0, 1e-3);
             }
         }},
        {"turns by rotatePerSecond, counter-clockwise from the angle",
         {{"maxRadius", real(50)},
          {"minRadius", real(50)},
          {"rotatePerSecond", real(90)},
          {"angle", real(30)}},
         [](std::span<const Particle> ps) {
             for (auto& p : ps) {
                 EXPECT_NEAR(p.pos.length(), 50, 1e-2);
                 // The angle reaches at most about 30 + 90 * 0.95 = 115.5 degrees, so atan2 does
                 // not wrap round at 180.
                 EXPECT_NEAR(std::atan2(p.pos.y, p.pos.x) * 180 / std::numbers::pi, 30 + 90 * ageOf(p), 1e-2);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto ps = make(with(radiusKeys(), c.changes));
        EXPECT_EQ(ps->config().mode, ParticleSystem::EmitterMode::Radius);
        advance(*ps, 0.95f);
        ASSERT_GE(ps->particleCount(), 8);
        c.check(ps->particles());
    }
}

TEST_F(ParticlesTest, SizeColourAndSpinChangeOverLife) {
    struct Case {
        const char* label;
        Keys changes;
        // Picks the one property a case is about, so that all cases share the same comparison.
        float (*value)(const Particle&);
        float start, end;
    };
    const Case cases[] = {
        {"size grows to the finish size",
         {{"startParticleSize", real(10)}, {"finishParticleSize", real(30)}},
         [](const Particle& p) { return p.size; },
         10,
         30},
        {"finish size -1 keeps the start size",
         {{"startParticleSize", real(10)}},
         [](const Particle& p) { return p.size; },
         10,
         10},
        {"red fades to the finish colour",
         {{"finishColorRed", real(0)}},
         [](const Particle& p) { return p.color.r; },
         1,
         0},
        {"alpha fades out",
         {{"startColorAlpha", real(0.8)}, {"finishColorAlpha", real(0)}},
         [](const Particle& p) { return p.color.a; },
         0.8f,
         0},
        {"spin turns from start to end",
         {{"rotationStart", real(0)}, {"rotationEnd", real(180)}},
         [](const Particle& p) { return p.spin; },
         0,
         180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto ps = make(with(gravityKeys(), c.changes));
        advance(*ps, 0.95f);
        ASSERT_GE(ps->particleCount(), 8);
        // Every property must change linearly with age. A size going from 10 to 30 is 15 at an age
        // of 0.25 s.
        for (auto& p : ps->particles()) EXPECT_NEAR(c.value(p), c.start + (c.end - c.start) * ageOf(p), 1e-3);
    }
}

TEST_F(ParticlesTest, DestinationFactorOneMeansAdditiveBlending) {
    struct Case {
        // Both are ready plist elements. The empty pair removes the two keys from the definition,
        // and the system must then fall back to Alpha.
        std::string source, destination;
        BlendMode blend;
    };
    const Case cases[] = {
        {integer(770), integer(1), BlendMode::Additive}, // GL_SRC_ALPHA, GL_ONE
        {integer(1), integer(1), BlendMode::Additive},   // GL_ONE, GL_ONE
        {integer(770), integer(771), BlendMode::Alpha},  // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
        {integer(1), integer(771), BlendMode::Alpha},    // premultiplied
        {"", "", BlendMode::Alpha},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source + " " + c.destination);
        auto ps = make(
            with(gravityKeys(), {{"blendFuncSource", c.source}, {"blendFuncDestination", c.destination}}));
        EXPECT_EQ(ps->blendMode(), c.blend);
    }
}

// --- pictures -----------------------------------------------------------------------------------

TEST_F(ParticlesTest, PictureComesFromTheFileElseFromTheEmbeddedCopy) {
    // The device has to be there before make, so that the picture is loaded, and its faults
    // logged, while the capture of the case is running.
    attachRecorder();
    writeFile("file-ok.png", bytesOf("FILE-PICTURE"));
    writeFile("file-broken.png", bytesOf("BAD-PICTURE"));
    // Each case with a broken file has a name of its own, so neither depends on what loading the
    // other left behind.
    writeFile("file-broken-2.png", bytesOf("BAD-PICTURE"));
    const std::string good = embedded(bytesOf("EMBEDDED-PICTURE, long enough to need several base64 lines"));
    struct Case {
        const char* label;
        // An empty fileName or imageData removes that key. An empty log means that nothing may be
        // logged, otherwise it is text that exactly one line must contain.
        std::string fileName, imageData, picture, log;
    };
    const Case cases[] = {
        {"file only", "file-ok.png", "", "FILE-PICTURE", ""},
        {"a path from the author's machine, found by its bare name", "/home/artist/file-ok.png", "",
         "FILE-PICTURE", ""},
        {"both, the file loads", "file-ok.png", good, "FILE-PICTURE", ""},
        {"embedded only, no file name", "", good,
         "EMBEDDED-PICTURE, long enough to need several base64 lines", ""},
        {"embedded, the named file is absent", "absent.png", good,
         "EMBEDDED-PICTURE, long enough to need several base64 lines", ""},
        {"embedded, the named file is broken", "file-broken.png", good,
         "EMBEDDED-PICTURE, long enough to need several base64 lines", "cannot be decoded"},
        {"named file absent, embedded copy not base64", "absent2.png", str("%%%"), "(none)",
         "cannot be loaded"},
        {"the named file is broken, nothing embedded", "file-broken-2.png", "", "(none)",
         "cannot be decoded"},
        {"embedded copy not gzip", "", str(base64Lines(bytesOf("plain bytes"))), "(none)", "not gzip data"},
        {"no picture at all", "", "", "(none)", "names no picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        eng::LogCapture log;
        // The base set names dot.png, so the key has to be erased for the cases without a file
        // name. The image data is passed as a complete element already.
        auto ps = make(with(gravityKeys(), {{"textureFileName", c.fileName.empty() ? "" : str(c.fileName)},
                                            {"textureImageData", c.imageData}}));
        EXPECT_EQ(textureBytes(ps->texture()), c.picture);
        if (c.log.empty())
            EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
        else
            EXPECT_EQ(log.count(c.log), 1);
        // The single line also has to hold when both the file and the embedded copy fail, so
        // trying the second source must not add a report of its own.
        EXPECT_LE(log.lines().size(), 1u) << "one line for one broken picture";
        // Without a picture the particles still draw, as plain squares.
        advance(*ps, 0.5f);
        device_.calls = 0;
        eng::DrawContext ctx{&device_, {}};
        ps->visit(ctx, {});
        EXPECT_EQ(device_.calls, 1);
    }
}

// The fixture starts without a render device, so the definition loads but its picture cannot
// become a texture yet.
TEST_F(ParticlesTest, PictureIsLoadedAtTheFirstDrawWhenCreatedBeforeTheDevice) {
    auto ps = make(gravityKeys());
    EXPECT_EQ(ps->texture(), nullptr);
    attachRecorder();
    advance(*ps, 0.5f);
    eng::DrawContext ctx{&device_, {}};
    // The visit finds a device and a system that still lacks its texture, and has to load it
    // before it submits the batch.
    ps->visit(ctx, {});
    EXPECT_EQ(textureBytes(device_.texture), "DOT-PICTURE");
}

// --- drawing ------------------------------------------------------------------------------------

TEST_F(ParticlesTest, DrawsOneBatchOfSpunColouredQuads) {
    attachRecorder();
    auto ps = make(with(gravityKeys(), {{"startParticleSize", real(10)},
                                        {"rotationStart", real(90)},
                                        {"rotationEnd", real(90)},
                                        {"startColorGreen", real(0)},
                                        {"finishColorGreen", real(0)}}));
    // Opacity must reach the alpha channel alone: 255 * 128 / 255 gives 128, while red and blue
    // stay at 255.
    ps->setOpacity(128);
    advance(*ps, 0.55f);
    const int n = ps->particleCount();
    ASSERT_GE(n, 4);

    // y flipped as on the screen: node y up, pixel y down.
    const eng::Affine toPixels{1, 0, 0, -1, 100, 200};
    eng::DrawContext ctx{&device_, toPixels};
    // draw is called directly with the matrix, which leaves out the node's own transform that
    // visit would apply.
    ps->draw(ctx, toPixels);
    ASSERT_EQ(device_.calls, 1);
    ASSERT_EQ(device_.vertices.size(), size_t(n) * 4);
    // Six indices per quad, as two triangles share its four vertices.
    ASSERT_EQ(device_.indices.size(), size_t(n) * 6);
    for (int i : device_.indices) ASSERT_LT(size_t(i), device_.vertices.size());

    for (int q = 0; q < n; ++q) {
        SCOPED_TRACE(q);
        // Quad q is compared with particle q, so drawing has to keep the order of the particle
        // array.
        const eng::Vec2 centre = toPixels.apply(ps->particles()[size_t(q)].pos);
        for (int k = 0; k < 4; ++k) {
            const eng::Vertex& v = device_.vertices[size_t(q * 4 + k)];
            // The particle size is 10, so each corner lies 5 from the centre on both axes. A turn
            // of 90 degrees maps the square onto itself, so these distances hold for every corner
            // and the direction is checked through uv below.
            EXPECT_NEAR(std::abs(v.pos.x - centre.x), 5, 1e-3);
            EXPECT_NEAR(std::abs(v.pos.y - centre.y), 5, 1e-3);
            EXPECT_EQ(v.color, (eng::Color4B{255, 0, 255, 128})) << "opacity scales alpha";
            // A quarter turn clockwise on screen takes the picture's top-left corner to the top right.
            if (v.uv.x == 0 && v.uv.y == 0) {
                // Pixel y grows downwards, so a smaller y means higher on the screen.
                EXPECT_GT(v.pos.x, centre.x);
                EXPECT_LT(v.pos.y, centre.y);
            }
        }
    }
}

TEST_F(ParticlesTest, UpdateAndDrawDoNotAllocateOnceRunning) {
    attachRecorder();
    auto ps = make(with(gravityKeys(), {{"maxParticles", real(200)},
                                        {"particleLifespan", real(0.5)},
                                        {"particleLifespanVariance", real(0.25)},
                                        {"speed", real(80)},
                                        {"angleVariance", real(180)}}));
    eng::DrawContext ctx{&device_, {}};
    // One second is longer than the longest life of 0.75 s. Together with the draw below it lets
    // buffers grow and first-time work finish before the counting begins.
    advance(*ps, 1);
    ps->draw(ctx, {});
    g_allocations = 0;
    // Switched on after the counter is cleared, and switched off again before the checks, because
    // the test macros may allocate themselves.
    g_countAllocations = true;
    for (int i = 0; i < 120; ++i) {
        ps->update(kFrame);
        ps->draw(ctx, {});
    }
    g_countAllocations = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // Shows that the measured loop had real work. At 400 per second and a mean life of 0.5 s about
    // 200 particles are alive.
    EXPECT_GT(ps->particleCount(), 100);
}

// --- self-removal ---------------------------------------------------------------------------------

TEST_F(ParticlesTest, FinishedBurstRemovesItselfWhenAsked) {
    for (bool autoRemove : {false, true}) {
        SCOPED_TRACE(autoRemove);
        auto parent = eng::Node::create();
        auto ps = make(with(gravityKeys(), {{"duration", real(0.2)}}));
        ps->setAutoRemoveOnFinish(autoRemove);
        parent->addChild(ps);
        // Emission ended at 0.2 s, and a particle born near that time lives until about 1.2 s, so
        // at 1.0 s the system must still be in place even with automatic removal.
        advance(*ps, 1.0f);
        EXPECT_EQ(parent->children().size(), 1u) << "particles are still alive";
        // The system takes itself out of the parent during one of these updates and is then
        // updated further. The reference held by the test keeps it alive through that and for the
        // checks below.
        advance(*ps, 0.5f);
        EXPECT_TRUE(ps->isFinished());
        EXPECT_EQ(parent->children().size(), autoRemove ? 0u : 1u);
    }
}

TEST_F(ParticlesTest, BurstsInARunningSceneAreDrivenByTheFrameLoopAndLeaveIt) {
    auto& d = eng::Director::instance();
    auto scene = eng::Scene::create();
    d.runWithScene(scene);
    // One frame runs before the bursts are added, so they join a scene that is already running.
    d.mainLoop(kFrame, false);
    // The local reference ends with each pass, which leaves the bursts to the scene. All three
    // have the same timing, so the child list has to cope with several removals at about the same
    // time.
    for (int i = 0; i < 3; ++i) {
        auto ps = make(with(gravityKeys(), {{"duration", real(0.1)}, {"particleLifespan", real(0.3)}}));
        ps->setAutoRemoveOnFinish(true);
        scene->addChild(ps);
    }
    // Ten frames are 0.17 s: emission has ended at 0.1 s, but particles with a life of 0.3 s are
    // still flying.
    for (int i = 0; i < 10; ++i) d.mainLoop(kFrame, false);
    EXPECT_EQ(scene->children().size(), 3u);
    // Another second is well past 0.1 s of emission plus 0.3 s of life, so every burst has ended
    // and left.
    for (int i = 0; i < 60; ++i) d.mainLoop(kFrame, false);
    EXPECT_TRUE(scene->children().empty());
}

// --- bad files ------------------------------------------------------------------------------------

TEST_F(ParticlesTest, BadFileGivesOneLogLineAndAnEmptySystem) {
    attachRecorder();
    struct Case {
        const char* label;
        std::optional<std::string> content; // nullopt: no file
        const char* log;
    };
    const Case cases[] = {
        {"missing file", std::nullopt, "is missing"},
        {"truncated XML", "<plist><dict><key>maxParticles</key><real>10", "not a property list"},
        {"not XML at all", "\x89PNG not a plist", "not a property list"},
        {"XML but no plist", "<html><body/></html>", "not a property list"},
        {"a key without a value", "<plist><dict><key>maxParticles</key></dict></plist>", "has no value"},
        {"a malformed number", "<plist><dict><key>maxParticles</key><real>ten</real></dict></plist>",
         "malformed"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new name for each case keeps the once-per-file reporting from silencing a later one.
        // It is also the text looked for in the log line.
        std::string name = "bad" + std::to_string(++n) + ".plist";
        if (c.content) writeFile(name, bytesOf(*c.content));
        eng::LogCapture log;
        auto ps = ParticleSystem::create(name);
        // A file that cannot be read still gives an object, so callers need no null check.
        ASSERT_TRUE(ps);
        // An ASSERT, because the lines below read the first entry.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Warn);
        EXPECT_EQ(log.count(name), 1);
        // There is exactly one line in the log, so this and the check above prove that the same
        // line names both the file and the fault.
        EXPECT_EQ(log.count(c.log), 1) << log.lines()[0].text;

        EXPECT_TRUE(ps->isFinished());
        // A reset must not bring an empty system to life, although it restarts a good one.
        ps->resetSystem();
        advance(*ps, 1);
        EXPECT_TRUE(ps->isFinished());
        EXPECT_EQ(ps->totalEmitted(), 0u);
        device_.calls = 0;
        eng::DrawContext ctx{&device_, {}};
        ps->visit(ctx, {});
        EXPECT_EQ(device_.calls, 0);
    }
}

// A scene makes the same burst again and again: a broken file's faults are reported the first time only.
TEST_F(ParticlesTest, ABrokenFileMadeAgainAndAgainIsReportedOnce) {
    writeFile("again-broken.plist", bytesOf("<plist><dict><key>maxParticles</key><real>10"));
    writeFile("again-out-of-range.plist",
              bytesOf("<plist><dict><key>maxParticles</key><real>5</real><key>speed</key><real>1e300</real>"
                      "<key>particleLifespan</key><real>1</real></dict></plist>"));
    // The names are passed to create directly, because make would write a new file each time and
    // nothing would be loaded twice.
    for (const char* name : {"again-broken.plist", "again-out-of-range.plist", "again-missing.plist"}) {
        SCOPED_TRACE(name);
        eng::LogCapture log;
        ASSERT_TRUE(ParticleSystem::create(name));
        // The first load may log more than one line, so its count is kept as the reference instead
        // of a fixed number.
        const int first = log.count(name);
        EXPECT_GE(first, 1);
        for (int k = 0; k < 2; ++k) ASSERT_TRUE(ParticleSystem::create(name));
        // The capture spans all three loads, so an unchanged count means the later two logged
        // nothing with this name.
        EXPECT_EQ(log.count(name), first) << "the later loads";
    }
}

TEST_F(ParticlesTest, OutOfRangeValuesAreBoundedWithALogLine) {
    struct Case {
        const char* label;
        Keys changes;
        // Null means the value is corrected silently, and the case then demands an empty log.
        const char* log;
        int maxParticles;
        ParticleSystem::EmitterMode mode;
    };
    const Case cases[] = {
        {"too many particles",
         {{"maxParticles", real(1e9)}},
         "too many",
         10000,
         ParticleSystem::EmitterMode::Gravity},
        {"negative particle count",
         {{"maxParticles", real(-5)}},
         nullptr,
         0,
         ParticleSystem::EmitterMode::Gravity},
        {"unknown emitter type",
         {{"emitterType", integer(7)}},
         "unknown",
         10,
         ParticleSystem::EmitterMode::Gravity},
        {"a particle count below any integer",
         {{"maxParticles", real(-1e300)}},
         nullptr,
         0,
         ParticleSystem::EmitterMode::Gravity},
        {"numbers past any float",
         {{"particleLifespan", real(1e300)}, {"speed", real(-1e300)}},
         "out of range",
         10,
         ParticleSystem::EmitterMode::Gravity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        eng::LogCapture log;
        auto ps = make(with(gravityKeys(), c.changes));
        // The value has to be bounded before it becomes an integer, since converting a number like
        // -1e300 to int is undefined in C++.
        EXPECT_EQ(ps->config().maxParticles, c.maxParticles);
        EXPECT_EQ(ps->config().mode, c.mode);
        if (c.log)
            EXPECT_GE(log.count(c.log), 1);
        else
            EXPECT_TRUE(log.lines().empty());
        // A short run shows that the system works with the bounded values and keeps to the
        // corrected limit.
        advance(*ps, 0.2f);
        EXPECT_LE(ps->particleCount(), c.maxParticles);
    }
}

// --- on the SDL renderer --------------------------------------------------------------------------

// A white disc on transparency, written as PNG by SDL_image.
std::vector<uint8_t> discPng(int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    EXPECT_NE(s, nullptr);
    auto* px = static_cast<uint32_t*>(s->pixels);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances are taken from pixel centres. For size 16 the radius is 8 and a corner
            // pixel is 7.5 away on both axes: 112.5 is more than 64, so it stays transparent.
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // The pitch is the length of a row in bytes and may include padding, so it is divided
            // by 4 to step in whole pixels.
            px[y * (s->pitch / 4) + x] = dx * dx + dy * dy <= r * r
                                             ? SDL_MapRGBA(s->format, 255, 255, 255, 255)
                                             : SDL_MapRGBA(s->format, 0, 0, 0, 0);
        }
    // SDL writes into this fixed memory and cannot enlarge it, so it gets the raw pixel size plus
    // 4096 bytes. For size 16 that is 5120 bytes.
    std::vector<uint8_t> out(size_t(size) * size * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    // The last argument 0 keeps the stream open, because its position is still needed.
    EXPECT_EQ(IMG_SavePNG_RW(s, rw, 0), 0);
    // The write position is the length of the PNG, and it has to be read before the stream is
    // closed.
    out.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

TEST_F(ParticlesTest, BurstWithEmbeddedPictureLightsPixelsAroundTheEmitter) {
    testsupport::HeadlessEngine engine(128, 128);
    // Set again once the engine is up, so that the definition is found in dir_ whatever the start
    // did to the search paths.
    eng::FileUtils::instance().setSearchPaths({dir_});
    auto ps = make(with(gravityKeys(), {{"textureFileName", str("not-shipped.png")},
                                        {"textureImageData", embedded(discPng(16))},
                                        {"maxParticles", real(30)},
                                        {"speed", real(20)},
                                        {"angleVariance", real(180)},
                                        {"startParticleSize", real(12)},
                                        {"startColorGreen", real(0)},
                                        {"finishColorGreen", real(0)},
                                        {"blendFuncDestination", integer(771)}}));
    // Particles without a picture draw as plain squares and would light pixels too, so this check
    // is what proves that the embedded PNG was decoded.
    ASSERT_NE(ps->texture(), nullptr);
    ps->setPosition(40, 88); // node y up: 40 pixels from the top of a 128-pixel target
    advance(*ps, 0.5f);
    ASSERT_GT(ps->particleCount(), 0);

    auto* device = engine.device();
    RefPtr<eng::Texture> target = device->createTarget(128, 128);
    device->setTarget(target.get());
    // Clearing to full transparency lets the loop below take any alpha other than 0 as a drawn
    // pixel.
    device->clear({0, 0, 0, 0});
    // Flips y for the target: node height 88 becomes pixel row 128 - 88 = 40.
    const eng::Affine toPixels{1, 0, 0, -1, 0, 128};
    eng::DrawContext ctx{device, toPixels};
    ps->visit(ctx, toPixels);
    device->setTarget(nullptr);
    eng::Image img = device->readPixels(target.get());
    ASSERT_EQ(img.width, 128);

    // Particles fly at most 10 pixels in 0.5 s, plus half their size.
    int lit = 0, litFar = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            eng::Color4B c = img.pixel(x, y);
            if (c.a == 0) continue;
            // The limit is 10 + 6 * 1.414 + 1, about 19.5 pixels: the flight, half the diagonal of
            // a particle of size 12, and one pixel for rounding.
            bool near = std::hypot(x + 0.5f - 40, y + 0.5f - 40) <= 10 + 6 * std::sqrt(2.0f) + 1;
            (near ? lit : litFar)++;
            // The disc is white, so green stays 0 only if the particle colour tints the picture.
            EXPECT_EQ(c.g, 0) << "particle colour";
        }
    EXPECT_GT(lit, 20);
    // A wrong position, scale or y direction would put pixels outside the circle and fail here.
    EXPECT_EQ(litFar, 0);
}

} // namespace
