// The level scene's in-game menu, the back and menu keys, the quit popup and the restart.

#include <algorithm>
#include <array>

#include "app/BaseMediaPlayer.h"
#include "app/DefaultRezedoMenuItem.h"
#include "app/LogManager.h"
#include "app/SharedMethods.h"
#include "app/myutils.h"
#include "board/Ball.h"
#include "board/LevelCase.h"
#include "board/LevelInitializer.h"
#include "board/LevelsFactory.h"
#include "board/RezedosNode.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostHelper.h"
#include "boosts/BoostManager.h"
#include "boosts/OutOfMovesManager.h"
#include "economy/MediationManager.h"
#include "economy/Monetizing.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventListener.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/ui/menu/Menu.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "level/ArcadeLevelLayer.h"
#include "online/FireBase.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/UndoManager.h"

namespace puzzle {

namespace {

// The menu is sized in four measures: the button by the top bar, its place by the window and the
// bar, the buttons by the background's width, and the gaps by a button's height.
constexpr float MENU_BTN_SCALE = 0.1f;
constexpr float MENU_BTN_POS_X = 0.1f;
constexpr float MENU_BTN_POS_Y = 0.5f;
constexpr float MENU_BG_SCALE = 1.3f;
constexpr float MENU_BTNS_SCALE = 0.7f;
constexpr float MENU_BUTTONS_ZIRIR = 0.6f;
constexpr float SETTING_BG_POS_Y = 0.f;
constexpr float kMenuMotionSeconds = 0.1f;
constexpr float kDimSeconds = 0.2f;
constexpr int kMenuDimOpacity = 90;
constexpr int kGiftTag = 13245;

SharedMembers* members() {
    return SharedMembers::getInstance();
}

bool eventLevel() {
    return members()->questControllerVal > 0 && members()->gameMode != 0;
}

// The sound setting is read at each call, so a caller that changes it must store the new value
// first.
void playSound(const char* file) {
    if (members()->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(file, false);
}

// The background and the buttons share this motion and its time, which keeps them together as the
// menu slides in and out.
eng::ActionInterval* slide(const eng::Vec2& to) {
    return eng::EaseSineOut::create(eng::MoveTo::create(kMenuMotionSeconds, to));
}

// A switch item's frame: the 85 x 85 image of its on or off look.
eng::Sprite* switchImage(const char* file) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    if (sprite)
        sprite->setTextureRect(eng::Rect(0, 0, 85, 85));
    return sprite;
}

}  // namespace

// The layout starts from the top bar's rectangle, so the top bar has to exist first; without it no
// menu is made. The background and buttons are set up out of sight to the left, and OpenInGameMenu
// slides them under the menu button.
void ArcadeLevelLayer::CreateInGameMenu() {
    menuOpen_ = false;
    if (!topBar_)
        return;
    SharedFiles* files = SharedFiles::getInstance();
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const float d = static_cast<float>(members()->ballSize);
    const eng::Rect top = topBar_->getBoundingBox();
    auto item = [](const std::string& image, eng::MenuItemSprite::Callback callback) {
        return DefaultRezedoMenuItem::menuWithFileImageNames(image, image, 1.f, 1.f, std::move(callback),
                                                             false);
    };
    // The callbacks hold a plain pointer on purpose: the menu belongs to the layer, and a counted
    // reference in its items would make the two keep each other alive.
    ArcadeLevelLayer* layer = this;
    menuButton_ =
        item(files->GetInGameMenuCloseImage(), [layer](eng::Ref* sender) { layer->OpenInGameMenu(sender); });
    if (!menuButton_)
        return;
    const eng::Size buttonSize = menuButton_->getContentSize();
    // The smaller scale wins, so the button fits a tenth of the top bar's width and also the bar's
    // full height.
    menuButton_->setScale(std::min(MENU_BTN_SCALE * top.size.width / std::max(1.f, buttonSize.width),
                                   top.size.height / std::max(1.f, buttonSize.height)));
    // The button's centre stays at least 0.6 ball sizes from the left edge: with balls of 80 and a
    // window of 400, x is 48 and not 40.
    menuButton_->setPosition(eng::Vec2(std::max(0.6f * d, MENU_BTN_POS_X * window.width),
                                       top.getMinY() + MENU_BTN_POS_Y * top.size.height));
    menuBackground_ = eng::Sprite::create("menuop_bg.png");
    if (!menuBackground_)
        return;
    const eng::Size bgSize = menuBackground_->getContentSize();
    // This height is only a start. It is set again below, once the height of the scaled buttons is
    // known.
    menuBackground_->setScaleY(d * MENU_BG_SCALE / std::max(1.f, bgSize.height));
    menuBackground_->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    menuBackground_->setVisible(false);
    // The mirrored x of the menu button lies left of the window, and CloseInGameMenu slides
    // everything back to it.
    menuBackground_->setPositionX(-menuButton_->getPositionX());

    // The slot numbers matter: 0 is back, 1 sound, 2 music, 3 information and 4 replay.
    // OpenInGameMenu picks out replay by its index, and the stacking below goes by the same order.
    menuItems_[0] = item(files->GetInGameMenuBackImage(), [layer](eng::Ref* sender) {
        // Set before the quit popup opens, so that leaving from there shows the map without
        // opening a level.
        members()->levelToOpenOnMap = -1;
        layer->ExitGameMenu(sender);
    });
    menuItems_[1] = DefaultRezedoMenuItem::menuWithSprites(
        switchImage(members()->GetIfSound() ? "sound_on.png" : "sound_off.png"), nullptr, 1.f, 1.f,
        [layer](eng::Ref* sender) { layer->SoundOnOff(sender); }, false);
    menuItems_[2] = DefaultRezedoMenuItem::menuWithSprites(
        switchImage(members()->GetIfMusic() ? "music_on.png" : "music_off.png"), nullptr, 1.f, 1.f,
        [layer](eng::Ref* sender) { layer->MusicOnOff(sender); }, false);
    menuItems_[3] =
        item(files->GetInGameMenuInfoImage(), [layer](eng::Ref* sender) { layer->ShowInfo(sender); });
    menuItems_[4] = item(files->GetInGamePuzzleMenuReplayImage(), [layer](eng::Ref* sender) {
        if (!members()->GetFTE(24))
            members()->SaveFTE(24);
        layer->ReplayGameMenu(sender);
    });
    const float bgWidth = menuBackground_->getBoundingBox().size.width;
    for (DefaultRezedoMenuItem* entry : menuItems_) {
        if (!entry)
            return;
        entry->setScale(MENU_BTNS_SCALE * bgWidth / std::max(1.f, entry->getContentSize().width));
        entry->setVisible(false);
    }
    // Order in the menu: button, sound, music, information, replay, back.
    eng::Menu* menu = eng::Menu::create(
        {menuButton_, menuItems_[1], menuItems_[2], menuItems_[3], menuItems_[4], menuItems_[0]});
    // With the menu at the origin, button positions are in the layer's own coordinates, the same
    // ones the background uses.
    menu->setPosition(eng::Vec2());
    const int count = static_cast<int>(menuItems_.size());
    // Taken after the scaling above, from the back button, and used as the row height for all
    // five.
    const float itemHeight = menuItems_[0]->getBoundingBox().size.height;
    // Five gaps of 0.6 and four full button heights make seven button heights: with buttons 50
    // high the background is 350 high.
    menuBackground_->setScaleY((itemHeight * MENU_BUTTONS_ZIRIR * static_cast<float>(count) +
                                static_cast<float>(count - 1) * itemHeight) /
                               std::max(1.f, bgSize.height));
    const float bgHeight = menuBackground_->getBoundingBox().size.height;
    // The background is anchored at its bottom edge, so taking its height off the top bar's lower
    // edge makes it hang directly under the bar.
    menuBackground_->setPositionY(top.getMinY() - bgHeight + SETTING_BG_POS_Y * d);
    // Stacked from the background's top downwards; assigned in reverse, the replay item nearest
    // the button.
    float y = menuBackground_->getPositionY() + bgHeight;
    std::array<eng::Vec2, 6> stack{};
    for (int i = 0; i < count; ++i) {
        // Each step down is 1.1 button heights. With buttons of 50 and a top edge at 800, the rows
        // stand at 745, 690, 635, 580 and 525.
        y -= (MENU_BUTTONS_ZIRIR + 0.5f) * itemHeight;
        stack[static_cast<size_t>(i)] = eng::Vec2(menuButton_->getPositionX(), y);
    }
    for (int i = 0; i < count; ++i) {
        // Slot 0, back, gets the lowest row and slot 4, replay, the highest.
        menuOpenPositions_[static_cast<size_t>(i)] = stack[static_cast<size_t>(count - 1 - i)];
        // The buttons start at the background's hidden x but already at their final height, so
        // opening moves them sideways only.
        menuItems_[static_cast<size_t>(i)]->setPosition(
            eng::Vec2(menuBackground_->getPositionX(), menuOpenPositions_[static_cast<size_t>(i)].y));
    }
    // The alpha given here is replaced by 0 on the next line; opening the menu fades the layer to
    // kMenuDimOpacity.
    menuDim_ = eng::LayerColor::create(eng::Color4B{0, 0, 0, 170});
    menuDim_->setOpacity(0);
    addChild(menuDim_, 50);
    addChild(menuBackground_, 50);
    addChild(menu, 50);
    menuButton_->setEnabled(true);
    // While the menu is closed only the menu button may react; the hidden buttons are switched on
    // when the menu opens.
    for (DefaultRezedoMenuItem* entry : menuItems_) entry->setEnabled(false);
}

// The menu does not open while the level is paused, so it cannot come up over a popup that holds
// the pause. Opening takes the pause itself, which stops the level clock in levelTime.
void ArcadeLevelLayer::OpenInGameMenu(eng::Ref* /*sender*/) {
    if (menuOpen_ || paused_ || !menuButton_)
        return;
    playSound(SharedFiles::getInstance()->GetSmallSwishInSound());
    // Slides and fades from a quick close are stopped first, or they would go on pulling against
    // the new ones. CloseInGameMenu does the same.
    menuDim_->stopAllActions();
    menuBackground_->stopAllActions();
    menuDim_->runAction(eng::FadeTo::create(kDimSeconds, kMenuDimOpacity));
    menuOpen_ = true;
    menuButton_->setEnabled(false);
    menuBackground_->setVisible(true);
    menuBackground_->runAction(
        slide(eng::Vec2(menuButton_->getPositionX(), menuBackground_->getPositionY())));
    for (size_t i = 0; i < menuItems_.size(); ++i) {
        DefaultRezedoMenuItem* entry = menuItems_[i];
        // The replay item is the puzzle map's only.
        const bool shown = i != 4 || members()->gameMode == 0;
        entry->stopAllActions();
        entry->setVisible(shown);
        entry->setEnabled(shown);
        entry->runAction(slide(menuOpenPositions_[i]));
    }
    setLanternsEnabled(false);
    paused_ = true;
}

// This undoes what OpenInGameMenu did and also clears paused_. A caller that wants the level to
// stay paused must set the pause again afterwards, as ExitGameMenu does. With the menu closed, the
// call leaves the pause alone.
void ArcadeLevelLayer::CloseInGameMenu() {
    if (!menuOpen_ || !menuButton_)
        return;
    menuDim_->stopAllActions();
    menuBackground_->stopAllActions();
    menuDim_->runAction(eng::FadeTo::create(kDimSeconds, 0));
    menuOpen_ = false;
    playSound(SharedFiles::getInstance()->GetSmallSwishOutSound());
    const float closedX = -menuButton_->getPositionX();
    menuBackground_->runAction(slide(eng::Vec2(closedX, menuBackground_->getPositionY())));
    for (size_t i = 0; i < menuItems_.size(); ++i) {
        menuItems_[i]->stopAllActions();
        // The buttons are switched off before they slide away, so a tap during the motion does
        // nothing.
        menuItems_[i]->setEnabled(false);
        menuItems_[i]->runAction(slide(eng::Vec2(closedX, menuOpenPositions_[i].y)));
    }
    menuButton_->setEnabled(true);
    setLanternsEnabled(true);
    paused_ = false;
}

// Lanterns and menu button go on and off together here, while the pause flag is left to the
// caller.
void ArcadeLevelLayer::setMenuControlsEnabled(bool enabled) {
    setLanternsEnabled(enabled);
    if (menuButton_)
        menuButton_->setEnabled(enabled);
}

void ArcadeLevelLayer::setLanternsEnabled(bool enabled) {
    if (lanternMenu_)
        lanternMenu_->setEnabled(enabled);
}

void ArcadeLevelLayer::SoundOnOff(eng::Ref* sender) {
    SharedMembers* m = members();
    auto* entry = dynamic_cast<eng::MenuItemSprite*>(sender);
    const bool on = !m->GetIfSound();
    // The setting is stored before any sound is asked for, so playSound already sees the new value
    // and the click is heard when sound comes on.
    m->SetIfSound(on);
    if (entry)
        entry->setNormalImage(switchImage(on ? "sound_on.png" : "sound_off.png"));
    if (on) {
        playSound(SharedFiles::getInstance()->GetMenuButtonSound());
        LogManager::LogMessage("qa_sound_status", "ON");
    } else {
        LogManager::LogMessage("qa_sound_status", "OFF");
    }
}

void ArcadeLevelLayer::MusicOnOff(eng::Ref* sender) {
    SharedMembers* m = members();
    auto* entry = dynamic_cast<eng::MenuItemSprite*>(sender);
    const bool on = !m->GetIfMusic();
    m->SetIfMusic(on);
    if (entry)
        entry->setNormalImage(switchImage(on ? "music_on.png" : "music_off.png"));
    if (on) {
        // Switching off stops the music instead of pausing it, so switching on has to start the
        // track anew.
        BaseMediaPlayer::getInstance()->playMusic(SharedFiles::getInstance()->GetInGameBackgroundMusic(),
                                                  true);
        LogManager::LogMessage("qa_musik_status", "Off");
    } else {
        BaseMediaPlayer::getInstance()->stopMusic();
        LogManager::LogMessage("qa_musik_status", "ON");
    }
}

void ArcadeLevelLayer::ShowInfo(eng::Ref* /*sender*/) {
    createStartPopup();
}

// The popup is built on the first ask, kept in howToPopup_ and pushed again later. If it cannot be
// made, nothing is stored and the next ask tries again.
void ArcadeLevelLayer::ShowHowTo(eng::Ref* /*sender*/) {
    if (!howToPopup_) {
        BasePopUp* popup = BasePopUp::CreateHorizontal(
            this, "how_to_play.json", "x_btn", [] {}, nullptr, false, false);
        if (!popup)
            return;
        howToPopup_.reset(popup);
        addChild(popup, 105);
    }
    PopUpManager::getInstance()->Push(EArcadeLevel, howToPopup_.get());
}

// quitPopup_ also serves as the mark that the popup is up: it stays set until dropQuitPopup, and
// until then a second ask is ignored.
void ArcadeLevelLayer::ExitGameMenu(eng::Ref* /*sender*/) {
    if (quitPopup_)
        return;
    const bool event = eventLevel();
    eng::RefPtr<ArcadeLevelLayer> self(this);
    BasePopUp* popup = BasePopUp::CreateVertical(
        this, event ? "quit_game_challenge.json" : "quit_game.json", "x_btn",
        [self] {
            // X resumes.
            if (self->paused_) {
                self->paused_ = false;
                self->setMenuControlsEnabled(true);
            }
            // The X goes through NoButtonClicked as well, but this flag keeps its menu sound
            // silent for this one time; enableControlsAfterQuitPopup then sets it back to true.
            members()->resumeSound = false;
            self->NoButtonClicked(self.get(), TouchType::ENDED);
        },
        nullptr, false, false, false);
    if (!popup)
        return;
    quitPopup_.reset(popup);
    InitclosePopup();
    // InitclosePopup shows the heart on event levels, so this line has to come after it to have
    // the last word: the heart is seen in modes 2 and 3 only.
    if (eng::Node* heart = popup->getChildByName("heart_lose"))
        heart->setVisible(members()->gameMode == 2 || members()->gameMode == 3);
    addChild(popup, 100);
    setLanternsEnabled(false);
    CloseInGameMenu();
    // Closing the menu may just have cleared the pause, so it is set after that call. The
    // lanterns, which closing also switches on, are switched off again in ClosePopUpOpened.
    paused_ = true;
    menuClosingGuard_ = true;
    popup->Open([self] { self->ClosePopUpOpened(); });
    BasePopUp::setChildrenVisibilityByHardMode(popup->getChildren(), HARD_MODE_NORMAL);
    // Set after the hard mode pass over the popup's children, so the information text shows
    // whatever that pass did with it.
    if (eng::Node* info = popup->getChildByName("info_txt"))
        info->setVisible(true);
    SharedMethods::resetAllRecievedItems(popup);
    if (endPopup_)
        SharedMethods::resetAllRecievedItems(endPopup_.get());
}

// A layout may name its quit button either way. "quit_btn1" is preferred, and null comes back when
// there is no popup or neither name is found.
eng::ui::Widget* ArcadeLevelLayer::quitButton() const {
    if (!quitPopup_)
        return nullptr;
    eng::ui::Widget* button = quitPopup_->getChildByName("quit_btn1");
    return button ? button : quitPopup_->getChildByName("quit_btn");
}

void ArcadeLevelLayer::InitclosePopup() {
    if (!quitPopup_)
        return;
    // The quit button stays off while the popup opens; ClosePopUpOpened gives it its listener and
    // then turns it on.
    SharedMethods::TurnOnOffButton(quitButton(), false);
    if (!eventLevel()) {
        SharedMethods::TurnOnOffButton(quitPopup_->getChildByName("resume_btn"), true);
    } else {
        if (eng::Node* heart = quitPopup_->getChildByName("heart_lose"))
            heart->setVisible(true);
        SharedMethods::TurnOnOffButton(quitPopup_->getChildByName("replay_btn1"), true);
    }
}

// Runs as the popup's open callback and connects its two answers: quit, and beside it replay on an
// event level or resume on an ordinary one. The null test covers a popup that was dropped before
// the callback came.
void ArcadeLevelLayer::ClosePopUpOpened() {
    if (!quitPopup_)
        return;
    paused_ = true;
    if (eng::ui::Widget* quit = quitButton()) {
        quit->addTouchEventListener(
            myutils::MakeSafeTouchCallback(this, &ArcadeLevelLayer::YesButtonClicked));
        SharedMethods::TurnOnOffButton(quit, true);
    }
    eng::ui::Widget* second =
        eventLevel() ? quitPopup_->getChildByName("replay_btn1") : quitPopup_->getChildByName("resume_btn");
    if (second) {
        second->addTouchEventListener(
            myutils::MakeSafeTouchCallback(this, eventLevel() ? &ArcadeLevelLayer::ReplayButtonClicked
                                                              : &ArcadeLevelLayer::NoButtonClicked));
        SharedMethods::TurnOnOffButton(second, true);
    }
    InitClosePopUpButtons();
    setLanternsEnabled(false);
}

// Takes touches away from the popup's quit and resume buttons before dropQuitPopup removes it; a
// button that the layout does not have is skipped.
void ArcadeLevelLayer::ClosePopUpClosed() {
    if (!quitPopup_)
        return;
    for (eng::ui::Widget* button : {quitButton(), quitPopup_->getChildByName("resume_btn")})
        if (button)
            button->setTouchEnabled(false);
}

void ArcadeLevelLayer::InitClosePopUpButtons() {
    if (!quitPopup_)
        return;
    if (eng::ui::Widget* video = quitPopup_->getChildByName("video_panel")) {
        video->setVisible(false);
        // These names are looked up inside the video panel, so the buttons meant are the panel's
        // own.
        for (const char* name : {"quit_btn", "boost_replay_btn", "replay_btn"})
            SharedMethods::TurnOnOffButton(eng::ui::Widget::seekWidgetByName(video, name), false);
    }
    // Comes after the panel's buttons are turned off, so that if quitButton finds one of those
    // same widgets, it ends up on.
    SharedMethods::TurnOnOffButton(quitButton(), true);
    if (eventLevel())
        SharedMethods::TurnOnOffButton(quitPopup_->getChildByName("replay_btn1"), true);
}

// The mode's own score is preferred, with totalScore_ as the fallback when no mode exists. It must
// be called before a restart or an exit changes the values it reads.
void ArcadeLevelLayer::sendLevelFinished(const char* event) {
    FireBase::getInstance()->send_Level_Finished(
        event, getCurrentLevelFromFactory(), false, arcadeMode_ ? arcadeMode_->GetScore() : totalScore_, 0,
        level_ ? level_->moveCount : 0, movesLeft_, secondsInLevel());
}

// Each of the two settings is asked for itself, so coming back from an ad does not bring back
// sound or music the player has switched off.
void ArcadeLevelLayer::resumeSoundAndMusic() {
    BaseMediaPlayer* player = BaseMediaPlayer::getInstance();
    if (members()->GetIfSound())
        player->resumeAllEffects();
    if (members()->GetIfMusic())
        player->resumeMusic();
}

// The level's result is sent first, while score and moves are still those of this try. Sounds are
// then stopped for the ad, and the scene is left from the ad's callback.
void ArcadeLevelLayer::YesButtonClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type != TouchType::ENDED)
        return;
    OutOfMovesManager::getInstance()->resetData();
    sendLevelFinished("Level_Exit");
    playSound(SharedFiles::getInstance()->GetCloseBSound());
    BaseMediaPlayer::getInstance()->stopAllEffects();
    BaseMediaPlayer::getInstance()->stopMusic();
    eng::RefPtr<ArcadeLevelLayer> self(this);
    MediationManager::getInstance()->showFullScreenAdPopup(
        [self] {
            // If the scene was closed during the ad, leaving it again would replace whatever scene
            // is showing now.
            if (members()->levelSceneClosed)
                return;
            members()->levelToOpenOnMap = -1;
            self->PopToLevelsMap(false);
            self->resumeSoundAndMusic();
        },
        false, ECurrentLayer, false);
}

