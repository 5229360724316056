// The SDL_Renderer backend of the render device: a window's (accelerated where possible) renderer, or a
// software renderer on an offscreen surface for tests, tools and hosts that drive frames themselves.
#pragma once

#include "core/render.h"
#include "picture/picture_decoding.h"
#include "soft_blit.h"

#include <memory>
#include <string>
#include <vector>
#include <array>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Window;
struct SDL_FRect;

namespace eng {

class SdlTexture;
struct TexturePixels;

class SdlRenderDevice : public RenderDevice {
  public:
    // A renderer for a window; software when forceSoftware or no accelerated renderer exists.
    static std::unique_ptr<SdlRenderDevice> createForWindow(SDL_Window* window, bool forceSoftware);
    // A software renderer drawing into a w x h RGBA surface.
    // The screen is ARGB unless another 32-bit format is asked for (an XRGB one, as many windows have).
    static std::unique_ptr<SdlRenderDevice> createHeadless(int w, int h, uint32_t screenFormat = 0);
    ~SdlRenderDevice() override;

    RefPtr<Texture> createTexture(const AssetBytes& fileBytes, const std::string& name) override;
    RefPtr<Texture> createTexture(const Image& image) override;
    RefPtr<Texture> createTarget(int w, int h) override;
    void setTarget(Texture* target) override;
    Texture* target() const override { return target_; }
    void clear(Color4B c) override;
    void drawTriangles(Texture* tex, const Vertex* v, int vertexCount, const int* indices, int indexCount,
                       BlendMode blend) override;
    void readPixelsInto(Texture* target, Image& out) override;
    Image readScreen() override;
    Size outputSize() const override;
    void present() override;
    void reloadState() override;
    Memory memoryUse() const override;

    // Pictures are decoded when first drawn instead of when created (a run that draws nothing decodes
    // nothing); their size comes from the file, whose chunks are checked at creation all the same.
    void setDecodeOnFirstUse(bool on) { decodeOnFirstUse_ = on; }
    // Pictures are decoded on worker threads from their creation and uploaded when first drawn: the
    // frame that builds a scene does not decode its pictures one after another.
    void setDecodeAhead(bool on) { decodeAhead_ = on; }
    bool decodesAhead() const override { return decodeAhead_; }
    DecodeTiming decodeTiming() const {
        return decodeAhead_        ? DecodeTiming::Ahead
               : decodeOnFirstUse_ ? DecodeTiming::OnFirstUse
                                   : DecodeTiming::AtCreation;
    }

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    bool isSoftware() const { return software_; }
    // The software renderer's shortcuts (particles blended straight into the screen, kept turned copies,
    // opaque pictures copied, a covered clear skipped) give its own pixels faster; off, every draw goes
    // the renderer's own way, which is what the shortcuts are compared with.
    void setShortcuts(bool on) { shortcuts_ = on; }
    // A turned picture is copied once its angle has held for this many frames in a row.
    static constexpr uint64_t kCopyHoldFrames = 3;
    // The memory the kept copies of pictures may take, in bytes: scaled ones (pictures stretched once to
    // the size they are drawn at) and turned ones (pictures whose angle holds). The scaled copies of a
    // whole autoplay at 1536 x 2048 are blended stretched instead above 4 MB, in the same CPU time a
    // frame (24 MB kept up to 13 MB at the spa's peak, beside the next scene's pictures decoded ahead).
    static constexpr size_t kScaledCopyBudget = size_t(4) << 20;
    // A scaled picture is copied once it has been drawn at one whole size for this many frames in a
    // row, and only up to this size in bytes (within the budget, which a larger one would empty of
    // every other copy for nothing); until then, and larger, it is blended stretched.
    static constexpr uint64_t kScaledCopyHoldFrames = 30;
    static constexpr size_t kLargestScaledCopy = kScaledCopyBudget;
    static constexpr size_t kTurnedCopyBudget = size_t(20) << 20;
    // The turned and the scaled copies made so far.
    size_t turnedCopiesMade() const { return turnedCopiesMade_; }
    size_t scaledCopiesMade() const { return scaledCopiesMade_; }
    // The pictures (or their copies' bands) blended straight into the screen's pixels so far.
    size_t picturesBlittedDirectly() const { return picturesBlitted_; }
    // Rectangles of one colour blended straight into the screen.
    size_t rectsBlendedDirectly() const { return rectsBlended_; }
    // Opaque pictures stretched straight into a render target, without a copy of their size.
    size_t picturesStretchedIntoTargets() const { return picturesStretchedIntoTargets_; }

