#pragma once

#include "engine/actions/MoveTo.h"

namespace eng {

// Moves the target by an offset in points from where it is at start.
class MoveBy : public MoveTo {
public:
    // Autoreleased; duration in seconds.
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    // The move by the negated offset.
    MoveBy* reverse() const override;

protected:
    using MoveTo::MoveTo;
    Vec2 endFrom(const Vec2& start) const override { return start + value_; }
};

}  // namespace eng
