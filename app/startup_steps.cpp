// The start-up steps' times: a steady clock from main, and the process's own CPU time before main.
#include "startup_steps.h"

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace player {
namespace {

struct Step {
    const char* name;
    double ms; // since main began
};

struct Steps {
    std::chrono::steady_clock::time_point main;
    double beforeMainCpuMs = 0;
    Step steps[16];
    int count = 0;
};

Steps& steps() {
    static Steps s;
    return s;
}

double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3 +
           (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) / 1e3;
}

} // namespace

void startStartupSteps() {
    Steps& s = steps();
    s.main = std::chrono::steady_clock::now();
    // Before main the process has one thread: its CPU time is the loader's and the constructors'.
    s.beforeMainCpuMs = cpuMs();
}

void markStartupStep(const char* name) {
    Steps& s = steps();
    const auto now = std::chrono::steady_clock::now();
    if (s.count == int(std::size(s.steps))) return;
    s.steps[s.count++] = {name, std::chrono::duration<double, std::milli>(now - s.main).count()};
}

std::string startupLine() {
    const Steps& s = steps();
    if (s.count == 0) return {};
    char part[96];
    std::snprintf(part, sizeof part, "before main %.1f ms cpu; after main:", s.beforeMainCpuMs);
    std::string line = part;
    double last = 0;
    for (int i = 0; i < s.count; ++i) {
        std::snprintf(part, sizeof part, "%s %s +%.1f", i == 0 ? "" : ",", s.steps[i].name,
                      s.steps[i].ms - last);
        line += part;
        last = s.steps[i].ms;
    }
    std::snprintf(part, sizeof part, " = %.1f ms", last);
    return line + part;
}

} // namespace player
