// Record and replay: every input event with the number of the frame it came before, and what a replay
// needs to start from the same place (window size, random seed, language, first scene, the settings).
// One text line per item, each ending in a tab and the CRC-32 of the line, so a damaged line is told
// from a recording that was merely cut short (its last line unfinished, or no end line).
#pragma once

#include "core/input.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace player {

struct Recording {
    struct Event {
        uint64_t frame = 0; // delivered before this frame ran (frames counted from 0)
        eng::InputEvent input;
    };
    int width = 0, height = 0;
    uint64_t seed = 0;
    std::string language; // the device language in force
    std::string scene;    // the first scene's class name
    int style = 0;        // the chosen hairstyle it started with
    std::string settings; // the settings file as it was at the start
    std::vector<Event> events;
    std::optional<uint64_t> frames; // how many frames the session ran; none when the recording was cut
};

// The bounds of what a replay takes: a day of frames at 60 per second, two million events, and the file
// that could hold them.
inline constexpr uint64_t kMaxRecordingFrames = 60ull * 60 * 60 * 24;
inline constexpr size_t kMaxRecordingEvents = 2'000'000;
inline constexpr uint64_t kMaxRecordingBytes = 128ull << 20;

// Writes as it goes, so a session that dies leaves a recording cut where it died.
class RecordingWriter {
  public:
    ~RecordingWriter();
    // Writes the header; false (with the reason) when the file cannot be created.
    bool open(const std::string& path, const Recording& start, std::string& error);
    void event(uint64_t frame, const eng::InputEvent& input);
    // The end line with the frame count; closes the file.
    bool finish(uint64_t frames);

  private:
    void line(const std::string& payload);
    std::FILE* file_ = nullptr;
};

// False, with a message naming the file and the line, when the file is missing, not a recording, or
// damaged (a line whose checksum or form is wrong, frames going backwards), or beyond the bounds above.
// Touch coordinates that are not numbers or lie far off the view are clamped as a host's are, with a log
// line. A cut recording reads with frames left empty.
bool readRecording(const std::string& path, Recording& out, std::string& error);

// Delivers the events from `next` on that come before `frame`, each touch set as one; the index of the
// first event left.
size_t deliverRecorded(const std::vector<Recording::Event>& events, size_t next, uint64_t frame);

} // namespace player
