// Assets read from a zip archive: the pack's zip serves what its directory holds, stored entries as
// views into one mapping, in the three forms a place can take; bad archives refused with one line each
// while the rest plays on; music and a voice line played from stored entries.
#include "archive/zip_archive.h"
#include "core/audio.h"
#include "core/files.h"
#include "core/log.h"
#include "support/headless.h"
#include "support/pack.h"
#include "zip_writer.h"

#include "audio/loopback.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Every char of the string is copied, embedded NULs included. A literal passed straight in
// converts through const char* and would end at its first NUL, so a caller that needs one inside
// must build the string with its length.
Bytes bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// Keeps an absent asset apart from an empty one: no value gives "<missing>", an entry of zero
// bytes gives "".
std::string textOf(const std::optional<eng::AssetBytes>& b) {
    return b ? std::string(b->begin(), b->end()) : "<missing>";
}

// The stream is a temporary, closed when its statement ends, so the bytes are in the file before
// an archive reader opens it. An existing file is replaced, not appended to.
void writeFile(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Little-endian, the byte order of zip headers: 0x12345678 is laid down as 78 56 34 12. Four bytes
// from `at` must already exist, since the buffer is overwritten and never grown.
void put32(Bytes& b, uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

void put16(Bytes& b, uint32_t at, uint16_t v) {
    b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
}

// The checksum a zip header carries for its uncompressed data. The inner call with a null buffer
// yields zlib's starting value.
uint32_t crcOf(const Bytes& b) {
    return uint32_t(crc32(crc32(0L, nullptr, 0), b.data(), uInt(b.size())));
}

// The pack's zip, beside its directory (the build writes both).
std::string packArchive() {
    // parent_path drops the last component, so packDir must come without a trailing slash; with
    // one, the zip would be looked for inside the directory instead of beside it.
    return (fs::path(testsupport::packDir()).parent_path() / "solvane-assets.zip").string();
}

// The search paths belong to the process-wide FileUtils, so each test borrows them: SetUp keeps
// the old list, the test sets its own, TearDown puts the old one back.
class ArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = files().searchPaths();
        dir = testsupport::freshDir("archive");
    }
    void TearDown() override {
        // Restored before the directory goes, so that FileUtils no longer names a place inside it
        // when its files are deleted.
        files().setSearchPaths(saved);
        fs::remove_all(dir);
    }
    static eng::FileUtils& files() { return eng::FileUtils::instance(); }

    // An archive of the files written to disk; its layout in `layout`.
    std::string archiveOf(const std::vector<zipwriter::File>& contents, const std::string& name = "a.zip",
                          const std::function<void(Bytes&)>& damage = {}) {
        std::string error;
        // Cleared so that no header offset of an earlier archive survives; write fills it for this
        // one.
        layout = {};
        Bytes zip = zipwriter::write(contents, error, &layout);
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns a string.
        EXPECT_FALSE(zip.empty()) << error;
        // Runs once the layout is known and before anything reaches the disk, so a damage function
        // may look up header offsets. The default, an empty function, tests false and leaves the
        // archive intact.
        if (damage) damage(zip);
        writeFile(dir + name, zip);
        return dir + name;
    }

    std::vector<std::string> saved;
    std::string dir;
    // Describes the last archive archiveOf built. Its header offsets are indexed by position in
    // the contents, so index 1 is the second file.
    zipwriter::Layout layout;
};

// ---- The pack's zip ----

