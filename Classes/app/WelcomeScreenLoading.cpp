// The loading screen's steps: the progress bar, the level sets and stored results, the support
// tickets, the old results' migration, the map build and the wait for the map.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/ClassicDefaultRezedoMenuItem.h"
#include "app/SceneLayer.h"
#include "app/SharedMethods.h"
#include "app/WelcomeScreen.h"
#include "board/LevelCase.h"
#include "board/LevelInitializer.h"
#include "board/LevelsDataManager.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "economy/Wallet.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/menu/Menu.h"
#include "level/ArcadeLevelLayer.h"
#include "level/LevelLayer.h"
#include "map/LevelsMapLayer.h"
#include "online/GameCenter.h"
#include "online/Notifications.h"
#include "online/RemoteConfigManager.h"
#include "online/ZintrelClient.h"
#include "popups/GDPRPopup.h"

namespace classic {

namespace {

const char* const kBarFull = "loading_bar_full.png";
const char* const kBarEmpty = "loading_bar_empty.png";
const char* const kBarFont = "score_font1.fnt";
// Levels below this greatest level get the notices before the first daily bonus.
constexpr int kDailyBonusNoticeLevels = 5;

// "5" -> "05%", "100" -> "100%".
std::string percentText(int percent) {
    char text[16];
    // At least two digits, so the label keeps its width from 00% to 99%. The longest int with its
    // sign, "%" and terminator takes 13 characters, within the 16.
    std::snprintf(text, sizeof text, "%02d%%", percent);
    return text;
}

// A ticket's value: all decimal digits, fitting an int.
bool parseTicketValue(const std::string& text, int& value) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    // from_chars takes no leading spaces or "+", stops at the first character that is not a digit
    // and reports overflow. So "12a" fails on at != end, "3000000000" fails on the error code, and
    // "-5" is turned away by the check of its first character.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && text.front() != '-';
}

// The remote daily-bonus switch: above 0 the map offers the daily bonus.
int dailyBonusController() {
    const std::string text = RemoteConfigManager::getInstance()->getDailyBonusActiveController();
    // Text that does not start with a number, the empty text included, reads as 0 and so leaves
    // the daily bonus off.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

// Builds the bar once; a second call finds progressTimer_ set and returns. All sizes come from the
// full bar's image, scaled to 80% of the window's width: a 400 wide image in a 1000 wide window
// gets scale 2.
void WelcomeScreen::addSyncDataProgreessBar() {
    if (progressTimer_)
        return;
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    eng::Sprite* reference = imageOrEmpty(kBarFull);
    // An image without width counts as 1 wide, which keeps the division below from being by zero.
    const float width = std::max(1.f, reference->getContentSize().width);
    const float scale = 0.8f * window.width / width;
    const eng::Vec2 at(window.width / 2, 2.f * reference->getContentSize().height * scale);
    const eng::Size bar(reference->getContentSize().width * scale, reference->getContentSize().height * scale);

    emptyBar_ = imageOrEmpty(kBarEmpty);
    emptyBar_->setScale(scale);
    emptyBar_->setPosition(at);
    addChild(emptyBar_, 2, kEmptyBarTag);

    progressTimer_ = eng::ProgressTimer::create(imageOrEmpty(kBarFull));
    progressTimer_->setMidpoint(eng::Vec2(0.f, 0.f));
    progressTimer_->setBarChangeRate(eng::Vec2(1.f, 0.f));
    progressTimer_->setPercentage(0.f);
    progressTimer_->setScale(scale);
    progressTimer_->setPosition(at);
    addChild(progressTimer_, 2, kProgressTimerTag);

    loadingLabel_ = eng::Label::createWithBMFont(kBarFont, "Loading...");
    // Sized so that "Loading..." fills a fifth of the bar's width; the percentage uses the same
    // scale so that the two texts match.
    const float labelScale = 0.2f * bar.width / std::max(1.f, loadingLabel_->getContentSize().width);
    loadingLabel_->setScale(labelScale);
    loadingLabel_->setPosition(at.x - 0.35f * bar.height, at.y + 0.06f * bar.height);
    addChild(loadingLabel_, 15);

    percentLabel_ = eng::Label::createWithBMFont(kBarFont, "00%");
    percentLabel_->setScale(labelScale);
    // Anchored at its left edge, so the text grows to the right as digits are added and never runs
    // into "Loading...".
    percentLabel_->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    // Read only after the label has its scale and position, since the percentage is placed from
    // the right edge of this box.
    const eng::Rect loading = loadingLabel_->getBoundingBox();
    percentLabel_->setPosition(loading.getMaxX() + 0.05f * loading.size.width, loadingLabel_->getPositionY());
    addChild(percentLabel_, 15);
}

void WelcomeScreen::setBarVisible(bool visible) {
    // The four parts may still be null when the bar was never built, so each is checked.
    for (eng::Node* node : {static_cast<eng::Node*>(emptyBar_), static_cast<eng::Node*>(progressTimer_),
                            static_cast<eng::Node*>(loadingLabel_), static_cast<eng::Node*>(percentLabel_)})
        if (node)
            node->setVisible(visible);
}

// Runs loading as a chain: steps 0, 1 and 2 each queue their work through after(), and steps 0 and
// 1 then call the next one. Step 2 ends in loadPuzzleLevelsPartTwo, and higher steps only move the
// bar. The order matters: initLevels comes first because the later work asks LevelCase for its
// greatest level.
void WelcomeScreen::loadLevelsScoreAndStarsToArrays(int step) {
    const bool puzzle = puzzle::SharedMembers::getInstance()->gameMode == 0;
    switch (step) {
        case 0:
            // The later targets are shares of mapSteps_ + 2, so this has to be set before any
            // other step runs.
            mapSteps_ = puzzle ? kPuzzleMapSteps : 0;
            targetPercent_ = 6;
            increaseSyncDataProgreessBar();
            after(0.3f, [this] {
                if (puzzle::SharedMembers::getInstance()->gameMode == 0)
                    LevelCase::getInstance()->initLevels();
                loadLevelsScoreAndStarsToArrays(1);
            });
            return;
        case 1:
            targetPercent_ = 100 / (mapSteps_ + 2);
            increaseSyncDataProgreessBar();
            after(0.4f, [this] {
                InitUserLevelsStructures();
                loadLevelsScoreAndStarsToArrays(2);
            });
            return;
        case 2:
            after(0.2f, [this] {
                eng::UserDefault* store = eng::UserDefault::getInstance();
                // The old results are moved once: a missing key reads as true, and it is set to
                // false only after the move has run. It comes after InitUserLevelsStructures, so
                // the current level that updateUserDefault saves and restores is already the right
                // one.
                if (firstStart_ && puzzle::SharedMembers::getInstance()->gameMode == 0 &&
                    store->getBoolForKey("UpdateToAbstractCode", true)) {
                    updateUserDefault();
                    store->setBoolForKey("UpdateToAbstractCode", false);
                    store->flush();
                }
                loadPuzzleLevelsPartTwo();
            });
            return;
        default:
            // A bare screen (never set up) has no map steps: nothing to show.
            if (step < 0 || mapSteps_ <= 0)
                return;
            // Whole-number share of the steps: with mapSteps_ 8, step 3 gives 30 and step 10 gives
            // 100, which starts the wait for the map in increaseSyncDataProgreessBar.
            targetPercent_ = 100 * step / (mapSteps_ + 2);
            increaseSyncDataProgreessBar();
    }
}

// Queues one update for each percent from the last target to the new one. delayCounter_ is not
// reset here, so later updates get longer delays than earlier ones: 0 to 6 takes delays 1 to 7,
// and a following 6 to 10 takes 8 to 12, in units of kPercentStepSeconds.
void WelcomeScreen::increaseSyncDataProgreessBar() {
    startPercent_ = static_cast<int>(currentPercent_);
    if (progressTimer_ && percentLabel_) {
        eng::ProgressTimer* timer = progressTimer_;
        eng::Label* label = percentLabel_;
        for (int percent = startPercent_; percent <= targetPercent_; ++percent) {
            ++delayCounter_;
            after(static_cast<float>(delayCounter_) * kPercentStepSeconds, [timer, label, percent] {
                timer->setPercentage(static_cast<float>(percent));
                label->setString(percentText(percent));
            });
        }
    }
    // Set to the target at once, before the queued updates have been shown, so the next call goes
    // on from there. This also holds without a bar, and loading still reaches its end.
    currentPercent_ = static_cast<float>(targetPercent_);
    // The delay equals that of the last queued update, so polling for the map starts when the bar
    // shows 100%.
    if (targetPercent_ >= 100)
        after(static_cast<float>(delayCounter_) * kPercentStepSeconds,
              [this] { schedule(&WelcomeScreen::checkMapReady, kMapReadyCheckSeconds); });
}

void WelcomeScreen::InitUserLevelsStructures() {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    if (members->gameMode != 0)
        return;
    // Zeroed before the stored data is split and read back after it, so the greatest level does
    // not carry over from an earlier run of this step.
    members->SetUserGreatestLevel(0);
    LevelsDataManager::getInstance()->SplitDataAndUpdateInStack();
    const int greatest = members->GetUserGreatestLevel();
    const int levels = LevelCase::getInstance()->GetGreatestLevel();
    // The level to play is the one after the greatest, except at both ends: with 100 levels, 7
    // gives 8, while 0 stays 0 and 100 stays 100.
    members->SetUserCurrentLevel(greatest == 0 || greatest >= levels ? greatest : greatest + 1);
    ZintrelClient::getInstance()->csGetTickets([](const csTicket& ticket) { return ApplyTicket(ticket); });
}

// False means the key is not one handled here. True means it is, even when the value was refused
// or changed nothing, so the result does not tell whether anything was applied.
bool WelcomeScreen::ApplyTicket(const csTicket& ticket) {
    const bool addCoins = ticket.key == "add_coins";
    const bool setCoins = ticket.key == "set_coins";
    const bool setLevel = ticket.key == "set_level_puzzle";
    if (!addCoins && !setCoins && !setLevel)
        return false;
    int value = 0;
    const bool parsed = parseTicketValue(ticket.value, value);
    // Adding needs more than 0 coins, and a level may not lie beyond the last one. Setting coins
    // or a level to 0 passes.
    if (!parsed || (addCoins && value <= 0) || (setLevel && value > LevelCase::getInstance()->GetGreatestLevel())) {
        ENG_LOGW("app", "support ticket %s: value \"%s\" refused; nothing applied", ticket.key.c_str(),
                 ticket.value.c_str());
        return true;
    }
    if (addCoins) {
        Wallet::getInstance()->FoundCoins(value, "TicketsUpdate");
    } else if (setCoins) {
        const int difference = value - Wallet::getInstance()->GetCoinsCount();
        // set_coins only ever raises the balance: 500 with 300 in the wallet adds 200, and 500
        // with 800 in it does nothing.
        if (difference > 0)
            Wallet::getInstance()->FoundCoins(difference, "TicketsUpdate");
    } else {
        SharedMethods::UpdateLevelsInPuzzleMode(value, 2, false);
    }
    return true;
}

// Copies the old star records, kept under the level's number, to the new keys, which count from 0,
// and lifts each score to at least what its stars require. With greatest_level 4 it visits levels
// 1 to 3. If "stars_3" is 2 and "stars_level_2" is 0, the latter becomes 2 and "score_level_2" is
// raised to level 3's two-star score. Values already higher stay.
void WelcomeScreen::updateUserDefault() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    puzzle::LevelsFactory* factory = puzzle::LevelsFactory::getInstance();
    // Loading a level moves the current level; the migration leaves it where it was.
    const int current = members->GetUserCurrentLevel();
    const int levels = LevelCase::getInstance()->GetGreatestLevel();
    const int greatest = store->getIntegerForKey("greatest_level", 0);
    for (int level = 1; level < greatest && level <= levels; ++level) {
        const std::string starsKey = "stars_level_" + std::to_string(level - 1);
        const std::string scoreKey = "score_level_" + std::to_string(level - 1);
        // A level below the greatest one with no old record counts as one star.
        const int oldStars = store->getIntegerForKey(("stars_" + std::to_string(level)).c_str(), 1);
        int stars = store->getIntegerForKey(starsKey.c_str(), 0);
        if (oldStars > stars) {
            stars = oldStars;
            store->setIntegerForKey(starsKey.c_str(), stars);
        }
        // GetSelectedLevel builds whichever level is current, so this must come before it.
        factory->SetCurrentLevel(level);
        const std::unique_ptr<LevelInitializer> built = factory->GetSelectedLevel();
        // Without a built level or a star count from 1 to 3 there is no threshold to take, so the
        // score is left alone; stars written above are kept.
        if (!built || stars < 1 || stars > 3)
            continue;
        const int starScore = stars == 1   ? built->GetStar1Score()
                              : stars == 2 ? built->GetStar2Score()
                                           : built->GetStar3Score();
        if (store->getIntegerForKey(scoreKey.c_str(), 0) < starScore)
            store->setIntegerForKey(scoreKey.c_str(), starScore);
    }
    // Placed after the loop so that it also runs when levels were skipped with continue.
    factory->SetCurrentLevel(current);
    store->flush();
}

void WelcomeScreen::loadPuzzleLevelsPartTwo() {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    if (members->gameMode == 0) {
        puzzle::LevelsMapLayer::PreloadCache();
        puzzle::LevelLayer::PreloadCaching();
        puzzle::ArcadeLevelLayer::PreloadCaching();
        members->isFirstStart = false;
        // The run's one map: made, built and retained once.
        if (!initial_map_layer) {
            initial_map_layer = puzzle::LevelsMapLayer::create();
            if (initial_map_layer) {
                initial_map_layer->setScene(nullptr);
                initial_map_layer->retain();
            }
        }
        // A player with no finished level gets level 1 built during loading, with the map passed
        // to it. The scene is kept in firstLevelScene_ only when it has a SceneLayer.
        if (members->GetUserGreatestLevel() < 1) {
            members->SetUserCurrentLevel(1);
            eng::Scene* level = puzzle::ArcadeLevelLayer::createScene({0, 0, 0}, initial_map_layer, false);
            if (SceneLayer::of(level)) {
                SceneLayer::setScene(level);
                firstLevelScene_.reset(level);
            } else {
                ENG_LOGE("app", "level 1 could not be built: PLAY will go to the map");
            }
        }
        eng::UserDefault* store = eng::UserDefault::getInstance();
        // The notices are set once: the flag reads as true until it is cleared here, and flush
        // writes it out straight away.
        if (dailyBonusController() > 0 &&
            members->GetUserGreatestLevel() < kDailyBonusNoticeLevels &&
            store->getBoolForKey("send_notification_before_daily_bonus", true)) {
            Notifications::getInstance()->SetNotificationsBeforeFirstDailyBonus();
            store->setBoolForKey("send_notification_before_daily_bonus", false);
            store->flush();
        }
    }
    // Outside the mode check, so ads are muted for a player with sound off in every mode.
    if (!members->GetIfSound())
        puzzle::GameCenter::setMobileAdsMute(true);
}

// Polled on a timer until the map exists and reports itself built.
void WelcomeScreen::checkMapReady(float /*dt*/) {
    if (!initial_map_layer || !initial_map_layer->isMapBuilt())
        return;
    // Stopped before anything else, so the steps below run once and not again at the next tick.
    unschedule(&WelcomeScreen::checkMapReady);
    loadingFinished_ = true;
    setBarVisible(false);
    setMenuEnabled(true);
    // LoadingFinished is reached by one of two ways: from the popup's callback, or directly when
    // no popup was due. The callback looks the screen up through WelcomeScreen::instance instead
    // of holding this, and does nothing when that is null.
    if (!showTargetedGDPRIfNeeded([] {
            if (WelcomeScreen* screen = WelcomeScreen::instance) {
                screen->setGDPROpen(false);
                screen->LoadingFinished();
            }
        }))
        LoadingFinished();
}

}  // namespace classic
