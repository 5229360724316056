// Particle systems: loading a property-list definition, the per-frame simulation of gravity and
// radius emitters, and drawing all particles in one triangle batch.
#include "particle_system.h"

#include "base64_gzip.h"
#include "director.h"
#include "files.h"
#include "log.h"
#include "plist.h"
#include "texture_cache.h"

#include <algorithm>
#include <set>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

// Bounds memory for a definition that asks for absurd numbers.
constexpr int kMaxParticlesLimit = 10000;
// Far beyond any real definition's sizes, speeds, angles and times, and far from float's limits.
constexpr double kLargestValue = 1e6;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Lives run down in float frame steps; without slack a life of exactly n frames could last n + 1, and
// a system whose rate fills it exactly would then fall behind its rate a little every lifetime.
constexpr float kLifeSlack = 1e-4f;
// GL_ONE as a destination factor adds the source onto what is there.
constexpr int kGlOne = 1;

// Each system draws from its own sequence, so particles never disturb the game's random numbers, and
// the n-th system of a run always gets the same sequence.
uint64_t g_systemCount = 0;
constexpr uint64_t kSeedBase = 0x50A1'7E55'0000'0001ull;

// The splitmix64 finaliser. Seeds a step of the generator apart would give one sequence shifted by
// one draw; mixed seeds start far apart.
uint64_t mix64(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBull;
    return z ^ (z >> 31);
}

Color4F readColor(const PropertyList& p, const std::string& prefix) {
    return {float(p.number(prefix + "Red")), float(p.number(prefix + "Green")),
            float(p.number(prefix + "Blue")), float(p.number(prefix + "Alpha"))};
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

uint8_t toByte(float v) {
    return uint8_t(clamp01(v) * 255.0f + 0.5f);
}

// Files whose faults were reported already. A scene makes the same burst again and again; its file's
// faults are logged the first time it is loaded only, so each broken file gives one line.
bool firstLoad(const std::string& file) {
    static std::set<std::string> loaded;
    return loaded.insert(file).second;
}

std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

ParticleSystem::ParticleSystem() : rng_(mix64(kSeedBase + ++g_systemCount)) {}

void ParticleSystem::restartSequences() {
    g_systemCount = 0;
}

ParticleSystem::~ParticleSystem() = default;

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    auto bytes = FileUtils::instance().readAsset(plistFile);
    if (!bytes) {
        if (firstLoad(plistFile))
            ENG_WARN("particle file \"%s\" is missing; the system stays empty", plistFile.c_str());
        RefPtr<ParticleSystem> ps(new ParticleSystem());
        ps->fileName_ = plistFile;
        return ps;
    }
    return createWithData(*bytes, plistFile);
}

RefPtr<ParticleSystem> ParticleSystem::createWithData(const std::vector<uint8_t>& bytes,
                                                      const std::string& fileName) {
    RefPtr<ParticleSystem> ps(new ParticleSystem());
    ps->fileName_ = fileName;
    ps->report_ = firstLoad(fileName);
    std::string error;
    auto plist = PropertyList::parse(bytes, error);
    if (!plist) {
        if (ps->report_)
            ENG_WARN("particle file \"%s\" is not a property list (%s); the system stays empty",
                     fileName.c_str(), error.c_str());
        return ps;
    }
    ps->load(*plist);
    ps->resolveTexture();
    ps->resetSystem();
    return ps;
}

// --- loading ------------------------------------------------------------------------------------

