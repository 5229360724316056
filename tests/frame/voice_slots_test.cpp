// Voice lines the game cuts on its own timers: each play scene, left alone, starts lines and stops some
// of them after a fixed time to start the next (the greeting, then the first request). Every such cut
// must be written in the pack's slot table, which the sound build fits every language's variant into,
// so that no language is cut where English is not. Depends on the scene fixture, the play scenes and the
// source tree's tools/sounds tables.
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kSounds = std::string(SOLVANE_SOURCE_DIR) + "/tools/sounds/";

// The first two columns of a table of tools/sounds, comments left out.
std::map<std::string, std::string> tableOf(const std::string& file) {
    std::map<std::string, std::string> rows;
    std::ifstream in(kSounds + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, second;
        if (std::getline(fields, name, '\t') && std::getline(fields, second, '\t')) rows[name] = second;
    }
    return rows;
}

// A line the game stopped itself, and how long after its start.
struct Cut {
    std::string line;
    double afterSeconds;
};

class VoiceSlots : public testsupport::SceneFixture {
  protected:
    // The scene left alone for seconds: the voice lines it stopped, frame by frame from the audio record.
    std::vector<Cut> cutsLeftAlone(solvane::SceneId id, int style, float seconds,
                                   const std::set<std::string>& voices) {
        start(768, 1024);
        solvane::select_hair_style = style;
        open(id, style);
        struct Started {
            std::string file;
            uint64_t frame;
        };
        std::map<unsigned, Started> playing;
        std::vector<Cut> cuts;
        size_t seen = 0;
        auto stopped = [&](unsigned stopId, uint64_t frame) {
            auto it = playing.find(stopId);
            if (it == playing.end()) return;
            cuts.push_back({it->second.file, double(frame - it->second.frame) / 60});
            playing.erase(it);
        };
        for (int f = 0; f < int(seconds * 60); ++f) {
            driver().frame();
            const auto& events = eng::AudioEngine::instance().events();
            const uint64_t frame = eng::Director::instance().frameCount();
            for (; seen < events.size(); ++seen) {
                const eng::AudioEvent& e = events[seen];
                if (e.kind == eng::AudioEvent::EffectPlay && voices.count(e.file))
                    playing[e.id] = {e.file, frame};
                if (e.kind == eng::AudioEvent::EffectStop) stopped(e.id, frame);
                if (e.kind == eng::AudioEvent::EffectStopAll)
                    while (!playing.empty()) stopped(playing.begin()->first, frame);
            }
        }
        return cuts;
    }
};

} // namespace

TEST_F(VoiceSlots, EveryCutTheGameMakesOnItsOwnIsAWrittenSlot) {
    std::set<std::string> voices;
    for (const auto& [name, kind] : tableOf("manifest.tsv"))
        if (kind == "voice") voices.insert(name);
    ASSERT_FALSE(voices.empty()) << "no voice lines in " << kSounds << "manifest.tsv";
    const std::map<std::string, std::string> slots = tableOf("voice_slots.tsv");
    ASSERT_FALSE(slots.empty());
    for (const auto& [line, seconds] : slots) EXPECT_TRUE(voices.count(line)) << line << " is no voice line";

    // No voice line runs longer than this; a stop later than that cuts nothing.
    constexpr double kLongestLine = 4.0;
    struct Scene {
        solvane::SceneId id;
        int style;
    };
    const Scene scenes[] = {{solvane::SceneId::Spa, 1},  {solvane::SceneId::Hair, 1},
                            {solvane::SceneId::Hair, 2}, {solvane::SceneId::Hair, 3},
                            {solvane::SceneId::Hair, 4}, {solvane::SceneId::Hair, 5}};
    std::set<std::string> cutLines;
    for (const Scene& s : scenes) {
        SCOPED_TRACE(solvane::sceneClassName(s.id, s.style));
        for (const Cut& cut : cutsLeftAlone(s.id, s.style, 12.0f, voices)) {
            if (cut.afterSeconds >= kLongestLine) continue;
            cutLines.insert(cut.line);
            auto slot = slots.find(cut.line);
            ASSERT_NE(slot, slots.end()) << cut.line << " is cut after " << cut.afterSeconds
                                         << " s, and voice_slots.tsv has no slot for it";
            // The cut is seen at the end of the frame it happens in.
            EXPECT_LE(std::stod(slot->second), cut.afterSeconds + 1.0 / 60)
                << cut.line << ": the slot is longer than the time the game gives it";
        }
    }
    for (const auto& [line, seconds] : slots)
        EXPECT_TRUE(cutLines.count(line)) << line << " has a slot, but the game never cuts it on its own";
    EXPECT_TRUE(cutLines.count("hey i wish to have great hairstyle today.mp3"))
        << "the hair greeting is cut by the shampoo request";
}
