// The audio engine above its backend: effect ids, volumes, the voice language's variants with the
// English fallback, missing and broken files reported once, the record and the trace. What is heard
// comes from the AudioBackend in use (audio_backend.h). Depends on FileUtils (which assets exist), the
// log and the trace. Called on the main thread.
#include "core/audio.h"

#include "core/audio_backend.h"
#include "core/files.h"
#include "core/log.h"
#include "core/trace.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

namespace eng {

struct AudioEngine::Impl {
    std::unique_ptr<AudioBackend> backend = makeNullAudioBackend();
    bool chosen = false;   // init() was called since start or shutdown
    std::string announced; // the backend the log named last
    bool devicePaused = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;

    // Names looked up in the pack (true: it has them), and names whose decoding failed, so that
    // neither is searched or decoded again on every play. Both are forgotten by purgeCache.
    std::unordered_map<std::string, bool> exists;
    std::set<std::string> failedNames;
    std::set<std::string> reportedNames;

    std::set<unsigned> playing;  // started and not stopped or finished
    std::vector<unsigned> ended; // scratch for the backend's finished ids, kept to avoid allocating
    unsigned nextId = 1;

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

    bool inPack(const std::string& file) {
        auto [it, added] = exists.try_emplace(file, false);
        if (added) it->second = !FileUtils::instance().fullPathForFilename(file).empty();
        return it->second;
    }

    // The variant of file in the voice folder when the pack has one, else file.
    const std::string& effectFileFor(const std::string& file) {
        if (voiceFolder.empty()) return file;
        auto [it, added] = resolved.try_emplace(file, file);
        if (added) {
            std::string variant = voiceFolder + "/" + file;
            if (inPack(variant)) it->second = std::move(variant);
        }
        return it->second;
    }

    // Forgets the effects the backend reports ended since the last call.
    void collectFinished() {
        ended.clear();
        backend->takeFinished(ended);
        for (unsigned id : ended) playing.erase(id);
    }

    // "kind:file" reported once: missing from the pack, or there but not decodable.
    void reportMissing(const char* kind, const std::string& file) {
        if (reportOnce(std::string(kind) + ":" + file))
            ENG_WARN("AudioEngine: %s '%s' not found", kind, file.c_str());
    }
    void reportBroken(const char* kind, const std::string& file, const std::string& why) {
        failedNames.insert(file);
        if (reportOnce(std::string(kind) + ":" + file))
            ENG_WARN("AudioEngine: %s '%s' cannot be decoded: %s", kind, file.c_str(), why.c_str());
    }

    void announce() {
        const std::string name = backend->name();
        if (name == announced) return;
        announced = name;
        ENG_LOG("AudioEngine: sounds play through %s", name.c_str());
    }

    // The previous backend stops everything as it goes.
    void replaceBackend(std::unique_ptr<AudioBackend> next) {
        backend = next ? std::move(next) : makeNullAudioBackend();
        backend->setMusicVolume(musicVolume);
        backend->setEffectsVolume(effectsVolume);
        if (devicePaused) backend->setDevicePaused(true);
        // What the previous backend played is not playing anywhere now, and what it could not decode
        // is tried (and reported) again.
        playing.clear();
        failedNames.clear();
        reportedNames.clear();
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
    // Never destroyed: a backend's mixing thread may still run while static destructors do.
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

// ---- Backend ----

void AudioEngine::init(std::unique_ptr<AudioBackend> backend) {
    auto* d = impl();
    d->replaceBackend(std::move(backend));
    d->chosen = true;
    d->announce();
}

void AudioEngine::init() {
    auto* d = impl();
    if (d->chosen) return;
    d->chosen = true;
    d->announce();
}

void AudioEngine::shutdown() {
    auto* d = impl();
    d->replaceBackend(nullptr);
    d->chosen = false;
}

std::string AudioEngine::backendName() const {
    return impl_->backend->name();
}

void AudioEngine::pauseDevice() {
    auto* d = impl();
    if (d->devicePaused) return;
    d->devicePaused = true;
    d->backend->setDevicePaused(true);
}

void AudioEngine::resumeDevice() {
    auto* d = impl();
    if (!d->devicePaused) return;
    d->devicePaused = false;
    d->backend->setDevicePaused(false);
}

bool AudioEngine::devicePaused() const {
    return impl_->devicePaused;
}

// ---- Music ----

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    auto* d = impl();
    if (!d->inPack(file)) {
        d->reportMissing("music", file);
        d->backend->stopMusic();
    } else if (d->failedNames.count(file)) {
        d->backend->stopMusic();
    } else if (std::string error; !d->backend->playMusic(file, loop, error)) {
        d->reportBroken("music", file, error);
    }
    d->record(AudioEvent::MusicPlay, file, 0, loop);
}

void AudioEngine::pauseBackgroundMusic() {
    impl()->backend->pauseMusic();
    impl()->record(AudioEvent::MusicPause);
}

void AudioEngine::resumeBackgroundMusic() {
    impl()->backend->resumeMusic();
    impl()->record(AudioEvent::MusicResume);
}

void AudioEngine::stopBackgroundMusic() {
    impl()->backend->stopMusic();
    impl()->record(AudioEvent::MusicStop);
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return impl_->backend->musicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float v) {
    auto* d = impl();
    d->musicVolume = checkedVolume(v, d->musicVolume, "music");
    d->backend->setMusicVolume(d->musicVolume);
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
    if (!d->inPack(file)) {
        d->reportMissing("effect", file);
    } else if (!d->failedNames.count(file)) {
        std::string error;
        if (d->backend->playEffect(id, file, loop, error))
            d->playing.insert(id);
        else if (!error.empty())
            d->reportBroken("effect", file, error);
    }
    d->record(AudioEvent::EffectPlay, name, id, loop, file);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    auto* d = impl();
    d->collectFinished();
    // Only an id still playing reaches the backend: a stale one never stops a later effect.
    if (d->playing.erase(id)) d->backend->stopEffect(id);
    d->record(AudioEvent::EffectStop, {}, id);
}

void AudioEngine::pauseAllEffects() {
    auto* d = impl();
    d->collectFinished();
    d->backend->pauseEffects();
    d->record(AudioEvent::EffectPauseAll);
}

void AudioEngine::resumeAllEffects() {
    auto* d = impl();
    d->collectFinished();
    d->backend->resumeEffects();
    d->record(AudioEvent::EffectResumeAll);
}

void AudioEngine::stopAllEffects() {
    auto* d = impl();
    d->backend->stopEffects();
    d->collectFinished();
    d->playing.clear();
    d->record(AudioEvent::EffectStopAll);
}

void AudioEngine::setEffectsVolume(float v) {
    auto* d = impl();
    d->collectFinished();
    d->effectsVolume = checkedVolume(v, d->effectsVolume, "effects");
    d->backend->setEffectsVolume(d->effectsVolume);
    d->record(AudioEvent::EffectVolume);
}

float AudioEngine::effectsVolume() const {
    return impl_->effectsVolume;
}

std::vector<unsigned> AudioEngine::playingEffects() const {
    impl_->collectFinished();
    return {impl_->playing.begin(), impl_->playing.end()};
}

void AudioEngine::purgeCache() {
    auto* d = impl();
    d->collectFinished();
    d->backend->purgeCache();
    // Names that failed are tried again on their next play, and files and variants looked for again
    // (one may have been added since).
    d->failedNames.clear();
    d->exists.clear();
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
