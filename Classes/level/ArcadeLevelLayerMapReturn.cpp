// The level scene's end popup buttons (next, replay, X) and the one way back to a map.

#include <cstdio>

#include "app/BaseMediaPlayer.h"
#include "app/LogManager.h"
#include "app/SharedMethods.h"
#include "app/WelcomeScreen.h"
#include "board/LevelCase.h"
#include "board/LevelsFactory.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "economy/MediationManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "level/ArcadeLevelLayer.h"
#include "map/ChallengeMapLayer.h"
#include "map/LevelsMapLayer.h"
#include "map/OutOfEnergyPopup.h"
#include "map/ZavaviRiraMapLayer.h"
#include "online/FireBase.h"
#include "popups/BasePopUp.h"
#include "popups/ELayersType.h"
#include "popups/PopUpManager.h"

namespace puzzle {

namespace {

SharedMembers* members() {
    return SharedMembers::getInstance();
}

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}

// Both parts are needed: a mode other than 0 with no quest value is handled as an ordinary level,
// with no energy taken and a return to the level map.
bool eventLevel() {
    return members()->questControllerVal > 0 && members()->gameMode != 0;
}

void menuButtonSound() {
    if (members()->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(SharedFiles::getInstance()->GetMenuButtonSound(),
                                                        false);
}

}  // namespace

// Part two runs at once when no ad is due, otherwise from the ad popup's callback. The callback
// holds a reference to the layer, so the layer outlives the ad.
void ArcadeLevelLayer::runBehindInterstitial(std::function<void()> partTwo) {
    if (!showInterstitialOnEndButtons()) {
        partTwo();
        return;
    }
    eng::RefPtr<ArcadeLevelLayer> self(this);
    MediationManager::getInstance()->showFullScreenAdPopup(
        [self, partTwo = std::move(partTwo)] {
            // The scene may have been closed while the ad was up; part two would then act on a
            // level that has been left, so it is dropped.
            if (!members()->levelSceneClosed)
                partTwo();
        },
        false, EArcadeLevel, false);
}

// Only the end of a touch counts, so one press asks once. The call goes on to part two with ENDED
// written out, because part two makes the same test again.
void ArcadeLevelLayer::NextLevelClicked(eng::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED)
        return;
    LogManager::LogMessage("vexo_inter", "NextLevelClicked");
    eng::RefPtr<ArcadeLevelLayer> self(this);
    runBehindInterstitial([self, sender] {
        LogManager::LogMessage("vexo_inter", "call back from inter calling NextLevelClickedPartTwo");
        self->NextLevelClickedPartTwo(sender, TouchType::ENDED);
    });
}

void ArcadeLevelLayer::ReplayLevelClicked(eng::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED)
        return;
    eng::RefPtr<ArcadeLevelLayer> self(this);
    runBehindInterstitial([self, sender] { self->ReplayLevelClickedPartTwo(sender, TouchType::ENDED); });
}

void ArcadeLevelLayer::XButtonClicked(eng::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED)
        return;
    eng::RefPtr<ArcadeLevelLayer> self(this);
    runBehindInterstitial([self, sender] { self->XButtonClickedPartTwo(sender, TouchType::ENDED); });
}

// Without an end popup there is nothing to leave, so the call is ignored. Mode 0 goes on to the
// next level in this same scene, while an event level goes back to its map.
void ArcadeLevelLayer::NextLevelClickedPartTwo(eng::Ref* /*sender*/, TouchType type) {
    if (type != TouchType::ENDED || !endPopup_)
        return;
    LogManager::LogMessage("vexo_inter", "NextLevelClickedPartTwo start");
    SharedMembers* m = members();
    // Disabled before the popup starts to close, so that a second tap cannot ask for the next
    // level again.
    if (nextButton_)
        nextButton_->setEnabled(false);
    m->nextLevel = true;
    menuButtonSound();
    // From here MovesChanged stores the count in movesLeft_ again, which the coming restart relies
    // on.
    modeReady_ = true;
    FireBase::getInstance()->reset_level_completed_struct();
    eng::RefPtr<ArcadeLevelLayer> self(this);
    if (m->gameMode == 0) {
        // The next level starts from the close callback, and the captured reference keeps the
        // layer alive until then.
        endPopup_->Close([self] { self->nextLevelInPlace(); }, nullptr);
    } else if (eventLevel()) {
        store()->setBoolForKey("christ_mode_open_level_popup", true);
        endPopup_->Close(
            [self] {
                members()->levelToOpenOnMap = LevelsFactory::getInstance()->GetCurrentLevel();
                self->PopToLevelsMap(false);
            },
            nullptr);
    }
}