void ArcadeLevelLayer::enableControlsAfterQuitPopup() {
    SharedMembers* m = members();
    // resumeSound silences the click for one call only, as it is set back to true right below.
    if (m->GetIfSound() && m->resumeSound)
        playSound(SharedFiles::getInstance()->GetMenuButtonSound());
    m->resumeSound = true;
    if (menuButton_)
        menuButton_->setEnabled(true);
    setLanternsEnabled(true);
    menuClosingGuard_ = false;
    // An open menu holds the pause on its own account, so the level resumes only when the menu is
    // closed.
    if (!menuOpen_)
        paused_ = false;
}

void ArcadeLevelLayer::NoButtonClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type != TouchType::ENDED || !quitPopup_)
        return;
    // The controls come back before the closing has ended. quitPopup_ is still set during that
    // time, so ExitGameMenu and the keys refuse to build a second popup.
    enableControlsAfterQuitPopup();
    // The popup is let go once it has closed; a later back key builds a fresh one.
    eng::RefPtr<ArcadeLevelLayer> self(this);
    quitPopup_->Close(nullptr, [self] { self->dropQuitPopup(); });
}

void ArcadeLevelLayer::dropQuitPopup() {
    if (!quitPopup_)
        return;
    ClosePopUpClosed();
    // The local reference keeps the popup alive after the member is cleared. Clearing the member
    // first means that code called during the removal already finds no quit popup.
    eng::RefPtr<BasePopUp> popup = quitPopup_;
    quitPopup_.reset(nullptr);
    popup->removeFromParentAndCleanup(true);
    // The dimmed background is removed in a step of its own and has to go with the popup, or it
    // would stay over the board.
    if (eng::Node* dim = popup->getPopupBG())
        dim->removeFromParentAndCleanup(true);
}

