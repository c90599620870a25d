// The level scene's end of a level: the once-only latch, the measures of a lost level, the stored
// result of a won one, the celebration, the interstitial and rate-us steps, and the end popups.

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/BaseMediaPlayer.h"
#include "app/HostInterface.h"
#include "app/LogManager.h"
#include "app/SceneLayer.h"
#include "app/SharedMethods.h"
#include "app/WelcomeScreen.h"
#include "app/myutils.h"
#include "board/Ball.h"
#include "board/FBUserDefault.h"
#include "board/LevelCase.h"
#include "board/LevelInitializer.h"
#include "board/LevelsFactory.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "classic/GameCenter.h"
#include "economy/MediationManager.h"
#include "economy/Wallet.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "host/JniCall.h"
#include "level/ArcadeLevelLayer.h"
#include "map/LevelsMapLayer.h"
#include "online/AchievementsClient.h"
#include "online/CrossPromotion.h"
#include "online/FireBase.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "popups/RateUsFactory.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/EaseMechanism.h"

namespace puzzle {

namespace {

constexpr int LEVELS_INTERVAL_USER_EARN_COINS = 5;
constexpr int kMapCoinReward = 5;
constexpr int kXButtonTag = 435352;
constexpr int kSpinnerTag = 6002;

SharedMembers* members() {
    return SharedMembers::getInstance();
}

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}

bool soundOn() {
    return members()->GetIfSound();
}

// An event level is played: a quest state and a game mode other than the puzzle map's.
bool eventLevel() {
    return members()->questControllerVal > 0 && members()->gameMode != 0;
}

void showNode(eng::Node* node, bool visible) {
    if (node)
        node->setVisible(visible);
}

// Accepts either kind of text node. A null node fails both casts, so a name that the layout lacks
// is simply skipped.
void setText(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::ui::Text*>(node))
        label->setString(text);
    else if (auto* plain = dynamic_cast<eng::Label*>(node))
        plain->setString(text);
}

// The pattern must hold exactly one integer conversion. Text beyond 31 characters is cut; the
// longest pattern used, "no_more_levels_%d", needs at most 15 + 11 = 26.
std::string format(const char* pattern, int value) {
    char text[32];
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

// The star sounds play only while the scene lives.
eng::CallFunc* unlessClosed(std::function<void()> step) {
    // The flag is read when the action fires, not when it is built. winEnd and RunWinAnimations
    // use this too, so a closed scene does not go on to the next step.
    return eng::CallFunc::create([step = std::move(step)] {
        if (!members()->levelSceneClosed)
            step();
    });
}

}  // namespace

ArcadeLevelLayer* ArcadeLevelLayer::getRunningScene() {
    return SceneLayer::runningAs<ArcadeLevelLayer>();
}

int ArcadeLevelLayer::secondsInLevel() const {
    return static_cast<int>(eng::Clock::nowSeconds() - levelStartSeconds_);
}

// Starts either ending. The shared latch lets the first call through and drops repeats until it is
// cleared, as gameEndPopup does. The measures are taken before the branch because lossEnd judges
// by iceLeft_ and specialCount_.
void ArcadeLevelLayer::OnGameEnd(bool won, EOnGameEndReason reason) {
    SharedMembers* m = members();
    if (m->gameEndHandled)
        return;
    m->gameEndHandled = true;
    iceLeft_ = static_cast<int>(GetIceRezedos().size());
    specialCount_ = GetTotalRezedos(10);
    // A won level shows and stores at least the first star's score, in the layer and the mode alike.
    if (won && level_ && arcadeMode_ && totalScore_ < level_->GetStar1Score()) {
        // With 700 points and a first star at 1000, the mode is set to 1000 and ScoreAdded gets a
        // gain of 300 and a total of 1000.
        const int raised = level_->GetStar1Score();
        arcadeMode_->SetScore(raised);
        ScoreAdded(raised - totalScore_, raised);
    }
    // Later steps read this field instead of taking a parameter, among them openGameEndPopup and
    // showEndPopupAd, so it must be set before winEnd or lossEnd.
    won_ = won;
    ENG_LOGI("level", "level %d ended: %s, reason %d, score %d", getCurrentLevelFromFactory(),
             won ? "won" : "lost", static_cast<int>(reason), totalScore_);
    if (m->gameMode == 0 && startPopup_)
        showNode(startPopup_->getChildByName("first_try_panel"), false);
    HideExtraShotsButton();
    if (won)
        winEnd();
    else
        lossEnd(reason);
}

void ArcadeLevelLayer::lossEnd(EOnGameEndReason reason) {
    if (MediationManager::getInstance()->hasCoolDownTimeFromLastInterstitialPassed()) {
        CrossPromotion* promotion = CrossPromotion::getInstance();
        SPromotionalAd record;
        // A failed first offer is tried once more.
        if (promotion->hasAdForUnit("starter_level1_lose") &&
            !promotion->adForUnit("starter_level1_lose", true, record))
            promotion->adForUnit("starter_level1_lose", true, record);
    }
    // Popups still open from play are closed before the loss popup takes their place.
    ClosedOpenedPopups();
    endReason_ = reason;
    bool nearlyWon = false;
    if (level_) {
        switch (level_->goalKind) {
            case 0:
                nearlyWon = totalScore_ > -501;
                break;
            case 1: {
                int left = 0;
                // Adds up what is left of colours 1 to 6. At most 5 in total counts as nearly won:
                // 2 + 3 does, 3 + 3 does not.
                for (int colour = 1; colour <= 6; ++colour) left += GetTotalRezedos(colour);
                nearlyWon = left < 6;
                break;
            }
            case 2:
                // At most 5 pieces of ice may be left. The count was taken in OnGameEnd.
                nearlyWon = iceLeft_ < 6;
                break;
            case 3:
                // At most 2 may be left for this goal, a tighter limit than for the others.
                nearlyWon = specialCount_ < 3;
                break;
            default:
                break;
        }
    }
    // Any reason but END_REASON_OTHER leads to the purchase popup, which is also told how close
    // the player came.
    if (reason == END_REASON_OTHER)
        ShowLevelFailed(reason);
    else
        ShowPurchaseEndPopup(reason, nearlyWon);
}

