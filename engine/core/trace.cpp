// The trace's line forms. Every line goes through the engine's log at info level with the tag "trace".
#include "trace.h"

#include "director.h"
#include "log.h"
#include "node.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace eng::trace {

namespace detail {
bool g_on = false;
} // namespace detail

namespace {
Size g_designSize;

const char* nameOf(const Node* node) {
    return node && !node->name().empty() ? node->name().c_str() : "-";
}

// The same text on every processor: a parked node (1e10) is past a 32-bit long, and rounding a value
// past the result's range gives whatever the processor's conversion makes of it.
long long rounded(float v) {
    constexpr float kFar = 1099511627776.0f; // 2^40, far past any screen and exact in a float
    if (std::isnan(v)) return 0;
    return std::llround(std::clamp(v, -kFar, kFar));
}

// Each line of the trace, printf-style, checked against its format like every log call.
#define TRACE_LINE(...) logWrite(LogLevel::Info, "trace", __VA_ARGS__)

// One "X Y" pair per point after the prefix, all in one line.
void pointsLine(const std::string& prefix, std::span<const Vec2> points) {
    std::string text = prefix;
    for (Vec2 p : points) {
        text += ' ';
        text += std::to_string(rounded(p.x));
        text += ' ';
        text += std::to_string(rounded(p.y));
    }
    TRACE_LINE("%s", text.c_str());
}
} // namespace

void setOn(bool enabled) {
    detail::g_on = enabled;
}

bool switchOnFromEnvironment() {
    const char* v = std::getenv("SOLVANE_TRACE");
    if (v && std::strcmp(v, "1") == 0) setOn(true);
    return on();
}

void setDesignSize(Size designSize) {
    g_designSize = designSize;
}

Vec2 toDesign(Vec2 engine) {
    Size win = Director::instance().winSize();
    if (g_designSize.width <= 0 || win.width <= 0 || win.height <= 0) return engine;
    return {engine.x * g_designSize.width / win.width, engine.y * g_designSize.height / win.height};
}

void scene(std::string_view name) {
    if (on()) TRACE_LINE("trace scene %.*s", int(name.size()), name.data());
}
void sound(unsigned id, std::string_view file) {
    if (on()) TRACE_LINE("trace sound %u %.*s", id, int(file.size()), file.data());
}
void stop(unsigned id) {
    if (on()) TRACE_LINE("trace stop %u", id);
}
void stopAll() {
    if (on()) TRACE_LINE("trace stopall");
}
void music(std::string_view file) {
    if (on()) TRACE_LINE("trace music %.*s", int(file.size()), file.data());
}
void volume(bool musicVolume, float value) {
    if (on()) TRACE_LINE("trace volume %s %.2f", musicVolume ? "music" : "effects", double(value));
}
void picture(const Node* node, std::string_view file) {
    if (on()) TRACE_LINE("trace picture %s %.*s", nameOf(node), int(file.size()), file.data());
}
void host(std::string_view call) {
    if (on()) TRACE_LINE("trace host %.*s", int(call.size()), call.data());
}
void touch(std::string_view phase, Vec2 engine) {
    if (!on()) return;
    Vec2 d = toDesign(engine);
    TRACE_LINE("trace touch %.*s %lld %lld", int(phase.size()), phase.data(), rounded(d.x), rounded(d.y));
}
void hint(const Node* node, std::span<const Vec2> designPoints) {
    if (on()) pointsLine(std::string("trace hint ") + nameOf(node), designPoints);
}
void pulse(const Node* node, Vec2 design) {
    if (on()) TRACE_LINE("trace pulse %s %lld %lld", nameOf(node), rounded(design.x), rounded(design.y));
}
void still(const Node* node) {
    if (on()) TRACE_LINE("trace still %s", nameOf(node));
}

// --- reading a line back -------------------------------------------------------------------------------

namespace {

// The first word of rest, and rest moved past it and the space after it.
std::string_view takeWord(std::string_view& rest) {
    const size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    return word;
}

template <class T> T numberOf(std::string_view word) {
    T v{};
    std::from_chars(word.data(), word.data() + word.size(), v);
    return v;
}

} // namespace

Line parse(std::string_view text) {
    Line line;
    constexpr std::string_view kPrefix = "trace ";
    if (!text.starts_with(kPrefix)) return line;
    std::string_view rest = text.substr(kPrefix.size());
    line.kind = takeWord(rest);
    const std::string_view k = line.kind;
    if (k == "sound" || k == "stop") {
        line.id = numberOf<unsigned>(takeWord(rest));
        line.file = rest;
    } else if (k == "music") {
        line.file = rest;
    } else if (k == "picture") {
        line.subject = takeWord(rest);
        line.file = rest;
    } else if (k == "volume") {
        line.subject = takeWord(rest);
        line.value = numberOf<float>(takeWord(rest));
    } else if (k == "hint" || k == "pulse" || k == "touch") {
        line.subject = takeWord(rest);
        // Words that are no number are passed over; the numbers pair up as x, y.
        std::vector<float> numbers;
        while (!rest.empty()) {
            const std::string_view word = takeWord(rest);
            float v = 0;
            if (std::from_chars(word.data(), word.data() + word.size(), v).ec == std::errc())
                numbers.push_back(v);
        }
        for (size_t i = 0; i + 1 < numbers.size(); i += 2)
            line.points.push_back({numbers[i], numbers[i + 1]});
    } else {
        line.subject = rest; // scene, still, host
    }
    return line;
}

} // namespace eng::trace
