// The audio backend on OpenAL Soft: effects decoded once into buffers kept in an EffectCache, a pool of
// sources for the effects, and the music streamed from its MP3 bytes through a few queued buffers.
// Opens the system's default device (fed by a thread of its own) or a loopback device whose samples
// the caller renders itself (tests and benchmarks: deterministic, no sound card). Both mix at a rate
// asked for (the output device at the pack's own, audio_constants::kMixingRate) without HRTF or output
// limiter. Depends on OpenAL Soft (ALC_SOFT_loopback, ALC_SOFT_pause_device where present,
// ALC_SOFT_HRTF and ALC_SOFT_output_limiter, ignored where absent), mpg123 and the log.
#pragma once

#include "core/audio_backend.h"
#include "openal/audio_constants.h"

#include <cstddef>
#include <memory>
#include <string>

namespace eng {

struct OpenAlOptions {
    int effectVoices = audio_constants::kEffectVoices;
    size_t cacheBytes = audio_constants::kEffectCacheBytes;
    // OpenAL Soft's output limiter, on by default in the library: off here, as the game's loudest mix
    // stays below full scale (audio_bench prints it), where the limiter only costs the mixing thread a
    // logarithm and an exponential a sample. On for a benchmark's comparison with the library's default.
    bool outputLimiter = false;
};

class OpenAlBackend : public AudioBackend {
  public:
    // The default output device; nullptr with a reason when there is none.
    static std::unique_ptr<OpenAlBackend> openDevice(std::string& error, OpenAlOptions options = {});
    // A loopback device mixing 32-bit float samples at rate with channels (1 or 2) into render().
    static std::unique_ptr<OpenAlBackend> openLoopback(int rate, int channels, std::string& error,
                                                       OpenAlOptions options = {});
    ~OpenAlBackend() override;

    // Loopback only: feeds the music stream, then mixes frames frames (frames * channels floats).
    virtual void render(float* out, int frames) = 0;

    // The effects cache's figures.
    virtual size_t cacheBytes() const = 0;
    virtual size_t cachePeakBytes() const = 0;
    virtual size_t cacheEntries() const = 0;

    // The music feeding thread's figures (0 on a loopback device): how often it woke, and how often
    // it found the music's source run dry and started it again (a gap heard).
    struct FeedCounts {
        int wakes = 0;
        int ranDry = 0;
    };
    virtual FeedCounts feedCounts() = 0;

  protected:
    OpenAlBackend() = default;
};

// The player's and the host's choice: OpenAL Soft on the default device when one opens, else the null
// backend; the engine's log says which once.
void startAudio();

} // namespace eng
