/*
 * Owns the ropes of a board and finds them by the ids of the balls they tie. A new rope is entered
 * under both ids; when a ball falls or is removed, its ropes are released and passed to FreeRope.
 * That hides a rope from lookups at once but keeps the object, with its bodies and sprites, until
 * a timer calls deleteRope.
 */
#include "classic/BallRopeManager.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <string>

#include "classic/Ball.h"
#include "classic/BallRope.h"
#include "classic/BaseRezedosMode.h"
#include "classic/BaseRezedosModeProtocol.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsSprite.h"

namespace classic {
namespace {

const std::vector<BallRope*> kNoRopes;

// The address makes the key unique among existing ropes, and the destructor can rebuild it to
// cancel that one timer.
std::string timerKey(const BallRope* rope) {
    return "classic_free_rope_" + std::to_string(reinterpret_cast<uintptr_t>(rope));
}

}  // namespace

BallRopeManager::BallRopeManager(b2World* world, eng::Node* segmentsNode, eng::Node* anchorsNode)
    : world_(world), segmentsNode_(segmentsNode), anchorsNode_(anchorsNode) {}

BallRopeManager::~BallRopeManager() {
    if (anchorsNode_) {
        // The callbacks hold this manager and a rope as plain pointers, so none may run after this
        // point.
        for (BallRope* rope : freed_) anchorsNode_->unschedule(timerKey(rope));
    }
    freed_.clear();
    ropes_.clear();
}

BallRope* BallRopeManager::addRope(Ball* a, Ball* b) {
    BoardProtocol* board = mode_ ? mode_->GetHost() : nullptr;
    if (!board)
        ENG_LOGW("classic", "a rope is made before its mode is set; its anchors follow no ball");
    ropes_.push_back(std::make_unique<BallRope>(world_, a, b, segmentsNode_, anchorsNode_, board));
    BallRope* rope = ropes_.back().get();
    ropesByBall_[a->GetUID()].push_back(rope);
    ropesByBall_[b->GetUID()].push_back(rope);
    return rope;
}

const std::vector<BallRope*>& BallRopeManager::GetRopesForBall(const Ball* ball) const {
    auto found = ball ? ropesByBall_.find(ball->GetUID()) : ropesByBall_.end();
    return found == ropesByBall_.end() ? kNoRopes : found->second;
}

void BallRopeManager::BallRemoved(Ball* ball) {
    if (!ball)
        return;
    // Works on a copy, because FreeRope writes nulls into the map's own list while the loop runs.
    const std::vector<BallRope*> ropes = GetRopesForBall(ball);
    for (BallRope* rope : ropes) {
        if (!rope)
            continue;
        rope->DestroyRope();
        FreeRope(rope);
    }
}

BallRope* BallRopeManager::BallShouldFall(Ball* ball) {
    const std::vector<BallRope*> ropes = GetRopesForBall(ball);
    BallRope* kept = nullptr;
    for (BallRope* rope : ropes) {
        if (!rope)
            continue;
        // With entries null, R1, R2, the ball lets go of R1, which stays listed and is returned,
        // while R2 is released at both ends and freed.
        if (!kept) {
            rope->BallShouldFall(ball);
            kept = rope;
        } else {
            rope->DestroyRope();
            FreeRope(rope);
        }
    }
    return kept;
}

void BallRopeManager::FreeRope(BallRope* rope) {
    // Compares addresses without following them, so null or a rope already deleted is turned away
    // before it is used.
    const bool listed =
        std::any_of(ropes_.begin(), ropes_.end(), [rope](const auto& own) { return own.get() == rope; });
    if (!listed || freed_.count(rope))
        return;
    for (eng::PhysicsSprite* anchor : {rope->GetAnchorA(), rope->GetAnchorB()}) {
        b2Body* body = anchor ? anchor->getB2Body() : nullptr;
        // The cast is unchecked: an anchor body's user data must hold a Ball or zero.
        Ball* ball = body ? reinterpret_cast<Ball*>(body->GetUserData().pointer) : nullptr;
        if (!ball)
            continue;
        if ((ball->GetColor() == CLASSIC_TRANSPARENT || ball->GetColor() == CLASSIC_GIFT) && mode_)
            mode_->HandleAvatarFalling(ball);
        ball->SetBoard(nullptr);
    }
    // Overwriting instead of erasing keeps the lists' length, so references and iterators into
    // them stay valid.
    for (auto& entry : ropesByBall_)
        std::replace(entry.second.begin(), entry.second.end(), rope, static_cast<BallRope*>(nullptr));
    freed_.insert(rope);
    if (!anchorsNode_) {
        ENG_LOGW("classic", "ropes without an anchors node are deleted at once");
        deleteRope(rope);
        return;
    }
    anchorsNode_->scheduleOnce([this, rope](float) { deleteRope(rope); }, kFreeDelay, timerKey(rope));
}

void BallRopeManager::deleteRope(BallRope* rope) {
    freed_.erase(rope);
    // The sprites leave their parent first, since erasing the rope drops the references they are
    // reached through.
    for (eng::PhysicsSprite* anchor : {rope->GetAnchorA(), rope->GetAnchorB()}) {
        if (anchor)
            anchor->removeFromParent();
    }
    auto found =
        std::find_if(ropes_.begin(), ropes_.end(), [rope](const auto& own) { return own.get() == rope; });
    if (found != ropes_.end())
        ropes_.erase(found);
}

}  // namespace classic
