// Recordings as the player writes and reads them: every event comes back exactly, a recording cut at any
// byte replays what it holds up to the cut, and a damaged one is refused with the line it breaks at.
#include "recording.h"

#include "core/files.h"
#include "core/input.h"
#include "core/log.h"
#include "core/settings.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using player::readRecording;
using player::Recording;
using player::RecordingWriter;

namespace {

// Gives a path in a directory named by the process id, so two test processes running at once never
// overwrite each other's files. Tests of one process share that directory, which is why each uses
// file names of its own.
std::string scratch(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("solvane-recording-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Reads in binary mode, so that offsets found in the returned text are the byte offsets of the
// file. The cut test depends on that.
std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream closes as the function returns, so a reader opened
// next sees all of the text.
void spit(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// Writes text as a recording at path, expects the reader to refuse it and gives its reason.
std::string refusal(const std::string& path, const std::string& text) {
    // The check below is an EXPECT because gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns a string. If the reader accepts the text, the test fails
    // here and the caller goes on with whatever error holds.
    spit(path, text);
    Recording got;
    std::string error;
    EXPECT_FALSE(readRecording(path, got, error));
    return error;
}

// A line as the writer forms it: the payload, a tab, its CRC-32.
std::string signedLine(const std::string& payload) {
    // Eight hex digits and the closing NUL take nine bytes. The checksum covers the payload alone,
    // neither the tab nor the newline, so a test can sign an altered payload and get past the
    // checksum to the check behind it.
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x",
                  unsigned(crc32(0L, reinterpret_cast<const Bytef*>(payload.data()), uInt(payload.size()))));
    return payload + "\t" + crc + "\n";
}

// The damage and bounds tests search the written file for these very events and count lines from
// the first one, so changing, adding or removing an event here means changing their texts and line
// offsets too.
Recording sample() {
    Recording r;
    r.width = 768;
    r.height = 1024;
    r.seed = 42;
    r.language = "de";
    r.scene = "Main_Screen";
    r.style = 0;
    r.settings = "solvane-settings\t1\nLanguage\tint\t2\nend\t1\t0123abcd\n";
    using K = eng::InputEvent;
    // Frames never decrease, as the reader demands. Values such as 101.3333f and 1e-3f have no
    // exact binary form, so they show whether the decimal text in the file brings back the same
    // float.
    r.events = {{3, {K::Began, 0, {100.125f, 200.5f}}},
                {4, {K::Moved, 0, {101.3333f, 210.0001f}}},
                // The second finger of the same move: one touch set.
                {4, {K::Moved, 1, {-5.5f, 1e-3f}, true}},
                {9, {K::Ended, 0, {120.75f, 230.25f}}},
                {12, {K::Back, 0, {}}},
                {20, {K::Pause, 0, {}}},
                {21, {K::Resume, 0, {}}},
                // Cancelled as the session stopped: after its last frame.
                {40, {K::Cancelled, 1, {7, 8}}}};
    // Equal to the frame of the last event, the lowest end the reader can take: the damage test
    // changes it to 29 and expects a refusal.
    r.frames = 40;
    return r;
}

// Runs the writer as a session does: open with the header, each event in order, then finish.
// Without a frame count finish is not called, which leaves a recording that was never ended.
std::string write(const Recording& r, const std::string& name) {
    std::string path = scratch(name), error;
    RecordingWriter w;
    EXPECT_TRUE(w.open(path, r, error)) << error;
    for (const auto& e : r.events) w.event(e.frame, e.input);
    if (r.frames) {
        EXPECT_TRUE(w.finish(*r.frames));
    }
    return path;
}

void expectSameEvents(const std::vector<Recording::Event>& got, const std::vector<Recording::Event>& want) {
    // Stops before the loop could index past the shorter list. An ASSERT leaves only this helper,
    // so the calling test carries on after a failure.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(got[i].frame, want[i].frame);
        EXPECT_EQ(got[i].input.kind, want[i].input.kind);
        EXPECT_EQ(got[i].input.id, want[i].input.id);
        EXPECT_EQ(got[i].input.inSet, want[i].input.inSet);
        // Bit for bit: a replay must deliver the very same points.
        EXPECT_EQ(got[i].input.location.x, want[i].input.location.x);
        EXPECT_EQ(got[i].input.location.y, want[i].input.location.y);
    }
}

} // namespace

TEST(Recording, ComesBackAsItWasWritten) {
    Recording want = sample(), got;
    std::string error;
    ASSERT_TRUE(readRecording(write(want, "whole.txt"), got, error)) << error;
    EXPECT_EQ(got.width, 768);
    EXPECT_EQ(got.height, 1024);
    EXPECT_EQ(got.seed, 42u);
    EXPECT_EQ(got.language, "de");
    EXPECT_EQ(got.scene, "Main_Screen");
    EXPECT_EQ(got.settings, want.settings);
    ASSERT_TRUE(got.frames.has_value());
    EXPECT_EQ(*got.frames, 40u);
    expectSameEvents(got.events, want.events);
}

// Wherever the writer stopped, the reader takes the whole lines before the cut and reports no end; the
// header itself must be whole.
TEST(Recording, CutAtAnyByteReplaysUpToTheCut) {
    Recording want = sample();
    const std::string whole = slurp(write(want, "to-cut.txt"));
    // The settings text ends with its own end line, which makes "setting end" the last line of the
    // header. The offset is just past its newline, where the first event starts.
    const size_t headerEnd = whole.find("\n", whole.find("setting end")) + 1;
    const std::string path = scratch("cut.txt");
    // The first cut leaves the header and no event; the last one takes away only the final
    // newline, so even the end line is then incomplete.
    for (size_t cut = headerEnd; cut < whole.size(); ++cut) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        spit(path, whole.substr(0, cut));
        Recording got;
        std::string error;
        ASSERT_TRUE(readRecording(path, got, error)) << error;
        // Counts newlines, since a line counts only once its newline is there. A cut right before
        // the newline of the first event has its payload and checksum in full, yet zero events are
        // expected.
        const size_t lines =
            size_t(std::count(whole.begin() + long(headerEnd), whole.begin() + long(cut), '\n'));
        EXPECT_FALSE(got.frames.has_value()) << "the end line is the last one";
        ASSERT_EQ(got.events.size(), std::min(lines, want.events.size()));
        expectSameEvents(got.events, {want.events.begin(), want.events.begin() + long(got.events.size())});
    }
    const std::string error = refusal(path, whole.substr(0, headerEnd / 2));
    EXPECT_NE(error.find("header"), std::string::npos) << error;
}

