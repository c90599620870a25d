/*
 * Tests the classic achievement groups, from construction through saved state to the ids reported
 * to the game services. AchievementsBuilder fills one AchievementsArray per slot of
 * SharedAchievements and, on the first build over a store, reports again what the store says was
 * reached. The check methods then unlock or count steps: unlocking a plain step goes out through
 * submitAchievement, and progress on a counted one through increaseAchieve. The host records both
 * calls, so the tests clear the record after building and read it back with reported().
 */
#include "classic/AchievementsArray.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "classic/AchievementsBuilder.h"
#include "classic/SharedAchievements.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"
#include "support/EngineTest.h"

namespace {

using classic::SharedAchievements;

const char* const kGameServices = "plinvaro/zirir/outsource/gamecenter/GameCenter";

TEST(AchievementsArray, BuildsOneStepPerEntryInOrder) {
    // The arrays run in parallel, and the constructor's last argument says how many entries to
    // read. A null url becomes an empty string.
    const char* names[] = {"5 times 10K", "2 times 1M"};
    int thresholds[] = {10000, 1000000};
    const char* urls[] = {"020.php", nullptr};
    int times[] = {5, 2};
    classic::EAchievementType ids[] = {18, 21};
    classic::AchievementsArray counted("Score sequence", "in a row", names, thresholds, urls, times, ids, 2);
    ASSERT_EQ(counted.steps.size(), 2u);
    EXPECT_EQ(counted.currentIndex, 0);
    EXPECT_EQ(counted.steps[1]->name, "2 times 1M");
    EXPECT_EQ(counted.steps[1]->threshold, 1000000);
    EXPECT_EQ(counted.steps[1]->times, 2);
    EXPECT_EQ(counted.steps[1]->index, 1);
    EXPECT_EQ(counted.steps[1]->type, 21);
    EXPECT_EQ(counted.steps[0]->shareUrl, "020.php");
    EXPECT_EQ(counted.steps[1]->shareUrl, "");
    EXPECT_FALSE(counted.steps[0]->achieved);

    // With a count of 1 the second name is ignored, and a null times array gives steps whose times
    // is 0.
    classic::AchievementsArray plain("Combo!", "falling", names, thresholds, nullptr, nullptr, ids, 1);
    ASSERT_EQ(plain.steps.size(), 1u);
    EXPECT_EQ(plain.steps[0]->times, 0);
}

// The groups as the loading screen builds them, with the game services installed.
class AchievementsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Without the services installed a build reports nothing, as a case below shows, so the
        // expected id lists need this answer.
        host().script(kGameServices, "isGooglePlayGamesInstalled", true);
    }

    void build() { classic::AchievementsBuilder::Build(); }
    classic::AchievementsArray& group(SharedAchievements::Group slot) {
        return *SharedAchievements::getInstance()->group(slot);
    }
    // The ids reported by one host method, in order.
    std::vector<int> reported(const char* method) {
        std::vector<int> ids;
        // The id is the call's first argument; std::get throws if it was passed as another type.
        for (const auto& call : host().callsTo(kGameServices, method))
            ids.push_back(std::get<int32_t>(call.arguments.at(0)));
        return ids;
    }
};

