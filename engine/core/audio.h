// The audio engine: one background music stream and short effects, with a record of every event so
// tests can check what was asked for. The ids, volumes, voice-language variants, record and trace live
// here; the sound itself comes from an AudioBackend (audio_backend.h): OpenAL Soft or the null one.
#pragma once

#include <memory>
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

class AudioBackend;

class AudioEngine {
  public:
    static AudioEngine& instance();

    // Plays through backend from now on (null: the null backend), stopping what the previous one
    // played; the volumes and the device pause in force carry over. The log names the backend once.
    void init(std::unique_ptr<AudioBackend> backend);
    // Keeps the backend in use; the first call without one chooses the null backend.
    void init();
    // Stops everything and drops the backend; later calls record on the null backend.
    void shutdown();
    // What plays the sounds, for the log and the tests.
    std::string backendName() const;

    // The whole game goes to the background (the host's pause, the window's lost focus) and comes
    // back: the device is paused and nothing is heard until resumeDevice, which continues every sound
    // where it stopped. Not recorded: the game's own volume and pause calls are.
    void pauseDevice();
    void resumeDevice();
    bool devicePaused() const;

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

    // Drops decoded sounds (keeps what is playing); names that were missing or broken are tried again.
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
