#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "app/WeakRef.h"
#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

namespace eng {
class Node;
class Ref;
}  // namespace eng
namespace puzzle {
class ArcadeLevelLayer;
class LevelsMapLayer;
}  // namespace puzzle

// The monetization service: the rewarded-video buttons and their rewards by zone, the map's coin
// video button, the level's present, the video-store bundles, the share flag, the copy of the coin
// balance the host reads and the inactive-player interstitial test.
//
// A press remembers its widget weakly, so a widget gone before its video ends gets no reward and
// is never enabled again. Day keys ("last_map_watched_day", "last_level_watched_day",
// "last_win_watched_day", "last_lose_watched_day") hold the day of the year ("%j", local time) of
// the last paid coin video of that kind. Video-store keys: per bundle its key (videos watched) and
// "key_last_rv_zero" + key (the second it was last paid), ints in the per-user store.
//
// Ownership: a process-wide singleton created on first use (safely from any thread), never
// destroyed by the game. Threading: game thread, except the balance copy and the share flag,
// which host threads read and write.
class Monetizing {
public:
    static constexpr const char* VIDEOADS = "Rewarded_Videos";
    static constexpr const char* SHARE_LOG_TAG = "share_button";
    static constexpr const char* kBeginnerBundle = "BEGINNER'S BUNDLE";
    static constexpr const char* kShooterBundle = "SHOOTER BUNDLE";
    static constexpr const char* kSuperBundle = "SUPER BUNDLE";
    static constexpr int kDaySeconds = 86400;

    static Monetizing* getInstance();
    // Forgets the singleton and its run state (tests; the game never calls it).
    static void destroyInstance();

    // --- Video buttons -------------------------------------------------------------------------
    // The touch handler of every video button; acts on the end of a touch. Without a connection an
    // error popup opens; the consent question may come first; then ShowVideoClickedPartTwo.
    void ShowVideoClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Disables the widget, picks the zone from its name and asks for the video. Null: the last
    // pressed widget (nothing when there is none or it has gone).
    void ShowVideoClickedPartTwo(eng::Ref* sender);
    // The zone a press of `sender` asks for, given the running scene.
    static const char* zoneForWidget(eng::Ref* sender);
    // The completion of every video that ShowVideoClickedPartTwo asked for.
    void VideoAdCompleted(eng::Ref* sender);
    void ArcadeVideoAdCompleted(eng::Ref* sender);
    void MapVideoAdCompleted(eng::Ref* sender);
    void ArcadeModeVideoAdCompleted(eng::Ref* /*sender*/) {}
    // Pays `amount` coins ("coinVideo" and the like) through the wallet with a coin burst at the
    // widget on `parent`; with `hide` the widget is disabled and hidden. False (nothing paid) unless
    // both are given and the sender is a button or a menu item, or when `amount` is below 1.
    bool addCoinsForVideo(eng::Node* parent, eng::Ref* sender, int amount, const char* reason, float unused,
                          bool hide);
    // Touch and visibility of `widget` follow VideoAds::canShow(5); on the level scene the press is
    // bound to ShowVideoClicked again.
    void reActiveVideoBtn(eng::ui::Widget* widget);

    // Today's day of the year, "%j" in local time of eng::Clock ("001" to "366").
    static std::string getCurrentDay();

    // --- The map's coin-video button ------------------------------------------------------------
    // The map video's remote switch, asked once.
    bool isMapRvActive();
    void showDailyMapVideoButton();
    void createMapTV(eng::Node* map, eng::Vec2 position);
    void MapTV_HideMenu();
    void MapTV_ShowMenu();
    eng::Node* getMapVideoButton() const { return mapVideoButton_.get<eng::Node>(); }

    // --- The level's present --------------------------------------------------------------------
    int getStartPresentMove() const;
    bool getPresentGiven() const { return presentGiven_; }
    void setPresentGiven(bool given) { presentGiven_ = given; }
    void createPresentButton(eng::Node* parent, eng::Vec2* position, bool withPopup);
    void createPresentPopup(eng::Node* parent);
    void openPresentPopup(eng::Ref* item);
    void ExterminatePresent(eng::Node* parent);

