#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/DrawableNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"

namespace eng {

// A fading ribbon along the path the node's own position takes (move the node each frame to make
// it follow another). While running it samples its position once per frame, in a timer after the
// frame's updates: it keeps a point whenever it has moved at least the minimum segment from the
// last point kept, and drops points older than the fade time. It draws a strip of triangles
// `stroke` wide through the points, in its parent's space (its own rotation and scale do not
// apply), coloured by its colour and opacity and fading to transparent at the tail; the texture,
// if any, runs across the strip in u and along it in v. Game thread.
class MotionStreak : public Node, public DrawableNode {
public:
    // Autoreleased. `fade` seconds a point lasts, `minSegment` points moved between points,
    // `stroke` width in points; null for fade or stroke <= 0 (logged). A null texture draws the
    // colour alone.
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                Texture2D* texture);
    // As above with the texture of `file`; a missing image is logged and the colour drawn alone.
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                const std::string& file);

    // Forgets every point: the ribbon starts again from the next sample.
    void reset();
    size_t getPointCount() const { return points_.size(); }

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_.reset(texture); }
    // Premultiplied alpha (as textures are stored) until set.
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void onEnter() override;
    void appendDrawCommands(DrawList& out, const AffineTransform& world, const Color4B& tint) const override;

private:
    struct Point {
        Vec2 position;  // parent space
        float age;      // seconds
    };

    MotionStreak(float fade, float minSegment, float stroke);
    // One frame: ages and drops points, then samples the position.
    void tick(float dt);

    float fade_;
    float minSegment_;
    float stroke_;
    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<Point> points_;  // oldest first
};

}  // namespace eng