void ArcadeLevelLayer::winEnd() {
    SharedMembers* m = members();
    const bool coolDownPassed = MediationManager::getInstance()->hasCoolDownTimeFromLastInterstitialPassed();
    CrossPromotion* promotion = CrossPromotion::getInstance();
    SPromotionalAd record;
    bool interstitialNext = false;
    if (!lastLevel_) {
        // True when no win promotion was shown: the cool-down still runs, the unit has no ad, or
        // adForUnit returned false. The order matters, as adForUnit is called only after the first
        // two checks pass.
        interstitialNext = !coolDownPassed || !promotion->hasAdForUnit("starter_level1_win") ||
                           !promotion->adForUnit("starter_level1_win", true, record);
    } else {
        // interstitialNext stays false on the last level, so the end popup follows without the
        // full screen ad step.
        if (coolDownPassed && promotion->hasAdForUnit("moregames"))
            promotion->adForUnit("moregames", true, record);
        if (m->gameMode == 0)
            ShowMoreLevelPopup();
    }
    // Stored before the end popup opens, because gameEndPopup reads the resultImproved_ and
    // firstCompletion_ flags set here. Other game modes skip this storage.
    if (m->gameMode == 0)
        increaseUserLevelsData(false);
    // The captured reference keeps the layer alive until the delayed step has run or its action is
    // dropped.
    eng::RefPtr<ArcadeLevelLayer> self(this);
    // The last level waits 3 seconds, just longer than the 2.95 second animation of
    // ShowMoreLevelPopup. Other levels go on after a zero delay.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(lastLevel_ ? 3.f : 0.f), unlessClosed([self, interstitialNext] {
             if (interstitialNext)
                 self->OnGameOverAnimEnd();
             else
                 self->openGameEndPopup();
         })}));
}

void ArcadeLevelLayer::ShowMoreLevelPopup() {
    eng::Sprite* popup = eng::Sprite::create("more_levels_popup.png");
    if (!popup)
        return;
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const float width = std::max(1.f, popup->getContentSize().width);
    popup->setPosition(eng::Vec2(window.width / 2, window.height / 2));
    popup->setScale(0.f);
    addChild(popup, 200);
    // Waits 0.6 seconds, grows to three quarters of the window's width, rests, jumps to full width
    // and shrinks away. For a window 1080 wide and an image 540 wide the scales are 1.5, then 2,
    // then 0. The steps add up to 2.95 seconds; making them longer means raising the delay in
    // winEnd as well.
    popup->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.6f),
         eng::Spawn::create(
             {eng::FadeIn::create(0.4f), eng::ScaleTo::create(0.4f, 0.75f * window.width / width)}),
         eng::DelayTime::create(1.5f), eng::ScaleTo::create(0.05f, window.width / width),
         eng::Spawn::create({eng::FadeOut::create(0.4f), eng::ScaleTo::create(0.4f, 0.f)}),
         eng::RemoveSelf::create()}));
}

// Popups that were not created or are not open are skipped, while CloseInGameMenu is called in
// either case.
void ArcadeLevelLayer::ClosedOpenedPopups() {
    if (quitPopup_ && quitPopup_->isOpen())
        quitPopup_->closeNoAnimate(nullptr);
    if (outOfMovesPopup_ && outOfMovesPopup_->isOpen())
        outOfMovesPopup_->closeNoAnimate(nullptr);
    CloseInGameMenu();
}

// Score and stars are compared separately, so the stored best of each may come from different
// tries: 900 points with 2 stars, followed by 800 with 3, leaves 900 and 3. With restore set, no
// new best is taken and the stored pair is written to the level's data again.
void ArcadeLevelLayer::increaseUserLevelsData(bool restore) {
    // Storage counts levels from zero, so level 1 is index 0.
    const int level = getCurrentLevelFromFactory() - 1;
    SharedMembers* m = members();
    firstCompletion_ = false;
    resultImproved_ = false;
    int bestScore = m->GetLevelsScores(level);
    const int storedStars = m->GetLevelsStars(level);
    int bestStars = storedStars;
    // The mode's score wins over the layer's copy, which serves only when there is no mode. The
    // end popup methods choose the same way.
    const int score = arcadeMode_ ? arcadeMode_->GetScore() : totalScore_;
    FBUserDefault* results = FBUserDefault::getInstance();
    if (score > bestScore && !restore) {
        resultImproved_ = true;
        results->setLevelScore(level, score);
        bestScore = score;
    }
    if (stars_ > bestStars && !restore) {
        resultImproved_ = true;
        results->setLevelStars(level, stars_);
        bestStars = stars_;
    }
    if (resultImproved_ || restore) {
        m->setDataForLevel(level, bestStars, bestScore, true);
        // -1 stands for a level without stored stars. The test uses the value read at the start,
        // since bestStars may have been raised by now.
        if (storedStars == -1 && resultImproved_ && !restore)
            firstCompletion_ = true;
    }
    store()->flush();
}

