// The classic menu's aiming aids: the crosshair target, the laser dots and the touches.
#include <cmath>
#include <cstdio>

#include "app/Settings.h"
#include "board/SharedMembers.h"
#include "classic/Ball.h"
#include "classic/MenuLayer.h"
#include "classic/MenuRezedosMode.h"
#include "classic/RezedosAlgorithm.h"
#include "classic/SharedFiles.h"
#include "classic/SharedMembers.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/textures/SpriteFrameCache.h"
#include "popups/BasePopUp.h"

namespace classic {
namespace {

constexpr const char* kDot = "laser_dot.png";
constexpr int kBatchCapacity = 29;
// Bounces the laser path follows at most (the dots end on the second segment).
constexpr int kMaxSegments = 8;

int aimingMethod() {
    return Settings::getInstance()->GetAimingMethod();
}

float length(const eng::Vec2& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

// Builds both aids hidden and sizes them from the ball diameter; SetTargetVisibility later shows
// the one the aiming method asks for. Getters and handlers tolerate a null target or batch, so
// they may run before this.
void MenuLayer::CreateAim() {
    const float d = SharedMembers::getInstance()->ballSize;
    laserBatch_ = eng::SpriteBatchNode::create(kDot, kBatchCapacity);
    laserDots_.clear();
    for (int i = 0; i < kDotCount; ++i) {
        eng::Sprite* dot = eng::Sprite::create(kDot);
        const float w = dot->getContentSize().width;
        // A dot ends up 0.3 of a ball wide: with a ball of 60 and a picture 36 wide, the scale is
        // 18 / 36 = 0.5. A picture without width keeps scale 1 and avoids the division by zero.
        const float scale = w > 0 ? d * 0.3f / w : 1.f;
        dot->setScale(scale);
        dot->setVisible(false);
        // Each dot waits 0.1 s longer than the one before, so the pulse travels along the line:
        // dot 10 starts after 1 s. The endless pulse is started from a callback once the wait is
        // over.
        dot->runAction(eng::Sequence::create({
            eng::DelayTime::create(i * 0.1f),
            eng::CallFunc::create([dot, scale] {
                dot->runAction(eng::RepeatForever::create(eng::Sequence::create({
                    eng::ScaleTo::create(0.3f, 1.2f * scale),
                    eng::ScaleTo::create(0.3f, 0.8f * scale),
                })));
            }),
        }));
        laserBatch_->addChild(dot);
        // The index is the dot's order from the cannon outwards; layDots relies on it.
        laserDots_.push_back(dot);
    }
    laserBatch_->setVisible(false);
    addChild(laserBatch_);

    target_ = eng::Sprite::create(SharedFiles::getInstance()->GetTargetImage());
    const float w = target_->getContentSize().width;
    target_->setScale(w > 0 ? d * 3 / w : 1.f);
    target_->setVisible(false);
    addChild(target_, 200);
    // Room for the origin and the at most kMaxSegments points SetCannonRotations adds, so aiming
    // does not reallocate.
    path_.reserve(kMaxSegments + 2);
}

eng::Node* MenuLayer::GetTarget() {
    return target_;
}

void MenuLayer::getEyesightPicutre(int colour) {
    int n = 0;
    switch (colour) {
        case 1:
            n = 1;
            break;
        case 2:
            n = 5;
            break;
        case 3:
            n = 3;
            break;
        case 4:
            n = 2;
            break;
        case 5:
            n = 6;
            break;
        case 6:
            n = 4;
            break;
        case 9:
            n = 7;
            break;
        default:
            n = 0;
            break;
    }
    // Colours outside the switch, such as 7 and 8, arrive here as 0 and get picture 1.
    if (n < 1 || n > 8)
        n = 1;
    char name[32];
    std::snprintf(name, sizeof name, "eyesight_%d.png", n);
    if (!target_)
        return;
    // Without such a frame the target keeps the picture it had.
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        target_->setSpriteFrame(frame);
}

// Both aids are set on each call, so the one not chosen is hidden even when `visible` is true. A
// method changed in the settings takes effect at the next call.
void MenuLayer::SetTargetVisibility(const bool& visible) {
    const int method = aimingMethod();
    if (laserBatch_)
        laserBatch_->setVisible(method == EAIM_LASER_DOTS && visible);
    if (target_)
        target_->setVisible(method == EAIM_CROSSHAIR && visible);
}

bool MenuLayer::GetTargetVisibility() {
    switch (aimingMethod()) {
        case EAIM_LASER_DOTS:
            return laserBatch_ && laserBatch_->isVisible();
        case EAIM_CROSSHAIR:
            return target_ && target_->isVisible();
        // With no aid to draw, the answer is a constant true, whatever was last passed to
        // SetTargetVisibility.
        case EAIM_NONE:
            return true;
        default:
            return false;
    }
}

// --- Touches ------------------------------------------------------------------------------------

bool MenuLayer::touchesBoard() const {
    return panelHidden_ && !(instructionsPopup_ && instructionsPopup_->isOpen());
}

void MenuLayer::storeTouch(const eng::Vec2& point) {
    SharedMembers* members = SharedMembers::getInstance();
    members->touchX = point.x;
    members->touchY = point.y;
    // The crosshair's aim point lies above the finger: with a ball of 60 and a target 180 high, y
    // grows by 90 + 60 = 150. The shift applies only while the target is visible.
    if (aimingMethod() == EAIM_CROSSHAIR && target_ && target_->isVisible())
        members->touchY += target_->getBoundingBox().size.height / 2 + members->ballSize;
}

void MenuLayer::onTouchesBeganLocal(const eng::Vec2& point, int colour) {
    const eng::Color3B tint = Ball::GetColor(colour);
    for (eng::Sprite* dot : laserDots_) dot->setColor(tint);
    if (aimingMethod() == EAIM_CROSSHAIR)
        getEyesightPicutre(colour);
    if (touchesBoard())
        storeTouch(point);
}

void MenuLayer::onTouchesMovedLocal(const eng::Vec2& point, int /*colour*/) {
    if (touchesBoard())
        storeTouch(point);
}

// A lifted finger does one thing only: it closes the open panel, else closes the instructions,
// else stores the final aim point. A touch that closes something leaves the stored point alone.
void MenuLayer::onTouchesEndedLocal(const eng::Vec2& point) {
    if (!panelHidden_) {
        // A slide still running is stopped first, so it does not compete with the one hideMenu
        // starts.
        panel_->stopAllActions();
        hideMenu(true, false);
    } else if (instructionsPopup_ && instructionsPopup_->isOpen()) {
        instructionsPopup_->CloseWithPresetCallback();
    } else {
        storeTouch(point);
    }
}

// --- The laser guide ------------------------------------------------------------------------------

void MenuLayer::SetCannonRotations(float angle, MenuRezedosMode* mode, BoardProtocol* board,
                                   const eng::Vec2& origin, bool straight) {
    if (aimingMethod() != EAIM_LASER_DOTS || !laserBatch_ || !mode || !board)
        return;
    laserBatch_->setLocalZOrder(straight ? 6 : 0);
    const float limit = puzzle::SharedMembers::getInstance()->gameMode != 0 ? 89.f : 75.f;
    angle_ = angle;
    // Beyond the limit the path nears the horizontal and the walk would not end: nothing is laid.
    if (!std::isfinite(angle) || std::fabs(angle) > limit) {
        // This hides the batch only; the dots keep their last places. angle_ already holds the
        // rejected angle.
        SetTargetVisibility(false);
        return;
    }
    SharedMembers* members = SharedMembers::getInstance();
    // The loop below reads wallHit before its first CalculateMove, so a value left from an earlier
    // walk would mirror the first segment.
    members->wallHit = false;
    members->lastFreeColumn = 0;
    members->lastFreeRow = 0;

    RezedosAlgorithm* algorithm = mode->GetPathAlgorithm();
    path_.clear();
    path_.push_back(origin);
    algorithm->CreateDeltas(angle, origin);
    int segments = 0;
    // Each pass adds one end point, and a wall hit mirrors the horizontal step for the next pass.
    // One bounce gives three points: origin, wall, end. The cap ends a path that keeps hitting
    // walls.
    do {
        if (members->wallHit)
            members->flightDx = -members->flightDx;
        path_.push_back(algorithm->CalculateMove(board));
    } while (members->wallHit && ++segments < kMaxSegments);
    layDots(mode, straight);
}

void MenuLayer::layDots(MenuRezedosMode* mode, bool straight) {
    const SharedMembers* members = SharedMembers::getInstance();
    const float d = members->ballSize;
    const float s = d * 0.6f;
    size_t j = 0;
    if (path_.size() >= 2) {
        // At most two segments carry dots, however many bounces the path has.
        size_t lastSegment = 2;
        if (path_.size() == 2) {
            lastSegment = 1;
            const eng::Vec2 along = path_[1] - path_[0];
            const float len = length(along);
            // A path without a bounce is lengthened by one dot spacing, so the dots can reach
            // slightly past its end.
            if (len > 0)
                path_[1] = path_[1] + along * (s / len);
        }
        // While the mode is busy or the game has ended, dots are still placed but stay hidden.
        // Showing the batch itself is left to SetTargetVisibility.
        const bool shown = !mode->IsBusy() && !mode->IsGameEnded();
        eng::Vec2 cur = path_[0];
        float step = s;
        bool done = false;
        for (size_t k = 1; k <= lastSegment && !done; ++k) {
            const eng::Vec2 end = path_[k];
            const eng::Vec2 delta = end - path_[k - 1];
            const float len = length(delta);
            // Skips a segment of no length, which has no direction; written this way it also
            // rejects NaN.
            if (!(len > 0))
                continue;
            const eng::Vec2 dir = delta * (1.f / len);
            int stayed = 0;
            while (j < laserDots_.size()) {
                eng::Sprite* dot = laserDots_[j];
                const eng::Vec2 at = cur + dir * step;
                dot->setPosition(at);
                dot->setVisible(shown);
                bool segmentEnds = false;
                if (straight) {
                    // A straight shot ignores the segment's end and runs on until a dot is more
                    // than a ball above the top.
                    segmentEnds = at.y > members->top + d;
                } else if (dir.x >= 0 ? at.x > end.x : at.x < end.x) {
                    // The overshoot is carried round the corner to keep the spacing even. With a
                    // spacing of 30 and the wall 10 ahead, the dot passes it by 20, so the next
                    // one is laid 20 along the new segment.
                    step = length(at - end);
                    cur = end;
                    segmentEnds = true;
                } else {
                    segmentEnds = dir.y > 0 && at.y > end.y;
                }
                // j has not advanced, so the dot that overshot is laid again on the next segment
                // or hidden at the end.
                if (segmentEnds)
                    break;
                cur = at;
                ++j;
                step = s;
                // The second segment gets two dots, just enough to show the direction after the
                // bounce.
                if (k == 2 && ++stayed == 2) {
                    done = true;
                    break;
                }
            }
        }
    }
    // Hides the unused dots, including those left visible by a longer path.
    for (; j < laserDots_.size(); ++j) laserDots_[j]->setVisible(false);
}

}  // namespace classic
