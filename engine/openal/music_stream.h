// The music: one stream decoded from its MP3 bytes piece by piece into a few buffers queued on one
// OpenAL source, refilled as the source plays them; a looping stream goes on from its start without a
// gap. Not thread-safe: the backend calls it under its music mutex (from the main thread and from the
// device's feeding thread). Depends on OpenAL and the MP3 decoder.
#pragma once

#include "openal/al_helpers.h"
#include "openal/audio_constants.h"
#include "openal/mp3_decoder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace eng {

class MusicStream {
  public:
    void create() {
        alGenSources(1, &source_);
        placeAtListener(source_);
        alGenBuffers(audio_constants::kMusicBuffers, buffers_);
    }
    void destroy() {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        alDeleteBuffers(audio_constants::kMusicBuffers, buffers_);
    }
    ALuint source() const { return source_; }

    // From the start; false with a reason when the file is not an MP3 (then nothing plays).
    bool play(const std::string& file, bool loop, bool held, std::string& error) {
        halt();
        if (file != file_ || !decoder_.rewind()) {
            file_.clear();
            SoundBytes bytes = readSoundBytes(file);
            if (!bytes) {
                error = "cannot be read";
                return false;
            }
            if (!decoder_.open(std::move(bytes), error)) return false;
            file_ = file;
            scratch_.resize(audio_constants::kMusicBufferFrames * size_t(decoder_.channels()));
        }
        loop_ = loop;
        ended_ = false;
        for (ALuint b : buffers_)
            if (fill(b)) alSourceQueueBuffers(source_, 1, &b);
        if (queued() == 0) {
            error = "no samples decoded";
            return false;
        }
        state_ = State::Playing;
        if (!held) alSourcePlay(source_);
        return true;
    }
    void pause() {
        if (state_ != State::Playing) return;
        state_ = State::Paused;
        alSourcePause(source_);
    }
    void resume(bool held) {
        if (state_ != State::Paused) return;
        state_ = State::Playing;
        if (!held) alSourcePlay(source_);
    }
    void halt() {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0); // unqueues every buffer
        state_ = State::Stopped;
    }
    bool playing() const { return state_ == State::Playing; }

    // Refills the buffers the source has played; restarts it when it ran dry while the stream goes on.
    void feed(bool held) {
        if (state_ != State::Playing) return;
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0; --processed) {
            ALuint b = 0;
            alSourceUnqueueBuffers(source_, 1, &b);
            if (fill(b)) alSourceQueueBuffers(source_, 1, &b);
        }
        if (queued() == 0) {
            state_ = State::Stopped; // a stream without loop has ended
        } else if (!held && sourceState(source_) != AL_PLAYING) {
            ++ranDry_;
            alSourcePlay(source_);
        }
    }

    // Milliseconds until the buffer playing now has been played and can be refilled (the played ones
    // are unqueued by feed(), so the source's offset lies in that buffer); -1 while nothing plays.
    int msUntilBufferPlayed() const {
        if (state_ != State::Playing || decoder_.rate() <= 0) return -1;
        ALint offset = 0;
        alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
        const long frames = long(audio_constants::kMusicBufferFrames);
        return int((frames - std::clamp(long(offset), 0L, frames)) * 1000 / decoder_.rate());
    }
    // The times feed() found the source run dry while the stream went on.
    int ranDry() const { return ranDry_; }

  private:
    ALint queued() const {
        ALint n = 0;
        alGetSourcei(source_, AL_BUFFERS_QUEUED, &n);
        return n;
    }
    // Decodes the next piece into buffer b; a looping stream goes on from its start without a gap.
    bool fill(ALuint b) {
        if (ended_) return false;
        size_t frames = decoder_.read(scratch_.data(), audio_constants::kMusicBufferFrames);
        if (frames < audio_constants::kMusicBufferFrames && loop_ && decoder_.rewind()) {
            const size_t channels = size_t(decoder_.channels());
            frames += decoder_.read(scratch_.data() + frames * channels,
                                    audio_constants::kMusicBufferFrames - frames);
        }
        if (frames < audio_constants::kMusicBufferFrames && !loop_) ended_ = true;
        if (frames == 0) return false;
        alBufferData(b, formatFor(decoder_.channels()), scratch_.data(),
                     ALsizei(frames * size_t(decoder_.channels()) * sizeof(int16_t)), decoder_.rate());
        return true;
    }

    enum class State { Stopped, Playing, Paused } state_ = State::Stopped;
    ALuint source_ = 0;
    ALuint buffers_[audio_constants::kMusicBuffers] = {};
    Mp3Decoder decoder_;
    std::string file_; // what decoder_ holds
    std::vector<int16_t> scratch_;
    bool loop_ = false;
    int ranDry_ = 0;
    bool ended_ = false; // the decoder reached the end of a stream without loop
};

} // namespace eng
