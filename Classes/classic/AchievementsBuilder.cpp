/*
 * Turns fixed tables into live achievement groups and restores each one's progress from the
 * key-value store. For every table the steps are built first, then their saved flags and counts
 * are read, then, on a first start, what was achieved is reported again, and last the group is
 * handed to the shared holder. The share page number runs on from one table to the next, so the
 * order of tables and rows is part of the result.
 */
#include "classic/AchievementsBuilder.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "classic/AchievementsArray.h"
#include "classic/SharedAchievements.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "online/AchievementsClient.h"
#include "online/OnlineSettings.h"

namespace classic {
namespace {

// A missing key reads as true, so a store that has never been through a build triggers the replay.
constexpr const char* kFirstTimeKey = "IsFirstTimeChecked";

struct StepRow {
    const char* name;
    int threshold;
    int times;
    EAchievementType type;
};

// How a group's saved state is read and replayed.
enum Kind {
    PLAIN = 0,        // published once on replay
    COUNTED = 1,      // keeps a count per step; published once on replay
    INCREMENTED = 2,  // keeps a count per step; replayed as one increment per unit
};

// The prefix is the root of the group's store keys, so changing it makes the saved progress
// unreachable. A group without an index starts at step 0 on each build.
struct GroupTable {
    SharedAchievements::Group slot;
    const char* title;
    const char* description;
    const char* prefix;
    bool hasIndex;
    Kind kind;
    std::vector<StepRow> steps;
};

// A row's position is its step number in the store keys and also sets its share page number.
// Inserting or moving a row therefore shifts saved flags and pages onto other steps, while the
// type stays with its row. Thresholds rise in each group except the minimal win, where they fall
// from 25000 to 3000, so that group needs the descending check.
const std::vector<GroupTable>& tables() {
    static const std::vector<GroupTable> kTables = {
        {SharedAchievements::TOTAL_SCORE,
         "Total score",
         "Your total score is the sum of all of your game scores",
         "Reach_Total",
         true,
         PLAIN,
         {{"1K Points", 1000, 0, 0},
          {"10K Points", 10000, 0, 1},
          {"50K Points", 50000, 0, 2},
          {"100K Points", 100000, 0, 3},
          {"200K Points", 200000, 0, 4},
          {"500K Points", 500000, 0, 5},
          {"1M Points", 1000000, 0, 6},
          {"5M Points", 5000000, 0, 7},
          {"10M Points", 10000000, 0, 8}}},
        {SharedAchievements::HIGHSCORE,
         "Highscore",
         "Your highest score in one game",
         "Certain_Score",
         true,
         PLAIN,
         {{"500 Points", 500, 0, 9},
          {"2K Points", 2000, 0, 10},
          {"5K Points", 5000, 0, 11},
          {"10K Points", 10000, 0, 12},
          {"50K Points", 50000, 0, 13},
          {"100K Points", 100000, 0, 14},
          {"200K Points", 200000, 0, 15},
          {"500K Points", 500000, 0, 44},
          {"1M Points", 1000000, 0, 16},
          {"5M Points", 5000000, 0, 17}}},
        {SharedAchievements::SCORE_SEQUENCE,
         "Score sequence",
         "Reach a certain score number of times in a row",
         "Score_Num_Of_Times",
         true,
         INCREMENTED,
         {{"5 times 10K", 10000, 5, 18},
          {"5 times 50K", 50000, 5, 19},
          {"5 times 100K", 100000, 5, 20},
          {"2 times 1M", 1000000, 2, 21},
          {"2 times 5M", 5000000, 2, 22}}},
        {SharedAchievements::COMBO,
         "Combo!",
         "Rezedos are falling!",
         "Combo",
         false,
         PLAIN,
         {{"x10", 10, 0, 23},
          {"x15", 15, 0, 24},
          {"x20", 20, 0, 25},
          {"x25", 25, 0, 45},
          {"x30", 30, 0, 26},
          {"x40", 40, 0, 27},
          {"x50", 50, 0, 28}}},
        {SharedAchievements::BURSTING_SEQUENCES,
         "Bursting sequences",
         "Burst bubbles in sequences of shooting",
         "Popping_Rezedos",
         true,
         COUNTED,
         {{"3", 3, 3, 29}, {"5", 5, 5, 30}, {"7", 7, 7, 31}, {"10", 10, 10, 32}, {"20", 20, 20, 33}}},
        {SharedAchievements::CLEARING_SCREEN,
         "Clearing screen",
         "Number of times you clear the screen",
         "Clearing_Screen",
         true,
         INCREMENTED,
         {{"1 times", 1, 1, 34},
          {"10 times", 10, 10, 35},
          {"25 times", 25, 25, 36},
          {"50 times", 50, 50, 46},
          {"100 times", 100, 100, 37}}},
        {SharedAchievements::MINIMAL_WIN,
         "Minimal win",
         "Try to clear all the bubbles with minimal score!",
         "Minimal_Score",
         true,
         PLAIN,
         {{"25K", 25000, 0, 40}, {"10K", 10000, 0, 41}, {"5K", 5000, 0, 42}, {"3K", 3000, 0, 43}}},
    };
    return kTables;
}

// For example, "Combo", "Achieved" and 3 give "Combo_Achieved_3".
std::string stepKey(const char* prefix, const char* field, size_t i) {
    return std::string(prefix) + "_" + field + "_" + std::to_string(i);
}

// The group of `table`; `urlNumber` is the share page number of its first step and moves past it.
std::unique_ptr<AchievementsArray> makeGroup(const GroupTable& table, int& urlNumber) {
    const std::string& prefix = OnlineSettings::get().achievementUrlPrefix;
    std::vector<const char*> names;
    std::vector<int> thresholds;
    std::vector<int> times;
    std::vector<EAchievementType> types;
    std::vector<std::string> urls;
    for (const StepRow& row : table.steps) {
        names.push_back(row.name);
        thresholds.push_back(row.threshold);
        times.push_back(row.times);
        types.push_back(row.type);
        char suffix[16];
        // The counter belongs to the caller and carries on across groups: the nine total score
        // steps take 001 to 009, and the highscore steps start at 010.
        std::snprintf(suffix, sizeof suffix, "%03d.php", urlNumber++);
        urls.push_back(prefix + suffix);
    }
    std::vector<const char*> urlTexts;
    // The pointers are collected only after the list of URLs is complete, because a growing vector
    // moves its strings and would leave earlier pointers dangling.
    for (const std::string& url : urls) urlTexts.push_back(url.c_str());
    // The local arrays may go when this returns, since the group copies what it needs from them;
    // the title and description it keeps by pointer are literals.
    return std::make_unique<AchievementsArray>(table.title, table.description, names.data(),
                                               thresholds.data(), urlTexts.data(), times.data(), types.data(),
                                               static_cast<int>(names.size()));
}

void readSavedState(const GroupTable& table, AchievementsArray& group) {
    const eng::UserDefault* store = eng::UserDefault::getInstance();
    if (table.hasIndex)
        group.currentIndex = store->getIntegerForKey(std::string(table.prefix) + "_Index", 0);
    for (size_t i = 0; i < group.steps.size(); ++i) {
        Achievement& step = *group.steps[i];
        step.achieved = store->getBoolForKey(stepKey(table.prefix, "Achieved", i), false);
        step.posted = store->getBoolForKey(stepKey(table.prefix, "Posted", i), false);
        // Plain steps have no count key, so their count stays 0.
        if (table.kind == PLAIN)
            continue;
        // A step counts up to its times and no further; a stored count outside that is damaged
        // (the first start's replay makes one host call per unit of it).
        const std::string countKey = stepKey(table.prefix, "CurrentTime", i);
        const int stored = store->getIntegerForKey(countKey, 0);
        // With times = 5, a stored 900 becomes 5 and a stored -2 becomes 0. The clamp needs times
        // to be at least 0, which holds for every row.
        step.count = std::clamp(stored, 0, step.times);
        if (step.count != stored)
            ENG_LOGW("classic", "%s is %d, outside 0..%d; read as %d", countKey.c_str(), stored, step.times,
                     step.count);
    }
}

// Tells the game services again what the group has reached.
void replay(const GroupTable& table, const AchievementsArray& group) {
    AchievementsClient* client = AchievementsClient::getInstance();
    for (const auto& step : group.steps) {
        // Partial progress is not replayed: a step at 3 of 5 is skipped.
        if (!step->achieved)
            continue;
        // A group that keeps counts but is not incremental takes this branch too, so its count is
        // not sent.
        if (table.kind != INCREMENTED) {
            client->PublishAchievement(step->type);
            continue;
        }
        // An achieved "5 times 10K" step with a count of 5 makes five calls.
        for (int n = 0; n < step->count; ++n) client->IncreamentAchievement(step->type);
    }
}

}  // namespace

void AchievementsBuilder::Build() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Read once before the loop, so that one answer holds for all groups.
    const bool firstTime = store->getBoolForKey(kFirstTimeKey, true);
    int urlNumber = 1;
    for (const GroupTable& table : tables()) {
        std::unique_ptr<AchievementsArray> group = makeGroup(table, urlNumber);
        // The replay depends on the flags and counts loaded here, so this has to come first.
        readSavedState(table, *group);
        if (firstTime)
            replay(table, *group);
        // Ownership moves to the shared holder, and the local pointer is empty from here on.
        SharedAchievements::getInstance()->setGroup(table.slot, std::move(group));
    }
    // Cleared only after every group has been replayed; if the game stops earlier, the next start
    // replays them all again.
    store->setBoolForKey(kFirstTimeKey, false);
    store->flush();
}

}  // namespace classic
