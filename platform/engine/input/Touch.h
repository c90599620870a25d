#pragma once

#include "engine/base/Geometry.h"

namespace eng {

// One pointer's touch, in world points with the origin at the bottom left.
class Touch {
public:
    Touch(int id, const Vec2& start) : id_(id), start_(start), previous_(start), location_(start) {}

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 start_, previous_, location_;
};

}  // namespace eng
