// The peak of the process's resident memory over a run, looked at after every frame, and what the
// render device and the heap held at that frame: where the memory went, for the statistics' log line.
#pragma once

#include "core/render.h"

#include <cstddef>
#include <string>

namespace player {

class MemoryPeak {
  public:
    MemoryPeak();
    ~MemoryPeak();
    MemoryPeak(const MemoryPeak&) = delete;
    MemoryPeak& operator=(const MemoryPeak&) = delete;
    // After a frame: when the resident memory is the highest yet, what the device and the heap hold.
    void sample(const eng::RenderDevice* device, const std::string& scene);
    // "peak resident N MB in SCENE: screen N MB, pictures N MB, ...", or empty before any sample.
    std::string line() const;

  private:
    int statm_ = -1;
    size_t peakResident_ = 0;
    std::string scene_;
    eng::RenderDevice::Memory device_;
    size_t heapInUse_ = 0, heapFree_ = 0, mapped_ = 0;
};

} // namespace player