  private:
    SdlRenderDevice() = default;
    friend class SdlTexture;
    // The picture's SDL texture and what the software shortcuts keep of its pixels.
    bool fill(SdlTexture* tex, int w, int h, TexturePixels& pixels);
    void decodePending(SdlTexture* tex);
    void whileDecoding(SdlTexture* tex);
    SDL_Texture* makeSdlTexture(int w, int h);
    bool drawQuadAsCopy(SdlTexture* tex, const Vertex* v, BlendMode b);
    bool blendRectIntoScreen(const Vertex* v, BlendMode b);
    struct ScaledCopy;
    const ScaledCopy* scaledCopy(SdlTexture* tex, float w, float h);
    const ScaledCopy* copyAtSize(SdlTexture* tex, int w, int h);
    SDL_Texture* stretchedCopy(SdlTexture* tex, int w, int h, soft::AlphaRuns& runs);
    // An upright picture (a streaming texture and its runs) at its own size or stretched to w x h (as
    // `how` tells SDL would), blended straight into the screen's pixels as SDL would; false when it must
    // go through SDL.
    bool blitIntoScreen(SDL_Texture* t, const soft::AlphaRuns& runs, int x, int y, int w, int h, Color4B c,
                        BlendMode b, const soft::StretchedDraw& how);
    bool scaledCopyPays(SdlTexture* tex, int w, int h);
    bool crossesEdge(int x, int y, int w, int h) const;
    static bool stretchesNearest(SdlTexture* tex);
    struct TurnedCopy;
    const TurnedCopy* turnedCopy(SdlTexture* tex, float w, float h, double angle, int flip);
    // A picture turned as SDL turns it (soft::Turn) on the rectangle at, blended straight into the
    // screen's pixels without a turned surface made and freed; false when it must go through SDL.
    bool blitTurnedIntoScreen(SdlTexture* tex, const SDL_FRect& at, double angle, int flip, Color4B c,
                              BlendMode b);
    bool drawQuadsIntoPixels(SdlTexture* tex, const Vertex* v, int quads, const int* idx, BlendMode b);
    // Small stretched pictures drawn into a target one after another (a trace's dots) are kept and
    // blended together into the target's pixels when anything else happens.
    bool batchStamp(SdlTexture* tex, int x, int y, int w, int h, Color4B c, BlendMode b);
    void flushStamps();
    SDL_Surface* screenPixels() const;
    // Draws that SDL has queued are done before pixels are touched directly.
    void sdlDrew() { sdlQueued_ = true; }
    void finishSdlDraws();
    // The frame's clear waits for the first draw, which makes it needless when it covers the target.
    void clearIfPending();
    bool evictOldestCopy();
    bool evictOldestTurnedCopy();
    void dropStaleCopies();
    void textureGone(SdlTexture* tex);
    bool worthDrawing(const Vertex* v, int n) const;
    void logCopyBudget() const;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr; // headless only
    SDL_Renderer* renderer_ = nullptr;
    Texture* target_ = nullptr;
    bool software_ = false;
    bool decodeOnFirstUse_ = false, decodeAhead_ = false;
    std::set<SdlTexture*> live_;
    struct ScaledCopy {
        SDL_Texture* tex = nullptr; // streaming, so that its pixels can be read
        soft::AlphaRuns runs;
        uint64_t lastUse = 0; // frame
        // Made while drawing into a render target (a share's capture): outside the screen's budget,
        // so that neither evicts the other's; it goes once not drawn for a while.
        bool forTarget = false;
    };
    // The pixels counted against a copy's budget: the screen's or the render targets'.
    size_t& copyPixels(const ScaledCopy& copy) { return copy.forTarget ? targetCopyPixels_ : scaledPixels_; }
    // Pictures at the sizes they keep being drawn at, by picture and size.
    std::map<std::tuple<SdlTexture*, int, int>, ScaledCopy> scaled_;
    // Turned pictures whose angle holds still, by picture, drawn size (float bits), angle and flip.
    struct TurnedCopy {
        // The turned picture cut into bands of rows, each cropped to its visible pixels, so that
        // blending it skips the clear corners a turned box has.
        struct Band {
            SDL_Texture* tex;
            int x, y, w, h;       // within the turned box
            soft::AlphaRuns runs; // empty for a band whose pixels cannot be read
        };
        std::vector<Band> bands;
        size_t pixels = 0;
        int offsetX = 0, offsetY = 0; // where the box's corner lies from the draw's cut corner, negated
        uint64_t lastUse = 0;
    };
    static void destroyBands(TurnedCopy& copy);
    // The largest scaled copy made at all, in pixels (16 MB). Whether a picture's copy is made decides
    // how SDL's own pixels of it come about, which the shortcuts follow; it does not follow the budget.
    static constexpr size_t kLargestCopiedPixels = size_t(4) << 20;
    using TurnedKey = std::tuple<SdlTexture*, uint32_t, uint32_t, uint64_t, int>;
    std::map<TurnedKey, TurnedCopy> turned_;
    // Turned draws seen lately without a copy, in a ring that never allocates: a copy is made when a
    // draw finds itself here from each of the last frames, so a picture that keeps turning costs no
    // memory and no copying.
    struct Sighting {
        TurnedKey key{};
        uint64_t firstFrame = 0, lastFrame = 0; // the frames it has been seen in, without a gap
    };
    std::array<Sighting, 1024> sightings_{};
    uint64_t framesHeld(const TurnedKey& key);
    soft::Turn turn_; // planned anew for each turned draw, its tables' room kept
    size_t nextSighting_ = 0;
    uint64_t frame_ = 0;
    size_t scaledPixels_ = 0, turnedPixels_ = 0, targetCopyPixels_ = 0;
    uint64_t lastScaledCopyFrame_ = 0; // the frame a held size was last copied in, plus one
    size_t picturesFreed_ = 0;         // bytes of decoded pictures gone since their memory was last returned
    size_t turnedCopiesMade_ = 0, scaledCopiesMade_ = 0, picturesBlitted_ = 0, rectsBlended_ = 0;
    size_t picturesStretchedIntoTargets_ = 0;
    struct Stamps {
        SdlTexture* tex = nullptr;
        int w = 0, h = 0;
        Color4B colour;
        BlendMode blend = BlendMode::Alpha;
        std::vector<std::pair<int, int>> at; // top-left corners, in target pixels
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // their box
    } stamps_;
    std::vector<uint32_t> stampPixels_, stampTexels_;
    SDL_Texture* stampScratch_ = nullptr;
    int stampScratchW_ = 0, stampScratchH_ = 0;
    bool shortcuts_ = true;
    bool sdlQueued_ = false;
    bool clearPending_ = false;
    Color4B pendingClear_;
};

// SDL video/audio/image/ttf initialisation shared by the player, the JNI host and the tests.
// Headless uses the offscreen video and dummy audio drivers unless the environment chose others.
bool initSdl(bool headless);

} // namespace eng
