// Picture checks and decoding, and the long-lived worker threads that decode ahead.
#include "picture_decoding.h"

#include <SDL.h>
#include <SDL_image.h>
#include <libdeflate.h>
#include <zlib.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace eng {
namespace {

// Pictures are PNG (the pack, the pictures embedded in particle files) or JPEG. Other formats that
// SDL_image would probe (XCF, PCX, TGA...) are refused: their readers trust sizes and counts taken from
// the file. So are PNG files whose chunks run past their end.
enum class PictureFormat { Unknown, Png, Jpeg };

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k) v = v << 8 | p[k];
    return v;
}

// The format and the size its header states; Unknown when the bytes are neither or the header is cut.
PictureFormat pictureHeader(const uint8_t* b, size_t n, uint32_t& w, uint32_t& h) {
    if (n >= 8 && std::equal(kPngSignature, kPngSignature + 8, b)) {
        // Every chunk must lie within the bytes, from the header chunk to the end chunk: the PNG reader
        // under SDL_image does not notice reads past the end and would go round the last chunk for
        // ever on a picture cut short.
        if (n < 33 || std::memcmp(b + 12, "IHDR", 4) != 0) return PictureFormat::Unknown;
        for (size_t k = 8;;) {
            if (n - k < 12) return PictureFormat::Unknown;
            const uint32_t length = bigEndian(&b[k], 4);
            if (length > n - k - 12) return PictureFormat::Unknown;
            const bool end = std::memcmp(b + k + 4, "IEND", 4) == 0;
            k += 12 + length;
            if (end) break;
        }
        w = bigEndian(&b[16], 4), h = bigEndian(&b[20], 4);
        return PictureFormat::Png;
    }
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return PictureFormat::Unknown;
    // JPEG: segments until a start-of-frame marker (C0..CF except C4 DHT, C8 JPG, CC DAC).
    for (size_t k = 2; k + 9 <= n;) {
        if (b[k] != 0xFF) return PictureFormat::Unknown;
        const uint8_t marker = b[k + 1];
        if (marker == 0xFF) {
            ++k;
            continue;
        }
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            h = bigEndian(&b[k + 5], 2), w = bigEndian(&b[k + 7], 2);
            return PictureFormat::Jpeg;
        }
        k += 2 + bigEndian(&b[k + 2], 2);
    }
    return PictureFormat::Unknown;
}

// A few long-lived threads decode pictures ahead: a thread made per picture would take a heap arena
// of its own each time, and the memory of a long run would keep growing.
class DecodePool {
  public:
    static DecodePool& instance() {
        // Never destroyed: its threads wait for work until the process ends.
        static DecodePool* pool = new DecodePool(4);
        return *pool;
    }
    template <class Result> std::future<Result> run(std::function<Result()> work) {
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        std::future<Result> result = task->get_future();
        {
            std::lock_guard lock(mutex_);
            queue_.push_back([task] { (*task)(); });
        }
        wake_.notify_one();
        return result;
    }

  private:
    explicit DecodePool(int threads) {
#if defined(__GLIBC__)
        // Every thread allocates from the one heap: a picture decoded here is freed on the main thread
        // once uploaded, and its block is then found by the main thread's next copies and uploads (and
        // by the next decoding). With a heap per worker, each worker's heap would keep the pages of the
        // largest pictures it decoded resident beside the main heap's own (7 to 18 MB of a whole
        // autoplay's peak at 1536 x 2048, side by side). The workers take the heap's lock for a few
        // large blocks per picture, not per pixel row.
        mallopt(M_ARENA_MAX, 1);
        // The mmap threshold is left to grow as the C library grows it (to 32 MB once large blocks are
        // freed), so pictures and copies come from the heap and a scene's new pictures take the pages
        // of the last scene's. Fixed at 256 KB (each large block mapped on its own, unmapped when
        // freed), a whole autoplay at 1536 x 2048 peaked 2 MB lower (82.7 MB against 84.6) but its
        // scene entries faulted in fresh pages: at 768 x 1024 the hair scenes' first frames took 14 to
        // 19 ms against 8 to 12, one to three of them over 16.7 ms in each of 3 runs.
#endif
        for (int i = 0; i < threads; ++i) std::thread([this] { work(); }).detach();
    }
    void work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !queue_.empty(); });
                task = std::move(queue_.front());
                queue_.pop_front();
            }
            task();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
};

