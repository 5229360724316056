// Frame statistics: histograms per scene, and their table and JSON forms.
#include "frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace player {
namespace {

// Sorts each frame's durations and draw calls into histograms as it arrives, and works out medians
// and 99th percentiles only when a report is asked for. One frame feeds its scene's three time
// histograms, the total over all scenes and, just after a scene change, the scene entries. The
// table and the JSON read the same histograms without changing them. The row names share their
// index with a scene's time histograms, so both orders must change together.
constexpr const char* kRowNames[3] = {"update", "draw", "frame"};

// The result holds at most 255 characters, as snprintf cuts what does not fit; the reports
// therefore append piece by piece. Strings must be passed as C strings.
std::string format(const char* fmt, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

} // namespace

void TimeHistogram::add(double s) {
    ++count_;
    if (s > kFrameBudgetSeconds) ++overBudget_;
    max_ = std::max(max_, s);
    // Rounding up makes a bin's number its upper edge: 12.3 microseconds goes to bin 13, which
    // holds what is over 12 and up to 13. Bin 0 takes zero and anything below.
    long bin = std::lround(std::ceil(s / kBinSeconds));
    if (bin > kBins) {
        // These samples are already in count_, so the bins and above_ together must add up to it;
        // quantile() relies on that.
        above_.push_back(s);
        return;
    }
    ++bins_[size_t(std::max(0L, bin))];
}

double TimeHistogram::quantile(double q) const {
    if (count_ == 0) return 0;
    // The rank of the sample at q, counted from 1.
    uint64_t rank = std::max<uint64_t>(1, uint64_t(std::ceil(q * double(count_))));
    uint64_t seen = 0;
    for (int b = 0; b <= kBins; ++b) {
        seen += bins_[size_t(b)];
        // The bin's edge can lie past the longest sample: a lone 12.3 microsecond sample would
        // read as 13 without the cap.
        if (seen >= rank) return std::min(b * kBinSeconds, max_);
    }
    // The rank lies past all the bins, so the rest of it counts into the long samples in ascending
    // order. With 98 binned, 2 above and rank 99, index 0 gives the shorter one. Sorting a copy
    // keeps the method const.
    std::vector<double> rest = above_;
    std::sort(rest.begin(), rest.end());
    return rest[std::min(rest.size() - 1, size_t(rank - seen - 1))];
}

void CountHistogram::add(int n) {
    n = std::max(0, n);
    ++bins_[size_t(std::min(n, kExact))];
    ++count_;
    max_ = std::max(max_, n);
}

int CountHistogram::quantile(double q) const {
    if (count_ == 0) return 0;
    const uint64_t rank = std::max<uint64_t>(1, uint64_t(std::ceil(q * double(count_))));
    uint64_t seen = 0;
    // The last bin is left out because it mixes kExact with everything larger; a rank that falls
    // there gets the maximum.
    for (int b = 0; b < kExact; ++b) {
        seen += bins_[size_t(b)];
        if (seen >= rank) return b;
    }
    return max_;
}

void FrameStats::add(const std::string& scene, const eng::FrameTimes& t) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.name == scene; });
    if (it == scenes_.end()) {
        scenes_.push_back({scene, {}, {}});
        // push_back may move the scenes, so the iterator is taken again.
        it = scenes_.end() - 1;
    }
    it->times[0].add(t.update);
    it->times[1].add(t.draw);
    it->times[2].add(t.whole);
    // A negative number means no count for this frame, so drawCalls can hold fewer frames than the
    // times do.
    if (t.drawCalls >= 0) it->drawCalls.add(t.drawCalls);
    all_.add(t.whole);
    // The frame that brings the change is itself the first of the three entry frames. Returning to
    // an earlier scene counts as a new entry, and a change before the three are used up starts
    // them again.
    if (scene != lastScene_) {
        lastScene_ = scene;
        entryFramesLeft_ = kEntryFrames;
    }
    if (entryFramesLeft_ > 0) {
        --entryFramesLeft_;
        entries_.add(t.whole);
    }
}

