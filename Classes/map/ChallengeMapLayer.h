#pragma once

#include "map/EventMapLayer.h"

namespace eng {
class Scene;
class Sprite;
}  // namespace eng

// The Revovo Razuv map: fifteen levels in three medals (bronze, silver, gold) of five, game mode
// 2. Its five buttons read 1-5, 6-10 or 11-15 by the medal being played. A medal won in the level
// scene leaves "challenge_show_animation" set: the next build plays the chest and medal, then the
// completion popup "challenge_complete" pays the medal's coins and boost; after the gold medal the
// end tip shows and the map goes back to the level map 4 s later.
// Popups of this map go to the queue's layer type 5.
class ChallengeMapLayer : public puzzle::EventMapLayer {
public:
    static constexpr int kPopupLayerType = 5;
    static constexpr int kLevels = 5;
    static constexpr int kChestIdleTag = 10200;
    static constexpr int kMedalAnimationTag = 10201;
    // Coins of the bronze, silver and gold medals.
    static constexpr int kMedalCoins[3] = {10, 15, 20};
    static constexpr float kMedalPopupDelay = 2.5f;

    // A new scene holding a new layer as its only game layer.
    static eng::Scene* createScene();
    static ChallengeMapLayer* create();

    int popupLayerType() const override { return kPopupLayerType; }

    // Pays the medal just won and rebuilds the buttons (the completion popup's collect and close).
    void ClaimReward();
    // The chest armature: "open" (tag 10199) or "idle" (10200); one replaces the other.
    void runChestAnimation(const char* movement);
    BasePopUp* getCompletionPopup() const { return completionPopup_; }

protected:
    ChallengeMapLayer() = default;

    const Look& look() const override;
    void loadSheets() override;
    void buildProgress(eng::Node* panel) override;
    void addLevelItems() override;
    void afterBuild() override;
    int titleLevel(int level) const override;
    bool eventFinished() const override;

private:
    void runMedalAward();
    void afterAnimationEnded();
    void openCompletionPopup();

    eng::Sprite* wonMedals_[3] = {};
    BasePopUp* completionPopup_ = nullptr;
};