TEST(Recording, DamageIsRefusedWithItsLine) {
    const std::string whole = slurp(write(sample(), "to-damage.txt"));
    // Works on a copy of the whole recording, so each case carries one damage and the expected
    // line number stays that of the untouched file.
    auto replaceFirst = [&](const std::string& from, const std::string& to) {
        std::string s = whole;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    const size_t firstEvent = whole.find("3 began");
    // Lines are numbered from 1, hence the added one. From here the eight events take offsets 0 to
    // 7: "12 back" is the fifth, at offset 4, the end line is at offset 8 and anything appended
    // after it at offset 9.
    const int eventLine = int(std::count(whole.begin(), whole.begin() + long(firstEvent), '\n')) + 1;
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* why;
    };
    // The first three cases break the checksum itself. Those built with signedLine carry a valid
    // one, so the reader must refuse them for what they say. The "x" goes before the newline ahead
    // of "9 ended" and so spoils the line above it, at offset 2.
    const Case cases[] = {
        {"a digit changed", replaceFirst("100.125", "100.126"), eventLine, "checksum does not match"},
        {"a checksum cut off", replaceFirst("\n9 ended", "x\n9 ended"), eventLine + 2, "checksum"},
        {"no checksum", replaceFirst("size 768 1024\t", "size 768 1024 "), 2, "no checksum"},
        {"another file", signedLine("PNG") + whole.substr(whole.find('\n') + 1), 1,
         "not a Solvane recording"},
        {"a line after the end", whole + signedLine("50 back"), eventLine + 9, "after the end line"},
        {"an unknown event", replaceFirst(signedLine("12 back"), signedLine("12 jump")), eventLine + 4,
         "no event"},
        {"a touch without its point", replaceFirst(signedLine("12 back"), signedLine("12 began 0 5")),
         eventLine + 4, "malformed"},
        {"a touch set with no touch before it to join",
         replaceFirst(signedLine("12 back"), signedLine("12 began 3 5 5 +")), eventLine + 4,
         "joins no touch set"},
        {"time going back", replaceFirst(signedLine("12 back"), signedLine("2 back")), eventLine + 4,
         "back in time"},
        {"an end before the last event", replaceFirst(signedLine("end 40"), signedLine("end 29")),
         eventLine + 8, "malformed"},
        {"an empty file", "", 1, "empty"},
    };
    const std::string path = scratch("damaged.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = refusal(path, c.text);
        EXPECT_NE(error.find("damaged at line " + std::to_string(c.line) + ":"), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    Recording got;
    std::string error;
    // No test here writes this file. A file that cannot be opened gets a reason of its own, not a
    // damaged line.
    EXPECT_FALSE(readRecording(scratch("missing.txt"), got, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

// What the reader takes beyond a well-formed line: coordinates as the host path takes them (clamped far
// off the view, with a line), and frames and events within the stated bounds.
TEST(Recording, InputsAHostCouldNotSendAreTakenAsTheHostPathTakesThem) {
    const std::string whole = slurp(write(sample(), "to-bend.txt"));
    const std::string began = signedLine("3 began 0 100.125 200.5");
    ASSERT_NE(whole.find(began), std::string::npos);
    struct Case {
        const char* x;
        const char* y;
        float wantX, wantY;
        bool logged;
    };
    // Not a number goes to the negative limit whatever its sign, and infinities go to the limit on
    // their own side. The last case is far out but within the limit, so it must come back
    // unchanged and unlogged.
    const Case cases[] = {
        {"nan", "200.5", -eng::kFarOffView, 200.5f, true},
        {"inf", "-inf", eng::kFarOffView, -eng::kFarOffView, true},
        {"1e10", "5", eng::kFarOffView, 5, true},
        {"-1e10", "-nan", -eng::kFarOffView, -eng::kFarOffView, true},
        {"99999", "-99999", 99999, -99999, false},
    };
    const std::string path = scratch("bent.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + ", " + c.y);
        std::string text = whole;
        text.replace(text.find(began), began.size(), signedLine(std::string("3 began 0 ") + c.x + " " + c.y));
        spit(path, text);
        // Made anew for each case, so that the count covers one read. One line is expected per
        // event even where both coordinates are clamped, as with "inf" and "-inf".
        eng::LogCapture log;
        Recording got;
        std::string error;
        ASSERT_TRUE(readRecording(path, got, error)) << error;
        EXPECT_EQ(got.events[0].input.location.x, c.wantX);
        EXPECT_EQ(got.events[0].input.location.y, c.wantY);
        EXPECT_EQ(log.count("from the recording is taken as off the view"), c.logged ? 1 : 0);
    }
}

TEST(Recording, ARecordingBeyondItsBoundsIsRefused) {
    const std::string whole = slurp(write(sample(), "to-stretch.txt"));
    // Swaps a whole signed line for another with a valid checksum, which leaves the bound as the
    // reason to refuse it.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = whole;
        s.replace(s.find(signedLine(from)), signedLine(from).size(), signedLine(to));
        return s;
    };
    const std::string past = std::to_string(player::kMaxRecordingFrames + 1);
    struct Case {
        const char* what;
        std::string text;
        const char* why;
    };
    // The first number is the largest a 64-bit count can hold, where adding one would wrap to
    // zero; the second is the smallest that must be refused. The third event also lies after the
    // end line's 40, but the bound is the reason expected.
    const Case cases[] = {
        {"an end of 2^64-1 frames", replaced("end 40", "end 18446744073709551615"), "beyond the"},
        {"an end past the bound", replaced("end 40", "end " + past), "beyond the"},
        {"an event past the bound", replaced("40 cancelled 1 7 8", past + " cancelled 1 7 8"), "beyond the"},
    };
    const std::string path = scratch("stretched.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = refusal(path, c.text);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    // The bound itself is taken.
    spit(path, replaced("end 40", "end " + std::to_string(player::kMaxRecordingFrames)));
    Recording got;
    std::string error;
    EXPECT_TRUE(readRecording(path, got, error)) << error;

    // More events than the bound, and a file larger than one that could hold them.
    std::string many = whole.substr(0, whole.find(signedLine("3 began 0 100.125 200.5")));
    const std::string back = signedLine("5 back");
    many.reserve(many.size() + back.size() * (player::kMaxRecordingEvents + 1));
    // The loop includes the bound and so writes one event too many: a bound of 3 would give 4
    // lines. They may all share frame 5, since time only must not go back.
    for (size_t k = 0; k <= player::kMaxRecordingEvents; ++k) many += back;
    spit(path, many);
    EXPECT_FALSE(readRecording(path, got, error));
    EXPECT_NE(error.find("more than " + std::to_string(player::kMaxRecordingEvents) + " events"),
              std::string::npos)
        << error;
    // One byte over the size limit. The text looked for cannot match the event refusal above,
    // which has a number right after "more than".
    std::filesystem::resize_file(path, player::kMaxRecordingBytes + 1);
    EXPECT_FALSE(readRecording(path, got, error));
    EXPECT_NE(error.find("more than the"), std::string::npos) << error;
}

// Any settings key the settings take (a NUL, tabs, bytes of no text) is written into the recording and
// read back as the very same settings.
TEST(Recording, EverySettingsKeyTheSettingsTakeComesBack) {
    auto& settings = eng::UserDefault::instance();
    // The closing slash matters because the file name is joined on as plain text.
    const std::string dir = std::filesystem::path(scratch("keys")).string() + "/";
    std::filesystem::create_directories(dir);
    // The settings are one instance shared by the process, so they are pointed at a scratch file
    // before any key is set.
    settings.open(dir + "UserDefault.txt");
    // The length is given because a string built from the bare literal would stop at the NUL and
    // make the key "nul": three letters, the NUL and six more are 10.
    settings.setInt(std::string("nul\0inside", 10), 1);
    settings.setInt("tab\there\nand\\", 2);
    settings.setBool("\xff\xfe", true);
    // The key is the same word that opens the closing line of the settings text, so a reader must
    // not take this entry for the end.
    settings.setFloat("end", 0.5f);
    Recording want = sample(), got;
    want.settings = settings.text();
    std::string error;
    ASSERT_TRUE(readRecording(write(want, "keys.txt"), got, error)) << error;
    EXPECT_EQ(got.settings, want.settings);
    // Equal text shows that the recording kept the bytes; this shows that the settings' own reader
    // accepts them as well.
    EXPECT_TRUE(eng::UserDefault::fileReads(got.settings, &error)) << error;
}
