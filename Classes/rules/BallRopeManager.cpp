#include "rules/BallRopeManager.h"

#include <algorithm>

#include "board/Ball.h"
#include "board/BallRope.h"
#include "engine/base/Log.h"

namespace puzzle {

const std::vector<BallRope*> BallRopeManager::empty_vec;

BallRopeManager::BallRopeManager(b2World* world, eng::Node* segmentParent, eng::Node* tieParent)
    : world_(world), segmentParent_(segmentParent), tieParent_(tieParent) {}

BallRopeManager::~BallRopeManager() = default;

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

void BallRopeManager::BallRemoved(const Ball* ball) { BallShouldFall(ball); }

BallRope* BallRopeManager::BallShouldFall(const Ball* ball) {
    if (!ball) return nullptr;
    BallRope* holder = nullptr;
    const std::vector<BallRope*> ropes = GetRopesOf(ball->GetUID());
    for (BallRope* rope : ropes) {
        if (!rope) continue;
        rope->BallShouldFall(ball);
        if (rope->GetState() >= 2) {
            rope->DestroyRope();
            FreeRope(rope);
        } else {
            holder = rope;
        }
    }
    return holder;
}

void BallRopeManager::FreeRope(BallRope* rope) {
    const bool ours = std::any_of(ropes_.begin(), ropes_.end(), [rope](const auto& owned) { return owned.get() == rope; });
    if (!ours) return;
    for (auto& [uid, list] : ropesByUid_) list.erase(std::remove(list.begin(), list.end(), rope), list.end());
}

const std::vector<BallRope*>& BallRopeManager::GetRopesOf(int uid) const {
    auto found = ropesByUid_.find(uid);
    return found == ropesByUid_.end() ? empty_vec : found->second;
}

}  // namespace puzzle
