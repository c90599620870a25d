/*
 * Builds a playable board from text rows and runs the real game mode against it, answering the
 * mode with short timed actions and recorded values. The order is create, EnableWorld if physics
 * is wanted, BuildBoard, CreateMode, then Shoot; a later BuildBoard drops the mode, so CreateMode
 * has to follow it again. Board bubbles are owned by boardBalls_ and looked up by row and column
 * in grid_. Falling bubbles cycle between falling_ and spareFalling_. Geometry, the greatest row
 * and the landing cell pass through the SharedMembers singleton, so they are shared by the whole
 * process.
 */
#include "rules/support/TestLevelScene.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "board/Ball.h"
#include "board/DeferredBodyDestroyer.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/BallRopeManager.h"
#include "rules/DollsRezedoManager.h"
#include "rules/TurnRezedoManager.h"

using puzzle::Ball;

namespace {

constexpr int kColumns = 11;
constexpr int kBoardMoveTag = 11112;
constexpr float kMaxRotation = 65.f;

}  // namespace

const eng::Vec2 TestLevelScene::kCannon(138.f, 100.f);
const eng::Vec2 TestLevelScene::kNextHome(100.f, 80.f);

TestLevelScene* TestLevelScene::create() {
    return createWith(new TestLevelScene());
}

bool TestLevelScene::init() {
    if (!eng::Layer::init())
        return false;
    puzzle::SharedMembers* m = puzzle::SharedMembers::getInstance();
    m->ballSize = kDiameter;
    m->columnsCount = kColumns;
    m->boardLeftX = kLeftX;
    // The left bound is a bubble centre but this one is an edge: 12 + 10 * 24 + 12 = 264, half a
    // diameter past 252.
    m->boardRightX = kLeftX + (kColumns - 1) * kDiameter + kDiameter / 2;
    m->boardTopY = kTopY;
    m->levelSceneClosed = false;
    m->bucketBombLoaded = false;
    m->gameMode = 0;

    bubbles_ = eng::Node::create();
    addChild(bubbles_);
    fallingNode_ = eng::Node::create();
    addChild(fallingNode_);
    cannon_ = eng::Node::create();
    cannon_->setPosition(kCannon);
    addChild(cannon_);
    target_ = eng::Node::create();
    addChild(target_);

    // The managers take the bubbles node in their constructors, so the nodes have to exist first.
    turns_ = std::make_unique<puzzle::TurnRezedoManager>(bubbles_, this);
    armor_ = std::make_unique<puzzle::ArmorRezedoManager>(bubbles_, this);
    dolls_ = std::make_unique<puzzle::DollsRezedoManager>(bubbles_, this, bubbles_);

    my_ = makeCannonBall(kCannon);
    next_ = makeCannonBall(kNextHome);
    boost_ = makeCannonBall(kCannon);
    // It sits at the same spot as my bubble, so it starts hidden.
    boost_->GetSprite()->setVisible(false);
    return true;
}

TestLevelScene::~TestLevelScene() {
    // Pending steps of the mode hold it; the ropes go before the bubbles, the bubbles leave the
    // board while the managers exist, and every body before the world.
    mode_.reset(nullptr);
    ropes_.reset();
    // Members are destroyed in reverse order of declaration, which would take world_ before the
    // bubble lists and the cannon bubbles. Emptying them by hand here lets their bodies go while
    // the world still exists.
    clearBoard();
    falling_.clear();
    spareFalling_.clear();
    my_.reset(nullptr);
    next_.reset(nullptr);
    afterNext_.reset(nullptr);
    boost_.reset(nullptr);
    if (world_)
        puzzle::DeferredBodyDestroyer::Forget(world_.get());
}

void TestLevelScene::EnableWorld() {
    if (world_)
        return;
    // Ropes take their size from the bubble's picture: each colour's gets a placeholder frame.
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    // Frames already in the cache are kept, so a second scene in the same process can reuse them.
    for (int colour = 0; colour <= 13; ++colour) {
        const std::string name = Ball::GetAnimationAtlasName(colour, 0);
        if (name.empty() || cache->getSpriteFrameByName(name))
            continue;
        eng::Texture2D* texture = eng::Texture2D::create(24, 24, {}, name);
        cache->addSpriteFrame(eng::SpriteFrame::create(texture, eng::Rect(0.f, 0.f, 24.f, 24.f)), name);
    }
    world_ = std::make_unique<b2World>(b2Vec2(0.f, -10.f));
    ropes_ = std::make_unique<puzzle::BallRopeManager>(world_.get(), bubbles_, bubbles_);
    // Frame updates start only here; a scene without a world never needs them.
    scheduleUpdate();
}

