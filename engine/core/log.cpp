// The platform log and its sinks. Lines may come from any thread (the JNI side), so sinks are locked.
#include "log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {

// Formats log lines, copies them to stderr unless that is off or the tag is muted, and hands them
// to the registered sinks. One table, guarded by its mutex, holds the sinks and the stderr
// settings. LogCapture is itself a sink: it registers on construction, collects lines, and
// unregisters by id on destruction.
struct SinkTable {
    std::mutex mutex;
    std::vector<std::pair<int, LogSink>> sinks;
    int nextId = 1;
    bool toStderr = true;
    std::vector<std::string> mutedTags; // kept off stderr
};

SinkTable& table() {
    static SinkTable t;
    return t;
}

const char* levelName(LogLevel l) {
    switch (l) {
    case LogLevel::Debug:
        return "D";
    case LogLevel::Info:
        return "I";
    case LogLevel::Warn:
        return "W";
    case LogLevel::Error:
        return "E";
    }
    return "?";
}

} // namespace

void logWrite(LogLevel level, const char* tag, const char* fmt, ...) {
    // vsnprintf cuts longer text to 2047 characters and the terminating zero.
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    LogLine line{level, tag ? tag : "", buf};
    auto& t = table();
    std::vector<LogSink> sinks;
    {
        std::lock_guard lock(t.mutex);
        if (t.toStderr && std::find(t.mutedTags.begin(), t.mutedTags.end(), line.tag) == t.mutedTags.end())
            fprintf(stderr, "%s/%s: %s\n", levelName(level), line.tag.c_str(), buf);
        for (auto& [id, s] : t.sinks) sinks.push_back(s);
    }
    // Called on a copy after the lock is released, so a sink may log, or add and remove sinks,
    // without deadlocking on the non-recursive mutex.
    for (auto& s : sinks) s(line);
}

int addLogSink(LogSink sink) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    t.sinks.emplace_back(t.nextId, std::move(sink));
    // Ids count up from 1 and are not reused after a removal.
    return t.nextId++;
}

void removeLogSink(int id) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    std::erase_if(t.sinks, [id](auto& p) { return p.first == id; });
}

void setLogToStderr(bool on) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    t.toStderr = on;
}

void setLogTagToStderr(std::string_view tag, bool on) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    // Erasing first keeps a tag in the list at most once, however often it is muted.
    std::erase(t.mutedTags, tag);
    if (!on) t.mutedTags.emplace_back(tag);
}

LogCapture::LogCapture() : id_(addLogSink([this](const LogLine& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() {
    removeLogSink(id_);
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace eng
