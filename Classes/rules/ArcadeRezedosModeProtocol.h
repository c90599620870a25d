#pragma once

#include <functional>

#include "engine/base/Geometry.h"

namespace puzzle {

// What the arcade rules tell the level scene about moves, time, the win and the bucket.
//
// Implemented by the level scene; no ownership passes. Positions are world points. Game thread
// only.
class ArcadeRezedosModeProtocol {
public:
    virtual ~ArcadeRezedosModeProtocol() = default;

    // The moves left / the seconds played changed.
    virtual void MovesChanged(int moves) = 0;
    virtual void TimeChanged(int time) = 0;
    // Plays the win animations, then runs `done`.
    virtual void RunWinAnimations(std::function<void()> done) = 0;
    virtual bool IsRandomGift(int value) = 0;
    // Menus and boost buttons on or off (off when the win starts).
    virtual void EnableAllGameFeatures(bool enabled) = 0;
    // The moves display, where the win's drop-ins start, and another start point for drop-ins.
    virtual eng::Vec2 GetMovesPosition() = 0;
    virtual eng::Vec2 GetRezedoSoapSniperPosition() = 0;
    // Bucket-bomb aiming on or off.
    virtual void SetBucketBombRotationAndAim(bool on) = 0;
    virtual void SetWhiteBackground() = 0;
    // The last bucket bomb has been shot.
    virtual void BucketBombWasShot() = 0;
};

}  // namespace puzzle