void ArcadeLevelLayer::RunWinAnimations(std::function<void()> done) {
    // Stays set until gameEndPopup or gameEndPopupChallenge clears it.
    winSequenceRunning_ = true;
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    eng::RefPtr<ArcadeLevelLayer> self(this);
    // The continuation runs on every level; only the last level of the file is marked as seen.
    auto finish = [self, done = std::move(done)] {
        if (self->lastLevel_) {
            // The key carries the greatest level number, such as "no_more_levels_900". When levels
            // are added the key changes, and the new end counts as unseen.
            const std::string key = format("no_more_levels_%d", LevelCase::getInstance()->GetGreatestLevel());
            if (!store()->getBoolForKey(key.c_str(), false))
                store()->setBoolForKey(key.c_str(), true);
        }
        if (done)
            done();
    };
    // The banner carries the continuation in its own action, after 0.35 + 3 seconds and before it
    // removes itself.
    if (eng::Sprite* banner = eng::Sprite::create("popped_popup.png")) {
        banner->setPosition(eng::Vec2(window.width / 2, window.height / 2));
        banner->setScale(0.75f * window.width / std::max(1.f, banner->getContentSize().width));
        banner->setOpacity(0);
        addChild(banner, 100);
        banner->runAction(eng::Sequence::create({eng::FadeIn::create(0.35f), eng::DelayTime::create(3.f),
                                                 unlessClosed(finish), eng::RemoveSelf::create()}));
    } else {
        // Without the image the layer runs the continuation itself after the same 3.35 seconds, so
        // a missing banner cannot stall the ending.
        runAction(eng::Sequence::create({eng::DelayTime::create(3.35f), unlessClosed(finish)}));
    }
    if (soundOn())
        BaseMediaPlayer::getInstance()->playSoundEffect(SharedFiles::getInstance()->GetRezedoClearSound(),
                                                        false);
    if (arcadeMode_ && !arcadeMode_->GetWinFound() && cannon_) {
        // The way down is the cannon's height above the origin plus its own height. At y 100 and a
        // height of 150 it moves 250, ending at y -150.
        const float drop = cannon_->getPositionY() + cannon_->getContentSize().height;
        // The casts bring the sprites and the cannon to one pointer type, which the braced list
        // needs. A ball that does not exist enters as null and is skipped.
        for (eng::Node* node : {myBall_ ? static_cast<eng::Node*>(myBall_->GetSprite()) : nullptr,
                                nextBall_ ? static_cast<eng::Node*>(nextBall_->GetSprite()) : nullptr,
                                boostBall_ ? static_cast<eng::Node*>(boostBall_->GetSprite()) : nullptr,
                                static_cast<eng::Node*>(cannon_)}) {
            if (!node)
                continue;
            // Running actions are stopped first, so that an earlier movement cannot pull against
            // the slide.
            node->stopAllActions();
            node->runAction(eng::MoveBy::create(0.3f, eng::Vec2(0.f, -drop)));
        }
    }
    ClosedOpenedPopups();
    // With this set, OnBoostClicked drops further taps on the lanterns.
    paused_ = true;
}

// Sound is paused here and resumed in OnGameOverAnimEndPartTwo, so both branches have to end
// there. Leaving that call out of one would keep the app silent.
void ArcadeLevelLayer::OnGameOverAnimEnd() {
    BaseMediaPlayer* player = BaseMediaPlayer::getInstance();
    player->pauseMusic();
    player->pauseAllEffects();
    // When the remote setting answers true, no full screen ad is shown at this point and the
    // second part follows at once.
    if (!showInterstitialOnEndButtons()) {
        eng::RefPtr<ArcadeLevelLayer> self(this);
        // The callback holds a reference to the layer, which therefore outlives the ad even if the
        // scene has been left meanwhile.
        MediationManager::getInstance()->showFullScreenAdPopup([self] { self->OnGameOverAnimEndPartTwo(); },
                                                               false, EArcadeLevel, false);
    } else {
        OnGameOverAnimEndPartTwo();
    }
}

void ArcadeLevelLayer::OnGameOverAnimEndPartTwo() {
    // The scene may have closed during the ad. The popup is then left out, but sound is still
    // resumed below because the player is shared by the whole app.
    if (!members()->levelSceneClosed)
        openGameEndPopup();
    BaseMediaPlayer* player = BaseMediaPlayer::getInstance();
    // Effects and music are resumed separately, each by its own setting.
    if (soundOn())
        player->resumeAllEffects();
    if (members()->GetIfMusic())
        player->resumeMusic();
}

// Class path, method name and signature must match the Java side exactly. "()Z" means no arguments
// and a boolean result; "()I" in the next method means an int result.
bool ArcadeLevelLayer::showInterstitialOnEndButtons() {
    return host::JniCall::callStaticBooleanMethod(
        "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge", "showInterAfterLevelFinishPop",
        "()Z");
}

// Each call also logs the value it read. openGameEndPopup asks before it checks for a win, so lost
// levels outside game mode 2 leave this message too.
int ArcadeLevelLayer::getMinLevelFromRemoteConfig() {
    const int level = host::JniCall::callStaticIntMethod(
        "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge",
        "getRateUsWinLevelFromRemoteConfig", "()I");
    LogManager::LogMessage("rate_us_config_min_level", std::to_string(level));
    return level;
}

