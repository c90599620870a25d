#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {
class Armature;
class Menu;
class MenuItemSprite;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace eng
namespace puzzle {
class ArcadeLevelLayer;
class ArcadeRezedosMode;
}  // namespace puzzle
class SuperBoosterPopup;

// The bucket super booster beside the cannon in the normal map's levels. Every popping shot fills
// it by a step (the game mode keeps the counter), a miss empties it; full, it becomes clickable;
// a click offers rewarded videos (with the V2 switch, up to three deals in its popup) and each
// paid deal puts one bucket bomb (colour 995) onto the cannon. It keeps its remote settings (the
// host's remote-configuration bridge), its persisted keys ("_lvlSwitcher", "_isActive",
// "last_lvl", "point_lvl", "BucketTutorial"), its nodes on the level scene and the deals popup.
// Every line it logs goes under "supper_v2".
//
// With the V2 switch off, a click on the full bucket plays one "bucket_rv" video whose completion
// loads one bucket bomb.
//
// Ownership: a process-wide singleton made on first use and never destroyed by the game. Its
// nodes belong to the level scene's graph and are only pointed to; the popup is retained.
// Game thread only; callbacks that outlive the level scene do nothing.
class BucketManager {
public:
    static constexpr int LANTERN_BUCKET_MAX_COUNT = 15;
    static constexpr float LANTERN_BUCKET_MIN_PRECENT = 0.f;
    static constexpr float LANTERN_BUCKET_MAX_PRECENT = 1.f;
    static constexpr int BUCKET_IDLE_ACTION = 231;
    static constexpr int BUCKET_TAG = 903;
    static constexpr int BUCKET_SIGN_ON_TAG = 904;
    static constexpr int BUCKET_SIGN_OFF_TAG = 905;
    static constexpr int BUCKET_BOMB = 906;
    static constexpr int BUCKET_BOMB_GLOW = 907;
    static constexpr float BUCKET_POSITION_WINDOW_WIDTH_PRECENT = 0.1f;
    static constexpr float BUCKET_POSITION_WINDOW_HEIGHT_PRECENT = 0.1f;
    static constexpr float BUCKET_SCALE_MULTIPLIER = 1.25f;
    static constexpr float BUCKET_TAG_POS_Y = 0.8f;
    // Bucket bombs one deals offer pays at most.
    static constexpr int kMaxCollected = 3;
    static constexpr const char* kVideoZone = "bucket_rv";
    static constexpr int kVideoType = 5;

    static BucketManager* getInstance();
    // Forgets the singleton (tests; the game never calls it). The level scene must be gone.
    static void destroyInstance();
    // The boosts' and the bucket's shot state of a level that has not begun: no shot in flight,
    // no boost fired, the last shot plain, no bucket bomb on or coming to the cannon, no deal paid,
    // the bucket inactive until SwitchIsActive decides. The level scene's set-up starts with it.
    static void ResetLevelStartState();

    // --- The level scene ------------------------------------------------------------------------
    // Reads the remote settings (a step of 0 or less counts as 5).
    void LoadAllVariablesFromFireBase();
    void ResetUsedSuperBoostTimes();
    // Whether the bucket takes part in this level (video ready, not a payer, level, uses, switches);
    // persists and answers it.
    bool SwitchIsActive();
    // Remembers the level scene and builds the bucket on it.
    void InitManagerVariables(eng::Node* layer);
    // Removes every node of the bucket and forgets the scene.
    void DeleteAllInstance();
    bool GetIsSuperAimFromBucket() const { return superAimFromBucket_; }
    void SetIsSuperAimFromBucket(bool fromBucket) { superAimFromBucket_ = fromBucket; }
    void SetJustReceivedBucketBomb(bool received) { justReceivedBomb_ = received; }
    // Active for this level and the network is up.
    bool IsBucketActive() const;

