// The level scene's answers to the rules' hooks and its smaller visuals: the shot's bookkeeping,
// the flying star, the two-colours message, the bucket bomb's outline and the aiming-method buttons.

#include <algorithm>

#include "app/BaseMediaPlayer.h"
#include "app/LogManager.h"
#include "app/Settings.h"
#include "board/Ball.h"
#include "board/LevelInitializer.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "level/ArcadeLevelLayer.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/UndoManager.h"

namespace puzzle {

namespace {

// Counted in cells around the landing cell. The aim picture spans 2 * 3 + 1 = 7 ball diameters, so
// this one number sets both the picture's size and the reach of the outlines.
constexpr int kBucketAimRadius = 3;
constexpr int kHearts = 3;
constexpr float kPopSeconds = 1.f;

SharedMembers* members() {
    return SharedMembers::getInstance();
}

void playSound(const char* file) {
    if (members()->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(file, false);
}

// The result is used as a divisor for scales, so a picture with no width counts as 1 wide instead
// of causing a division by zero.
float widthOf(const eng::Node* node) {
    return std::max(1.f, node->getContentSize().width);
}

// The message pop: a grow by 1.2 over 0.2 s, then by 1.05 over 0.8 s.
eng::FiniteTimeAction* popSequence() {
    // ScaleBy multiplies the scale the node has when the step begins, so a node at 0.5 goes to 0.6
    // and ends at 0.63 after one second. Each call builds new actions, as the text, the hearts and
    // their parent each run their own copy.
    return eng::Sequence::create({eng::ScaleBy::create(0.2f, 1.2f), eng::ScaleBy::create(0.8f, 1.05f)});
}

}  // namespace

// --- The shot --------------------------------------------------------------------------------------

void ArcadeLevelLayer::BallFired() {
    // The board is saved for undo before the base class counts the shot.
    UndoManager::getInstance()->SaveRezedosMapCopy(world_.get(), mode_);
    BoostManager::getInstance()->BlockBoostButton();
    LevelLayer::BallFired();
}

// --- Stars and messages ------------------------------------------------------------------------------

void ArcadeLevelLayer::runFlyingStar(int star) {
    playSound(SharedFiles::getInstance()->GetStarMidSound(star));
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const float d = static_cast<float>(members()->ballSize);
    eng::Node* overlay = starOverlays_[static_cast<size_t>(star - 1)];
    // The star flies to the parent of its overlay, or to the top centre of the window when there
    // is no such parent. Stars count from 1 and overlays from 0, so star must be at least 1 and at
    // most the number of overlays.
    const eng::Vec2 marker = overlay && overlay->getParent() ? overlay->getParent()->getPosition()
                                                             : eng::Vec2(window.width / 2.f, window.height);
    // Shared by the normal ending and the missing picture case. It does nothing once the scene is
    // closed, so the overlays are not touched then.
    auto showOverlays = [this, star] {
        if (members()->levelSceneClosed)
            return;
        // Lights every overlay up to this star, not just the last one: star 3 shows overlays 0, 1
        // and 2.
        for (int i = 0; i < star; ++i)
            if (eng::Node* full = starOverlays_[static_cast<size_t>(i)])
                full->setVisible(true);
    };
    eng::Sprite* flying = eng::Sprite::create("star_full.png");
    if (!flying) {
        showOverlays();
        return;
    }
    const float width = widthOf(flying);
    flying->setScale(0.f);
    flying->setOpacity(255);
    flying->setPosition(eng::Vec2(window.width / 2.f, window.height / 1.75f));
    addChild(flying, 6);
    // The star grows for 0.3 s to 3.5 ball diameters, then rocks for 0.8 s. The turns 30 - 60 + 60
    // - 60 + 30 add up to 0, so it flies off upright. With a ball of 40 and a picture 100 wide the
    // scales are 1.4, then 0.32 on arrival. The overlays light up only after the flight, just
    // before the star removes itself.
    flying->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.3f, 3.5f * d / width), eng::RotateBy::create(0.1f, 30.f),
         eng::RotateBy::create(0.2f, -60.f), eng::RotateBy::create(0.2f, 60.f),
         eng::RotateBy::create(0.2f, -60.f), eng::RotateBy::create(0.1f, 30.f),
         eng::Spawn::create(
             {eng::MoveTo::create(0.3f, marker), eng::ScaleTo::create(0.3f, 0.8f * d / width)}),
         eng::CallFunc::create(showOverlays), eng::RemoveSelf::create()}));
}

