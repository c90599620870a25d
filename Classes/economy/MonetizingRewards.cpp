// Monetizing: the video rewards that the level scene, the map and the boosts deliver.
#include "app/LogManager.h"
#include "app/SceneLayer.h"
#include "app/SharedMethods.h"
#include "app/WelcomeScreen.h"
#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "boosts/BucketManager.h"
#include "boosts/OutOfMovesManager.h"
#include "economy/Monetizing.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/RoiOrOrg.h"
#include "engine/base/Log.h"
#include "level/ArcadeLevelLayer.h"
#include "map/LevelsMapLayer.h"
#include "popups/ErrorPopup.h"
#include "popups/PopUpManager.h"

namespace {

// Does nothing for a null level or one without the popup, so callers need not check.
void closePresentPopup(eng::Node* level) {
    auto* popup =
        level
            ? dynamic_cast<BasePopUp*>(level->getChildByTag(SharedMethods::GenerateTagByName("presentPopup")))
            : nullptr;
    if (popup)
        popup->CloseWithPresetCallback();
}

}  // namespace

void Monetizing::givePresentForFree() {
    auto* level = puzzle::ArcadeLevelLayer::getRunningScene();
    if (!level)
        return;
    closePresentPopup(level);
    // The present goes before the message opens, so it cannot be pressed for a second gift
    // meanwhile.
    removePresent(level);
    // The level is held weakly: the player may leave before pressing OK.
    WeakRef weakLevel(level);
    ErrorPopup* popup = ErrorPopup::Create(
        level, "Congrats!", "This time its on us!",
        [weakLevel] {
            auto* scene = weakLevel.get<puzzle::ArcadeLevelLayer>();
            // A live level is not enough: it may already be closed while its object still exists.
            // The gift of 3 moves or 5 seconds equals the one paid for a watched present video.
            if (scene && !puzzle::SharedMembers::getInstance()->levelSceneClosed)
                scene->AddMovesOrTime(3, 5, false);
        },
        false, true);
    if (popup)
        PopUpManager::getInstance()->PushImmediately(ECurrentLayer, popup);
}

// Also used after a skipped present video, so skipping uses up the present as well. Closing comes
// first, while the popup's callback can still find the item.
void Monetizing::removePresent(eng::Node* level) {
    closePresentPopup(level);
    ExterminatePresent(level);
    presentGiven_ = true;
}

void Monetizing::countWatchedVideoForSegment() {
    RoiOrOrg::getInstance()->UpdateCounterOfWatchedVideo();
}

// Both steps are touch handlers, so a finished touch without a sender stands in for the player's
// press. The level must not be null.
void Monetizing::levelEndStepAfterVideo(puzzle::ArcadeLevelLayer* level, bool won) {
    if (won)
        level->NextLevelClicked(nullptr, eng::ui::Widget::TouchEventType::ENDED);
    else
        level->ReplayLevelClicked(nullptr, eng::ui::Widget::TouchEventType::ENDED);
}

void Monetizing::addMovesOrTime(puzzle::ArcadeLevelLayer* level, int moves, int seconds) {
    level->AddMovesOrTime(moves, seconds, false);
}

void Monetizing::paywallVideoWatched(bool inLevel) {
    // The map kept by the welcome screen is used rather than the running scene, because this video
    // can also be watched inside a level.
    puzzle::LevelsMapLayer* map = classic::WelcomeScreen::initial_map_layer;
    if (!map) {
        ENG_LOGE("economy", "the paywall video is not paid: no map is kept");
        return;
    }
    WeakRef weakMap(map);
    // The flag is cleared and the game goes on only when the map calls back. The level is looked
    // up at that moment, and the map is held weakly, since either may have changed by then.
    map->VideoPayWallWatchCompleted([weakMap, inLevel] {
        puzzle::SharedMembers::getInstance()->SetVideoPaywallAdWatched(false);
        if (inLevel) {
            if (auto* level = puzzle::ArcadeLevelLayer::getRunningScene())
                level->newGameButtonClicked(nullptr, 1);
        } else if (auto* layer = weakMap.get<puzzle::LevelsMapLayer>()) {
            layer->EnterLevelCommon();
        }
    });
}

void Monetizing::payDailyBonusForVideo() {
    auto* map = SceneLayer::runningAs<puzzle::LevelsMapLayer>();
    if (!map) {
        ENG_LOGE("economy", "the daily bonus video is not paid: the map is not showing");
        return;
    }
    // A value below 1 means no bonus is paid, though MapVideoAdCompleted still counts the video.
    if (map->dailyBonusController < 1) {
        ENG_LOGW("economy", "the daily bonus is switched off: nothing is paid for its video");
        return;
    }
    map->DailyVideoWatched();
}

void Monetizing::outOfMovesVideoWatched(puzzle::ArcadeLevelLayer* level, bool offerVideo) {
    level->countOutOfMovesVideo();
    // Three rewards: the plain video gives 3 moves or 5 seconds and frees the bucket; the offer's
    // video gives 5 moves or 10 seconds and a fireball; with the escalating offer on, its manager
    // decides.
    if (!offerVideo) {
        level->AddMovesOrTime(3, 5, false);
        BucketManager::getInstance()->SetBucketClickable(true);
    } else if (!MonetizingRemoteConfig::getInstance()->isConsecutiveOutOfMovesActiveFromRemoteConfig()) {
        level->AddMovesOrTime(5, 10, false);
        BoostManager::getInstance()->BoosterPurchase(NAME_FIREBALL, TYPE_LEVEL, 1, false);
    } else {
        OutOfMovesManager* offer = OutOfMovesManager::getInstance();
        // The content is given before the type is raised, so this video pays the current step and
        // the next one pays the following step.
        offer->provideContent(level);
        offer->increaseOOMType();
    }
    puzzle::SharedMembers::getInstance()->gameEndHandled = false;
}

void Monetizing::fireballAtStartWatched(puzzle::LevelsMapLayer* map) {
    // The boost is set before the level is started, so that it is in place when play begins.
    BoostManager::getInstance()->SetBoost(NAME_FIREBALL, TYPE_LEVEL, 1, false);
    map->PlayLevelClicked(nullptr, eng::ui::Widget::TouchEventType::ENDED);
}
