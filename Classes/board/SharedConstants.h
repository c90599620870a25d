#pragma once

#include "engine/base/Color.h"

namespace puzzle {

// The puzzle mode's tuning constants and label colours.
//
// Ownership: a process-wide singleton created on first use and never destroyed. The getters are
// virtual so that a mode can tune them. Game thread only.
class SharedConstants {
public:
    static SharedConstants* getInstance();
    virtual ~SharedConstants() = default;

    virtual eng::Color3B GetMenuButtonRegColor() const { return {255, 255, 255}; }
    virtual eng::Color3B GetScoreColor() const { return {255, 161, 0}; }
    virtual eng::Color3B GetMovesColor() const { return {255, 161, 0}; }
    virtual eng::Color3B GetTimerColor() const { return {1, 1, 1}; }
    virtual eng::Color3B GetComboColor() const { return {250, 205, 121}; }
    virtual eng::Color3B GetComboBackColor() const { return {206, 126, 34}; }
    virtual eng::Color3B GetLifeCountColor() const { return {255, 255, 255}; }
    virtual eng::Color3B GetBoostsLabelColor() const { return {255, 218, 0}; }
    virtual eng::Color3B GetBoostsBackLabelColor() const { return {48, 25, 13}; }
    // Seconds for one life to come back, and the most lives.
    virtual int GetSecondsForLife() const { return 1800; }
    virtual int GetMaxLifeCount() const { return 5; }
    // Bursts and combos that earn boosts.
    virtual int BurstSeqToFireball() const { return 7; }
    virtual int ComboCountToBomb() const { return 10; }
    virtual int BurstSeqToMultiColor() const { return 35; }
    virtual int BurstSeqToDeathRow() const { return 35; }
    virtual int ExplodeMineRatio() const { return 5; }
    virtual int GetMagicShootScore() const { return 300; }
    // The starter pack: coins, discount percentage, offer duration.
    virtual int GetStPackCoinsAmount() const { return 100; }
    virtual int GetStPackPercentage() const { return 70; }
    virtual int GetStPackTiming() const { return 0; }
    virtual int GetWorldTickets() const { return 3; }
    virtual double GetMinLife() const { return 25.0; }
    virtual double GetLifePerGame() const { return (100.0 - GetMinLife()) * 0.25; }
    virtual double GetLifePerSecond() const { return GetLifePerGame() / 1800.0; }
    // Pixels per physics metre: the bubble diameter over 1.5.
    virtual double GetPTRatio() const;
    virtual double GetBallExplodeSpeed() const { return 0.03; }
    // A touch must move this many pixels (1 % of the window width) to count as a move.
    virtual int GetMinMovigPixels() const;
    // The value analytics sends for "no value".
    virtual int GetNullValueForFirebase() const { return -99; }

protected:
    SharedConstants() = default;
};

}  // namespace puzzle
