#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace classic {

// The classic mode's fixed values: head-up-display colours, heart frames, life timing,
// thresholds, the physics ratio and the animation speeds. The ratio and the speeds follow the
// ball diameter of classic::SharedMembers; the speeds read their experiment switch on every call.
//
// Ownership: a process-wide singleton created on first use and never destroyed. Game thread only.
class SharedConstants {
public:
    static SharedConstants* getInstance();
    virtual ~SharedConstants() = default;

    virtual eng::Color3B GetMenuButtonRegColor() const { return {255, 255, 255}; }
    virtual eng::Color3B GetScoreColor() const { return {198, 0, 198}; }
    virtual eng::Color3B GetMovesColor() const { return {255, 161, 0}; }
    virtual eng::Color3B GetTimerColor() const { return {1, 1, 1}; }
    virtual eng::Color3B GetComboColor() const { return {255, 231, 66}; }
    virtual eng::Color3B GetComboBackColor() const { return {117, 12, 103}; }
    virtual eng::Color3B GetLifeCountColor() const { return {255, 255, 255}; }
    virtual eng::Color3B GetBoostsLabelColor() const { return {255, 218, 0}; }
    virtual eng::Color3B GetBoostsBackLabelColor() const { return {48, 25, 13}; }
    virtual const char* GetHeartFullSpriteFrameName() const { return "heart2.png"; }
    virtual const char* GetHeartEmptySpriteFrameName() const { return "heart1.png"; }
    virtual const char* GetHeartFullGoldSpriteFrameName() const { return "heart-gold2.png"; }
    // Seconds for one life to refill.
    virtual int GetSecondsForLife() const { return 1800; }
    virtual int GetMaxLifeCount() const { return 5; }
    virtual int BurstSeqToFireball() const { return 7; }
    virtual int ComboCountToBomb() const { return 10; }
    virtual int ExplodeMineRatio() const { return 5; }
    // Points per metre of the classic bodies: ball diameter x 1.2.
    virtual float GetPTRatio() const;
    // 1 % of the window width, truncated.
    virtual int GetMinMovigPixels() const;

    // Seconds per point of path: 0.0012 (0.001 with switch 1, 0.00165 with 2) / (D / 24).
    float GetBallPathSpeed() const;
    // Seconds between pops: 0.105 (0.005 with switch 1).
    float GetBallExplodeSpeed() const;
    // The engine's window size, unchanged.
    eng::Size GetModifiedWinSize() const;
    // 1 when the visible area's diagonal is 7 inches or more at the screen's dots per inch, else
    // 0; 0 (logged) when the density is unknown.
    int getScreenSizeType() const;

protected:
    SharedConstants() = default;
};

}  // namespace classic