std::string FrameStats::table() const {
    std::string out = format("%-24s %-6s %8s %10s %10s %10s %8s\n", "scene", "time", "frames", "median ms",
                             "p99 ms", "max ms", ">16.7ms");
    for (const auto& s : scenes_) {
        for (int r = 0; r < 3; ++r) {
            const auto& h = s.times[size_t(r)];
            out += format("%-24s %-6s %8llu %10.3f %10.3f %10.3f %8llu\n", r == 0 ? s.name.c_str() : "",
                          kRowNames[r], (unsigned long long)h.count(), h.quantile(0.5) * 1e3,
                          h.quantile(0.99) * 1e3, h.max() * 1e3, (unsigned long long)h.overBudget());
        }
    }
    const std::pair<const char*, const TimeHistogram*> totals[] = {{"all scenes", &all_},
                                                                   {"scene entries", &entries_}};
    for (const auto& [name, h] : totals)
        out += format("%-24s %-6s %8llu %10.3f %10.3f %10.3f %8llu\n", name, kRowNames[2],
                      (unsigned long long)h->count(), h->quantile(0.5) * 1e3, h->quantile(0.99) * 1e3,
                      h->max() * 1e3, (unsigned long long)h->overBudget());
    // The second block appears only if at least one scene has counted draw calls, and then skips
    // the scenes without them.
    bool counted = false;
    for (const auto& s : scenes_) counted = counted || s.drawCalls.count() > 0;
    if (!counted) return out;
    out += format("\n%-24s %-6s %8s %10s %10s %10s\n", "scene", "", "frames", "median", "p99", "max");
    for (const auto& s : scenes_) {
        const auto& c = s.drawCalls;
        if (c.count() == 0) continue;
        out += format("%-24s %-6s %8llu %10d %10d %10d\n", s.name.c_str(), "calls",
                      (unsigned long long)c.count(), c.quantile(0.5), c.quantile(0.99), c.max());
    }
    return out;
}

std::string FrameStats::json() const {
    // The budget is written out as text here, as in the table's heading, so a change to
    // kFrameBudgetSeconds must be made in both.
    std::string out = "{\n  \"budget_ms\": 16.667,\n  \"scenes\": [";
    for (size_t i = 0; i < scenes_.size(); ++i) {
        const auto& s = scenes_[i];
        out += i ? ",\n" : "\n";
        out += format("    {\"scene\": \"%s\", \"frames\": %llu", s.name.c_str(),
                      (unsigned long long)s.times[2].count());
        for (int r = 0; r < 3; ++r) {
            const auto& h = s.times[size_t(r)];
            out += format(
                ", \"%s\": {\"median_ms\": %.3f, \"p99_ms\": %.3f, \"max_ms\": %.3f, \"over_budget\": %llu}",
                kRowNames[r], h.quantile(0.5) * 1e3, h.quantile(0.99) * 1e3, h.max() * 1e3,
                (unsigned long long)h.overBudget());
        }
        const auto& c = s.drawCalls;
        // Readers must take draw_calls as optional; it carries its own frame count, which can be
        // below the scene's.
        if (c.count() > 0)
            out += format(", \"draw_calls\": {\"frames\": %llu, \"median\": %d, \"p99\": %d, \"max\": %d}",
                          (unsigned long long)c.count(), c.quantile(0.5), c.quantile(0.99), c.max());
        out += "}";
    }
    out += "\n  ]";
    const std::pair<const char*, const TimeHistogram*> totals[] = {{"all_scenes", &all_},
                                                                   {"scene_entries", &entries_}};
    for (const auto& [name, h] : totals)
        out +=
            format(",\n  \"%s\": {\"frames\": %llu, \"median_ms\": %.3f, \"p99_ms\": %.3f, \"max_ms\": %.3f, "
                   "\"over_budget\": %llu}",
                   name, (unsigned long long)h->count(), h->quantile(0.5) * 1e3, h->quantile(0.99) * 1e3,
                   h->max() * 1e3, (unsigned long long)h->overBudget());
    out += "\n}\n";
    return out;
}

} // namespace player
