// Picture files (PNG, JPEG) to RGBA images, checked before any decoder sees them, and the pictures
// whose decoding waits (for their first draw, or for a worker thread). Shared by every render device;
// decodes with SDL_image and uses no SDL video.
#pragma once

#include "core/render.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace eng {

// Pictures that claim more than this on a side are refused: they would decode into gigabytes.
constexpr int kLargestPictureSide = 8192;

// The size of a PNG whose chunks are all whole and match their checksums (the pixels themselves are
// not inflated); false for anything else.
bool checkedPngSize(const uint8_t* bytes, size_t size, int& w, int& h);

// RGBA rows from picture file bytes; empty when they are no PNG or JPEG we read.
Image decodePicture(const uint8_t* bytes, size_t size);
// The same through SDL_image alone, for every PNG and JPEG: what decodePicture's own reader of plain
// PNGs is checked against.
Image decodePictureInGeneral(const uint8_t* bytes, size_t size);
inline Image decodePicture(const std::vector<uint8_t>& bytes) {
    return decodePicture(bytes.data(), bytes.size());
}

// Hands the free pages of every heap back to the system on a decoding thread, off the caller's frame:
// for after pictures were dropped, whose blocks would otherwise stay resident in the heaps of the
// threads that made them. False (nothing asked) while the last such call is still running, or where
// the C library cannot.
bool returnFreedMemory();

// When a device decodes the pictures it is given.
enum class DecodeTiming {
    AtCreation, // at once, on the calling thread
    OnFirstUse, // when first drawn: a run that draws nothing decodes nothing
    Ahead,      // on worker threads from creation, taken when first drawn
};

// A picture's file until its pixels are wanted. Only checked PNGs wait; anything else is decoded at
// creation, so a damaged file is refused there whatever the timing.
class PendingPicture {
  public:
    // What a device does with the decoded pixels before it takes them (puts them in its own order,
    // finds what it keeps of them), on the worker thread when decoded ahead; what it gives back is
    // handed over with them.
    using Prepare = std::function<std::shared_ptr<void>(Image&)>;
    // Keeps the bytes (or starts their decoding) and gives the size; false when the picture cannot
    // wait (the caller decodes it at once).
    bool start(const AssetBytes& bytes, DecodeTiming timing, int& w, int& h, Prepare prepare = {});
    bool waiting() const { return !bytes_.empty() || decoding_.valid(); }
    // Decoding (or decoded) on a worker, its pixels held until taken.
    bool decodingAhead() const { return decoding_.valid(); }
    // The pixels: a worker's result (waiting for it if needed) or decoded now, and what the preparation
    // gave (null without one, or when broken). Empty when broken.
    Image take(std::shared_ptr<void>* prepared = nullptr);
    void drop();

  private:
    struct Decoded {
        Image image;
        std::shared_ptr<void> prepared;
    };
    static Decoded decodeAndPrepare(const AssetBytes& bytes, const Prepare& prepare);
    AssetBytes bytes_; // a view: an archived picture stays in the archive's mapping
    Prepare prepare_;
    std::future<Decoded> decoding_;
};

} // namespace eng
