// What every fuzz target shares: the entry points libFuzzer calls, a quiet log, and the one headless
// engine a target that draws keeps for the whole run.
#pragma once

#include "core/log.h"
#include "support/headless.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fuzzsupport {

// Millions of inputs log a line each; only a crash report is worth reading. SOLVANE_FUZZ_LOG=1 keeps
// the log, for a look at what one input does.
inline void quietLog() {
    const char* keep = std::getenv("SOLVANE_FUZZ_LOG");
    eng::setLogToStderr(keep && std::string(keep) == "1");
}

// A small headless engine, made on first use and kept until the process ends.
inline testsupport::HeadlessEngine& engine(int w = 64, int h = 64) {
    static auto* e = new testsupport::HeadlessEngine(w, h);
    return *e;
}

} // namespace fuzzsupport
