#pragma once

// The bucket super booster. Today it keeps the state the game mode reads and changes after every
// shot: whether the bucket is active, the fill it shows, whether it is clickable, whether its
// bomb is on the cannon or was just received, and the bombs collected in the video mode. Its
// sprites, remote settings, persisted keys, deals and the hand-over of the bucket bomb (colour 995
// on the cannon) are the bucket's part and join this same instance.
//
// Process-wide singleton made on first use. Game thread only.
namespace eng {
class Node;
}

class BucketManager {
public:
    // Bucket bombs one deals offer pays at most.
    static constexpr int kMaxCollected = 3;

    static BucketManager* getInstance();

    // Active for this level and the network is up.
    bool IsBucketActive() const;
    // Whether the bucket takes part in this level; the level set-up decides it.
    void SetIsActive(bool active) { isActive_ = active; }
    // The counter step divisor (15 / step per popping shot).
    int GetBucketMaxStep() const { return maxStep_; }
    // Draws the counter (only while active); `redraw` first disables a full bucket's menu.
    void DrawBucketSequence(int count, bool redraw);
    int GetFill() const { return fill_; }
    // A full bucket becomes clickable when the next bubble is loaded.
    void BucketClickActivate();
    void SetBucketClickable(bool clickable) { clickable_ = clickable; }
    bool GetBucketClickable() const { return clickable_; }
    // The bucket bomb is on the cannon until a shot leaves.
    bool IsBucketOnCannon() const { return bombOnCannon_; }
    void SetBucketOnCannon(bool on) { bombOnCannon_ = on; }
    void NotONCannon() { bombOnCannon_ = false; }
    bool GetJustReceivedBucketBomb() const { return justReceivedBomb_; }
    void SetJustReceivedBucketBomb(bool received) { justReceivedBomb_ = received; }
    // The video mode (several bombs per offer).
    bool GetV2Enabled() const { return v2Enabled_; }
    void SetV2Enabled(bool enabled) { v2Enabled_ = enabled; }
    // Only in the video mode (else 0): `collected` + n when that stays within 0..3, else unchanged;
    // answers the count.
    int ChangeCollectedBoostersBy(int n);
    int GetCollected() const { return collected_; }
    // The next collected bomb goes onto the cannon. Needs the bucket's hand-over, which is not
    // built yet: only logs.
    void BucketActivateAfterAdvertase();
    // The shot bomb's bucket is locked again until it refills.
    void BucketDisable();

    // Super aim was switched on for the bucket bomb (and goes back after the last one).
    bool GetIsSuperAimFromBucket() const { return superAimFromBucket_; }
    void SetIsSuperAimFromBucket(bool fromBucket) { superAimFromBucket_ = fromBucket; }
    // Whether the bucket takes part in this level (interim: as last set).
    bool SwitchIsActive() { return isActive_; }
    // Builds the bucket on the level layer `layer` (interim: logged).
    void InitManagerVariables(eng::Node* layer);
    // Removes the bucket's nodes from the level (interim: the level-bound flags only).
    void DeleteAllInstance();

private:
    BucketManager() = default;

    bool isActive_ = false;
    int maxStep_ = 5;
    int fill_ = 0;
    bool menuEnabled_ = false;
    bool clickable_ = false;
    bool mayActivate_ = true;
    bool bombOnCannon_ = false;
    bool justReceivedBomb_ = false;
    bool v2Enabled_ = true;
    int collected_ = 0;
    bool superAimFromBucket_ = false;
};
