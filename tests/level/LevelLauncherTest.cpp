// The level launcher, and the loading screen built again unseen, which goes nowhere.

#include <gtest/gtest.h>

#include "app/LevelLauncher.h"
#include "app/SceneLayer.h"
#include "app/WelcomeScreen.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "level/ArcadeLevelLayer.h"
#include "level/support/LevelSceneFixture.h"
#include "levelset/LevelSetJson.h"

namespace {

class LevelLauncherTest : public LevelSceneFixture {
protected:
    // Installs a set of `count` copies of one small level.
    void installSet(int count) {
        std::string error;
        const auto set = levelset::LevelSetJson::parse(oneLevel({{0, 4, 1}, {0, 5, 2}}, 10), error);
        ASSERT_TRUE(set) << error;
        std::vector<level_class> levels(static_cast<size_t>(count), set->levels.front());
        installLevels(levels);
    }
};

TEST_F(LevelLauncherTest, PlaysTheAskedLevelOrTheSetsLast) {
    installSet(3);
    struct Case {
        int asked;
        int played;
    };
    for (const Case c : {Case{2, 2}, Case{9, 3}, Case{0, 1}}) {
        SCOPED_TRACE(c.asked);
        eng::Scene* scene = LevelLauncher::createLevelScene(c.asked);
        ASSERT_NE(SceneLayer::as<puzzle::ArcadeLevelLayer>(scene), nullptr);
        EXPECT_EQ(puzzle::LevelsFactory::getInstance()->GetCurrentLevel(), c.played);
    }
}

// Nothing the level keeps (its end popup's buttons, its menu) holds it: a scene built and dropped
// before any frame runs is freed at once, its end popup with it.
TEST_F(LevelLauncherTest, ALevelSceneDroppedUnrunIsFreedAtOnce) {
    installSet(1);
    eng::Scene* scene = LevelLauncher::createLevelScene(1);
    auto* layer = SceneLayer::as<puzzle::ArcadeLevelLayer>(scene);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getEndPopup(), nullptr);
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    EXPECT_FALSE(members->levelSceneClosed);
    // The scene's and the layer's autoreleases are its only owners.
    eng::AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(members->levelSceneClosed) << "the layer outlived its scene";
}

TEST_F(LevelLauncherTest, ALoadingScreenBuiltAgainStaysPut) {
    installSet(1);
    eng::Scene* loading = runScene(classic::WelcomeScreen::createScene(false));
    step(120);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), loading);
}

}  // namespace
