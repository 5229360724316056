// Recordings: the line format, the writer and the reader with its checks.
#include "recording.h"

#include "core/files.h"
#include "core/input.h"

#include <zlib.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace player {
namespace {

// Saves a session's input as lines of text, reads such a file back with checks, and feeds its
// events to the engine frame by frame. The writer's open puts down the header, event adds one line
// per input event, and finish adds the frame count and closes the file. Each line ends with a
// checksum of its text, which the reader verifies before it interprets the words. Events are kept
// in frame order, which delivery relies on: it moves a cursor forward through the list and never
// looks back. A change to the line format has to be made in the writer and the reader together.
constexpr std::string_view kMagic = "solvane-recording 1";

// Covers the payload alone, without the tab, the checksum digits or the newline, so writer and
// reader must cut the line at the same place.
uint32_t crcOf(std::string_view s) {
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size())));
}

// Runs of spaces count as one, so "seed  7" gives "seed" and "7", and a text of spaces alone gives
// an empty list. The pieces are views into s and must not outlive its buffer.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        size_t j = s.find(' ', i);
        if (j == std::string_view::npos) j = s.size();
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

// The whole text has to be used up: "12x" is refused although 12 was read, and may already have
// changed out. Empty text is refused too.
template <class T> bool number(std::string_view s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// snprintf cuts the result at 159 characters, so only short numeric fields go through here. Names
// and settings, whose length is not bounded, are joined as strings instead.
std::string format(const char* fmt, auto... args) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

std::string quoted(std::string_view s) {
    std::string out(1, '\'');
    out.append(s);
    out += '\'';
    return out;
}

} // namespace

// ---- Writing ----

RecordingWriter::~RecordingWriter() {
    // Reached with an open file when finish was not called. The recording then has no end line,
    // which the reader accepts.
    if (file_) std::fclose(file_);
}

void RecordingWriter::line(const std::string& payload) {
    // Without an open file nothing is written, so events can be passed on before open or after
    // finish without a check by the caller.
    if (!file_) return;
    // Written as bytes: a payload is taken whole whatever it holds.
    std::fwrite(payload.data(), 1, payload.size(), file_);
    // Padded to eight digits because the reader insists on exactly eight characters after the last
    // tab.
    std::fprintf(file_, "\t%08x\n", unsigned(crcOf(payload)));
}

bool RecordingWriter::open(const std::string& path, const Recording& r, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the recording '" + path + "': " + std::strerror(errno);
        return false;
    }
    line(std::string(kMagic));
    line(format("size %d %d", r.width, r.height));
    line(format("seed %llu", (unsigned long long)r.seed));
    line("language " + r.language);
    line("scene " + r.scene + " " + std::to_string(r.style));
    size_t at = 0;
    // One line per setting, since a newline inside a payload would split it. For "a=1\nb=2\n" the
    // pieces start at 0 and 4, and at = 8 ends the loop. The reader puts a newline after each, so
    // a last setting without one gains it.
    while (at < r.settings.size()) {
        size_t end = r.settings.find('\n', at);
        if (end == std::string::npos) end = r.settings.size();
        line("setting " + r.settings.substr(at, end - at));
        at = end + 1;
    }
    return true;
}

// A touch gives five words, frame, kind, id, x and y, or six with the "+"; other kinds give just
// the first two. The reader tells the forms apart by these counts.
void RecordingWriter::event(uint64_t frame, const eng::InputEvent& e) {
    std::string text = std::to_string(frame) + " " + std::string(eng::inputKindName(e.kind));
    // %.9g gives back the same float when read.
    if (eng::isTouchKind(e.kind))
        text += format(" %d %.9g %.9g", e.id, double(e.location.x), double(e.location.y));
    // A touch of the same set as the event before it.
    if (eng::isTouchKind(e.kind) && e.inSet) text += " +";
    line(text);
}