void ParticleSystem::load(const PropertyList& p) {
    // Every number is held within +-kLargestValue: a damaged file's 1e300 would otherwise turn into
    // infinities (and integer conversions out of range) in the simulation and the drawing.
    auto within = [this](const char* key, double v) {
        if (std::abs(v) <= kLargestValue) return v;
        if (report_)
            ENG_WARN("particle file \"%s\": %s %g is out of range; using %g", fileName_.c_str(), key, v,
                     std::copysign(kLargestValue, v));
        return std::copysign(kLargestValue, v);
    };
    auto num = [&](const char* key, double fallback = 0) {
        return float(within(key, p.number(key, fallback)));
    };
    // Files disagree on the spelling of the acceleration variances.
    auto either = [&](const char* a, const char* b) { return float(within(a, p.number(a, p.number(b)))); };
    Config c;

    const double type = p.number("emitterType");
    if (type != 0 && type != 1 && report_)
        ENG_WARN("particle file \"%s\": emitter type %g is unknown; using gravity", fileName_.c_str(), type);
    c.mode = type == 1 ? EmitterMode::Radius : EmitterMode::Gravity;

    double maxParticles = p.number("maxParticles");
    if (maxParticles > kMaxParticlesLimit) {
        if (report_)
            ENG_WARN("particle file \"%s\": %.0f particles are too many; using %d", fileName_.c_str(),
                     maxParticles, kMaxParticlesLimit);
        maxParticles = kMaxParticlesLimit;
    }
    c.maxParticles = maxParticles > 0 ? int(maxParticles) : 0;
    c.duration = num("duration", -1);
    c.life = std::max(0.0f, num("particleLifespan"));
    c.lifeVar = num("particleLifespanVariance");
    c.angle = num("angle");
    c.angleVar = num("angleVariance");
    c.startSize = num("startParticleSize");
    c.startSizeVar = num("startParticleSizeVariance");
    c.endSize = num("finishParticleSize", -1);
    c.endSizeVar = num("finishParticleSizeVariance");
    c.startSpin = num("rotationStart");
    c.startSpinVar = num("rotationStartVariance");
    c.endSpin = num("rotationEnd");
    c.endSpinVar = num("rotationEndVariance");
    c.startColor = readColor(p, "startColor");
    c.startColorVar = readColor(p, "startColorVariance");
    c.endColor = readColor(p, "finishColor");
    c.endColorVar = readColor(p, "finishColorVariance");
    c.sourcePosVar = {num("sourcePositionVariancex"), num("sourcePositionVariancey")};
    c.gravity = {num("gravityx"), num("gravityy")};
    c.speed = num("speed");
    c.speedVar = num("speedVariance");
    c.radialAccel = num("radialAcceleration");
    c.radialAccelVar = either("radialAccelVariance", "radialAccelerationVariance");
    c.tangentialAccel = num("tangentialAcceleration");
    c.tangentialAccelVar = either("tangentialAccelVariance", "tangentialAccelerationVariance");
    c.maxRadius = num("maxRadius");
    c.maxRadiusVar = num("maxRadiusVariance");
    c.minRadius = num("minRadius");
    c.minRadiusVar = num("minRadiusVariance");
    c.rotatePerSecond = num("rotatePerSecond");
    c.rotatePerSecondVar = num("rotatePerSecondVariance");
    c.blend = p.number("blendFuncDestination", 771) == kGlOne ? BlendMode::Additive : BlendMode::Alpha;
    config_ = c;
    emissionRate_ = c.life > 0 ? float(c.maxParticles) / c.life : 0.0f;

    particles_.resize(size_t(c.maxParticles));
    vertices_.resize(size_t(c.maxParticles) * 4);
    indices_.resize(size_t(c.maxParticles) * 6);
    for (int i = 0; i < c.maxParticles; ++i) {
        const int v = i * 4, k = i * 6;
        indices_[k + 0] = v + 0, indices_[k + 1] = v + 1, indices_[k + 2] = v + 2;
        indices_[k + 3] = v + 0, indices_[k + 4] = v + 2, indices_[k + 5] = v + 3;
    }

    textureFile_ = p.string("textureFileName");
    std::string embedded = p.string("textureImageData");
    if (!embedded.empty()) {
        // Decoded now so that a broken copy is reported with the file it came from.
        auto packed = base64Decode(embedded);
        auto image = packed ? gunzip(*packed) : std::nullopt;
        if (image)
            embeddedImage_ = std::move(*image);
        else if (textureFile_.empty() && report_)
            ENG_WARN("particle file \"%s\": the embedded picture is not gzip data in base64",
                     fileName_.c_str());
    }
    if (textureFile_.empty() && embeddedImage_.empty() && embedded.empty() && report_)
        ENG_WARN("particle file \"%s\" names no picture; particles are plain squares", fileName_.c_str());
    textureResolved_ = false;
}

