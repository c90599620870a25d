#include "engine/actions/BezierBy.h"

namespace eng {

BezierBy* BezierBy::create(float duration, const BezierConfig& offsets) {
    return autoreleased(new BezierBy(duration, offsets));
}

BezierBy* BezierBy::clone() const {
    return create(getDuration(), config_);
}

BezierBy* BezierBy::reverse() const {
    // Seen from the end, the controls swap and every offset is taken from there.
    const BezierConfig& c = config_;
    return create(getDuration(), BezierConfig{c.control2 - c.end, c.control1 - c.end, -c.end});
}

BezierConfig BezierBy::resolve(const Vec2& start) const {
    return BezierConfig{start + config_.control1, start + config_.control2, start + config_.end};
}

}  // namespace eng
