#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "economy/ITransactionObserver.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "popups/SettingsPopupMethods.h"

class BasePopUp;
struct csTicket;
namespace eng {
class Label;
class Menu;
class ProgressTimer;
class Sprite;
}  // namespace eng
namespace puzzle {
class LevelsMapLayer;
}

namespace classic {

class DefaultRezedoMenuItem;

// The loading screen's layer: the scene the splash fades into. It shows the background, the logo
// and a progress bar while it reads the level sets and the stored results step by step, settles
// the player's consent, builds the classic achievements and the run's one level-map layer, then
// offers PLAY: a player who never finished a level goes into the pre-built level 1 (pushed over
// this scene), everyone else to the map (in place of this scene). It also holds the settings
// behaviour it inherits, the back key's exit popup, the restore-purchases answers and the
// support tickets.
//
// The start-up's screen is made with `firstStart` true. The one made again on coming back to the
// map (`firstStart` false) is never shown: only the immediate steps of its set-up happen (member
// resets, achievements, offline coins, segmentation); its timed steps never run.
//
// Settings keys: "is_iphonex" (int, 0), "excludeOfflineCoins" (bool, true), "offline_coins" (int,
// 0), "UpdateToAbstractCode" (bool, true), "send_notification_before_daily_bonus" (bool, true),
// "puzzleModeCliked" (bool), the consent keys of GDPRPopup and "CurrentSession" (int, 1).
//
// Ownership: an engine object owned by its scene. The pre-built level-1 scene is retained until
// PLAY hands it to the director. `initial_map_layer` is retained once and never released.
// Game thread only.
class WelcomeScreen : public SettingsPopupMethods, public ITransactionObserver {
public:
    static constexpr int kEmptyBarTag = 1111191;
    static constexpr int kProgressTimerTag = 1111192;
    // The loading steps the map's staged build runs in the puzzle mode.
    static constexpr int kPuzzleMapSteps = 7;
    // Seconds between two percents of the bar's animation, and between two map-ready checks.
    static constexpr float kPercentStepSeconds = 0.021f;
    static constexpr float kMapReadyCheckSeconds = 0.2f;

    // A new scene holding create(firstStart); null when the layer cannot be set up.
    static eng::Scene* createScene(bool firstStart);
    // Stored in `instance` before its set-up runs; on failure destroyed and `instance` cleared.
    static WelcomeScreen* create(bool firstStart);
    ~WelcomeScreen() override;

    bool isFirstStart() const { return firstStart_; }

    // The current loading screen: set when one is created, cleared by its destructor. With none,
    // getInstance() makes a bare one that was never set up (autoreleased) and stores it; its
    // steps skip the widgets it lacks.
    static WelcomeScreen* instance;
    static WelcomeScreen* getInstance();

    // The run's one level-map layer, built and retained by the loading steps; null until then.
    static puzzle::LevelsMapLayer* initial_map_layer;

    // --- Loading -------------------------------------------------------------------------------
    // Loading step `step` (0, 1, 2 here; 3 and up from the map's staged build, one per stage).
    void loadLevelsScoreAndStarsToArrays(int step);
    // Animates the bar from the start percent to the target, one percent per kPercentStepSeconds.
    void increaseSyncDataProgreessBar();
    // Greatest level, results replay, current level, then the support tickets.
    void InitUserLevelsStructures();
    // One support ticket; true when its key is known (the ticket counts as served). A value must
    // be all decimal digits and fit an int; "add_coins" above 0, "set_level_puzzle" at most the
    // set's level count; any other value is logged and applies nothing.
    static bool ApplyTicket(const csTicket& ticket);
    // Moves the old per-level stars and scores ("stars_%d" into "stars_level_%d", the score up to
    // the stars' score in "score_level_%d") for levels 1 .. "greatest_level" - 1, at most the set's
    // level count.
    static void updateUserDefault();
    // Preloads, builds the map layer (and level 1's scene for a new player), the notices.
    void loadPuzzleLevelsPartTwo();
    // Every kMapReadyCheckSeconds once the bar is full, until the map reports itself built.
    void checkMapReady(float dt);
    // The end of loading: PLAY shows unless a consent popup is waiting for an answer.
    void LoadingFinished();