#if defined(__SSE2__)
inline __m128i loadPixel(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}
inline void storePixel(uint8_t* p, __m128i x) {
    const int32_t v = _mm_cvtsi128_si32(x);
    std::memcpy(p, &v, 4);
}

// The average filter undone on a row of 4-byte pixels, a pixel at a time: the byte average rounded
// down is the rounded-up one less the low bit the two bytes differ in.
void unfilterAverage4(uint8_t* cur, const uint8_t* prev, size_t n) {
    const __m128i one = _mm_set1_epi8(1);
    __m128i left = _mm_setzero_si128();
    for (size_t i = 0; i < n; i += 4) {
        const __m128i up = loadPixel(prev + i);
        const __m128i mean =
            _mm_sub_epi8(_mm_avg_epu8(left, up), _mm_and_si128(_mm_xor_si128(left, up), one));
        left = _mm_add_epi8(loadPixel(cur + i), mean);
        storePixel(cur + i, left);
    }
}

// The Paeth filter undone on a row of 4-byte pixels, a pixel at a time with its channels as 16-bit
// lanes; the first pixel's left and upper-left neighbours are zero, as the filter takes them.
void unfilterPaeth4(uint8_t* cur, const uint8_t* prev, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    auto magnitude = [&](__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(zero, x)); };
    __m128i a = zero, c = zero; // left and upper left
    for (size_t i = 0; i < n; i += 4) {
        const __m128i b = _mm_unpacklo_epi8(loadPixel(prev + i), zero);
        // p = a + b - c: p - a = b - c, p - b = a - c, p - c = both.
        const __m128i toA = _mm_sub_epi16(b, c), toB = _mm_sub_epi16(a, c);
        const __m128i pa = magnitude(toA), pb = magnitude(toB), pc = magnitude(_mm_add_epi16(toA, toB));
        // a where it is nearest, ties to a then b.
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i cNotB = _mm_cmpgt_epi16(pb, pc);
        const __m128i bOrC = _mm_or_si128(_mm_andnot_si128(cNotB, b), _mm_and_si128(cNotB, c));
        const __m128i nearest = _mm_or_si128(_mm_andnot_si128(notA, a), _mm_and_si128(notA, bOrC));
        const __m128i pixel = _mm_add_epi8(loadPixel(cur + i), _mm_packus_epi16(nearest, zero));
        storePixel(cur + i, pixel);
        a = _mm_unpacklo_epi8(pixel, zero), c = b;
    }
}
#endif

