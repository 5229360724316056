// The audio engine on SDL_mixer: one music stream, effects on mixer channels, and a record of every
// call. Without an audio device it keeps the record and the volumes and plays nothing.
// Depends on SDL2, SDL_mixer, FileUtils (asset paths) and the log. Called on the main thread.
#include "core/audio.h"
#include "core/trace.h"

#include "core/files.h"
#include "core/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

namespace eng {
namespace {

constexpr int kChannels = 32;

// Channels SDL_mixer reported finished. Mix_ChannelFinished runs on the audio thread (and inside
// Mix_HaltChannel), so it only records the number; the main thread looks at it on its next call.
struct FinishedChannels {
    std::mutex mutex;
    std::vector<int> channels;
};

FinishedChannels& finished() {
    static FinishedChannels* f = new FinishedChannels; // the audio thread may outlive static destructors
    return *f;
}

void onChannelFinished(int channel) {
    auto& f = finished();
    std::lock_guard lock(f.mutex);
    f.channels.push_back(channel);
}

int mixerVolume(float v) {
    return int(std::lround(v * MIX_MAX_VOLUME));
}

// SDL_mixer reads a sound from an asset's bytes in memory (a view into the archive or a buffer); null
// for a file too large for it, which the decoder then reports as unreadable.
SDL_RWops* readerOf(const AssetBytes& bytes) {
    return bytes.size() <= size_t(INT_MAX) ? SDL_RWFromConstMem(bytes.data(), int(bytes.size())) : nullptr;
}

} // namespace

struct AudioEngine::Impl {
    bool opened = false;     // a device is open and SDL_mixer plays
    bool openFailed = false; // reported once
    bool audioSubsystem = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;

    Mix_Music* music = nullptr;
    std::string musicPath;
    AssetBytes musicBytes; // the file the music streams from, in place when the archive stores it
    // Without a device: what a player would be doing.
    enum class MusicState { Stopped, Playing, Paused } musicState = MusicState::Stopped;

    // Decoded effects by asset name; a name that failed is remembered so it is not retried every play.
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    std::set<std::string> failedNames;
    std::set<std::string> reportedNames;

    struct Effect {
        int channel; // -1 without a device
    };
    std::map<unsigned, Effect> playing; // started and not stopped or finished
    std::vector<unsigned> channelOwner; // the id last started on each channel, 0 when none
    unsigned nextId = 1;
    bool reportedNoChannel = false;

    // The voice language's folder ("" for none), and the file each name resolved to under it, so that
    // the pack is searched once per name and language.
    std::string voiceFolder;
    std::unordered_map<std::string, std::string> resolved;

    // Kept only while a test asks for it; a shipped game records nothing.
    std::vector<AudioEvent> events;
    bool recording = false;

    void record(AudioEvent::Kind kind, const std::string& file = {}, unsigned id = 0, bool loop = false,
                const std::string& played = {}) {
        if (trace::on()) traceEvent(kind, file, id);
        if (recording) events.push_back({kind, file, id, loop, musicVolume, effectsVolume, played});
    }

    // The variant of file in the voice folder when the pack has one, else file.
    const std::string& effectFileFor(const std::string& file) {
        if (voiceFolder.empty()) return file;
        auto [it, added] = resolved.try_emplace(file, file);
        if (added) {
            std::string variant = voiceFolder + "/" + file;
            if (!FileUtils::instance().fullPathForFilename(variant).empty()) it->second = std::move(variant);
        }
        return it->second;
    }

    void traceEvent(AudioEvent::Kind kind, const std::string& file, unsigned id) const {
        switch (kind) {
        case AudioEvent::MusicPlay:
            trace::music(file);
            break;
        case AudioEvent::MusicVolume:
            trace::volume(true, musicVolume);
            break;
        case AudioEvent::EffectPlay:
            trace::sound(id, file);
            break;
        case AudioEvent::EffectStop:
            trace::stop(id);
            break;
        case AudioEvent::EffectStopAll:
            trace::stopAll();
            break;
        case AudioEvent::EffectVolume:
            trace::volume(false, effectsVolume);
            break;
        default:
            break;
        }
    }

