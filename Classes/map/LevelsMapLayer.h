#pragma once

#include <functional>
#include <string>

#include "app/ChallengeType.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "popups/SettingsPopupMethods.h"

namespace eng {
class Label;
class Menu;
class Scene;
}  // namespace eng
class BasePopUp;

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
class LevelsMapLayer : public SettingsPopupMethods {
public:
    // Called once, at build step 4, with the layer.
    using CreatedCallback = std::function<void(LevelsMapLayer*)>;

    // The map's tags.
    static constexpr int kBandMenuTag = 12345;
    static constexpr int kPreLevelPopupTag = 123123;
    static constexpr int kSuperAimButtonTag = 901;
    static constexpr int kSuperSwapButtonTag = 902;
    static constexpr int kVideoTagTag = 546;
    static constexpr int kQaButtonTag = 2599345;
    static constexpr int kQaButtonLabelTag = 2599346;
    // The build's steps and the time between them.
    static constexpr int kLastBuildStep = 7;
    static constexpr float kBuildStepSeconds = 0.05f;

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
    // Each second: the popup's and the button's countdowns, from "daily_time".
    void updateDailyTimers(float dt);
    eng::ui::Widget* getDailyTimerFontLabel() const;
    BasePopUp* getDailyPopup() const { return dailyPopup_; }
    int getDailyPrize() const { return dailyPrize_; }
    int getDailyPanel() const { return dailyPanel_; }
    bool isDailyPopupOpening() const { return dailyPopupOpening_; }
    // The remote daily-bonus controller; the bonus is on above 0.
    int dailyBonusController = 0;

protected:
    explicit LevelsMapLayer(CreatedCallback callback = nullptr) : createdCallback_(std::move(callback)) {}

    // --- Event, daily bonus and starter pack buttons (LevelsMapLayerEvents.cpp) ----------------
    // Adds their groups to the top menu, after the map's own.
    void CreateEventButtons();
    // Slide them away or back with the map's groups.
    void HideEventButtons();
    void ShowEventButtons();

private:
    // Weekly events (LevelsMapLayerEvents.cpp).
    eng::Node* makeEventButton(const char* image, const char* font, float labelScale, ChallengeType type,
                               eng::Label** label, float y);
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
    // Daily bonus (LevelsMapLayerDaily.cpp).
    void fillDailyPopup();
    void setDailyButtonsReady(bool ready);
    BasePopUp* dailyPopup_ = nullptr;  // a child of the map
    int dailyPrize_ = 0;
    int dailyPanel_ = 0;
    std::string dailyCloseReason_;
    bool dailyPopupOpening_ = false;

    CreatedCallback createdCallback_;
    eng::Node* shareButton_ = nullptr;
    bool facebookVisible_ = true;
    bool mapBuilt_ = false;
};

}  // namespace puzzle