TEST_F(AchievementsTest, StepsMatchTheirTablesInGroupOrder) {
    build();
    struct Row {
        SharedAchievements::Group slot;
        const char* title;
        size_t steps;
        std::vector<std::pair<size_t, int>> ids;  // step -> id
        const char* firstUrl;
    };
    // Ids do not run along with the steps: Highscore's step 7 has id 44 and step 8 has 16. A
    // step's id therefore has to come from its table and not from arithmetic on its position.
    const Row rows[] = {
        {SharedAchievements::TOTAL_SCORE, "Total score", 9, {{0, 0}, {8, 8}}, "001.php"},
        {SharedAchievements::HIGHSCORE, "Highscore", 10, {{7, 44}, {8, 16}}, "010.php"},
        {SharedAchievements::SCORE_SEQUENCE, "Score sequence", 5, {{0, 18}}, "020.php"},
        {SharedAchievements::COMBO, "Combo!", 7, {{3, 45}, {6, 28}}, "025.php"},
        {SharedAchievements::BURSTING_SEQUENCES, "Bursting sequences", 5, {{4, 33}}, "032.php"},
        {SharedAchievements::CLEARING_SCREEN, "Clearing screen", 5, {{3, 46}, {4, 37}}, "037.php"},
        {SharedAchievements::MINIMAL_WIN, "Minimal win", 4, {{0, 40}, {1, 41}, {2, 42}, {3, 43}}, "042.php"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        classic::AchievementsArray& g = group(row.slot);
        EXPECT_STREQ(g.title, row.title);
        ASSERT_EQ(g.steps.size(), row.steps);
        for (auto [step, id] : row.ids) EXPECT_EQ(g.steps[step]->type, id);
        // Only the last seven characters are compared, the length of "001.php", which leaves the
        // front of the address open. A url shorter than that would make substr throw.
        const std::string& url = g.steps[0]->shareUrl;
        EXPECT_EQ(url.substr(url.size() - 7), row.firstUrl);
    }
    EXPECT_EQ(group(SharedAchievements::MINIMAL_WIN)
                  .steps[3]
                  ->shareUrl.substr(group(SharedAchievements::MINIMAL_WIN).steps[3]->shareUrl.size() - 7),
              "045.php");
    EXPECT_EQ(group(SharedAchievements::CLEARING_SCREEN).steps[2]->times, 25);
}

TEST_F(AchievementsTest, FirstBuildReplaysTheSavedStepsOnce) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> keys;  // ints; "Achieved"/"Posted" keys are bools
        bool installed;
        std::vector<int> submitted;
        std::vector<int> increased;
    };
    // A plain achieved step is submitted once. A counted one is increased once per saved count: 10
    // in clearing step 1 gives id 35 ten times. Damaged counts are brought into range first, so
    // 2000000000 in a step of 1 time gives one increase of 34, and -5 gives none. The bursting
    // step is submitted once despite its count of 20. The last case lists its keys backwards, yet
    // the reports come in group order: highscore 44, combo 45, minimal win 40.
    const Case cases[] = {
        {"fresh store", {}, true, {}, {}},
        {"total score step 2", {{"Reach_Total_Achieved_2", 1}}, true, {2}, {}},
        {"no game services", {{"Reach_Total_Achieved_2", 1}}, false, {}, {}},
        {"clearing counted",
         {{"Clearing_Screen_Achieved_1", 1}, {"Clearing_Screen_CurrentTime_1", 10}},
         true,
         {},
         std::vector<int>(10, 35)},
        {"score sequence counted",
         {{"Score_Num_Of_Times_Achieved_0", 1}, {"Score_Num_Of_Times_CurrentTime_0", 3}},
         true,
         {},
         {18, 18, 18}},
        {"damaged counts read within 0..times",
         {{"Clearing_Screen_Achieved_0", 1},
          {"Clearing_Screen_CurrentTime_0", 2000000000},
          {"Score_Num_Of_Times_Achieved_3", 1},
          {"Score_Num_Of_Times_CurrentTime_3", -5}},
         true,
         {},
         {34}},
        {"bursting published once",
         {{"Popping_Rezedos_Achieved_4", 1}, {"Popping_Rezedos_CurrentTime_4", 20}},
         true,
         {33},
         {}},
        {"group order",
         {{"Minimal_Score_Achieved_0", 1}, {"Combo_Achieved_3", 1}, {"Certain_Score_Achieved_7", 1}},
         true,
         {44, 45, 40},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store object goes before its file is removed, so that the next getInstance starts
        // empty and no key of the previous case is left.
        eng::UserDefault::destroyInstance();
        std::remove((tempDir() + "/writable/UserDefault.sqlite").c_str());
        eng::UserDefault* store = eng::UserDefault::getInstance();
        for (auto [key, value] : c.keys) {
            // The key's name decides how it is stored, because the table holds an int for both
            // kinds.
            if (std::string(key).find("CurrentTime") != std::string::npos)
                store->setIntegerForKey(key, value);
            else
                store->setBoolForKey(key, value != 0);
        }
        host().script(kGameServices, "isGooglePlayGamesInstalled", c.installed);
        // Cleared right before the build, so only the build's own reports are compared.
        host().clearCalls();
        build();
        EXPECT_EQ(reported("submitAchievement"), c.submitted);
        EXPECT_EQ(reported("increaseAchieve"), c.increased);
        // The default is true, so false can only be a value the build stored. It is stored even
        // when the game services are missing.
        EXPECT_FALSE(store->getBoolForKey("IsFirstTimeChecked", true));

        host().clearCalls();
        // The achieved keys are still in the store, so the stored mark is what keeps this second
        // build silent.
        build();
        EXPECT_TRUE(reported("submitAchievement").empty());
        EXPECT_TRUE(reported("increaseAchieve").empty());
    }
}