// The replay answer of the event popup. With no energy left, the quit popup stays where it is and
// the out-of-energy popup is pushed; otherwise one energy is taken after the popup has closed.
void ArcadeLevelLayer::ReplayButtonClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type != TouchType::ENDED || !quitPopup_)
        return;
    enableControlsAfterQuitPopup();
    sendLevelFinished("Level_Replay");
    if (members()->GetEnergyCountOfRevovoRazuv() == 0) {
        openOutOfEnergyPopup();
        return;
    }
    eng::RefPtr<ArcadeLevelLayer> self(this);
    quitPopup_->Close(nullptr, [self] {
        // The popup goes before the restart, which would otherwise still find quitPopup_ set and
        // reset its items.
        self->dropQuitPopup();
        SharedMembers* m = members();
        m->SetEnergyCountOfRevovoRazuv(m->GetEnergyCountOfRevovoRazuv() - 1);
        self->newGameButtonClicked(nullptr, 1);
    });
}

// While the quit popup is up, its received items are reset but no replay starts. Otherwise the
// replay waits for the ad and then closes the menu, which also ends the pause, before the board is
// rebuilt.
void ArcadeLevelLayer::ReplayGameMenu(eng::Ref* sender) {
    if (quitPopup_)
        SharedMethods::resetAllRecievedItems(quitPopup_.get());
    if (endPopup_)
        SharedMethods::resetAllRecievedItems(endPopup_.get());
    if (quitPopup_)
        return;
    members()->replayLevel = true;
    // Paused and not stopped, so that resumeSoundAndMusic can carry on from the same place after
    // the ad.
    BaseMediaPlayer::getInstance()->pauseMusic();
    BaseMediaPlayer::getInstance()->pauseAllEffects();
    eng::RefPtr<ArcadeLevelLayer> self(this);
    // The button is held as well as the layer, because the callback passes it on when the ad is
    // over.
    eng::RefPtr<eng::Ref> from(sender);
    MediationManager::getInstance()->showFullScreenAdPopup(
        [self, from] {
            if (members()->levelSceneClosed)
                return;
            self->CloseInGameMenu();
            self->resumeSoundAndMusic();
            if (eventLevel()) {
                SharedMembers* m = members();
                // Checked before the subtraction, so the energy count does not go below zero: with
                // 0 the popup opens, with 1 the replay leaves 0.
                if (m->GetEnergyCountOfRevovoRazuv() == 0) {
                    self->openOutOfEnergyPopup();
                    return;
                }
                m->SetEnergyCountOfRevovoRazuv(m->GetEnergyCountOfRevovoRazuv() - 1);
            }
            self->newGameButtonClicked(from.get(), 1);
        },
        false, ECurrentLayer, false);
}

