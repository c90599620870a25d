/*
 * Feeds the armature data manager from files and from code, then checks what can be looked up and
 * which warnings were logged. The fixture starts each test with a new manager instance and
 * redirects the log, keeping the texts of the "armature" module in warnings_. The file tests write
 * JSON, sheets and images first and then call addArmatureFileInfo; the last test hands over data
 * directly through addAnimationData.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "platform/engine/textures/TexturesTest.h"

namespace {

using eng::ArmatureDataManager;

// Armature files and their sheets under the packaged assets of the temp dir.
class ArmatureDataManagerTest : public TexturesTest {
protected:
    void SetUp() override {
        TexturesTest::SetUp();
        // The manager is shared state, so an instance left by an earlier test would still know its
        // names and files.
        ArmatureDataManager::destroyInstance();
        // The sink captures this fixture. TearDown therefore has to replace it before the fixture
        // is destroyed, or a later log call would write into a dead object.
        eng::Log::setSink([this](eng::LogLevel, const std::string& module, const std::string& text) {
            if (module == "armature")
                warnings_.push_back(text);
        });
    }
    void TearDown() override {
        eng::Log::setSink({});
        ArmatureDataManager::destroyInstance();
        TexturesTest::TearDown();
    }

    std::vector<std::string> warnings_;
};

// The name head.png ties the parts together: the bone displays it, the texture entry gives its
// size and pivot, and the sheet supplies its pixels. The sheet is named without a folder and has
// to be found in anim/, next to this file.
constexpr const char* kRobot = R"({
    "spriteSheets": ["parts.plist"],
    "textures": [{"name": "head.png", "width": 16, "height": 8, "anchorX": 0.5, "anchorY": 0}],
    "armatures": [{"name": "robot", "bones": [{"name": "head", "display": "head.png"}]}],
    "animations": [{"name": "robot", "movements": [{"name": "idle", "frameCount": 12, "loop": true}]}]
})";

TEST_F(ArmatureDataManagerTest, AFileRegistersItsDataAndLoadsItsSheetsFromBesideIt) {
    writePng("anim/parts.png", 32, 16, solid(32, 16, {0, 255, 0, 255}));
    // The frame covers only a quarter of the 32 x 16 image, so the checks below can tell the
    // texture's width, 32, from the bone's rectangle, 16 x 8.
    writeAsset("anim/parts.plist", R"({"frames": [{"name": "head.png", "x": 0, "y": 0, "w": 16, "h": 8}]})");
    writeAsset("anim/robot.ExportJson", kRobot);

    auto* manager = ArmatureDataManager::getInstance();
    EXPECT_FALSE(manager->hasArmatureData("robot"));
    ASSERT_TRUE(manager->addArmatureFileInfo("anim/robot.ExportJson"));
    EXPECT_TRUE(manager->hasArmatureData("robot"));
    ASSERT_NE(manager->getAnimationData("robot"), nullptr);
    EXPECT_NE(manager->getAnimationData("robot")->findMovement("idle"), nullptr);
    ASSERT_NE(manager->getTextureData("head.png"), nullptr);
    EXPECT_EQ(manager->getTextureData("head.png")->height, 8.f);

    eng::Armature* robot = eng::Armature::create("robot");
    ASSERT_NE(robot, nullptr);
    eng::Sprite* head = robot->getBone("head");
    ASSERT_NE(head->getTexture(), nullptr) << "the bone shows the sheet's frame";
    EXPECT_EQ(head->getTexture()->getPixelsWide(), 32);
    EXPECT_EQ(head->getTextureRect(), eng::Rect(0, 0, 16, 8));
    // The single bone sits at the origin with its pivot at the bottom middle. Its box runs from
    // (-8, 0) to (8, 8), which puts the origin at (0.5, 0) of a 16 x 8 armature.
    EXPECT_EQ(robot->getContentSize(), eng::Size(16, 8));
    EXPECT_EQ(robot->getAnchorPoint(), eng::Vec2(0.5f, 0.f));
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();

    // Read once: a later change to the file is not seen.
    writeAsset("anim/robot.ExportJson", "garbage");
    // Parsing the new text would fail and log a warning, so true without a warning means the file
    // was not parsed again.
    EXPECT_TRUE(manager->addArmatureFileInfo("anim/robot.ExportJson"));
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(ArmatureDataManagerTest, MissingOrInvalidFilesRegisterNothing) {
    // The robot entry stands before an animation without a name. Since the file as a whole is
    // rejected, robot must not be registered either, which is checked after the loop.
    writeAsset("broken.ExportJson",
               R"({"armatures": [{"name": "robot"}], "animations": [{"movements": []}]})");
    for (const char* name : {"absent.ExportJson", "broken.ExportJson"}) {
        warnings_.clear();
        EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo(name)) << name;
        // One warning per failed file, and it has to name the file. The assertion also guards the
        // access to warnings_[0] below.
        ASSERT_EQ(warnings_.size(), 1u) << name;
        EXPECT_NE(warnings_[0].find(name), std::string::npos) << warnings_[0];
    }
    EXPECT_FALSE(ArmatureDataManager::getInstance()->hasArmatureData("robot"));

    writeAsset("lonely.ExportJson", R"({"spriteSheets": ["nowhere.plist"],
        "armatures": [{"name": "lonely", "bones": [{"name": "b", "display": "gone.png"}]}]})");
    warnings_.clear();
    // Unlike a broken file, a missing sheet costs one warning and no more: the data is registered,
    // and the armature can be created with a bone that has no image.
    EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("lonely.ExportJson"))
        << "a missing sheet leaves bones without images";
    EXPECT_EQ(warnings_.size(), 1u);
    ASSERT_NE(eng::Armature::create("lonely"), nullptr);
}

TEST_F(ArmatureDataManagerTest, CodeDataIsSortedAndReplacesByName) {
    auto* manager = ArmatureDataManager::getInstance();
    eng::AnimationData animation;
    animation.name = "banner";
    eng::MovementData& movement = animation.movements.emplace_back();
    movement.name = "Animation1";
    movement.frameCount = 136;
    eng::MovementBoneData& track = movement.bones.emplace_back();
    track.bone = "wand";
    // The key frames go in as 40, 0, 136 and must come back as 0, 40, 136.
    for (int index : {40, 0, 136}) track.frames.push_back({index, 0, {}});
    // This marks the frame at index 136. The unknown code is reported, but the frame is kept, as
    // the count of three below shows.
    track.frames.back().tween = 42;
    warnings_.clear();
    manager->addAnimationData(animation);
    EXPECT_EQ(warnings_.size(), 1u) << "an unknown tween code is reported";

    const auto& frames = manager->getAnimationData("banner")->movements[0].bones[0].frames;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].frameIndex, 0);
    EXPECT_EQ(frames[1].frameIndex, 40);
    EXPECT_EQ(frames[2].frameIndex, 136);

    // Adding the same name again replaces the whole entry and does not merge movements, so
    // Animation1 can no longer be found.
    animation.movements[0].name = "Animation2";
    manager->addAnimationData(animation);
    EXPECT_EQ(manager->getAnimationData("banner")->findMovement("Animation1"), nullptr);
    // Animations and skeletons are registered separately: adding the animation banner creates no
    // armature of that name.
    EXPECT_EQ(manager->getArmatureData("banner"), nullptr);
}

}  // namespace
