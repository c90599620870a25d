#pragma once

#include <functional>
#include <vector>

#include "classic/MenuBoardProtocol.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

class BasePopUp;

namespace eng {
class Menu;
class Sprite;
class SpriteBatchNode;
}  // namespace eng

namespace classic {

class BoardProtocol;
class DefaultRezedoMenuItem;
class MenuRezedosMode;

// The classic game's in-game menu, drawn over the board: a panel that slides up from the bottom
// with six buttons (replay, gear, game services, sound, instructions, map), the button that opens
// and closes it, the settings ("settings_old"), game-services ("leaderboard"), instructions and
// rate-us popups (queued under the classic menu's type), a cross-promotion button, and the aiming
// aids: a crosshair target that shows the cannon ball's colour and a dotted laser guide along the
// shot's path. The classic mode shows and hides the aid through MenuBoardProtocol; the screen
// hosting it hands it the touches (onTouches*Local) and the cannon angle (SetCannonRotations).
//
// Aiming method (classic::Settings): 0 the crosshair, 1 the laser dots, 2 none.
//
// Ownership: autoreleased; the scene graph owns it. Its popups are its children while they
// exist (each nulls its field when it closes). Threading: game thread only.
class MenuLayer : public eng::Layer, public MenuBoardProtocol {
public:
    // The cross-promotion ad shown above the panel.
    static constexpr int kMenuAdTag = 9111;
    static constexpr int kDotCount = 100;
    static constexpr int kFirstStarTag = 10001;
    static constexpr int kLastStarTag = 10005;

    static MenuLayer* create();
    ~MenuLayer() override;

    bool init() override;
    // Makes this layer the popup queue's current one, for the classic menu's type.
    void onEnterTransitionDidFinish() override;
    // The layer claims no touch of its own (its touch switch only follows the popups): the
    // screen under it hands the board's touches to onTouches*Local.
    bool onTouchBegan(eng::Touch* /*touch*/) override { return false; }

    // The in-game menu with the panel's up position at `pos` (CreateInGameMenu).
    void initMenuLayer(const eng::Vec2& pos);
    void CreateInGameMenu(const eng::Vec2& pos);
    // The laser dots and the crosshair target, sized by the ball diameter.
    void CreateAim();
    void updateCP(float dt);
    // The popup queue opens its next waiting popup.
    void updatePopup(float dt);

    // --- Virtual operations ----------------------------------------------------------------------
    // Removes a cross-promotion ad shown above the panel.
    virtual void onCloseLevelClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Keeps the current game type; NoButtonClicked restores the one kept.
    virtual void YesButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    virtual void NoButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Touches of the layer, the panel menu and the menu button off (on).
    virtual void PopupOpened();
    virtual void PopupClosed();
    eng::Node* GetTarget() override;
    // The target shows "eyesight_<n>.png" for the ball colour (1 for a colour without one).
    virtual void getEyesightPicutre(int colour);
    // Touch points in the board's space with the cannon ball's colour.
    virtual void onTouchesBeganLocal(const eng::Vec2& point, int colour);
    virtual void onTouchesMovedLocal(const eng::Vec2& point, int colour);
    virtual void onTouchesEndedLocal(const eng::Vec2& point);
    // Slides the panel down (`hide`) or up; the menu button is off during the move unless
    // `keepMenuButton`.
    virtual void hideMenu(bool hide, bool keepMenuButton);
    virtual void newGameButtonClicked(eng::Ref* /*sender*/) {}
    virtual void showLeaderBoards(eng::Ref* /*sender*/) {}
    virtual void shareButtonClicked(eng::Ref* /*sender*/) {}
    virtual void ColorBlindModeCliked() {}
    void SetTargetVisibility(const bool& visible) override;
    bool GetTargetVisibility() override;

    int getScreenSizeType() const { return 0; }
    // The panel's y: -2/3 of its height when hidden, else half its height plus the banner.
    float baseMoveToPos(bool hidden) const;

    // The laser guide for the cannon at `origin` turned `angle` degrees (0 up), with the aiming
    // method 1 only. Beyond +-75 degrees (+-89 with the puzzle game-mode field set), or for an
    // angle that is not finite, the aid hides and no dot is laid.
    void SetCannonRotations(float angle, MenuRezedosMode* mode, BoardProtocol* board, const eng::Vec2& origin,
                            bool straight);

