// The platform log: printf-style lines with a tag and a priority, sent to stderr and to any sinks.
// Tests install a sink to read what was logged instead of parsing stderr.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warn, Error };

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string text;
};

using LogSink = std::function<void(const LogLine&)>;

// Every log line of the engine and the game goes through this call.
void logWrite(LogLevel level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// Sinks receive each line after it was written. Returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);
// Turns the copy to stderr on or off (tests keep it on; benches turn it off).
void setLogToStderr(bool on);
// Keeps the lines of one tag off stderr (sinks still get them), e.g. a trace read only by a tool.
void setLogTagToStderr(std::string_view tag, bool on);

// Collects lines while it lives; a test's view of the log.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
    int id_;
};

} // namespace eng

#define ENG_LOG(...) ::eng::logWrite(::eng::LogLevel::Info, "solvane", __VA_ARGS__)
#define ENG_WARN(...) ::eng::logWrite(::eng::LogLevel::Warn, "solvane", __VA_ARGS__)
#define ENG_ERROR(...) ::eng::logWrite(::eng::LogLevel::Error, "solvane", __VA_ARGS__)
