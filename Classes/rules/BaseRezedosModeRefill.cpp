/*
 * Refills the cannon by shifting looks one place along a queue of fixed bubbles instead of moving
 * the bubbles themselves. SetCurrentBall copies the next bubble into the cannon's one and starts a
 * slide whose last step calls OnCurrentBallEnds, which settles the positions and clears the touch
 * state. SetNextBall then colours the place left at the end of the queue, so it must run after
 * SetCurrentBall has copied from there. In ease mode it draws among the colours getBestColors
 * finds on the board. The magic-shot variants hand over without a slide.
 */
#include "rules/BaseRezedosMode.h"

#include <cstdlib>
#include <set>

#include "board/Ball.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "boosts/BucketManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Ease.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "rules/BaseRezedosModeProtocol.h"
#include "rules/EaseMechanism.h"

namespace puzzle {
namespace {

// The tag of the board node's move (the board scroll).
constexpr int kBoardMoveTag = 11112;

}  // namespace

// --- Cannon refill -----------------------------------------------------------------------------------

void BaseRezedosMode::SetCurrentBall(bool force) {
    Ball* next = protocol_->GetNextBall();
    Ball* my = protocol_->GetMyBall();
    if (!next || !my)
        return;
    const bool superSwap = protocol_->GetSuperSwapIsActive();
    Ball* after = superSwap ? protocol_->GetAfterNextBall() : nullptr;
    // Replaces a colour that no longer occurs on the board, so the player is not handed a bubble
    // with nothing to match. A bucket bomb is left alone unless force is set. This has to happen
    // before the copies below, which pass the colour on.
    auto recolourIfGone = [&](Ball* ball) {
        if (!ball || (ball->GetColor() == COLOR_BUCKET_BOMB && !force))
            return;
        if (protocol_->GetTotalRezedos(ball->GetColor()) == 0) {
            ball->SetColor(protocol_->GetNewColor());
            ball->updateSprite();
        }
    };
    recolourIfGone(next);
    recolourIfGone(after);
    // My bubble must take the next one's look before the next one takes the after-next one's; the
    // other way round the after-next look would end up in both places.
    my->copyVisualFrom(next, true, false);

    const float t = refillMoveTime();
    if (after) {
        next->copyVisualFrom(after, true, false);
        next->restoreOriginalScale();
        after->restoreOriginalScale();
        TrackableSprite* nextSprite = next->GetSprite();
        const eng::Vec2 home = protocol_->GetNextBallOrigPos();
        nextSprite->setPosition(after->GetSprite()->getPosition());
        nextSprite->runAction(
            eng::Sequence::create({eng::DelayTime::create(0.11f), eng::MoveTo::create(t, home)}));
    }
    protocol_->movedRezedos(my);
    TrackableSprite* mySprite = my->GetSprite();
    mySprite->setPosition(protocol_->GetNextBallOrigPos());
    eng::RefPtr<BaseRezedosMode> self(this);
    // If t is 0.1, the slide starts at 0.112 s, arrives at 0.212 s and OnCurrentBallEnds runs at
    // 0.312 s. The captured reference keeps the mode alive until then.
    mySprite->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.112f), eng::MoveTo::create(t, protocol_->GetMyBallOrigPos()),
         eng::DelayTime::create(t), eng::CallFunc::create([self]() { self->OnCurrentBallEnds(); })}));
}

void BaseRezedosMode::SetCurrentBallMagicShoot() {
    Ball* next = protocol_->GetNextBall();
    Ball* my = protocol_->GetMyBall();
    if (!next || !my)
        return;
    // The flag is up only for the copy and movedRezedos. A return added between the two
    // assignments would leave it raised, and SetNextBall would then stop redrawing the next
    // bubble.
    SharedMembers* m = SharedMembers::getInstance();
    m->magicShotActive = true;
    my->copyVisualFrom(next, true, false);
    protocol_->movedRezedos(my);
    m->magicShotActive = false;
}