    // --- Button handlers -------------------------------------------------------------------------
    void menuButtonClicked(eng::Ref* sender);
    void replayClicked(eng::Ref* sender);
    void SettingsClicked(eng::Ref* sender);
    void gameServicesClicked(eng::Ref* sender);
    void openInstruction(eng::Ref* sender);
    void soundOnOffButtonClicked(eng::Ref* sender);
    void mapClicked(eng::Ref* sender);
    void closeCPClicked(eng::Ref* sender);
    void showAchievements(eng::Ref* sender);
    // Widget handlers: each acts on the ended touch only.
    void onLaserClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onTargetClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onNoTargetClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onColorBlindClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onRateClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onEasyClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onHardClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onXtremeClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onSaveClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onAchieventsClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onLeaderboardCLicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void SelectedRating(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void NoThankYouClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void Laterclicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void userChooseStars(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // --- Popups ----------------------------------------------------------------------------------
    void CreateStaticInstructions();
    // The rate-us popup (not queued yet); `closeCallback` runs when it closes.
    void CreateRating(std::function<void()> closeCallback);
    // Queues the rate-us popup made by CreateRating.
    void ShowRating();

    // --- State (tests and the runner) ------------------------------------------------------------
    bool isPanelHidden() const { return panelHidden_; }
    eng::Sprite* getPanel() const { return panel_; }
    eng::Menu* getPanelMenu() const { return panelMenu_; }
    DefaultRezedoMenuItem* getMenuButton() const { return menuButton_; }
    DefaultRezedoMenuItem* getGearButton() const { return gearButton_; }
    DefaultRezedoMenuItem* getInfoButton() const { return infoButton_; }
    DefaultRezedoMenuItem* getGameServicesButton() const { return gameServicesButton_; }
    BasePopUp* getSettingsPopup() const { return settingsPopup_; }
    BasePopUp* getInstructionsPopup() const { return instructionsPopup_; }
    BasePopUp* getGameServicesPopup() const { return gameServicesPopup_; }
    BasePopUp* getRateUsPopup() const { return rateUsPopup_; }
    eng::SpriteBatchNode* getLaserBatch() const { return laserBatch_; }
    const std::vector<eng::Sprite*>& getLaserDots() const { return laserDots_; }
    int getStarValue() const { return starValue_; }
    bool isRatingShown() const { return ratingShown_; }
    bool isCrossPromotionShown() const { return crossPromotionShown_; }
    // The cross-promotion button and its close button (in that order); null until shown.
    eng::Menu* getCrossPromotionMenu() const { return crossPromotionMenu_; }
    float getAngle() const { return angle_; }

protected:
    MenuLayer() = default;

private:
    // A panel button of one picture (a sprite frame, else a file) at scale 0.85.
    DefaultRezedoMenuItem* makeButton(const char* picture, void (MenuLayer::*handler)(eng::Ref*));
    // A centred popup of `layout` for `button` (may be null), which is off until the popup
    // closes; the popup is kept in `owner`, added and queued under the classic menu's type. A
    // missing layout is logged and leaves the button usable (null).
    BasePopUp* openPopup(const char* layout, const char* closeName, DefaultRezedoMenuItem* button,
                         BasePopUp** owner);
    void setUpSettingsWidgets();
    void saveAimingMethod(int method, eng::ui::Widget* chosen);
    void setDifficulty(int gameType);
    void storeTouch(const eng::Vec2& point);
    bool touchesBoard() const;
    void showMenuAd();
    void fadeOutCrossPromotion();
    // The laser walk over `path_` (at least two points).
    void layDots(MenuRezedosMode* mode, bool straight);

    bool ratingShown_ = false;
    eng::Menu* crossPromotionMenu_ = nullptr;
    eng::Menu* panelMenu_ = nullptr;
    eng::Menu* menuButtonMenu_ = nullptr;
    DefaultRezedoMenuItem* soundButton_ = nullptr;
    DefaultRezedoMenuItem* menuButton_ = nullptr;
    DefaultRezedoMenuItem* infoButton_ = nullptr;
    DefaultRezedoMenuItem* gearButton_ = nullptr;
    DefaultRezedoMenuItem* replayButton_ = nullptr;
    DefaultRezedoMenuItem* gameServicesButton_ = nullptr;
    DefaultRezedoMenuItem* mapButton_ = nullptr;
    eng::Sprite* panel_ = nullptr;
    bool panelHidden_ = true;
    bool crossPromotionShown_ = false;
    BasePopUp* settingsPopup_ = nullptr;
    BasePopUp* instructionsPopup_ = nullptr;
    BasePopUp* gameServicesPopup_ = nullptr;
    BasePopUp* rateUsPopup_ = nullptr;
    int savedGameType_ = 1;
    int starValue_ = kLastStarTag;
    eng::Sprite* target_ = nullptr;
    eng::SpriteBatchNode* laserBatch_ = nullptr;
    std::vector<eng::Sprite*> laserDots_;
    eng::ui::Widget* easyButton_ = nullptr;
    eng::ui::Widget* hardButton_ = nullptr;
    eng::ui::Widget* extremeButton_ = nullptr;
    eng::ui::Widget* lineAimButton_ = nullptr;
    eng::ui::Widget* crossAimButton_ = nullptr;
    eng::ui::Widget* tapAimButton_ = nullptr;
    eng::ui::Widget* colorBlindButton_ = nullptr;
    eng::ui::Widget* saveButton_ = nullptr;
    eng::ui::Widget* rateButton_ = nullptr;
    eng::ui::Widget* achievementsButton_ = nullptr;
    eng::ui::Widget* leaderboardButton_ = nullptr;
    float panelShownY_ = 0.f;
    float angle_ = 0.f;
    std::vector<eng::Vec2> path_;  // the laser's path, kept between calls
};

}  // namespace classic