void ArcadeLevelLayer::openGameEndPopup() {
    SharedMembers* m = members();
    m->SetDidLastWin(won_);
    const int level = getCurrentLevelFromFactory();
    // Game mode 2 counts through the medals, five levels each: medal 0 with level 4 gives 4 and
    // fails, medal 1 with level 0 gives 5 and passes. The other modes use the remote minimum.
    const bool highEnough = m->gameMode == 2 ? m->GetCurMedalOfRevovoRazuv() * 5 + level >= 5
                                             : level >= getMinLevelFromRemoteConfig();
    // The checks run from left to right, so the connection is asked about last, when the others
    // have passed. A missing "rated" counts as false and a missing "did_last_try_win" as true.
    if (!store()->getBoolForKey("rated", false) && highEnough && won_ && m->NeedToShowRate() &&
        store()->getBoolForKey("did_last_try_win", true) && ZintrelClient::ziHasInternetConnection()) {
        // The rate-us flow calls gameEndPopup when it ends.
        RateUsFactory::getInstance()->nativeRateUsInit(false);
        // gameEndPopup must not be called here as well, or the result would be handled twice.
        return;
    }
    gameEndPopup(0);
}

// Reports the result and prepares the popup's panels; updateAndOpenGameEndPopup then fills in the
// score and shows it. The parameter is unused, and callers pass 0.
void ArcadeLevelLayer::gameEndPopup(float /*unused*/) {
    winSequenceRunning_ = false;
    // Event levels branch off before the reports, the coins and the button set-up below, which
    // belong to the "win_game.json" layout.
    if (eventLevel()) {
        gameEndPopupChallenge();
        return;
    }
    if (!endPopup_) {
        ENG_LOGW("level", "no end popup (\"win_game.json\" missing): nothing shown");
        // The latch is released even though nothing is shown; otherwise the next end of a level
        // would be dropped.
        members()->gameEndHandled = false;
        return;
    }
    SharedMembers* m = members();
    const int level = getCurrentLevelFromFactory();
    BasePopUp* popup = endPopup_.get();
    if (!won_) {
        if (m->gameMode == 0) {
            EaseMechanism::getInstance()->ReportLose(level - 1);
            if (level == 13 && store()->getBoolForKey("first_time_level_13", true))
                store()->setBoolForKey("first_time_level_13", false);
        }
        FireBase::getInstance()->send_Level_Failed(level, secondsInLevel());
        // A first setting only: updateAndOpenGameEndPopup decides about Next again from the
        // greatest level.
        SharedMethods::TurnOnOffButton(nextButton_, false);
        SharedMethods::TurnOnOffButton(shareButton_, false);
        showNode(popup->getChildByName("lost_txt"), true);
        showNode(popup->getChildByName("levelcomplete_txt"), false);
        showNode(popup->getChildByName("earn_pannel"), false);
        BasePopUp::setChildrenVisibilityByTag(popup->getChildren(), false, "hard");
    } else {
        if (m->gameMode == 0)
            EaseMechanism::getInstance()->ReportWin(level);
        SharedMethods::TurnOnOffButton(nextButton_, !lastLevel_);
        // Set by increaseUserLevelsData. A replay that beat neither the stored score nor the
        // stored stars takes the other branch.
        if (resultImproved_) {
            sendEventAfterWinning(level, won_, firstCompletion_);
        } else {
            SharedMethods::resetAllRecievedItems(popup);
        }
        // Both flags are used up here, so a later popup does not send the same events again.
        resultImproved_ = false;
        firstCompletion_ = false;
        const int greatest = std::max(LevelsFactory::getInstance()->GetGreatestLevel(), 1);
        // Replays of levels below the greatest one are not reported.
        if (level >= greatest)
            classic::GameCenter::reportScorePuzzle(level);
        SendAchivments(level);
        FireBase::getInstance()->send_Level_Finished(
            "Level_Completed", level, true, arcadeMode_ ? arcadeMode_->GetScore() : totalScore_, 0,
            level_ ? level_->moveCount : 0, movesLeft_, secondsInLevel());
        SharedMethods::TurnOnOffButton(shareButton_, true);
        // On the last level Next is off, and Share takes its place. On earlier levels
        // updateAndOpenGameEndPopup switches Share off again.
        if (lastLevel_ && shareButton_ && nextButton_) {
            shareButton_->setPositionType(eng::ui::Widget::PositionType::PERCENT);
            shareButton_->setPositionPercent(nextPercent_);
        }
        showNode(popup->getChildByName("lost_txt"), false);
        showNode(popup->getChildByName("levelcomplete_txt"), true);
        eng::Node* coins = popup->getChildByName("coins_font");
        eng::Node* earn = popup->getChildByName("earn_pannel");
        // Coins and their panel start hidden, as the popup may still show them from an earlier
        // win.
        showNode(coins, false);
        showNode(earn, false);
        // The map pays 5 coins for the first win of levels 3, 8, 13, ...
        if (store()->getIntegerForKey("last_level_found_coins", 0) < level - 1 && level >= 3 &&
            (level - 3) % LEVELS_INTERVAL_USER_EARN_COINS == 0) {
            // The stored marker is the zero-based index of the last paid level. Level 8 pays while
            // the marker is below 7 and then sets it to 7, so replaying 8 pays nothing, and
            // neither does a later win of level 3.
            setText(coins, std::to_string(kMapCoinReward));
            showNode(earn, true);
            showNode(coins, true);
            store()->setIntegerForKey("last_level_found_coins", level - 1);
            Wallet::getInstance()->FoundCoins(kMapCoinReward, "Map");
            FireBase::getInstance()->get_level_completed_struct()->coinsEarned += kMapCoinReward;
        }
        BasePopUp::setChildrenVisibilityByTag(popup->getChildren(), false, "hard");
    }
    updateAndOpenGameEndPopup();
    m->gameEndHandled = false;
}

