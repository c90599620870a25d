/*
 * Builds the engine state and the small board that the bubble tests run on. SetUp starts from
 * fresh singletons, sets the bubble size and board geometry, and caches one texture per name in a
 * fixed list; frameOf searches that same list to turn a sprite back into a name. TestBoard makes
 * bubbles into a grid and a scene node, keeps the reference to each one, and hands itself to the
 * rule managers once a test installs them. Its destructor detaches the bubbles while those
 * managers and the node are still alive.
 */
#include "board/BallFixture.h"

#include "app/BaseMediaPlayer.h"
#include "app/Settings.h"
#include "board/Ball.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/DollsRezedoManager.h"
#include "rules/TurnRezedoManager.h"

namespace {

// SetUp caches these names and frameOf searches them, so a frame that a test expects by name must
// be listed here; one left out reads back as "?".
const char* const kFrames[] = {"none.png",
                               "darkblue.png",
                               "darkblue_half.png",
                               "darkblue_cb.png",
                               "pink.png",
                               "pink_half.png",
                               "pink_cb.png",
                               "lightblue.png",
                               "lightblue_half.png",
                               "lightblue_cb.png",
                               "yellow.png",
                               "yellow_half.png",
                               "yellow_cb.png",
                               "green.png",
                               "green_half.png",
                               "green_cb.png",
                               "red.png",
                               "red_half.png",
                               "red_cb.png",
                               "dark.png",
                               "multicolor.png",
                               "diamond.png",
                               "transparent.png",
                               "cloud.png",
                               "bucket_bomb.png",
                               "color_bomb.png",
                               "warp.png",
                               "ribbon.png",
                               "slime.png",
                               "slime_bomb.png",
                               "water.png",
                               "ice_spread.png",
                               "fire_overlay.png",
                               "snitch.png",
                               "snitch_close.png",
                               "laser_eye.png",
                               "color_bomb_color.png",
                               "paint_ball.png",
                               "paint_ball_glow.png",
                               "seismic.png",
                               "seismic_f2.png",
                               "seismic_f3.png",
                               "seismic_glow.png",
                               "binary_stone_on.png",
                               "binary_stone_off.png",
                               "disco_n.png",
                               "black_hole.png",
                               "shield.png",
                               "shield_broke.png",
                               "laser_ring.png",
                               "laser_eye_b1.png",
                               "laser_eye_b2.png",
                               "laser_eye_b3.png",
                               "laser_eye_b4.png",
                               "laser_eye_open.png",
                               "snitch_wings_open.png",
                               "snitch_wings_f1.png",
                               "snitch_wings_f2.png",
                               "snitch_wings_f3.png",
                               "key.png"};

}  // namespace

// Without a world, createBallAt passes null on to its bubbles. The managers stay null until
// installManagers is called.
TestBoard::TestBoard(b2World* world) : world_(world), node_(eng::Node::create()) {}

// This body runs before the members are destroyed, so SetBoard(nullptr) can still reach the lists,
// the node and the managers. It walks made_ and not grid_, because a second bubble made in the
// same cell replaces the first in the grid while both still need their release.
TestBoard::~TestBoard() {
    for (puzzle::Ball* ball : made_) {
        ball->SetBoard(nullptr);
        ball->release();
    }
}

// The new bubble has colour 0 and sits at GetBallPosAt(row, col). Ball takes the column before the
// row, the reverse of this method's order. The reference from new goes to made_, so a test must
// not release the returned bubble.
puzzle::Ball* TestBoard::createBallAt(int row, int col, bool /*flag*/) {
    const eng::Vec2 at = GetBallPosAt(row, col);
    auto* ball =
        new puzzle::Ball(world_, at.x, at.y, BallFixture::kDiameter, BallFixture::kDiameter, 0, col, row);
    ball->SetBoard(this);
    node_->addChild(ball->GetSprite());
    grid_[row][col] = ball;
    made_.push_back(ball);
    return ball;
}

// The managers hold a plain pointer to the node. They are declared after node_ and so are
// destroyed before it.
void TestBoard::installManagers() {
    turns_ = std::make_unique<puzzle::TurnRezedoManager>(node_.get(), this);
    armor_ = std::make_unique<puzzle::ArmorRezedoManager>(node_.get(), this);
    dolls_ = std::make_unique<puzzle::DollsRezedoManager>(node_.get(), this, nullptr);
}

// Destroying the singletons before getInstance keeps one test's settings, such as the colour-blind
// flag, from reaching the next.
void BallFixture::SetUp() {
    EngineTest::SetUp();
    puzzle::SharedMembers::destroyInstance();
    classic::Settings::destroyInstance();
    BaseMediaPlayer::destroyInstance();
    puzzle::SharedMembers* shared = puzzle::SharedMembers::getInstance();
    shared->ballSize = kDiameter;
    shared->boardLeftX = 15.f;
    shared->boardTopY = 600.0;
    shared->greatestRow = 9;
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    for (const char* name : kFrames) {
        // The frames all have the same 32 by 32 rectangle, so the texture is what tells one from
        // another. A 30-point bubble is therefore scaled by 30 / 32 = 0.9375.
        eng::Texture2D* texture = eng::Texture2D::create(32, 32, {}, name);
        cache->addSpriteFrame(eng::SpriteFrame::create(texture, eng::Rect(0.f, 0.f, 32.f, 32.f)), name);
    }
}

// The singletons go before the engine's own teardown, the reverse of SetUp.
void BallFixture::TearDown() {
    BaseMediaPlayer::destroyInstance();
    classic::Settings::destroyInstance();
    puzzle::SharedMembers::destroyInstance();
    EngineTest::TearDown();
}

puzzle::Ball* BallFixture::makeBall(int colour) {
    return new puzzle::Ball(nullptr, 0.f, 0.f, kDiameter, kDiameter, colour);
}

std::string BallFixture::frameOf(const eng::Sprite* sprite) {
    if (!sprite)
        return "";
    for (const char* name : kFrames) {
        if (sprite->isFrameDisplayed(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)))
            return name;
    }
    return "?";
}
