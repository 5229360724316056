// Particle systems from XML property-list definition files (gravity and radius emitters), simulated
// per frame and drawn as one batch of textured quads. Depends on node, render, the texture cache of
// the director, FileUtils and the plist and base64/gzip readers.
//
// Particles live in the system's own coordinate space: moving the node moves the particles already
// emitted with it (the definition's position type is not used), and its scale and rotation apply to
// the whole cloud. The definition's source position is not used either: the emitter is the node's origin.
#pragma once

#include "node.h"
#include "render.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

class PropertyList;

class ParticleSystem : public Node {
  public:
    enum class EmitterMode { Gravity = 0, Radius = 1 };

    // What a definition file says. Angles in degrees; sizes and distances in node units; colours 0..1.
    struct Config {
        EmitterMode mode = EmitterMode::Gravity;
        int maxParticles = 0;
        float duration = -1; // seconds; negative: endless
        float life = 0, lifeVar = 0;
        float angle = 0, angleVar = 0;
        float startSize = 0, startSizeVar = 0;
        float endSize = -1, endSizeVar = 0; // endSize -1: each particle keeps its start size
        float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
        Color4F startColor, startColorVar, endColor, endColorVar;
        Vec2 sourcePosVar;
        // Gravity mode.
        Vec2 gravity;
        float speed = 0, speedVar = 0;
        float radialAccel = 0, radialAccelVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
        // Radius mode: particles start at maxRadius and reach minRadius at the end of their life.
        float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
        BlendMode blend = BlendMode::Alpha;
    };

    struct Particle {
        Vec2 pos;    // node units, relative to the emitter
        Vec2 origin; // where it was emitted: the source position variance
        Color4F color, deltaColor;
        float size, deltaSize;
        float spin, deltaSpin; // degrees, clockwise
        float timeToLive;      // seconds
        // Gravity mode.
        Vec2 dir; // units per second
        float radialAccel, tangentialAccel;
        // Radius mode.
        float angle, turnRate; // radians, radians per second
        float radius, deltaRadius;
    };

    // Never null: a missing or unreadable file gives (after one log line) an empty system that is
    // finished from the start and draws nothing.
    static RefPtr<ParticleSystem> create(const std::string& plistFile);
    // The same from a definition's bytes already read; fileName names it in log lines and locates a
    // picture file it refers to.
    static RefPtr<ParticleSystem> createWithData(const std::vector<uint8_t>& bytes,
                                                 const std::string& fileName);
    // The systems made after this draw the sequences a new process's systems draw: two runs of one
    // play in one process (a test comparing them) then see the same particles.
    static void restartSequences();
    ~ParticleSystem() override;

    // No more emission; living particles run to the end of their life.
    void stopSystem();
    // Starts over: no living particles, elapsed time 0, emitting.
    void resetSystem();
    bool isActive() const { return active_; }
    // Stopped (or past its duration) with no particle left: update and draw do nothing.
    bool isFinished() const { return !active_ && count_ == 0; }
    int particleCount() const { return count_; }
    // Particles emitted since creation or the last reset.
    uint64_t totalEmitted() const { return totalEmitted_; }
    float duration() const { return config_.duration; }
    void setDuration(float seconds) { config_.duration = seconds; }
    // Once finished, the system removes itself (with cleanup) from its parent, so one-shot bursts do
    // not pile up in a scene. That includes a system stopped before it emitted anything.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    const Config& config() const { return config_; }
    // Emitted per second: maxParticles / life.
    float emissionRate() const { return emissionRate_; }
    BlendMode blendMode() const { return config_.blend; }
    // Null until a render device is attached to the director, or when the definition has no usable
    // picture; particles are then drawn as flat-coloured squares.
    Texture* texture() const { return texture_.get(); }
    std::span<const Particle> particles() const { return {particles_.data(), size_t(count_)}; }
    const std::string& fileName() const { return fileName_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(DrawContext& ctx, const Affine& transform) override;

  private:
    ParticleSystem();
    void load(const PropertyList& plist);
    void resolveTexture();
    void emitParticle();
    void stepParticles(float dt);
    void removeIfFinished();
    // Uniform in [-1, 1].
    float randomMinus1To1();

    std::string fileName_;
    Config config_;
    float emissionRate_ = 0;
    std::vector<Particle> particles_; // maxParticles slots; the first count_ are alive
    int count_ = 0;
    uint64_t totalEmitted_ = 0;
    float elapsed_ = 0, emitCounter_ = 0;
    bool active_ = false, autoRemove_ = false;
    bool report_ = true; // the first load of this file: its faults are logged
    uint64_t rng_;

    // The picture: a file name and/or embedded image bytes until a texture cache can take them.
    std::string textureFile_;
    std::vector<uint8_t> embeddedImage_;
    bool textureResolved_ = true;
    RefPtr<Texture> texture_;

    // Reused every frame: 4 vertices and 6 indices per particle slot.
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace eng
