// The level scene's out-of-moves offer, the coins bar, the failed banner and purchase results.

#include <algorithm>
#include <string>

#include "app/BaseMediaPlayer.h"
#include "app/DefaultRezedoMenuItem.h"
#include "app/LogManager.h"
#include "app/SharedMethods.h"
#include "app/myutils.h"
#include "board/LevelInitializer.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "boosts/OutOfMovesManager.h"
#include "economy/Monetizing.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/Wallet.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/menu/Menu.h"
#include "level/ArcadeLevelLayer.h"
#include "online/FireBase.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "rules/ArcadeRezedosMode.h"

namespace puzzle {

namespace {

constexpr float COINS_MENU_SCALE = 0.2f;
// A share of the layer's width, used twice: as the bar's first position and, negated, as the place
// it slides to when hidden.
constexpr float COINS_MENU_POS_X = 0.95f;
constexpr float COINS_MENU_POS_Y = 0.8f;
constexpr float COIN_ON_COINS_MENU_SCALE = 0.9f;
constexpr float COIN_ON_COINS_MENU_POS_X = 0.f;
constexpr float COIN_ON_COINS_MENU_POS_Y = 0.5f;
constexpr float COINS_COUNT_SCALE = 0.6f;
constexpr float COINS_COUNT_POS_X = 0.5f;
constexpr float COINS_COUNT_POS_Y = 0.6f;
constexpr float COINS_PLUS_SCALE = 1.f;
constexpr float PLUS_ON_COINS_MENU_POS_X = 0.95f;
constexpr float PLUS_ON_COINS_MENU_POS_Y = 0.5f;
// This and the next value are counted in the bar's own drawn width and height, not in shares of
// the screen.
constexpr float COINS_BAR_ON_LEVEL_X_POSITION = 1.3f;
constexpr float COINS_BAR_ON_LEVEL_Y_POSITION = 2.4f;
constexpr float COINS_BAR_ON_LEVEL_ANIMATION_DURATION = 0.15f;
constexpr int kCoinsBarTag = 4311;
constexpr int kCoinsLabelTag = 4312;
// The two tags mark the slide out and the slide in, so that MoveCoinsBar can tell which one is
// already running.
constexpr int kHideActionTag = 111;
constexpr int kShowActionTag = 112;
constexpr int kOutOfMovesProduct = 14;
constexpr int kMaxOutOfMovesVideos = 3;

SharedMembers* members() {
    return SharedMembers::getInstance();
}

// Delayed callbacks also play through here, so the closed-scene test keeps a level that has been
// left silent.
void playSound(const char* file) {
    if (members()->GetIfSound() && !members()->levelSceneClosed)
        BaseMediaPlayer::getInstance()->playSoundEffect(file, false);
}

void logTouched(const char* text) {
    LogManager::LogMessage("If touched = ", text);
}

}  // namespace

// Freezes play behind the offer: the pause, the menu button, the lanterns and the mode's touched
// flag all stay set until AddMovesOrTime resumes the game or the level fails.
void ArcadeLevelLayer::ShowPurchaseEndPopup(EOnGameEndReason reason, bool /*nearlyWon*/) {
    createAndOpenOutOfMovesPopup(reason);
    paused_ = true;
    if (menuButton_)
        menuButton_->setEnabled(false);
    CloseInGameMenu();
    setLanternsEnabled(false);
    logTouched("true 14");
    if (arcadeMode_)
        arcadeMode_->SetIfTouched(true);
    // When the popup has opened, the bar is already sliding in, and the running show action makes
    // this second call do nothing.
    MoveCoinsBar(false);
}

// Builds the popup on the first offer, then sets up its buttons again on every offer, because the
// video limit, the connection and the remote settings can differ from one offer to the next.
void ArcadeLevelLayer::createAndOpenOutOfMovesPopup(EOnGameEndReason reason) {
    const bool consecutive =
        MonetizingRemoteConfig::getInstance()->isConsecutiveOutOfMovesActiveFromRemoteConfig();
    OutOfMovesManager* offers = OutOfMovesManager::getInstance();
    // Noted before the popup is built, since afterwards the pointer could no longer tell a new
    // popup from a reused one.
    const bool existed = outOfMovesPopup_.get() != nullptr;
    if (!existed) {
        // The popup is kept for the scene's life and reused by every later offer: it has no owner
        // variable, so closing never destroys it. The reason of the offer that built it is kept
        // for the X.
        eng::RefPtr<ArcadeLevelLayer> self(this);
        auto declined = [this, reason] { declineOutOfMoves(reason); };
        BasePopUp* popup = BasePopUp::CreateVertical(
            this, consecutive ? "out_of_bubbles_consecutive.json" : "out_of_bubbles.json", "x_btn", declined,
            nullptr, false, false, false);
        // With no popup there would be no button to answer the offer, so the level fails at once
        // instead of waiting for a choice.
        if (!popup) {
            ENG_LOGW("level", "no out-of-moves layout: the level fails");
            ShowLevelFailed(reason);
            return;
        }
        outOfMovesPopup_.reset(popup);
        myutils::ResetButtonPressedState(popup->getChildByName("outof_buy_btn"));
        popup->setTag(kOutOfMovesPopupTag);
        addChild(popup, 100);
        if (eng::Node* background = popup->getPopupBG())
            background->setVisible(true);
        const float visibleHeight = eng::Director::getInstance()->getVisibleSize().height;
        // Moves the popup down by one visible height: on a screen 1280 high, a popup at 640 goes
        // to -640. This belongs to building only, as repeating it would push a reused popup
        // further down each time.
        popup->setPosition(popup->getPosition() - eng::Vec2(0.f, visibleHeight));
        BasePopUp::setChildrenVisibilityByTag(popup->getChildren(), false, "hard");
    }
    BasePopUp* popup = outOfMovesPopup_.get();
    // A reused popup may still show an earlier offer, and the consecutive layout depends on the
    // current one. Only a newly built plain layout is used as it was loaded.
    if (existed || consecutive)
        offers->InitCorrectOutOfMovesPopup(popup);
    if (members()->gameMode == 0)
        SharedMethods::resetAllRecievedItems(popup);
    const bool videoInsteadOfBuying = offers->ChangePopupForCpiOrVidIsActive();
    eng::ui::Widget* buy = popup->getChildByName("outof_buy_btn");
    // One pointer serves both layouts. When the video replaces buying, the buy button itself
    // becomes the video button and is given no purchase handler here; otherwise the separate
    // "watch_ads_ico" widget is used.
    eng::ui::Widget* video = buy;
    if (!videoInsteadOfBuying) {
        if (buy) {
            buy->addTouchEventListener(
                myutils::MakeSafeTouchCallback(this, &ArcadeLevelLayer::OutOfMovesPurchase));
            buy->setTouchEnabled(true);
            buy->setVisible(true);
        }
        video = popup->getChildByName("watch_ads_ico");
    }
    // The tag records which role the button plays in this offer. ShowVideoClicked passes the
    // clicked button on to Monetizing as the sender.
    if (video)
        video->setTag(
            SharedMethods::GenerateTagByName(videoInsteadOfBuying ? "video_instead_buy_on_oom" : "video"));
    // Both are needed: being offline alone keeps the ordinary video handler.
    const bool offlineGifts = !ZintrelClient::ziHasInternetConnection() &&
                              MonetizingRemoteConfig::getInstance()->isOfflineGiftsFromRemoteConfig();
    // The layouts differ in their children, so a name that is absent is skipped.
    auto show = [popup](const char* name, bool visible) {
        if (eng::Node* node = popup->getChildByName(name))
            node->setVisible(visible);
    };
    // With 0, 1 or 2 videos counted, the video is offered. At 3 it is withdrawn, unless offline
    // gifts apply, in which case only the handler is replaced and visibility is left alone.
    if (outOfMovesVideos_ < kMaxOutOfMovesVideos) {
        if (video) {
            video->addTouchEventListener(myutils::MakeSafeTouchCallback(
                this, offlineGifts ? &ArcadeLevelLayer::showOOMvideoClickedWhenNoConnection
                                   : &ArcadeLevelLayer::ShowVideoClicked));
            video->setTouchEnabled(true);
            video->setVisible(true);
        }
        for (const char* name : {"watch_ads_txt", "+3_ico", "boost7_ico"}) show(name, true);
        if (!videoInsteadOfBuying)
            show("ads_popup", true);
    } else if (offlineGifts) {
        if (video)
            video->addTouchEventListener(
                myutils::MakeSafeTouchCallback(this, &ArcadeLevelLayer::showOOMvideoClickedWhenNoConnection));
    } else {
        show("ad_panel", false);
        if (!videoInsteadOfBuying)
            show("ads_popup", false);
    }
    show("first_try_panel", false);
    PopUpManager::getInstance()->Push(EArcadeLevel, popup);
    MoveCoinsBar(false);
}

// Runs when the player closes the offer with the X. The present goes first, so that it does not
// stay on screen over the failed banner.
void ArcadeLevelLayer::declineOutOfMoves(EOnGameEndReason reason) {
    Monetizing::getInstance()->ExterminatePresent(this);
    ShowLevelFailed(reason);
    MoveCoinsBar(true);
}

void ArcadeLevelLayer::forgetOutOfMovesPopup() {
    if (!outOfMovesPopup_)
        return;
    // This local reference keeps the popup alive after the field is cleared. Clearing the field
    // first means that code run during the removal already finds no popup.
    eng::RefPtr<BasePopUp> popup = outOfMovesPopup_;
    outOfMovesPopup_.reset(nullptr);
    if (eng::Node* dim = popup->getPopupBG())
        dim->removeFromParentAndCleanup(true);
    popup->removeFromParentAndCleanup(true);
}

// Acts only when the touch ends, because the listener is also called for the other touch phases
// and would otherwise buy more than once per tap.
void ArcadeLevelLayer::OutOfMovesPurchase(eng::Ref* /*sender*/, TouchType type) {
    if (type != TouchType::ENDED || !outOfMovesPopup_)
        return;
    members()->gameEndHandled = false;
    // The callback captures nothing and looks up the running scene when the result arrives, since
    // the level may have been left by then. Without a layer or its popup, the result is dropped
    // here.
    Wallet::getInstance()->BuyProduct(kOutOfMovesProduct, [](ECoinsPurchaseStatus status) {
        ArcadeLevelLayer* layer = getRunningScene();
        if (!layer || !layer->outOfMovesPopup_)
            return;
        // Status 0 grants the goods and status 2 opens the coins offer. Any other status changes
        // nothing, and the popup stays as it is.
        if (status == 0) {
            if (MonetizingRemoteConfig::getInstance()->isConsecutiveOutOfMovesActiveFromRemoteConfig()) {
                // The content is granted before the offer type is raised, so the player receives
                // what the current offer showed and not the next one.
                OutOfMovesManager::getInstance()->provideContent(layer);
                OutOfMovesManager::getInstance()->increaseOOMType();
            } else {
                // Gives 5 moves, or 10 seconds on a timed level, as AddMovesOrTime picks one of
                // the two by the level's limit. It also closes the popup and resumes play.
                layer->AddMovesOrTime(5, 10, false);
                BoostManager::getInstance()->BoosterPurchase(NAME_FIREBALL, TYPE_LEVEL, 1, false);
            }
            FireBase::getInstance()->send_On_purchase(
                "out_of_moves", Wallet::getInstance()->GetProductPrice(kOutOfMovesProduct));
        } else if (status == 2) {
            // The package keeps its price as text. It is passed as a number here, whereas the plus
            // button on the coins bar passes 0 because no purchase is waiting.
            const int price = SharedMethods::SToI(OutOfMovesManager::getInstance()->getOOMPackage().price);
            layer->outOfMovesPopup_->GetCoins(false, 3, price, true);
        }
    });
}

// The played time is reset before the request, so that it counts for this video alone.
void ArcadeLevelLayer::ShowVideoClicked(eng::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED)
        return;
    members()->ResetVideoPlayedTime();
    Monetizing::getInstance()->ShowVideoClicked(sender, TouchType::ENDED);
}

