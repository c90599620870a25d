#pragma once

#include "engine/actions/ScaleTo.h"

namespace eng {

// Multiplies the target's x and y scales at start by the given factors.
class ScaleBy : public ScaleTo {
public:
    // Autoreleased; duration in seconds.
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    // The scale by the inverse factors; null (logged) when a factor is 0.
    ScaleBy* reverse() const override;

protected:
    using ScaleTo::ScaleTo;
    Vec2 endFrom(const Vec2& start) const override { return Vec2(start.x * value_.x, start.y * value_.y); }
};

}  // namespace eng