// Fills the popup for either result and pushes it. The stars are reset first because the same
// popup object serves every try in this layer.
void ArcadeLevelLayer::updateAndOpenGameEndPopup() {
    BasePopUp* popup = endPopup_.get();
    if (!popup)
        return;
    SharedMembers* m = members();
    const int level = getCurrentLevelFromFactory();
    setText(popup->getChildByName("level_font"), format("%d", level));
    targetScore_ = arcadeMode_ ? arcadeMode_->GetScore() : totalScore_;
    eng::Node* scoreLabel = popup->getChildByName("score_font");
    for (const char* side : {"left", "center", "right"}) {
        eng::Node* full = popup->getChildByName(std::string("star_full_") + side);
        eng::Node* empty = popup->getChildByName(std::string("star_empty_") + side);
        showNode(full, false);
        if (empty) {
            // The empty star takes the full star's scale, so the two cover each other when the
            // full one fades in.
            if (full)
                empty->setScale(full->getScaleX(), full->getScaleY());
            empty->setVisible(true);
        }
    }
    eng::Node* replayBoost = popup->getChildByName("replay_boost_btn");
    if (!won_) {
        if (replayButton_) {
            replayButton_->setAnchorPoint(eng::Vec2(0.5f, replayButton_->getAnchorPoint().y));
            replayButton_->setPositionType(eng::ui::Widget::PositionType::PERCENT);
            replayButton_->setPositionPercent(eng::Vec2(0.5f, replayPercent_.y));
            replayButton_->setTouchEnabled(true);
        }
        SharedMethods::TurnOnOffButton(replayBoost, false);
        // After a lost level Next is offered if the level is not beyond the greatest one. The last
        // level switches it off again below.
        SharedMethods::TurnOnOffButton(nextButton_,
                                       level <= LevelsFactory::getInstance()->GetGreatestLevel());
        placeEndButtons();
        if (lastLevel_)
            SharedMethods::TurnOnOffButton(nextButton_, false);
        setText(scoreLabel, format("%d", targetScore_));
    } else {
        // Thresholds are tested from the highest down, so the first match is the final count: with
        // limits 1000, 2000 and 3000, a score of 2500 gives 2. Without a level it stays 0. This
        // count goes to the server; the stars on screen are worked out in ShowAnimEndLevelScore.
        int stars = 0;
        if (level_)
            stars = targetScore_ >= level_->GetStar3Score()   ? 3
                    : targetScore_ >= level_->GetStar2Score() ? 2
                    : targetScore_ >= level_->GetStar1Score() ? 1
                                                              : 0;
        SharedMethods::TurnOnOffButton(replayButton_, true);
        SharedMethods::TurnOnOffButton(nextButton_, !lastLevel_);
        if (!lastLevel_) {
            SharedMethods::TurnOnOffButton(shareButton_, false);
            // Undoes any placement by percent before the popup is shown.
            placeEndButtons();
        } else if (replayButton_) {
            // Centres Replay across the popup and keeps the row height saved from the layout.
            replayButton_->setPositionType(eng::ui::Widget::PositionType::PERCENT);
            replayButton_->setPositionPercent(eng::Vec2(0.5f, replayPercent_.y));
        }
        const int shown = targetScore_;
        if (scoreLabel)
            scoreLabel->runAction(eng::Sequence::create(
                {eng::DelayTime::create(0.2f),
                 eng::CallFunc::create([scoreLabel, shown] { setText(scoreLabel, format("%d", shown)); })}));
        if (eng::ui::Widget* friends = popup->getChildByName("friends_panel"))
            friends->setTouchEnabled(true);
        ShowAnimEndLevelScore();
        SharedMethods::TurnOnOffButton(replayBoost, false);
        // Game mode 0 sends the zero-based index that local storage uses as well: level 12 goes
        // out as 11.
        ZintrelClient::getInstance()->updateSpecificLevelOnServer(
            static_cast<GameMode>(0), m->gameMode == 0 ? level - 1 : level, stars, targetScore_);
    }
    for (const char* name : {"connect_btn", "me_btn"}) {
        if (eng::ui::Widget* button = popup->getChildByName(name)) {
            button->setVisible(false);
            button->setTouchEnabled(false);
        }
    }
    if (m->gameMode == 0)
        updateFbFriendsOnPopup(level);
    if (replayButton_) {
        replayButton_->setVisible(true);
        replayButton_->setTouchEnabled(true);
    }
    showNode(popup->getChildByName("popup_bg_video"), false);
    moveEndGamePopUpForSpecialAdIfNeeded(popup);
    PopUpManager::getInstance()->Push(EArcadeLevel, popup);
    // From here on the end of another try is handled again by OnGameEnd.
    m->gameEndHandled = false;
}

// Returns both buttons to the positions saved by CreatePostlevelPopup. The type has to be
// ABSOLUTE, since a widget positioned by percent takes its place from the percentage instead.
void ArcadeLevelLayer::placeEndButtons() {
    if (replayButton_) {
        replayButton_->setPositionType(eng::ui::Widget::PositionType::ABSOLUTE);
        replayButton_->setPosition(replayPosition_);
    }
    if (nextButton_) {
        nextButton_->setPositionType(eng::ui::Widget::PositionType::ABSOLUTE);
        nextButton_->setPosition(nextPosition_);
    }
}

