// OpenAL Soft: the device and its context, the effects' voices (one source each) over cached buffers,
// the music stream on its own source, and the device pause. The main thread makes every effect call;
// the music is also fed by a thread of the device's own (not on a loopback device, whose caller feeds
// it in render()), so the music's state is behind a mutex.
#include "openal/openal_backend.h"

#include "core/audio.h"
#include "core/log.h"
#include "openal/effect_cache.h"
#include "openal/al_helpers.h"
#include "openal/mp3_decoder.h"
#include "openal/music_stream.h"

#include <AL/alc.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {
namespace {

using namespace audio_constants;

// ---- The backend ----

class Backend final : public OpenAlBackend {
  public:
    Backend(ALCdevice* device, ALCcontext* context, bool loopback, std::string name, OpenAlOptions options)
        : device_(device), context_(context), loopback_(loopback), name_(std::move(name)),
          cache_(options.cacheBytes, [](unsigned handle) {
              ALuint b = handle;
              alDeleteBuffers(1, &b);
          }) {
        canPauseDevice_ = !loopback && alcIsExtensionPresent(device, "ALC_SOFT_pause_device");
        music_.create();
        alGetError();
        for (int i = 0; i < options.effectVoices; ++i) {
            ALuint s = 0;
            alGenSources(1, &s);
            if (alGetError() != AL_NO_ERROR) break; // the device has no more
            placeAtListener(s);
            voices_.emplace_back().source = s;
        }
        if (!loopback_) feeder_ = std::thread([this] { feedLoop(); });
    }