TEST_F(ArchiveTest, ThePacksZipServesEveryFileOfItsDirectoryInEachFormOfPlace) {
    const std::string zip = packArchive();
    ASSERT_TRUE(fs::exists(zip)) << zip;
    const std::string packDir = testsupport::packDir();

    // Every file of the directory, from the bare archive (read from its "assets/" folder).
    files().setSearchPaths({zip});
    // Counts the files really compared: with an empty or misplaced directory the loop would pass
    // without checking anything.
    int compared = 0;
    for (const auto& f : fs::recursive_directory_iterator(packDir)) {
        if (!f.is_regular_file()) continue;
        // Relative to the pack and with forward slashes on every platform, the form that entry
        // names take.
        const std::string name = fs::relative(f.path(), packDir).generic_string();
        // Read straight from disk, past the search path. The search path holds only the zip, so
        // the asset it is compared with cannot come from the directory.
        auto want = eng::FileUtils::readFile(f.path().string());
        auto got = files().openAsset(name);
        ASSERT_TRUE(got.has_value()) << name;
        ASSERT_TRUE(want.has_value()) << name;
        // The form with four iterators compares lengths too, so an entry cut short fails even if
        // all its bytes match.
        EXPECT_TRUE(std::equal(got->begin(), got->end(), want->begin(), want->end())) << name;
        ++compared;
    }
    EXPECT_GT(compared, 500);

    // The Android form and its variants name the same folder; a wrong folder holds nothing.
    const std::string names[] = {"Main_Screenbg.png", "de/need shampoo.mp3", "xeranda-fonts.tsv"};
    for (const std::string& place : {zip + "!/assets/", zip + "!/assets"}) {
        files().setSearchPaths({place});
        // Both spellings are kept as one, with the closing slash, so paths built from either are
        // equal.
        EXPECT_EQ(files().searchPaths(), std::vector<std::string>{zip + "!/assets/"});
        for (const std::string& name : names) {
            EXPECT_EQ(files().fullPathForFilename(name), zip + "!/assets/" + name) << place;
            EXPECT_EQ(files().readAsset(name), eng::FileUtils::readFile(packDir + "/" + name))
                << place << name;
        }
    }
    files().setSearchPaths({zip + "!/pictures/"});
    EXPECT_FALSE(files().openAsset("Main_Screenbg.png").has_value());
    // Here the place is the root of the archive, so the name has to bring the "assets/" folder
    // itself.
    files().setSearchPaths({zip + "!/"});
    EXPECT_TRUE(files().openAsset("assets/Main_Screenbg.png").has_value());
}

TEST_F(ArchiveTest, StoredEntriesAreViewsIntoOneMappingThatOutliveTheirPlace) {
    const std::string zip = archiveOf({{"assets/a.png", bytesOf("picture bytes")},
                                       {"assets/de/b.mp3", bytesOf("voice bytes")},
                                       {"assets/c.plist", bytesOf(std::string(1000, 'x'))}});
    files().setSearchPaths({zip});
    auto first = files().openAsset("a.png"), again = files().openAsset("a.png");
    auto voice = files().openAsset("de/b.mp3");
    ASSERT_TRUE(first && again && voice);
    // Both views are alive here, so equal addresses mean shared bytes and not a freed buffer used
    // again.
    EXPECT_EQ(first->data(), again->data()) << "a stored entry is read in place, not copied";
    // This does not come about by itself: a local header is 30 bytes and the name "assets/a.png"
    // 12, so data right behind them would start 42 bytes after the header, which is no multiple of
    // 4.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first->data()) % 4, 0u) << "stored data is 4-byte aligned";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(voice->data()) % 4, 0u);
    auto plist = files().openAsset("c.plist"), plistAgain = files().openAsset("c.plist");
    ASSERT_TRUE(plist && plistAgain);
    EXPECT_EQ(textOf(plist), std::string(1000, 'x'));
    EXPECT_NE(plist->data(), plistAgain->data()) << "a deflated entry is inflated into a buffer of its own";

    // The views keep the mapping after the archive left the search path and its file is gone.
    files().setSearchPaths({dir});
    // The path list is changed first and the file removed second; from here on only the views can
    // be keeping the bytes readable.
    fs::remove(zip);
    EXPECT_EQ(textOf(first), "picture bytes");
    EXPECT_EQ(textOf(voice), "voice bytes");
}

TEST_F(ArchiveTest, ArchivesAndDirectoriesAreSearchedInTheirOrder) {
    writeFile(dir + "loose/both.png", bytesOf("from the directory"));
    writeFile(dir + "loose/only loose.txt", bytesOf("loose"));
    const std::string zip = archiveOf(
        {{"assets/both.png", bytesOf("from the archive")}, {"assets/only zipped.txt", bytesOf("zipped")}});
    files().setSearchPaths({zip, dir + "loose"});
    // Both places hold this name, and the earlier one wins; with the list turned round below, the
    // directory's copy must come out instead.
    EXPECT_EQ(textOf(files().openAsset("both.png")), "from the archive");
    EXPECT_EQ(textOf(files().openAsset("only loose.txt")), "loose");
    EXPECT_EQ(textOf(files().openAsset("only zipped.txt")), "zipped");
    files().setSearchPaths({dir + "loose", zip});
    EXPECT_EQ(textOf(files().openAsset("both.png")), "from the directory");
    EXPECT_EQ(files().fullPathForFilename("only zipped.txt"), zip + "!/assets/only zipped.txt");
    // Names that would leave the place are refused for archives as for directories.
    EXPECT_FALSE(files().openAsset("../assets/both.png").has_value());
    // Once resolved, this name and the one before it would both lead to an entry that exists, so a
    // reader that tidied names up instead of refusing them would fail here.
    EXPECT_FALSE(files().openAsset("/assets/both.png").has_value());
}

