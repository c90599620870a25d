/*
 * Keeps a sprite and its Box2D body at the same placement, with the body as the source of truth.
 * The setters store the value in the node and push it to the body through SetTransform;
 * syncFromBody brings the body's placement back on binding, on entering and from a timer under
 * kFollowKey. Lengths pass through ptmRatio_ and angles through the two helpers, which flip the
 * sign.
 */
#include "engine/physics/PhysicsSprite.h"

#include <box2d/box2d.h>

#include "engine/base/Angle.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

const std::string kFollowKey = "physics-sprite-follow";

// Box2D turns counter-clockwise in radians, nodes clockwise in degrees.
float nodeDegrees(float bodyRadians) {
    return radiansToDegrees(-bodyRadians);
}
float bodyRadians(float nodeDegrees) {
    return degreesToRadians(-nodeDegrees);
}

}  // namespace

PhysicsSprite* PhysicsSprite::create() {
    return createWith(new PhysicsSprite());
}

void PhysicsSprite::setB2Body(b2Body* body) {
    // One last copy while the old body can still be read; the node keeps that placement once the
    // getters fall back to it.
    if (body_ && !body)
        syncFromBody();
    body_ = body;
    if (body_) {
        syncFromBody();
        followBody();
    } else {
        unschedule(kFollowKey);
    }
}

void PhysicsSprite::setPTMRatio(float ratio) {
    // Written as a negation so that NaN is refused too; setPosition divides by the ratio.
    if (!(ratio > 0.f)) {
        ENG_LOGW("physics", "PTM ratio %f refused; it stays %f", static_cast<double>(ratio),
                 static_cast<double>(ptmRatio_));
        return;
    }
    ptmRatio_ = ratio;
    syncFromBody();
}

void PhysicsSprite::setIgnoreBodyRotation(bool ignore) {
    ignoreBodyRotation_ = ignore;
    syncFromBody();
}

Vec2 PhysicsSprite::getPosition() const {
    if (!body_)
        return Node::getPosition();
    // With a ratio of 32, a body at (2, 3) metres gives (64, 96) points.
    const b2Vec2& metres = body_->GetPosition();
    return Vec2(metres.x * ptmRatio_, metres.y * ptmRatio_);
}

float PhysicsSprite::getRotation() const {
    if (!body_ || ignoreBodyRotation_)
        return Node::getRotation();
    return nodeDegrees(body_->GetAngle());
}

bool PhysicsSprite::canMoveBody() const {
    if (!body_->GetWorld()->IsLocked())
        return true;
    ENG_LOGW("physics", "a body cannot move inside a world step; the sprite stays with its body");
    return false;
}

void PhysicsSprite::setPosition(const Vec2& position) {
    Node::setPosition(position);
    if (body_ && canMoveBody()) {
        body_->SetTransform(b2Vec2(position.x / ptmRatio_, position.y / ptmRatio_), body_->GetAngle());
    }
}

void PhysicsSprite::setRotation(float degrees) {
    Node::setRotation(degrees);
    if (body_ && !ignoreBodyRotation_ && canMoveBody())
        body_->SetTransform(body_->GetPosition(), bodyRadians(degrees));
}

void PhysicsSprite::syncFromBody() {
    if (!body_)
        return;
    // Node's own setter, as this class's override would send the value back to the body.
    Node::setPosition(getPosition());
    if (!ignoreBodyRotation_)
        Node::setRotation(getRotation());
}

void PhysicsSprite::onEnter() {
    Sprite::onEnter();
    syncFromBody();
    followBody();
}

void PhysicsSprite::followBody() {
    if (!body_ || !isRunning())
        return;
    schedule([this](float) { syncFromBody(); }, 0.f, kFollowKey);
}

}  // namespace eng
