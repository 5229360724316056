// libmpg123 over bytes in memory: the reader handle serves reads and seeks from the span.
#include "openal/mp3_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>

namespace eng {
namespace {

bool libraryReady() {
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

} // namespace

Mp3Decoder::~Mp3Decoder() {
    if (handle_) mpg123_delete(handle_);
}

ssize_t Mp3Decoder::readBytes(void* self, void* out, size_t count) {
    auto* d = static_cast<Mp3Decoder*>(self);
    const size_t n = std::min(count, d->bytes_.bytes.size() - d->position_);
    std::memcpy(out, d->bytes_.bytes.data() + d->position_, n);
    d->position_ += n;
    return ssize_t(n);
}

off_t Mp3Decoder::seekBytes(void* self, off_t offset, int whence) {
    auto* d = static_cast<Mp3Decoder*>(self);
    const off_t size = off_t(d->bytes_.bytes.size());
    off_t to = whence == SEEK_SET   ? offset
               : whence == SEEK_CUR ? off_t(d->position_) + offset
                                    : size + offset;
    if (to < 0 || to > size) return -1;
    d->position_ = size_t(to);
    return to;
}

bool Mp3Decoder::open(SoundBytes bytes, std::string& error) {
    if (handle_) mpg123_delete(handle_);
    handle_ = nullptr;
    rate_ = channels_ = 0;
    bytes_ = std::move(bytes);
    position_ = 0;
    int status = MPG123_OK;
    if (!libraryReady() || !(handle_ = mpg123_new(nullptr, &status))) {
        error = std::string("no MP3 decoder: ") + mpg123_plain_strerror(status);
        return false;
    }
    // Quiet: a broken file is reported once by the engine, not by the library on stderr.
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    // Every rate and both channel layouts, always as 16-bit signed samples.
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(handle_, readBytes, seekBytes, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle_, this) != MPG123_OK) {
        error = mpg123_strerror(handle_);
        return false;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1 ||
        channels > 2) {
        error = "no MP3 audio in " + std::to_string(bytes_.bytes.size()) + " bytes";
        return false;
    }
    // The format is fixed from here on; a later frame in another format would be converted.
    mpg123_format_none(handle_);
    mpg123_format(handle_, rate, channels, MPG123_ENC_SIGNED_16);
    rate_ = int(rate);
    channels_ = channels;
    return true;
}

size_t Mp3Decoder::read(int16_t* out, size_t frames) {
    if (!handle_ || channels_ == 0) return 0;
    const size_t wanted = frames * size_t(channels_) * sizeof(int16_t);
    size_t total = 0;
    while (total < wanted) {
        size_t done = 0;
        const int status =
            mpg123_read(handle_, reinterpret_cast<unsigned char*>(out) + total, wanted - total, &done);
        total += done;
        if (status == MPG123_NEW_FORMAT) continue;
        if (status != MPG123_OK) break; // MPG123_DONE at the end, or an error
        if (done == 0) break;
    }
    return total / (size_t(channels_) * sizeof(int16_t));
}

bool Mp3Decoder::rewind() {
    return handle_ && channels_ && mpg123_seek(handle_, 0, SEEK_SET) == 0;
}

std::optional<Pcm> decodeMp3(SoundBytes bytes, std::string& error) {
    Mp3Decoder decoder;
    if (!decoder.open(std::move(bytes), error)) return std::nullopt;
    Pcm pcm;
    pcm.rate = decoder.rate();
    pcm.channels = decoder.channels();
    // Decoded in pieces of a second into one vector that grows as needed.
    const size_t piece = size_t(pcm.rate);
    size_t frames = 0;
    for (;;) {
        pcm.samples.resize((frames + piece) * size_t(pcm.channels));
        const size_t got = decoder.read(pcm.samples.data() + frames * size_t(pcm.channels), piece);
        frames += got;
        if (got < piece) break;
    }
    pcm.samples.resize(frames * size_t(pcm.channels));
    pcm.samples.shrink_to_fit();
    if (frames == 0) {
        error = "no samples decoded";
        return std::nullopt;
    }
    return pcm;
}

} // namespace eng