TEST_F(AchievementsTest, SavedStateIsRead) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // The keys are written before build(), which is when the groups read them.
    store->setIntegerForKey("Reach_Total_Index", 3);
    store->setBoolForKey("Reach_Total_Posted_1", true);
    store->setIntegerForKey("Popping_Rezedos_CurrentTime_2", 4);
    store->setIntegerForKey("Combo_Index", 5);  // the combo group keeps no index
    build();
    EXPECT_EQ(group(SharedAchievements::TOTAL_SCORE).currentIndex, 3);
    EXPECT_TRUE(group(SharedAchievements::TOTAL_SCORE).steps[1]->posted);
    EXPECT_EQ(group(SharedAchievements::BURSTING_SEQUENCES).steps[2]->count, 4);
    EXPECT_EQ(group(SharedAchievements::COMBO).currentIndex, 0);
}

TEST_F(AchievementsTest, BiggerAndSmallerUnlockOneStepOfTheirBand) {
    build();
    host().clearCalls();
    classic::AchievementsArray& total = group(SharedAchievements::TOTAL_SCORE);
    // 60000 falls in step 2's band and unlocks that step alone: the list at the end holds 2 but
    // neither 0 nor 1. The same value again finds the step achieved and returns false.
    EXPECT_TRUE(total.CheckAnyBigger(60000));
    EXPECT_TRUE(total.steps[2]->achieved);
    EXPECT_EQ(total.currentIndex, 2);
    EXPECT_FALSE(total.CheckAnyBigger(60000));
    EXPECT_TRUE(total.CheckAnyBigger(20000000));  // past the last threshold: the last step
    EXPECT_TRUE(total.steps[8]->achieved);

    classic::AchievementsArray& minimal = group(SharedAchievements::MINIMAL_WIN);
    // In this group lower values reach later steps: 4000 lands on step 2, reported as 42, and 100
    // on step 3, reported as 43.
    EXPECT_TRUE(minimal.CheckAnySmaller(4000));
    EXPECT_TRUE(minimal.steps[2]->achieved);
    EXPECT_TRUE(minimal.CheckAnySmaller(100));  // below the last threshold: the last step
    EXPECT_FALSE(minimal.CheckAnySmaller(100));
    EXPECT_EQ(reported("submitAchievement"), (std::vector<int>{2, 8, 42, 43}));
}

TEST_F(AchievementsTest, CheckWalksTheCurrentStep) {
    build();
    host().clearCalls();
    classic::AchievementsArray& combo = group(SharedAchievements::COMBO);
    EXPECT_FALSE(combo.Check(9));
    // 16 reaches step 0, reported as 23, and moves the index on by one; step 1 is not tried with
    // the same value.
    EXPECT_TRUE(combo.Check(16));  // only the current step is looked at
    EXPECT_EQ(combo.currentIndex, 1);
    // 7 is one past the last of the seven combo steps. A finished group must answer false without
    // reading a step there.
    combo.currentIndex = 7;
    EXPECT_FALSE(combo.Check(1000));
    EXPECT_EQ(reported("submitAchievement"), std::vector<int>{23});
}