// The PNG filters undone on one row of Bpp-byte pixels (n bytes, whole pixels): cur holds the filtered
// bytes on entry and the pixels on return; prev is the row above, already undone (null for the first
// row, as if zero). The first pixel, whose left neighbours are zero, is taken apart from the rest, so
// that the loops carry no tests; a tablet's background is millions of bytes.
template <size_t Bpp> bool unfilterRowOf(uint8_t filter, uint8_t* cur, const uint8_t* prev, size_t n) {
    const size_t first = std::min(Bpp, n);
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (size_t i = Bpp; i < n; ++i) cur[i] = uint8_t(cur[i] + cur[i - Bpp]);
        return true;
    case 2:
        if (prev)
            for (size_t i = 0; i < n; ++i) cur[i] = uint8_t(cur[i] + prev[i]);
        return true;
    case 3:
        if (!prev) {
            for (size_t i = Bpp; i < n; ++i) cur[i] = uint8_t(cur[i] + (cur[i - Bpp] >> 1));
            return true;
        }
#if defined(__SSE2__)
        if constexpr (Bpp == 4) {
            unfilterAverage4(cur, prev, n);
            return true;
        }
#endif
        for (size_t i = 0; i < first; ++i) cur[i] = uint8_t(cur[i] + (prev[i] >> 1));
        for (size_t i = Bpp; i < n; ++i) cur[i] = uint8_t(cur[i] + ((unsigned(cur[i - Bpp]) + prev[i]) >> 1));
        return true;
    case 4:
        // Above the first row only the left neighbour is not zero, and it is the nearest: as filter 1.
        if (!prev) return unfilterRowOf<Bpp>(1, cur, prev, n);
#if defined(__SSE2__)
        if constexpr (Bpp == 4) {
            unfilterPaeth4(cur, prev, n);
            return true;
        }
#endif
        for (size_t i = 0; i < first; ++i) cur[i] = uint8_t(cur[i] + prev[i]); // the upper one is nearest
        for (size_t i = Bpp; i < n; ++i) {
            const int a = cur[i - Bpp], b = prev[i], c = prev[i - Bpp];
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            cur[i] = uint8_t(cur[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
        }
        return true;
    }
    return false;
}

bool unfilterRow(uint8_t filter, uint8_t* cur, const uint8_t* prev, size_t n, size_t bpp) {
    return bpp == 4 ? unfilterRowOf<4>(filter, cur, prev, n) : unfilterRowOf<3>(filter, cur, prev, n);
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// The pack's pictures (8-bit RGBA or RGB, not interlaced, no palette or transparent colour) read
// without the general reader: the compressed data inflated in one call into the filtered rows, which
// are then undone in place. This takes a third of the time (a tablet-sized background is most of a
// scene's first frame otherwise) and gives the same pixels; false for any other PNG, which the general
// reader takes (its errors included).
bool decodePlainPng(const uint8_t* b, size_t n, Image& out) {
    if (n < 33) return false;
    const uint32_t w = bigEndian(b + 16, 4), h = bigEndian(b + 20, 4);
    const uint8_t depth = b[24], colour = b[25], compression = b[26], filtering = b[27], interlace = b[28];
    if (depth != 8 || (colour != 6 && colour != 2) || compression || filtering || interlace) return false;
    const size_t bpp = colour == 6 ? 4 : 3;
    // The compressed data: one IDAT chunk as it lies in the file, several joined.
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    std::vector<uint8_t> joined;
    for (size_t k = 8; k + 12 <= n;) {
        const uint32_t length = bigEndian(b + k, 4);
        if (length > n - k - 12) return false;
        const uint8_t* type = b + k + 4;
        // A damaged chunk is the general reader's to refuse or pass over, as it does.
        if (uint32_t(crc32(crc32(0L, nullptr, 0), type, uInt(length + 4))) != bigEndian(type + 4 + length, 4))
            return false;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        // Only chunks that leave the pixels as they are stored (a background colour is a viewer's, which
        // neither reader applies); a palette, a transparent colour, a gamma or a colour profile is the
        // general reader's.
        static constexpr const char* kPlain[] = {"IHDR", "IDAT", "tEXt", "zTXt",
                                                 "iTXt", "tIME", "pHYs", "bKGD"};
        if (std::none_of(std::begin(kPlain), std::end(kPlain),
                         [type](const char* t) { return std::memcmp(type, t, 4) == 0; }))
            return false;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (!data) {
                data = type + 4, dataSize = length;
            } else {
                if (joined.empty()) joined.assign(data, data + dataSize);
                joined.insert(joined.end(), type + 4, type + 4 + length);
                data = joined.data(), dataSize = joined.size();
            }
        }
        k += 12 + length;
    }
    if (!data) return false;
    const size_t rowBytes = size_t(w) * bpp, stride = rowBytes + 1;
    std::vector<uint8_t> rows(stride * h);
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(
        libdeflate_alloc_decompressor());
    size_t inflated = 0;
    if (!inflater ||
        libdeflate_zlib_decompress(inflater.get(), data, dataSize, rows.data(), rows.size(), &inflated) !=
            LIBDEFLATE_SUCCESS ||
        inflated != rows.size())
        return false;
    out.width = int(w), out.height = int(h);
    if (bpp == 4) {
        // Each row undone where it was inflated and moved up over the filter bytes before it: the buffer
        // becomes the picture, without a second one.
        for (uint32_t y = 0; y < h; ++y) {
            uint8_t* row = &rows[y * stride + 1];
            if (!unfilterRow(row[-1], row, y ? &rows[(y - 1) * rowBytes] : nullptr, rowBytes, bpp))
                return false;
            std::memmove(&rows[y * rowBytes], row, rowBytes);
        }
        rows.resize(rowBytes * h);
        out.rgba = std::move(rows);
        return true;
    }
    for (uint32_t y = 0; y < h; ++y)
        if (!unfilterRow(rows[y * stride], &rows[y * stride + 1], y ? &rows[(y - 1) * stride + 1] : nullptr,
                         rowBytes, bpp))
            return false;
    out.rgba.resize(size_t(w) * h * 4);
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* from = &rows[y * stride + 1];
        uint8_t* to = &out.rgba[size_t(y) * w * 4];
        for (uint32_t x = 0; x < w; ++x, from += 3, to += 4)
            to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255;
    }
    return true;
}

} // namespace

