/*
 * Resets the singletons that rule tests share, puts a fresh level scene into a running scene and
 * steps it frame by frame.
 */
#include "rules/support/TestBoardFixture.h"

#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "boosts/BucketManager.h"
#include "engine/scene/Scene.h"
#include "online/ZintrelClient.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/support/TestLevelScene.h"

void TestBoardFixture::SetUp() {
    EngineTest::SetUp();
    puzzle::SharedMembers::destroyInstance();
    BoostManager::destroyInstance();
    BucketManager::destroyInstance();
    BucketManager::ResetLevelStartState();
    BoostManager::getInstance()->SetHitCount(true, false);
    ZintrelClient::SetHasInternetConnection(false);
    eng::Scene* running = runScene();
    scene_ = TestLevelScene::create();
    running->addChild(scene_);
    step();
}

void TestBoardFixture::TearDown() {
    // Only the pointer is dropped; the running scene owns the level scene.
    scene_ = nullptr;
    ZintrelClient::SetHasInternetConnection(false);
    BucketManager::getInstance()->SetIsActive(false);
    EngineTest::TearDown();
}

void TestBoardFixture::settle(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so float error can't lose one.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
        const puzzle::ArcadeRezedosMode* mode = scene_->Mode();
        // Read before the step, so that only a change from touched to released is counted.
        const bool was = mode && mode->GetIfTouched();
        step();
        if (was && mode && !mode->GetIfTouched())
            ++touchedReleases_;
    }
}
