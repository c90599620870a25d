#pragma once

#include "map/EventMapLayer.h"

namespace eng {
class Scene;
class Sprite;
}  // namespace eng

// The Zavavi Rira map: ten levels with a silver chest after the fifth and a gold one after the
// tenth, game mode 3. Its heart is spent as a level is entered from the map. A chest won in the
// level scene leaves "zavavi_rira_show_animation" set: the next build opens the completion popup
// "challenge_complete_heroes", whose collect pays 10 coins (fifth level) or 15 coins and a bomb
// (tenth, then the end tip and the way back after 4 s).
// Popups of this map go to the queue's layer type 6.
class ZavaviRiraMapLayer : public puzzle::EventMapLayer {
public:
    static constexpr int kPopupLayerType = 6;
    static constexpr int kLevels = 10;
    static constexpr int kSilverChestCoins = 10;
    static constexpr int kGoldChestCoins = 15;
    static constexpr float kPrizeSoundDelay = 1.2f;
    static constexpr float kChestOpenSeconds = 2.5f;

    // A new scene holding a new layer as its only game layer.
    static eng::Scene* createScene();
    static ZavaviRiraMapLayer* create();

    int popupLayerType() const override { return kPopupLayerType; }

    void OpenPreLevelCommon(int level) override;
    // Spends the level's heart, then enters as every event map does.
    void EnterLevelCommon() override;
    // Also switches the current level's button.
    void enableOrDisableButtons(bool on) override;
    // The completion popup's collect: pays the chest and rebuilds the buttons.
    void OkClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    BasePopUp* getCompletionPopup() const { return completionPopup_; }
    eng::Sprite* getChest(bool gold) const { return gold ? goldChest_ : silverChest_; }

protected:
    ZavaviRiraMapLayer() = default;

    const Look& look() const override;
    void loadSheets() override;
    void buildProgress(eng::Node* panel) override;
    void addLevelItems() override;
    void afterBuild() override;
    int titleLevel(int level) const override;
    bool eventFinished() const override;
    bool resetsBoostsOnPreLevel() const override { return false; }

private:
    void openCompletionPopup();
    void runChestAnimation(eng::Sprite* chest);

    eng::Sprite* goldChest_ = nullptr;
    eng::Sprite* silverChest_ = nullptr;
    BasePopUp* completionPopup_ = nullptr;
    eng::Vec2 coinsPlace_;
    bool coinsPlaceKept_ = false;
};
