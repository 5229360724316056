// The null audio backend: no device, nothing heard. It keeps only what a caller can ask back: whether
// the music plays. Effects never end on their own.
#include "core/audio_backend.h"

namespace eng {
namespace {

// Accepts every request without a device and tracks just a three-state music flag, which
// musicPlaying() reads back. Effect calls succeed without storing their ids, so the list of
// playing effects lives in the engine above.
class NullAudioBackend final : public AudioBackend {
  public:
    explicit NullAudioBackend(std::string reason) : reason_(std::move(reason)) {}
    std::string name() const override {
        // A reason of "muted" gives "the null backend (muted; sounds are recorded, not heard)".
        return "the null backend (" + (reason_.empty() ? std::string("no device") : reason_) +
               "; sounds are recorded, not heard)";
    }

    bool playMusic(const std::string&, bool, std::string&) override {
        music_ = Music::Playing;
        return true;
    }
    void pauseMusic() override {
        // Pausing stopped music changes nothing, otherwise a later resume would start it.
        if (music_ == Music::Playing) music_ = Music::Paused;
    }
    void resumeMusic() override {
        if (music_ == Music::Paused) music_ = Music::Playing;
    }
    void stopMusic() override { music_ = Music::Stopped; }
    bool musicPlaying() override { return music_ == Music::Playing; }
    void setMusicVolume(float) override {}

    bool playEffect(unsigned, const std::string&, bool, std::string&) override { return true; }
    void stopEffect(unsigned) override {}
    void pauseEffects() override {}
    void resumeEffects() override {}
    void stopEffects() override {}
    void setEffectsVolume(float) override {}
    // Adds no ids, so even a non-looping effect stays in the engine's playing set until it is
    // stopped or the backend is replaced.
    void takeFinished(std::vector<unsigned>&) override {}

    void purgeCache() override {}
    void setDevicePaused(bool) override {}

  private:
    std::string reason_;
    enum class Music { Stopped, Playing, Paused } music_ = Music::Stopped;
};

} // namespace

std::unique_ptr<AudioBackend> makeNullAudioBackend(std::string reason) {
    return std::make_unique<NullAudioBackend>(std::move(reason));
}

} // namespace eng
