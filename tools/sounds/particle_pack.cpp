// Particle pack: draws the particle textures with cairo and writes the particle definition files
// (XML property lists of the common 2D particle-designer format) into the asset pack.
// Depends on cairo and zlib. Usage: particle_pack OUT_DIR NAME... (names of plists and textures).
#include <cairo.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------------
// Textures: white shapes whose alpha carries the shading, so that the emitters' colours tint them.

void softDisc(cairo_t* cr, double x, double y, double r, double innerAlpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, innerAlpha);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, innerAlpha * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A four-pointed twinkle: points at distance `r` along the axes, sides pinched towards the centre.
void twinkle(cairo_t* cr, double cx, double cy, double r, double pinch) {
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + pinch, cy - pinch, cx + pinch, cy - pinch, cx + r, cy);
    cairo_curve_to(cr, cx + pinch, cy + pinch, cx + pinch, cy + pinch, cx, cy + r);
    cairo_curve_to(cr, cx - pinch, cy + pinch, cx - pinch, cy + pinch, cx - r, cy);
    cairo_curve_to(cr, cx - pinch, cy - pinch, cx - pinch, cy - pinch, cx, cy - r);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void drawStar(cairo_t* cr, int size) {
    const double c = size / 2.0;
    softDisc(cr, c, c, c - 1, 0.55);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    twinkle(cr, c, c, c - 2, size * 0.06);
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_rotate(cr, kPi / 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    twinkle(cr, 0, 0, size * 0.24, size * 0.04);
    cairo_restore(cr);
}

void drawGlow(cairo_t* cr, int size) {
    const double c = size / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c - 1);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(p, 0.2, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// A falling drop: thin tail at the top, round head at the bottom (the leading edge when falling).
// Cairo's y grows downwards, which is how the picture file stores its rows.
void drawDrop(cairo_t* cr, int size) {
    const double c = size / 2.0, headY = size * 0.72, headR = size * 0.15;
    cairo_pattern_t* body = cairo_pattern_create_linear(0, size * 0.05, 0, headY + headR);
    cairo_pattern_add_color_stop_rgba(body, 0.0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(body, 0.6, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(body, 1.0, 1, 1, 1, 0.95);
    cairo_move_to(cr, c, size * 0.05);
    cairo_curve_to(cr, c + headR * 0.35, headY - headR * 2.0, c + headR, headY - headR, c + headR, headY);
    cairo_arc(cr, c, headY, headR, 0, kPi);
    cairo_curve_to(cr, c - headR, headY - headR, c - headR * 0.35, headY - headR * 2.0, c, size * 0.05);
    cairo_close_path(cr);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_arc(cr, c - headR * 0.35, headY - headR * 0.3, headR * 0.3, 0, 2 * kPi);
    cairo_fill(cr);
}

void drawPuff(cairo_t* cr, int size) {
    struct Blob {
        double x, y, r;
    };
    static constexpr Blob blobs[] = {
        {0.40, 0.46, 0.24}, {0.60, 0.42, 0.22}, {0.50, 0.60, 0.25}, {0.33, 0.63, 0.17}, {0.67, 0.62, 0.18},
    };
    for (const Blob& b : blobs) softDisc(cr, b.x * size, b.y * size, b.r * size, 0.5);
}

// A fixed pseudo-random cluster, so the picture is the same on every run.
void drawMist(cairo_t* cr, int size) {
    softDisc(cr, size / 2.0, size / 2.0, size / 2.0 - 1, 0.25);
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    for (int i = 0; i < 42; ++i) {
        const double angle = next() * 2 * kPi;
        const double dist = (next() + next()) * 0.5 * size * 0.38; // denser towards the middle
        const double r = size * (0.02 + 0.03 * next());
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5 + 0.5 * next());
        cairo_arc(cr, size / 2.0 + std::cos(angle) * dist, size / 2.0 + std::sin(angle) * dist, r, 0,
                  2 * kPi);
        cairo_fill(cr);
    }
}

// A strip of paper, lit from the top: the lower half a little darker.
void drawConfetti(cairo_t* cr, int size) {
    const double w = size * 0.78, h = size * 0.4, x = (size - w) / 2, y = (size - h) / 2, r = size * 0.06;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.95, 0.95, 0.95, 1);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 0.78, 0.78, 0.78, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

struct Texture {
    const char* name;
    int size; // square, in pixels
    void (*draw)(cairo_t*, int);
};

// Square pictures: a particle is drawn as a square quad of its size.
constexpr Texture kTextures[] = {
    {"particle_star.png", 64, drawStar},
    {"particle_glow.png", 64, drawGlow},
    {"particle_drop.png", 64, drawDrop},
    {"particle_puff.png", 64, drawPuff},
    {"particle_mist.png", 64, drawMist},
    {"PressView_Finish1Par_confetti.png", 32, drawConfetti}, // only ever embedded
};

const Texture* findTexture(const std::string& name) {
    for (const Texture& t : kTextures)
        if (name == t.name) return &t;
    return nullptr;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

Bytes renderPng(const Texture& t) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t.size, t.size);
    cairo_t* cr = cairo_create(s);
    t.draw(cr, t.size);
    cairo_destroy(cr);
    Bytes png;
    cairo_surface_write_to_png_stream(s, appendBytes, &png);
    cairo_surface_destroy(s);
    return png;
}

// ---------------------------------------------------------------------------------------------
// Embedded textures: base64 of the gzip of the PNG (gzip header without a time stamp).

Bytes gzip(const Bytes& in) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&zs, in.size()) + 32);
    zs.next_in = const_cast<unsigned char*>(in.data());
    zs.avail_in = unsigned(in.size());
    zs.next_out = out.data();
    zs.avail_out = unsigned(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string base64(const Bytes& in) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        const uint32_t n = uint32_t(in[i]) << 16 | uint32_t(i + 1 < in.size() ? in[i + 1] : 0) << 8 |
                           uint32_t(i + 2 < in.size() ? in[i + 2] : 0);
        out += digits[n >> 18 & 63];
        out += digits[n >> 12 & 63];
        out += i + 1 < in.size() ? digits[n >> 6 & 63] : '=';
        out += i + 2 < in.size() ? digits[n & 63] : '=';
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Emitters. Units are design points of the 768 x 1024 screen (a scene may scale the system by
// the base scale), seconds, degrees (angle 90 is up, 270 down) and colour fractions 0..1.

constexpr int GL_ONE = 1;
constexpr int GL_SRC_ALPHA = 770;
constexpr int GL_ONE_MINUS_SRC_ALPHA = 771;

struct Colour {
    double r = 1, g = 1, b = 1, a = 1;
};

struct Emitter {
    const char* file;
    const char* texture;       // textureFileName
    bool embedTexture = false; // write textureImageData (and ship no file of that name)
    int maxParticles;
    double duration;     // seconds of emission; -1 emits until stopped
    int emitterType = 0; // 0 gravity, 1 radius
    double life, lifeVar;
    double angle, angleVar;
    double speed, speedVar;
    double gravityX = 0, gravityY = 0;
    double radialAccel = 0, radialAccelVar = 0;
    double tangentialAccel = 0, tangentialAccelVar = 0;
    double posVarX = 0, posVarY = 0;
    double startSize, startSizeVar, finishSize, finishSizeVar;
    double rotStart = 0, rotStartVar = 0, rotEnd = 0, rotEndVar = 0;
    Colour start, startVar{0, 0, 0, 0}, finish, finishVar{0, 0, 0, 0};
    int blendSrc = GL_SRC_ALPHA, blendDst = GL_ONE_MINUS_SRC_ALPHA;
};

constexpr Emitter kEmitters[] = {
    // Buttons, the cucumber bowl and every band, clip and bow put on the hair: a pop of ~100 points.
    {.file = "pop.plist",
     .texture = "particle_star.png",
     .maxParticles = 120,
     .duration = 0.15,
     .life = 0.55,
     .lifeVar = 0.2,
     .angle = 90,
     .angleVar = 180,
     .speed = 260,
     .speedVar = 80,
     .gravityY = -150,
     .radialAccel = -150,
     .radialAccelVar = 50,
     .tangentialAccelVar = 40,
     .posVarX = 6,
     .posVarY = 6,
     .startSize = 34,
     .startSizeVar = 12,
     .finishSize = 8,
     .finishSizeVar = 4,
     .rotStartVar = 180,
     .rotEnd = 180,
     .rotEndVar = 180,
     .start = {0.95, 0.6, 0.8, 1},
     .startVar = {0.05, 0.35, 0.2, 0},
     .finish = {1, 0.85, 0.4, 0},
     .blendDst = GL_ONE},
    // The chosen style card (about 250 x 330 points): sparkles over the card that drift upwards.
    {.file = "blue_particle.plist",
     .texture = "particle_glow.png",
     .maxParticles = 200,
     .duration = 0.6,
     .life = 1.0,
     .lifeVar = 0.4,
     .angle = 90,
     .angleVar = 180,
     .speed = 120,
     .speedVar = 60,
     .gravityY = 60,
     .tangentialAccelVar = 30,
     .posVarX = 110,
     .posVarY = 140,
     .startSize = 26,
     .startSizeVar = 12,
     .finishSize = 4,
     .finishSizeVar = 3,
     .start = {0.2, 0.5, 1, 1},
     .startVar = {0.15, 0.2, 0, 0},
     .finish = {0.55, 0.8, 1, 0},
     .finishVar = {0.1, 0.1, 0, 0}},
    // Celebration at the screen centre: a fountain that rises to the top and rains over the screen.
    {.file = "PressView_Finish1Par.plist",
     .texture = "PressView_Finish1Par_confetti.png",
     .embedTexture = true,
     .maxParticles = 600,
     .duration = 1.2,
     .life = 3.2,
     .lifeVar = 0.6,
     .angle = 90,
     .angleVar = 55,
     .speed = 560,
     .speedVar = 160,
     .gravityY = -420,
     .posVarX = 120,
     .posVarY = 20,
     .startSize = 28,
     .startSizeVar = 8,
     .finishSize = 24,
     .finishSizeVar = 8,
     .rotStartVar = 180,
     .rotEndVar = 720,
     .start = {0.6, 0.6, 0.6, 1},
     .startVar = {0.4, 0.4, 0.4, 0},
     .finish = {0.6, 0.6, 0.6, 0.4},
     .finishVar = {0.4, 0.4, 0.4, 0}},
    // Placed at the shower head's nozzle: water falls about 300 points onto the face or hair below.
    {.file = "my_Shower.plist",
     .texture = "particle_drop.png",
     .maxParticles = 220,
     .duration = -1,
     .life = 0.7,
     .lifeVar = 0.15,
     .angle = 270,
     .angleVar = 12,
     .speed = 320,
     .speedVar = 60,
     .gravityY = -500,
     .posVarX = 40,
     .posVarY = 4,
     .startSize = 30,
     .startSizeVar = 8,
     .finishSize = 22,
     .finishSizeVar = 6,
     .start = {0.6, 0.82, 1, 0.95},
     .startVar = {0.05, 0.05, 0, 0.05},
     .finish = {0.55, 0.75, 1, 0.2}},
    // Placed at the dryer's outlet, 160 points above the air box: warm puffs that spread going down.
    {.file = "Dryer_Hair.plist",
     .texture = "particle_puff.png",
     .maxParticles = 90,
     .duration = -1,
     .life = 0.8,
     .lifeVar = 0.25,
     .angle = 270,
     .angleVar = 28,
     .speed = 200,
     .speedVar = 50,
     .tangentialAccelVar = 50,
     .posVarX = 40,
     .posVarY = 6,
     .startSize = 24,
     .startSizeVar = 8,
     .finishSize = 70,
     .finishSizeVar = 16,
     .rotStartVar = 180,
     .rotEnd = 90,
     .rotEndVar = 180,
     .start = {1, 0.88, 0.65, 0.45},
     .startVar = {0, 0.06, 0.1, 0.1},
     .finish = {1, 0.72, 0.45, 0},
     .blendDst = GL_ONE},
    // Placed at the spray can's nozzle (70 points above its centre): a widening cone of mist.
    {.file = "My_Spary.plist",
     .texture = "particle_mist.png",
     .maxParticles = 160,
     .duration = -1,
     .life = 0.6,
     .lifeVar = 0.2,
     .angle = 90,
     .angleVar = 22,
     .speed = 170,
     .speedVar = 60,
     .gravityY = -40,
     .posVarX = 6,
     .posVarY = 6,
     .startSize = 10,
     .startSizeVar = 5,
     .finishSize = 48,
     .finishSizeVar = 12,
     .rotStartVar = 180,
     .rotEndVar = 180,
     .start = {0.92, 0.95, 1, 0.55},
     .startVar = {0.05, 0.05, 0, 0.15},
     .finish = {0.95, 0.97, 1, 0}},
    // A popped pimple (about 20 points wide): a tiny burst of about 40 points.
    {.file = "delete_pimple.plist",
     .texture = "particle_star.png",
     .maxParticles = 90,
     .duration = 0.12,
     .life = 0.4,
     .lifeVar = 0.15,
     .angle = 90,
     .angleVar = 180,
     .speed = 150,
     .speedVar = 50,
     .gravityY = -200,
     .radialAccel = -100,
     .posVarX = 3,
     .posVarY = 3,
     .startSize = 14,
     .startSizeVar = 6,
     .finishSize = 3,
     .finishSizeVar = 2,
     .rotStartVar = 180,
     .rotEnd = 180,
     .rotEndVar = 180,
     .start = {1, 0.95, 0.85, 1},
     .startVar = {0, 0.05, 0.15, 0},
     .finish = {1, 0.7, 0.75, 0},
     .blendDst = GL_ONE},
};

const Emitter* findEmitter(const std::string& name) {
    for (const Emitter& e : kEmitters)
        if (name == e.file) return &e;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The property list, keys in alphabetical order as particle designers write them.

std::string real(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

std::string plist(const Emitter& e) {
    std::map<std::string, std::pair<const char*, std::string>> keys; // key -> (element, text)
    auto r = [&](const char* k, double v) { keys[k] = {"real", real(v)}; };
    auto i = [&](const char* k, int v) { keys[k] = {"integer", std::to_string(v)}; };
    auto colour = [&](const std::string& prefix, const Colour& c) {
        r((prefix + "Red").c_str(), c.r);
        r((prefix + "Green").c_str(), c.g);
        r((prefix + "Blue").c_str(), c.b);
        r((prefix + "Alpha").c_str(), c.a);
    };
    i("maxParticles", e.maxParticles);
    r("duration", e.duration);
    i("emitterType", e.emitterType);
    r("particleLifespan", e.life);
    r("particleLifespanVariance", e.lifeVar);
    r("emissionRate", e.maxParticles / e.life); // what the format derives when the key is absent
    r("angle", e.angle);
    r("angleVariance", e.angleVar);
    r("speed", e.speed);
    r("speedVariance", e.speedVar);
    r("gravityx", e.gravityX);
    r("gravityy", e.gravityY);
    // Readers disagree on the variance keys of the two accelerations: write both spellings.
    r("radialAcceleration", e.radialAccel);
    r("radialAccelVariance", e.radialAccelVar);
    r("radialAccelerationVariance", e.radialAccelVar);
    r("tangentialAcceleration", e.tangentialAccel);
    r("tangentialAccelVariance", e.tangentialAccelVar);
    r("tangentialAccelerationVariance", e.tangentialAccelVar);
    // The scenes place every system themselves; the source position stays at the node's origin.
    r("sourcePositionx", 0);
    r("sourcePositiony", 0);
    r("sourcePositionVariancex", e.posVarX);
    r("sourcePositionVariancey", e.posVarY);
    r("maxRadius", 0);
    r("maxRadiusVariance", 0);
    r("minRadius", 0);
    r("minRadiusVariance", 0);
    r("rotatePerSecond", 0);
    r("rotatePerSecondVariance", 0);
    r("startParticleSize", e.startSize);
    r("startParticleSizeVariance", e.startSizeVar);
    r("finishParticleSize", e.finishSize);
    r("finishParticleSizeVariance", e.finishSizeVar);
    r("rotationStart", e.rotStart);
    r("rotationStartVariance", e.rotStartVar);
    r("rotationEnd", e.rotEnd);
    r("rotationEndVariance", e.rotEndVar);
    colour("startColor", e.start);
    colour("startColorVariance", e.startVar);
    colour("finishColor", e.finish);
    colour("finishColorVariance", e.finishVar);
    i("blendFuncSource", e.blendSrc);
    i("blendFuncDestination", e.blendDst);
    keys["textureFileName"] = {"string", e.texture};
    if (e.embedTexture)
        keys["textureImageData"] = {"string", base64(gzip(renderPng(*findTexture(e.texture))))};

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys)
        out +=
            "\t<key>" + key + "</key>\n\t<" + value.first + ">" + value.second + "</" + value.first + ">\n";
    out += "</dict>\n</plist>\n";
    return out;
}

bool writeFile(const std::string& path, const void* data, size_t size) {
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok) return false;
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR NAME...\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const std::set<std::string> wanted(argv + 2, argv + argc);
    for (const std::string& name : wanted) {
        bool ok;
        if (const Emitter* e = findEmitter(name)) {
            if (!e->embedTexture && !wanted.count(e->texture)) {
                std::fprintf(stderr, "particle_pack: %s uses %s, which is not asked for\n", e->file,
                             e->texture);
                return 1;
            }
            const std::string text = plist(*e);
            ok = writeFile(dir + "/" + name, text.data(), text.size());
        } else if (const Texture* t = findTexture(name)) {
            const Bytes png = renderPng(*t);
            ok = writeFile(dir + "/" + name, png.data(), png.size());
        } else {
            std::fprintf(stderr, "particle_pack: no recipe for %s\n", name.c_str());
            return 1;
        }
        if (!ok) {
            std::fprintf(stderr, "particle_pack: cannot write %s/%s\n", dir.c_str(), name.c_str());
            return 1;
        }
    }
    return 0;
}
