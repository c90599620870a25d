#pragma once

#include <functional>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "popups/SettingsPopupMethods.h"

namespace eng {
class Scene;
}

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

protected:
    explicit LevelsMapLayer(CreatedCallback callback = nullptr) : createdCallback_(std::move(callback)) {}

    // --- Event, daily bonus and starter pack buttons (LevelsMapLayerEvents.cpp) ----------------
    // Adds their groups to the top menu, after the map's own.
    void CreateEventButtons();
    // Slide them away or back with the map's groups.
    void HideEventButtons();
    void ShowEventButtons();

private:
    CreatedCallback createdCallback_;
    eng::Node* shareButton_ = nullptr;
    bool facebookVisible_ = true;
    bool mapBuilt_ = false;
};

}  // namespace puzzle
