/*
 * Gives a bubble its fixed circle in the Box2D world, converting points to metres on the way.
 */
#include "board/BallBody.h"

#include <box2d/box2d.h>

#include "engine/base/Log.h"

b2Body* CreateBallBody(b2World* world, const BallBodySpec& spec) {
    if (world->IsLocked()) {
        ENG_LOGW("board", "a bubble made inside a world step gets no body");
        return nullptr;
    }
    b2BodyDef def;
    // Box2D applies damping and gravity scale to dynamic bodies only, so those values matter only
    // if the type is changed later.
    def.type = b2_staticBody;
    // For example, 64 points at 32 points per metre become 2 m.
    def.position.Set(static_cast<float>(spec.x / spec.ptm), static_cast<float>(spec.y / spec.ptm));
    def.linearDamping = 0.1f;
    def.angularDamping = 0.f;
    def.allowSleep = true;
    def.awake = true;
    def.fixedRotation = false;
    def.bullet = false;
    def.enabled = true;
    def.gravityScale = 0.12f;
    b2Body* body = world->CreateBody(&def);

    // CreateFixture clones the shape, so a local is enough.
    b2CircleShape circle;
    circle.m_radius = static_cast<float>(spec.width / 2.0 / spec.ptm);
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 0.5f;
    fixture.restitution = spec.restitution;
    fixture.density = 0.1f;
    fixture.isSensor = false;
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0x0010;
    fixture.filter.groupIndex = 0;
    fixture.userData.pointer = spec.userData;
    body->CreateFixture(&fixture);
    return body;
}
