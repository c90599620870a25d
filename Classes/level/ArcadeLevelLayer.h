#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/ChallengeType.h"
#include "economy/GiftsManager.h"
#include "economy/ICoinsCountChanged.h"
#include "economy/IVideoAdsObserver.h"
#include "engine/ui/Widget.h"
#include "engine/ui/extension/TableViewDataSource.h"
#include "level/LevelLayer.h"
#include "online/ZintrelTypes.h"
#include "rules/ArcadeRezedosModeProtocol.h"

class Wallet;

namespace eng {
class Armature;
enum class MovementEventType;
class LayerColor;
class Label;
class Menu;
class MenuItemSprite;
class ProgressTimer;
class Scene;
}  // namespace eng

class BasePopUp;
class PurchaseBoostPopup;

namespace puzzle {

class ArcadeRezedosMode;
class DefaultRezedoMenuItem;

// The pre-level powerups: random mines dropped in at the start, random multicolour bubbles, and
// a third count the scene does not read.
struct SExtraArcadePowerups {
    int mines = 0;
    int multicolour = 0;
    int unused = 0;
};

// The level scene's layer: the board screen (LevelLayer) with the game mode of the arcade rules,
// the head-up display (moves or seconds, score, star bar, level messages) and the start-up of
// the level. Code outside the level tells "a level is showing" by this type (the running scene's
// second child).
//
// Made by createScene, completed by SceneLayer::setScene (which calls setScene here). Restarting
// (newGameButtonClicked) rebuilds the level, the mode and the board as set-up does.
//
// Ownership: an engine object owned by its scene; it owns the game mode. Game thread only.
class ArcadeLevelLayer : public LevelLayer,
                         public ArcadeRezedosModeProtocol,
                         public eng::extension::TableViewDataSource,
                         public ICoinsCountChanged,
                         public IVideoAdsObserver {
public:
    // Tag of the top bar.
    static constexpr int kTopBarTag = 323423;
    // Tags of the full-star overlays: first, second and third star.
    static constexpr int kStar1Tag = 109;
    static constexpr int kStar2Tag = 110;
    static constexpr int kStar3Tag = 111;

    // A new scene holding a new layer (the layer is left out when its init fails).
    static eng::Scene* createScene(const SExtraArcadePowerups& powerups, eng::Node* parent, bool flag);
    static ArcadeLevelLayer* create();
    ~ArcadeLevelLayer() override;

    // --- Slots in their order after LevelLayer's ------------------------------------------------
    // The restart (the in-game menu's new game, replay, undo): `sender` and `type` are not read.
    virtual void newGameButtonClicked(eng::Ref* sender = nullptr, int type = 0);
    using LevelLayer::init;
    virtual bool init(const SExtraArcadePowerups& powerups, eng::Node* parent, bool flag);
    void MovesChanged(int moves) override;
    // The mode's current moves := `moves` (the undo, the QA console); the display follows.
    void SetMoves(int moves);
    // A popup of the level opened / closed: input and the clock pause while one shows.
    void OnPopUpOpened();
    void OnPopUpClosed();
    void TimeChanged(int elapsed) override;
    // The win celebration; `done` runs once it has shown (3.35 s).
    void RunWinAnimations(std::function<void()> done) override;
    bool IsRandomGift(int) override { return false; }
    eng::Vec2 GetMovesPosition() override;
    eng::Vec2 GetRezedoSoapSniperPosition() override { return GetMovesPosition(); }
    int GravityPercent() override;
    void BucketBombWasShot() override;
    void SetBucketBombRotationAndAim(bool on) override;
    void SetWhiteBackground() override;
    // Drops the pre-level powerups onto the board; touches stay off until every drop-in reported.
    virtual void HandlePowerups(const SExtraArcadePowerups& powerups);
    // The clock of timed levels (every second).
    void levelTime(float dt);
    // Every control on or off: the lanterns, the menu button and the back key.
    void EnableAllGameFeatures(bool on) override;
    int getCurrentLevelFromFactory() const;

    // --- Boost controls, cannon switch and bucket hooks -----------------------------------------
    // Action tag of the bucket bomb's spin on my ball's sprite.
    static constexpr int BUCKET_BOMB = 906;
    // A lantern was pressed: refused while a ball flies, a bucket bomb sits on the cannon, no move is
    // left, the boosts are blocked, the scene is paused or the out-of-moves popup is open.
    virtual void OnBoostClicked(eng::Ref* sender, bool unused);
    // The purchase popup's result: the bought product counts as a finished transaction.
    void BuyBoost(int product) override;
    virtual void BuyBoostClosed() {}
    // Purchase results of the level's own purchase popup (the store's products are the store's):
    // a failure opens an error popup, a purchase closes the boost purchase popup.
    void TransactionStatusChanged(const int& product, const ETransactionStatus& status) override;
    bool outOfMovesPopUpIsOpen() const;
    // The base switch with a callback that first clears the mode's touched flag.
    void SwitchCannon(const std::string& image, std::function<void()> done) override;
    eng::MenuItemSprite* GetLastBoostItem() const { return lastBoostItem_; }
    // The lanterns and the swap arrow; disabled while the scene is paused by a popup or the menu.
    eng::Menu* getLanternMenu() const { return lanternMenu_; }

    // --- LevelLayer slots the arcade layer fills -------------------------------------------------
    void setScene(eng::Scene* scene) override;
    BaseRezedosMode* GetMode() override;
    void LoadBalls() override;
    void ScoreAdded(int added, int total) override;
    void TurnEnded(Ball* ball) override;
    void OnGameEnd(bool won, EOnGameEndReason reason) override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    static void PreloadCaching();

    // --- The head-up display ---------------------------------------------------------------------
    void initTopBar();
    // The start popup's opening step: shows it for a while, then closes it (the clock of a timed
    // level starts when it has closed).
    void OpenStartPopup();
    BasePopUp* getStartPopup() const { return startPopup_.get(); }
    // Shows a level message image in the window's centre for a while.
    void CreateMessageNode(const std::string& image);
    int getMovesLeft() const { return movesLeft_; }
    int getSecondsLeft() const { return secondsLeft_; }
    int getStars() const { return stars_; }
    int getTotalScore() const { return totalScore_; }
    eng::Label* getMovesLabel() const { return movesLabel_; }
    eng::Label* getScoreLabel() const { return scoreLabel_; }
    eng::ProgressTimer* getStarBar() const { return bar_; }
    // The full-star overlay of a star marker (tags 109-111), null outside the puzzle mode.
    eng::Node* getStarOverlay(int tag) const;
    // The bar's target percentage for a total score.
    static float BarPercentFor(int total, int thirdStarScore);
    // The star a score change reaches (0 none, 1-3), the highest threshold crossed.
    static int StarReached(int previous, int total, int star1, int star2, int star3);

    // From the win until the end popup opens.
    bool getIsWinGameSeqRunning() const { return winSequenceRunning_; }
    int getBucketCounter() const;
    void setBucketCounter(int counter);
    // Prepares and queues the level's end popup (the argument is not used).
    void gameEndPopup(float unused);
    ArcadeRezedosMode* ArcadeMode() const { return arcadeMode_.get(); }

    // --- End of level, out of moves, the end popup's buttons and the way back -------------------
    using TouchType = eng::ui::Widget::TouchEventType;
    // The step after the win celebration or the failed banner: the interstitial (unless it is
    // shown on the end popup's buttons), then the end popup.
    void OnGameOverAnimEnd() override;
    // The rate-us flow when it is due, else the end popup.
    void openGameEndPopup();
    // Extra moves (a moves level) or exactly `seconds` left (a timed level) for this try; play
    // goes on. The third argument is not read.
    void AddMovesOrTime(int moves, int seconds, bool unused);
    // The end popups' buttons (touch ended only); each may first show an interstitial.
    void NextLevelClicked(eng::Ref* sender, TouchType type);
    void ReplayLevelClicked(eng::Ref* sender, TouchType type);
    void XButtonClicked(eng::Ref* sender, TouchType type);
    // The out-of-moves popup's video button (touch ended only).
    void ShowVideoClicked(eng::Ref* sender, TouchType type);
    // The one way out of the level scene to a map (the argument is not read).
    void PopToLevelsMap(bool unused);
    // The running scene's level layer, or null.
    static ArcadeLevelLayer* getRunningScene();
    // Records a won level's result (the argument true re-stores the best result as it stands).
    void increaseUserLevelsData(bool restore);
    void gameEndPopupChallenge();
    void updateAndOpenGameEndPopup();
    // The stars of the end popup, one by one.
    void ShowAnimEndLevelScore();
    void moveEndGamePopUpForSpecialAdIfNeeded(BasePopUp* popup);
    void sendEventAfterWinning(int level, bool won, bool firstCompletion);
    void SendAchivments(int level);
    // Once ever: the greatest level and the milestones below it to the game services.
    void resendCurrentAchieves();
    static int getMinLevelFromRemoteConfig();
    // Builds the end popup of the level kind (at set-up).
    void CreatePostlevelPopup();
    void ShowMoreLevelPopup();
    // Closes the quit, boost purchase and out-of-moves popups that show, then the in-game menu.
    void ClosedOpenedPopups();
    // For the QA console: the mode wins at once.
    void QaWinLevel(int level);
    void NextLevelClickedPartTwo(eng::Ref* sender, TouchType type);
    void ReplayLevelClickedPartTwo(eng::Ref* sender, TouchType type);
    void XButtonClickedPartTwo(eng::Ref* sender, TouchType type);
    BasePopUp* getEndPopup() const { return endPopup_.get(); }
    bool getWon() const { return won_; }
    bool isLastLevel() const { return lastLevel_; }
    bool isRestartPending() const { return restartPending_; }
    // --- Boosts, bucket and out-of-moves offer (ArcadeLevelLayerBucket.cpp) ----------------------
    // The extra-moves button ("+10", the purchase of product 1), hidden and disabled until five
    // moves are left; it goes once ten extra shots were bought or the level ended.
    void initExtraSoots();
    void ShowExtraShotsButton();
    void HideExtraShotsButton();
    eng::MenuItemSprite* getExtraShotsButton() const { return extraShotsButton_; }
    // Offers the rewarded-video present once the moves left fall to the remote start value, once
    // per level.
    void ActivePresentRVForMoves();
    // The bucket's fill bar and button, which the bucket hands over when it builds them (null when
    // it goes).
    void SetBucketNodes(eng::ProgressTimer* fillBar, eng::MenuItemSprite* button);
    eng::ProgressTimer* GetBucketFillBar() const { return bucketFillBar_; }
    eng::MenuItemSprite* GetBucketButton() const { return bucketButton_; }

    // --- Boost controls and bucket hooks (ArcadeLevelLayerBoosts.cpp) ----------------------------
    // The boost purchase popup of `product`, made on first use (this layer as its parent) and
    // queued for the level's popups; later calls only set its product.
    void OpenPurchase(int product) override;
    PurchaseBoostPopup* getPurchasePopup() const { return purchasePopup_.get(); }
    // The bucket armature's movement events: "claim" then "center" put the bucket bomb (995) on
    // the cannon with one move back.
    void handleBucketAnimationCallback(eng::Armature* armature, eng::MovementEventType type,
                                       const std::string& movement);

    // --- Out of moves and the failed banner ------------------------------------------------------
    // The tag of the out-of-moves popup.
    static constexpr int kOutOfMovesPopupTag = 987789;
    // The tag of the out-of-hearts popup of an event level.
    static constexpr int kOutOfEnergyPopupTag = 987790;
    void ShowPurchaseEndPopup(EOnGameEndReason reason, bool nearlyWon);
    void createAndOpenOutOfMovesPopup(EOnGameEndReason reason);
    void ShowLevelFailed(EOnGameEndReason reason);
    void OutOfMovesPurchase(eng::Ref* sender, TouchType type);
    void showOOMvideoClickedWhenNoConnection(eng::Ref* sender, TouchType type);
    // A rewarded video one of the level's buttons asked for has finished: the end is no longer
    // handled and the reward goes through the monetization service.
    void VideoAdCompleted(eng::Ref* sender) override;
    void CreateCoinsBar();
    // Slides the coins bar out (`hide`) or in; the second argument is not read.
    void MoveCoinsBar(bool hide, bool unused = false);
    void OnCoinsCountChanged(Wallet* wallet, const int& coins) override;
    BasePopUp* getOutOfMovesPopup() const { return outOfMovesPopup_.get(); }
    // Rewarded videos watched from the out-of-moves popup in this try (at most 3 are offered).
    void countOutOfMovesVideo() { ++outOfMovesVideos_; }
    int getOutOfMovesVideos() const { return outOfMovesVideos_; }
    eng::Sprite* getCoinsBar() const { return coinsBar_; }
    eng::Label* getCoinsLabel() const { return coinsLabel_; }

    // --- In-game menu and the quit popup ---------------------------------------------------------
    void CreateInGameMenu();
    void OpenInGameMenu(eng::Ref* sender);
    void CloseInGameMenu();
    virtual void ExitGameMenu(eng::Ref* sender);
    void ReplayGameMenu(eng::Ref* sender);
    void SoundOnOff(eng::Ref* sender);
    void MusicOnOff(eng::Ref* sender);
    void ShowInfo(eng::Ref* sender);
    void ShowHowTo(eng::Ref* sender);
    void InitclosePopup();
    void ClosePopUpOpened();
    void ClosePopUpClosed();
    void InitClosePopUpButtons();
    void YesButtonClicked(eng::Ref* sender, TouchType type);
    void NoButtonClicked(eng::Ref* sender, TouchType type);
    void ReplayButtonClicked(eng::Ref* sender, TouchType type);
    // The back key and the menu key.
    void onKeyReleased(int key) override;
    bool isMenuOpen() const { return menuOpen_; }
    BasePopUp* getQuitPopup() const { return quitPopup_.get(); }

    // --- Friends on the end popup ------------------------------------------------------------------
    eng::Node* CreateFacebookList();
    eng::Size cellSizeForTable(eng::extension::TableView* table) override;
    eng::extension::TableViewCell* tableCellAtIndex(eng::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(eng::extension::TableView* table) override;
    void updateFbFriendsOnPopup(int level);
    // Takes an answer for `level` (false, nothing changed, for another level): the player's own
    // best score joins or replaces their row, highest first, no repeats.
    bool setFriendsHighScores(const std::vector<ziSFriendsScoreForLevel>& list, int level);
    static bool sort_scores_in_game(const ziSFriendsScoreForLevel& a, const ziSFriendsScoreForLevel& b);
    void setFbLoadingFriendsSymbol(bool on);
    void FinishedFacebookFriendLoad();
    void MeButtonClicked(eng::Ref* sender, TouchType type);
    void FacebookLoginClicked(eng::Ref* sender, TouchType type);
    // A login error popup of the end popup has closed.
    virtual void PopupClosed();
    const std::vector<ziSFriendsScoreForLevel>& getFriendsScores() const { return friendsScores_; }
    eng::extension::TableView* getFriendsTable() const { return friendsTable_; }
    void setFriendsRequestLevel(int level) { friendsRequestLevel_ = level; }

    // --- Rules' hooks and the HUD's and board's visuals (ArcadeLevelLayerVisuals.cpp) ------------
    // Every entry of the mode's win sequence: the scene stops its own input until the end popup.
    void SetWinGameSeqRunning() { winSequenceRunning_ = true; }
    // Before every shot flies: the undo copy, the boost buttons blocked, the shot counted.
    void BallFired() override;
    // The base layer's clamp and guide, then, with the bucket bomb on the cannon, the outline of
    // the bubbles within 3 of the landing cell (changed only when the landing cell changes).
    void SetCannonRotation(const float& angle) override;
    // With the bucket bomb on the cannon, hiding also drops the outline and forgets the landing
    // cell, and the bucket aim node follows (or goes without the shared bucket-aim flag).
    void SetTargetVisibility(const bool& visible) override;
    // Removes the outline from every outlined bubble.
    void clearLastRezedosWithBucketAimBorder();
    size_t getBucketOutlinedCount() const { return bucketOutlined_.size(); }
    eng::Node* getBucketAimNode() const { return bucketAimNode_; }
    // Tag of a bubble's outline sprite (a child of its main sprite).
    static constexpr int kBucketAimBorderTag = 832832;
    // The aiming-method buttons (touch ended only): laser dots, crosshair, none. Each highlights
    // its button, and the method read back from the highlight is stored when it changed.
    void onLaserClicked(eng::Ref* sender, TouchType type);
    void onTargetClicked(eng::Ref* sender, TouchType type);
    void onNoTargetClicked(eng::Ref* sender, TouchType type);
    // The three buttons' highlighted states (kept without buttons too).
    void changeTargetsFocus(bool laser, bool crosshair, bool none);
    // The options popup's buttons, when one is built; null ones only keep the state.
    void setAimingButtons(eng::ui::Widget* laser, eng::ui::Widget* crosshair, eng::ui::Widget* none);
    // The goal display's icons and the path of control points the two-colours message flies to
    // (nothing in the scene fills them yet, so the message stays unshown).
    void setGoalTargets(const std::vector<eng::Node*>& icons, const std::vector<eng::Vec2>& path);
    bool getTwoColoursShown() const { return twoColoursShown_; }
    // The cannon's body sprite (the undo button is laid out on it).
    eng::Sprite* GetBodySprite() const { return body_; }

protected:
    ArcadeLevelLayer() = default;
    // The scene shows: breadcrumbs, the screen name, this layer as the popup queue's current one
    // (kind 3), the end not yet handled, then the board scrolls in.
    void onEnterTransitionDidFinish() override;
    // The scene is left: breadcrumbs, and the kept map's event buttons put in order again for the
    // way back to it.
    void onExit() override;

private:
    // The level, the mode and the board, as set-up and a restart build them.
    void buildLevelAndBoard();
    // Builds and opens the start popup (a previous one is closed first).
    void createStartPopup();
    void updateTargetStep(float dt) { updateTarget(dt); }
    // The lanterns of the level's boosts and the swap arrow between the cannon bubbles, in one
    // menu (the arrow tagged 909912, the menu 9099122).
    void initLanternMenu();
    // The bucket's super aim gives the player's aiming method back.
    void restoreAimingAfterBucket();
    // The boosts, the bucket and the out-of-moves offer at set-up, restart and destruction.
    void setUpBoostsAndBucket();
    // A restart hands the new mode to the boosts and starts the out-of-moves offer afresh.
    void restartBoostsAndBucketPointers();
    // Without an undo, a restart builds the bucket again for the new try.
    void restartBucket();
    // The super-aim button after a restart: enabled, its owned amount and plus sign.
    void refreshSuperAimButton();
    void tearDownBoostsAndBucket();

    eng::RefPtr<ArcadeRezedosMode> arcadeMode_;
    eng::RefPtr<BasePopUp> startPopup_;
    SExtraArcadePowerups powerups_;
    eng::Node* parent_ = nullptr;
    eng::Sprite* topBar_ = nullptr;
    eng::Label* movesLabel_ = nullptr;
    eng::Label* scoreLabel_ = nullptr;
    eng::ProgressTimer* bar_ = nullptr;
    std::array<eng::Node*, 3> starOverlays_{};  // first, second, third star
    int movesLeft_ = 0;
    int secondsLeft_ = 0;
    int totalScore_ = 0;
    int stars_ = 0;
    int pendingDropIns_ = 0;
    bool levelMessageShown_ = false;
    bool winSequenceRunning_ = false;

    // --- End of level -----------------------------------------------------------------------------
    // After a win: the end popup's step after the celebration (the interstitial first, or not).
    void OnGameOverAnimEndPartTwo();
    // The puzzle end popup's next in place: the following level in this scene, or the paywall.
    void nextLevelInPlace();
    // Unpauses and gives the controls back (the end popup's buttons and the resume paths).
    void unpauseControls();
    // The end popup's close without its buttons: ad location, banner, the way back.
    void endPopupClosedByOther();
    // The end popup's special ad location (1 after a win, 3 after a loss) and the banner.
    void showEndPopupAd(bool visible);
    eng::RefPtr<BasePopUp> endPopup_;  // "win_game" or "win_game_challenge", built at set-up
    eng::ui::Widget* replayButton_ = nullptr;
    eng::ui::Widget* nextButton_ = nullptr;
    eng::ui::Widget* shareButton_ = nullptr;
    eng::ui::Widget* xButton_ = nullptr;
    eng::Vec2 replayPosition_;
    eng::Vec2 nextPosition_;
    eng::Vec2 replayPercent_;
    eng::Vec2 nextPercent_;
    EOnGameEndReason endReason_ = END_REASON_WON;
    int iceLeft_ = 0;
    int specialCount_ = 0;
    int targetScore_ = 0;
    bool won_ = false;
    bool firstCompletion_ = false;
    bool resultImproved_ = false;
    bool lastLevel_ = false;
    // Set from the first leaving until the scene has gone: the way back runs once.
    bool leaving_ = false;
    // A restart asked while the board moved; it runs once the motion ends.
    bool restartPending_ = false;
    bool restartFlag_ = false;
    eng::RefPtr<PurchaseBoostPopup> purchasePopup_;
    eng::ProgressTimer* bucketFillBar_ = nullptr;  // the bucket's, in this layer's graph
    eng::MenuItemSprite* bucketButton_ = nullptr;  // the bucket's, in this layer's graph
    double levelStartSeconds_ = 0.;
    int secondsInLevel() const;
    void winEnd();
    void lossEnd(EOnGameEndReason reason);
    // The remote switch: the interstitial shows on the end popup's buttons, not after the level.
    static bool showInterstitialOnEndButtons();
    void placeEndButtons();
    // `partTwo` behind the interstitial when the remote switch asks for one, else at once.
    void runBehindInterstitial(std::function<void()> partTwo);
    // The scene of the event map to go back to.
    eng::Scene* eventMapScene(ChallengeType type);
    void openOutOfEnergyPopup();
    // The extra-moves button shown and enabled, or hidden and disabled.
    void setExtraShotsButtonShown(bool shown);
    // A level's start at set-up: the analytics event and the first-time markers.
    void levelStarted();
    // An error popup over the level, shown at once; `onOk` runs when it closes.
    void openErrorPopup(const std::string& title, const std::string& message, std::function<void()> onOk);
    // Out of moves.
    void declineOutOfMoves(EOnGameEndReason reason);
    // Lets go of the kept out-of-moves popup (a restart starts the offer afresh).
    void forgetOutOfMovesPopup();
    void sendLevelFinishedFailed();
    eng::RefPtr<BasePopUp> outOfMovesPopup_;
    eng::Sprite* coinsBar_ = nullptr;
    eng::Label* coinsLabel_ = nullptr;
    int outOfMovesVideos_ = 0;
    // The menu and the quit popup.
    void setMenuControlsEnabled(bool enabled);
    void setLanternsEnabled(bool enabled);
    eng::ui::Widget* quitButton() const;
    void sendLevelFinished(const char* event);
    void resumeSoundAndMusic();
    void enableControlsAfterQuitPopup();
    void dropQuitPopup();
    bool isBoardMoving() const;
    eng::RefPtr<BasePopUp> quitPopup_;
    eng::RefPtr<BasePopUp> howToPopup_;
    DefaultRezedoMenuItem* menuButton_ = nullptr;
    std::array<DefaultRezedoMenuItem*, 5> menuItems_{};  // back, sound, music, information, replay
    std::array<eng::Vec2, 5> menuOpenPositions_{};
    eng::Sprite* menuBackground_ = nullptr;
    eng::LayerColor* menuDim_ = nullptr;
    bool menuClosingGuard_ = false;
    // Friends.
    void requestFriendsScores(int level);
    void friendsAnswered(const std::vector<ziSFriendsScoreForLevel>& list);
    void loggedInFromPopup();
    std::vector<ziSFriendsScoreForLevel> friendsScores_;
    eng::RefPtr<eng::ui::Widget> rowTemplate_;
    eng::extension::TableView* friendsTable_ = nullptr;
    int friendsRequestLevel_ = 0;
    int loadedRows_ = 0;
    // Boost controls and bucket hooks.
    eng::MenuItemSprite* lastBoostItem_ = nullptr;
    eng::Menu* lanternMenu_ = nullptr;  // the lanterns and the swap arrow
    // Offers during play.
    eng::MenuItemSprite* extraShotsButton_ = nullptr;
    float presentY_ = -1.f;  // the present's height beside the extra-moves button, once placed
    GiftsManager gifts_;
    int bucketAimingMethod_ = 1;  // the player's aiming method while the bucket's super aim is on
    // Rules' hooks and visuals.
    // The star reached flies from the window's centre to its marker; its overlays show on landing.
    void runFlyingStar(int star);
    // Two colours left on a goal-1 level with goal icons: the message, hearts flying to the icons
    // (once); true when it showed.
    bool showTwoColoursMessage();
    bool bucketBombOnCannon() const;
    // The method the highlighted button stands for (laser when none is).
    int focusedAimingMethod() const;
    void aimingButtonClicked(int method, TouchType type);
    std::vector<eng::RefPtr<Ball>> bucketOutlined_;
    eng::Node* bucketAimNode_ = nullptr;  // in this layer's graph
    eng::Vec2 lastLandingCell_{-1.f, -1.f};
    std::array<eng::ui::Widget*, 3> aimButtons_{};  // laser, crosshair, none
    std::array<bool, 3> aimFocus_{};
    std::vector<eng::Node*> targetIcons_;
    std::vector<eng::Vec2> goalPath_;
    bool twoColoursShown_ = false;
};

}  // namespace puzzle