void ParticleSystem::resolveTexture() {
    if (textureResolved_) return;
    Director& d = Director::instance();
    // Without a device there is no texture cache yet; the first draw tries again.
    if (!d.renderDevice()) return;
    textureResolved_ = true;
    TextureCache& cache = d.textureCache();
    Texture* tex = nullptr;
    // The cache reports a picture it was given and could not load; this file's own line is for a
    // picture that was never there to try, so that a broken picture gives one line, not two.
    bool tried = false;
    if (!textureFile_.empty()) {
        // The picture is looked up as named, beside the definition file, and by its bare file name
        // (editors sometimes store the path on the author's machine). Only names that exist go to the
        // cache, so a picture that is only embedded does not log a missing file.
        std::string base = textureFile_.substr(textureFile_.find_last_of('/') + 1);
        for (const std::string& name : {textureFile_, directoryOf(fileName_) + textureFile_, base}) {
            if (name.empty() || name[0] == '/' || FileUtils::instance().fullPathForFilename(name).empty())
                continue;
            tried = true;
            if ((tex = cache.addImage(name))) break;
        }
    }
    if (!tex && !embeddedImage_.empty()) {
        tried = true;
        tex = cache.addImageData(embeddedImage_, fileName_ + "#textureImageData");
    }
    if (!tex && !tried && !textureFile_.empty() && report_)
        ENG_WARN("particle file \"%s\": picture \"%s\" cannot be loaded; particles are plain squares",
                 fileName_.c_str(), textureFile_.c_str());
    texture_ = tex;
    embeddedImage_ = {};
}

// --- control ------------------------------------------------------------------------------------

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    // An empty system has nothing to emit and stays finished.
    if (config_.maxParticles == 0) return;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
    totalEmitted_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Again on every entry: a removal with cleanup ends the per-frame update.
    scheduleUpdate();
}

// --- simulation ---------------------------------------------------------------------------------