void ArcadeLevelLayer::onKeyReleased(int key) {
    // Neither key may disturb an open out-of-moves popup or the win sequence, since both lead to
    // an end of the level on their own.
    if ((outOfMovesPopup_ && outOfMovesPopup_->isOpen()) || winSequenceRunning_)
        return;
    if (key == eng::KeyCode::MENU) {
        if (quitPopup_)
            return;
        if (menuOpen_)
            CloseInGameMenu();
        else
            OpenInGameMenu(nullptr);
        return;
    }
    // Back undoes one step at a time: an open menu is closed first, and only the next press asks
    // to quit.
    if (key == eng::KeyCode::BACK) {
        // A second back press while the quit popup shows changes nothing.
        if (quitPopup_)
            return;
        if (menuOpen_)
            CloseInGameMenu();
        else
            ExitGameMenu(nullptr);
        return;
    }
    LevelLayer::onKeyReleased(key);
}

// Beyond setMenuControlsEnabled, this also hides the menu button and the swap arrows and turns off
// the keys, so that with false the player has no way into the menu or the quit popup.
void ArcadeLevelLayer::EnableAllGameFeatures(bool on) {
    if (lanternMenu_)
        for (eng::Node* child : lanternMenu_->getChildren()) {
            if (auto* item = dynamic_cast<eng::MenuItemSprite*>(child))
                item->setEnabled(on);
            if (child->getTag() == SWAP_ARROWS_TAG)
                child->setVisible(on);
        }
    setLanternsEnabled(on);
    if (menuButton_) {
        menuButton_->setEnabled(on);
        menuButton_->setVisible(on);
    }
    setKeyboardEnabled(on);
}