    // --- Generic builders -------------------------------------------------------------------------
    // A one-item menu at depth 2 on `parent`, item and menu tagged with `name`, sliding in from
    // (2x, y) to `position`; its press calls `onPress` with the item.
    eng::Node* createGenericButtonOnScene(eng::Node* parent, const std::string& image, eng::Vec2 position,
                                          const std::string& name, std::function<void(eng::Ref*)> onPress);
    // A vertical popup from "<layout>.json" at depth 150 on `parent`, tagged `popupName`, whose
    // `buttonName` child (tagged `buttonTagName`) asks for a video.
    eng::Node* createGenericPopup(eng::Node* parent, const std::string& layout, const std::string& popupName,
                                  const std::string& buttonName, const std::string& buttonTagName,
                                  std::function<void()> onClose);

    // --- Video-store bundles --------------------------------------------------------------------
    static std::string getKeyForBundle(const std::string& name);
    int getFireBaseMaxRvPerBundle(const std::string& name);
    // Videos still to watch before the bundle pays: 0 while it waits after a payment, else
    // max(0, cost - watched).
    int getRvCounterOnBundle(const std::string& name);
    // More than seven days since the bundle was last paid for videos.
    bool hasPassed24Hours(const std::string& name);
    // One finished store video: counts it; pays the bundle once the count reaches a cost above 0.
    void onRvVideoShownOnStore(const std::string& name, bool skipped);
    void onRvCounterReachedZero(const std::string& name);
    void giveRewardForBundle(const std::string& name);
    bool hasAllCountersReachedZero();
    bool shouldShowRvBundle(const std::string& name);
    bool isUserFromFireBaseTheSame();
    bool isOnMinLevelToShowRVStore();
    static bool stringEquals(const std::string& a, const std::string& b);

    // --- Host's copies and flags ------------------------------------------------------------------
    // The copy of the coin balance that the host reads; no other effect.
    void setCoinsBalance(int coins) { coinsBalance_.store(coins); }
    int getCoinsBalance() const { return coinsBalance_.load(); }
    // Set by the host's share-completed report; read and cleared when the game comes back.
    bool getShareCompletedStatus() const { return shareCompleted_.load(); }
    void setShareCompletedStatus(bool completed) { shareCompleted_.store(completed); }

    // --- Inactive-player interstitial ---------------------------------------------------------------
    bool shouldShowInterstitialWhenUseInActive();
    bool hasFillForInter() const;
    void increaseNumOfUserInActiveInter() { ++inactiveInterstitials_; }
    int getNumberOfUserInActiveInterShown() const { return inactiveInterstitials_; }

    // --- Fireball video at level start --------------------------------------------------------------
    int getNumberOfTimesShownRvFromStartGamePopUp() const { return startGameVideos_; }
    void setNumberOfTimesShownRvFromStartGamePopUp(int count) { startGameVideos_ = count; }

    // --- For the QA console, and members nothing calls --------------------------------------------
    std::string getBannerId() const;
    std::string getRewardedVideoId() const;
    std::string getInterstitialId() const;
    std::string getAppId() const;
    void setJavaLogFlagEnable(bool enabled) const;
    void LoadFireball();
    void SetJsonText(eng::Node* popup);
    void createLevelTV(eng::Node* parent, eng::Vec2 position);
    void createWinGameRV(eng::Node* parent, eng::Node* popup);
    void SecondFourthVideoPopup();
    std::vector<int> getVideoPopupPlaces() const;

private:
    Monetizing() = default;

    // The day key of a paid coin video for `zone`, or null.
    static const char* dayKeyForZone(const std::string& zone);
    // Enables again (or not) the button or menu item `sender`.
    static void setWidgetEnabled(eng::Ref* sender, bool enabled);
    void payDailyBonusForVideo();

    // The rewards that other screens deliver (MonetizingRewards.cpp).
    void givePresentForFree();
    void removePresent(eng::Node* level);
    void countWatchedVideoForSegment();
    void levelEndStepAfterVideo(puzzle::ArcadeLevelLayer* level, bool won);
    void addMovesOrTime(puzzle::ArcadeLevelLayer* level, int moves, int seconds);
    void paywallVideoWatched(bool inLevel);
    void outOfMovesVideoWatched(puzzle::ArcadeLevelLayer* level, bool offerVideo);
    void fireballAtStartWatched(puzzle::LevelsMapLayer* map);

    std::atomic<int> coinsBalance_{0};
    std::atomic<bool> shareCompleted_{false};
    int inactiveInterstitials_ = 0;
    int startGameVideos_ = 0;
    int mapRvActive_ = -1;
    bool presentGiven_ = false;
    std::string lastMapWatchedDay_;
    WeakRef mapVideoButton_;
    WeakRef lastPressed_;
};