void ArcadeLevelLayer::VideoAdCompleted(eng::Ref* sender) {
    members()->gameEndHandled = false;
    Monetizing::getInstance()->VideoAdCompleted(sender);
}

// Stands in for the video when there is no connection: the offer closes without animation, a
// message opens, and the level fails once that message is done.
void ArcadeLevelLayer::showOOMvideoClickedWhenNoConnection(eng::Ref* /*sender*/, TouchType type) {
    if (type != TouchType::ENDED)
        return;
    if (outOfMovesPopup_ && outOfMovesPopup_->isOpen())
        outOfMovesPopup_->closeNoAnimate(nullptr);
    // The message outlives this call, so its callback holds a counted reference that keeps the
    // layer alive until then.
    eng::RefPtr<ArcadeLevelLayer> self(this);
    openErrorPopup("Oops No Video", "  Please connect to the\ninternet to receive rewards", [self] {
        self->MoveCoinsBar(true);
        self->ShowLevelFailed(END_REASON_NO_MOVES);
    });
}

// Puts an ended level back in play with a larger limit. Exactly one argument takes effect: seconds
// when limitKind is 1, moves otherwise. Nothing happens without a mode or a level.
void ArcadeLevelLayer::AddMovesOrTime(int moves, int seconds, bool /*unused*/) {
    if (!arcadeMode_ || !level_)
        return;
    if (level_->limitKind == 1) {
        // The limit of this try's copy of the level grows, never the level set's record:
        // exactly `seconds` remain.
        arcadeMode_->SetCurrentTime(level_->timeLimit);
        // Must follow the line above. With a limit of 60 and 10 seconds bought, the clock is set
        // to 60 and the limit becomes 70, leaving 10. Raising the limit first would set the clock
        // to 70 and leave none.
        level_->timeLimit += seconds;
    } else {
        FireBase::getInstance()->get_level_completed_struct()->extraShotMoves += moves;
        playSound(SharedFiles::getInstance()->GetAddMovesSound());
        arcadeMode_->SetCurrentMoves(arcadeMode_->GetCurrentMoves() + moves);
    }
    ENG_LOGI("level", "level %d goes on: %d moves or %d seconds added", getCurrentLevelFromFactory(),
             level_->limitKind == 1 ? 0 : moves, level_->limitKind == 1 ? seconds : 0);
    eng::RefPtr<ArcadeLevelLayer> self(this);
    // With the popup open, play resumes only after it has closed, so the game does not run on
    // behind the closing animation. Otherwise the mode is released right away.
    if (outOfMovesPopup_ && outOfMovesPopup_->isOpen()) {
        outOfMovesPopup_->CloseWithEndCallback(nullptr, [self] {
            self->MoveCoinsBar(true);
            self->paused_ = false;
            self->setMenuControlsEnabled(true);
            // Tested again because this runs later, when the mode may have gone since the check at
            // the top.
            if (self->arcadeMode_) {
                // The ended state is cleared before touches are let through, so the first touch
                // meets a game that is running again.
                self->arcadeMode_->ClearGameEnded();
                logTouched("false 11");
                self->arcadeMode_->SetIfTouched(false);
            }
        });
        return;
    }
    arcadeMode_->ClearGameEnded();
    logTouched("false 13");
    arcadeMode_->SetIfTouched(false);
}

