#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

// Puts the target at a position in its parent's space, in points.
class Place : public ActionInstant {
public:
    // Autoreleased.
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

private:
    explicit Place(const Vec2& position) : position_(position) {}

    Vec2 position_;
};

}  // namespace eng
