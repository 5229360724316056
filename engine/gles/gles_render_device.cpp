// OpenGL ES 2.0 render device: one shader (texel times vertex colour), vertices streamed from client-side
// arrays, batches of consecutive triangles of one texture and blend mode, framebuffer objects for
// render targets, and what a lost context needs to be rebuilt (picture bytes, images, target pixels).
#include "gles_render_device.h"

#include "core/log.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace eng {

// Textures can outlive their device (a node kept by a test, a late release): the device forgets them
// on destruction, and a texture deletes its GL names only while its device lives.
class GlesTexture : public Texture {
  public:
    GlesTexture(int w, int h, bool target, GlesRenderDevice* device)
        : Texture(w, h, target), device_(device) {
        device_->live_.insert(this);
    }
    ~GlesTexture() override {
        if (device_) device_->textureGone(this);
    }
    void forget() {
        device_ = nullptr;
        pending.drop();
    }
    // The GL texture, decoded and uploaded now if the picture waited for its first use.
    unsigned name() {
        if (device_ && !tex && (pending.waiting() || !source.empty())) device_->ready(this);
        return tex;
    }

    unsigned tex = 0, framebuffer = 0;
    PendingPicture pending;
    // What the texture is made again from after a lost context: the picture file's bytes, or the
    // image it was created from, or (a target) its pixels at the last present.
    AssetBytes source; // the picture file, kept (a view into the archive) to upload it again on a new context
    Image image;
    // A target's pixels drawn since they were last kept, in target pixels (empty: none).
    PixelBox drawnSinceKept{0, 0, 0, 0};
    void drawnOver(const PixelBox& b) {
        if (drawnSinceKept.x1 <= drawnSinceKept.x0) {
            drawnSinceKept = b;
            return;
        }
        drawnSinceKept = {std::min(drawnSinceKept.x0, b.x0), std::min(drawnSinceKept.y0, b.y0),
                          std::max(drawnSinceKept.x1, b.x1), std::max(drawnSinceKept.y1, b.y1)};
    }
    std::string label;

  private:
    GlesRenderDevice* device_;
};

namespace {

// Indices are 16 bits in ES 2.0 without an extension: a batch holds at most this many vertices.
constexpr size_t kMaxBatchVertices = 65535;
// Room for a frame's usual batch from the start, so that idle frames allocate nothing.
constexpr size_t kUsualBatchVertices = 1024;

const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec4 a_color;
attribute vec2 a_uv;
uniform vec4 u_projection;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = vec4(a_pos * u_projection.xy + u_projection.zw, 0.0, 1.0);
}
)";

// High precision where the fragment stage has it: texel lookups in large pictures need it.
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform vec2 u_textureSize;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    // The nearest texel as the software renderer's stretcher picks it: it steps through the picture
    // by a step rounded down, so a pixel centre landing exactly on a texel border takes the texel before.
    vec2 texel = floor(v_uv * u_textureSize - 1.0 / 512.0) + 0.5;
    gl_FragColor = texture2D(u_texture, texel / u_textureSize) * v_color;
}
)";

enum Attribute : unsigned { kPos = 0, kColor = 1, kUv = 2 };

unsigned compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        ENG_ERROR("GL shader does not compile: %s", info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

void setNearestClamped() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

const char* glString(GLenum which) {
    const GLubyte* s = glGetString(which);
    return s ? reinterpret_cast<const char*>(s) : "";
}

// The major version of an "OpenGL ES N.M ..." version string; 0 for a context that is not ES.
int esMajorVersion(const char* version) {
    int major = 0, minor = 0;
    if (std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) != 2 &&
        std::sscanf(version, "OpenGL ES-CM %d.%d", &major, &minor) != 2)
        return 0;
    return std::strstr(version, "ES-CM") ? 1 : major;
}

