#pragma once

#include "boosts/OutOfMovesPackage.h"

class BasePopUp;
namespace eng {
class Node;
}
namespace puzzle {
class ArcadeLevelLayer;
}

// The escalating out-of-moves offer of the normal map's levels: each accepted offer (coins or a
// rewarded video) makes the next one bigger and dearer, in six steps, until a level is started
// anew, left or finished. It fills the "out_of_bubbles_consecutive" popup, turns its buy button
// into a video button for some players, and hands the package to the level when it is paid.
// Nothing is persisted.
//
// The operations marked "mode 0 only" do nothing outside game mode 0 (the normal map).
//
// Ownership: a process-wide singleton made on first use, never destroyed by the game; the level
// scene is borrowed (set by the scene, cleared by its destructor). Game thread only.
class OutOfMovesManager {
public:
    static constexpr int kMaxStep = 6;
    // The popup's title scale at step 3 (its text runs over three lines).
    static constexpr float kThirdStepTitleScale = 0.8f;

    static OutOfMovesManager* getInstance();
    // Forgets the singleton (tests; the game never calls it).
    static void destroyInstance();

    // The game mode is 0.
    static bool IsModeIsActive();
    // Mode 0 only: the reset package, step 1, no level scene.
    void resetData();
    // Mode 0 only: the reset package; step and scene unchanged.
    void resetPackageData();
    // Keeps `node` when no scene is kept yet and it is a level scene.
    void setParent(eng::Node* node);
    void clearSprites() { layer_ = nullptr; }
    // Mode 0 only: one step up, at most to 6.
    void increaseOOMType();
    int getOOMType() const { return oomType_; }
    OutOfMovesPackage getOOMPackage() const { return package_; }
    // Mode 0 only: the package of `step` (any step outside 1..6 has its own small offer).
    void initOOMPackageDetails(int step);
    // The package of `step`.
    static OutOfMovesPackage PackageFor(int step);
    // Mode 0 only: fills an out-of-moves popup (steps capped to 3 for the segments that never pay
    // more), its title, price, panel and buy button.
    void InitCorrectOutOfMovesPopup(BasePopUp* popup);
    // Mode 0 only: shows exactly one of the three panels with its amounts.
    void PanelSetup(BasePopUp* popup, int panelKind);
    // The buy button becomes a video button when ChangePopupForCpiOrVidIsActive says so.
    void ChangePopupForCpiOrVid(BasePopUp* popup);
    // Step 1 or 2, a segment good for videos, the remote switch on, a video ready, the network up.
    // Writes its inputs and result under "OOM CPI".
    bool ChangePopupForCpiOrVidIsActive();
    // Mode 0 only: the package's shots (or seconds) and this-level boosts go to `layer`.
    void provideContent(eng::Node* layer);

    puzzle::ArcadeLevelLayer* getLayer() const { return layer_; }

private:
    OutOfMovesManager();

    OutOfMovesPackage package_;
    int oomType_ = 1;
    puzzle::ArcadeLevelLayer* layer_ = nullptr;
    float titleScaleX_ = 0.f;
    float titleScaleY_ = 0.f;
};
