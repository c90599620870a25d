/*
 * Owns the ropes tied between pairs of bubbles and settles what happens when a bubble at one end
 * leaves the board. ropes_ owns them, ropesByUid_ lists each one under both of its bubbles, and
 * freed_ holds those waiting to be deleted. A leaving bubble goes through BallShouldFall: ropes
 * that no longer hold are destroyed and freed, while one that still holds lets HangFromRope hang a
 * falling bubble on its tie. A freed rope normally lives on for kFreedRopeLife before deleteRope
 * ends it.
 */
#include "rules/BallRopeManager.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "board/Ball.h"
#include "board/BallRope.h"
#include "board/BoardProtocol.h"
#include "board/TrackableSprite.h"
#include "engine/actions/FollowPosition.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsSprite.h"
#include "rules/BaseRezedosMode.h"
#include "rules/DollsRezedoManager.h"

namespace puzzle {
namespace {

// The rope's address makes the key unique among living ropes. The destructor builds the same key
// again to cancel the delete.
std::string deleteKey(const BallRope* rope) {
    return "free_rope_" + std::to_string(reinterpret_cast<uintptr_t>(rope));
}

// The tie body's user data points to the bubble hanging there, as HangFromRope sets it; null means
// none.
Ball* hangingOn(const eng::PhysicsSprite* tie) {
    b2Body* body = tie ? tie->getB2Body() : nullptr;
    return body ? reinterpret_cast<Ball*>(body->GetUserData().pointer) : nullptr;
}

}  // namespace

const std::vector<BallRope*> BallRopeManager::empty_vec;

BallRopeManager::BallRopeManager(b2World* world, eng::Node* segmentParent, eng::Node* tieParent)
    : world_(world), segmentParent_(segmentParent), tieParent_(tieParent) {}

BallRopeManager::~BallRopeManager() {
    // The pending deletes name this manager: they stop before its ropes go.
    if (tieParent_) {
        for (BallRope* rope : freed_) tieParent_->unschedule(deleteKey(rope));
    }
    freed_.clear();
    ropes_.clear();
}

BallRope* BallRopeManager::addRope(Ball* a, Ball* b) {
    if (!a || !b || a == b || !world_) {
        ENG_LOGW("board", "a rope needs a world and two different bubbles; none made");
        return nullptr;
    }
    ropes_.push_back(std::make_unique<BallRope>(world_, a, b, segmentParent_, tieParent_, a->GetBoard()));
    BallRope* rope = ropes_.back().get();
    ropesByUid_[a->GetUID()].push_back(rope);
    ropesByUid_[b->GetUID()].push_back(rope);
    return rope;
}

void BallRopeManager::BallRemoved(const Ball* ball) {
    BallShouldFall(ball);
}

BallRope* BallRopeManager::BallShouldFall(const Ball* ball) {
    if (!ball)
        return nullptr;
    BallRope* holder = nullptr;
    // This must be a copy: FreeRope erases the rope from the very list that GetRopesOf refers to,
    // which would break the loop.
    const std::vector<BallRope*> ropes = GetRopesOf(ball->GetUID());
    for (BallRope* rope : ropes) {
        rope->BallShouldFall(ball);
        if (rope->GetState() >= 2) {
            rope->DestroyRope();
            FreeRope(rope);
        } else {
            // If several ropes still hold, the last one in the list is returned.
            holder = rope;
        }
    }
    return holder;
}

bool BallRopeManager::HangFromRope(Ball* ball, Ball* falling) {
    BallRope* rope = BallShouldFall(ball);
    if (!rope)
        return false;
    const bool endA = rope->GetUIDA() == ball->GetUID();
    eng::PhysicsSprite* tie = endA ? rope->GetTieSpriteA() : rope->GetTieSpriteB();
    b2Body* body = endA ? rope->GetTieBodyA() : rope->GetTieBodyB();
    if (!falling || !tie) {
        ENG_LOGW("board", "no falling bubble to hang on a rope; the bubble just leaves the board");
        // True means that a rope held the bubble, even when nothing could be hung on it.
        return true;
    }
    BoardProtocol* board = ball->GetBoard();
    falling->copyVisualFrom(ball, true);
    // A hanging bubble belongs to no cell, so its row and column are set far outside the grid.
    falling->row = INT_MAX;
    falling->col = INT_MAX;
    falling->SetBoard(board);
    if (body)
        body->GetUserData().pointer = reinterpret_cast<uintptr_t>(falling);
    TrackableSprite* sprite = falling->GetSprite();
    sprite->setVisible(true);
    sprite->setRotation(0.f);
    eng::Node* parent = sprite->getParent();
    // The tie and the bubble may have different parents, so the position is passed through world
    // coordinates.
    const eng::Vec2 at =
        tie->getParent() ? tie->getParent()->convertToWorldSpace(tie->getPosition()) : tie->getPosition();
    sprite->setPosition(parent ? parent->convertToNodeSpace(at) : at);
    sprite->runAction(eng::FollowPosition::create(tie));
    if (board)
        board->movedRezedos(falling);
    return true;
}

void BallRopeManager::FreeRope(BallRope* rope) {
    const bool ours =
        std::any_of(ropes_.begin(), ropes_.end(), [rope](const auto& owned) { return owned.get() == rope; });
    // A rope already waiting for its delete is left alone, so its bubbles are not released twice.
    // The search compares addresses only and does not read through the pointer.
    if (!ours || freed_.count(rope))
        return;
    freed_.insert(rope);
    FreeRopeRezedos(rope->GetTieSpriteA());
    FreeRopeRezedos(rope->GetTieSpriteB());
    // The rope leaves the lists now, not when it is deleted, so GetRopesOf no longer returns it
    // during the wait.
    for (auto& [uid, list] : ropesByUid_) list.erase(std::remove(list.begin(), list.end(), rope), list.end());
    if (!tieParent_) {
        ENG_LOGW("board", "ropes without a tie parent are deleted at once");
        // The rope is gone when this returns, so a caller must not use it after FreeRope.
        deleteRope(rope);
        return;
    }
    tieParent_->scheduleOnce([this, rope](float) { deleteRope(rope); }, kFreedRopeLife, deleteKey(rope));
}

void BallRopeManager::FreeRopeRezedos(eng::PhysicsSprite* tie) {
    Ball* ball = hangingOn(tie);
    if (!ball)
        return;
    const int colour = ball->GetColor();
    if (mode_ && (colour == COLOR_TRANSPARENT || colour == COLOR_TRANSPARENT_GIFT))
        mode_->HandleAvatarFalling(ball);
    BoardProtocol* board = ball->GetBoard();
    DollsRezedoManager* dolls = board ? board->GetDollsRezedoManager() : nullptr;
    if (dolls && dolls->GetBaby(ball)) {
        // The frame name is read before the manager is told that the bubble is gone, because the
        // fall animation below still needs it.
        const std::string frame = dolls->getTeddyFrameName(ball);
        dolls->BallRemoved(ball);
        if (mode_) {
            TrackableSprite* sprite = ball->GetSprite();
            eng::Node* parent = sprite->getParent();
            mode_->AnimateBabyFall(
                parent ? parent->convertToWorldSpace(sprite->getPosition()) : sprite->getPosition(), ball,
                frame, -1);
        }
    }
    // The board is cleared last, since the steps above still reach the dolls manager through it.
    ball->SetBoard(nullptr);
}

void BallRopeManager::deleteRope(BallRope* rope) {
    freed_.erase(rope);
    // The tie sprites are fetched and held here because the rope can't be asked for them once it
    // is erased. They leave the scene after the rope is destroyed.
    eng::RefPtr<eng::PhysicsSprite> tieA(rope->GetTieSpriteA());
    eng::RefPtr<eng::PhysicsSprite> tieB(rope->GetTieSpriteB());
    auto found =
        std::find_if(ropes_.begin(), ropes_.end(), [rope](const auto& owned) { return owned.get() == rope; });
    if (found != ropes_.end())
        ropes_.erase(found);
    for (const auto& tie : {tieA, tieB}) {
        if (tie)
            tie->removeFromParent();
    }
}

// The result refers to the live list, so it changes when a rope is added or freed. An unknown uid
// gets the shared empty list and adds no entry.
const std::vector<BallRope*>& BallRopeManager::GetRopesOf(int uid) const {
    auto found = ropesByUid_.find(uid);
    return found == ropesByUid_.end() ? empty_vec : found->second;
}

}  // namespace puzzle
