#pragma once

#include <string>

#include "engine/scene/Sprite.h"

class b2Body;

namespace eng {

// A sprite placed by a Box2D body. While bound, its position is the body's position times the
// PTM ratio (points per metre, in the parent's space) and its rotation the body's angle in degrees,
// clockwise as nodes turn (Box2D turns counter-clockwise), unless body rotation is ignored; setting
// the position or rotation moves the body. Unbound (a null body) it is a plain sprite again, left
// where the body last put it.
//
// The body is not owned: it belongs to its world, and whoever destroys it unbinds the sprite first.
//
// Node reads its placement through non-virtual getters, so the node's own values follow the body
// by a copy: once on binding and on enter, and every frame while running, in a timer (timers tick
// after the per-frame updates, so a world stepped in an update is drawn where it stepped to). The
// getters below, called on a PhysicsSprite, read the body itself. Game thread.
class PhysicsSprite : public SpriteFactory<PhysicsSprite, Sprite> {
public:
    // Autoreleased, unbound; the other factories are SpriteFactory's, as for Sprite.
    static PhysicsSprite* create();
    using SpriteFactory<PhysicsSprite, Sprite>::create;
    static constexpr SpriteKind kKind{"physics", "physics sprite"};

    // Binds `body` (null unbinds) and takes its placement at once.
    void setB2Body(b2Body* body);
    b2Body* getB2Body() const { return body_; }
    // Points per metre; 1 until set. Values <= 0 are refused (logged).
    void setPTMRatio(float ratio);
    float getPTMRatio() const { return ptmRatio_; }
    // When on, the rotation is the node's own and the body's angle is neither read nor set.
    void setIgnoreBodyRotation(bool ignore);
    bool isIgnoreBodyRotation() const { return ignoreBodyRotation_; }

    // Points in the parent's space: the body's while bound, else the node's.
    Vec2 getPosition() const;
    float getPositionX() const { return getPosition().x; }
    float getPositionY() const { return getPosition().y; }
    // Degrees, clockwise: the body's angle while bound and not ignored, else the node's.
    float getRotation() const;

    // While bound these move the body too; inside a world step (world locked) the body cannot move,
    // which is logged, and the next copy puts the node back where the body is.
    using Node::setPosition;
    void setPosition(const Vec2& position) override;
    void setPositionX(float x) { setPosition(Vec2(x, getPositionY())); }
    void setPositionY(float y) { setPosition(Vec2(getPositionX(), y)); }
    void setRotation(float degrees) override;

    // Copies the body's placement into the node now; nothing when unbound.
    void syncFromBody();

    void onEnter() override;

protected:
    PhysicsSprite() = default;

private:
    // Starts the per-frame copy when bound and running.
    void followBody();
    bool canMoveBody() const;

    b2Body* body_ = nullptr;
    float ptmRatio_ = 1.f;
    bool ignoreBodyRotation_ = false;
};

}  // namespace eng