void TestLevelScene::update(float dt) {
    if (!world_)
        return;
    // A long frame is cut to 1/30 s: a dt of 0.1 advances the physics by about 0.033, while the
    // usual 1/60 passes unchanged. The simulation then lags the scene instead of taking one large,
    // unstable step.
    world_->Step(std::min(dt, 1.f / 30.f), 8, 1);
    // Box2D locks the world during Step and bodies can't be destroyed then, so the queued ones go
    // after it.
    puzzle::DeferredBodyDestroyer::Flush(world_.get());
}

puzzle::BallRope* TestLevelScene::AddRope(int rowA, int colA, int rowB, int colB) {
    if (!ropes_)
        return nullptr;
    return ropes_->addRope(GetRezedoAtIndex(rowA, colA), GetRezedoAtIndex(rowB, colB));
}

void TestLevelScene::clearBoard() {
    for (auto& ball : boardBalls_) {
        // Another holder may keep the bubble alive past this call, so it is cut from the board and
        // the node before the reference is dropped.
        ball->SetBoard(nullptr);
        ball->GetSprite()->removeFromParent();
    }
    boardBalls_.clear();
    grid_.clear();
}

eng::RefPtr<Ball> TestLevelScene::makeCannonBall(const eng::Vec2& at) {
    eng::RefPtr<Ball> ball(new Ball(nullptr, at.x, at.y, kDiameter, kDiameter, puzzle::COLOR_NONE));
    // The RefPtr holds its own reference, so the one that came with new is given back; otherwise
    // the bubble would never be freed.
    ball->release();
    ball->GetSprite()->setPosition(at);
    addChild(ball->GetSprite());
    return ball;
}

Ball* TestLevelScene::createBallAt(int row, int col, bool /*flag*/) {
    const eng::Vec2 at = GetBallPosAt(row, col);
    // The world is null until EnableWorld, which leaves the bubble without a body. The constructor
    // takes the column before the row, the reverse of this method's parameters.
    eng::RefPtr<Ball> ball(
        new Ball(world_.get(), at.x, at.y, kDiameter, kDiameter, puzzle::COLOR_NONE, col, row));
    ball->release();
    ball->GetSprite()->setPosition(at);
    bubbles_->addChild(ball->GetSprite());
    ball->SetBoard(this);
    grid_[row][col] = ball.get();
    boardBalls_.push_back(ball);
    return ball.get();
}

void TestLevelScene::BuildBoard(const std::vector<std::string>& rows, int moves, int goalKind) {
    // A new board ends the mode of the old one: its pending steps on the scene's nodes stop.
    for (eng::Node* node : {cannon_, bubbles_, fallingNode_}) node->stopAllActions();
    for (Ball* ball : {my_.get(), next_.get(), afterNext_.get(), boost_.get()}) {
        if (ball)
            ball->GetSprite()->stopAllActions();
    }
    for (auto& ball : falling_) ball->GetSprite()->stopAllActions();
    mode_.reset(nullptr);
    // The old ropes go while the bubbles they tie are still on the board, so this comes before
    // clearBoard.
    if (ropes_)
        ropes_ = std::make_unique<puzzle::BallRopeManager>(world_.get(), bubbles_, bubbles_);
    clearBoard();
    level_ = std::make_unique<RandomLevelInitializer>();
    for (int colour = 1; colour <= 6; ++colour) level_->addColor(colour);
    level_->rowCount = static_cast<int>(rows.size());
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        std::istringstream tokens(rows[static_cast<size_t>(row)]);
        std::string token;
        int col = 0;
        // Tokens past the eleventh are ignored and a short row is filled up with zeros: "1 . 3"
        // gives 1, 0, 3 and then 0 for columns 3 to 10. Text that isn't a number also becomes 0.
        for (; col < kColumns && tokens >> token; ++col) {
            level_->setColorAt(token == "." ? 0 : std::atoi(token.c_str()), col, row);
        }
        for (; col < kColumns; ++col) level_->setColorAt(0, col, row);
    }
    level_->moveCount = moves;
    level_->limitKind = 0;
    level_->goalKind = goalKind;
    level_->SetScorePerPop(1);
    level_->SetScorePerFall(10);
    // The level is built from the values set above, so this comes after them, and the greatest row
    // can be counted only once the grid is filled.
    level_->SetLevel(this);
    updateGreatestRow();
    initVisibleColors();
}

// The after-next colour has an effect only once EnableSuperSwap has made that bubble.
void TestLevelScene::SetCannonColours(int my, int next, int afterNext) {
    my_->SetColor(my);
    next_->SetColor(next);
    if (afterNext_)
        afterNext_->SetColor(afterNext);
}

void TestLevelScene::EnableSuperSwap() {
    if (!afterNext_)
        afterNext_ = makeCannonBall(eng::Vec2(70.f, 70.f));
    superSwap_ = true;
}

