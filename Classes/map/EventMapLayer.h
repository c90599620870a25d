#pragma once

#include <string>

#include "app/ChallengeType.h"
#include "economy/ITransactionObserver.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "popups/ELayersType.h"

namespace eng {
class Label;
class Menu;
class MenuItemSprite;
class Scene;
}  // namespace eng
class BasePopUp;
class OutOfEnergyPopup;

namespace puzzle {

// The common body of the two weekly-event maps (ChallengeMapLayer, ZavaviRiraMapLayer): the
// background and trail, the progress panel with the week timer, the coins and hearts panels, the
// back way to the kept level map, the pre-level popup with its two boost buttons, the out-of-hearts
// popup, the end tip and the purchase results. Each event supplies its look, level buttons, reward
// and the few rules where the events differ through the virtual hooks below.
//
// Every second the hearts panel shows the shared hearts countdown ("FULL" at five) and the week
// label the time left in the event's window (" 00:00:00" once it closed: the map stays open).
//
// Ownership: an engine object owned by its scene; a new layer is built each time an event is
// entered or returned to. The out-of-hearts popup is retained until the layer goes; the other
// popups are children of the layer. Game thread only.
class EventMapLayer : public eng::Layer, public ITransactionObserver {
public:
    // Tags of the map's nodes.
    static constexpr int kLevelNumberTag = 90100;
    static constexpr int kAuraTag = 90101;
    static constexpr int kChestOpenTag = 10199;  // the opened chest
    static constexpr int kSuperAimButtonTag = 901;
    static constexpr int kSuperSwapButtonTag = 902;
    static constexpr int kSuperAimProduct = 20;
    static constexpr int kSuperSwapProduct = 21;
    static constexpr float kEnterSeconds = 0.2f;
    static constexpr float kBackAfterTipSeconds = 4.0f;

    ~EventMapLayer() override;

    // The layer type of this map's popups in the popup queue (5 or 6).
    virtual int popupLayerType() const = 0;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // The frame step: the popup queue.
    void update(float dt) override;
    // The back key: ignored while the pre-level popup shows, else BackClicked.
    void onKeyReleased(int keyCode) override;

    // --- Levels ---------------------------------------------------------------------------------
    // A level button: with no hearts the out-of-hearts popup only; otherwise the buttons are
    // disabled and the level's pre-level popup opens.
    void LevelClicked(eng::Ref* button);
    // Fills and queues the pre-level popup "start_game_challenge" for button `level`.
    virtual void OpenPreLevelCommon(int level);
    // The pre-level popup's super-aim (901) and super-swap (902) buttons (touch end): on, off, or
    // the boost purchase popup when none is owned.
    void PreBoostButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // A boost bought from the map's purchase popup: a completed transaction for the layer.
    virtual void BuyBoost(int product);
    // The pre-level popup's play button (touch end): spends the boosts turned on and enters.
    void PlayLevelClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Builds the level scene of the current level and moves it in from the right.
    virtual void EnterLevelCommon();
    // Back to the kept level map (game mode 0), with its pre-level popup when one is asked for.
    void BackClicked(eng::Ref* sender);
    void OpenOutOfEnergy();
    // The progress panel: the reward legend "reward_legend" (the buttons are disabled meanwhile).
    void medalsClicked();

    // --- Panels ---------------------------------------------------------------------------------
    void updateEnergyBar(float dt);
    void updateTimers(float dt);
    // Refreshes the coins label from the wallet.
    virtual void UpdateStoreCoinsCount();
    // Enables or disables the map's panels (progress, coins, hearts) together.
    virtual void enableOrDisableButtons(bool on);
    // Logs the purchase result; a completed purchase refreshes the coins label.
    void TransactionStatusChanged(const int& product, const ETransactionStatus& status) override;

    // --- What tests and the QA console read ------------------------------------------------------
    eng::Menu* getLevelMenu() const { return levelMenu_; }
    eng::Label* getWeekLabel() const { return weekLabel_; }
    eng::Label* getHeartsCountLabel() const { return heartsCountLabel_; }
    eng::Label* getHeartsTimerLabel() const { return heartsTimerLabel_; }
    eng::Label* getCoinsLabel() const { return coinsLabel_; }
    BasePopUp* getPreLevelPopup() const { return preLevelPopup_; }
    BasePopUp* getEndTipPopup() const { return endTipPopup_; }
    OutOfEnergyPopup* getOutOfEnergyPopup() const { return outOfEnergy_; }

protected:
    // What differs in the look of the two maps.
    struct Look {
        const char* sceneName;  // the shared members' screen name
        int gameMode;           // 2 or 3
        ChallengeType event;    // whose window the week label counts down
        const char* trail;
        const char* panelImage;
        float panelScale;         // the panel's width / the window's width
        eng::Vec2 panelPosition;  // fractions of the window
        float timerScale;
        eng::Vec2 timerPosition;  // fractions of the panel
        float coinsPanelY;        // fraction of the panel's height above it
        float coinsLabelY;
    };

    EventMapLayer() = default;
    bool init() override;

    virtual const Look& look() const = 0;
    // The sprite sheets the map draws from.
    virtual void loadSheets() = 0;
    // Adds what the progress panel holds besides the week label (medals), and what sits on the map
    // (chests).
    virtual void buildProgress(eng::Node* panel) = 0;
    // The level buttons, replacing earlier ones.
    virtual void addLevelItems() = 0;
    // After the build: a pending reward or the pre-level popup asked for by the level scene.
    virtual void afterBuild() = 0;
    // The number the pre-level popup's title shows for button `level`.
    virtual int titleLevel(int level) const = 0;
    // The event was just finished: leaving closes the end tip.
    virtual bool eventFinished() const = 0;
    // The boosts of the previous level are reset and the game mode set as the pre-level popup opens.
    virtual bool resetsBoostsOnPreLevel() const { return true; }

    // A level button at `position` (points of the map) with the frame `frame`, number `number`.
    eng::MenuItemSprite* addLevelButton(int tag, int zOrder, const std::string& frame,
                                        const eng::Vec2& position, float numberScale,
                                        const eng::Vec2& numberPosition, int number, bool enabled,
                                        bool current);
    // The end tip "tip_ingame", then BackClicked after 4 s unless the layer is leaving.
    void openEndTip();
    // The map node's size: the window's.
    eng::Size mapSize() const;
    void playSound(const char* file) const;

    eng::Node* mapNode_ = nullptr;
    eng::Menu* levelMenu_ = nullptr;
    eng::Node* progressPanel_ = nullptr;

private:
    void buildPanels();
    void refreshBoostButton(int tag);

    eng::Menu* progressMenu_ = nullptr;
    eng::Menu* coinsMenu_ = nullptr;
    eng::Menu* heartsMenu_ = nullptr;
    eng::Label* weekLabel_ = nullptr;
    eng::Label* coinsLabel_ = nullptr;
    eng::Label* heartsCountLabel_ = nullptr;
    eng::Label* heartsTimerLabel_ = nullptr;
    BasePopUp* preLevelPopup_ = nullptr;
    BasePopUp* legendPopup_ = nullptr;
    BasePopUp* endTipPopup_ = nullptr;
    BasePopUp* boostPopup_ = nullptr;
    OutOfEnergyPopup* outOfEnergy_ = nullptr;  // retained
    // The popup queue's layer type, kept for the destructor (no virtual calls there).
    ELayersType layerType_ = ECurrentLayer;
    int lastHeartsShown_ = -1;
    bool leaving_ = false;
    bool superAimOn_ = false;
    bool superSwapOn_ = false;
};

}  // namespace puzzle