TEST_F(AchievementsTest, CountedStepsCountIncrementsAndNeverPublish) {
    build();
    host().clearCalls();
    classic::AchievementsArray& sequence = group(SharedAchievements::SCORE_SEQUENCE);
    // 60000 belongs to step 1, which needs five hits. The fifth achieves it, yet that call returns
    // false as well, and each hit is reported as one increase of id 19.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(sequence.CheckAndMove(60000));
    EXPECT_TRUE(sequence.steps[1]->achieved);
    EXPECT_EQ(sequence.currentIndex, 1);
    EXPECT_FALSE(sequence.CheckAndMove(60000));  // achieved: no more counting
    EXPECT_EQ(reported("increaseAchieve"), std::vector<int>(5, 19));
    EXPECT_TRUE(reported("submitAchievement").empty());

    // InitTimes starts the count over for a step not yet achieved, so step 0 goes from 3 back to
    // 0.
    sequence.steps[0]->count = 3;
    sequence.steps[1]->count = 5;
    sequence.InitTimes();
    EXPECT_EQ(sequence.steps[0]->count, 0);
    EXPECT_EQ(sequence.steps[1]->count, 5);  // achieved counts are kept

    host().clearCalls();
    classic::AchievementsArray& clearing = group(SharedAchievements::CLEARING_SCREEN);
    // A call adds one to each step not yet achieved, so the first reports five increases. Step 0
    // needs just one and is also submitted, as 34.
    EXPECT_TRUE(clearing.CheckAnyAndMove());  // "1 times" reaches its one
    EXPECT_FALSE(clearing.CheckAnyAndMove());
    EXPECT_EQ(reported("submitAchievement"), std::vector<int>{34});
    EXPECT_EQ(reported("increaseAchieve").size(), 9u);  // five, then the four left
}

TEST_F(AchievementsTest, StepCheckAndMoveHoldsOnlyAtItsTimes) {
    // Needs two hits of at least 1000000. Over the four calls the count goes 1, 2, 2, 3, and the
    // result is true only where it equals 2.
    classic::Achievement step("2 times 1M", 1000000, 2, 0, 21);
    EXPECT_FALSE(step.CheckAndMove(1000000));
    EXPECT_TRUE(step.CheckAndMove(2000000));
    EXPECT_TRUE(step.CheckAndMove(999999));    // below the threshold: still two
    EXPECT_FALSE(step.CheckAndMove(1000000));  // three: no longer equal
    // Check looks at the value alone: the count is 3 by this point, yet a value equal to the
    // threshold passes.
    EXPECT_FALSE(step.Check(10));
    EXPECT_TRUE(step.Check(1000000));
}

TEST_F(AchievementsTest, FaceListSkipsTheLastStepAndPostedOnes) {
    build();
    classic::AchievementsArray& minimal = group(SharedAchievements::MINIMAL_WIN);
    // All four steps are achieved and step 1 is also posted, so with the last step left out, steps
    // 0 and 2 remain.
    for (auto& step : minimal.steps) step->achieved = true;
    minimal.steps[1]->posted = true;
    std::vector<classic::Achievement*> face = minimal.GetAchievedForFace();
    ASSERT_EQ(face.size(), 2u);
    EXPECT_EQ(face[0]->name, "25K");
    EXPECT_EQ(face[1]->name, "5K");

    const char* names[] = {"x10"};
    int thresholds[] = {10};
    const char* urls[] = {"u"};
    classic::EAchievementType ids[] = {23};
    // A sole step is also the last one, so the list is empty although the step is achieved.
    classic::AchievementsArray single("one", "one", names, thresholds, urls, nullptr, ids, 1);
    single.steps[0]->achieved = true;
    EXPECT_TRUE(single.GetAchievedForFace().empty());
}

}  // namespace