    ~Backend() override {
        if (feeder_.joinable()) {
            {
                std::lock_guard lock(musicMutex_);
                stopFeeding_ = true;
            }
            wake_.notify_all();
            feeder_.join();
        }
        ALCcontext* previous = alcGetCurrentContext();
        alcMakeContextCurrent(context_);
        for (Voice& v : voices_) {
            release(v);
            alDeleteSources(1, &v.source);
        }
        cache_.purge();
        music_.destroy();
        alcMakeContextCurrent(previous != context_ ? previous : nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string name() const override { return name_; }

    // ---- Music ----

    bool playMusic(const std::string& file, bool loop, std::string& error) override {
        std::lock_guard lock(musicMutex_);
        if (!music_.play(file, loop, held_, error)) return false;
        alSourcef(music_.source(), AL_GAIN, musicVolume_);
        wake_.notify_all();
        return true;
    }
    void pauseMusic() override {
        std::lock_guard lock(musicMutex_);
        music_.pause();
        wake_.notify_all(); // to sleep until the music plays again
    }
    void resumeMusic() override {
        std::lock_guard lock(musicMutex_);
        music_.resume(held_);
        wake_.notify_all();
    }
    void stopMusic() override {
        std::lock_guard lock(musicMutex_);
        music_.halt();
        wake_.notify_all();
    }
    bool musicPlaying() override {
        std::lock_guard lock(musicMutex_);
        return music_.playing();
    }
    void setMusicVolume(float volume) override {
        std::lock_guard lock(musicMutex_);
        musicVolume_ = volume;
        alSourcef(music_.source(), AL_GAIN, volume);
    }

    // ---- Effects ----

    bool playEffect(unsigned id, const std::string& file, bool loop, std::string& error) override {
        reap();
        EffectCache::Entry* entry = cache_.find(file);
        if (!entry && !(entry = decode(file, error))) return false;
        Voice* v = freeVoice();
        if (!v) v = giveWay();
        if (!v) {
            if (!reportedNoVoice_)
                ENG_WARN("AudioEngine: '%s' not heard: all %zu voices play loops", file.c_str(),
                         voices_.size());
            reportedNoVoice_ = true;
            return false;
        }
        ++entry->users;
        v->entry = entry;
        v->id = id;
        v->loop = loop;
        v->started = ++startCounter_;
        v->gamePaused = false;
        v->file = file;
        alSourcei(v->source, AL_BUFFER, ALint(entry->handle));
        alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(v->source, AL_GAIN, effectsVolume_);
        alSourceRewind(v->source);
        if (!held_) alSourcePlay(v->source);
        return true;
    }
    void stopEffect(unsigned id) override {
        for (Voice& v : voices_)
            if (v.id == id) release(v);
        shrinkCache();
    }
    void pauseEffects() override {
        for (Voice& v : voices_) {
            if (v.id == 0) continue;
            v.gamePaused = true;
            alSourcePause(v.source);
        }
    }
    void resumeEffects() override {
        for (Voice& v : voices_) {
            if (v.id == 0 || !v.gamePaused) continue;
            v.gamePaused = false;
            if (!held_) alSourcePlay(v.source);
        }
    }
    void stopEffects() override {
        for (Voice& v : voices_) release(v);
        finished_.clear();
        shrinkCache();
    }
    void setEffectsVolume(float volume) override {
        effectsVolume_ = volume;
        for (Voice& v : voices_)
            if (v.id != 0) alSourcef(v.source, AL_GAIN, volume);
    }
    void takeFinished(std::vector<unsigned>& ended) override {
        reap();
        ended.insert(ended.end(), finished_.begin(), finished_.end());
        finished_.clear();
    }

    void purgeCache() override {
        reap();
        cache_.purge();
    }

    void setDevicePaused(bool paused) override {
        if (canPauseDevice_) {
            paused ? alcDevicePauseSOFT(device_) : alcDeviceResumeSOFT(device_);
            return;
        }
        // Without the device pause every source is held by hand, and started again on resume unless
        // the game itself paused it.
        std::lock_guard lock(musicMutex_);
        held_ = paused;
        for (Voice& v : voices_) {
            if (v.id == 0) continue;
            if (paused)
                alSourcePause(v.source);
            else if (!v.gamePaused)
                alSourcePlay(v.source);
        }
        if (music_.playing()) paused ? alSourcePause(music_.source()) : alSourcePlay(music_.source());
    }

    // ---- Loopback and figures ----

    void render(float* out, int frames) override {
        if (!loopback_) return;
        {
            std::lock_guard lock(musicMutex_);
            music_.feed(held_);
        }
        alcRenderSamplesSOFT(device_, out, frames);
    }
    size_t cacheBytes() const override { return cache_.bytes(); }
    size_t cachePeakBytes() const override { return cache_.peakBytes(); }
    size_t cacheEntries() const override { return cache_.entries(); }
    FeedCounts feedCounts() override {
        std::lock_guard lock(musicMutex_);
        return {feedWakes_, music_.ranDry()};
    }

  private:
    struct Voice {
        ALuint source = 0;
        unsigned id = 0; // 0: free
        bool loop = false;
        bool gamePaused = false;
        uint64_t started = 0;
        EffectCache::Entry* entry = nullptr;
        std::string file;
    };

    EffectCache::Entry* decode(const std::string& file, std::string& error) {
        SoundBytes bytes = readSoundBytes(file);
        if (!bytes) {
            error = "cannot be read";
            return nullptr;
        }
        std::optional<Pcm> pcm = decodeMp3(std::move(bytes), error);
        if (!pcm) return nullptr;
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const size_t size = pcm->samples.size() * sizeof(int16_t);
        alBufferData(buffer, formatFor(pcm->channels), pcm->samples.data(), ALsizei(size), pcm->rate);
        if (ALenum e = alGetError(); e != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            error = std::string("the device takes no buffer: ") + alGetString(e);
            return nullptr;
        }
        return cache_.insert(file, buffer, size);
    }

    Voice* freeVoice() {
        for (Voice& v : voices_)
            if (v.id == 0) return &v;
        return nullptr;
    }

    // The oldest effect without loop stops for a new one; nullptr when every voice plays a loop.
    Voice* giveWay() {
        Voice* oldest = nullptr;
        for (Voice& v : voices_)
            if (!v.loop && (!oldest || v.started < oldest->started)) oldest = &v;
        if (!oldest) return nullptr;
        if (!reportedGiveWay_)
            ENG_WARN("AudioEngine: more than %zu effects at once; the oldest, '%s', gives way (said once)",
                     voices_.size(), oldest->file.c_str());
        reportedGiveWay_ = true;
        finished_.push_back(oldest->id);
        release(*oldest);
        return oldest;
    }

    void release(Voice& v) {
        if (v.id == 0) return;
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        --v.entry->users;
        v.entry = nullptr;
        v.id = 0;
    }

    // Frees the voices whose sound ended on its own and lets the cache shrink to its bound again.
    void reap() {
        bool freed = false;
        for (Voice& v : voices_) {
            if (v.id == 0 || sourceState(v.source) != AL_STOPPED) continue;
            finished_.push_back(v.id);
            release(v);
            freed = true;
        }
        if (freed) shrinkCache();
    }

    // Back within the bound once sounds that held it above stopped.
    void shrinkCache() {
        if (cache_.bytes() > cache_.bound()) cache_.trim();
    }

    // Wakes once a buffer has been played, to refill it, and sleeps while no music plays: waking on a
    // short interval cost more in the kernel than decoding the music.
    void feedLoop() {
        std::unique_lock lock(musicMutex_);
        while (!stopFeeding_) {
            if (const int ms = music_.msUntilBufferPlayed(); ms < 0)
                wake_.wait(lock);
            else
                wake_.wait_for(lock, std::chrono::milliseconds(ms + kFeedLateMs));
            if (stopFeeding_) break;
            ++feedWakes_;
            music_.feed(held_);
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    bool canPauseDevice_ = false;
    std::string name_;
    EffectCache cache_;
    std::vector<Voice> voices_;
    std::vector<unsigned> finished_; // ended or gave way, not yet taken
    uint64_t startCounter_ = 0;
    float effectsVolume_ = 1.0f;
    bool reportedNoVoice_ = false;
    bool reportedGiveWay_ = false;

    std::mutex musicMutex_; // guards music_, musicVolume_, held_ and stopFeeding_
    MusicStream music_;
    float musicVolume_ = 1.0f;
    bool held_ = false; // every source paused by hand for the device pause
    bool stopFeeding_ = false;
    int feedWakes_ = 0;
    std::condition_variable wake_;
    std::thread feeder_;
};

// How a device mixes, the output and the loopback alike (the list ends with its 0): at rate, with the
// voices the backend asks for, no HRTF (the sounds are not placed in space: on headphones it would
// only colour them, at many times the mixing's cost) and the output limiter as options say.
std::vector<ALCint> mixingAttributes(int rate, OpenAlOptions options) {
    return {ALC_FREQUENCY,
            rate,
            ALC_MONO_SOURCES,
            options.effectVoices + 1,
            ALC_STEREO_SOURCES,
            1,
            ALC_HRTF_SOFT,
            ALC_FALSE,
            ALC_OUTPUT_LIMITER_SOFT,
            options.outputLimiter ? ALC_TRUE : ALC_FALSE,
            0};
}

std::unique_ptr<OpenAlBackend> makeBackend(ALCdevice* device, const ALCint* attributes, bool loopback,
                                           std::string name, OpenAlOptions options, std::string& error) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        error = "no context on the device";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    if (!loopback) {
        // The rate the output took: a device may give another than the one asked for.
        ALCint rate = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
        name += ", mixing at " + std::to_string(rate) + " Hz";
    }
    return std::make_unique<Backend>(device, context, loopback, std::move(name), options);
}

} // namespace

OpenAlBackend::~OpenAlBackend() = default;

std::unique_ptr<OpenAlBackend> OpenAlBackend::openDevice(std::string& error, OpenAlOptions options) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "OpenAL Soft opens no output device";
        return nullptr;
    }
    const ALCchar* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
    std::string name = std::string("OpenAL Soft on '") + (deviceName ? deviceName : "?") + "'";
    // The outputs OpenAL Soft was told to use (its silent "null" one, say, where there is no sound card).
    if (const char* drivers = std::getenv("ALSOFT_DRIVERS"))
        name += std::string(" (ALSOFT_DRIVERS=") + drivers + ")";
    const std::vector<ALCint> attributes = mixingAttributes(kMixingRate, options);
    return makeBackend(device, attributes.data(), false, std::move(name), options, error);
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openLoopback(int rate, int channels, std::string& error,
                                                           OpenAlOptions options) {
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) {
        error = "OpenAL Soft has no loopback device";
        return nullptr;
    }
    const ALCint layout = channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
    if (!alcIsRenderFormatSupportedSOFT(device, rate, layout, ALC_FLOAT_SOFT)) {
        error = "the loopback device cannot mix " + std::to_string(channels) + " channels at " +
                std::to_string(rate) + " Hz";
        alcCloseDevice(device);
        return nullptr;
    }
    std::vector<ALCint> attributes = mixingAttributes(rate, options);
    attributes.insert(attributes.begin(),
                      {ALC_FORMAT_CHANNELS_SOFT, layout, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT});
    return makeBackend(device, attributes.data(), true,
                       "OpenAL Soft loopback at " + std::to_string(rate) + " Hz", options, error);
}

void startAudio() {
    std::string error;
    std::unique_ptr<AudioBackend> backend = OpenAlBackend::openDevice(error);
    if (!backend) backend = makeNullAudioBackend(error);
    AudioEngine::instance().init(std::move(backend));
}

} // namespace eng