// The two lists are matched by index: heart i takes its size from icons[i] and its destination
// from path[i]. The icons are kept as plain pointers, so they must stay alive for as long as the
// message may hide them.
void ArcadeLevelLayer::setGoalTargets(const std::vector<eng::Node*>& icons,
                                      const std::vector<eng::Vec2>& path) {
    targetIcons_ = icons;
    goalPath_ = path;
}

// Returns true only on the call that really shows the message, which needs goal kind 1, known
// icons and exactly two colours left.
bool ArcadeLevelLayer::showTwoColoursMessage() {
    if (targetIcons_.empty() || twoColoursShown_ || !level_ || level_->goalKind != 1 || !arcadeMode_ ||
        arcadeMode_->RemainingColors() != 2)
        return false;
    eng::Sprite* text = eng::Sprite::create("poptext_2colors.png");
    if (!text)
        return false;
    // Set only after the text's picture has loaded, so a failed load leaves the message free to be
    // tried again on a later call.
    twoColoursShown_ = true;
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const float d = static_cast<float>(members()->ballSize);
    eng::Node* node = eng::Node::create();
    node->setPosition(eng::Vec2(window.width / 2.f, window.height / 2.f));
    addChild(node, 10);

    // Makes the text 8.8 ball diameters wide: with a ball of 40 and a picture 880 wide the scale
    // is 352 / 880 = 0.4. The hearts start at the same scale.
    const float scale = 0.8f * 11.f * d / widthOf(text);
    text->setScale(scale);
    node->addChild(text);
    text->runAction(eng::Sequence::create(
        {popSequence(), eng::DelayTime::create(kPopSeconds),
         eng::Spawn::create({eng::ScaleBy::create(0.3f, 1.5f), eng::FadeTo::create(0.3f, 0)})}));

    // The hearts sit side by side under the text, one heart's width apart.
    const size_t hearts = std::min<size_t>({kHearts, targetIcons_.size(), goalPath_.size()});
    // Measured after the scale is set and before any action has run, so it is the text's resting
    // size.
    const float textHalfHeight = text->getBoundingBox().size.height / 2.f;
    // The x factor i - 1 gives -1, 0 and 1, which centres three hearts under the text. The count
    // is cut to the shorter of the two lists, so neither is read past its end.
    for (size_t i = 0; i < hearts; ++i) {
        eng::Sprite* heart = eng::Sprite::create("diamond_heart.png");
        if (!heart)
            continue;
        heart->setScale(scale);
        const float heartWidth = heart->getBoundingBox().size.width;
        heart->setPosition(eng::Vec2((static_cast<float>(i) - 1.f) * heartWidth,
                                     -textHalfHeight - heart->getBoundingBox().size.height / 2.f));
        node->addChild(heart);
        const eng::Node* icon = targetIcons_[i];
        // With no icon to measure, the heart keeps the scale it started with.
        const float iconScale = icon ? icon->getBoundingBox().size.width / widthOf(heart) : scale;
        heart->runAction(eng::Sequence::create(
            {popSequence(),
             eng::Spawn::create({eng::MoveTo::create(0.3f, node->convertToNodeSpace(goalPath_[i])),
                                 eng::ScaleTo::create(0.3f, iconScale)}),
             eng::CallFunc::create([this] {
                 // Every heart that lands hides all the icons, so the first one does the work and
                 // the others repeat it. The closed check has to come before the icons are
                 // touched.
                 if (members()->levelSceneClosed)
                     return;
                 for (eng::Node* target : targetIcons_)
                     if (target)
                         target->setVisible(false);
             })}));
    }
    // The parent lives 1 + 5 = 6 seconds, longer than the text's 2.3 and the hearts' 1.3, and its
    // removal takes them all along.
    node->runAction(
        eng::Sequence::create({popSequence(), eng::DelayTime::create(5.f), eng::RemoveSelf::create()}));
    return true;
}

