// Frame statistics: the figures of the table from known frame times, per scene in the order they ran.
#include "frame_stats.h"

#include <gtest/gtest.h>

using player::FrameStats;
using player::TimeHistogram;

TEST(FrameStats, FiguresOfKnownFrameTimes) {
    struct Case {
        const char* what;
        std::vector<double> ms;
        double median, p99, max;
        uint64_t over;
    };
    std::vector<double> oneTo100;
    for (int i = 1; i <= 100; ++i) oneTo100.push_back(i);
    std::vector<double> mostlyFast(990, 2.0);
    for (int i = 0; i < 10; ++i) mostlyFast.push_back(30 + i);
    const Case cases[] = {
        {"1 to 100 ms", oneTo100, 50, 99, 100, 84},
        {"one in a hundred slow, longer than the histogram", {1, 1, 1, 250}, 1, 250, 250, 1},
        {"ten slow frames in a thousand", mostlyFast, 2, 2, 39, 10},
        {"exactly the budget is not over it", {1000.0 / 60}, 1000.0 / 60, 1000.0 / 60, 1000.0 / 60, 0},
        {"nothing", {}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimeHistogram h;
        for (double ms : c.ms) h.add(ms / 1000);
        EXPECT_EQ(h.count(), c.ms.size());
        // To the histogram's 10 microseconds.
        EXPECT_NEAR(h.quantile(0.5) * 1000, c.median, 0.011);
        EXPECT_NEAR(h.quantile(0.99) * 1000, c.p99, 0.011);
        EXPECT_DOUBLE_EQ(h.max() * 1000, c.max);
        EXPECT_EQ(h.overBudget(), c.over);
    }
}

TEST(FrameStats, OneBlockPerSceneInTheOrderTheyRan) {
    FrameStats s;
    s.add("Main_Screen", {0.001, 0.002, 0.003});
    s.add("Spa_view", {0.004, 0.010, 0.020});
    s.add("Main_Screen", {0.001, 0.002, 0.003});
    const std::string table = s.table();
    ASSERT_NE(table.find("Main_Screen"), std::string::npos) << table;
    EXPECT_LT(table.find("Main_Screen"), table.find("Spa_view")) << table;
    EXPECT_NE(table.find("frame         2      3.000"), std::string::npos) << "two title frames\n" << table;
    const std::string json = s.json();
    EXPECT_NE(json.find("{\"scene\": \"Spa_view\", \"frames\": 1, \"update\": {\"median_ms\": 4.000"),
              std::string::npos)
        << json;
    EXPECT_NE(
        json.find(
            "\"frame\": {\"median_ms\": 20.000, \"p99_ms\": 20.000, \"max_ms\": 20.000, \"over_budget\": 1}"),
        std::string::npos)
        << json;
}

// The whole frames of every scene together, and those of the first frames after each change of scene:
// the frames a scene change costs.
TEST(FrameStats, TotalsOfEveryFrameAndOfTheSceneEntries) {
    FrameStats s;
    const char* const scenes[] = {"Main_Screen", "Main_Screen", "Main_Screen", "Main_Screen",
                                  "Spa_view",    "Spa_view",    "Main_Screen", "Main_Screen"};
    double ms = 1;
    for (const char* scene : scenes) s.add(scene, {0, 0, (ms++) / 1000});
    const std::string table = s.table();
    // Frames 1, 2, 3 of the title, 5 and 6 of the spa and 7 and 8 of the title again are entry frames.
    EXPECT_NE(
        table.find("all scenes               frame         8      4.000      8.000      8.000        0"),
        std::string::npos)
        << table;
    EXPECT_NE(
        table.find("scene entries            frame         7      5.000      8.000      8.000        0"),
        std::string::npos)
        << table;
    EXPECT_NE(s.json().find("\"scene_entries\": {\"frames\": 7, \"median_ms\": 5.000"), std::string::npos)
        << s.json();
}
