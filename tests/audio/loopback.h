// What the audio engine actually mixes: OpenAL Soft's loopback device installed as the engine's
// backend, rendered by the test itself period by period (mono, 32-bit float, 44.1 kHz unless a test asks
// for another rate or stereo; no sound card, the same samples on every run), and the pack's sounds
// decoded as references to compare it with.
// Depends on the engine's OpenAL backend and the asset pack in SOLVANE_ASSETS.
#pragma once

#include "core/audio.h"
#include "core/audio_backend.h"
#include "core/files.h"
#include "openal/mp3_decoder.h"
#include "openal/openal_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace audiotest {

constexpr int kRate = 44100;
constexpr int kPeriod = 1024; // frames rendered at a time, as a device's mixing period

// Installs a fresh loopback backend in the engine for the lifetime of the object, then the null one;
// mono at kRate unless asked for another rate or two channels (then render() interleaves them).
class Loopback {
  public:
    explicit Loopback(eng::OpenAlOptions options = {}, int rate = kRate, int channels = 1)
        : rate_(rate), channels_(channels) {
        std::string error;
        auto backend = eng::OpenAlBackend::openLoopback(rate, channels, error, options);
        if (!backend) throw std::runtime_error("no loopback device: " + error);
        mixer_ = backend.get();
        eng::AudioEngine::instance().init(std::move(backend));
    }
    ~Loopback() { eng::AudioEngine::instance().init(eng::makeNullAudioBackend("the loopback test ended")); }
    Loopback(const Loopback&) = delete;
    Loopback& operator=(const Loopback&) = delete;

    // The next seconds of the mix, rendered in periods.
    std::vector<float> render(double seconds) {
        const size_t frames = size_t(std::lround(seconds * rate_)), c = size_t(channels_);
        std::vector<float> out(frames * c);
        for (size_t at = 0; at < frames; at += kPeriod)
            mixer_->render(out.data() + at * c, int(std::min<size_t>(kPeriod, frames - at)));
        return out;
    }
    eng::OpenAlBackend& mixer() { return *mixer_; }

  private:
    int rate_;
    int channels_;
    eng::OpenAlBackend* mixer_;
};

// A file of the pack (through the engine's search path) decoded to mono and resampled to rate by
// linear interpolation (none at the pack's own rate); empty when it cannot be decoded.
inline std::vector<float> reference(const std::string& name, int rate = kRate) {
    auto data = eng::FileUtils::instance().readAsset(name);
    if (!data) return {};
    auto owner = std::make_shared<const std::vector<uint8_t>>(std::move(*data));
    std::string error;
    auto pcm = eng::decodeMp3({owner, {owner->data(), owner->size()}}, error);
    if (!pcm) return {};
    std::vector<float> mono(pcm->frames());
    for (size_t i = 0; i < mono.size(); ++i)
        for (int c = 0; c < pcm->channels; ++c)
            mono[i] += pcm->samples[i * pcm->channels + c] / 32768.0f / float(pcm->channels);
    const double step = double(pcm->rate) / rate;
    std::vector<float> out(size_t(double(mono.size()) / step));
    for (size_t n = 0; n < out.size(); ++n) {
        const double at = double(n) * step;
        const size_t i = size_t(at);
        const double f = at - double(i);
        const float next = i + 1 < mono.size() ? mono[i + 1] : mono[i];
        out[n] = float(mono[i] * (1 - f) + next * f);
    }
    return out;
}

inline float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

inline bool silent(const std::vector<float>& s) {
    return peak(s) < 1e-4f;
}

// A window of a reference starting at offset samples (zeros past its end, or wrapped for a loop).
inline std::vector<float> window(const std::vector<float>& ref, size_t offset, size_t length,
                                 bool wrap = false) {
    std::vector<float> w(length);
    for (size_t i = 0; i < length && !ref.empty(); ++i) {
        const size_t at = offset + i;
        w[i] = wrap ? ref[at % ref.size()] : at < ref.size() ? ref[at] : 0.0f;
    }
    return w;
}

// The normalised correlation of a and b at the best lag within a few samples (the resampler may shift
// a sound by a sample or two); 0 when either is silent.
inline double correlation(const std::vector<float>& a, const std::vector<float>& b, int maxLag = 4) {
    double best = 0;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double ab = 0, aa = 0, bb = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            const long j = long(i) + lag;
            if (j < 0 || j >= long(b.size())) continue;
            ab += double(a[i]) * b[size_t(j)];
            aa += double(a[i]) * a[i];
            bb += double(b[size_t(j)]) * b[size_t(j)];
        }
        if (aa > 0 && bb > 0) best = std::max(best, ab / std::sqrt(aa * bb));
    }
    return best;
}

// The gain g that makes g * ref closest to out (least squares): the level a sound was mixed at.
inline double gain(const std::vector<float>& out, const std::vector<float>& ref) {
    double num = 0, den = 0;
    for (size_t i = 0; i < std::min(out.size(), ref.size()); ++i) {
        num += double(out[i]) * ref[i];
        den += double(ref[i]) * ref[i];
    }
    return den > 0 ? num / den : 0;
}

} // namespace audiotest