// --- The bucket bomb's aim ---------------------------------------------------------------------------

void ArcadeLevelLayer::clearLastRezedosWithBucketAimBorder() {
    // The borders are only switched off. They stay attached to their balls, where
    // SetCannonRotation finds them by tag and uses them again.
    for (auto& ball : bucketOutlined_)
        if (ball)
            ball->EnableBucketAimBorder(false);
    bucketOutlined_.clear();
}

bool ArcadeLevelLayer::bucketBombOnCannon() const {
    return myBall_ && myBall_->GetColor() == COLOR_BUCKET_BOMB && arcadeMode_ &&
           arcadeMode_->GetCurrentBoost() == NAME_NONE;
}

void ArcadeLevelLayer::SetCannonRotation(const float& angle) {
    LevelLayer::SetCannonRotation(angle);
    if (!mode_ || mode_->GetIfTouched() || !bucketBombOnCannon() || members()->levelSceneClosed)
        return;
    const SharedMembers* m = members();
    const int row = static_cast<int>(m->landingRow);
    const int col = static_cast<int>(m->landingCol);
    const eng::Vec2 cell(static_cast<float>(row), static_cast<float>(col));
    // The angle changes far more often than the landing cell, so the outlines are rebuilt only
    // when the cell differs. The vector holds row and column, not a screen position.
    if (cell == lastLandingCell_)
        return;
    lastLandingCell_ = cell;
    // The old outlines go before new ones are lit, or balls that have left the radius would keep
    // theirs.
    clearLastRezedosWithBucketAimBorder();
    const float d = static_cast<float>(m->ballSize);
    // Made on first use. If the picture is missing an empty sprite takes its place, so the code
    // below can rely on a node being there.
    if (!bucketAimNode_) {
        eng::Sprite* aim = eng::Sprite::create("bucket_aim.png");
        if (!aim)
            aim = eng::Sprite::create();
        aim->setScale((2.f * kBucketAimRadius + 1.f) * d / widthOf(aim));
        addChild(aim, 5);
        bucketAimNode_ = aim;
    }
    // The outlines follow the aim picture: while it is hidden they are prepared but not shown.
    const bool shown = bucketAimNode_->isVisible();
    for (const auto& [r, c] : BaseRezedosMode::GetCloseRezedosIndices(row, col, kBucketAimRadius)) {
        Ball* ball = GetRezedoAtIndex(r, c);
        if (!ball || !ball->GetSprite() || ball->GetColor() == COLOR_NONE)
            continue;
        TrackableSprite* sprite = ball->GetSprite();
        if (!sprite->getChildByTag(kBucketAimBorderTag)) {
            eng::Sprite* border = eng::Sprite::create("bucket_aim_border.png");
            if (!border)
                continue;
            // A child is scaled along with its parent, so the ball's unscaled size is the right
            // measure. A ball picture 60 wide gets a border 66 wide.
            border->setScale(1.1f * sprite->getContentSize().width / widthOf(border));
            border->setPosition(
                eng::Vec2(sprite->getContentSize().width / 2.f, sprite->getContentSize().height / 2.f));
            border->setTag(kBucketAimBorderTag);
            sprite->addChild(border, 1);
            ball->SetBucketAimBorder(border);
        }
        ball->EnableBucketAimBorder(shown);
        bucketOutlined_.emplace_back(ball);
    }
    // The landing ball sits under a board node that scrolls, while the aim picture is a child of
    // this layer, so the position goes through world space. With no ball found the picture stays
    // where it was.
    if (Ball* landing = GetRezedoAtIndex(row, col, true)) {
        TrackableSprite* sprite = landing->GetSprite();
        eng::Node* parent = sprite->getParent();
        bucketAimNode_->setPosition(parent ? parent->convertToWorldSpace(sprite->getPosition())
                                           : sprite->getPosition());
    }
}