// Each star compares the score with its own threshold, so the number of stars lit needs no
// counter. Empty stars stay visible underneath and are covered by the full ones.
void ArcadeLevelLayer::ShowAnimEndLevelScore() {
    BasePopUp* popup = endPopup_.get();
    if (!popup || !level_)
        return;
    setText(popup->getChildByName("score_font"), format("%d", targetScore_));
    struct Star {
        const char* side;
        int threshold;
        float delay;
        int sound;
    };
    // The delays are 0.4 seconds apart and a fade lasts 0.3, so one star is finished before the
    // next begins: the first ends at 0.4, the second starts at 0.5.
    const std::array<Star, 3> stars{{{"left", level_->GetStar1Score(), 0.1f, 1},
                                     {"center", level_->GetStar2Score(), 0.5f, 2},
                                     {"right", level_->GetStar3Score(), 0.9f, 3}}};
    for (const Star& star : stars) {
        eng::Node* full = popup->getChildByName(std::string("star_full_") + star.side);
        eng::Node* empty = popup->getChildByName(std::string("star_empty_") + star.side);
        showNode(full, false);
        if (empty) {
            empty->setVisible(true);
            empty->stopAllActions();
        }
        if (!full || targetScore_ < star.threshold)
            continue;
        const float scale = full->getScaleX();
        full->stopAllActions();
        full->setVisible(true);
        full->setOpacity(0);
        const int sound = star.sound;
        // The callback keeps a plain pointer to the star. The action runs on that same node, so
        // the node exists when the callback fires.
        full->runAction(eng::Sequence::create(
            {eng::DelayTime::create(star.delay),
             eng::Spawn::create({eng::FadeIn::create(0.3f), eng::ScaleTo::create(0.3f, scale)}),
             unlessClosed([full, sound] {
                 if (soundOn())
                     BaseMediaPlayer::getInstance()->playSoundEffect(
                         SharedFiles::getInstance()->GetStarSound(sound), false);
                 if (eng::ParticleSystem* spark =
                         eng::ParticleSystem::create(SharedFiles::getInstance()->GetStarsMagicParticle())) {
                     spark->setTotalParticles(10);
                     spark->setScale(5.f);
                     spark->setLife(spark->getLife() * 3.f);
                     // The particles leave the star when they finish, so repeated endings do not
                     // pile them up.
                     spark->setAutoRemoveOnFinish(true);
                     full->addChild(spark, 100);
                 }
             })}));
    }
}

// Moves the popup up while an ad or the video widget needs room and back down when neither does.
// The popup remembers which position it is in, so repeated calls do not add up: with a delta of
// 80, two showings with an ad move it up 80 once, and the next without one brings it down 80.
void ArcadeLevelLayer::moveEndGamePopUpForSpecialAdIfNeeded(BasePopUp* popup) {
    if (!popup)
        return;
    MediationManager* mediation = MediationManager::getInstance();
    const float delta = static_cast<float>(popup->getDeltaToMoveUpOnNextShow());
    if (!mediation->getIfHasFillForSpecificAdLocation(1) && !mediation->isShowingVideoWidget()) {
        if (popup->isPopUpAboveOriginalPosition()) {
            popup->runAction(eng::MoveBy::create(0.25f, eng::Vec2(0.f, -delta)));
            // The state changes at once, while the movement itself takes another 0.25 seconds.
            popup->setPopUpOnOriginalPosition();
        }
    } else if (popup->isPopUpOnOriginalPosition()) {
        popup->runAction(eng::MoveBy::create(0.25f, eng::Vec2(0.f, delta)));
        popup->setPopUpAboveOriginalPosition();
    }
}

