// The level scene's board: bubbles on cells, the board's scroll and the falling-bubble pool.

#include "board/Ball.h"
#include "board/RezedosNode.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "boosts/BucketManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "level/LevelLayer.h"
#include "rules/BaseRezedosMode.h"

namespace puzzle {

namespace {

// Wait between the end of a board move and the release of the boost buttons. MoveBoard uses it
// when the board is already in place, moveBoardNow when it has slid.
constexpr float BOOST_CLICK_DELAY_TIME = 0.05f;
// Compared with a squared distance, so in practice the board must stand exactly on its target to
// count as being there.
constexpr float kSamePlace = 1.4210855e-14f;
constexpr uint16_t kBallCategory = 0x0001;

SharedMembers* members() {
    return SharedMembers::getInstance();
}

}  // namespace

// Puts a colourless ball on a cell. Odd rows are shifted right by half a ball and rows lie 0.85 of
// a ball apart. With ballSize 80, row 1 and column 2 give x = boardLeftX + 160 + 40 and y =
// boardTopY - 68.
Ball* LevelLayer::createBallAt(int row, int col, bool /*flag*/) {
    const SharedMembers* m = members();
    const float d = static_cast<float>(m->ballSize);
    const float x = m->boardLeftX + d * col + (row % 2 != 0 ? d / 2.f : 0.f);
    const float y = static_cast<float>(m->boardTopY - 0.85 * d * row);
    eng::RefPtr<Ball> ball(new Ball(world_.get(), x, y, d, d, COLOR_NONE, col, row));
    // Gives back the reference that came with new, since the RefPtr holds its own. The push_back
    // below keeps the ball alive once the local pointer goes.
    ball->release();
    ball->SetColor(COLOR_NONE);
    ball->SetSecondaryColor(COLOR_NONE);
    ball->SetBoard(this);
    addBallChild(ball.get(), false);
    board_[row][col] = ball.get();
    boardBalls_.push_back(ball);
    return ball.get();
}

void LevelLayer::addBallChild(Ball* ball, bool upper) {
    RezedosNode* node = upper ? upperNode_ : rezedosNode_;
    if (node && ball)
        node->addRezedo(ball);
}

// Scrolls the board so that rows beyond kRowsToBoardStart fit. Five extra rows of 80-point balls
// give 80 * 5 * 0.85 = 340; fewer rows than the start clamp to 0. The mode is marked as touched
// until the move ends.
void LevelLayer::MoveBoard(bool /*down*/, bool /*animate*/, int /*first*/, int rows,
                           std::function<void()> done, bool /*flag*/) {
    SharedMembers* m = members();
    m->greatestRow = rows;
    if (mode_)
        mode_->SetIfTouched(true);
    const float d = static_cast<float>(m->ballSize);
    const float targetY = std::max(0.f, d * static_cast<float>(rows - kRowsToBoardStart) * 0.85f);
    const eng::Vec2 target(0.f, targetY);
    const eng::Vec2 from = rezedosNode_->getPosition();
    const eng::Vec2 offset = from - target;
    // With nothing to move, done runs inside this call rather than later, so a caller must be
    // ready for both.
    if (offset.x * offset.x + offset.y * offset.y < kSamePlace) {
        if (done)
            done();
        if (mode_)
            mode_->SetIfTouched(false);
        rezedosNode_->runAction(eng::Sequence::create(
            {eng::DelayTime::create(BOOST_CLICK_DELAY_TIME),
             eng::CallFunc::create([] { BoostManager::getInstance()->UnblockBoostButton(); })}));
        return;
    }
    // The distance is counted in balls. 340 points at ballSize 80 are 4.25 balls, which take 4.25
    // * 0.2 = 0.85 s; 10 balls switch to the faster rate and take 0.8 s.
    boardMove_.distance = std::abs(targetY - from.y) / d;
    boardMove_.secondsPerBall = boardMove_.distance <= 8.f ? 0.2f : 0.08f;
    boardMove_.target = target;
    boardMove_.done = std::move(done);
    moveBoardNow();
}

// Plays the move that MoveBoard stored in boardMove_. The followers get the same time and target
// as the board, so they stay in step. The tag lets a new move replace a running one, whose
// remaining callbacks then don't run.
void LevelLayer::moveBoardNow() {
    const float seconds = boardMove_.distance * boardMove_.secondsPerBall;
    for (eng::Node* node : boardFollowers_) {
        node->stopActionByTag(kBoardMoveTag);
        node->runAction(eng::MoveTo::create(seconds, boardMove_.target))->setTag(kBoardMoveTag);
    }
    // Taken out before the actions start, so that a done which calls MoveBoard again can fill
    // boardMove_ afresh.
    std::function<void()> done = std::move(boardMove_.done);
    boardMove_.done = nullptr;
    // The last callbacks use the layer, so the sequence holds a reference to it until it ends or
    // is stopped.
    eng::RefPtr<LevelLayer> self(this);
    rezedosNode_->stopActionByTag(kBoardMoveTag);
    eng::Action* move = rezedosNode_->runAction(eng::Sequence::create(
        {eng::MoveTo::create(seconds, boardMove_.target), eng::CallFunc::create([done] {
             if (done)
                 done();
         }),
         eng::CallFunc::create([self] {
             // The touched mark stays on while an active bucket has just received its bomb.
             BucketManager* bucket = BucketManager::getInstance();
             if (!(bucket->IsBucketActive() && bucket->GetJustReceivedBucketBomb()) && self->mode_)
                 self->mode_->SetIfTouched(false);
             self->bucketAnimationRunning_ = false;
         }),
         eng::DelayTime::create(BOOST_CLICK_DELAY_TIME),
         eng::CallFunc::create([] { BoostManager::getInstance()->UnblockBoostButton(); })}));
    move->setTag(kBoardMoveTag);
}

// Fills out up to count balls, idle pool balls first and new ones after. Balls already in out are
// counted: with 2 there and a count of 5, 3 are added. A zero or negative count adds none.
void LevelLayer::AllocBallsToFall(int count, std::vector<Ball*>& out) {
    const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
    for (auto& [ball, inUse] : pool_) {
        if (out.size() >= wanted)
            break;
        if (inUse || !ball)
            continue;
        ball->GetSprite()->setVisible(true);
        inUse = true;
        out.push_back(ball);
    }
    while (out.size() < wanted) {
        Ball* ball = newBall(0.f, 0.f, static_cast<float>(members()->ballSize), COLOR_NONE);
        // Entered as in use, so that a later AllocBallsToFall can't hand it out before
        // ReleaseBallToFall clears the mark.
        pool_[ball] = true;
        addBallChild(ball, true);
        out.push_back(ball);
    }
}

void LevelLayer::ReleaseBallToFall(Ball* ball) {
    if (!ball)
        return;
    b2Body* body = ball->GetBody();
    // Box2D forbids a change of body type while the world is stepping, and contact callbacks such
    // as EndContact can arrive during a step.
    if (body && world_ && !world_->IsLocked()) {
        body->SetType(b2_staticBody);
        ball->GetSprite()->SetUsePhysics(false);
    }
    if (body)
        body->SetLinearDamping(0.1f);
    ball->GetSprite()->setVisible(false);
    ball->setNone(true, true);
    auto found = pool_.find(ball);
    if (found != pool_.end())
        found->second = false;
}

// Ends a ball's fall when it leaves a sensor. The pair may come in either order, so both are
// tried.
void LevelLayer::EndContact(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    b2Fixture* other = nullptr;
    if (a->IsSensor() && b->GetFilterData().categoryBits == kBallCategory)
        other = b;
    if (b->IsSensor() && a->GetFilterData().categoryBits == kBallCategory)
        other = a;
    if (!other)
        return;
    auto* ball = reinterpret_cast<Ball*>(other->GetUserData().pointer);
    if (!ball || ball->GetColor() == COLOR_NONE)
        return;
    b2Body* body = other->GetBody();
    // A ball that leaves the sensor upwards is still in flight; only one that is falling or level
    // has passed through.
    if (body->GetLinearVelocity().y > 0.f)
        return;
    body->SetAwake(false);
    body->SetLinearVelocity(b2Vec2(0.f, 0.f));
    body->SetAngularVelocity(0.f);
    // Must come before the release, which calls setNone on the ball and frees it for reuse.
    fallRezedo(ball);
    ReleaseBallToFall(ball);
}

}  // namespace puzzle
