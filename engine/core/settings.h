// Persistent key-value settings (bool, int, float) in one file of the writable directory.
// A flush writes through writeFileSafely (a temp file of its own, fsync, rename, fsync of the directory;
// never through a link); a corrupt file is logged, kept aside and reads as defaults. Every read goes
// through one checked conversion: a stored value that is not a finite number or does not fit the type
// asked for reads as the default, with one log line. Thread-safe: the host's callbacks may touch it too.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

class UserDefault {
  public:
    static UserDefault& instance();

    bool getBool(const std::string& key, bool def = false);
    int getInt(const std::string& key, int def = 0);
    float getFloat(const std::string& key, float def = 0.0f);
    void setBool(const std::string& key, bool v);
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    // Writes the settings to storage; false (after a log line) when that failed.
    bool flush();
    // Asks for a flush at the start of the next frame: however many writes ask in one frame, one flush
    // (the director calls flushIfRequested once per frame). Callable from any thread.
    void requestFlush();
    // The flush asked for since the last call, if any; true when none was asked for or it succeeded.
    static bool flushIfRequested();
    // How many flushes were attempted in this process (benchmarks and tests count them).
    uint64_t flushCount();

    // The settings exactly as a flush would write the file (the same bytes for the same values).
    std::string text();

    // The file the settings live in; re-reads it. Used at start-up and by tests on a fresh directory.
    void open(const std::string& path);
    const std::string& path() const;

    // Makes the next flush stop after step k of {1 write the temp file, 2 fsync it, 3 rename it over
    // the settings file, 4 fsync the directory}, as if the process died there: the files on disk stay
    // exactly as that step left them and the flush returns false. 0 turns it off.
    void setFlushFaultForTesting(int step);

    // Whether bytes are a complete settings file of this version, as the reader trusts one; why (when
    // given) receives the reason it is not.
    static bool fileReads(const std::string& bytes, std::string* why = nullptr);

  private:
    UserDefault() = default;
    struct Impl;
    Impl* impl();
    Impl* impl_ = nullptr;
};

} // namespace eng