// If level 7 was just finished, 7 is noted for the map and as the greatest level, and 8 becomes
// the current one. The current level must move on before the restart, which reads it to build the
// board.
void ArcadeLevelLayer::nextLevelInPlace() {
    LevelsFactory* levels = LevelsFactory::getInstance();
    const int current = levels->GetCurrentLevel();
    members()->levelToOpenOnMap = current;
    unpauseControls();
    levels->SetGreatestLevel(current);
    levels->SetCurrentLevel(current + 1);
    // The map's video paywall may stand before the next level; it starts the level itself.
    LevelsMapLayer* map = classic::WelcomeScreen::initial_map_layer;
    // The paywall takes over only when a map is kept, it applies, and its video has not been
    // watched; failing any of these, the level starts directly.
    if (map && map->paywallApplies() && !members()->GetVideoPaywallAdWatched()) {
        map->VideoPayWallCreated();
        if (BasePopUp* paywall = map->getPaywallPopup()) {
            map->initSpecialAdLocationForPlaceMent(3, false, paywall);
            moveEndGamePopUpForSpecialAdIfNeeded(paywall);
        }
        return;
    }
    // Flag 1 makes the restart switch off the pre-boosts of the last try.
    newGameButtonClicked(nullptr, 1);
}

// A layer that is not paused is left alone, so controls switched off for another reason stay off.
void ArcadeLevelLayer::unpauseControls() {
    if (!paused_)
        return;
    paused_ = false;
    setMenuControlsEnabled(true);
}

// An ordinary level restarts for free and with flag 0, which leaves the pre-boosts on. An event
// level costs one energy and restarts with flag 1.
void ArcadeLevelLayer::ReplayLevelClickedPartTwo(eng::Ref* /*sender*/, TouchType type) {
    if (type != TouchType::ENDED || !endPopup_)
        return;
    SharedMembers* m = members();
    menuButtonSound();
    BoostManager::getInstance()->UnblockBoostButton();
    m->replayLevel = true;
    eng::RefPtr<ArcadeLevelLayer> self(this);
    if (!eventLevel()) {
        endPopup_->Close(
            [self] {
                self->unpauseControls();
                self->newGameButtonClicked(nullptr, 0);
            },
            nullptr);
        return;
    }
    // Asked before the end popup closes, so a player with no energy still has that popup when the
    // out-of-energy popup goes away.
    if (m->GetEnergyCountOfRevovoRazuv() == 0) {
        openOutOfEnergyPopup();
        return;
    }
    endPopup_->Close(
        [self] {
            self->unpauseControls();
            SharedMembers* shared = members();
            // The energy is taken only once the popup has closed, right before the restart it pays
            // for.
            shared->SetEnergyCountOfRevovoRazuv(shared->GetEnergyCountOfRevovoRazuv() - 1);
            self->newGameButtonClicked(nullptr, 1);
        },
        nullptr);
}

void ArcadeLevelLayer::XButtonClickedPartTwo(eng::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED || !endPopup_)
        return;
    if (auto* button = dynamic_cast<eng::ui::Widget*>(sender))
        button->setEnabled(false);
    // A negative value tells PopToLevelsMap to show the map's menu instead of opening a level.
    members()->levelToOpenOnMap = -1;
    if (store()->getBoolForKey("did_last_try_win", true)) {
        LevelsFactory* levels = LevelsFactory::getInstance();
        // The current level moves on only while it is below the greatest: with a greatest of 9,
        // level 7 becomes 8 and level 9 stays.
        if (levels->GetCurrentLevel() < LevelCase::getInstance()->GetGreatestLevel())
            levels->SetCurrentLevel(levels->GetCurrentLevel() + 1);
        showEndPopupAd(false);
        PopToLevelsMap(false);
    }
    eng::RefPtr<ArcadeLevelLayer> self(this);
    endPopup_->Close(
        [self] {
            self->showEndPopupAd(false);
            self->unpauseControls();
            self->PopToLevelsMap(false);
        },
        nullptr);
}

