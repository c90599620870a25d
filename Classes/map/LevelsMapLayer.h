#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ChallengeType.h"
#include "economy/ICoinsCountChanged.h"
#include "economy/ITransactionObserver.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "engine/ui/extension/ScrollViewDelegate.h"
#include "engine/ui/extension/TableViewDataSource.h"
#include "map/LevelMeta.h"
#include "online/ZintrelTypes.h"
#include "popups/SettingsPopupMethods.h"

class BasePopUp;
class PurchaseBoostPopup;
class DefaultRezedoMenuItem;
class LevelInitializer;
class WebSprite;

namespace eng {
class Label;
class Menu;
class Scene;
class Sprite;
class SpriteBatchNode;
namespace extension {
class ScrollView;
}
}  // namespace eng

namespace puzzle {

// The level map's layer: the one map layer that the loading screen builds and the rest of the run
// reuses. Code outside the map tells "the map is showing" by this type.
//
// The build is staged: setScene() starts setSceneScheduled(0), and each of steps 0 to 6 schedules
// the next 0.05 s later on the loading screen (when one is running, which also gets its own
// loading step, WelcomeScreen::loadLevelsScoreAndStarsToArrays(step + 3)) or on the map itself;
// isMapBuilt() turns true at step 7.
//
// The top menu: CreateTopMenu() builds the map's own groups, then calls CreateEventButtons(),
// the one place where the event buttons, the daily bonus and the starter pack add theirs;
// HideMenu()/ShowMenu() move the map's groups and call HideEventButtons()/ShowEventButtons().
// Those three hooks live in LevelsMapLayerEvents.cpp.
//
// Ownership: an engine object owned by its scene; the loading screen keeps the run's one map
// (classic::WelcomeScreen::initial_map_layer), which moves into a fresh scene whenever the player
// comes back to the map. Game thread only.
class LazyNodeMap;

class LevelsMapLayer : public SettingsPopupMethods,
                       public eng::extension::ScrollViewDelegate,
                       public eng::extension::TableViewDataSource,
                       public ITransactionObserver,
                       public ICoinsCountChanged {
public:
    // Called once, at build step 4, with the layer.
    using CreatedCallback = std::function<void(LevelsMapLayer*)>;

    // The map's tags.
    static constexpr int kBandMenuTag = 12345;
    static constexpr int kPreLevelPopupTag = 123123;
    static constexpr int kSuperAimButtonTag = 901;
    static constexpr int kSuperSwapButtonTag = 902;
    static constexpr int kVideoTagTag = 546;
    // The build's steps and the time between them.
    static constexpr int kLastBuildStep = 7;
    static constexpr float kBuildStepSeconds = 0.05f;
    // Levels per trail section, and the button places one section image holds (image pixels).
    static constexpr int kLevelsPerSection = 11;
    static constexpr int kLevelPlaceCount = 14;
    static const eng::Vec2 kLevelPlaces[kLevelPlaceCount];
    // Every fifth level from level index 2 carries a coin of this value.
    static constexpr int kCoinLevelsInterval = 5;
    static constexpr int kCoinLevelValue = 5;
    // The level whose first start may ask for a video first.
    static constexpr int kPaywallLevel = 5;
    static constexpr int kPaywallCoins = 15;
    // Friends' picture stacks beside a button: its tag + this.
    static constexpr int kFriendStackTagOffset = 9001;
    static constexpr int kMaxFriendPictures = 3;
    static constexpr int kFriendsSpinnerTag = 6002;
    static constexpr int kRateUsButtonTag = 15749;
    static constexpr int kExitRateUsButtonTag = 13749;
    // The pre-boosts' purchase products.
    static constexpr int kSuperAimMapProduct = 20;
    static constexpr int kSuperSwapMapProduct = 21;

    // The layer, not yet built (setScene builds it); null when init fails.
    static LevelsMapLayer* create(CreatedCallback callback = nullptr);
    // A new scene holding a new layer as its only game layer.
    static eng::Scene* createScene(CreatedCallback callback = nullptr);
    // The caches the map draws from: the level-button and coin sheets, the map's sounds and music.
    // The loading screen calls it before it creates the map.
    static void PreloadCache();

    // The scene set-up hook: clears the map-destroyed flag and starts the staged build.
    void setScene(eng::Scene* scene) override;
    // One build step (0..7).
    void setSceneScheduled(int step);
    // Set at the build's last step; the loading screen polls it.
    bool isMapBuilt() const { return mapBuilt_; }

    // --- Entering a level and coming back -------------------------------------------------------
    // Fills and opens the pre-level popup "start_game" for level number `level`; the other
    // arguments have no effect.
    void OpenPreLevelCommon(int level, bool a = false, bool b = false, bool c = false, bool d = false,
                            int e = 0, bool f = false, bool g = false);
    // The pre-level popup's play button (acts on touch ended).
    void PlayLevelClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Closes the pre-level popup and enters the level scene.
    void EnterLevelCommon();
    // The paywall video has paid: counter + 1, "video_paywall_ad_watched", 15 coins; `then` runs
    // once the paywall popup is gone.
    void VideoPayWallWatchCompleted(std::function<void()> then);
    // The level scene hands the player back: refresh the buttons around the greatest and the last
    // played level, re-place the marker.
    void mapReturned();
    // Detaches the pre-level popup and gives the map its keyboard back.
    void closeStartPopUp();

    // --- Top menu -------------------------------------------------------------------------------
    void HideMenu();
    void ShowMenu();

    // --- Settings behaviour the map supplies ----------------------------------------------------
    void PopupOpened() override;
    void PopupClosed() override;
    void openLoadingFaceBookPopUp() override;
    void removeFbUserDataFromMap() override;
    void setFacebookVisibility(bool visible) override { facebookVisible_ = visible; }
    bool getFacebookVisibility() override { return facebookVisible_; }
    // Closes the social-network loading popup when it is open.
    void closeLoadingFaceBookPopUp(bool flag) override;

    // The map's share button, or null when the map shows none. Not retained: the button is a
    // child of the map.
    eng::Node* getShareButton() const { return shareButton_; }
    void setShareButton(eng::Node* button) { shareButton_ = button; }

    // After a social login: the player's levels from the game server, and the friends' data.
    void LoadUserLevelsFromServer();
    void initFacebookData();

    // Refreshes the map from the stored progress (the greatest level and every button up to it).
    void ReloadMap(bool flag);

    // --- The map itself ---------------------------------------------------------------------------
    // The scroll view and every level record (build step 0).
    void setMapScrollView();
    // The button places of one section at `scale`.
    void FillLevelsPlaceDictionary(float scale);
    // One record per level.
    void setUpLevelButtons(float scale);
    // The button of `record`, built on first need.
    DefaultRezedoMenuItem* GetMenuByData(const LevelMeta& record);
    // A button built directly and placed (the records' template).
    DefaultRezedoMenuItem* GetMenuItemForLevel(int index, int greatest, float scale);
    // The coloured frame name of level number `number` ("level_btn.png" when none of the 16 is
    // in the frame cache).
    static std::string GetLevelButtonSprite(int number);
    // The stars under `button` of level index `index`, each made once.
    void repositionStars(eng::Node* button, eng::SpriteBatchNode* batch, int index);
    // Level index `index`'s button becomes the open look with its stars.
    void UpdateMenuItemForLevel(int index);
    void setButtonDataActive(int index);
    // The marker at its level; `recentre` scrolls to where it stands now.
    void setUpHatWithBear(float dt, bool recentre);
    void setLevelAura();
    eng::Vec2 GetHatPos(int index) const;
    // Scrolls (not animated) so that level number `level` is four levels above the bottom.
    void scrollToSpecificLevel(int level, bool force);
    // The scroll delegate: bands near the screen attach and get their buttons.
    void scrollViewDidScroll(eng::extension::ScrollView* view) override;
    // The scroll callback's work; `view` is null when called by code.
    void onMapScrolled(eng::extension::ScrollView* view);
    // Detaches the bands off the screen (every second).
    void updateActiveNodes(float dt);

    // --- Timed steps, coins, purchases ----------------------------------------------------------
    void update(float dt) override;
    void updateNetworkConnection(float dt);
    void OnCoinsCountChanged(Wallet* wallet, const int& coins) override;
    void TransactionStatusChanged(const int& product, const ETransactionStatus& status) override;

    // --- Friends --------------------------------------------------------------------------------
    void LoadFriendsLevels();
    // The friends' levels answer: each friend filed under its level (1 .. greatest - 2) + 2; a
    // friend whose id could not name a picture is logged and skipped.
    void fileFriends(const std::vector<ziSFriendsLevels>& friends);
    void LoadUserPicture();
    void removeFriendsOnLevels();
    // Copies the friends' scores of `level`, adding the player; true when the table should reload.
    bool setFriendsHighScores(const std::vector<ziSFriendsScoreForLevel>& scores, int level);
    void MeButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // The pre-level popup's table of friends' scores: "friends_item" rows over "friends_panel",
    // four in view.
    void CreateFacebookList();
    eng::Size cellSizeForTable(eng::extension::TableView* table) override;
    eng::extension::TableViewCell* tableCellAtIndex(eng::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(eng::extension::TableView* table) override;
    eng::extension::TableView* getFriendsTable() const { return friendsTable_; }
    void FacebookLoginClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // --- Pre-level popup and paywall ------------------------------------------------------------
    void LevelClicked(eng::Ref* button);
    void ReplaceToLevelScene();
    void PreBoostButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void BuyBoost(int product);
    // A super aim (20) or super swap (21) bought from the purchase popup: its pre-level button
    // shows it chosen (dimmed, no "add_boost" mark) and stays touch-enabled.
    void showBoughtPreBoost(int product);
    void VideoPayWallCreated();
    // The video paywall stands before the current level (fewer than two seen this run, a level
    // not reached before, a video ready, level 5 or one after a coin level).
    bool paywallApplies() const;
    // The paywall's X: the level starts anyway (from a level scene, it restarts).
    void videoPaywallXbtnClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // --- Back key and the exit popup ------------------------------------------------------------
    void onKeyReleased(int keyCode) override;
    void SetBackBtnEnabled(bool enabled) { backEnabled_ = enabled; }
    void noButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void yesButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void rateUsNow(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void moregamesButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // --- Read by tests and the other screens ----------------------------------------------------
    const std::vector<LevelMeta>& getLevelRecords() const { return records_; }
    eng::extension::ScrollView* getScrollView() const { return scrollView_; }
    eng::Node* getContainer() const { return container_.get(); }
    int getBandCount() const { return static_cast<int>(bands_.size()); }
    bool isBandAttached(int band) const;
    eng::Node* getBandNode(int band) const;
    const std::vector<LazyNodeMap*>& getSections() const { return sections_; }
    // The built button of level index `index`, or null.
    DefaultRezedoMenuItem* getLevelButton(int index) const;
    int getBuiltButtonCount() const { return builtButtons_; }
    eng::Sprite* getMarker() const { return marker_; }
    int getMarkerLevel() const { return markerLevel_; }
    eng::Sprite* getCoinSprite(int level) const;
    eng::SpriteBatchNode* getStarBatch() const { return starBatch_; }
    BasePopUp* getPreLevelPopup() const { return preLevelPopup_.get(); }
    BasePopUp* getPaywallPopup() const { return paywallPopup_; }
    PurchaseBoostPopup* getBoostPurchasePopup() const { return boostPopup_; }
    BasePopUp* getExitPopup() const { return exitPopup_; }
    bool isMenuHidden() const { return menuHidden_; }
    eng::Menu* getCoinMenu() const { return coinMenu_; }
    eng::Label* getCoinLabel() const { return coinLabel_; }
    eng::Sprite* getNoConnectionSprite() const { return noConnectionSprite_; }
    const std::vector<ziSFriendsScoreForLevel>& getFriendsHighScores() const { return friendsScores_; }
    const std::map<int, std::vector<ziSFriendsLevels>>& getFriendsByKey() const { return friendsByKey_; }

    ~LevelsMapLayer() override;
    // --- Weekly events (LevelsMapLayerEvents.cpp) -------------------------------------------------
    // The events exist from this time on (seconds since the epoch); a player needs this level.
    static constexpr int64_t kEventsStart = 1515189600;
    static constexpr int kEventsMinLevel = 5;
    // An invitation opens by itself at most once in this many seconds.
    static constexpr int kInvitationSpacing = 10800;
    static constexpr float kEventEnterSeconds = 0.2f;

    // Revovo Razuv is offered: its window is open, its medal is not 3 and the greatest level is 5
    // or more.
    static bool GetIsChallengeActive();
    // Zavavi Rira is offered: its window is open, its level is not 10 and the greatest level is 5
    // or more.
    static bool GetIsZavaviRiraActive();
    // Enters event `type`: its game mode, the two weekly resets when due, its level sets, then its
    // map slid in from the right. This layer stays alive for the way back.
    void ChallengeModeClicked(eng::Ref* sender, ChallengeType type);
    // The invitations "event_popup" and "event_popup_heroes" (built once each, then pushed again).
    void CreateAndOpenChallengePopup(int gameMode);
    void CreateAndOpenHeroPopup(int gameMode);
    // The invitations' play buttons (touch end): close the invitation, then enter the event.
    void ChallengeButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void ZavaviRiraButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Each second: the event buttons show or hide and their labels (and the invitations') count down.
    void updateChallengeBtnTimer(float dt);
    void updateZavaviRiraBtnTimer(float dt);
    // At the map's build: the invitation of an open event, unless one showed in the last 3 hours.
    void OpenEventInvitations();
    // The two event buttons of the top menu, hidden at first.
    void CreateRevovoRazuvButton();
    void CreateZavaviRiraButton();
    // The button order on the map (SharedMethods::OrderButtonsOnMapByPriority): the Revovo Razuv
    // button shows; the y of its shown and hidden places; its pending slide (1 in, 2 out), run in
    // 0.1 s and cleared.
    bool IsChallengeButtonVisibile() const;
    void SetChallengeButtonYPosition(double y);
    void runChallengeBtnMovmentActions();
    // The event buttons, or null before the top menu built them. Children of the map.
    eng::Node* getChallengeButton() const { return challengeButton_; }
    eng::Node* getZavaviRiraButton() const { return zavaviRiraButton_; }
    BasePopUp* getChallengePopup() const { return challengePopup_; }
    BasePopUp* getHeroPopup() const { return heroPopup_; }

    // --- Daily bonus (LevelsMapLayerDaily.cpp) ---------------------------------------------------
    static constexpr int kDaySeconds = 86400;
    static constexpr int kStreakBreakSeconds = 172800;
    static constexpr int kDailyPanels = 9;
    // The coins of panel `panel` (1..9) on streak day `day`.
    static int DailyPrize(int day, int panel);
    // When the map shows: opens the daily popup at the front when the prize is due (from level 5
    // on, with the remote controller above 0). True when it opened it.
    bool setDailyBonus();
    // Builds the popup when missing, fills it from the stored streak and pushes it unless open.
    void DailyPopupOpen(eng::Ref* sender, bool toFront);
    void CreateDailyPopup();
    void collectButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void xButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void ShowVideoClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // The watch button's video has ended: today's prize is collected when it is still waiting and
    // paid once more ("daily_bonus_for_multiple", taken once), then the popup closes.
    void DailyVideoWatched();
    // Each second: the popup's and the button's countdowns, from "daily_time".
    void updateDailyTimers(float dt);
    eng::ui::Widget* getDailyTimerFontLabel() const;
    BasePopUp* getDailyPopup() const { return dailyPopup_; }
    int getDailyPrize() const { return dailyPrize_; }
    int getDailyPanel() const { return dailyPanel_; }
    // The remote daily-bonus controller, read at build step 2; the bonus is on above 0.
    int dailyBonusController = 0;
    // The top menu's daily button (built when the controller is above 0) and its two lines.
    eng::Node* getDailyButton() const { return dailyButton_; }
    eng::Label* getDailyButtonLine(int line) const { return line == 1 ? dailyLine1_ : dailyLine2_; }

    // --- Starter pack (LevelsMapLayerStarter.cpp) ------------------------------------------------
    static constexpr int kStarterWindowSeconds = 259200;
    // Starts a window when none runs or the last one ended ("starter_time"), and builds the top
    // menu's starter button with its "FINISHES IN" countdown unless the pack was bought.
    void CreateStarterPackButton();
    // The button's action: the popup "starter_pack" (built once) with the pack's price, discount
    // and coins.
    void StarterPackClicked(eng::Ref* sender);
    // The popup's buy button (touch end): the store is asked for the product of the button's tag.
    void BuyClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void StarterPackBtnEnable(bool enable);
    // Each second: the time left in the window, from "starter_time"; a new window at its end.
    void updateStarterTimer(float dt);
    // The starter part of the map's purchase results: purchased (3) hides the button for good,
    // failed (1) shows the error popup, cancelled (2) closes the popup.
    void StarterPackTransaction(int product, int status);
    eng::Node* getStarterButton() const { return starterButton_; }
    eng::Label* getStarterTimerLabel() const { return starterTimer_; }
    BasePopUp* getStarterPopup() const { return starterPopup_; }

protected:
    explicit LevelsMapLayer(CreatedCallback callback = nullptr);

    // --- Event, daily bonus and starter pack buttons (LevelsMapLayerEvents.cpp) ----------------
    // Adds their groups to the top menu, after the map's own.
    void CreateEventButtons();
    // Slide them away or back with the map's groups.
    void HideEventButtons();
    void ShowEventButtons();
    // The back key closes the daily-bonus popup when it is open; true when it did.
    bool closeDailyPopupOnBack();

public:
    // --- Top menu parts -------------------------------------------------------------------------
    void GooglePlayServicesClicked(eng::Ref* sender);
    bool shoudShowShareButton();
    void createShareButton();
    void removeShareButton();
    void shareButtonClicked(eng::Ref* sender);
    void addRvTagToCoinsBarIfNeeded();
    void checkMapRVAvailability(float dt);
    void initSpecialAdLocationForPlaceMent(int placement, bool visible, BasePopUp* popup);
    void onRvClickedOnStartPopUp(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

protected:
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Top-menu groups the events' buttons share: each a menu at (0, 0) of the layer, z 10.
    std::vector<eng::Menu*> topMenuGroups_;
    bool menuHidden_ = false;

private:
    struct Band {
        eng::Rect rect;
        eng::RefPtr<eng::Node> node;
        std::vector<int> levels;  // record indices whose box meets the band
        bool attached = false;
    };

    bool init() override;
    eng::Menu* addMenuGroup(DefaultRezedoMenuItem* button);
    void createRateUsButton();
    void showRateUsButton();
    void startTimedSteps();
    void stopTimedSteps();
    void refreshCoinsOnMap();
    void placeAds();
    static void changeAdVisibility(int placement, bool visible);
    void paywallSeen();
    void openBoostPurchase(int product);
    // The node the build's steps wait on: the loading screen when it runs, else the map.
    eng::Node* buildStepHost() const;
    void addComingSoonClouds(eng::Sprite* templ);
    void attachBand(int band);
    void updateCoinsOnMap(const std::vector<int>& levels);
    void placeCoin(int level, eng::Sprite* coin);
    void addFriendStacks(int band);
    void SetHatPos(int index);
    int greatestLevel() const;
    float cloudsHeight() const;

    void CreateTopMenu();
    void setUpConnectionIndicators(float scale);
    void moveTopMenu(bool show);
    void setMapTouch(bool enabled);
    void CreatePrelevelPopup();
    void choosePlayButton();
    void initPreBoostButton(int tag, const char* key);
    void closePreLevelIntoLevel();
    void fillFriendsPanel(int level);
    void FinishedFacebookFriendLoad();
    void createExitPopup();
    // Weekly events (LevelsMapLayerEvents.cpp).
    // A top-menu button `width` wide in a menu of its own (z 10); null when its image is missing.
    DefaultRezedoMenuItem* addTopButton(const char* image, float width,
                                        std::function<void(eng::Ref*)> action);
    // A bitmap-font label on `button` at `at` (fractions of its size) and `scale`.
    static eng::Label* addButtonLabel(eng::Node* button, const char* font, const std::string& text,
                                      const eng::Vec2& at, float scale);
    // The coin bar's y (the window's height without one).
    float coinBarY() const;
    void slideEventButtons(bool show);
    BasePopUp* makeInvitation(const char* layout,
                              void (LevelsMapLayer::*play)(eng::Ref*, eng::ui::Widget::TouchEventType),
                              const char* coins, const char* fireballs, const char* bombs,
                              eng::ui::Widget** timer);
    eng::Node* challengeButton_ = nullptr;
    eng::Node* zavaviRiraButton_ = nullptr;
    eng::Label* challengeTimer_ = nullptr;
    eng::Label* zavaviRiraTimer_ = nullptr;
    BasePopUp* challengePopup_ = nullptr;
    BasePopUp* heroPopup_ = nullptr;
    eng::ui::Widget* challengePopupTimer_ = nullptr;
    eng::ui::Widget* heroPopupTimer_ = nullptr;
    // The shown and hidden places of a top-menu button in a menu of its own.
    struct SlidePlaces {
        eng::Vec2 shown;
        eng::Vec2 hidden;
    };
    // Moves `button` to its shown or hidden place in 0.1 s; nothing for a null button.
    static void slideButton(eng::Node* button, const SlidePlaces& places, bool show);
    // An event button slides with the menu when it exists, its remote switch is on and the events
    // are on (the quest controller above 0).
    static bool eventButtonTakesPart(const eng::Node* button, bool switchOn);
    SlidePlaces questPlaces_;
    SlidePlaces heroPlaces_;
    SlidePlaces starterPlaces_;
    SlidePlaces dailyPlaces_;
    int questSlideState_ = 0;  // 0 none, 1 in, 2 out
    // Daily bonus (LevelsMapLayerDaily.cpp).
    void CreateDailyButton();
    void updateDailyButton();
    // The coin burst at `at` (when given), and the popup's close 0.9 s later.
    void burstAndClose(eng::Node* at);
    eng::Node* dailyButton_ = nullptr;
    eng::Label* dailyLine1_ = nullptr;
    eng::Label* dailyLine2_ = nullptr;
    void fillDailyPopup();
    void setDailyButtonsReady(bool ready);
    BasePopUp* dailyPopup_ = nullptr;  // a child of the map
    int dailyPrize_ = 0;
    int dailyPanel_ = 0;
    std::string dailyCloseReason_;
    bool dailyPopupOpening_ = false;
    // Starter pack (LevelsMapLayerStarter.cpp).
    void showStarterError();
    eng::Node* starterButton_ = nullptr;
    eng::Label* starterTimer_ = nullptr;
    BasePopUp* starterPopup_ = nullptr;  // a child of the map
    bool backKeyBeforeStarter_ = true;

    CreatedCallback createdCallback_;
    eng::Node* shareButton_ = nullptr;
    bool facebookVisible_ = true;
    bool mapBuilt_ = false;
    bool backEnabled_ = true;
    bool firstEntry_ = true;
    bool starterAdSeen_ = false;

    // The map.
    eng::RefPtr<eng::Node> container_;
    eng::extension::ScrollView* scrollView_ = nullptr;
    eng::Sprite* background_ = nullptr;
    float sectionScale_ = 1.f;
    int sectionCount_ = 0;
    int levelCount_ = 0;
    std::vector<LazyNodeMap*> sections_;  // children of the container
    std::vector<Band> bands_;
    std::vector<LevelMeta> records_;
    std::vector<DefaultRezedoMenuItem*> buttons_;  // by level index; null until built
    int builtButtons_ = 0;
    std::vector<eng::Vec2> points_;
    float buttonSize_ = 0.f;
    eng::SpriteBatchNode* starBatch_ = nullptr;
    eng::Sprite* marker_ = nullptr;
    int markerLevel_ = 0;
    eng::RefPtr<eng::Sprite> aura_;
    std::map<int, int> coinLevels_;
    std::map<int, eng::Sprite*> coinSprites_;
    eng::Sprite* clouds_ = nullptr;
    double hideDeadline_ = 0.0;
    std::vector<int> justBuilt_;  // the scroll callback's list of levels whose buttons were built

    // The top menu.
    bool showPending_ = false;
    bool menuReturnBlocked_ = false;
    eng::Menu* coinMenu_ = nullptr;
    eng::Menu* settingsMenu_ = nullptr;
    eng::Menu* servicesMenu_ = nullptr;
    eng::Menu* socialMenu_ = nullptr;
    eng::Menu* moreGamesMenu_ = nullptr;
    eng::Menu* rateUsMenu_ = nullptr;
    eng::Node* rateUsButton_ = nullptr;
    eng::Vec2 rateUsShown_;
    eng::Vec2 rateUsHidden_;
    eng::Node* moreGamesButton_ = nullptr;
    eng::Vec2 moreGamesShown_;
    eng::Vec2 moreGamesHidden_;
    eng::Label* coinLabel_ = nullptr;
    eng::Node* plusButton_ = nullptr;
    eng::Menu* shareMenu_ = nullptr;
    eng::Vec2 shareShown_;
    eng::Vec2 shareHidden_;
    int mapVideoTries_ = 0;
    float hideDistance_ = 0.f;
    int settingsRight_ = 0;
    eng::Sprite* connectionSprite_ = nullptr;
    eng::Sprite* noConnectionSprite_ = nullptr;
    BasePopUp* leaderboardPopup_ = nullptr;

    // The pre-level popup and the paywall.
    eng::RefPtr<BasePopUp> preLevelPopup_;
    eng::Vec2 preLevelPopupPosition_;
    eng::ui::Widget* playButton_ = nullptr;
    BasePopUp* paywallPopup_ = nullptr;
    PurchaseBoostPopup* boostPopup_ = nullptr;  // a child of the map, built on first need
    std::unique_ptr<LevelInitializer> selectedLevel_;
    std::vector<ziSFriendsScoreForLevel> friendsScores_;
    int selectedFriendRow_ = -1;
    eng::RefPtr<eng::ui::Widget> friendRow_;             // the "friends_item" template
    eng::extension::TableView* friendsTable_ = nullptr;  // a child of "friends_panel"

    // Friends.
    std::map<int, std::vector<ziSFriendsLevels>> friendsByKey_;
    bool friendsLoaded_ = false;
    BasePopUp* loadingFacebookPopup_ = nullptr;
    WebSprite* userPicture_ = nullptr;

    // The exit popup.
    BasePopUp* exitPopup_ = nullptr;
};

}  // namespace puzzle