// An upright picture (a sprite neither turned nor skewed) lands where the software renderer copies
// it: its rectangle cut to whole pixels, the corner and the size each truncated. Drawn at its exact
// place instead, it would sample every texel column a fraction of a pixel apart from the software
// device's frame.
void snapUpright(Vertex* q) {
    const float minX = std::min({q[0].pos.x, q[1].pos.x, q[2].pos.x, q[3].pos.x});
    const float maxX = std::max({q[0].pos.x, q[1].pos.x, q[2].pos.x, q[3].pos.x});
    const float minY = std::min({q[0].pos.y, q[1].pos.y, q[2].pos.y, q[3].pos.y});
    const float maxY = std::max({q[0].pos.y, q[1].pos.y, q[2].pos.y, q[3].pos.y});
    constexpr float kSlack = 1e-3f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = q[i].pos;
        const bool onX = std::fabs(p.x - minX) < kSlack || std::fabs(p.x - maxX) < kSlack;
        const bool onY = std::fabs(p.y - minY) < kSlack || std::fabs(p.y - maxY) < kSlack;
        if (!onX || !onY) return; // turned or skewed
    }
    if (!(std::fabs(minX) < 1e6f && std::fabs(minY) < 1e6f && maxX - minX < 1e6f && maxY - minY < 1e6f))
        return; // parked far away: nothing on screen to match
    const float x0 = float(int(minX)), y0 = float(int(minY));
    const float x1 = x0 + float(int(maxX - minX)), y1 = y0 + float(int(maxY - minY));
    for (int i = 0; i < 4; ++i) {
        q[i].pos.x = std::fabs(q[i].pos.x - minX) < kSlack ? x0 : x1;
        q[i].pos.y = std::fabs(q[i].pos.y - minY) < kSlack ? y0 : y1;
    }
}

} // namespace

// --- the context ---------------------------------------------------------------------------------

std::string GlesRenderDevice::currentContextDescription() {
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) return "";
    return std::string(glString(GL_VERSION)) + " on " + glString(GL_RENDERER);
}

std::string GlesRenderDevice::currentRenderer() {
    return glString(GL_RENDERER);
}

bool isSoftwareRasteriser(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(name) != std::string::npos) return true;
    return false;
}

std::unique_ptr<GlesRenderDevice> GlesRenderDevice::create(int w, int h) {
    const char* version = glString(GL_VERSION);
    if (!*version) {
        ENG_ERROR("no GL context is current on this thread; the GLES device cannot start");
        return nullptr;
    }
    if (esMajorVersion(version) < 2) {
        ENG_ERROR("the current GL context (%s) is not OpenGL ES 2.0 or later; the GLES device refuses it",
                  version);
        return nullptr;
    }
    std::unique_ptr<GlesRenderDevice> d(new GlesRenderDevice());
    d->width_ = std::max(1, w), d->height_ = std::max(1, h);
    for (Batch& batch : d->batches_) {
        batch.vertices.reserve(kUsualBatchVertices);
        batch.indices.reserve(kUsualBatchVertices * 3 / 2);
    }
    if (!d->buildPipeline()) return nullptr;
    ENG_LOG("GLES device: %s on %s, %dx%d", version, glString(GL_RENDERER), d->width_, d->height_);
    return d;
}

bool GlesRenderDevice::buildPipeline() {
    context_ = eglGetCurrentContext();
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader), fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glBindAttribLocation(program_, kPos, "a_pos");
    glBindAttribLocation(program_, kColor, "a_color");
    glBindAttribLocation(program_, kUv, "a_uv");
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetProgramInfoLog(program_, sizeof info, nullptr, info);
        ENG_ERROR("GL program does not link: %s", info);
        return false;
    }
    projection_ = glGetUniformLocation(program_, "u_projection");
    sampler_ = glGetUniformLocation(program_, "u_texture");
    textureSize_ = glGetUniformLocation(program_, "u_textureSize");
    // Flat colour is the white texel times the colour: one shader and one batch for both.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    setNearestClamped();
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    boundTexture_ = white_;
    sizedFor_ = 0;
    currentBlend_ = -1;
    frameOpen_ = false;
    target_ = nullptr;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, reinterpret_cast<GLint*>(&screenFramebuffer_));
    glUseProgram(program_);
    glUniform1i(sampler_, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DITHER);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    bindTarget(nullptr);
    checkErrors("building the pipeline");
    return true;
}