// CHALLENGE_ZAVAVI_RIRA has a map layer of its own; the other types share ChallengeMapLayer.
eng::Scene* ArcadeLevelLayer::eventMapScene(ChallengeType type) {
    return type == CHALLENGE_ZAVAVI_RIRA ? ZavaviRiraMapLayer::createScene()
                                         : ChallengeMapLayer::createScene();
}

void ArcadeLevelLayer::openOutOfEnergyPopup() {
    // One out-of-hearts popup per scene, opened again on later asks.
    auto* popup = dynamic_cast<OutOfEnergyPopup*>(getChildByTag(kOutOfEnergyPopupTag));
    if (!popup) {
        popup = OutOfEnergyPopup::Create(this, [] {});
        if (!popup) {
            ENG_LOGW("level", "no out-of-hearts popup layout: the level is not replayed");
            return;
        }
        popup->setTag(kOutOfEnergyPopupTag);
        addChild(popup, 100);
    }
    // A popup that is already open is not pushed a second time.
    if (!popup->isOpen())
        PopUpManager::getInstance()->Push(EArcadeLevel, popup);
}

void ArcadeLevelLayer::PopToLevelsMap(bool /*unused*/) {
    // The end popup's X after a win and its close both ask to leave: the scene is left once.
    if (leaving_)
        return;
    // The restart clears this flag again, so a new try in the same scene can be left in its turn.
    leaving_ = true;
    SharedMembers* m = members();
    winSequenceRunning_ = false;
    m->inLevel = false;
    eng::Scene* scene = nullptr;
    // An event level goes back to its own event's map (by the mode played), or to the level map
    // once that event's window has closed.
    const ChallengeType played = m->gameMode == 2 ? CHALLENGE_REVOVO_RAZUV : CHALLENGE_ZAVAVI_RIRA;
    // When the event has closed in the meantime, even an event level takes the other branch and
    // returns to the level map.
    if (eventLevel() &&
        SharedMethods::getTimeLimitForChallenge(played) != SharedMethods::CHALLENGE_CLOSED_TIME_LIMIT) {
        scene = eventMapScene(played);
        LogManager::LogMessage("qa_scene", "Current location = Quest LEVEL Map");
    } else {
        LevelsMapLayer* map = classic::WelcomeScreen::initial_map_layer;
        if (lastLevel_ && won_) {
            char key[48];
            // The key carries the greatest level, so the mark belongs to that level count: a
            // greatest of 120 writes "no_more_levels_120", and a later greatest of 140 starts with
            // a key not yet set. The longest int fits the buffer with room to spare.
            std::snprintf(key, sizeof(key), "no_more_levels_%d",
                          LevelCase::getInstance()->GetGreatestLevel());
            if (!store()->getBoolForKey(key, false))
                store()->setBoolForKey(key, true);
        }
        if (map) {
            // A level of 0 or more opens the one after it, so 7 opens 8; a negative value only
            // closes the start popup and shows the menu.
            if (m->levelToOpenOnMap < 0) {
                map->closeStartPopUp();
                map->ShowMenu();
            } else {
                map->OpenPreLevelCommon(m->levelToOpenOnMap + 1, false, false, false, false, 0, true, false);
            }
            map->mapReturned();
        }
        if (!m->GetFTE(33))
            m->SaveFTE(33);
        scene = eng::Scene::create();
        if (map) {
            // The map moves from its old parent to the new scene. Removal gives up the parent's
            // reference, and without this one the map could be destroyed before it is added again.
            // Removing it without cleanup keeps it fit for further use.
            eng::RefPtr<LevelsMapLayer> keep(map);
            map->removeFromParentAndCleanup(false);
            scene->addChild(map);
        } else {
            ENG_LOGW("level", "no kept map layer: the way back shows an empty scene");
        }
        LogManager::LogMessage("qa_scene", "Current location = Puzzle Levels Map");
    }
    eng::Director::getInstance()->replaceScene(scene);
}

}  // namespace puzzle
