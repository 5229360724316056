// MP3 decoding with libmpg123 from bytes in memory (a reader handle over the bytes, never a path):
// read piece by piece for a stream, or whole for an effect. Output is 16-bit signed, interleaved, at
// the file's own rate and channel count; the encoder's delay and padding are dropped (gapless), so a
// loop repeats without a gap.
#pragma once

#include "openal/sound_bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sys/types.h>
#include <string>
#include <vector>

struct mpg123_handle_struct;

namespace eng {

class Mp3Decoder {
  public:
    Mp3Decoder() = default;
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // false with a reason when the bytes hold no MP3 audio.
    bool open(SoundBytes bytes, std::string& error);
    int rate() const { return rate_; }
    int channels() const { return channels_; }
    // Decodes up to frames frames into out (frames * channels() samples); returns the frames written,
    // fewer only at the end of the stream (0 there, and after a decoding error).
    size_t read(int16_t* out, size_t frames);
    // Back to the first sample; false when the stream cannot seek.
    bool rewind();

  private:
    static ssize_t readBytes(void* self, void* out, size_t count);
    static off_t seekBytes(void* self, off_t offset, int whence);

    mpg123_handle_struct* handle_ = nullptr;
    SoundBytes bytes_;
    size_t position_ = 0;
    int rate_ = 0;
    int channels_ = 0;
};

struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples; // interleaved
    size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

// The whole file decoded; nullopt with a reason when it holds no MP3 audio.
std::optional<Pcm> decodeMp3(SoundBytes bytes, std::string& error);

} // namespace eng
