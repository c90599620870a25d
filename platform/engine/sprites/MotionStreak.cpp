/*
 * Records where the node has been and builds a ribbon from the record. onEnter starts a keyed
 * timer that runs tick, which ages, drops and adds points; appendDrawCommands only reads them.
 * Both sides rely on the points being ordered oldest first.
 */
#include "engine/sprites/MotionStreak.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng {
namespace {

const std::string kSampleKey = "motion-streak-sample";

// Zero length gives a zero vector instead of a division by zero. It occurs when a point's two
// neighbours coincide, as on a path that goes out and straight back; the ribbon then has no width
// at that point.
Vec2 normalized(const Vec2& v) {
    const float length = v.length();
    return length > 0.f ? v / length : Vec2();
}

}  // namespace

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   Texture2D* texture) {
    // Written as a negated comparison so that NaN is refused too. The fade time is later a
    // divisor.
    if (!(fade > 0.f) || !(stroke > 0.f)) {
        ENG_LOGW("sprites", "motion streak: fade %f and stroke %f must be positive",
                 static_cast<double>(fade), static_cast<double>(stroke));
        return nullptr;
    }
    MotionStreak* streak = createWith(new MotionStreak(fade, std::max(minSegment, 0.f), stroke));
    streak->setColor(color);
    streak->setTexture(texture);
    return streak;
}

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture)
        ENG_LOGW("sprites", "motion streak: no image '%s'; drawing the colour alone", file.c_str());
    return create(fade, minSegment, stroke, color, texture);
}

MotionStreak::MotionStreak(float fade, float minSegment, float stroke)
    : fade_(fade), minSegment_(minSegment), stroke_(stroke) {}

void MotionStreak::reset() {
    points_.clear();
}

void MotionStreak::onEnter() {
    Node::onEnter();
    schedule([this](float dt) { tick(dt); }, 0.f, kSampleKey);
}

void MotionStreak::tick(float dt) {
    for (Point& point : points_) point.age += dt;
    // Expired points go before sampling, so the empty check below sees only live ones. A node at
    // rest ends up with a single point, which draws nothing.
    std::erase_if(points_, [this](const Point& point) { return point.age >= fade_; });
    const Vec2& position = getPosition();
    if (points_.empty()) {
        points_.push_back({position, 0.f});
        return;
    }
    const float moved = position.distance(points_.back().position);
    // With a minimum segment of 0 the second test passes for a still node, so the first one
    // prevents duplicate points.
    if (moved > 0.f && moved >= minSegment_)
        points_.push_back({position, 0.f});
}

void MotionStreak::appendDrawCommands(DrawList& out, const AffineTransform& world,
                                      const Color4B& tint) const {
    const size_t count = points_.size();
    // One point has no direction, and count - 1 below would be a zero divisor.
    if (count < 2)
        return;
    // The points are in the parent's space, so undo the node's own transform.
    const AffineTransform parentWorld = world.concat(getParentToNodeTransform());
    DrawCommand& command = out.add(texture_.get(), blend_);
    const float halfStroke = stroke_ / 2.f;
    for (size_t i = 0; i < count; ++i) {
        // Across the path at this point, from its neighbours' direction.
        const Vec2 along =
            normalized(points_[std::min(i + 1, count - 1)].position - points_[i == 0 ? 0 : i - 1].position);
        // A quarter turn of the direction: moving along (1, 0) with stroke 10 gives (0, 5), so the
        // edges lie 5 to either side.
        const Vec2 across = Vec2(-along.y, along.x) * halfStroke;
        Color4B color = tint;
        // Adding 0.5 rounds to nearest: alpha 200 at a quarter of the fade time gives 150.
        color.a = static_cast<uint8_t>(tint.a * std::clamp(1.f - points_[i].age / fade_, 0.f, 1.f) + 0.5f);
        const float v = static_cast<float>(i) / static_cast<float>(count - 1);
        command.vertices.push_back({parentWorld.apply(points_[i].position + across), Vec2(0.f, v), color});
        command.vertices.push_back({parentWorld.apply(points_[i].position - across), Vec2(1.f, v), color});
    }
    // Point i owns vertices 2i and 2i + 1. For i = 1 the triangles are 2, 3, 4 and 3, 5, 4,
    // sharing the edge 3-4.
    for (int i = 0; i + 1 < static_cast<int>(count); ++i) {
        const int left = 2 * i;
        for (int corner : {left, left + 1, left + 2, left + 1, left + 3, left + 2})
            command.indices.push_back(corner);
    }
}

}  // namespace eng