    // --- Consent -------------------------------------------------------------------------------
    // The location's consent zone at first start: the stored country and state offline, else the
    // location service's answer ("[US],[CA],[]").
    void initGdprData();
    // Opens the consent popup due at the end of loading; `then` runs when it closes. True when
    // one opened.
    bool showTargetedGDPRIfNeeded(std::function<void()> then);
    // The targeted consent's schedule: shown fewer than `quantity` times, and the session
    // (1-based) is one of every R + 1 (R + 1 = 0: only the first).
    static bool targetedConsentDue(int timesWatched, int quantity, int repeatAfter, int session);
    // Reads a location answer: the country and state fields, or false when it holds none.
    static bool splitGeoAnswer(const std::string& answer, std::string& country, std::string& state);
    // The consent popup is showing over the loading screen.
    void setGDPROpen(bool open) { gdprOpen_ = open; }
    bool getGDPROpen() const { return gdprOpen_; }

    // --- Buttons -------------------------------------------------------------------------------
    void puzzleGameButtonClicked(eng::Ref* sender);
    // Builds the seven classic achievement groups and reports them the first time ever.
    static void InitAchievements();

    // --- Settings base and observers -----------------------------------------------------------
    void PopupOpened() override;
    void PopupClosed() override;
    void DialogOpened() { PopupOpened(); }
    void openLoadingFaceBookPopUp() override;
    void removeFbUserDataFromMap() override {}
    void setFacebookVisibility(bool visible) override;
    bool getFacebookVisibility() override;
    void closeLoadingFaceBookPopUp(bool /*flag*/) override {}
    void onKeyReleased(int keyCode) override;
    // Restore of purchases (product 24) while a restore was asked for.
    void TransactionStatusChanged(const int& product, const ETransactionStatus& status) override;

    // --- State (tests and the runner) ----------------------------------------------------------
    bool isLoadingFinished() const { return loadingFinished_; }
    int getTargetPercent() const { return targetPercent_; }
    eng::Scene* getFirstLevelScene() const { return firstLevelScene_.get(); }
    DefaultRezedoMenuItem* getPlayButton() const { return playButton_; }
    DefaultRezedoMenuItem* getRateButton() const { return rateButton_; }
    eng::Label* getPercentLabel() const { return percentLabel_; }
    BasePopUp* getExitPopup() const { return exitPopup_; }
    BasePopUp* getRestorePopup() const { return restorePopup_; }

protected:
    explicit WelcomeScreen(bool firstStart) : firstStart_(firstStart) {}
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

private:
    // The image's sprite, or an empty one when the image is missing (the loading goes on).
    static eng::Sprite* imageOrEmpty(const char* file);
    void initMenu();
    void addSyncDataProgreessBar();
    // The bar, the timer and both labels shown or hidden, where they exist.
    void setBarVisible(bool visible);
    void setMenuEnabled(bool enabled);
    // Runs `step` after `seconds` on this layer (never on a screen that is not shown).
    void after(float seconds, std::function<void()> step);
    void openExitPopup();
    void exitButtonClicked();
    void moreGamesButtonClicked();
    void openRestorePopup(bool succeeded);

    bool firstStart_;
    eng::RefPtr<eng::Scene> firstLevelScene_;
    int isIphoneX_ = 0;
    int mapSteps_ = 0;
    bool loadingFinished_ = false;
    eng::Label* loadingLabel_ = nullptr;
    eng::Sprite* emptyBar_ = nullptr;
    eng::ProgressTimer* progressTimer_ = nullptr;
    eng::Label* percentLabel_ = nullptr;
    eng::Menu* menu_ = nullptr;
    DefaultRezedoMenuItem* playButton_ = nullptr;
    DefaultRezedoMenuItem* rateButton_ = nullptr;
    BasePopUp* exitPopup_ = nullptr;
    BasePopUp* restorePopup_ = nullptr;
    bool gdprOpen_ = false;
    int delayCounter_ = 5;
    int targetPercent_ = 0;
    int startPercent_ = 0;
    float currentPercent_ = 0.f;
};

}  // namespace classic
