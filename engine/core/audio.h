// The audio engine: one background music stream and short effects, with a record of every event so
// tests can check what was heard without a sound card. Backed by SDL_mixer (dummy driver headless).
#pragma once

#include <string>
#include <vector>

namespace eng {

struct AudioEvent {
    enum Kind {
        MusicPlay,
        MusicPause,
        MusicResume,
        MusicStop,
        MusicVolume,
        EffectPlay,
        EffectStop,
        EffectPauseAll,
        EffectResumeAll,
        EffectStopAll,
        EffectVolume
    };
    Kind kind;
    std::string file;  // MusicPlay, EffectPlay: the name the caller passed
    unsigned id = 0;   // EffectPlay, EffectStop
    bool loop = false; // MusicPlay, EffectPlay
    float musicVolume; // the volumes in force after the event
    float effectsVolume;
    std::string played; // EffectPlay: the file loaded for it (file, or its variant in the voice language)
};

class AudioEngine {
  public:
    static AudioEngine& instance();

    // Opens the mixer; without a device (or with SDL's dummy driver) everything still records events.
    void init();
    void shutdown();

    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float v); // 0..1
    float backgroundMusicVolume() const;

    // Returns an id that is never 0, even when the file is missing (then nothing is heard).
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float v); // 0..1
    float effectsVolume() const;
    // Effects started and not yet stopped or finished.
    std::vector<unsigned> playingEffects() const;

    // The voice language: a folder of the asset pack holding variants of effects under their own names.
    // While it is set, playEffect("F") plays "FOLDER/F" when the pack has it and "F" otherwise; an empty
    // folder (the default) plays every file as named. Takes effect for the next effect started; the
    // record and the trace keep the name passed, the event's `played` the file chosen.
    void setVoiceLanguage(const std::string& folder);
    const std::string& voiceLanguage() const;
    // The file playEffect(file) loads now: its variant in the voice language, or file itself.
    std::string effectFileFor(const std::string& file);

    // Drops decoded sounds (keeps what is playing).
    void purgeCache();

    // The record of events grows only while recording is on (tests); turning it off drops it.
    void setRecording(bool on);
    const std::vector<AudioEvent>& events() const;
    void clearEvents();

  private:
    AudioEngine() = default;
    struct Impl;
    Impl* impl();
    Impl* impl_ = nullptr;
};

} // namespace eng
