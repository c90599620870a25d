#include "classic/AchievementsArray.h"

#include <gtest/gtest.h>

namespace {

TEST(AchievementsArray, BuildsOneStepPerEntryInOrder) {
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

    classic::AchievementsArray plain("Combo!", "falling", names, thresholds, nullptr, nullptr, ids, 1);
    ASSERT_EQ(plain.steps.size(), 1u);
    EXPECT_EQ(plain.steps[0]->times, 0);
}

}  // namespace
