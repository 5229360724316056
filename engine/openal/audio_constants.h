// The OpenAL backend's tuning numbers, each with its unit and why it has that value.
#pragma once

#include <cstddef>

namespace eng::audio_constants {

// Decoded effects kept for their next play, in bytes of 16-bit PCM. The pack's sounds are mono at
// 22,050 Hz (44.1 kB a second): 4 MiB hold about 95 s, more than one scene's voice lines and effects
// together (a scene uses some 30 s), so a scene decodes each sound once, while the eleven languages'
// voices of a whole round (several times that) never stay resident at once.
constexpr size_t kEffectCacheBytes = 4u << 20;

// The output device mixes at the rate every sound of the pack has (mono, 22,050 Hz): no source is
// resampled, and each mixing period has half the frames of OpenAL Soft's default 44,100 Hz, with
// nothing lost (the sounds hold nothing above 11 kHz). On a sound server (PulseAudio, PipeWire) the
// server takes the stream to the card's rate, as it does for any other program's; OpenAL Soft keeps
// its default period time, so a tap is heard as soon as before.
constexpr int kMixingRate = 22050;

// Effects that sound at once (OpenAL sources besides the music's). A scene plays at most a loop, a
// voice line and a few bursts together; 32 leaves room for taps in quick succession.
constexpr int kEffectVoices = 32;

// The music stream: kMusicBuffers buffers of kMusicBufferFrames frames queued on its source. At
// 22,050 Hz four buffers of 4096 frames hold 0.74 s; the feeding thread refills one kFeedLateMs after
// the source should have played it (186 ms a buffer): three more are still queued, far from running
// dry, and only 32 kB of decoded music in memory.
constexpr int kMusicBuffers = 4;
constexpr size_t kMusicBufferFrames = 4096;
constexpr int kFeedLateMs = 5;

} // namespace eng::audio_constants
