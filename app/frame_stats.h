// Frame times per scene: the update, the drawing and the whole frame, kept as fixed histograms so a run
// of any length holds the same memory. At exit: a table (frames, median, p99, max, frames over 16.7 ms)
// and the same figures as JSON.
#pragma once

#include "sdl/sdl_platform.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace player {

// The frame budget at 60 frames a second.
constexpr double kFrameBudgetSeconds = 1.0 / 60;

// Durations in 10 microsecond bins up to 100 ms, and an exact count above, max and sum.
class TimeHistogram {
  public:
    static constexpr double kBinSeconds = 1e-5;
    static constexpr int kBins = 10000;
    void add(double seconds);
    uint64_t count() const { return count_; }
    // The q-quantile (0..1), in seconds, to the bin's upper edge; exact max above the last bin.
    double quantile(double q) const;
    double max() const { return max_; }
    // Samples longer than the frame budget, counted exactly.
    uint64_t overBudget() const { return overBudget_; }

  private:
    std::vector<uint32_t> bins_ = std::vector<uint32_t>(kBins + 1, 0);
    uint64_t count_ = 0, overBudget_ = 0;
    double max_ = 0;
    std::vector<double> above_; // frames longer than the last bin, few by nature
};

// Small counts (draw calls per frame) exactly up to kExact, and an exact max above.
class CountHistogram {
  public:
    static constexpr int kExact = 4096;
    void add(int n);
    uint64_t count() const { return count_; }
    // The q-quantile (0..1); the max for counts above kExact.
    int quantile(double q) const;
    int max() const { return max_; }

  private:
    std::vector<uint32_t> bins_ = std::vector<uint32_t>(kExact + 1, 0);
    uint64_t count_ = 0;
    int max_ = 0;
};

class FrameStats {
  public:
    // The frames that count as a scene's entry: the first ones after the running scene changed.
    static constexpr int kEntryFrames = 3;
    void add(const std::string& scene, const eng::FrameTimes& times);
    // One block per scene in the order they first ran, three rows each; then the whole frames of every
    // scene, and those of the scene entries alone.
    std::string table() const;
    std::string json() const;
    bool empty() const { return scenes_.empty(); }

  private:
    struct Scene {
        std::string name;
        std::array<TimeHistogram, 3> times; // update, draw, frame
        CountHistogram drawCalls;           // per drawn frame, where the device counts them
    };
    std::vector<Scene> scenes_;
    TimeHistogram all_, entries_; // whole frames
    std::string lastScene_;
    int entryFramesLeft_ = 0;
};

} // namespace player