GlesRenderDevice::~GlesRenderDevice() {
    for (GlesTexture* t : std::set<GlesTexture*>(live_)) t->forget();
    if (ownsCurrentNames()) {
        glDeleteProgram(program_);
        glDeleteTextures(1, &white_);
    }
}

// Whether the current context is the one the device's names were made in (and they still live there).
bool GlesRenderDevice::ownsCurrentNames() const {
    return context_ != nullptr && eglGetCurrentContext() == context_ && glIsProgram(program_) &&
           glIsTexture(white_);
}

void GlesRenderDevice::checkErrors(const char* where) {
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        if (reportedErrors_.insert({where, unsigned(e)}).second)
            ENG_WARN("GL error 0x%04x while %s", unsigned(e), where);
}

void GlesRenderDevice::reloadState() {
    flush();
    if (ownsCurrentNames()) {
        // The same context: only the state others may have changed.
        glUseProgram(program_);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        currentBlend_ = -1;
        boundTexture_ = sizedFor_ = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, reinterpret_cast<GLint*>(&screenFramebuffer_));
        bindTarget(target_);
        ENG_LOG("GLES device state reloaded on the same context");
        return;
    }
    // Every name belonged to the lost context: nothing to delete, everything to make again.
    Texture* wasTarget = target_;
    if (!buildPipeline()) {
        ENG_ERROR("GLES device cannot rebuild its pipeline on the new context");
        return;
    }
    int pictures = 0, targets = 0;
    for (GlesTexture* t : live_) {
        t->tex = 0, t->framebuffer = 0;
        if (t->isTarget()) {
            makeTargetStorage(t, t->image.empty() ? nullptr : t->image.rgba.data());
            t->drawnSinceKept = {0, 0, 0, 0};
            ++targets;
        } else if (!t->image.empty()) {
            upload(t, t->image);
            ++pictures;
        } else if (!t->source.empty() && !t->pending.waiting()) {
            // Decoded again when next drawn.
            ++pictures;
        }
    }
    bindTarget(wasTarget);
    target_ = wasTarget;
    checkErrors("reloading the textures");
    ENG_LOG("GLES device rebuilt on a new context: %d pictures, %d render targets", pictures, targets);
}

void GlesRenderDevice::setOutputSize(int w, int h) {
    width_ = std::max(1, w), height_ = std::max(1, h);
    // Between frames nothing is bound yet (the context may be a new one): the next frame binds.
    if (frameOpen_ && !target_) {
        flush();
        bindTarget(nullptr);
    }
}

// --- textures --------------------------------------------------------------------------------------

RefPtr<Texture> GlesRenderDevice::createTexture(const AssetBytes& bytes, const std::string& name) {
    int w = 0, h = 0;
    PendingPicture pending;
    if (pending.start(bytes, timing_, w, h)) {
        auto* tex = new GlesTexture(w, h, false, this);
        tex->label = name;
        tex->pending = std::move(pending);
        tex->source = bytes;
        return RefPtr<Texture>(tex);
    }
    Image img = decodePicture(bytes.data(), bytes.size());
    if (img.empty()) return nullptr;
    RefPtr<Texture> tex(new GlesTexture(img.width, img.height, false, this));
    auto* t = static_cast<GlesTexture*>(tex.get());
    t->label = name;
    t->source = bytes;
    return upload(t, img) ? tex : nullptr;
}

RefPtr<Texture> GlesRenderDevice::createTexture(const Image& img) {
    if (img.empty()) return nullptr;
    RefPtr<Texture> tex(new GlesTexture(img.width, img.height, false, this));
    auto* t = static_cast<GlesTexture*>(tex.get());
    t->image = img;
    return upload(t, img) ? tex : nullptr;
}

