// The rules of a landed shot: the match flood, the pop sequence with its points, sounds and
// animations, ice, water and bombs, the fall of unattached balls, avatars and gifts, spreading
// water, the line pop and the game-over shake.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "board/HexGrid.h"
#include "board/ShatteredSprite.h"
#include "board/TrackableSprite.h"
#include "classic/Ball.h"
#include "classic/BallRopeManager.h"
#include "classic/BaseRezedosMode.h"
#include "classic/BaseRezedosModeProtocol.h"
#include "classic/SharedConstants.h"
#include "classic/SharedFiles.h"
#include "classic/SharedMembers.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"

namespace classic {
namespace {

// Tags the shake action, so that a second GameIsOver call can see that a sprite is already shaking
// and not start another shake on top.
constexpr int kShakeTag = 200;

float explodeSpeed() {
    return SharedConstants::getInstance()->GetBallExplodeSpeed();
}

// An action that does nothing and takes no time. It fills a step of the pop sequence where a
// caller has nothing to run.
eng::FiniteTimeAction* nothing() {
    return eng::CallFunc::create([]() {});
}

// The end of a pop's second animation: the ball redraws, unless it had ice when it was hit.
eng::FiniteTimeAction* secondAnimationFinished(Ball* ball) {
    // The ice level is read when the action is made, before RemoveBall lowers it. A ball hit at
    // level 1 therefore gets no redraw here, although its level is 0 by the time the action runs.
    Ball* redraw = ball->GetIceLevel() >= 1 ? nullptr : ball;
    return eng::CallFunc::create([redraw]() {
        if (redraw)
            redraw->updateSprite();
    });
}

// (r, c + 1), (r, c - 1), (r + 1, c), (r - 1, c): right, left, down, up.
constexpr int kSpreadSteps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

}  // namespace

// --- Match ---------------------------------------------------------------------------------------

std::vector<std::pair<int, int>> BaseRezedosMode::GetCloseRezedosIndices(int row, int column, int radius) {
    if (radius != 1)
        return {};
    // Odd rows sit half a cell to the right, so their diagonal neighbours are at column and column
    // + 1, while even rows use column - 1 and column. For (3, 4) the cells above are (2, 4) and
    // (2, 5); for (2, 4) they are (1, 3) and (1, 4).
    if (row % 2 != 0)
        return {{row, column - 1},     {row, column + 1}, {row - 1, column},
                {row - 1, column + 1}, {row + 1, column}, {row + 1, column + 1}};
    return {{row, column - 1}, {row, column + 1},     {row - 1, column - 1},
            {row - 1, column}, {row + 1, column - 1}, {row + 1, column}};
}

// A breadth-first flood: RemoveCalcPrivate decides whether a cell joins, and only cells it accepts
// queue their neighbours. It ends because a cell other than the start is accepted only when it is
// newly listed, so each ball spreads once. The match list is not cleared here, so calls for
// several starts add up in one list.
bool BaseRezedosMode::RemoveCalc(int row, int column, int colour, bool isStart) {
    floodQueue_.clear();
    floodQueue_.push_back({row, column, isStart, false});
    while (!floodQueue_.empty()) {
        const SRemoveCalc entry = floodQueue_.front();
        floodQueue_.pop_front();
        if (!RemoveCalcPrivate(entry.row, entry.column, colour, entry.isStart, entry.nextToStart))
            continue;
        // The neighbour offsets depend on the row, so they are looked up again for each entry.
        const puzzle::HexGrid::Offset* offsets = puzzle::HexGrid::neighbourOffsets(entry.row);
        for (int k = 0; k < puzzle::HexGrid::kNeighbourCount; ++k)
            floodQueue_.push_back(
                {entry.row + offsets[k].row, entry.column + offsets[k].col, false, entry.isStart});
    }
    return true;
}

// The result says whether the flood goes on from this cell, not whether the ball was added: a
// start ball that is already listed returns true without being listed twice. That keeps the match
// list free of duplicates, which the pop sequence counts on for its index and points.
bool BaseRezedosMode::RemoveCalcPrivate(int row, int column, int colour, bool isStart, bool nextToStart) {
    const SharedMembers* m = SharedMembers::getInstance();
    // The last row, rowsCount - 1, never takes part in a match: with 12 rows the flood covers rows
    // 0 to 10.
    if (row < 0 || row > m->rowsCount - 2 || column < 0 || column >= m->columnsCount)
        return false;
    Ball* ball = host_->GetRezedoAtIndex(row, column);
    if (!ball)
        return false;
    const bool listed = std::find(matchList_.begin(), matchList_.end(), ball) != matchList_.end();
    // A listed ball stops the flood unless it is the start, which must still spread when an
    // earlier call has listed it.
    if (listed && !isStart)
        return false;
    // Slime cannot be matched directly from the landing cell. It can still join when the flood
    // reaches it through another ball of the group, as that entry has nextToStart false.
    if (ball->GetIsSlime() && nextToStart)
        return false;
    if (ball->GetColor() < 1 || ball->GetColor() > 7)
        return false;
    if (ball->GetColor() != colour) {
        // A ball of another colour joins through its second colour, and the start joins whatever
        // its colour. The flood then goes on looking for the shot's colour, not the ball's own.
        // With shot colour 3, a ball of colours 5 and 3 joins and passes on 3.
        const bool joins = ball->GetSecondaryColor() == colour || isStart;
        if (listed || !joins)
            return joins;
    } else if (listed) {
        return true;
    }
    matchList_.push_back(ball);
    return true;
}

// The centre is added without a colour test, because RemoveBall has already set the bomb's colour
// to 0 when it asks for the area. The centre still counts in the blast's points, but RemoveBall
// returns at once for it.
std::vector<Ball*> BaseRezedosMode::InnerRemoveCalc(int row, int column, int radius) {
    std::vector<Ball*> area;
    if (Ball* centre = host_->GetRezedoAtIndex(row, column))
        area.push_back(centre);
    for (const auto& [r, c] : GetCloseRezedosIndices(row, column, radius)) {
        Ball* ball = host_->GetRezedoAtIndex(r, c);
        if (ball && ball->GetColor() >= 1 && ball->GetColor() <= 7)
            area.push_back(ball);
    }
    return area;
}

// --- Pop sequence --------------------------------------------------------------------------------

void BaseRezedosMode::OnExplode1BallRemoved() {
    ++popIndex_;
    RemoveBalls();
}

// Closes the shot once the last pop is done. The fall comes first, because it can add points and
// end the game; only then does the host get the final score. When the game has ended the mode
// stays busy, otherwise the next turn starts.
void BaseRezedosMode::OnExplodeLastBallRemovedEnd(Ball* ball) {
    if (ball)
        ball->updateSprite();
    if (Ball* my = host_->GetMyBall())
        my->GetSprite()->setVisible(true);
    const bool ended = RemoveAdditional();
    host_->ScoreChanged(score_);
    if (ended)
        busy_ = true;
    else
        NewTurn();
}

// Handles one ball, the one at popIndex_, and leaves the rest to the callbacks:
// OnExplode1BallRemoved raises the index and calls back here, and the last ball leads to
// OnExplodeLastBallRemovedEnd. A caller sets popIndex_ to 0 and fills the match list first. With
// an empty list it returns without reaching the closing step.
void BaseRezedosMode::RemoveBalls(bool silent, bool /*flag*/) {
    if (popIndex_ < 0 || popIndex_ >= static_cast<int>(matchList_.size()))
        return;
    Ball* ball = matchList_[static_cast<size_t>(popIndex_)];
    const bool last = popIndex_ + 1 == static_cast<int>(matchList_.size());
    // A ball of the list can already be empty, for instance after a bomb's blast earlier in the
    // sequence. It is passed over with no points or sound, but the chain must still move on or
    // close, or the turn would hang.
    if (ball->GetColor() == 0) {
        if (last)
            OnExplodeLastBallRemovedEnd(nullptr);
        else
            OnExplode1BallRemoved();
        return;
    }
    // A bomb earns nothing here because RemoveCombos scores its whole blast, the bomb's own cell
    // included.
    if (!ball->GetIsBomb()) {
        int points = 0;
        if (SharedMembers::getInstance()->shotScoring) {
            points = PopScore();
            // The first three balls earn the plain score, later ones a growing multiple. With a
            // PopScore of 10, five balls give 10, 10, 10, 20 and 30, so 80 in all. A ball that
            // only loses ice or water earns the same.
            if (popIndex_ > 2)
                points *= popIndex_ - 1;
        }
        score_ = host_->ScoreAdded(points, score_);
    }
    eng::RefPtr<BaseRezedosMode> self(this);
    int result = 0;
    // The next ball starts after this one's first animation, so the pops overlap. The last ball
    // hangs its callback on the second animation instead, so that the fall and the new turn wait
    // until the pop has played out.
    if (!last) {
        result = RemoveBall(ball, GetFirstExplodeAnim(), GetSecondExplodeAnim(),
                            eng::CallFunc::create([self]() { self->OnExplode1BallRemoved(); }),
                            secondAnimationFinished(ball), true);
    } else {
        result = RemoveBall(ball, GetFirstExplodeAnim(), GetSecondExplodeAnim(), nothing(),
                            eng::CallFunc::create([self, ball]() {
                                // The ice level is read when the callback runs, after the hit has
                                // lowered it: a ball whose last ice broke is redrawn, one that
                                // went from level 2 to 1 is not.
                                self->OnExplodeLastBallRemovedEnd(ball->GetIceLevel() == 0 ? ball : nullptr);
                            }),
                            true);
    }
    if (!silent) {
        const SharedFiles* files = SharedFiles::getInstance();
        playSound(result == 2 || result == 3 ? files->GetPaperSound() : files->GetExplodeSound(popIndex_));
    }
}

// Changes the ball's state at once and only then queues the animations, so later searches see the
// new board while the sprite is still playing. Water or ice takes the hit in place of the ball,
// which keeps its colour. The callbacks run in either case, so a caller's chain goes on whatever
// the result.
int BaseRezedosMode::RemoveBall(Ball* ball, eng::FiniteTimeAction* first, eng::FiniteTimeAction* second,
                                eng::FiniteTimeAction* afterFirst, eng::FiniteTimeAction* afterSecond,
                                bool loudBlast) {
    // An empty ball runs none of the given actions, callbacks included. This also ends chains of
    // bombs, as each one has colour 0 before its own blast is worked out.
    if (ball->GetColor() == 0)
        return 0;
    const float e = explodeSpeed();
    TrackableSprite* sprite = ball->GetSprite();
    int result = 0;
    if (ball->GetIceLevel() >= 1 || ball->GetSpreadingType() == 1) {
        // Water is tested before ice, so a ball with both loses only the water on this hit and
        // keeps its ice level.
        if (ball->GetSpreadingType() == 1) {
            ball->SetSpreadingType(0);
            first = eng::Sequence::create({nothing(), eng::DelayTime::create(3.5f * e)});
            result = 1;
        } else {
            // Each hit takes one level: from 2 to 1 the ice cracks and the result is 2; from 1 to
            // 0 it breaks and the result is 3. The ball itself pops only on a further hit.
            const int level = ball->GetIceLevel();
            ball->SetIceLevel(level - 1);
            if (level == 2) {
                first = eng::Sequence::create({nothing(), eng::DelayTime::create(3.5f * e)});
                result = 2;
            } else {
                for (int i = 0; i < 2; ++i) {
                    ShatteredSprite* pieces =
                        ShatteredSprite::shatterWithSprite(ball->GetIceCrack(i), 2, 2, 2.0f, 0.05f, false);
                    if (!pieces || !sprite->getParent())
                        continue;
                    // The pieces go to the sprite's parent, not to the sprite, so they do not
                    // follow its later moves. They remove themselves after 0.3 + 0.1 s.
                    pieces->setScale(sprite->getScale() * 1.3f);
                    pieces->setPosition(sprite->getPosition());
                    sprite->getParent()->addChild(pieces);
                    pieces->runAction(
                        eng::Sequence::create({eng::DelayTime::create(0.3f), eng::FadeOut::create(0.1f),
                                               eng::RemoveSelf::create()}));
                }
                first = eng::DelayTime::create(3.5f * e);
                result = 3;
            }
        }
        second = eng::DelayTime::create(3.5f * e);
    } else {
        // The host and the ropes are told while the ball still has its colour, and the stone test
        // needs it too, so all three come before the colour is cleared.
        host_->explodeRezedo(ball);
        if (BallRopeManager* ropes = host_->GetRopeManager())
            ropes->BallRemoved(ball);
        if (ball->GetColor() == CLASSIC_STONE)
            --SharedMembers::getInstance()->stoneCount;
        ball->SetColor(0);
        ball->SetSecondaryColor(0);
        ball->SetIsSlime(false);
        ball->SetSpreadingType(0);
        ball->updateSprite();
        if (ball->GetIsBomb()) {
            ball->SetIsBomb(false);
            // The blast runs inside this call, and bombs within it go off the same way.
            // RemoveCombos passes loudBlast as false for its balls, so a chain of bombs plays one
            // blast sound, not one for each bomb.
            RemoveCombos(InnerRemoveCalc(ball->row, ball->column, 1), !loudBlast);
            eng::Node* node = sprite;
            first = eng::Sequence::create(
                {eng::CallFunc::create([node]() {
                     eng::SpriteFrame* frame =
                         eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("ribbon.png");
                     if (!frame)
                         return;
                     eng::Sprite* ribbon = eng::Sprite::createWithSpriteFrame(frame);
                     const eng::Size& size = node->getContentSize();
                     ribbon->setPosition(eng::Vec2(size.width / 2.f, size.height / 2.f));
                     node->addChild(ribbon);
                     // The value is negative, so the ribbon drifts down by a third of its height
                     // while it fades.
                     const float rise = -ribbon->getBoundingBox().size.height / 3.f;
                     ribbon->runAction(eng::Sequence::create(
                         {eng::Spawn::create(
                              {eng::MoveBy::create(1.5f, eng::Vec2(0.f, rise)), eng::FadeOut::create(1.5f)}),
                          eng::RemoveSelf::create()}));
                 }),
                 GetBurningExplodeAnimation()});
            second = eng::DelayTime::create(3.5f * e);
        }
    }
    std::vector<eng::FiniteTimeAction*> steps;
    // The order is fixed: afterFirst runs between the two animations, which is what lets the next
    // pop begin early. Null actions are left out.
    for (eng::FiniteTimeAction* action : {first, afterFirst, second, afterSecond}) {
        if (action)
            steps.push_back(action);
    }
    if (!steps.empty())
        sprite->runAction(eng::Sequence::create(steps));
    recoilNeighbours(ball, sprite->getPosition());
    return result;
}

int BaseRezedosMode::RemoveCombos(const std::vector<Ball*>& balls, bool silent) {
    if (balls.empty())
        return 0;
    if (!silent)
        playSound(SharedFiles::getInstance()->GetBombExplodeSound());
    // The score for each ball grows with the bomb's place in the pop sequence. With a PopScore of
    // 10, a bomb at index 2 with 7 balls in its area gives (10 + 20) x 7 = 210.
    const int points = (PopScore() + PopScore() * popIndex_) * static_cast<int>(balls.size());
    score_ = host_->ScoreAdded(points, score_);
    for (Ball* ball : balls) {
        RemoveBall(ball, GetBurningExplodeAnimation(), eng::DelayTime::create(3.5f * explodeSpeed()),
                   nothing(), secondAnimationFinished(ball), false);
    }
    return points;
}

eng::FiniteTimeAction* BaseRezedosMode::GetFirstExplodeAnim() {
    return GetBurningExplodeAnimation();
}

eng::FiniteTimeAction* BaseRezedosMode::GetSecondExplodeAnim() {
    return eng::DelayTime::create(explodeSpeed());
}

eng::FiniteTimeAction* BaseRezedosMode::GetBurningExplodeAnimation() {
    BaseRezedosModeProtocol* host = host_;
    auto burst = eng::CallFuncN::create([host](eng::Node* target) {
        eng::Node* explosions = host->GetExplosionsNode();
        eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
        eng::SpriteFrame* firstFrame = cache->getSpriteFrameByName("transparent1.png");
        if (!explosions || !firstFrame || !target)
            return;
        std::vector<eng::SpriteFrame*> frames;
        for (int i = 1; i <= 6; ++i) {
            if (eng::SpriteFrame* frame =
                    cache->getSpriteFrameByName("transparent" + std::to_string(i) + ".png"))
                frames.push_back(frame);
        }
        eng::Sprite* flash = eng::Sprite::createWithSpriteFrame(firstFrame);
        flash->setPosition(target->getPosition());
        flash->setScale(target->getScaleX(), target->getScaleY());
        explosions->addChild(flash);
        flash->runAction(eng::Sequence::create(
            {eng::Animate::create(eng::Animation::create(frames, 0.03f)), eng::RemoveSelf::create()}));
    });
    return eng::Sequence::create({burst, eng::DelayTime::create(explodeSpeed())});
}

// --- Fall ----------------------------------------------------------------------------------------

bool BaseRezedosMode::RemoveAdditionalCalc(int row, int column) {
    Ball* ball = host_->GetRezedoAtIndex(row, column);
    if (!ball || ball->GetColor() == 0 || ball->attached)
        return false;
    ball->attached = true;
    const puzzle::HexGrid::Offset* offsets = puzzle::HexGrid::neighbourOffsets(row);
    for (int k = 0; k < puzzle::HexGrid::kNeighbourCount; ++k)
        RemoveAdditionalCalc(row + offsets[k].row, column + offsets[k].col);
    return true;
}

// Clears all marks, marks what hangs from row 0, then drops the rest. Each falling ball is played
// by a spare from the host, so its cell is empty at once and the end test below sees the board as
// it will be after the fall.
bool BaseRezedosMode::RemoveAdditional() {
    BoardProtocol::Grid& grid = host_->GetRezedos();
    for (auto& cells : grid) {
        for (Ball* ball : cells) {
            if (ball)
                ball->attached = false;
        }
    }
    const int columns = SharedMembers::getInstance()->columnsCount;
    for (int c = 0; c < columns; ++c) RemoveAdditionalCalc(0, c);

    falling_.clear();
    for (auto& cells : grid) {
        for (Ball* ball : cells) {
            if (!ball || ball->GetColor() == 0 || ball->attached)
                continue;
            if (ball->GetColor() == CLASSIC_STONE)
                --SharedMembers::getInstance()->stoneCount;
            falling_.push_back(ball);
        }
    }
    const int n = static_cast<int>(falling_.size());
    if (n > 2)
        host_->DrawCombo(n);
    if (n > 0) {
        spares_.clear();
        host_->AllocBallsToFall(n, spares_);
        BallRopeManager* ropes = host_->GetRopeManager();
        BaseRezedosModeProtocol* host = host_;
        for (int i = 0; i < n && i < static_cast<int>(spares_.size()); ++i) {
            if (SharedMembers::getInstance()->shotScoring)
                score_ = host_->ScoreAdded(FallScore(), score_);
            Ball* spare = spares_[static_cast<size_t>(i)];
            // A tied ball that falls lets go of its rope's anchor.
            if (ropes)
                ropes->BallShouldFall(falling_[static_cast<size_t>(i)]);
            AnimateFallingBall(falling_[static_cast<size_t>(i)], spare, [host, spare]() {
                host->fallRezedo(spare);
                host->ReleaseBallToFall(spare);
            });
            host_->movedRezedos(spare);
        }
    }
    // One end test per drop.
    CheckWin(true);
    return gameEnded_;
}

eng::FiniteTimeAction* BaseRezedosMode::fallMove(Ball* ball) {
    const TrackableSprite* sprite = ball->GetSprite();
    const double r = std::rand() / 2147483648.0;
    const double r2 = std::rand() / 2147483648.0;
    // Turns a value in 0 to 1 into a factor from 0.7 up to 1.4, so balls at one height do not land
    // together: 0.2 becomes 0.9, while 0.8 stays as it is. The second random value shifts the
    // target by at most 1 to either side.
    const double e = r < 0.7 ? r + 0.7 : r;
    const eng::Vec2 at = sprite->getPosition();
    const float seconds =
        static_cast<float>(std::abs(at.y * 1.5) * SharedConstants::getInstance()->GetBallPathSpeed() * 2 * e);
    return eng::MoveTo::create(
        seconds, eng::Vec2(static_cast<float>(at.x + 2 * r2 - 1), -SharedMembers::getInstance()->ballSize));
}

void BaseRezedosMode::FallingBallAnim(Ball* ball) {
    ball->GetSprite()->runAction(fallMove(ball));
}

void BaseRezedosMode::AnimateFallingBall(Ball* from, Ball* spare, const std::function<void()>& done) {
    // The look and position are taken from the cell's ball first, because the end of this method
    // empties it.
    spare->copyVisualFrom(from, true);
    TrackableSprite* sprite = spare->GetSprite();
    sprite->setPosition(from->GetSprite()->getPosition());
    sprite->setVisible(true);
    sprite->SetUsePhysics(false);
    const int colour = spare->GetColor();
    const bool avatar = colour == CLASSIC_TRANSPARENT || colour == CLASSIC_GIFT;
    if (avatar)
        HandleAvatarFalling(spare);
    // The spare goes back to the host only after the move and a further wait, 60 s for an avatar
    // or gift and 10 s for other balls, so it must not be reused before then.
    sprite->runAction(eng::Sequence::create(
        {fallMove(spare), eng::DelayTime::create(avatar ? 60.f : 10.f), eng::CallFunc::create(done)}));
    // The cell the ball fell from is empty and keeps none of its special state.
    from->setNone(true);
    from->SetIceLevel(0);
    from->SetSpreadingType(0);
    from->SetIsSlime(false);
    from->SetIsBomb(false);
    from->SetShield(0);
    from->SetIsSnow(false);
}

void BaseRezedosMode::HandleAvatarFalling(Ball* ball) {
    if (ball->GetColor() == CLASSIC_GIFT)
        host_->FoundGift();
    if (ball->GetColor() != CLASSIC_TRANSPARENT && ball->GetColor() != CLASSIC_GIFT)
        return;
    // The ball's own picture goes; its children (the avatar among them) stay.
    ball->GetSprite()->setOpacity(0);
    eng::Sprite* avatar = ball->GetAvatarFallingSprite();
    if (ball->GetAvatarFrameName() != "empty") {
        const std::string name = ball->GetAvatarFrameName() + "_falling.png";
        if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
            avatar->setSpriteFrame(frame);
        avatar->setVisible(true);
    }
    const float base = static_cast<float>(ball->GetBaseScale());
    avatar->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.05f, base * 0.5f), eng::ScaleTo::create(0.3f, base)}));
    // The rocking between 8 and -8 degrees has no end, so it runs beside the scaling; in one
    // sequence, no step after it would be reached.
    avatar->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::EaseSineIn::create(eng::RotateTo::create(1.f, 8.f)),
                               eng::EaseSineIn::create(eng::RotateTo::create(1.f, -8.f))})));
}

