// Random numbers for the game: a seedable source, and a generator with the exact sequence of POSIX
// lrand48 (48-bit linear congruential, never seeded gives the same sequence in every process).
#pragma once

#include <cstdint>

namespace eng {

class Lrand48 {
  public:
    Lrand48() { seed(); }
    // The state lrand48 starts with when it is never seeded.
    void seed() { x_ = 0x1234ABCD330Eull; }
    void seed(long s) { x_ = (uint64_t(uint32_t(s)) << 16) | 0x330E; }
    // 0 .. 2^31 - 1
    long next() {
        x_ = (0x5DEECE66Dull * x_ + 0xB) & ((1ull << 48) - 1);
        return long(x_ >> 17);
    }

  private:
    uint64_t x_;
};

// The process's random source for the game (uniform 32-bit numbers); seedable for tests.
class Random {
  public:
    static Random& instance();
    void seed(uint64_t s);
    uint32_t next32();
    // Uniform in [lo, hi].
    int uniform(int lo, int hi);
    // The process-wide lrand48 sequence.
    long lrand48() { return lrand_.next(); }
    Lrand48& lrand() { return lrand_; }

  private:
    Random();
    uint64_t state_;
    Lrand48 lrand_;
};

} // namespace eng
