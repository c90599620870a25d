#pragma once

#include "engine/actions/Action.h"

namespace puzzle {

class Ball;

// The fall of a free bubble that took over a dropped one, as one action on the free bubble's
// sprite: at its first step the bubble's body (when it has one) turns dynamic and active, and then
// an avatar's gets a linear damping of 2, any other's, while dynamic and awake, a random push
// (x uniform in [-0.5, 0.5), y in [0.5, 1.5), two rand() draws in that order); then it waits out
// its duration, 60 s for an avatar and 10 s for others. The same frames and timings as a callback
// followed by a wait, in one action instead of three and a closure.
//
// Autoreleased; the sprite runs it. The bubble is borrowed: it lives at least as long as its
// sprite's actions (the level scene's free bubbles do). Game thread only.
class FreeFall : public eng::ActionInterval {
public:
    static FreeFall* create(Ball* falling, bool avatar);
    FreeFall* clone() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

private:
    FreeFall(Ball* falling, bool avatar);
    // The body's start, once.
    void release();

    Ball* falling_;
    bool avatar_;
    bool released_ = false;
};

}  // namespace puzzle
