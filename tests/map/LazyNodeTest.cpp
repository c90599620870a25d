/*
 * Tests the map nodes that load their content on demand: a section made from one image, and an
 * armature built by a callback. Each node is driven through loading, giving up its view and
 * loading again, and the flags, sprite or movement are compared after each step. Asynchronous
 * cases first wait for the texture reads and then step frames, because the content is attached
 * during those frames. The armature tests share a small skeleton registered in SetUp, which has to
 * exist before a node creates its armature.
 */
#include <gtest/gtest.h>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/TextureCache.h"
#include "map/LazyNodeArmature.h"
#include "map/LazyNodeMap.h"
#include "map/support/MapFixture.h"

namespace {

using puzzle::LazyNodeArmature;
using puzzle::LazyNodeMap;

class LazyNodeTest : public MapFixture {};

TEST_F(LazyNodeTest, AMissingSectionImageLeavesTheSectionEmptyUntilTriedAgain) {
    eng::RefPtr<LazyNodeMap> section(LazyNodeMap::create("no_such_trail.jpg"));
    section->forceLoad();
    EXPECT_FALSE(section->isLoaded());
    EXPECT_FALSE(section->isCaching());
    EXPECT_EQ(section->getSprite(), nullptr);
    EXPECT_EQ(section->getChildrenCount(), 0u);
}

TEST_F(LazyNodeTest, AReleasedViewAttachesTheSameSpriteAgainWithoutReading) {
    eng::RefPtr<LazyNodeMap> section(LazyNodeMap::create("map_trail.jpg"));
    section->forceLoad();
    ASSERT_TRUE(section->isLoaded());
    eng::Sprite* sprite = section->getSprite();
    EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0.f, 0.f));

    // Giving up the view only detaches the sprite, and the node still keeps it. The releaseLoad
    // call further down drops the sprite as well.
    section->releaseViewLoad();
    EXPECT_FALSE(section->isLoaded());
    EXPECT_EQ(section->getSprite(), sprite);
    // With the file gone the section can only come back from what it kept.
    eng::FileUtils::getInstance()->setAssetRoot("/nonexistent");
    // The texture cache is the other place the image could come from, so it is emptied too. The
    // equal sprite pointer below then shows that nothing was built anew.
    eng::TextureCache::getInstance()->removeAll();
    section->forceLoad();
    EXPECT_TRUE(section->isLoaded());
    EXPECT_EQ(section->getSprite(), sprite);

    section->releaseLoad();
    EXPECT_EQ(section->getSprite(), nullptr);
    EXPECT_EQ(section->getChildrenCount(), 0u);
}

TEST_F(LazyNodeTest, AnAsynchronousLoadAttachesOnTheGameThread) {
    eng::RefPtr<LazyNodeMap> section(LazyNodeMap::create("map_trail.jpg"));
    section->asyncLoad();
    // Caching turns true with the request and stays true after the load, so only isLoaded tells
    // whether the sprite is attached.
    EXPECT_TRUE(section->isCaching());
    EXPECT_FALSE(section->isLoaded());
    section->asyncLoad();  // a second ask while loading asks nothing more
    eng::TextureCache::getInstance()->waitForAsyncLoads();
    step(2);
    EXPECT_TRUE(section->isLoaded());
    EXPECT_TRUE(section->isCaching());
}

// A code-built armature (one 40 x 40 bone) with an idle loop and a one-shot touch movement.
class LazyNodeArmatureTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // The manager is a singleton that outlives a single test, so it is rebuilt here and
        // destroyed in TearDown to keep the "lamp" data from leaking between tests.
        eng::ArmatureDataManager::destroyInstance();
        auto* manager = eng::ArmatureDataManager::getInstance();
        eng::ArmatureData skeleton;
        skeleton.name = "lamp";
        skeleton.bones.push_back({"body", "", 0, eng::Vec2(0, 0), 0.f, 0.f, 1.f, 1.f, "body.png"});
        manager->addArmatureData(skeleton);
        manager->addTextureData({"body", 40, 40, eng::Vec2(0.5f, 0.5f)});
        eng::AnimationData animation;
        animation.name = "lamp";
        eng::MovementData idle;
        idle.name = "idle";
        idle.frameCount = 10;
        idle.loop = true;
        eng::MovementData touch;
        touch.name = "touch";
        touch.frameCount = 10;
        animation.movements = {idle, touch};
        manager->addAnimationData(animation);
    }
    void TearDown() override {
        eng::ArmatureDataManager::destroyInstance();
        MapFixture::TearDown();
    }

    LazyNodeArmature* make() {
        // The callback captures the fixture, so the node must not outlive it. The test's local
        // RefPtr sees to that by letting go before the fixture is torn down.
        return LazyNodeArmature::create([this](LazyNodeArmature*) { ++done_; }, {"map_trail.jpg"}, {}, "idle",
                                        "touch", eng::Size(40, 40),
                                        [](LazyNodeArmature*) {
                                            eng::Armature* armature = eng::Armature::create("lamp");
                                            // When no armature could be created, the null pointer
                                            // is passed on to the node instead of being sized.
                                            if (armature)
                                                armature->setContentSize(eng::Size(40, 40));
                                            return armature;
                                        });
    }

    int done_ = 0;
};

TEST_F(LazyNodeArmatureTest, LoadsShowsIdlesAndPlaysTheTouchOnceInsideItsBox) {
    eng::RefPtr<LazyNodeArmature> node(make());
    node->asyncLoad();
    EXPECT_TRUE(node->isCaching());
    eng::TextureCache::getInstance()->waitForAsyncLoads();
    step(2);
    ASSERT_TRUE(node->isLoaded());
    EXPECT_EQ(done_, 1);
    // This pointer is used again after the view is released and reloaded, which relies on the node
    // keeping the same armature throughout.
    eng::ArmatureAnimation* animation = node->getArmature()->getAnimation();
    EXPECT_EQ(animation->getCurrentMovementID(), "idle");

    node->TouchedEvent(eng::Vec2(100.f, 100.f));  // outside the 40 x 40 box at the origin
    EXPECT_EQ(animation->getCurrentMovementID(), "idle");
    // The negative y matters: a box reaching from 0 to 40 would miss this point, while one centred
    // on the origin reaches 20 each way and contains it.
    node->TouchedEvent(eng::Vec2(10.f, -10.f));
    EXPECT_EQ(animation->getCurrentMovementID(), "touch");

    node->releaseViewLoad();
    EXPECT_FALSE(node->isLoaded());
    node->forceLoad();
    EXPECT_TRUE(node->isLoaded());
    // The touch movement was current when the view was released, so this shows that loading again
    // starts the idle loop rather than resuming the touch.
    EXPECT_EQ(animation->getCurrentMovementID(), "idle");
}

}  // namespace