bool GlesRenderDevice::upload(GlesTexture* tex, const Image& img) {
    glGenTextures(1, &tex->tex);
    glBindTexture(GL_TEXTURE_2D, tex->tex);
    boundTexture_ = tex->tex;
    setNearestClamped();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.rgba.data());
    checkErrors("uploading a picture");
    return tex->tex != 0;
}

// A picture that waited (for its first draw, or for a worker) is decoded and uploaded; one decoded
// again after a lost context comes from its kept bytes.
void GlesRenderDevice::ready(GlesTexture* tex) {
    flush();
    Image img =
        tex->pending.waiting() ? tex->pending.take() : decodePicture(tex->source.data(), tex->source.size());
    if (img.width != tex->width() || img.height != tex->height() || !upload(tex, img)) {
        ENG_WARN("picture \"%s\" cannot be decoded; it stays empty", tex->label.c_str());
        tex->source = {};
    }
}

bool GlesRenderDevice::makeTargetStorage(GlesTexture* tex, const uint8_t* pixels) {
    glGenTextures(1, &tex->tex);
    glBindTexture(GL_TEXTURE_2D, tex->tex);
    boundTexture_ = tex->tex;
    setNearestClamped();
    std::vector<uint8_t> clearPixels;
    if (!pixels) {
        clearPixels.assign(size_t(tex->width()) * size_t(tex->height()) * 4, 0);
        pixels = clearPixels.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels);
    glGenFramebuffers(1, &tex->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, tex->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->tex, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    bindTarget(target_);
    checkErrors("making a render target");
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        static bool told = false;
        if (!told)
            ENG_WARN("GL cannot draw into an RGBA texture (framebuffer status 0x%04x)", unsigned(status));
        told = true;
        return false;
    }
    return true;
}

RefPtr<Texture> GlesRenderDevice::createTarget(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    flush();
    RefPtr<Texture> tex(new GlesTexture(w, h, true, this));
    auto* t = static_cast<GlesTexture*>(tex.get());
    if (!makeTargetStorage(t, nullptr)) return nullptr;
    // Kept from the start: a loss before its first present gives it back transparent.
    t->image = {w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 0)};
    return tex;
}

void GlesRenderDevice::textureGone(GlesTexture* tex) {
    for (size_t k = 0; k < pending_; ++k)
        if (batches_[k].texture == tex) flush();
    if (target_ == tex) setTarget(nullptr);
    live_.erase(tex);
    // After a loss the names are the old context's: nothing to delete there.
    if (eglGetCurrentContext() == context_) {
        if (tex->framebuffer) glDeleteFramebuffers(1, &tex->framebuffer);
        if (tex->tex) glDeleteTextures(1, &tex->tex);
        if (boundTexture_ == tex->tex) boundTexture_ = 0;
        if (sizedFor_ == tex->tex) sizedFor_ = 0;
    }
}

// --- targets and drawing -----------------------------------------------------------------------------

void GlesRenderDevice::bindTarget(Texture* target) {
    if (target) {
        auto* t = static_cast<GlesTexture*>(target);
        glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
        glViewport(0, 0, t->width(), t->height());
        // Target rows top first, as GL's rows from the bottom: a target's texture is then upright as a
        // picture's is, and its read-back needs no flip.
        glUniform4f(projection_, 2.0f / float(t->width()), 2.0f / float(t->height()), -1.0f, -1.0f);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
        glViewport(0, 0, width_, height_);
        glUniform4f(projection_, 2.0f / float(width_), -2.0f / float(height_), -1.0f, 1.0f);
    }
}

void GlesRenderDevice::setTarget(Texture* target) {
    if (!frameOpen_) {
        // A host may draw into a framebuffer of its own; the frame goes where it bound.
        frameOpen_ = true;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, reinterpret_cast<GLint*>(&screenFramebuffer_));
        flush();
        target_ = target;
        bindTarget(target);
        return;
    }
    if (target == target_) return;
    flush();
    target_ = target;
    bindTarget(target);
}