void BaseRezedosMode::SetNextBall() {
    BucketManager* bucket = BucketManager::getInstance();
    if (bucket->GetV2Enabled() && bucket->GetCollected() != 0)
        return;
    Ball* next = protocol_->GetNextBall();
    if (!next)
        return;
    int colour = protocol_->GetNewColor();
    EaseMechanism* ease = EaseMechanism::getInstance();
    if (ease->isEaseMode() && ease->isEaseMechanismBestColor()) {
        const std::vector<int> best = getBestColors();
        if (!best.empty())
            colour = best[static_cast<size_t>(std::rand()) % best.size()];
    }
    // The new colour goes to the far end of the queue: the after-next bubble with the super swap,
    // otherwise the next one. A fresh UID marks it as a different bubble from the one that held
    // the place before.
    Ball* after = protocol_->GetSuperSwapIsActive() ? protocol_->GetAfterNextBall() : nullptr;
    Ball* target = after ? after : next;
    target->SetColor(colour);
    target->SetSecondaryColor(COLOR_NONE);
    target->SetUID(Ball::m_gnCounter++);
    if (target == next && SharedMembers::getInstance()->magicShotActive)
        return;
    target->updateSprite();
    const float popIn = 0.25f / sizeFactor();
    target->GetSprite()->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.05f),
         eng::CallFunc::create([target, popIn]() { target->runScaleAnimation(0.05f, popIn); })}));
}

void BaseRezedosMode::SetNextBallMagicShoots() {
    Ball* next = protocol_->GetNextBall();
    if (!next)
        return;
    next->SetColor(protocol_->GetNewColorFromLvl(level_));
    next->SetSecondaryColor(COLOR_NONE);
    next->SetUID(Ball::m_gnCounter++);
    next->updateSprite();
    next->GetSprite()->runAction(eng::DelayTime::create(0.112f));
}

void BaseRezedosMode::OnCurrentBallEnds() {
    Ball* my = protocol_->GetMyBall();
    if (my) {
        const eng::Vec2 home = protocol_->GetMyBallOrigPos();
        my->GetSprite()->setPosition(home);
        if (Ball* boost = protocol_->GetBoostBall())
            boost->GetSprite()->setPosition(home);
        my->GetSprite()->setVisible(true);
        // Once the level has ended (the drop ended it, or the goal was met) no shot is accepted.
        if (!turnOpen_ && !gameEnded_)
            SetIfTouched(false);
        eng::Node* board = protocol_->GetRezedosNode();
        if (board && board->getActionByTag(kBoardMoveTag))
            BoostManager::getInstance()->UnblockBoostButton();
    }
    protocol_->SetCurrentBallCalled();
}

// Collects colours that have a same-coloured neighbour, going up row by row from the one before
// CheckIfLowInitRows().first. It stops at the first row that yields a colour, at a row without
// bubbles, or after row 1: starting at row 5 with no pairs, it reads rows 5, 4, 3, 2 and 1. The
// set drops duplicates, so a colour with many pairs gets no extra weight.
std::vector<int> BaseRezedosMode::getBestColors() {
    const BoardProtocol::Grid& grid = protocol_->GetRezedos();
    std::set<int> best;
    if (grid.empty())
        return {};
    const int largest = grid.lastRow();
    for (int r = CheckIfLowInitRows().first - 1; r >= 0 && r <= largest;) {
        const BoardProtocol::Grid::RowView row = grid.row(r);
        if (row.empty())
            break;
        bool coloured = false;
        for (const auto& [c, ball] : row) {
            if (!ball || ball->GetColor() == COLOR_NONE)
                continue;
            coloured = true;
            const int colour = ball->GetColor();
            if (!isPlayableColor(colour))
                continue;
            for (const auto& [nr, nc] : GetCloseRezedosIndices(r, c, 1)) {
                const Ball* neighbour = grid.at(nr, nc);
                if (neighbour && neighbour->GetColor() == colour)
                    best.insert(colour);
            }
        }
        if (!(coloured && r >= 2 && best.empty()))
            break;
        --r;
    }
    return std::vector<int>(best.begin(), best.end());
}

}  // namespace puzzle