    bool reportOnce(const std::string& key) { return reportedNames.insert(key).second; }

    // Drops the effects whose channel went quiet since the last call. A reported channel that plays
    // again was restarted by this thread after the report, so its current owner stays.
    void collectFinished() {
        std::vector<int> done;
        {
            auto& f = finished();
            std::lock_guard lock(f.mutex);
            done.swap(f.channels);
        }
        if (!opened) return;
        for (int c : done) {
            if (c < 0 || c >= int(channelOwner.size()) || channelOwner[c] == 0) continue;
            if (Mix_Playing(c)) continue;
            playing.erase(channelOwner[c]);
            channelOwner[c] = 0;
        }
    }

    // nullptr when the asset is missing or cannot be decoded (logged once per name).
    Mix_Chunk* chunkFor(const std::string& file) {
        if (auto it = chunks.find(file); it != chunks.end()) return it->second;
        if (failedNames.count(file)) return nullptr;
        const std::optional<AssetBytes> bytes = FileUtils::instance().openAsset(file);
        Mix_Chunk* chunk = nullptr;
        if (!bytes) {
            if (reportOnce("effect:" + file)) ENG_WARN("AudioEngine: effect '%s' not found", file.c_str());
        } else if (!(chunk = Mix_LoadWAV_RW(readerOf(*bytes), 1))) { // decoded whole: the bytes may go
            if (reportOnce("effect:" + file))
                ENG_WARN("AudioEngine: effect '%s' cannot be decoded: %s", file.c_str(), Mix_GetError());
        }
        if (!chunk) {
            failedNames.insert(file);
            return nullptr;
        }
        chunks[file] = chunk;
        return chunk;
    }

    bool chunkInUse(Mix_Chunk* chunk) const {
        for (int c = 0; c < int(channelOwner.size()); ++c)
            if (channelOwner[c] != 0 && Mix_GetChunk(c) == chunk) return true;
        return false;
    }

    void freeMusic() {
        if (music) Mix_FreeMusic(music);
        music = nullptr;
        musicPath.clear();
        musicBytes = {};
    }
};

namespace {

// Out-of-range volumes are clamped; NaN keeps the volume in force.
float checkedVolume(float v, float current, const char* what) {
    if (std::isnan(v)) {
        ENG_WARN("AudioEngine: %s volume NaN ignored", what);
        return current;
    }
    if (v < 0.0f || v > 1.0f) {
        float clamped = std::clamp(v, 0.0f, 1.0f);
        ENG_WARN("AudioEngine: %s volume %g clamped to %g", what, double(v), double(clamped));
        return clamped;
    }
    return v;
}

} // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine* a = [] {
        auto* p = new AudioEngine;
        p->impl_ = new Impl;
        return p;
    }();
    return *a;
}

AudioEngine::Impl* AudioEngine::impl() {
    return impl_;
}

// ---- Device ----

void AudioEngine::init() {
    auto* d = impl();
    if (d->opened) return;
    if (!d->audioSubsystem) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (!d->openFailed)
                ENG_WARN("AudioEngine: no audio (%s); sounds are recorded, not heard", SDL_GetError());
            d->openFailed = true;
            return;
        }
        d->audioSubsystem = true;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        ENG_WARN("AudioEngine: no MP3 decoder: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0 &&
        Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (!d->openFailed)
            ENG_WARN("AudioEngine: no audio device (%s); sounds are recorded, not heard", Mix_GetError());
        d->openFailed = true;
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        d->audioSubsystem = false;
        return;
    }
    d->opened = true;
    Mix_AllocateChannels(kChannels);
    d->channelOwner.assign(kChannels, 0);
    Mix_ChannelFinished(onChannelFinished);
    Mix_Volume(-1, mixerVolume(d->effectsVolume));
    Mix_VolumeMusic(mixerVolume(d->musicVolume));
    // Effects recorded before the device opened are not playing anywhere, and no channel reports
    // their end.
    d->playing.clear();
}

