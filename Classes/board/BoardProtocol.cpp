/*
 * Holds the bookkeeping the rules read from a board: which bubbles are special, how often each
 * colour occurs, which bubble a uid stands for and which nodes travel with a bubble's sprite. The
 * colour counts feed the random draws, where a cannon colour comes from the lower rows first and
 * from the whole board only when those hold none. The uid links uidMap_ and followers_, so
 * followers can outlive the bubble object they were added to and move to its replacement. Popping
 * and falling share one clean-up path, which must run while the bubble and its sprite still exist.
 */
#include "board/BoardProtocol.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "board/Ball.h"
#include "board/CellGeometry.h"
#include "board/ColorPool.h"
#include "board/RandomLevelInitializer.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "board/UniqueList.h"
#include "rules/DollsRezedoManager.h"
#include "rules/TurnRezedoManager.h"
#include "rules/UndoManager.h"

namespace puzzle {
namespace {

// The entry of `uid` in a uid map, or where it would go.
template <class Map>
auto uidEntry(Map& map, int uid) {
    // Relies on the map being sorted by uid. The result may be the end or an entry with a greater
    // uid (looking for 5 among 3 and 7 gives the entry of 7), so callers test for both before
    // using it.
    return std::lower_bound(map.begin(), map.end(), uid,
                            [](const std::pair<int, Ball*>& entry, int key) { return entry.first < key; });
}

// The colour of the entry at rand() % size, in ascending colour order.
int drawFrom(const std::map<int, int>& counts) {
    // `counts` must not be empty, since the draw takes a remainder by its size; both callers
    // return COLOR_NONE before getting here with an empty map.
    return PickUniformKey(counts);
}

const std::vector<int> kNoEntries;

}  // namespace

// 0 is no playable colour, so the first random draw always starts a new run.
int BoardProtocol::lastRandomColor_ = 0;
int BoardProtocol::lastRandomColorRepeats_ = 0;

// --- Special-bubble lists ------------------------------------------------------------------------

bool BoardProtocol::addTo(std::vector<Ball*>& list, Ball* ball) {
    // Every Add method goes through here, which is what keeps each list free of duplicates.
    return AddUnique(list, ball);
}

bool BoardProtocol::deleteFrom(std::vector<Ball*>& list, Ball* ball) {
    // Removing one match is enough because addTo never lets a bubble in twice.
    return RemoveFirst(list, ball);
}

bool BoardProtocol::AddIce(Ball* ball) {
    return addTo(ice_, ball);
}
bool BoardProtocol::DeleteIce(Ball* ball) {
    return deleteFrom(ice_, ball);
}
bool BoardProtocol::AddBomb(Ball* ball) {
    return addTo(bombs_, ball);
}
bool BoardProtocol::DeleteBomb(Ball* ball) {
    return deleteFrom(bombs_, ball);
}
bool BoardProtocol::AddSpreading(Ball* ball) {
    return addTo(spreading_, ball);
}
bool BoardProtocol::DeleteSpreading(Ball* ball) {
    return deleteFrom(spreading_, ball);
}
bool BoardProtocol::AddClouds(Ball* ball) {
    return addTo(clouds_, ball);
}
bool BoardProtocol::DeleteClouds(Ball* ball) {
    return deleteFrom(clouds_, ball);
}
bool BoardProtocol::AddColorBombs(Ball* ball) {
    return addTo(colorBombs_, ball);
}
bool BoardProtocol::DeleteColorBombs(Ball* ball) {
    return deleteFrom(colorBombs_, ball);
}
bool BoardProtocol::AddTurrets(Ball* ball) {
    return addTo(turrets_, ball);
}
bool BoardProtocol::DeleteTurrets(Ball* ball) {
    return deleteFrom(turrets_, ball);
}
bool BoardProtocol::AddGravityRezedos(Ball* ball) {
    return addTo(gravity_, ball);
}
bool BoardProtocol::DeleteGravityRezedos(Ball* ball) {
    return deleteFrom(gravity_, ball);
}
bool BoardProtocol::AddTurnRezedos(Ball* ball) {
    return addTo(turn_, ball);
}
bool BoardProtocol::DeleteTurnRezedos(Ball* ball) {
    return deleteFrom(turn_, ball);
}
bool BoardProtocol::AddSlimeBombs(Ball* ball) {
    return addTo(slimeBombs_, ball);
}
bool BoardProtocol::DeleteSlimeBombs(Ball* ball) {
    return deleteFrom(slimeBombs_, ball);
}
bool BoardProtocol::AddBinaryStones(Ball* ball) {
    return addTo(binaryStones_, ball);
}
bool BoardProtocol::DeleteBinaryStones(Ball* ball) {
    return deleteFrom(binaryStones_, ball);
}
bool BoardProtocol::AddDiscos(Ball* ball) {
    return addTo(discos_, ball);
}
bool BoardProtocol::DeleteDiscos(Ball* ball) {
    return deleteFrom(discos_, ball);
}

// --- Colour pool ---------------------------------------------------------------------------------

int BoardProtocol::GetNewColor() {
    // Each call uses up one queue entry, marker or not: with {3, NO_PRESET_COLOR, 5} the calls
    // give 3, a random colour, then 5. Preset colours leave the run counter below untouched.
    if (!presetColors_.empty()) {
        const int preset = presetColors_.front();
        presetColors_.pop_front();
        if (preset != NO_PRESET_COLOR)
            return preset;
    }
    const std::map<int, int>& candidates = visibleColors_.empty() ? boardColors_ : visibleColors_;
    if (candidates.empty())
        return COLOR_NONE;
    int colour = drawFrom(candidates);
    // The counter runs one ahead of the real run: a new colour leaves it at 2, the second draw in
    // a row at 3, the third at 4, so "> 3" rejects a fourth. Without the size test a single
    // candidate would loop forever.
    while (colour == lastRandomColor_ && lastRandomColorRepeats_ > 3 && candidates.size() > 1) {
        colour = drawFrom(candidates);
    }
    if (colour != lastRandomColor_)
        lastRandomColorRepeats_ = 1;
    ++lastRandomColorRepeats_;
    lastRandomColor_ = colour;
    return colour;
}

int BoardProtocol::GetNewColorFromLvl(const LevelInitializer* level) {
    // The cast gives null both for a null level and for a builder of another type, so both end up
    // with the empty list, for which ColorPool falls back to its six colours.
    const auto* random = dynamic_cast<const RandomLevelInitializer*>(level);
    return ColorPool::DrawColor(random ? random->GetColorList() : kNoEntries);
}

int BoardProtocol::GetRandomColor() {
    if (boardColors_.empty())
        return COLOR_NONE;
    return drawFrom(boardColors_);
}

int BoardProtocol::GetRandomColorForDisco(int exclude) {
    if (boardColors_.size() < 2)
        return GetRandomColor();
    // Ends because the map holds at least two different keys here, so some draw must differ from
    // `exclude`. With fewer, the only colour is returned even if it is the excluded one.
    int colour = GetRandomColor();
    while (colour == exclude) colour = GetRandomColor();
    return colour;
}

void BoardProtocol::AddColor(int colour) {
    ++(isPlayableColor(colour) ? boardColors_ : otherColors_)[colour];
}

void BoardProtocol::DeleteColor(int colour) {
    std::map<int, int>& counts = isPlayableColor(colour) ? boardColors_ : otherColors_;
    auto found = counts.find(colour);
    if (found == counts.end())
        return;
    // An entry is erased at zero rather than kept, because the draws pick among keys whatever
    // their count: a leftover key would let a vanished colour come up again.
    if (--found->second <= 0)
        counts.erase(found);
}

void BoardProtocol::AddVisibleColor(int colour) {
    if (isPlayableColor(colour))
        ++visibleColors_[colour];
}

void BoardProtocol::AddVisibleColor(const Ball* ball) {
    if (!ball || ball->GetTurretRadius() != 0)
        return;
    const int greatest = SharedMembers::getInstance()->greatestRow;
    if (ball->row < greatest - 9 || ball->row > greatest)
        return;
    // Both codes can be passed on unchecked, as the int overload ignores those that are not
    // playable. A bubble whose two colours are equal counts twice.
    AddVisibleColor(ball->GetColor());
    AddVisibleColor(ball->GetSecondaryColor());
}

int BoardProtocol::GetTotalRezedos(int colour) {
    // A playable colour is answered from the lower rows alone, so one found only higher up gives
    // 0.
    const std::map<int, int>& counts = isPlayableColor(colour) ? visibleColors_ : otherColors_;
    auto found = counts.find(colour);
    return found == counts.end() ? 0 : found->second;
}

void BoardProtocol::initColors() {
    // Only the playable board counts are emptied; otherColors_ and visibleColors_ keep their
    // entries.
    boardColors_.clear();
}

void BoardProtocol::initVisibleColors() {
    visibleColors_.clear();
    const int greatest = SharedMembers::getInstance()->greatestRow;
    const Grid& grid = GetRezedos();
    // With a greatest row of 12 this covers rows 3 to 11; with 5, the clamp makes it rows 0 to 4
    // instead of starting at -4.
    for (int r = std::max(greatest - 9, 0); r < greatest; ++r) {
        for (const auto& [col, ball] : grid.row(r)) {
            if (ball && ball->GetTurretRadius() == 0)
                AddVisibleColor(static_cast<const Ball*>(ball));
        }
    }
}

// --- Grid ----------------------------------------------------------------------------------------

eng::Vec2 BoardProtocol::GetBallPosAt(int row, int col) const {
    const SharedMembers* shared = SharedMembers::getInstance();
    return CellCentre(row, col, shared->ballSize, shared->boardLeftX, shared->boardTopY);
}

Ball* BoardProtocol::GetRezedoAtIndex(int row, int col, bool create, bool flag, bool fromUndo) {
    // The undo copy answers alone: `create` and `flag` have no effect on this path.
    if (fromUndo)
        return UndoManager::getInstance()->GetRezedoAtIndex(row, col);
    if (Ball* ball = GetRezedos().at(row, col))
        return ball;
    return create ? createBallAt(row, col, flag) : nullptr;
}

// --- Uids and followers --------------------------------------------------------------------------

void BoardProtocol::updateUIDForBall(Ball* ball) {
    if (!ball)
        return;
    const int uid = ball->GetUID();
    auto at = uidEntry(uidMap_, uid);
    // A known uid is pointed at the new bubble in place; an unknown one is inserted at the
    // position found, which keeps the order that uidEntry's binary search needs.
    if (at != uidMap_.end() && at->first == uid)
        at->second = ball;
    else
        uidMap_.insert(at, {uid, ball});
}

Ball* BoardProtocol::getBallFromUID(int uid) const {
    auto found = uidEntry(uidMap_, uid);
    return found == uidMap_.end() || found->first != uid ? nullptr : found->second;
}

const std::vector<SFollower>& BoardProtocol::GetFollowers(int uid) const {
    // Static so that the reference returned for a uid without followers stays valid after the
    // call.
    static const std::vector<SFollower> none;
    auto found = followers_.find(uid);
    return found == followers_.end() ? none : found->second;
}

void BoardProtocol::addFollower(Ball* ball, eng::Node* node, bool removeOnExplode, bool removeOnFall) {
    if (!ball || !node)
        return;
    // Only the record is made here; the sprite's tracker list is not touched. The same node added
    // twice gives two records.
    followers_[ball->GetUID()].push_back({node, ball, removeOnExplode, removeOnFall});
}

void BoardProtocol::movedRezedos(Ball* ball) {
    if (!ball)
        return;
    // Works only if the new bubble already carries the uid of the one it replaces, since the
    // followers are looked up by it.
    auto found = followers_.find(ball->GetUID());
    if (found == followers_.end())
        return;
    for (SFollower& follower : found->second) {
        // The old bubble and its sprite must still be alive here. Its tracker entry goes before
        // the new one is made, so the node never follows two sprites through this record.
        if (follower.ball)
            follower.ball->GetSprite()->DeleteTrackerNode(follower.follower);
        ball->GetSprite()->AddTrackerNode(follower.follower);
        follower.ball = ball;
    }
}

void BoardProtocol::dropFollowers(Ball* ball, bool removeFromParent(const SFollower&)) {
    auto found = followers_.find(ball->GetUID());
    if (found == followers_.end())
        return;
    for (const SFollower& follower : found->second) {
        if (follower.ball)
            follower.ball->GetSprite()->DeleteTrackerNode(follower.follower);
        // This comes last for each node: followers are not owned, so nothing here touches the node
        // once it has left its parent.
        if (removeFromParent(follower) && follower.follower->getParent())
            follower.follower->removeFromParent();
    }
    followers_.erase(found);
}

void BoardProtocol::explodeRezedo(Ball* ball) {
    // The lambda must capture nothing, or it would not convert to the plain function pointer that
    // forgetRemovedBall takes.
    forgetRemovedBall(ball, [](const SFollower& follower) { return follower.removeOnExplode; });
}

void BoardProtocol::fallRezedo(Ball* ball) {
    forgetRemovedBall(ball, [](const SFollower& follower) { return follower.removeOnFall; });
}

void BoardProtocol::forgetRemovedBall(Ball* ball, bool (*dropsFollower)(const SFollower&)) {
    if (!ball)
        return;
    // The board may have neither manager, hence the null tests. Both are told while the uid and
    // the followers are still registered.
    if (TurnRezedoManager* turns = GetTurnRezedoManager())
        turns->RemoveCounterLabel(ball);
    if (DollsRezedoManager* dolls = GetDollsRezedoManager())
        dolls->BallRemoved(ball);
    auto uid = uidEntry(uidMap_, ball->GetUID());
    if (uid != uidMap_.end() && uid->first == ball->GetUID())
        uidMap_.erase(uid);
    dropFollowers(ball, dropsFollower);
}

void BoardProtocol::stopFollower(int uid, eng::Node* node) {
    auto found = followers_.find(uid);
    if (found == followers_.end())
        return;
    std::vector<SFollower>& list = found->second;
    for (auto it = list.begin(); it != list.end();) {
        if (it->follower == node) {
            if (it->ball)
                it->ball->GetSprite()->DeleteTrackerNode(node);
            // erase returns the next element, so the scan goes on and drops repeated records of
            // the node too. The node stays on its parent, and a list left empty reads the same as
            // none in GetFollowers.
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace puzzle
