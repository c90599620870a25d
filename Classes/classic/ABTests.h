#pragma once

namespace classic {

// The classic mode's experiment switches. Each is 0 in this system; tests may set them to reach
// the other branches of the values that read them on every call (the path speed, the pop speed,
// the pop sound).
//
// Ownership: a process-wide singleton created on first use and never destroyed. Game thread only.
class ABTests {
public:
    static ABTests* getInstance();

    int ShootingSpeed() const { return shootingSpeed_; }
    int ExplosionType() const { return explosionType_; }
    int ExplosionSounds() const { return explosionSounds_; }
    int TutorialType() const { return tutorialType_; }
    int HasScoreAnimation() const { return hasScoreAnimation_; }

    // For tests only; nothing in the game changes a switch.
    void SetForTesting(int shootingSpeed, int explosionType, int explosionSounds);

private:
    ABTests() = default;
    int shootingSpeed_ = 0;
    int explosionType_ = 0;
    int explosionSounds_ = 0;
    int tutorialType_ = 0;
    int hasScoreAnimation_ = 0;
};

}  // namespace classic