void GlesRenderDevice::clear(Color4B c) {
    flush();
    if (!frameOpen_) setTarget(target_);
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (target_)
        static_cast<GlesTexture*>(target_)->drawnOver(
            {0, 0, float(target_->width()), float(target_->height())});
}

void GlesRenderDevice::useBlend(BlendMode b) {
    if (currentBlend_ == int(b)) return;
    currentBlend_ = int(b);
    switch (b) {
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    case BlendMode::Opaque:
        glDisable(GL_BLEND);
        break;
    }
}

namespace {

// The triangles' box with a pixel's margin for the rasteriser's rounding.
PixelBox boxOf(const Vertex* v, int n) {
    PixelBox b{v[0].pos.x, v[0].pos.y, v[0].pos.x, v[0].pos.y};
    for (int i = 1; i < n; ++i) {
        b.x0 = std::min(b.x0, v[i].pos.x), b.x1 = std::max(b.x1, v[i].pos.x);
        b.y0 = std::min(b.y0, v[i].pos.y), b.y1 = std::max(b.y1, v[i].pos.y);
    }
    return {b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1};
}

} // namespace

void GlesRenderDevice::drawTriangles(Texture* tex, const Vertex* v, int n, const int* idx, int ni,
                                     BlendMode b) {
    if (n <= 0 || ni <= 0 || size_t(n) > kMaxBatchVertices) return;
    for (int i = 0; i < ni; ++i)
        if (idx[i] < 0 || idx[i] >= n) return;
    // Parked far away or wholly outside the target: nothing to draw, no call to spend.
    const PixelBox box = boxOf(v, n);
    const float w = target_ ? float(target_->width()) : float(width_);
    const float h = target_ ? float(target_->height()) : float(height_);
    if (!box.meets({0, 0, w, h})) return;
    auto* t = static_cast<GlesTexture*>(tex);
    if (t && t->name() == 0) return; // a picture that could not be made
    if (!frameOpen_) setTarget(target_);

    // The draw joins the latest batch of its texture and blend mode unless a batch after that one
    // overlaps it: draws that do not overlap give the same pixels in either order.
    Batch* into = nullptr;
    for (size_t k = pending_; k-- > 0;) {
        Batch& batch = batches_[k];
        if (batch.texture == t && batch.blend == b &&
            batch.vertices.size() + size_t(n) <= kMaxBatchVertices) {
            into = &batch;
            break;
        }
        if (batch.box.meets(box)) break;
    }
    if (!into) {
        if (pending_ == batches_.size()) flush();
        into = &batches_[pending_++];
        into->texture = t, into->blend = b;
        into->box = box;
    }
    PixelBox& grown = into->box;
    grown = {std::min(grown.x0, box.x0), std::min(grown.y0, box.y0), std::max(grown.x1, box.x1),
             std::max(grown.y1, box.y1)};
    const size_t base = into->vertices.size();
    into->vertices.insert(into->vertices.end(), v, v + n);
    if (n == 4) snapUpright(&into->vertices[base]);
    for (int i = 0; i < ni; ++i) into->indices.push_back(uint16_t(base + size_t(idx[i])));
    if (target_) static_cast<GlesTexture*>(target_)->drawnOver(box);
}

void GlesRenderDevice::flush() {
    for (size_t k = 0; k < pending_; ++k) {
        Batch& batch = batches_[k];
        if (!batch.indices.empty()) send(batch);
        batch.vertices.clear();
        batch.indices.clear();
        batch.texture = nullptr;
    }
    pending_ = 0;
}

