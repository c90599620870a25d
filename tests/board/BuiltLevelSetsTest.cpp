// The default level sets the build generates into its asset directory, read as the game reads them.

#include <gtest/gtest.h>

#include "board/ChallengeLevelCase.h"
#include "board/LevelCase.h"
#include "board/LevelSetFixture.h"
#include "board/SharedMembers.h"
#include "engine/files/FileUtils.h"

namespace {

class BuiltLevelSetsTest : public LevelSetFixture {
protected:
    // The asset root is set after the base set-up, so the built directory is the one in force when
    // levels are read.
    void SetUp() override {
        LevelSetFixture::SetUp();
        eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
    }
};

TEST_F(BuiltLevelSetsTest, MainSetsHoldEveryMapLevel) {
    LevelCase* levels = LevelCase::getInstance();
    levels->initLevels();
    // A result of 0 from rfind with start 0 means that the id begins with the prefix.
    EXPECT_EQ(levels->getLevelSetId().rfind("LROI_", 0), 0u) << levels->getLevelSetId();
    EXPECT_NE(levels->getLevelSetId(), "LROI_0");
    for (const int type : {1, 2}) {
        // The type is switched without another initLevels call, so the one instance has to answer
        // for both sets.
        puzzle::SharedMembers::getInstance()->SetBinLevelsType(type);
        EXPECT_EQ(levels->GetGreatestLevel(), MAX_AVAILABLE_LEVEL_INT) << type;
        for (const int level : {1, 1500, MAX_AVAILABLE_LEVEL_INT}) {
            const level_class* stored = levels->GetLevelByIndex(level, -1);
            ASSERT_NE(stored, nullptr);
            EXPECT_GE(stored->rows(), 4) << "set " << type << ", level " << level;
        }
    }
}

TEST_F(BuiltLevelSetsTest, EventSetsFillFifteenDraws) {
    // A fixed series keeps the draw the same on every run.
    puzzle::SharedMembers::getInstance()->SetSeriesNumberOfRevovoRazuv(1);
    ChallengeLevelCase* events = ChallengeLevelCase::getInstance();
    events->initLevels();
    // Fifteen draws of ten levels make 150. A set drawn twice counts twice, as there are only ten
    // sets to draw from.
    EXPECT_EQ(events->getLevels().size(), 15u * 10u);
    for (const level_class& level : events->getLevels()) EXPECT_FALSE(level.cells.empty());
}

}  // namespace