puzzle::ArcadeRezedosMode* TestLevelScene::CreateMode() {
    // The mode is given the level's bare pointer, so BuildBoard must have run before.
    mode_.reset(new puzzle::ArcadeRezedosMode(this, this, level_.get(), true));
    mode_->release();
    mode_->AfterRezedosLoaded();
    // BuildBoard replaces the rope manager, so each new mode has to be handed to it again.
    if (ropes_)
        ropes_->SetMode(mode_.get());
    return mode_.get();
}

bool TestLevelScene::Shoot(float rotation) {
    if (endLatched_ || !mode_)
        return false;
    // The stored angle is clamped: a shot asked for at 80 degrees leaves the cannon at 65.
    SetCannonRotation(rotation);
    return mode_->OnFingerUp(my_.get(), -1);
}

int TestLevelScene::ColourAt(int row, int col) {
    const Ball* ball = GetRezedoAtIndex(row, col);
    return ball ? ball->GetColor() : 0;
}

std::pair<int, int> TestLevelScene::LandingCellFor(float rotation) {
    puzzle::RezedosAlgorithm algorithm;
    // Nothing is fired, but the algorithm leaves its answer in the shared landing cell, which the
    // next path calculation overwrites; it is read straight away.
    algorithm.CalculatePath(this, my_.get(), rotation, kCannon);
    const puzzle::SharedMembers* m = puzzle::SharedMembers::getInstance();
    return {static_cast<int>(m->landingRow), static_cast<int>(m->landingCol)};
}

void TestLevelScene::updateGreatestRow() {
    int greatest = 0;
    for (const auto& [row, cells] : grid_) {
        for (const auto& [col, ball] : cells) {
            // Empty cells can be null or hold a bubble without colour, and neither counts. With
            // colours in rows 0 and 1 only the result is 2, and an empty board gives 0.
            if (ball && ball->GetColor() != puzzle::COLOR_NONE)
                greatest = std::max(greatest, row + 1);
        }
    }
    puzzle::SharedMembers::getInstance()->greatestRow = greatest;
}

void TestLevelScene::OnGameEnd(bool won, puzzle::EOnGameEndReason reason) {
    record_.gameEnds.emplace_back(won, reason);
    endLatched_ = true;
}

// Appends to `out` without clearing it. The pointers are borrowed: falling_ keeps the bubbles
// alive. With two spares and a count of 3, both spares are reused and one bubble is made.
void TestLevelScene::AllocBallsToFall(int count, std::vector<Ball*>& out) {
    for (int i = 0; i < count; ++i) {
        eng::RefPtr<Ball> ball;
        if (spareFalling_.empty()) {
            ball.reset(new Ball(world_.get(), 0.f, 0.f, kDiameter, kDiameter, puzzle::COLOR_NONE));
            ball->release();
            fallingNode_->addChild(ball->GetSprite());
        } else {
            ball = spareFalling_.back();
            spareFalling_.pop_back();
            // A spare's sprite never left the falling node, so showing it is enough.
            ball->GetSprite()->setVisible(true);
        }
        falling_.push_back(ball);
        out.push_back(ball.get());
    }
}

void TestLevelScene::RecycleFallingBalls() {
    for (eng::RefPtr<Ball>& ball : falling_) {
        // A fall still running would otherwise carry on when the bubble is handed out again.
        ball->GetSprite()->stopAllActions();
        ball->GetSprite()->setVisible(false);
        ball->setNone(true, true);
        spareFalling_.push_back(ball);
    }
    falling_.clear();
}

void TestLevelScene::HideCottonFromCannon() {
    boost_->GetSprite()->setVisible(false);
}

void TestLevelScene::SetCannonRotation(const float& angle) {
    rotation_ = std::clamp(angle, -kMaxRotation, kMaxRotation);
}

void TestLevelScene::SetTargetVisibility(const bool& visible) {
    target_->setVisible(visible);
}

void TestLevelScene::SwitchCannon(const std::string& image, std::function<void()> done) {
    record_.cannonImages.push_back(image);
    // The callback belongs to the cannon's action, so stopping the cannon's actions, as BuildBoard
    // does, means it never runs.
    cannon_->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.1f), eng::CallFunc::create(std::move(done))}));
}

void TestLevelScene::MoveBoard(bool /*down*/, bool /*animate*/, int /*first*/, int rows,
                               std::function<void()> done, bool /*flag*/) {
    record_.moveBoardRows.push_back(rows);
    // Counted before the wait, so the greatest row is already current when the callback runs. The
    // bubbles node itself stays where it is.
    updateGreatestRow();
    eng::Action* move = bubbles_->runAction(eng::Sequence::create(
        {eng::DelayTime::create(moveBoardDelay_), eng::CallFunc::create(std::move(done))}));
    move->setTag(kBoardMoveTag);
}
