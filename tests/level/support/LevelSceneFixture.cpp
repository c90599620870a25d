/*
 * Builds and runs a real arcade level for tests. oneLevel() writes the level set as JSON,
 * startLevel() parses and installs it and runs its scene, and settle() moves that scene on in
 * whole frames. startLevel() changes the default window size, so SetUp() saves it and TearDown()
 * puts it back.
 */
#include "level/support/LevelSceneFixture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/SceneLayer.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "boosts/BucketManager.h"
#include "engine/director/PlatformView.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "level/ArcadeLevelLayer.h"
#include "levelset/LevelSetJson.h"

void LevelSceneFixture::SetUp() {
    LevelDataFixture::SetUp();
    savedWindow_ = eng::PlatformView::getDefaultFrameSize();
    eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
    BucketManager::ResetLevelStartState();
}

void LevelSceneFixture::TearDown() {
    // The scene goes with the director's reset, before the singletons are forgotten.
    LevelDataFixture::TearDown();
    eng::PlatformView::setDefaultFrameSize(savedWindow_);
}

std::string LevelSceneFixture::oneLevel(const std::vector<Cell>& cells, int moves, int star1, int star2,
                                        int star3, int cannon1, int cannon2) {
    std::ostringstream json;
    int rows = 1;
    json << "{\"tag\": \"TEST\", \"levels\": [{\"goal_type\": 1, \"colors\": [1, 2, 3], \"star_scores\": ["
         << star1 << ", " << star2 << ", " << star3 << "], \"moves\": " << moves << ", \"cannon_colors\": ["
         << cannon1 << ", " << cannon2 << "], \"cells\": [";
    for (size_t i = 0; i < cells.size(); ++i) {
        // The comma goes before each cell but the first, which keeps the JSON valid for an empty
        // list as well.
        json << (i ? ", " : "") << "{\"row\": " << cells[i].row << ", \"col\": " << cells[i].col
             << ", \"type\": " << cells[i].colour << "}";
        // One past the lowest cell used: a cell in row 2 gives 3 rows, no cells give 1.
        rows = std::max(rows, cells[i].row + 1);
    }
    json << "], \"rows\": " << rows << "}]}";
    return json.str();
}

puzzle::ArcadeLevelLayer* LevelSceneFixture::startLevel(const std::string& setJson, int level,
                                                        const eng::Size& window) {
    eng::PlatformView::setDefaultFrameSize(window);
    std::string error;
    const auto set = levelset::LevelSetJson::parse(setJson, error);
    // Records the parser's message without leaving, as ASSERT cannot be used in a function that
    // returns a value; the null below stops the caller.
    EXPECT_TRUE(set) << error;
    if (!set)
        return nullptr;
    installLevels(set->levels);
    puzzle::ArcadeLevelLayer::PreloadCaching();
    puzzle::SharedMembers::getInstance()->gameMode = 0;
    // The levels must be installed and the current one chosen before createScene(), which is given
    // neither.
    puzzle::LevelsFactory::getInstance()->SetCurrentLevel(level);
    eng::Scene* scene = puzzle::ArcadeLevelLayer::createScene({0, 0, 0}, nullptr, false);
    SceneLayer::setScene(scene);
    runScene(scene);
    return SceneLayer::as<puzzle::ArcadeLevelLayer>(scene);
}

void LevelSceneFixture::settle(float seconds) {
    // Rounds to the nearest frame, so that a quotient of 1.9999 from float division still steps 2
    // frames and not 1.
    step(static_cast<int>(seconds / kFrame + 0.5f));
}