// ---- Bad archives ----

TEST_F(ArchiveTest, BadArchivesAreRefusedWithOneLineEachAndTheRestPlaysOn) {
    using zipwriter::File;
    namespace f = zipwriter::field;
    const Bytes zeros(1 << 20, 0);
    const File good{"assets/good.txt", bytesOf("still here")};
    const File picture{"assets/pic.png", bytesOf("0123456789abcdef")};
    // One mebibyte of zeros deflates to about a kilobyte. Deflate gives at most about 1032 bytes
    // for each byte read, so a declared 200 << 20 = 209715200 bytes cannot come from this stream.
    const File deflated{"assets/zeros.bin", zeros};
    // Sets a 32-bit field of entry i's local and central header.
    auto both = [this](Bytes& z, int i, uint32_t local, uint32_t central, uint32_t v) {
        // The same value goes into both headers; otherwise the entry could be refused because they
        // disagree, and the check the case is about would not be reached.
        put32(z, layout.localHeader[size_t(i)] + local, v);
        put32(z, layout.centralHeader[size_t(i)] + central, v);
    };
    // One row is one archive: the contents are written whole, the damage is done to the bytes, and
    // `line` is a fragment of the log line that must follow. A null refusedName means that no
    // single asset has to be missing.
    struct Case {
        const char* what;
        std::vector<File> contents;
        std::function<void(Bytes&)> damage;
        const char* line;        // the one line it gives
        const char* refusedName; // the asset it keeps from the game, if only one
    };
    const Case cases[] = {
        {"an archive cut short (no end of central directory)",
         {good, picture},
         [](Bytes& z) { z.resize(z.size() / 2); },
         "is no zip archive",
         "pic.png"},
        {"a file that is not a zip at all",
         {good},
         [](Bytes& z) { z = bytesOf("\x89PNG\r\n\x1a\n not a zip"); },
         "is no zip archive",
         nullptr},
        {"an empty file", {good}, [](Bytes& z) { z.clear(); }, "is no zip archive", nullptr},
        {"a central directory that lies about a size",
         {good, picture},
         [&](Bytes& z) { put32(z, layout.centralHeader[1] + f::kCentralSize, 17); },
         "\"assets/pic.png\": stored, but its sizes differ",
         "pic.png"},
        {"a central directory that breaks off after its first entry",
         {good, picture},
         [&](Bytes& z) { put32(z, layout.centralHeader[1], 0x12345678); },
         "the entries after the first 1 (the central directory breaks off there); left out",
         "pic.png"},
        {"sizes that run past the end of the archive",
         {good, picture},
         [&](Bytes& z) {
             // 1 << 24 is 16 MiB, far more than this archive holds. The compressed size is raised
             // along with it, since a stored entry whose two sizes differ is refused for that
             // instead.
             both(z, 1, f::kLocalSize, f::kCentralSize, 1 << 24);
             both(z, 1, f::kLocalCompressedSize, f::kCentralCompressedSize, 1 << 24);
         },
         "\"assets/pic.png\": its data lies past the end of the archive",
         "pic.png"},
        {"a name that climbs out",
         {good, {"assets/../../evil.png", bytesOf("x")}},
         {},
         "\"assets/../../evil.png\": a name that climbs out of the archive",
         nullptr},
        {"an absolute name",
         {good, {"/etc/evil.txt", bytesOf("x")}},
         {},
         "\"/etc/evil.txt\": an absolute name",
         nullptr},
        {"a backslash form",
         {good, {"assets\\..\\..\\evil.txt", bytesOf("x")}},
         {},
         "\"assets\\..\\..\\evil.txt\": a backslash in its name",
         nullptr},
        {"a drive letter",
         {good, {"C:/evil.txt", bytesOf("x")}},
         {},
         "\"C:/evil.txt\": a drive letter",
         nullptr},
        {"a name with a NUL",
         {good, {std::string("assets/pic.png\0.exe", 19), bytesOf("x")}},
         {},
         "a NUL in its name",
         nullptr},
        {"a repeated name",
         {good, picture, {"assets/pic.png", bytesOf("the second one")}},
         {},
         "\"assets/pic.png\": a repeated name",
         nullptr},
        {"an entry that declares gigabytes",
         {good, deflated},
         [&](Bytes& z) { both(z, 1, f::kLocalSize, f::kCentralSize, 0xfffffff0u); },
         "\"assets/zeros.bin\": declares 4294967280 bytes",
         "zeros.bin"},
        {"a deflated entry that declares more than deflate can give",
         {good, deflated},
         [&](Bytes& z) { both(z, 1, f::kLocalSize, f::kCentralSize, 200 << 20); },
         "\"assets/zeros.bin\": declares 209715200 bytes from",
         "zeros.bin"},
        {"an encrypted entry",
         {good, picture},
         [&](Bytes& z) {
             // Bit 0 of the flags marks an encrypted entry in the zip format; it is set in both
             // headers so that they still agree.
             put16(z, layout.localHeader[1] + f::kLocalFlags, 1);
             put16(z, layout.centralHeader[1] + f::kCentralFlags, 1);
         },
         "\"assets/pic.png\": encrypted",
         "pic.png"},
        // Found when read, not when opened: the entry is refused at its first read, once.
        {"a central directory whose entry offset points past the end",
         {good, picture},
         [&](Bytes& z) { put32(z, layout.centralHeader[1] + f::kCentralLocalOffset, 0x7fffff00); },
         "pic.png' has a local header that is missing or disagrees",
         "pic.png"},
        {"a central directory whose entry offset points into another entry's data",
         {good, picture},
         [&](Bytes& z) {
             // Forty bytes into the first entry is past its fixed header of 30 bytes, so no local
             // signature stands there although the offset lies inside the archive.
             put32(z, layout.centralHeader[1] + f::kCentralLocalOffset, layout.localHeader[0] + 40);
         },
         "pic.png' has a local header that is missing or disagrees",
         "pic.png"},
        {"a local header whose extra field runs past the end",
         {good, picture},
         [&](Bytes& z) { put16(z, layout.localHeader[1] + 28, 0xffff); },
         "pic.png' has its data past the end of the archive",
         "pic.png"},
        {"sizes that fit in the archive but run past its end from where the data begins",
         {good, picture},
         [&](Bytes& z) {
             // Small enough to pass a comparison with the archive's size alone, yet too large once
             // the data's offset is added: in an archive of 300 bytes with data at 100, n is 292
             // and the end would be 392.
             const uint32_t n = uint32_t(z.size() - 8);
             both(z, 1, f::kLocalSize, f::kCentralSize, n);
             both(z, 1, f::kLocalCompressedSize, f::kCentralCompressedSize, n);
         },
         "pic.png' has its data past the end of the archive",
         "pic.png"},
        {"a deflate stream that expands past its declared size (a zip bomb)",
         {good, deflated},
         [&](Bytes& z) {
             both(z, 1, f::kLocalSize, f::kCentralSize, 1000);
             // The checksum is that of the first 1000 zeros, so a reader that stopped at the
             // declared size would find everything in order. Only noticing that the stream goes
             // on, to 1048576 bytes, gets the entry refused.
             both(z, 1, f::kLocalCrc, f::kCentralCrc, crcOf(Bytes(1000, 0)));
         },
         "zeros.bin' inflates past its declared 1000 bytes",
         "zeros.bin"},
        {"a deflated entry that fails its checksum",
         {good, deflated},
         [&](Bytes& z) { both(z, 1, f::kLocalCrc, f::kCentralCrc, 12345); },
         "zeros.bin' fails its checksum",
         "zeros.bin"},
    };
    // Lets good.txt be found even when the archive is refused whole. It is the only file there, so
    // an asset that a case expects to lose cannot turn up from the fallback.
    writeFile(dir + "fallback/good.txt", bytesOf("from the fallback directory"));
    // A file in the working directory, which a place without a directory must not reach.
    const char* kProbe = "solvane-archive-test-probe.txt";
    writeFile(fs::current_path() / kProbe, bytesOf("beside the process"));
    // A file name for each case, because the previous case's archive is still on the search path
    // while the next one is written.
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string zip = archiveOf(c.contents, "bad" + std::to_string(++number) + ".zip", c.damage);
        // Capturing starts before the archive joins the search path, so a refusal on opening is
        // counted as well as one on reading.
        eng::LogCapture log;
        files().setSearchPaths({zip, dir + "fallback"});
        // The game asks for everything twice, as a scene visited again does.
        for (int round = 0; round < 2; ++round) {
            // From the archive, or from the directory after it when the archive was refused whole.
            EXPECT_NE(textOf(files().openAsset("good.txt")), "<missing>");
            if (c.refusedName) {
                // With the copying call below and two rounds, a lost asset is asked for four
                // times, and still a single line may be logged.
                EXPECT_FALSE(files().openAsset(c.refusedName).has_value());
                EXPECT_FALSE(files().readAsset(c.refusedName).has_value());
            }
            for (const char* name : {"evil.png", "evil.txt", "pic.png.exe"})
                EXPECT_FALSE(files().openAsset(name).has_value()) << name;
        }
        EXPECT_EQ(log.count(c.line), 1) << "the line: " << c.line;
        // The count above shows that the expected line came once; this one shows that nothing else
        // was logged beside it.
        EXPECT_EQ(log.lines().size(), 1u) << (log.lines().empty() ? "" : log.lines().back().text);
        // A refused archive is no directory either: nothing is looked up beside the process.
        files().setSearchPaths({zip});
        // An empty path is how a name that is found nowhere is reported.
        EXPECT_EQ(files().fullPathForFilename(kProbe), "");
        // A repeat keeps the first entry of the name.
        if (std::string(c.what) == "a repeated name") {
            EXPECT_EQ(textOf(files().openAsset("pic.png")), "0123456789abcdef");
        }
    }
    // Reached even when a case fails, because the loop uses only EXPECT checks; an ASSERT in it
    // would leave the probe in the working directory.
    fs::remove(fs::current_path() / kProbe);
}