float ParticleSystem::randomMinus1To1() {
    // splitmix64: small state, good spread, and the same sequence on every platform.
    uint64_t z = mix64(rng_ += 0x9E37'79B9'7F4A'7C15ull);
    return float(double(z >> 11) * (2.0 / 9007199254740992.0) - 1.0);
}

void ParticleSystem::emitParticle() {
    ++totalEmitted_;
    const Config& c = config_;
    float life = c.life + c.lifeVar * randomMinus1To1();
    // A particle whose life is used up at birth is counted as emitted but never shown.
    if (life <= 0) return;
    Particle& p = particles_[size_t(count_++)];
    p.timeToLive = life;
    p.origin = {c.sourcePosVar.x * randomMinus1To1(), c.sourcePosVar.y * randomMinus1To1()};
    p.pos = p.origin;

    auto vary = [this](float base, float var) { return base + var * randomMinus1To1(); };
    Color4F start{
        clamp01(vary(c.startColor.r, c.startColorVar.r)), clamp01(vary(c.startColor.g, c.startColorVar.g)),
        clamp01(vary(c.startColor.b, c.startColorVar.b)), clamp01(vary(c.startColor.a, c.startColorVar.a))};
    Color4F end{clamp01(vary(c.endColor.r, c.endColorVar.r)), clamp01(vary(c.endColor.g, c.endColorVar.g)),
                clamp01(vary(c.endColor.b, c.endColorVar.b)), clamp01(vary(c.endColor.a, c.endColorVar.a))};
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    float startSize = std::max(0.0f, vary(c.startSize, c.startSizeVar));
    float endSize = c.endSize == -1 ? startSize : std::max(0.0f, vary(c.endSize, c.endSizeVar));
    p.size = startSize;
    p.deltaSize = (endSize - startSize) / life;

    float startSpin = vary(c.startSpin, c.startSpinVar);
    float endSpin = vary(c.endSpin, c.endSpinVar);
    p.spin = startSpin;
    p.deltaSpin = (endSpin - startSpin) / life;

    float angle = vary(c.angle, c.angleVar) * kDegToRad;
    if (c.mode == EmitterMode::Gravity) {
        float speed = vary(c.speed, c.speedVar);
        p.dir = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAccel = vary(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVar);
    } else {
        float startRadius = vary(c.maxRadius, c.maxRadiusVar);
        float endRadius = vary(c.minRadius, c.minRadiusVar);
        p.angle = angle;
        p.turnRate = vary(c.rotatePerSecond, c.rotatePerSecondVar) * kDegToRad;
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.pos = p.origin + Vec2(std::cos(angle), std::sin(angle)) * startRadius;
    }
}

void ParticleSystem::stepParticles(float dt) {
    const bool gravityMode = config_.mode == EmitterMode::Gravity;
    for (int i = 0; i < count_;) {
        Particle& p = particles_[size_t(i)];
        p.timeToLive -= dt;
        if (p.timeToLive <= kLifeSlack) {
            // Order does not matter for additive bursts and hardly shows otherwise; removal stays O(1).
            p = particles_[size_t(--count_)];
            continue;
        }
        if (gravityMode) {
            // Radial acceleration points away from the emitter, tangential a quarter turn counter-clockwise.
            Vec2 radial;
            float len = p.pos.length();
            if (len > 0) radial = p.pos * (1.0f / len);
            Vec2 tangential{-radial.y, radial.x};
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
            p.dir = p.dir + accel * dt;
            p.pos = p.pos + p.dir * dt;
        } else {
            p.angle += p.turnRate * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = p.origin + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
        ++i;
    }
}

void ParticleSystem::update(float dt) {
    if (isFinished()) {
        removeIfFinished();
        return;
    }
    // A negative or NaN step from a confused clock must not run time backwards.
    if (!(dt > 0)) return;

    // Living particles move first, so a particle born this frame is drawn where it was born.
    stepParticles(dt);

    if (active_ && emissionRate_ > 0) {
        // Only the part of the step before the end of the duration emits.
        float emitTime = config_.duration < 0 ? dt : std::clamp(config_.duration - elapsed_, 0.0f, dt);
        const float interval = 1.0f / emissionRate_;
        // However long the frame, no more than a full system's worth is emitted in it.
        emitCounter_ = std::min(emitCounter_ + emitTime, interval * float(config_.maxParticles + 1));
        while (count_ < config_.maxParticles && emitCounter_ >= interval) {
            emitParticle();
            emitCounter_ -= interval;
        }
        // A full system owes at most one frame's emissions: an emission that found no free slot is
        // made as soon as one frees, and a long full stretch does not end in a flood.
        emitCounter_ = std::min(emitCounter_, interval + emitTime);
    }
    elapsed_ += dt;
    if (active_ && config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();

    removeIfFinished();
}

void ParticleSystem::removeIfFinished() {
    if (!autoRemove_ || !isFinished() || !parent()) return;
    // Removal with cleanup unschedules this very update and may drop the parent's reference.
    RefPtr<ParticleSystem> self(this);
    removeFromParent(true);
}

// --- drawing ------------------------------------------------------------------------------------

void ParticleSystem::draw(DrawContext& ctx, const Affine& transform) {
    if (count_ == 0 || !ctx.device) return;
    resolveTexture();
    const float alphaScale = float(opacity()) / 255.0f;
    Vertex* out = vertices_.data();
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[size_t(i)];
        const float h = p.size * 0.5f;
        // Clockwise spin in y-up node space is a negative mathematical angle.
        const float cs = std::cos(-p.spin * kDegToRad), sn = std::sin(-p.spin * kDegToRad);
        const Vec2 ex{h * cs, h * sn};  // the rotated half-width axis
        const Vec2 ey{-h * sn, h * cs}; // the rotated half-height axis
        const Color4B col{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b),
                          toByte(p.color.a * alphaScale)};
        // Corners counter-clockwise from bottom-left; texture rows run top to bottom.
        out[0] = {transform.apply(p.pos - ex - ey), col, {0, 1}};
        out[1] = {transform.apply(p.pos + ex - ey), col, {1, 1}};
        out[2] = {transform.apply(p.pos + ex + ey), col, {1, 0}};
        out[3] = {transform.apply(p.pos - ex + ey), col, {0, 0}};
        out += 4;
    }
    ctx.device->drawTriangles(texture_.get(), vertices_.data(), count_ * 4, indices_.data(), count_ * 6,
                              config_.blend);
}

} // namespace eng