void AudioEngine::shutdown() {
    auto* d = impl();
    if (d->opened) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_ChannelFinished(nullptr);
        d->freeMusic();
        for (auto& [name, chunk] : d->chunks) Mix_FreeChunk(chunk);
        d->chunks.clear();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (d->audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d->audioSubsystem = false;
    d->opened = false;
    d->failedNames.clear();
    d->playing.clear();
    d->channelOwner.clear();
    d->musicState = Impl::MusicState::Stopped;
    std::lock_guard lock(finished().mutex);
    finished().channels.clear();
}

// ---- Music ----

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    auto* d = impl();
    std::string path = FileUtils::instance().fullPathForFilename(file);
    d->musicState = Impl::MusicState::Stopped;
    if (path.empty()) {
        if (d->reportOnce("music:" + file)) ENG_WARN("AudioEngine: music '%s' not found", file.c_str());
        if (d->opened) Mix_HaltMusic();
    } else if (!d->opened) {
        d->musicState = Impl::MusicState::Playing;
    } else {
        if (path != d->musicPath) {
            d->freeMusic();
            // The music streams from its bytes as it plays, so they are kept with it.
            std::optional<AssetBytes> bytes = FileUtils::instance().openAsset(file);
            d->music = bytes ? Mix_LoadMUS_RW(readerOf(*bytes), 1) : nullptr;
            if (d->music) {
                d->musicPath = path;
                d->musicBytes = std::move(*bytes);
            } else if (d->reportOnce("music:" + file))
                ENG_WARN("AudioEngine: music '%s' cannot be decoded: %s", file.c_str(), Mix_GetError());
        }
        if (!d->music)
            Mix_HaltMusic();
        else if (Mix_PlayMusic(d->music, loop ? -1 : 1) != 0)
            ENG_WARN("AudioEngine: music '%s' cannot be played: %s", file.c_str(), Mix_GetError());
        Mix_VolumeMusic(mixerVolume(d->musicVolume));
    }
    d->record(AudioEvent::MusicPlay, file, 0, loop);
}

void AudioEngine::pauseBackgroundMusic() {
    auto* d = impl();
    if (d->opened)
        Mix_PauseMusic();
    else if (d->musicState == Impl::MusicState::Playing)
        d->musicState = Impl::MusicState::Paused;
    d->record(AudioEvent::MusicPause);
}

void AudioEngine::resumeBackgroundMusic() {
    auto* d = impl();
    if (d->opened)
        Mix_ResumeMusic();
    else if (d->musicState == Impl::MusicState::Paused)
        d->musicState = Impl::MusicState::Playing;
    d->record(AudioEvent::MusicResume);
}

void AudioEngine::stopBackgroundMusic() {
    auto* d = impl();
    if (d->opened) Mix_HaltMusic();
    d->musicState = Impl::MusicState::Stopped;
    d->record(AudioEvent::MusicStop);
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (impl_->opened) return Mix_PlayingMusic() && !Mix_PausedMusic();
    return impl_->musicState == Impl::MusicState::Playing;
}

void AudioEngine::setBackgroundMusicVolume(float v) {
    auto* d = impl();
    d->musicVolume = checkedVolume(v, d->musicVolume, "music");
    if (d->opened) Mix_VolumeMusic(mixerVolume(d->musicVolume));
    d->record(AudioEvent::MusicVolume);
}

float AudioEngine::backgroundMusicVolume() const {
    return impl_->musicVolume;
}

// ---- Effects ----