// Ends an event level: stores the quest or hero progress, then shows either the win or the failed
// panel. The progress is advanced before the level number is worked out, and that calculation
// relies on it.
void ArcadeLevelLayer::gameEndPopupChallenge() {
    winSequenceRunning_ = false;
    BasePopUp* popup = endPopup_.get();
    if (!popup)
        return;
    SharedMembers* m = members();
    eng::ui::Widget* failed = popup->getChildByName("failed_panel");
    eng::ui::Widget* win = popup->getChildByName("win_panel");
    // The buttons are looked up inside their panels. CreatePostlevelPopup returns before wiring
    // buttons for this layout, so their listeners are added here.
    eng::ui::Widget* replay = failed ? eng::ui::Widget::seekWidgetByName(failed, "replay_btn") : nullptr;
    eng::ui::Widget* next = win ? eng::ui::Widget::seekWidgetByName(win, "next_btn") : nullptr;
    // Both panels are hidden and sent to the back first, because the popup may still show the
    // other result.
    for (eng::ui::Widget* panel : {failed, win})
        if (panel) {
            panel->setVisible(false);
            panel->setLocalZOrder(0);
        }
    if (replay) {
        replay->addTouchEventListener(
            myutils::MakeSafeTouchCallback(this, &ArcadeLevelLayer::ReplayLevelClicked));
        SharedMethods::TurnOnOffButton(replay, false);
    }
    if (next) {
        next->addTouchEventListener(
            myutils::MakeSafeTouchCallback(this, &ArcadeLevelLayer::NextLevelClicked));
        SharedMethods::TurnOnOffButton(next, false);
    }
    const int energy = m->GetEnergyCountOfRevovoRazuv();
    int medal = m->GetCurMedalOfRevovoRazuv();
    int quest = m->GetCurLevelOfRevovoRazuv();
    int hero = m->GetCurLevelOfZavaviRira();
    bool medalUp = false;
    // The progress follows the mode played (not the clock): game mode 2 is the quest, 3 the hero.
    const bool questOpen = m->gameMode == 2;
    eng::ui::Widget* shown = failed;
    if (won_) {
        // A win gives back one energy, up to CHALLENGE_MAX_ENERGY; a loss leaves it unchanged
        // here.
        if (energy < CHALLENGE_MAX_ENERGY)
            m->SetEnergyCountOfRevovoRazuv(energy + 1);
        if (questOpen) {
            // Quest levels run from 0 to 4 within a medal. From medal 1, quest 2 a win leads to
            // quest 3; from medal 0, quest 4 it leads to medal 1, quest 0.
            if (quest != 4) {
                ++quest;
            } else if (medal == 3) {
                quest = 5;
            } else {
                ++medal;
                medalUp = true;
                store()->setBoolForKey("challenge_show_animation", true);
                // Reaching medal 3 stores quest 5 instead of starting again at 0: medal 2, quest 4
                // becomes medal 3, quest 5.
                quest = medal == 3 ? 5 : 0;
            }
            m->SetCurMedalOfRevovoRazuv(medal);
            m->SetCurLevelOfRevovoRazuv(quest);
        } else {
            // Tested before the increase, so the flag is set by the wins that bring the count to 5
            // or 10.
            if (hero == 4 || hero == 9)
                store()->setBoolForKey("zavavi_rira_show_animation", true);
            ++hero;
            m->SetCurLevelOfZavaviRira(hero);
        }
        shown = win;
    } else {
        SharedMethods::TurnOnOffButton(replay, true);
    }
    if (won_ && next)
        SharedMethods::TurnOnOffButton(next, true);
    if (shown) {
        shown->setVisible(true);
        shown->setLocalZOrder(5);
    }
    int played = 0;
    if (questOpen) {
        // Works back to the level just played, since a win has already advanced the progress. With
        // medal 1, quest 2, a win gives 1 * 5 + 3 = 8 and a loss 1 * 5 + 2 + 1 = 8. When the medal
        // has just risen from 0 to 1, 5 is used for the quest: (1 - 1) * 5 + 5 = 5.
        const int q = medalUp ? 5 : quest;
        played = (q == 5 ? medal - 1 : medal) * 5 + q + (won_ ? 0 : 1);
    } else {
        // The same idea without medals: from a count of 4, both a win and a loss show level 5.
        played = hero + (won_ ? 0 : 1);
    }
    setText(popup->getChildByName("level_txt"), format("LEVEL %d", played));
    const int score = arcadeMode_ ? arcadeMode_->GetScore() : totalScore_;
    if (shown)
        setText(eng::ui::Widget::seekWidgetByName(shown, "score_font"), format("%d", score));
    setText(popup->getChildByName("score_font"), format("%d", score));
    popup->OpenNoAnimate();
    const std::string line =
        "Level : " + std::to_string(played) + " Score: " + std::to_string(score) + " GameMode: Quest";
    LogManager::LogMessage("qa_level_completed", line);
    // The second message is logged only when there is a user id.
    if (!FBUserDefault::getInstance()->getUserId().empty())
        LogManager::LogMessage("qa_level_completed_server", line);
    PopUpManager::getInstance()->Push(EArcadeLevel, popup);
}

// Saves at most one flag per call, as each success ends the method. The first win of a milestone
// level comes first, then the general flag 32, then the flags of levels 1 to 5. Three improved
// wins of level 3 on a fresh store therefore save 32, 16 and 21.
void ArcadeLevelLayer::sendEventAfterWinning(int level, bool won, bool firstCompletion) {
    SharedMembers* m = members();
    // Returns true only when the flag was not yet set, and sets it in the same step.
    auto once = [m](int flag) {
        if (m->GetFTE(flag))
            return false;
        m->SaveFTE(flag);
        return true;
    };
    if (firstCompletion) {
        // Pairs of level and flag. The flag numbers are stored for the player, so renumbering them
        // would mix up what has already been saved.
        static constexpr std::array<std::pair<int, int>, 6> kFirstWins{
            {{5, 0}, {10, 25}, {15, 26}, {25, 27}, {35, 28}, {50, 29}}};
        for (const auto& [milestone, flag] : kFirstWins)
            if (level == milestone && once(flag))
                return;
        if (getCurrentLevelFromFactory() == 100 && once(30))
            return;
    }
    if (once(32))
        return;
    // Level + 13 gives flags 14 to 18 and level + 18 gives 19 to 23, so the two ranges do not
    // overlap.
    if (level >= 1 && level <= 5) {
        if (won && once(level + 13))
            return;
        once(level + 18);
    }
}

// Submits on an exact match only. gameEndPopup calls this for replays too, so the same milestone
// can be submitted more than once.
void ArcadeLevelLayer::SendAchivments(int level) {
    static constexpr std::array<int, 28> kMilestones{3,   5,   10,  20,  25,  30,  40,  50,  60,  70,
                                                     80,  100, 150, 200, 250, 300, 350, 400, 450, 500,
                                                     550, 600, 650, 700, 750, 800, 850, 900};
    if (std::find(kMilestones.begin(), kMilestones.end(), level) != kMilestones.end())
        classic::AchievementsClient::getInstance()->SubmitScoreForAchievePuzzle(level);
}

