// The resident memory from /proc/self/statm (one short read a frame, no allocation), the heap's from
// mallinfo2.
#include "memory_peak.h"

#include <fcntl.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace player {

// Opens the statistics file once and keeps the descriptor for the object's life, so a sample costs
// one pread. If the open fails, statm_ is -1, sample() returns at once and line() stays empty.
MemoryPeak::MemoryPeak() : statm_(::open("/proc/self/statm", O_RDONLY | O_CLOEXEC)) {}

MemoryPeak::~MemoryPeak() {
    if (statm_ >= 0) ::close(statm_);
}

void MemoryPeak::sample(const eng::RenderDevice* device, const std::string& scene) {
    if (statm_ < 0) return;
    char text[128];
    // Reading from offset 0 gives fresh numbers without a seek; one byte is kept back for the zero
    // at text[n].
    const ssize_t n = ::pread(statm_, text, sizeof text - 1, 0);
    if (n <= 0) return;
    text[n] = 0;
    // "size resident shared ..." in pages.
    char* after = nullptr;
    // This first number is parsed just to move past it. The second, 5000 pages of 4096 bytes say,
    // gives 20480000 bytes, 19.5 MB in line().
    std::strtoull(text, &after, 10);
    const size_t resident = size_t(std::strtoull(after, nullptr, 10)) * size_t(::sysconf(_SC_PAGESIZE));
    // An equal value keeps the earlier frame, so scene, device and heap figures belong to one
    // moment.
    if (resident <= peakResident_) return;
    peakResident_ = resident;
    scene_ = scene;
    device_ = device ? device->memoryUse() : eng::RenderDevice::Memory{};
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    const struct mallinfo2 heap = mallinfo2();
    // Blocks malloc maps on their own are not in uordblks, so line() adds them.
    heapInUse_ = heap.uordblks, heapFree_ = heap.fordblks, mapped_ = heap.hblkhd;
#endif
}

std::string MemoryPeak::line() const {
    if (peakResident_ == 0) return {};
    auto mb = [](size_t bytes) { return double(bytes) / (1 << 20); };
    char text[512];
    std::snprintf(text, sizeof text,
                  "peak resident %.1f MB in %s: screen %.1f MB, pictures %.1f MB, decoded ahead %.1f MB, "
                  "copies %.1f MB scaled %.1f MB turned, targets %.1f MB; heap %.1f MB in use (%.1f MB "
                  "mapped blocks), %.1f MB free in the heaps",
                  mb(peakResident_), scene_.c_str(), mb(device_.screen), mb(device_.pictures),
                  mb(device_.waiting), mb(device_.scaledCopies), mb(device_.turnedCopies),
                  mb(device_.targets), mb(heapInUse_ + mapped_), mb(mapped_), mb(heapFree_));
    return text;
}

} // namespace player