// --- Water ---------------------------------------------------------------------------------------

bool BaseRezedosMode::CanSpread(int type, int row, int column) {
    const Ball* ball = host_->GetRezedoAtIndex(row, column);
    if (!ball || row >= SharedMembers::getInstance()->rowsCount - 1)
        return false;
    const int own = ball->GetSpreadingType();
    // Water enters only dry cells or cells of its own type, and only colours 1 to 6, whereas
    // matches also take colour 7.
    return (own == 0 || own == type) && ball->GetColor() >= 1 && ball->GetColor() <= 6;
}

// Gives touching water of one type a shared area id, the UID of the first seed that reaches it. If
// seeds 11 and 12 touch, both map to 11 and seed 12 is then skipped. SpreadSeeds needs this to
// grow an area once, not once for each seed.
void BaseRezedosMode::AfterRezedosLoaded() {
    for (Ball* seed : host_->GetSpreadingRezedos()) {
        if (waterAreas_.count(seed->GetUID()))
            continue;
        const int type = seed->GetSpreadingType();
        std::vector<Ball*> stack{seed};
        std::set<Ball*> visited;
        while (!stack.empty()) {
            Ball* ball = stack.back();
            stack.pop_back();
            // CanSpread lets dry balls onto the stack as well; they are dropped here and get no
            // area.
            if (!visited.insert(ball).second || ball->GetSpreadingType() == 0)
                continue;
            waterAreas_[ball->GetUID()] = seed->GetUID();
            for (const auto& [dr, dc] :
                 {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
                if (CanSpread(type, ball->row + dr, ball->column + dc))
                    stack.push_back(host_->GetRezedoAtIndex(ball->row + dr, ball->column + dc));
            }
        }
    }
}

// Grows each area by at most one ball per call. The search walks through the wet balls and wets
// the first dry one it takes from the stacks. The seeds are copied beforehand, so a ball wetted
// now is not itself a seed until the next call.
void BaseRezedosMode::SpreadSeeds() {
    std::set<int> spread;
    const std::vector<Ball*> seeds = host_->GetSpreadingRezedos();
    for (Ball* seed : seeds) {
        auto found = waterAreas_.find(seed->GetUID());
        const int area = found == waterAreas_.end() ? 0 : found->second;
        if (spread.count(area))
            continue;
        const int type = seed->GetSpreadingType();
        std::vector<Ball*> stacks[4];
        stacks[0].push_back(seed);
        std::set<Ball*> visited;
        bool grown = false;
        while (!grown) {
            int which = 0;
            while (which < 4 && stacks[which].empty()) ++which;
            if (which == 4)
                break;
            Ball* ball = stacks[which].back();
            stacks[which].pop_back();
            if (!visited.insert(ball).second)
                continue;
            if (ball->GetSpreadingType() == 0) {
                waterAreas_[ball->GetUID()] = area;
                ball->SetSpreadingType(type);
                spread.insert(area);
                grown = true;
                continue;
            }
            for (int d = 0; d < 4; ++d) {
                const int r = ball->row + kSpreadSteps[d][0];
                const int c = ball->column + kSpreadSteps[d][1];
                if (CanSpread(type, r, c))
                    stacks[d].push_back(host_->GetRezedoAtIndex(r, c));
            }
        }
    }
}

// --- Line pop and the game-over shake ------------------------------------------------------------

void BaseRezedosMode::popLines(int n) {
    // Counts from the bottom: with 12 rows, n = 0 is row 11 and n = 1 is row 10.
    const int row = SharedMembers::getInstance()->rowsCount - 1 - n;
    const int columns = SharedMembers::getInstance()->columnsCount;
    for (int c = 0; c < columns; ++c) {
        Ball* ball = host_->GetRezedoAtIndex(row, c);
        if (ball && ball->GetColor() >= 1 && ball->GetColor() <= 7)
            matchList_.push_back(ball);
    }
    popIndex_ = 0;
    // With shotScoring off, neither the pops in RemoveBalls nor the balls that fall afterwards
    // earn their usual points.
    SharedMembers::getInstance()->shotScoring = false;
    RemoveBalls();
}

void BaseRezedosMode::GameIsOver() {
    busy_ = true;
    gameEnded_ = false;
    const float quarter = SharedMembers::getInstance()->ballSize / 4.f;
    BoardProtocol::Grid& grid = host_->GetRezedos();
    eng::RefPtr<BaseRezedosMode> self(this);
    for (size_t r = 0; r < grid.size(); ++r) {
        for (size_t c = 0; c < grid[r].size(); ++c) {
            Ball* ball = grid[r][c];
            if (!ball)
                continue;
            TrackableSprite* sprite = ball->GetSprite();
            if (sprite->getActionByTag(kShakeTag))
                break;
            const eng::Vec2 at = sprite->getPosition();
            std::vector<eng::FiniteTimeAction*> steps;
            // Eight swings of 2 x 0.04 s make 0.64 s. The targets are fixed points around the
            // starting place, so the sprite does not drift.
            for (int i = 0; i < 8; ++i) {
                steps.push_back(eng::MoveTo::create(0.04f, eng::Vec2(at.x - quarter, at.y)));
                steps.push_back(eng::MoveTo::create(0.04f, eng::Vec2(at.x + quarter, at.y)));
            }
            if (ball->GetColor() != 0)
                steps.push_back(eng::CallFunc::create([self, ball]() { self->FallingBallAnim(ball); }));
            // Only the first cell carries the notice, so the host is told once. It has a step of
            // its own even when that ball is empty. The wait starts as the balls begin to fall, so
            // the call comes about 0.64 + 1.8 = 2.44 s after the start.
            if (r == 0 && c == 0) {
                BaseRezedosModeProtocol* host = host_;
                steps.push_back(eng::DelayTime::create(1.8f));
                steps.push_back(eng::CallFunc::create([host]() { host->OnGameOverAnimEnd(); }));
            }
            eng::Action* shake = sprite->runAction(eng::Sequence::create(steps));
            shake->setTag(kShakeTag);
            host_->explodeRezedo(ball);
        }
    }
}

}  // namespace classic