    // --- The game mode --------------------------------------------------------------------------
    int GetBucketMaxStep() const { return maxStep_; }
    // Draws the counter (only while active); `redraw` first disables a full bucket's menu.
    void DrawBucketSequence(int count, bool redraw);
    // A full bucket becomes clickable when the next bubble is loaded.
    void BucketClickActivate();
    bool IsBucketOnCannon() const { return bombOnCannon_; }
    void NotONCannon() { bombOnCannon_ = false; }
    bool GetJustReceivedBucketBomb() const { return justReceivedBomb_; }
    // Only with the V2 switch (else 0): `collected` + n when that stays within 0..3, else
    // unchanged; answers the count.
    int ChangeCollectedBoostersBy(int n);
    // Puts one bucket bomb on the way to the cannon (a loaded bomb or fireball goes back first).
    void BucketActivateAfterAdvertase();
    // The shot bomb's bucket is locked until it refills.
    void BucketDisable();
    void SetBucketClickable(bool clickable) { clickable_ = clickable; }
    bool GetBucketClickable() const { return clickable_; }

    // --- The undo -------------------------------------------------------------------------------
    void TutorialStop();

    // --- Internal steps, public for the level scene's tests -------------------------------------
    void InitBucket();
    void InittDisabledBucket();
    void TutorialStart();
    void BucketClick();
    void ShowVideoClicked();
    void VideoAdCompleted();
    // The deals popup closed.
    void offerClosed();
    void SetBucketBomb();

    // --- State read by tests and the level scene ------------------------------------------------
    void SetIsActive(bool active) { isActive_ = active; }
    bool GetV2Enabled() const { return v2Enabled_; }
    bool GetMenuEnabled() const { return menuEnabled_; }
    bool GetBuilt() const { return built_; }
    void SetBucketOnCannon(bool on) { bombOnCannon_ = on; }
    int GetCollected() const { return collected_; }
    int GetUsesThisLevel() const { return usesThisLevel_; }
    SuperBoosterPopup* GetPopup() const { return popup_.get(); }
    eng::MenuItemSprite* GetBucketButton() const { return button_; }
    eng::MenuItemSprite* GetVideoTag() const { return videoTag_; }
    eng::MenuItemSprite* GetLockedLantern() const { return lockedLantern_; }
    eng::Sprite* GetTutorialHand() const { return hand_; }
    eng::Armature* GetArmature() const { return armature_; }
    eng::Node* GetLayerNode() const { return node_; }

private:
    BucketManager();

    void persist();
    void readPersisted();
    // The level scene is gone (or never was).
    bool sceneGone() const;
    // The level scene's current game mode (the scene rebuilds it at every restart), or none.
    puzzle::ArcadeRezedosMode* mode() const;
    // Menu, bucket button and video tag off; not clickable; persisted.
    void disableClicks();
    // Menu, bucket button and video tag on and shown; clickable; persisted.
    void enableClicks();
    void setInactive();
    // The current level number.
    static int currentLevel();
    void showError(const char* title, const char* message, std::function<void()> onOk);
    void closePopupIfOpen();
    void clearAllVars();

    eng::MenuItemSprite* button_ = nullptr;
    eng::MenuItemSprite* videoTag_ = nullptr;
    eng::MenuItemSprite* lockedLantern_ = nullptr;
    eng::ProgressTimer* fillBar_ = nullptr;
    eng::Sprite* locator_ = nullptr;
    eng::Sprite* hand_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::Armature* armature_ = nullptr;
    puzzle::ArcadeLevelLayer* layer_ = nullptr;
    eng::Node* node_ = nullptr;  // the node it was given as
    float x_ = 0.f;
    float y_ = 0.f;
    float scale_ = 1.f;
    int lastLevel_ = 0;
    int pointLevel_ = 0;
    int usesThisLevel_ = 0;
    int v2OffersThisLevel_ = 0;
    int minActiveLevel_ = 20;
    int maxUsesPerLevel_ = 2;
    int maxStep_ = 5;
    bool enabled_ = true;
    bool v2Enabled_ = true;
    std::vector<int> videoThresholds_;
    bool isActive_ = false;
    bool levelSwitch_ = false;
    bool clickable_ = false;
    bool built_ = false;
    bool menuEnabled_ = false;
    bool mayActivate_ = true;
    bool bombOnCannon_ = false;
    bool justReceivedBomb_ = false;
    bool superAimFromBucket_ = false;
    int fill_ = 0;
    int aimingMethod_ = 1;
    eng::RefPtr<SuperBoosterPopup> popup_;
    std::function<void()> offerClosed_;
    int collected_ = 0;
    int videosWatched_ = 0;
};