void ArcadeLevelLayer::OnPopUpOpened() {
    // Closing the menu clears the pause it held, so the test below then finds the level running
    // and pauses it for the popup. In the other order the level would run on behind it.
    CloseInGameMenu();
    if (!paused_) {
        paused_ = true;
        setMenuControlsEnabled(false);
    }
}

// Acts only on a paused level and releases the pause whoever set it, so it must not be called
// while something else still needs the level to stand still.
void ArcadeLevelLayer::OnPopUpClosed() {
    if (paused_) {
        paused_ = false;
        setMenuControlsEnabled(true);
    }
}

// The board counts as moving while its node runs an action with this tag; a motion without the tag
// would not hold back a restart.
bool ArcadeLevelLayer::isBoardMoving() const {
    return rezedosNode_ && rezedosNode_->getActionByTag(kBoardMoveTag);
}

// Starts a level again in this same layer: it waits for the board to rest, clears the last try,
// builds the level now current, and then sets moves, boosts and bucket. A flag other than 0 also
// drops the pre-boosts. An undo comes this way too and skips the steps that would overwrite what
// it restored.
void ArcadeLevelLayer::newGameButtonClicked(eng::Ref* /*sender*/, int flag) {
    UndoManager* undo = UndoManager::getInstance();
    // The undo's restore ends the pending undo during the rebuild: what follows asks this.
    const bool fromUndo = undo->GetUndoBool();
    // A new try has no use for the saved board copy, while an undo still needs it. For the undo,
    // the cannon's running actions are stopped instead.
    if (!fromUndo)
        undo->ClearRezedosMapCopy();
    else if (cannon_)
        cannon_->stopAllActions();
    SharedMembers* m = members();
    m->gameEndHandled = false;
    OutOfMovesManager::getInstance()->resetData();
    BoostManager::getInstance()->UnblockBoostButton();
    forgetOutOfMovesPopup();
    Monetizing::getInstance()->setPresentGiven(false);
    Monetizing::getInstance()->ExterminatePresent(this);
    // A restart asked while the board still moves runs, whole, once the motion has ended.
    if (isBoardMoving()) {
        // Several requests during one motion become a single restart, and a flag once set stays
        // set: a call with 0 followed by one with 1 restarts with 1.
        restartFlag_ = restartFlag_ || flag != 0;
        if (!restartPending_) {
            restartPending_ = true;
            schedule(
                [this](float) {
                    if (isBoardMoving())
                        return;
                    // The check runs each frame until the board rests. It is taken off and both
                    // marks are cleared before the method calls itself, so that the second pass
                    // starts fresh and could wait again if it had to.
                    unschedule("deferred_restart");
                    restartPending_ = false;
                    const int pendingFlag = restartFlag_ ? 1 : 0;
                    restartFlag_ = false;
                    newGameButtonClicked(nullptr, pendingFlag);
                },
                0.f, "deferred_restart");
        }
        return;
    }
    if (eng::Node* gift = getChildByTag(kGiftTag))
        gift->setVisible(false);
    winSequenceRunning_ = false;
    leaving_ = false;
    if (quitPopup_)
        SharedMethods::resetAllRecievedItems(quitPopup_.get());
    if (endPopup_)
        SharedMethods::resetAllRecievedItems(endPopup_.get());
    FireBase* firebase = FireBase::getInstance();
    firebase->get_level_completed_struct()->bombsUsed = 0;
    firebase->get_level_completed_struct()->fireballsUsed = 0;
    firebase->reset_level_completed_struct();
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // The stored number grows by one with each restart that gets this far, so a deferred restart
    // counts once.
    store->setIntegerForKey("unique_screen_id", store->getIntegerForKey("unique_screen_id", 0) + 1);
    store->setBoolForKey("arrow_lantern_bomb_deactive", false);
    store->setBoolForKey("arrow_lantern_fireball_deactive", false);
    // Worked out again for each try because the current level may have moved on; PopToLevelsMap
    // uses it when a won last level is left.
    lastLevel_ = getCurrentLevelFromFactory() == LevelCase::getInstance()->GetGreatestLevel();
    // The two balls are put back to their first places before the board is built. Both must
    // already exist, as neither is tested here.
    myBall_->GetSprite()->setPosition(myBallOrigPos_);
    nextBall_->GetSprite()->setPosition(nextBallOrigPos_);
    EnableAllGameFeatures(true);
    BoostManager* boosts = BoostManager::getInstance();
    if (boosts->GetIsActivateBoost())
        SwitchCannon("cannon_reg.png", nullptr);
    BoostHelper::removeIdleAnimation(boostBall_.get());
    for (eng::MenuItemSprite* button : {superAimButton_, superSwapButton_})
        if (eng::Node* check = button ? button->getChildByTag(kPreBoostCheckTag) : nullptr)
            check->setVisible(false);
    // Score, stars and message marks are cleared before the build, so the new try can earn its
    // stars and show its messages again.
    totalScore_ = 0;
    stars_ = 0;
    levelMessageShown_ = false;
    twoColoursShown_ = false;
    clearLastRezedosWithBucketAimBorder();
    for (eng::Node* overlay : starOverlays_)
        if (overlay)
            overlay->setVisible(false);
    if (bar_) {
        // Stopping the fill comes first; a fill still running would raise the bar again after it
        // was set to 0.
        bar_->stopAllActions();
        bar_->setPercentage(0.f);
    }
    // From here on level_ and arcadeMode_ are read as the new try's, so what depends on them has
    // to stay below this call.
    buildLevelAndBoard();
    // An undo keeps the bucket, the moves and the undos as its restore left them.
    if (fromUndo)
        BoostManager::getInstance()->SetArcadeRezedosModePointer(arcadeMode_.get());
    else
        restartBoostsAndBucketPointers();
    // Puts the label on 0. No star can come of it, since with nothing added no threshold lies
    // between the old and the new score.
    ScoreAdded(0, 0);
    // The full number of moves is given out only for a real new try; after an undo it would wipe
    // out the restored count.
    if (!fromUndo && arcadeMode_ && level_) {
        MovesChanged(level_->moveCount);
        undo->NewLevelStarted(world_.get(), arcadeMode_.get(), level_->moveCount);
    }
    if (flag != 0) {
        // Next and replay start the level without the pre-boosts the last try switched on.
        superAimActive(false, true);
        if (afterNextBall_)
            superSwapActive(false, true);
        m->superSwapActive = false;
    }
    if (m->gameMode != 0)
        HideExtraShotsButton();
    MoveBoard(false, true, 0, members()->visibleRows, nullptr, false);
    createStartPopup();
    repositionLanterns();
    outOfMovesVideos_ = 0;
    // The start time is taken after the board is built, so the building does not count as playing
    // time.
    levelStartSeconds_ = eng::Clock::nowSeconds();
    firebase->send_Level_Started(getCurrentLevelFromFactory());
    if (m->gameMode == 2)
        m->questEnergyTaken = false;
    // The same split as above: an undo keeps its bucket.
    if (!fromUndo)
        restartBucket();
    turnOnSuperSwapAndSuperAim();
    showEndPopupAd(false);
    won_ = false;
    boosts->ResetBoostsInNewLevel(fromUndo);
    refreshSuperAimButton();
}

// A missing amount reads as 2. The plus sign appears when fewer than 1 is left, but the button
// stays enabled at any amount.
void ArcadeLevelLayer::refreshSuperAimButton() {
    if (!superAimButton_)
        return;
    const int amount = eng::UserDefault::getInstance()->getIntegerForKey("super_aim_amount", 2);
    if (superAimParts_.plus)
        superAimParts_.plus->setVisible(amount < 1);
    superAimButton_->setEnabled(true);
    // The cast gives null when the part is absent or not a label, and the number is then left out.
    if (auto* label = dynamic_cast<eng::Label*>(superAimParts_.amount))
        label->setString(std::to_string(amount));
}

}  // namespace puzzle