// A one-time catch-up, guarded by a stored flag, that submits the milestones below the greatest
// level.
void ArcadeLevelLayer::resendCurrentAchieves() {
    if (store()->getBoolForKey("achieve_sended", false))
        return;
    const int greatest = std::max(LevelsFactory::getInstance()->GetGreatestLevel(), 1);
    classic::GameCenter::reportScorePuzzle(greatest);
    static constexpr std::array<int, 17> kMilestones{5,   10,  20,  40,  60,  80,  100, 150, 200,
                                                     250, 300, 350, 400, 450, 500, 550, 600};
    for (int milestone : kMilestones) {
        // The list has to stay in ascending order, because the loop stops at the first milestone
        // that is not below the greatest level. With 45 it sends 5, 10, 20 and 40; with 20 it
        // sends 5 and 10.
        if (greatest <= milestone)
            break;
        classic::AchievementsClient::getInstance()->SubmitScoreForAchievePuzzle(milestone);
    }
    store()->setBoolForKey("achieve_sended", true);
}

// Builds the popup and keeps its buttons and their layout positions for the end methods. If the
// layout cannot be loaded endPopup_ is not set here, a case those methods check for.
void ArcadeLevelLayer::CreatePostlevelPopup() {
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    auto closed = [this] { endPopupClosedByOther(); };
    const bool event = eventLevel();
    BasePopUp* popup = BasePopUp::CreateNoAnimate(this, event ? "win_game_challenge.json" : "win_game.json",
                                                  "x_btn", closed, nullptr, true, false, false, false);
    if (!popup) {
        ENG_LOGW("level", "no end popup layout: the level ends without one");
        return;
    }
    endPopup_.reset(popup);
    // Drops the creation reference once endPopup_ holds the popup. Releasing before the reset
    // could destroy it.
    popup->release();
    // Runs at each opening. endPopupClosedByOther makes the matching call that hides the ad.
    popup->SetOpenCallBackFunc([this] { showEndPopupAd(true); });
    popup->ResizeThePopupDueToLackOfZirir(0.15f * window.width, 0.15f * window.height);
    // The event layout has its buttons inside panels, so the rest does not apply and the button
    // fields are left unset here.
    if (event) {
        SharedMethods::resetAllRecievedItems(popup);
        return;
    }
    showNode(popup->getChildByName("level_progression_progress_bar_panel"), false);
    replayButton_ = popup->getChildByName("replay_btn");
    nextButton_ = popup->getChildByName("next_btn");
    shareButton_ = popup->getChildByName("share_btn");
    xButton_ = popup->getChildByName("x_btn");
    // The buttons are in this layer's own end popup, which dies with the layer: they hold it by a
    // plain pointer. A weak reference holds the layer until the next frame's pass, so a scene
    // dropped without another frame (never run, or at shutdown) would keep itself alive.
    auto on = [this](void (ArcadeLevelLayer::*method)(eng::Ref*, TouchType)) {
        return [this, method](eng::Ref* sender, TouchType type) { (this->*method)(sender, type); };
    };
    if (replayButton_)
        replayButton_->addTouchEventListener(on(&ArcadeLevelLayer::ReplayLevelClicked));
    if (nextButton_)
        nextButton_->addTouchEventListener(on(&ArcadeLevelLayer::NextLevelClicked));
    if (xButton_) {
        xButton_->addTouchEventListener(on(&ArcadeLevelLayer::XButtonClicked));
        xButton_->setTag(kXButtonTag);
    }
    for (eng::ui::Widget* button : {replayButton_, nextButton_, xButton_})
        if (button)
            button->setTouchEnabled(true);
    // Saved before any ending moves the buttons. placeEndButtons and the last level's arrangement
    // rely on these values.
    if (replayButton_) {
        replayPosition_ = replayButton_->getPosition();
        replayPercent_ = replayButton_->getPositionPercent();
    }
    if (nextButton_) {
        nextPosition_ = nextButton_->getPosition();
        nextPercent_ = nextButton_->getPositionPercent();
    }
    if (eng::ui::Widget* friends = popup->getChildByName("friends_panel")) {
        // The friends table and the spinner are both created hidden, and either may be missing
        // without affecting the rest of the popup.
        if (eng::Node* table = CreateFacebookList()) {
            table->setVisible(false);
            friends->addChild(table, 4);
        }
        if (eng::Sprite* spinner = eng::Sprite::create(SharedFiles::getInstance()->GetLoadingImage())) {
            spinner->setScale(0.8f);
            // No pointer to the spinner is kept, so the tag is what identifies it among the
            // panel's children.
            spinner->setTag(kSpinnerTag);
            spinner->setPosition(
                eng::Vec2(friends->getContentSize().width / 2, friends->getContentSize().height / 2));
            spinner->setOpacity(0);
            spinner->setVisible(false);
            friends->addChild(spinner, 4);
        }
    }
    friendsScores_.clear();
}

// Ad location 1 belongs to a win and 3 to a loss, so won_ must be the same when the ad is hidden
// as when it was shown. The banner is switched the opposite way, so the two are not shown
// together.
void ArcadeLevelLayer::showEndPopupAd(bool visible) {
    MediationManager* mediation = MediationManager::getInstance();
    mediation->changeVisibilityToSpecificAd(won_ ? 1 : 3, visible);
    if (visible)
        mediation->hideBanner();
    else
        mediation->showBanner();
}

// The ad is hidden and the banner brought back before the scene is left for the map.
void ArcadeLevelLayer::endPopupClosedByOther() {
    showEndPopupAd(false);
    setFbLoadingFriendsSymbol(false);
    PopToLevelsMap(false);
}

// Goes straight to the mode and does nothing when there is none.
void ArcadeLevelLayer::QaWinLevel(int level) {
    if (arcadeMode_)
        arcadeMode_->autoWin(level, -1);
}

}  // namespace puzzle
