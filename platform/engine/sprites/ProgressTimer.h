#pragma once

#include <vector>

#include "engine/actions/ProgressTarget.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawableNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

// A bar showing part of a sprite: the percentage (0..100) of the sprite's size along each axis
// the bar-change rate selects, growing from the midpoint. Midpoint (0, 0) with rate (1, 0) fills
// from the left; midpoint (0.5, 0) with rate (0, 1) fills upward; midpoint (1, y) fills from the
// right. The sprite is retained but not a child: the timer draws it, with the sprite's texture
// rect, flips, blend function, colour and opacity, times its own colour and opacity. Its content
// size is the sprite's, taken when the sprite is set. Game thread.
class ProgressTimer : public Node, public DrawableNode, public ProgressTarget {
public:
    // Autoreleased; null (logged) without a sprite. Starts at 0 %, midpoint (0.5, 0.5), rate (1, 1).
    static ProgressTimer* create(Sprite* sprite);

    // Null is refused (logged).
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    // Clamped to 0..100.
    void setPercentage(float percent) override;
    float getPercentage() const override { return percentage_; }
    // In 0..1 of the content, each clamped.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Per axis in 0..1, each clamped: 1 shows the percentage of that axis, 0 all of it.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    // The part of the content on show, in node space; empty at 0 %.
    Rect getShownRect() const;

    void appendDrawCommands(DrawList& out, const AffineTransform& world, const Color4B& tint) const override;

private:
    ProgressTimer() = default;
    bool init() override;

    RefPtr<Sprite> sprite_;
    float percentage_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
};

}  // namespace eng