void GlesRenderDevice::send(const Batch& batch) {
    useBlend(batch.blend);
    const unsigned name = batch.texture ? batch.texture->tex : white_;
    if (boundTexture_ != name || sizedFor_ != name) {
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture_ = sizedFor_ = name;
        glUniform2f(textureSize_, batch.texture ? float(batch.texture->width()) : 1.0f,
                    batch.texture ? float(batch.texture->height()) : 1.0f);
    }
    // Client-side arrays: the driver copies them into its own upload ring, which a buffer object
    // re-specified per batch would make it allocate anew each time.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    const auto stride = GLsizei(sizeof(Vertex));
    const auto* base = reinterpret_cast<const uint8_t*>(batch.vertices.data());
    glEnableVertexAttribArray(kPos);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, pos));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(Vertex, color));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, uv));
    glDrawElements(GL_TRIANGLES, GLsizei(batch.indices.size()), GL_UNSIGNED_SHORT, batch.indices.data());
    ++frameDrawCalls_;
    ++drawCalls_;
    checkErrors("drawing");
}

// --- read-back and present ---------------------------------------------------------------------------

void GlesRenderDevice::readPixelsInto(Texture* target, Image& img) {
    flush();
    const int w = target ? target->width() : width_, h = target ? target->height() : height_;
    img.width = w, img.height = h;
    img.rgba.resize(size_t(w) * size_t(h) * 4);
    if (target && static_cast<GlesTexture*>(target)->framebuffer == 0) {
        std::fill(img.rgba.begin(), img.rgba.end(), uint8_t(0));
        return;
    }
    if (target != target_ || !frameOpen_) {
        if (target)
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GlesTexture*>(target)->framebuffer);
        else
            glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
    }
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    if (target != target_ || !frameOpen_) bindTarget(target_);
    checkErrors("reading pixels back");
    if (target) return;
    // The screen's rows come bottom first.
    const size_t stride = size_t(w) * 4;
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(img.rgba.begin() + std::ptrdiff_t(size_t(y) * stride),
                         img.rgba.begin() + std::ptrdiff_t(size_t(y + 1) * stride),
                         img.rgba.begin() + std::ptrdiff_t(size_t(h - 1 - y) * stride));
}

Image GlesRenderDevice::readScreen() {
    return readPixels(nullptr);
}

// Targets drawn into this frame keep their pixels in memory: a context can be lost at any time, and
// the half-done painting in a target must come back with it. Only the rows and columns drawn over are
// read back (a stroke's few dots, not the whole target every frame).
void GlesRenderDevice::keepTargetPixels() {
    for (GlesTexture* t : live_) {
        const PixelBox d = t->drawnSinceKept;
        if (!t->isTarget() || d.x1 <= d.x0 || t->framebuffer == 0) continue;
        t->drawnSinceKept = {0, 0, 0, 0};
        const int x0 = std::clamp(int(std::floor(d.x0)), 0, t->width());
        const int y0 = std::clamp(int(std::floor(d.y0)), 0, t->height());
        const int x1 = std::clamp(int(std::ceil(d.x1)), 0, t->width());
        const int y1 = std::clamp(int(std::ceil(d.y1)), 0, t->height());
        if (x1 <= x0 || y1 <= y0) continue;
        const size_t rowBytes = size_t(x1 - x0) * 4;
        keptRows_.resize(rowBytes * size_t(y1 - y0));
        glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
        // Target rows top first are GL's rows from the bottom: no flip.
        glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, keptRows_.data());
        for (int y = y0; y < y1; ++y)
            std::memcpy(&t->image.rgba[(size_t(y) * size_t(t->width()) + size_t(x0)) * 4],
                        &keptRows_[size_t(y - y0) * rowBytes], rowBytes);
    }
    bindTarget(target_);
    checkErrors("keeping the targets' pixels");
}

void GlesRenderDevice::present() {
    flush();
    keepTargetPixels();
    lastFrameDrawCalls_ = frameDrawCalls_;
    frameDrawCalls_ = 0;
    // The buffers are swapped by whoever owns the surface: a host's GL view, the desktop's window.
    frameOpen_ = false;
}

} // namespace eng
