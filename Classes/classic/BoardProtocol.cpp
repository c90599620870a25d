/*
 * Keeps the board's records beside the grid itself: lists of special balls, two colour tallies,
 * and followers stored by ball id instead of by ball object. Because the id is the key, followers
 * outlive a move to another ball object, as long as updateUIDForBall and movedRezedos are called
 * once the new object carries the id. Popping and falling both end in dropFollowers and differ in
 * the flag they test and in the countdown step.
 */
#include "classic/BoardProtocol.h"

#include <utility>

#include "board/CellGeometry.h"
#include "board/SharedMembers.h"
#include "board/UniqueList.h"
#include "classic/Ball.h"
#include "classic/SharedMembers.h"
#include "classic/TurnRezedoManager.h"
#include "engine/scene/Node.h"

namespace classic {
namespace {

bool isPlayable(int colour) {
    return colour >= 1 && colour <= 6;
}

}  // namespace

bool BoardProtocol::AddIce(Ball* ball) {
    return AddUnique(ice_, ball);
}
bool BoardProtocol::DeleteIce(Ball* ball) {
    return RemoveFirst(ice_, ball);
}
bool BoardProtocol::AddBomb(Ball* ball) {
    return AddUnique(bombs_, ball);
}
bool BoardProtocol::DeleteBomb(Ball* ball) {
    return RemoveFirst(bombs_, ball);
}
bool BoardProtocol::AddSpreading(Ball* ball) {
    return AddUnique(spreading_, ball);
}
bool BoardProtocol::DeleteSpreading(Ball* ball) {
    return RemoveFirst(spreading_, ball);
}

int BoardProtocol::GetNewColor() {
    return colors_.empty() ? 0 : PickUniformKey(colors_);
}

void BoardProtocol::DeleteColor(const int& colour) {
    std::map<int, int>& counts = isPlayable(colour) ? colors_ : otherColors_;
    auto found = counts.find(colour);
    if (found == counts.end())
        return;
    // Erasing at 0 keeps colors_ down to colours still on the board, which GetNewColor relies on
    // when it picks a key. A colour without an entry is ignored, so a count cannot go negative.
    if (--found->second <= 0)
        counts.erase(found);
}

void BoardProtocol::AddColor(const int& colour) {
    ++(isPlayable(colour) ? colors_ : otherColors_)[colour];
}

int BoardProtocol::GetTotalRezedos(const int& colour) {
    const std::map<int, int>& counts = isPlayable(colour) ? colors_ : otherColors_;
    // Looked up with find, not operator[]: an entry made just by asking would hold 0 and could
    // then be picked as a new colour.
    auto found = counts.find(colour);
    return found == counts.end() ? 0 : found->second;
}

Ball* BoardProtocol::GetRezedoAtIndex(int row, int column) {
    const SharedMembers* shared = SharedMembers::getInstance();
    if (row < 0 || column < 0 || row >= shared->rowsCount || column >= shared->columnsCount)
        return nullptr;
    Grid& grid = GetRezedos();
    // The vectors are checked as well as the shared counts, since a row shorter than columnsCount
    // would otherwise be read past its end.
    if (row >= static_cast<int>(grid.size()) || column >= static_cast<int>(grid[row].size()))
        return nullptr;
    return grid[row][column];
}

void BoardProtocol::initColors() {
    colors_.clear();
}

void BoardProtocol::updateUIDForBall(Ball* ball) {
    ballsById_[ball->GetUID()] = ball;
}

Ball* BoardProtocol::getBallFromUID(int id) const {
    auto found = ballsById_.find(id);
    return found == ballsById_.end() ? nullptr : found->second;
}

eng::Vec2 BoardProtocol::GetBallPosAt(int row, int column) const {
    const SharedMembers* shared = SharedMembers::getInstance();
    return CellCentre(row, column, shared->ballSize, shared->leftBound, shared->top);
}

void BoardProtocol::addFollower(Ball* ball, eng::Node* node, bool removeOnExplode, bool removeOnFall) {
    followers_[ball->GetUID()].push_back({node, ball, removeOnExplode, removeOnFall});
}

void BoardProtocol::movedRezedos(Ball* ball) {
    auto found = followers_.find(ball->GetUID());
    if (found == followers_.end())
        return;
    // The lookup uses the id the ball carries now, so the id must be handed over before this call.
    for (SFollower& follower : found->second) follower.ball = ball;
}

void BoardProtocol::dropFollowers(Ball* ball, bool SFollower::*removes) {
    auto found = followers_.find(ball->GetUID());
    if (found == followers_.end())
        return;
    // Taken out first: removing a node may run code that touches the followers.
    const std::vector<SFollower> followers = std::move(found->second);
    followers_.erase(found);
    // The entry stays with a null value, so getBallFromUID answers the same as for an unknown id.
    ballsById_[ball->GetUID()] = nullptr;
    for (const SFollower& follower : followers) {
        // A follower without the flag is forgotten too, but its node stays in the scene.
        if (follower.*removes && follower.node)
            follower.node->removeFromParentAndCleanup(true);
    }
}

void BoardProtocol::explodeRezedo(Ball* ball) {
    if (!ball)
        return;
    if (puzzle::SharedMembers::getInstance()->gameMode == 0) {
        if (TurnRezedoManager* turns = GetTurnRezedoManager())
            turns->BallRemoved(ball);
    }
    dropFollowers(ball, &SFollower::removeOnExplode);
}

void BoardProtocol::fallRezedo(Ball* ball) {
    if (!ball)
        return;
    dropFollowers(ball, &SFollower::removeOnFall);
}

void BoardProtocol::stopFollower(int id, eng::Node* node) {
    auto found = followers_.find(id);
    if (found == followers_.end())
        return;
    for (auto it = found->second.begin(); it != found->second.end(); ++it) {
        if (it->node == node) {
            // Erasing invalidates the iterator, hence the return at once. A list left empty keeps
            // its map entry, so a later pop or fall still maps the id to null.
            found->second.erase(it);
            return;
        }
    }
}

}  // namespace classic