unsigned AudioEngine::playEffect(const std::string& name, bool loop) {
    auto* d = impl();
    d->collectFinished();
    unsigned id = d->nextId++;
    if (d->nextId == 0) d->nextId = 1;
    const std::string file = d->effectFileFor(name);
    if (file != name && d->reportOnce("variant:" + file))
        ENG_LOG("AudioEngine: '%s' plays '%s' (voice language '%s')", name.c_str(), file.c_str(),
                d->voiceFolder.c_str());
    if (!d->opened) {
        if (!FileUtils::instance().fullPathForFilename(file).empty())
            d->playing[id] = {-1};
        else if (d->reportOnce("effect:" + file))
            ENG_WARN("AudioEngine: effect '%s' not found", file.c_str());
    } else if (Mix_Chunk* chunk = d->chunkFor(file)) {
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            if (!d->reportedNoChannel)
                ENG_WARN("AudioEngine: no free channel for '%s': %s", file.c_str(), Mix_GetError());
            d->reportedNoChannel = true;
        } else {
            Mix_Volume(channel, mixerVolume(d->effectsVolume));
            // The mixer handed out this channel, so whatever it played before is over.
            if (unsigned old = d->channelOwner[channel]) d->playing.erase(old);
            d->channelOwner[channel] = id;
            d->playing[id] = {channel};
        }
    }
    d->record(AudioEvent::EffectPlay, name, id, loop, file);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    auto* d = impl();
    d->collectFinished();
    if (auto it = d->playing.find(id); it != d->playing.end()) {
        int channel = it->second.channel;
        // Only the effect that still owns its channel is halted, never a later one reusing it.
        if (channel >= 0 && d->channelOwner[channel] == id) {
            d->channelOwner[channel] = 0;
            Mix_HaltChannel(channel);
        }
        d->playing.erase(it);
    }
    d->record(AudioEvent::EffectStop, {}, id);
}

void AudioEngine::pauseAllEffects() {
    auto* d = impl();
    d->collectFinished();
    if (d->opened) Mix_Pause(-1);
    d->record(AudioEvent::EffectPauseAll);
}

void AudioEngine::resumeAllEffects() {
    auto* d = impl();
    d->collectFinished();
    if (d->opened) Mix_Resume(-1);
    d->record(AudioEvent::EffectResumeAll);
}

void AudioEngine::stopAllEffects() {
    auto* d = impl();
    d->collectFinished();
    if (d->opened) Mix_HaltChannel(-1);
    std::fill(d->channelOwner.begin(), d->channelOwner.end(), 0u);
    d->playing.clear();
    d->record(AudioEvent::EffectStopAll);
}

void AudioEngine::setEffectsVolume(float v) {
    auto* d = impl();
    d->collectFinished();
    d->effectsVolume = checkedVolume(v, d->effectsVolume, "effects");
    if (d->opened) Mix_Volume(-1, mixerVolume(d->effectsVolume));
    d->record(AudioEvent::EffectVolume);
}

float AudioEngine::effectsVolume() const {
    return impl_->effectsVolume;
}

std::vector<unsigned> AudioEngine::playingEffects() const {
    impl_->collectFinished();
    std::vector<unsigned> ids;
    for (const auto& [id, e] : impl_->playing) ids.push_back(id);
    return ids;
}

void AudioEngine::purgeCache() {
    auto* d = impl();
    d->collectFinished();
    for (auto it = d->chunks.begin(); it != d->chunks.end();) {
        if (d->chunkInUse(it->second)) {
            ++it;
            continue;
        }
        Mix_FreeChunk(it->second);
        it = d->chunks.erase(it);
    }
    // Names that failed are tried again on their next play, and variants looked for again (a file may
    // have been added since).
    d->failedNames.clear();
    d->resolved.clear();
}

// ---- Voice language ----

void AudioEngine::setVoiceLanguage(const std::string& folder) {
    auto* d = impl();
    if (folder == d->voiceFolder) return;
    d->voiceFolder = folder;
    d->resolved.clear();
}

const std::string& AudioEngine::voiceLanguage() const {
    return impl_->voiceFolder;
}

std::string AudioEngine::effectFileFor(const std::string& file) {
    return impl()->effectFileFor(file);
}

// ---- Record ----

const std::vector<AudioEvent>& AudioEngine::events() const {
    return impl_->events;
}

void AudioEngine::clearEvents() {
    impl()->events.clear();
}

void AudioEngine::setRecording(bool on) {
    impl()->recording = on;
    if (!on) impl()->events.clear();
}

} // namespace eng