bool RecordingWriter::finish(uint64_t frames) {
    if (!file_) return false;
    line("end " + std::to_string(frames));
    // fclose writes out what is still buffered, so a failure there is part of the result. The
    // pointer is cleared either way, which keeps the destructor from closing the file twice.
    bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

// ---- Reading ----

bool readRecording(const std::string& path, Recording& out, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Checked before the file is read, so an oversized one is never loaded. If the size cannot be
    // found, the read below decides.
    if (!ec && size > kMaxRecordingBytes) {
        error = "the recording '" + path + "' is " + std::to_string(size) + " bytes, more than the " +
                std::to_string(kMaxRecordingBytes) + " a recording may hold; it is not replayed";
        return false;
    }
    auto bytes = eng::FileUtils::readFile(path);
    if (!bytes) {
        error = "cannot read the recording '" + path + "'";
        return false;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Settings and events are appended while reading, so anything left from earlier use would mix
    // with this file's.
    out = Recording{};
    // Returns false itself, so that each check can report and leave in one statement.
    auto damaged = [&](int lineNo, const std::string& why) {
        error = "the recording '" + path + "' is damaged at line " + std::to_string(lineNo) + ": " + why +
                "; it is not replayed";
        return false;
    };
    int lineNo = 0;
    bool sawScene = false, sawSize = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        // A last line without its newline is where the writer was cut off: the recording ends before it.
        if (nl == std::string_view::npos) break;
        std::string_view raw = text.substr(at, nl - at);
        at = nl + 1;
        ++lineNo;
        // The last tab is the separator, because a setting may contain tabs of its own.
        size_t tab = raw.rfind('\t');
        uint32_t crc = 0;
        if (tab == std::string_view::npos || raw.size() - tab - 1 != 8 ||
            std::from_chars(raw.data() + tab + 1, raw.data() + raw.size(), crc, 16).ec != std::errc())
            return damaged(lineNo, "no checksum");
        std::string_view payload = raw.substr(0, tab);
        if (crcOf(payload) != crc) return damaged(lineNo, "its checksum does not match");
        if (lineNo == 1) {
            if (payload != kMagic) return damaged(lineNo, "not a Solvane recording");
            continue;
        }
        if (out.frames) return damaged(lineNo, "a line after the end line");
        auto w = words(payload);
        if (w.empty()) return damaged(lineNo, "an empty line");
        // Handled before the other keys and taken from the raw payload: the prefix is 8 characters
        // long, and spaces within the setting survive, which they would not as separate words.
        if (payload.starts_with("setting ")) {
            out.settings += std::string(payload.substr(8)) + "\n";
            continue;
        }
        const std::string_view key = w[0];
        bool ok = true;
        if (key == "size") {
            ok = w.size() == 3 && number(w[1], out.width) && number(w[2], out.height) && out.width > 0 &&
                 out.height > 0;
            sawSize = ok;
        } else if (key == "seed") {
            ok = w.size() == 2 && number(w[1], out.seed);
        } else if (key == "language") {
            // An empty language is written as the key and a space, which gives one word here and
            // reads back as empty.
            out.language = w.size() > 1 ? std::string(w[1]) : "";
        } else if (key == "scene") {
            ok = w.size() == 3 && number(w[2], out.style);
            if (ok) out.scene = std::string(w[1]);
            sawScene = ok;
        } else if (key == "end") {
            uint64_t frames = 0;
            // Events after the last frame (a touch cancelled as the session stopped) carry its count.
            ok = w.size() == 2 && number(w[1], frames) &&
                 (out.events.empty() || frames >= out.events.back().frame);
            if (ok && frames > kMaxRecordingFrames)
                return damaged(lineNo, "it ends after frame " + std::to_string(frames) + ", beyond the " +
                                           std::to_string(kMaxRecordingFrames) + " frames a replay plays");
            if (ok) out.frames = frames;
        } else {
            // Any line that starts with no known key has to be an event. It is built in a local
            // and added only once all checks have passed.
            Recording::Event e;
            ok = w.size() >= 2 && number(w[0], e.frame) && eng::inputKindFromName(w[1], e.input.kind);
            if (!ok) return damaged(lineNo, quoted(payload) + " is no event");
            // Equal frames are fine, but a step back would leave the event stranded behind the
            // delivery cursor.
            if (!out.events.empty() && e.frame < out.events.back().frame)
                return damaged(lineNo, "its frame goes back in time");
            if (e.frame > kMaxRecordingFrames)
                return damaged(lineNo, "its frame is beyond the " + std::to_string(kMaxRecordingFrames) +
                                           " frames a replay plays");
            if (out.events.size() == kMaxRecordingEvents)
                return damaged(lineNo, "more than " + std::to_string(kMaxRecordingEvents) + " events");
            if (eng::isTouchKind(e.input.kind)) {
                // Six words count only with "+" as the last. Any other sixth word leaves inSet
                // false, and the size test below then refuses the line.
                e.input.inSet = w.size() == 6 && w[5] == "+";
                ok = (w.size() == 5 || e.input.inSet) && number(w[2], e.input.id) &&
                     number(w[3], e.input.location.x) && number(w[4], e.input.location.y);
                // A set goes on only with a touch of the same phase before the same frame.
                if (ok && e.input.inSet &&
                    (out.events.empty() || out.events.back().frame != e.frame ||
                     out.events.back().input.kind != e.input.kind))
                    return damaged(lineNo, quoted(payload) + " joins no touch set");
            } else {
                ok = w.size() == 2;
            }
            // Coordinates a host could not send are taken as the host path takes them.
            if (ok && eng::isTouchKind(e.input.kind))
                eng::clampOutsideTouch(e.input.id, e.input.location, "the recording");
            if (ok) out.events.push_back(e);
        }
        if (!ok) return damaged(lineNo, quoted(payload) + " is malformed");
    }
    // No complete line was found, which also covers a file holding just one unfinished line.
    if (lineNo == 0) return damaged(1, "it is empty");
    // Size and scene are required. Seed and language may be missing and then keep the defaults of
    // a new Recording.
    if (!sawSize || !sawScene) return damaged(lineNo, "its header is incomplete");
    return true;
}

// ---- Replaying ----

size_t deliverRecorded(const std::vector<Recording::Event>& events, size_t next, uint64_t frame) {
    std::vector<eng::InputEvent> set;
    // The match is exact, so the caller has to ask for every frame in rising order and pass the
    // returned index back as next. If a frame holding events were skipped, the cursor would stay
    // on them and deliver nothing more.
    while (next < events.size() && events[next].frame == frame) {
        set.clear();
        // The first event always opens a set; those after it join while they are marked. Three
        // events A, B marked and C in one frame are delivered as A with B, then C alone.
        set.push_back(events[next++].input);
        while (next < events.size() && events[next].frame == frame && events[next].input.inSet)
            set.push_back(events[next++].input);
        eng::deliverInput(set);
    }
    return next;
}

} // namespace player
