/*
 * Prepares the shared level data first, then settles which level to play, and only then builds the
 * scene and sets up its layer. The level reaches the scene through the shared factory, because
 * createScene() is not passed it; SetCurrentLevel() therefore has to run before it.
 */
#include "app/LevelLauncher.h"

#include <algorithm>

#include "app/SceneLayer.h"
#include "board/LevelCase.h"
#include "board/LevelsDataManager.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "level/ArcadeLevelLayer.h"

eng::Scene* LevelLauncher::createLevelScene(int level) {
    LevelCase* levels = LevelCase::getInstance();
    levels->initLevels();
    LevelsDataManager::getInstance()->SplitDataAndUpdateInStack();
    puzzle::ArcadeLevelLayer::PreloadCaching();
    puzzle::SharedMembers::getInstance()->gameMode = 0;
    puzzle::LevelsFactory* factory = puzzle::LevelsFactory::getInstance();
    if (level <= 0)
        level = std::max(1, factory->GetGreatestLevel());
    // Read after initLevels(). A result of 0 or less skips the cap; with 50 levels, a request for
    // 80 becomes 50.
    const int last = levels->GetGreatestLevel();
    if (last > 0 && level > last) {
        ENG_LOGW("app", "level %d is past the level set's end: playing its last level, %d", level, last);
        level = last;
    }
    factory->SetCurrentLevel(level);
    // A level start, as the map's: the boosts granted for the next level become this level's.
    BoostManager::getInstance()->ResetBoostsInNewLevel(false);
    eng::Scene* scene = puzzle::ArcadeLevelLayer::createScene({0, 0, 0}, nullptr, false);
    // The cast also answers null for a null scene, so one test covers both failures.
    if (!SceneLayer::as<puzzle::ArcadeLevelLayer>(scene)) {
        ENG_LOGE("app", "level %d: the level scene could not be set up", level);
        return nullptr;
    }
    SceneLayer::setScene(scene);
    return scene;
}