bool checkedPngSize(const uint8_t* b, size_t n, int& w, int& h) {
    if (n < 8 + 25 || !std::equal(kPngSignature, kPngSignature + 8, b)) return false;
    size_t at = 8;
    bool first = true;
    while (at + 12 <= n) {
        const uint32_t length = bigEndian(&b[at], 4);
        if (length > n - at - 12) return false;
        const uint8_t* type = &b[at + 4];
        const uint32_t crc = uint32_t(crc32(crc32(0L, nullptr, 0), type, uInt(length + 4)));
        if (crc != bigEndian(type + 4 + length, 4)) return false;
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length < 8) return false;
            const uint32_t width = bigEndian(type + 4, 4), height = bigEndian(type + 8, 4);
            if (width > uint32_t(kLargestPictureSide) || height > uint32_t(kLargestPictureSide)) return false;
            w = int(width), h = int(height);
            first = false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) return w > 0 && h > 0;
        at += 12 + length;
    }
    return false;
}

namespace {

// The format of picture bytes that any reader may be given; Unknown for bytes to refuse unread.
PictureFormat readableFormat(const uint8_t* bytes, size_t size) {
    uint32_t w = 0, h = 0;
    const PictureFormat format = pictureHeader(bytes, size, w, h);
    if (w == 0 || h == 0 || w > uint32_t(kLargestPictureSide) || h > uint32_t(kLargestPictureSide) ||
        size > size_t(INT_MAX))
        return PictureFormat::Unknown;
    return format;
}

} // namespace

Image decodePicture(const uint8_t* bytes, size_t size) {
    const PictureFormat format = readableFormat(bytes, size);
    if (format == PictureFormat::Png) {
        Image img;
        if (decodePlainPng(bytes, size, img)) return img;
    }
    return format == PictureFormat::Unknown ? Image{} : decodePictureInGeneral(bytes, size);
}

Image decodePictureInGeneral(const uint8_t* bytes, size_t size) {
    const PictureFormat format = readableFormat(bytes, size);
    if (format == PictureFormat::Unknown) return {};
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
    SDL_Surface* s = nullptr;
    if (rw) s = format == PictureFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    if (rw) SDL_RWclose(rw);
    if (!s) return {};
    if (s->w <= 0 || s->h <= 0 || s->w > kLargestPictureSide || s->h > kLargestPictureSide) {
        SDL_FreeSurface(s);
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return {};
    Image img{rgba->w, rgba->h, {}};
    img.rgba.resize(size_t(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        memcpy(&img.rgba[size_t(y) * rgba->w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
               size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return img;
}

bool PendingPicture::start(const AssetBytes& bytes, DecodeTiming timing, int& w, int& h, Prepare prepare) {
    if (timing == DecodeTiming::AtCreation || !checkedPngSize(bytes.data(), bytes.size(), w, h)) return false;
    if (timing == DecodeTiming::Ahead) {
        decoding_ = DecodePool::instance().run<Decoded>(
            [bytes, prepare = std::move(prepare)] { return decodeAndPrepare(bytes, prepare); });
    } else {
        bytes_ = bytes;
        bytes_.idle(); // read again only at the first draw
        prepare_ = std::move(prepare);
    }
    return true;
}

PendingPicture::Decoded PendingPicture::decodeAndPrepare(const AssetBytes& bytes, const Prepare& prepare) {
    Decoded d{decodePicture(bytes.data(), bytes.size()), nullptr};
    if (prepare && !d.image.empty()) d.prepared = prepare(d.image);
    return d;
}

Image PendingPicture::take(std::shared_ptr<void>* prepared) {
    Decoded d;
    if (decoding_.valid()) {
        d = decoding_.get();
    } else {
        const AssetBytes bytes = std::move(bytes_);
        bytes_ = {};
        d = decodeAndPrepare(bytes, prepare_);
        prepare_ = {};
    }
    if (prepared) *prepared = std::move(d.prepared);
    return std::move(d.image);
}

void PendingPicture::drop() {
    bytes_ = {};
    prepare_ = {};
    // A worker's result still on its way is let go with the future.
    decoding_ = {};
}

bool returnFreedMemory() {
#if defined(__GLIBC__)
    static std::atomic<bool> running{false};
    if (running.exchange(true)) return false;
    DecodePool::instance().run<void>([] {
        malloc_trim(0);
        running = false;
    });
    return true;
#else
    return false;
#endif
}

} // namespace eng
