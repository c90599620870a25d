#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

// Moves the target in a straight line from where it is at start to a position in its parent's
// space, in points. Sets the position outright each step, so two moves on one node at once do
// not add up: the later one in the pass wins.
class MoveTo : public ActionInterval {
public:
    // Autoreleased; duration in seconds.
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float duration, const Vec2& value);
    // The end position of a move that starts at `start`.
    virtual Vec2 endFrom(const Vec2& /*start*/) const { return value_; }

    Vec2 value_;  // the end position; MoveBy keeps its offset here

private:
    Vec2 from_;
    Vec2 to_;
};

}  // namespace eng