void ArcadeLevelLayer::SetTargetVisibility(const bool& visible) {
    if (bucketBombOnCannon()) {
        if (!visible) {
            clearLastRezedosWithBucketAimBorder();
            // No real cell is at -1, -1, so the next SetCannonRotation redraws the outlines even
            // when the aim returns to the same cell.
            lastLandingCell_ = eng::Vec2(-1.f, -1.f);
        }
        if (bucketAimNode_ && members()->bucketAim) {
            bucketAimNode_->setVisible(visible);
        } else if (bucketAimNode_) {
            bucketAimNode_->setVisible(false);
            bucketAimNode_->removeFromParent();
            bucketAimNode_ = nullptr;
        }
    }
    LevelLayer::SetTargetVisibility(visible);
}

// --- The aiming method ----------------------------------------------------------------------------------

void ArcadeLevelLayer::setAimingButtons(eng::ui::Widget* laser, eng::ui::Widget* crosshair,
                                        eng::ui::Widget* none) {
    // The order laser, crosshair, none is also the order of aimFocus_. It is not the order of the
    // method numbers, where crosshair is 0, laser 1 and none 2.
    aimButtons_ = {laser, crosshair, none};
}

void ArcadeLevelLayer::changeTargetsFocus(bool laser, bool crosshair, bool none) {
    aimFocus_ = {laser, crosshair, none};
    for (size_t i = 0; i < aimButtons_.size(); ++i)
        if (aimButtons_[i])
            aimButtons_[i]->setHighlighted(aimFocus_[i]);
}

// Turns the focus flags back into a method number. Laser is the fallback, so it is also the answer
// when no flag is set.
int ArcadeLevelLayer::focusedAimingMethod() const {
    if (aimFocus_[1])
        return 0;
    if (aimFocus_[2])
        return 2;
    return 1;
}

void ArcadeLevelLayer::aimingButtonClicked(int method, TouchType type) {
    if (type != TouchType::ENDED)
        return;
    playSound(SharedFiles::getInstance()->GetMenuButtonSound());
    // Runs even if the method is unchanged, so pressing the current button again keeps exactly one
    // button highlighted. Method 0 sets the flags false, true, false, which focusedAimingMethod
    // reads back as 0.
    changeTargetsFocus(method == 1, method == 0, method == 2);
    const int chosen = focusedAimingMethod();
    classic::Settings* settings = classic::Settings::getInstance();
    if (chosen != static_cast<int>(settings->GetAimingMethod())) {
        SetAimingMethod(chosen);
        settings->SetPuzzleAimingMethod(chosen);
    }
    if (LogManager::getInstance()->GetLogActive())
        LogManager::LogMessage("qa_aim_type", chosen == 1 ? "Laser" : chosen == 0 ? "crosshair" : "No Aim");
}

void ArcadeLevelLayer::onLaserClicked(eng::Ref* /*sender*/, TouchType type) {
    aimingButtonClicked(1, type);
}

void ArcadeLevelLayer::onTargetClicked(eng::Ref* /*sender*/, TouchType type) {
    aimingButtonClicked(0, type);
}

void ArcadeLevelLayer::onNoTargetClicked(eng::Ref* /*sender*/, TouchType type) {
    aimingButtonClicked(2, type);
}

}  // namespace puzzle
