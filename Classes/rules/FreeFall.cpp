/*
 * Frees a bubble's body on the action's first step and lets the rest of the duration pass idle;
 * starting the action again rearms it.
 */
#include "rules/FreeFall.h"

#include <box2d/box2d.h>

#include <cstdlib>

#include "board/Ball.h"

namespace puzzle {

FreeFall* FreeFall::create(Ball* falling, bool avatar) {
    return autoreleased(new FreeFall(falling, avatar));
}

FreeFall::FreeFall(Ball* falling, bool avatar) : falling_(falling), avatar_(avatar) {
    initWithDuration(avatar ? 60.f : 10.f);
}

FreeFall* FreeFall::clone() const {
    return create(falling_, avatar_);
}

void FreeFall::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    released_ = false;
}

void FreeFall::update(float /*t*/) {
    // Progress is ignored: whichever step comes first does the release.
    if (released_)
        return;
    released_ = true;
    release();
}

void FreeFall::release() {
    // With no body there is nothing to free, yet the action still lasts its full time.
    b2Body* body = falling_ ? falling_->GetBody() : nullptr;
    if (!body)
        return;
    body->SetType(b2_dynamicBody);
    body->SetEnabled(true);
    if (avatar_) {
        body->SetLinearDamping(2.f);
    } else if (body->GetType() == b2_dynamicBody && body->IsAwake()) {
        // The push comes after the type change because Box2D applies forces only to dynamic
        // bodies. Draws at half range give x = 0 and y = 1.
        const float x = static_cast<float>(std::rand()) / (static_cast<float>(RAND_MAX) + 1.f) - 0.5f;
        const float y = 0.5f + static_cast<float>(std::rand()) / (static_cast<float>(RAND_MAX) + 1.f);
        body->ApplyForceToCenter(b2Vec2(x, y), true);
    }
}

}  // namespace puzzle
