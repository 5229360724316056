// Random numbers: Lrand48 follows the C library's lrand48 number for number, and Random is
// reproducible and draws uniformly, without the bias of a plain modulo.
#include "core/log.h"
#include "core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kCount = 1000;

std::vector<long> libcSequence() {
    std::vector<long> v;
    for (int i = 0; i < kCount; ++i) v.push_back(::lrand48());
    return v;
}

std::vector<long> ourSequence(eng::Lrand48& g) {
    std::vector<long> v;
    for (int i = 0; i < kCount; ++i) v.push_back(g.next());
    return v;
}

// ---- Lrand48 ----

// Declared first so that, run as one process, nothing has drawn from the process-wide generator yet.
TEST(Lrand48, TheProcessSequenceStartsUnseeded) {
    eng::Lrand48 fresh;
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(eng::Random::instance().lrand48(), fresh.next()) << "draw " << i;
}

TEST(Lrand48, UnseededMatchesTheCLibraryFromTheTraditionalInitialState) {
    // The never-seeded state of the traditional rand48 family (and of Android's C library) is
    // 0x1234ABCD330E; glibc starts from zero instead, so its generator is put in that state first.
    unsigned short state[3] = {0x330E, 0xABCD, 0x1234};
    ::seed48(state);
    const auto expected = libcSequence();
    eng::Lrand48 g;
    EXPECT_EQ(ourSequence(g), expected);

    // seed() without an argument goes back to that state.
    g.seed();
    EXPECT_EQ(ourSequence(g), expected);
}

TEST(Lrand48, SeededMatchesTheCLibrary) {
    // srand48 keeps the low 32 bits of the seed, so negative and wide seeds are worth a row each.
    const long seeds[] = {42, 0, 1, -1, 0x7FFFFFFF, long(0x123456789ll), -123456789};
    for (long s : seeds) {
        SCOPED_TRACE("seed " + std::to_string(s));
        ::srand48(s);
        const auto expected = libcSequence();
        eng::Lrand48 g;
        g.seed(s);
        EXPECT_EQ(ourSequence(g), expected);
    }
}

// ---- Random ----

TEST(Random, TheSameSeedGivesTheSameNumbers) {
    auto& r = eng::Random::instance();
    r.seed(0);
    // splitmix64's first output for state 0 is 0xE220A8397B1DCDAF; the high half is drawn.
    EXPECT_EQ(r.next32(), 0xE220A839u);
    std::vector<uint32_t> first;
    r.seed(2024);
    for (int i = 0; i < 100; ++i) first.push_back(r.next32());
    r.seed(2024);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(r.next32(), first[i]);
    r.seed(2025);
    int same = 0;
    for (int i = 0; i < 100; ++i) same += r.next32() == first[i];
    EXPECT_LT(same, 3);
}

TEST(Random, UniformStaysInsideItsBoundsAndReachesEveryValue) {
    struct Range {
        int lo, hi;
    };
    const Range ranges[] = {
        {0, 4}, {1, 10}, {-3, 3}, {5, 5}, {INT_MIN, INT_MIN + 1}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MAX}};
    auto& r = eng::Random::instance();
    r.seed(7);
    for (auto [lo, hi] : ranges) {
        SCOPED_TRACE(std::to_string(lo) + ".." + std::to_string(hi));
        const bool small = int64_t(hi) - lo < 16;
        std::vector<bool> seen(small ? size_t(int64_t(hi) - lo + 1) : 0);
        for (int i = 0; i < 2000; ++i) {
            int v = r.uniform(lo, hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            if (small) seen[size_t(int64_t(v) - lo)] = true;
        }
        for (size_t k = 0; k < seen.size(); ++k)
            EXPECT_TRUE(seen[k]) << "never drew " << int64_t(lo) + int64_t(k);
    }
}

TEST(Random, UniformIsUnbiased) {
    auto& r = eng::Random::instance();
    r.seed(11);
    constexpr int kDraws = 60000;
    int counts[6] = {};
    for (int i = 0; i < kDraws; ++i) ++counts[r.uniform(0, 5)];
    for (int c : counts) EXPECT_NEAR(c, kDraws / 6, kDraws / 6 / 20);

    // A span of 3 * 2^30: taking a 32-bit number modulo it would give the lowest third of the range
    // half of all draws.
    const int lo = INT_MIN;
    const int hi = int(int64_t(INT_MIN) + 3 * (int64_t(1) << 30) - 1);
    const int64_t thirdEnd = int64_t(lo) + (int64_t(1) << 30);
    int lowThird = 0;
    for (int i = 0; i < kDraws; ++i) lowThird += r.uniform(lo, hi) < thirdEnd;
    EXPECT_NEAR(lowThird, kDraws / 3, kDraws / 100);
}

TEST(Random, ReversedBoundsAreLoggedAndSwapped) {
    auto& r = eng::Random::instance();
    eng::LogCapture log;
    int v = r.uniform(9, 3);
    EXPECT_GE(v, 3);
    EXPECT_LE(v, 9);
    EXPECT_EQ(log.lines().size(), 1u);
}

} // namespace