void ArcadeLevelLayer::ShowLevelFailed(EOnGameEndReason /*reason*/) {
    SharedMembers* m = members();
    const std::string qa = "Level: " + std::to_string(getCurrentLevelFromFactory()) +
                           (m->gameMode == 2 ? " GameMode = Quest" : " GameMode = Puzzle");
    LogManager::LogMessage("qa_level_failed", qa);
    if (arcadeMode_)
        arcadeMode_->GameIsOver();
    paused_ = true;
    if (menuButton_)
        menuButton_->setEnabled(false);
    CloseInGameMenu();
    setLanternsEnabled(false);
    setTouchEnabled(false);
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    eng::RefPtr<ArcadeLevelLayer> self(this);
    const int goal = level_ ? level_->goalKind : 0;
    // For these goals the banner rises to the middle and the pause is lifted. For the others it
    // stays below the screen and only the sound and the wait remain.
    const bool rises = goal == 1 || goal == 3 || goal == 4;
    eng::Sprite* banner = eng::Sprite::create("out_of_popup.png");
    // The sequence also leads on to the end of the game, so it must run even if the picture is
    // missing. The layer then runs it in the banner's place.
    eng::Node* runner = banner ? static_cast<eng::Node*>(banner) : this;
    if (banner) {
        banner->setScale(0.75f * window.width / std::max(1.f, banner->getContentSize().width));
        // Starts a full banner height below the bottom edge, out of sight. The height is read
        // after scaling, so it is the drawn one.
        banner->setPosition(eng::Vec2(window.width / 2, -banner->getBoundingBox().size.height));
        addChild(banner, 100);
    }
    runner->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.5f), eng::CallFunc::create([self, banner, rises, window] {
             playSound(SharedFiles::getInstance()->GetLoseSound());
             if (!rises)
                 return;
             // The banner rises alongside the wait.
             if (banner)
                 banner->runAction(eng::MoveTo::create(0.5f, eng::Vec2(window.width / 2, window.height / 2)));
             self->paused_ = false;
         }),
         eng::DelayTime::create(2.f), eng::CallFunc::create([self] {
             // The scene can be closed during the wait, and the game-over step must not run for a
             // level already left.
             if (!members()->levelSceneClosed)
                 self->OnGameOverAnimEnd();
         }),
         banner ? static_cast<eng::FiniteTimeAction*>(eng::RemoveSelf::create())
                : static_cast<eng::FiniteTimeAction*>(eng::DelayTime::create(0.f))}));
    playSound(SharedFiles::getInstance()->GetRezedoShakeSound());
    // Sent now and not after the animation, so leaving during the 2.5 seconds does not lose the
    // report.
    sendLevelFinishedFailed();
    LogManager::LogMessage("qa_level_failed", qa);
}

