// The level scene's head-up display: moves or seconds, score, the star bar and level messages.

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/BaseMediaPlayer.h"
#include "board/LevelInitializer.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "economy/VideoAds.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "level/ArcadeLevelLayer.h"
#include "online/ZintrelClient.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/UndoManager.h"

namespace puzzle {

namespace {

// Apart from the bar height, which counts in ball sizes, the position and scale factors below are
// shares of the window, the top bar or the body rectangle that initTopBar multiplies them with.
// Other screen sizes therefore need no new numbers.
constexpr float TOPBAR_HEIGHT = 1.5f;
constexpr float FULLBAR_SCALE = 0.3f;
constexpr float FULLBAR_POS_X = 0.5f;
constexpr float FULLBAR_POS_Y = 0.5f;
constexpr float SCORE_GETLOW_SCALE = 0.25f;
constexpr float SCORE_X = 0.8f;
constexpr float SCORE_Y = 0.3f;
constexpr float MOVES_SCALE = 0.056f;
constexpr float CANNON_AND_MOVES_DISTANCE = -0.08f;
constexpr float MOVES_POS = 0.2f;
constexpr int NUMBER_OF_MOVES_LEFT_WHEN_SHOWING_EXTRA_MOVES = 5;
// Both the fill percentage and the star markers take the third star to this share of the bar, so
// changing the share in one place only would pull the fill and the markers apart.
constexpr float kStarFraction = 0.8f;

SharedMembers* members() {
    return SharedMembers::getInstance();
}

std::string decimal(int value) {
    return std::to_string(value);
}

}  // namespace

// The third star's score maps to 80 percent, and the rest of the bar is room for scores beyond it.
// With a third star at 10000, a total of 5000 gives 40, 10000 gives 80, and 12500 or more gives
// 100. A missing third star score gives a full bar instead of a division by zero.
float ArcadeLevelLayer::BarPercentFor(int total, int thirdStarScore) {
    if (thirdStarScore <= 0)
        return 100.f;
    return std::min(100.f,
                    static_cast<float>(total) * kStarFraction / static_cast<float>(thirdStarScore) * 100.f);
}

// The checks run from the highest star down, so one jump over several thresholds reports the
// highest alone: with 100, 200 and 300, going from 50 to 250 returns 2. Each threshold must lie
// above the previous score and not above the total, so a star already passed, as in 200 to 220,
// returns 0.
int ArcadeLevelLayer::StarReached(int previous, int total, int star1, int star2, int star3) {
    if (previous < star3 && star3 <= total)
        return 3;
    if (previous < star2 && star2 <= total)
        return 2;
    if (previous < star1 && star1 <= total)
        return 1;
    return 0;
}

void ArcadeLevelLayer::initTopBar() {
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const float d = static_cast<float>(members()->ballSize);
    SharedFiles* files = SharedFiles::getInstance();
    topBar_ = eng::Sprite::create("upper_body.png");
    // The stored flag makes the top bar 100 units taller when it is 1; a missing key reads as 0
    // and adds nothing.
    const float extra =
        100.f * static_cast<float>(eng::UserDefault::getInstance()->getIntegerForKey("is_iphonex", 0));
    const eng::Size barSize = topBar_->getContentSize();
    // Width and height are scaled apart, so the image stretches to the whole window width. The
    // lower limit of 1 keeps an image of zero size from causing a division by zero; the same guard
    // stands in the scales below.
    topBar_->setScaleX(window.width / std::max(1.f, barSize.width));
    topBar_->setScaleY((TOPBAR_HEIGHT * d + extra) / std::max(1.f, barSize.height));
    topBar_->setAnchorPoint(eng::Vec2(1.f, 1.f));
    topBar_->setPosition(eng::Vec2(window.width, window.height));
    topBar_->setTag(kTopBarTag);
    addChild(topBar_, 2);
    // Read only after scale, anchor and position are set, because the star bar and the score label
    // are sized from this final rectangle.
    const eng::Rect top = topBar_->getBoundingBox();

    // The star bar and its overlays are built for mode 0 alone, which is why ScoreAdded and the
    // restart test them for null before use.
    if (members()->gameMode == 0) {
        eng::Sprite* full = eng::Sprite::create(files->GetFullBarImage());
        const eng::Size fullSize = full->getContentSize();
        // The smaller of the two scales wins, so the bar takes at most 30 percent of the top bar's
        // width and at most 80 percent of its height.
        const float scale = std::min(FULLBAR_SCALE * top.size.width / std::max(1.f, fullSize.width),
                                     0.8f * top.size.height / std::max(1.f, fullSize.height));
        const eng::Vec2 at(FULLBAR_POS_X * window.width, top.getMinY() + FULLBAR_POS_Y * top.size.height);
        eng::Sprite* empty = eng::Sprite::create(files->GetEmptyBarImage());
        empty->setScale(scale);
        empty->setPosition(at);
        addChild(empty, 3);
        bar_ = eng::ProgressTimer::create(eng::Sprite::create(files->GetFullBarImage()));
        bar_->setMidpoint(eng::Vec2(0.f, 0.f));
        bar_->setBarChangeRate(eng::Vec2(1.f, 0.f));
        bar_->setPercentage(0.f);
        bar_->setScale(scale);
        bar_->setPosition(at);
        addChild(bar_, 3);
        // Dividing by 2.35 instead of 2 draws the marker span in from the ends of the image: a bar
        // 235 wide puts the markers within 100 of its centre, not 117.5.
        const float halfWidth = fullSize.width * scale / 2.35f;
        const float left = at.x - halfWidth;
        const float right = at.x + halfWidth;
        const int star3 = level_ ? level_->GetStar3Score() : 0;
        // Scores become positions on the same 0.8 scale as BarPercentFor: with a third star at
        // 10000, a star at 2500 stands at 0.2. When the third star score is zero, the markers all
        // fall on 0.8.
        auto fraction = [star3](int score) {
            return star3 == 0 ? kStarFraction
                              : kStarFraction * static_cast<float>(score) / static_cast<float>(star3);
        };
        const struct {
            const char* image;
            float f;
            int tag;
        } markers[] = {
            {files->GetStar3BarImage(), kStarFraction, kStar3Tag},
            {files->GetStar2BarImage(), fraction(level_ ? level_->GetStar2Score() : 0), kStar2Tag},
            {files->GetStar1BarImage(), fraction(level_ ? level_->GetStar1Score() : 0), kStar1Tag},
        };
        for (const auto& marker : markers) {
            eng::Sprite* star = eng::Sprite::create(marker.image);
            star->setScale(scale);
            star->setPosition(eng::Vec2(left + (right - left) * marker.f, at.y));
            eng::Sprite* overlay = eng::Sprite::create("star_bar_full.png");
            overlay->setTag(marker.tag);
            overlay->setVisible(false);
            // The overlay is a child of the marker, so it is centred in the marker's own unscaled
            // size and takes the marker's scale from its parent.
            overlay->setPosition(
                eng::Vec2(star->getContentSize().width / 2.f, star->getContentSize().height / 2.f));
            star->addChild(overlay);
            // The index is the distance from kStar1Tag, so the three star tags must stay
            // consecutive; getStarOverlay does the same sum.
            starOverlays_[static_cast<size_t>(marker.tag - kStar1Tag)] = overlay;
            addChild(star, 4);
        }
    }

    // The score label (made with the board) and the moves label under the cannon.
    const eng::Rect body = body_->getBoundingBox();
    scoreLabel_ = eng::Label::createWithBMFont("score_font1.fnt", "0");
    scoreLabel_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    scoreLabel_->setScale(SCORE_GETLOW_SCALE * top.size.height /
                          std::max(1.f, scoreLabel_->getContentSize().height));
    scoreLabel_->setPosition(
        eng::Vec2(body.getMinX() + body.size.width * SCORE_X, body.getMinY() + body.size.height * SCORE_Y));
    addChild(scoreLabel_, 5);

    // Limit kind 2 gets no label, so users of movesLabel_ have to allow for null. Kind 1 shows
    // seconds in it, the others show moves.
    if (level_ && level_->limitKind != 2) {
        movesLabel_ = eng::Label::createWithBMFont("moves_font.fnt", "00");
        movesLabel_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // The scale is measured while the label still reads "00", which makes two digits the
        // reference width whatever number is set next.
        movesLabel_->setScale(MOVES_SCALE * body.size.width /
                              std::max(1.f, movesLabel_->getContentSize().width));
        movesLabel_->setPosition(eng::Vec2(window.width / 2.f + CANNON_AND_MOVES_DISTANCE * body.size.width,
                                           bannerHeight_ + MOVES_POS * body.size.height));
        addChild(movesLabel_, 7);
        if (level_->limitKind == 1) {
            movesLabel_->setString(decimal(level_->timeLimit));
            // A timed level begins paused: levelTime is called each second from now on but counts
            // nothing until paused_ is cleared.
            paused_ = true;
            schedule(&ArcadeLevelLayer::levelTime, 1.f);
        } else {
            MovesChanged(level_->moveCount);
        }
    }
}

// The undo manager and the label take the number at once, while movesLeft_ follows only when
// modeReady_ is set.
void ArcadeLevelLayer::MovesChanged(int moves) {
    UndoManager::getInstance()->SetMovesLeft(moves);
    if (modeReady_)
        movesLeft_ = moves;
    if (movesLabel_)
        movesLabel_->setString(decimal(moves));
}

// secondsLeft_ may fall below zero when the clock runs past the limit; the label then keeps the
// last number it showed.
void ArcadeLevelLayer::TimeChanged(int elapsed) {
    secondsLeft_ = (level_ ? level_->timeLimit : 0) - elapsed;
    if (movesLabel_ && secondsLeft_ >= 0)
        movesLabel_->setString(decimal(secondsLeft_));
}

void ArcadeLevelLayer::levelTime(float /*dt*/) {
    if (members()->levelSceneClosed) {
        unschedule(&ArcadeLevelLayer::levelTime);
        return;
    }
    if (paused_ || !arcadeMode_ || !level_)
        return;
    // The clock stands still once the game has ended, though the tick itself goes on.
    if (!arcadeMode_->GetIsGameEnded())
        arcadeMode_->SetCurrentTime(arcadeMode_->GetCurrentTime() + 1);
    // While the mode reports a touch, the end check is put off. Because the test is "at least the
    // limit", a later tick catches up: with a limit of 60, a touch held at 60 can still end the
    // level at 61.
    if (arcadeMode_->GetCurrentTime() >= level_->timeLimit && !arcadeMode_->GetIfTouched())
        arcadeMode_->CheckGameEnd(true, -1);
    if (level_->limitKind == 1 && !levelMessageShown_ && secondsLeft_ == 10)
        CreateMessageNode("poptext_10seconds.png");
}

// The base class handles the score first; the score label and totalScore_ then follow in every
// mode, while stars and the star bar are for mode 0 with a level and a gain that is not negative.
void ArcadeLevelLayer::ScoreAdded(int added, int total) {
    LevelLayer::ScoreAdded(added, total);
    if (scoreLabel_)
        scoreLabel_->setString(decimal(total));
    totalScore_ = total;
    if (members()->gameMode != 0 || added < 0 || !level_)
        return;
    // The score before this gain is worked out as total minus added, so the two arguments must
    // belong together or a star could be missed or given twice.
    const int star = StarReached(total - added, total, level_->GetStar1Score(), level_->GetStar2Score(),
                                 level_->GetStar3Score());
    if (star > 0) {
        stars_ = star;
        // The star's overlays show when the flying star lands on its marker.
        runFlyingStar(star);
        if (bar_)
            RunParticles(SharedFiles::getInstance()->GetStarsMagicParticle(), bar_->getPosition(), false, 1);
    }
    if (!bar_)
        return;
    // The fill takes 0.03 seconds for each percent, so going from 20 to 60 lasts 1.2 seconds.
    const float target = BarPercentFor(total, level_->GetStar3Score());
    const float current = bar_->getPercentage();
    if (target != current) {
        // A fill still running is stopped first, since two of them would pull the percentage to
        // different targets. The new one starts from wherever the old one had come.
        bar_->stopAllActions();
        bar_->runAction(eng::ProgressTo::create((target - current) * 0.03f, target));
    }
}

// The two colours message goes first: when it shows, the low moves message and the video offer are
// both passed over for this turn.
void ArcadeLevelLayer::TurnEnded(Ball* /*ball*/) {
    if (showTwoColoursMessage())
        return;
    // The message comes at exactly five moves left and only if no other level message was shown in
    // this try; CreateMessageNode sets the flag and the restart clears it.
    if (!levelMessageShown_ && level_ && level_->limitKind == 0 &&
        movesLeft_ == NUMBER_OF_MOVES_LEFT_WHEN_SHOWING_EXTRA_MOVES) {
        ShowExtraShotsButton();
        CreateMessageNode("5_shots_left.png");
        if (members()->GetIfSound())
            BaseMediaPlayer::getInstance()->playSoundEffect(SharedFiles::getInstance()->GetLowMovesSound(),
                                                            false);
    }
    if (ZintrelClient::ziHasInternetConnection() && VideoAds::getInstance()->canShow(5))
        ActivePresentRVForMoves();
}

// Two animations run side by side. The sprite waits 1 second and then grows and fades out in 0.3,
// while its parent grows for 1 second, waits 5 and removes itself. The node thus stays in the
// scene, unseen, until about 6 seconds have gone.
void ArcadeLevelLayer::CreateMessageNode(const std::string& image) {
    levelMessageShown_ = true;
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    eng::Node* node = eng::Node::create();
    node->setPosition(eng::Vec2(window.width / 2.f, window.height / 2.f));
    eng::Sprite* sprite = eng::Sprite::create(image);
    sprite->setScale(0.65f * window.width / std::max(1.f, sprite->getContentSize().width));
    sprite->setPositionY(sprite->getBoundingBox().size.height / 2.f);
    node->addChild(sprite);
    sprite->runAction(eng::Sequence::create(
        {eng::DelayTime::create(1.f),
         eng::Spawn::create({eng::ScaleBy::create(0.3f, 1.5f), eng::FadeTo::create(0.3f, 0)})}));
    addChild(node, 10);
    node->runAction(
        eng::Sequence::create({eng::ScaleBy::create(0.2f, 1.2f), eng::ScaleBy::create(0.8f, 1.05f),
                               eng::DelayTime::create(5.f), eng::RemoveSelf::create()}));
}

// A tag outside the star range gives null instead of reading past the array.
eng::Node* ArcadeLevelLayer::getStarOverlay(int tag) const {
    return tag >= kStar1Tag && tag <= kStar3Tag ? starOverlays_[static_cast<size_t>(tag - kStar1Tag)]
                                                : nullptr;
}

// Without a moves label, as on limit kind 2, the answer is the zero point.
eng::Vec2 ArcadeLevelLayer::GetMovesPosition() {
    return movesLabel_ ? movesLabel_->getPosition() : eng::Vec2();
}

}  // namespace puzzle