// ---- Sound from stored entries ----

TEST_F(ArchiveTest, MusicAndAVoiceLinePlayFromStoredEntries) {
    testsupport::HeadlessEngine engine(64, 64);
    audiotest::Loopback mix; // decodes and mixes for real: what is heard comes from the mapping
    const std::string zip = packArchive();
    files().setSearchPaths({zip + "!/assets/"});
    auto& audio = eng::AudioEngine::instance();
    auto music = files().openAsset("mainscreen.mp3");
    ASSERT_TRUE(music.has_value());
    EXPECT_EQ(music->data(), files().openAsset("mainscreen.mp3")->data())
        << "the music is stored, read in place";

    // Opened after the lookups above, so the check for warnings further down covers playback
    // alone.
    eng::LogCapture log;
    audio.playBackgroundMusic("mainscreen.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.setVoiceLanguage("de");
    const unsigned voice = audio.playEffect("need shampoo.mp3");
    // The caller gives the plain name; the voice language chosen above leads it to the file in the
    // "de/" folder.
    EXPECT_EQ(audio.effectFileFor("need shampoo.mp3"), "de/need shampoo.mp3");
    // Exactly one effect, with the number playEffect returned: the music is playing too but is not
    // listed among the effects.
    EXPECT_EQ(audio.playingEffects(), std::vector<unsigned>{voice});
    engine.driver.step(0.5f, 1.0f / 60);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    const std::vector<float> heard = mix.render(0.5);
    float peak = 0;
    // The largest swing to either side of zero. Silence would give 0, so passing the threshold
    // shows that decoded sound reached the mix.
    for (float v : heard) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f) << "the music and the voice are mixed from the archive's bytes";
    for (const auto& l : log.lines()) EXPECT_NE(l.level, eng::LogLevel::Warn) << l.text;

    // A stored sound that is no sound is found in the archive, tried, and refused with one line.
    const std::string broken = archiveOf({{"assets/broken.mp3", bytesOf("ID3 this is no sound at all")}});
    files().setSearchPaths({broken});
    // Drops the lines of the part above, so that the count below covers the broken file alone.
    log.clear();
    audio.playEffect("broken.mp3");
    audio.playEffect("broken.mp3");
    EXPECT_EQ(log.count("broken.mp3"), 1);
    // The audio engine is one for the whole process: the sounds are stopped while the loopback and
    // the headless engine still exist, and the voice language is reset so that later tests do not
    // look for German files.
    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    audio.setVoiceLanguage("");
}

} // namespace