// The score falls back to totalScore_ when there is no mode, and the move count to 0 when there is
// no level, so a report goes out in either case.
void ArcadeLevelLayer::sendLevelFinishedFailed() {
    FireBase::getInstance()->send_Level_Finished("Level_Failed", getCurrentLevelFromFactory(), false,
                                                 arcadeMode_ ? arcadeMode_->GetScore() : totalScore_, 0,
                                                 level_ ? level_->moveCount : 0, movesLeft_,
                                                 secondsInLevel());
}

// Builds the bar on demand. MoveCoinsBar calls this every time, and an existing coins label ends
// the later calls at once.
void ArcadeLevelLayer::CreateCoinsBar() {
    if (coinsLabel_)
        return;
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const float layerWidth = getContentSize().width > 0 ? getContentSize().width : window.width;
    coinsBar_ = eng::Sprite::create("mapui_wood_bg.png");
    if (!coinsBar_)
        return;
    // Makes the bar a fifth of the layer's width: with a layer 1000 wide and art 250 wide the
    // scale is 0.8. The floor of 1 prevents a division by zero.
    coinsBar_->setScale(COINS_MENU_SCALE * layerWidth / std::max(1.f, coinsBar_->getContentSize().width));
    const float barHeight = coinsBar_->getBoundingBox().size.height;
    const float topY = topBar_ ? topBar_->getBoundingBox().getMinY() : window.height;
    // Measured down from the lower edge of the top bar, or from the window's top without one: with
    // that edge at 1200 and a bar 100 high, y is 1120.
    coinsBar_->setPosition(eng::Vec2(COINS_MENU_POS_X * layerWidth, topY - COINS_MENU_POS_Y * barHeight));
    coinsBar_->setTag(kCoinsBarTag);
    // The unscaled size, because the coin, label and plus button are placed in the bar's own
    // coordinates and take on its scale.
    const eng::Size bar = coinsBar_->getContentSize();
    if (eng::Sprite* coin = eng::Sprite::create("mapui_coin.png")) {
        coin->setScale(COIN_ON_COINS_MENU_SCALE * bar.height / std::max(1.f, coin->getContentSize().height));
        coin->setPosition(
            eng::Vec2(bar.width * COIN_ON_COINS_MENU_POS_X, bar.height * COIN_ON_COINS_MENU_POS_Y));
        coinsBar_->addChild(coin);
    }
    coinsLabel_ = eng::Label::createWithBMFont("title_font-export.fnt",
                                               std::to_string(Wallet::getInstance()->GetCoinsCount()));
    if (coinsLabel_) {
        coinsLabel_->setPosition(eng::Vec2(bar.width * COINS_COUNT_POS_X, bar.height * COINS_COUNT_POS_Y));
        coinsLabel_->setScale(COINS_COUNT_SCALE * bar.height /
                              std::max(1.f, coinsLabel_->getContentSize().height));
        coinsLabel_->setTag(kCoinsLabelTag);
        coinsBar_->addChild(coinsLabel_, 2);
    }
    // A plain pointer, unlike the counted ones in the delayed callbacks: the button sits below the
    // layer in the scene tree, and a counted reference would make the layer keep itself alive.
    ArcadeLevelLayer* layer = this;
    if (DefaultRezedoMenuItem* plus = DefaultRezedoMenuItem::menuWithFileImageNames(
            "mapui_plus_btn.png", "mapui_plus_btn.png", 1.f, 1.f,
            [layer](eng::Ref*) {
                // The coins offer is opened through the out-of-moves popup, so the plus button
                // does nothing until one has been built.
                if (layer->outOfMovesPopup_)
                    layer->outOfMovesPopup_->GetCoins(false, 3, 0, false);
            },
            false)) {
        plus->setScale(COINS_PLUS_SCALE * bar.height / std::max(1.f, plus->getContentSize().height));
        plus->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        plus->setPosition(
            eng::Vec2(bar.width * PLUS_ON_COINS_MENU_POS_X, bar.height * PLUS_ON_COINS_MENU_POS_Y));
        plus->setEnabled(true);
        eng::Menu* menu = eng::Menu::create({plus});
        menu->setPosition(eng::Vec2());
        coinsBar_->addChild(menu, 2);
    }
    coinsBar_->setVisible(false);
    // Above the popup's order of 100, so the bar stays in view and in reach while the offer is
    // open.
    addChild(coinsBar_, 1000);
}

