// The game's random source: splitmix64, seeded with a fixed value so that an unseeded run repeats.
// Depends only on the log (for a reversed range).
#include "random.h"

#include "log.h"

#include <utility>

namespace eng {
namespace {

constexpr uint64_t kDefaultSeed = 0x5EED5A1E7E11A5EDull;

} // namespace

Random& Random::instance() {
    static Random r;
    return r;
}

Random::Random() : state_(kDefaultSeed) {}

void Random::seed(uint64_t s) {
    state_ = s;
}

uint32_t Random::next32() {
    // splitmix64 (Steele, Lea, Flood); the high half of the output is the better mixed one.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return uint32_t(z >> 32);
}

int Random::uniform(int lo, int hi) {
    if (lo > hi) {
        ENG_WARN("Random: uniform(%d, %d) has its bounds reversed; drawing from [%d, %d]", lo, hi, hi, lo);
        std::swap(lo, hi);
    }
    const uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1; // 1 .. 2^32
    if (span == (1ull << 32)) return int(int64_t(lo) + next32());
    // Reject the top partial block of the 32-bit range so every value is equally likely.
    const uint64_t limit = (1ull << 32) - ((1ull << 32) % span);
    uint64_t x;
    do x = next32();
    while (x >= limit);
    return int(int64_t(lo) + int64_t(x % span));
}

} // namespace eng
