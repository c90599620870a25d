/*
 * Builds a real map over generated levels and steps it frame by frame for the map tests. The
 * window size, levels and greatest level are set before the map is created, and the scene then
 * runs until the map reports itself built.
 */
#include "map/support/MapFixture.h"

#include <gtest/gtest.h>

#include "app/SceneLayer.h"
#include "app/WelcomeScreen.h"
#include "board/SharedMembers.h"
#include "economy/MediationManager.h"
#include "economy/Monetizing.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/VideoAds.h"
#include "economy/Wallet.h"
#include "engine/director/PlatformView.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/extension/ScrollView.h"
#include "levelset/LevelGenerator.h"
#include "map/LevelsMapLayer.h"
#include "popups/PopUpManager.h"

namespace {

// The services the map reads that keep answers or state between tests.
void forgetServices() {
    // Destroying the singletons makes the next test start from new ones; both SetUp and TearDown
    // do it.
    PopUpManager::destroyInstance();
    VideoAds::destroyInstance();
    Wallet::destroyInstance();
    Monetizing::destroyInstance();
    MonetizingRemoteConfig::destroyInstance();
    MediationManager::destroyInstance();
}

}  // namespace

void MapFixture::SetUp() {
    LevelDataFixture::SetUp();
    forgetServices();
    savedWindow_ = eng::PlatformView::getDefaultFrameSize();
    eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
}

void MapFixture::TearDown() {
    // The static pointer is cleared first so it can't outlast the map. The base teardown then runs
    // while kept_ still holds the map, which is released only afterwards.
    classic::WelcomeScreen::initial_map_layer = nullptr;
    LevelDataFixture::TearDown();
    kept_.reset(nullptr);
    map_ = nullptr;
    forgetServices();
    eng::PlatformView::setDefaultFrameSize(savedWindow_);
}

puzzle::LevelsMapLayer* MapFixture::buildMap(int levels, int greatest, const eng::Size& window) {
    eng::PlatformView::setDefaultFrameSize(window);
    installLevels(levelset::LevelGenerator::generate(levels, 7));
    puzzle::SharedMembers::getInstance()->SetUserGreatestLevel(greatest);
    puzzle::LevelsMapLayer::PreloadCache();
    eng::Scene* scene = eng::Scene::create();
    map_ = puzzle::LevelsMapLayer::create();
    // On a second build in one test, this drops the fixture's hold on the earlier map.
    kept_.reset(map_);
    classic::WelcomeScreen::initial_map_layer = map_;
    scene->addChild(map_);
    runScene(scene);
    SceneLayer::setScene(scene);
    // The cap makes a build that doesn't finish fail the check below instead of hanging the run.
    for (int frame = 0; frame < 120 && !map_->isMapBuilt(); ++frame) step();
    EXPECT_TRUE(map_->isMapBuilt());
    return map_;
}

void MapFixture::scrollTo(float y) {
    map_->getScrollView()->setContentOffset(eng::Vec2(0.f, y), false);
}

void MapFixture::settle(float seconds) {
    // Adding a half rounds to the nearest frame, so a quotient of 65.99 gives 66 steps, not 65.
    step(static_cast<int>(seconds / kFrame + 0.5f));
}