// Passing true slides the bar out to the left, and false slides it in. Either call builds the bar
// first if needed, and without its picture both do nothing.
void ArcadeLevelLayer::MoveCoinsBar(bool hide, bool /*unused*/) {
    CreateCoinsBar();
    if (!coinsBar_)
        return;
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const float layerWidth = getContentSize().width > 0 ? getContentSize().width : window.width;
    if (hide) {
        // A slide out already under way is left to finish, as a second one would start its 0.2
        // seconds afresh.
        if (coinsBar_->getActionByTag(kHideActionTag))
            return;
        coinsBar_
            ->runAction(eng::MoveTo::create(
                0.2f, eng::Vec2(-COINS_MENU_POS_X * layerWidth, coinsBar_->getPositionY())))
            ->setTag(kHideActionTag);
        return;
    }
    coinsBar_->setVisible(true);
    if (coinsBar_->getActionByTag(kShowActionTag))
        return;
    // The box gives the drawn size. For a bar 200 by 100 under a top bar whose lower edge is at
    // 1200, the target is 260 across and 960 up.
    const eng::Rect box = coinsBar_->getBoundingBox();
    const float visibleHeight = eng::Director::getInstance()->getVisibleSize().height;
    const float y =
        topBar_ ? topBar_->getBoundingBox().getMinY() - COINS_BAR_ON_LEVEL_Y_POSITION * box.size.height
                : visibleHeight - COINS_BAR_ON_LEVEL_Y_POSITION * box.size.height;
    coinsBar_
        ->runAction(eng::MoveTo::create(COINS_BAR_ON_LEVEL_ANIMATION_DURATION,
                                        eng::Vec2(COINS_BAR_ON_LEVEL_X_POSITION * box.size.width, y)))
        ->setTag(kShowActionTag);
}

// Keeps the shown number current while the offer is open, for instance after coins are bought from
// it. The label is tested too, since the bar exists only once something has asked for it.
void ArcadeLevelLayer::OnCoinsCountChanged(Wallet* /*wallet*/, const int& coins) {
    if (outOfMovesPopup_ && outOfMovesPopup_->isOpen() && coinsLabel_)
        coinsLabel_->setString(std::to_string(coins));
}

}  // namespace puzzle
