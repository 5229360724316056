// The seam beneath the audio engine: what plays the sounds. AudioEngine (audio.h) keeps the ids, the
// volumes, the voice-language variants, the missing-file rule, the record and the trace above it, once
// for every backend; a backend only makes sound. Two exist: the null backend here (no device) and
// OpenAL Soft (engine/openal). All calls come from the main thread.
//
// A new backend provides:
//   - name(): a few words for the log line that says which backend plays;
//   - one music stream: playMusic (from the start, replacing any other; false with a reason when the
//     file cannot be decoded, and then silence), pause, resume, stop, musicPlaying (false once a
//     non-looping stream has ended), setMusicVolume (0..1, applies at once);
//   - effects under the engine's ids: playEffect (false with a reason when the file cannot be decoded;
//     false with an empty reason when it was not started for want of a voice, logged by the backend),
//     stopEffect, pause/resume/stop all, setEffectsVolume (0..1, playing and later effects);
//   - takeFinished: the ids of effects that ended on their own or gave way to a newer one since the
//     last call, appended to the vector (which it must not shrink);
//   - purgeCache: drop decoded sounds that nothing plays;
//   - setDevicePaused: the whole game went to the background (true) or came back (false); nothing is
//     heard while paused, and everything continues where it was on resume, effects started meanwhile
//     included. The game's own pauses (pauseMusic, pauseEffects) stay as they were across it.
// Files are given as the asset names the engine resolved (the variant already chosen, known to
// exist); a backend reads their bytes through FileUtils, never from a path of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual std::string name() const = 0;

    virtual bool playMusic(const std::string& file, bool loop, std::string& error) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool musicPlaying() = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual bool playEffect(unsigned id, const std::string& file, bool loop, std::string& error) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffects() = 0;
    virtual void resumeEffects() = 0;
    virtual void stopEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void takeFinished(std::vector<unsigned>& ended) = 0;

    virtual void purgeCache() = 0;
    virtual void setDevicePaused(bool paused) = 0;
};

// No device at all: nothing is heard. Music keeps its state (playing, paused, stopped) and effects
// play until they are stopped, so the engine's record and playingEffects() read as with a device.
// reason, when given, says in the backend's name why there is no device.
std::unique_ptr<AudioBackend> makeNullAudioBackend(std::string reason = {});

} // namespace eng
