/*
 * Builds a rope between two balls as a chain of Box2D bodies, each shown by a sprite, and takes it
 * apart again. The constructor pins a static anchor at each ball, hangs a row of segments below
 * the first and closes the chain at the second. Letting go of an end stops its sprite following
 * the ball and makes the anchor dynamic, so an anchor's body type doubles as the mark that it is
 * released. Bodies are sized and placed in world units, which are points divided by the ratio r.
 * World changes are checked against IsLocked, because Box2D forbids them during a step.
 */
#include "classic/BallRope.h"

#include <box2d/box2d.h>

#include <cstdlib>

#include "board/DeferredBodyDestroyer.h"
#include "board/TrackableSprite.h"
#include "classic/Ball.h"
#include "classic/BoardProtocol.h"
#include "classic/SharedConstants.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsSprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/TextureCache.h"

namespace classic {
namespace {

// A physics sprite of the named image cut to `size` x `size` from its corner; an empty sprite
// (logged) when the image is missing.
eng::PhysicsSprite* makePiece(const char* image, float size) {
    if (eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(image)) {
        if (eng::SpriteFrame* frame = eng::SpriteFrame::create(texture, eng::Rect(0.f, 0.f, size, size)))
            return eng::PhysicsSprite::createWithSpriteFrame(frame);
    }
    // An empty sprite has no content size, which is why callers test the size before dividing by
    // it to get a scale.
    ENG_LOGW("classic", "rope image \"%s\" is missing; the rope part is empty", image);
    return eng::PhysicsSprite::create();
}

// With a zero mask, and the group index left at its default, Box2D's filter turns down each
// contact; the fixtures serve to give the bodies mass.
void noCollisions(b2FixtureDef& fixture) {
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0x0000;
}

// Both anchors are in their own body's local frame, so a joint may be made while the two points
// lie apart; the solver then draws them together.
b2Joint* join(b2World* world, b2Body* a, const b2Vec2& anchorA, b2Body* b, const b2Vec2& anchorB) {
    b2RevoluteJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = anchorA;
    def.localAnchorB = anchorB;
    def.collideConnected = false;
    def.enableMotor = true;
    def.motorSpeed = 0.f;
    def.maxMotorTorque = 0.f;
    def.enableLimit = false;
    return world->CreateJoint(&def);
}

}  // namespace

BallRope::BallRope(b2World* world, Ball* a, Ball* b, eng::Node* segmentsNode, eng::Node* anchorsNode,
                   BoardProtocol* board)
    : idA_(a->GetUID()), idB_(b->GetUID()), board_(board), world_(world) {
    // Returning here leaves the anchors null, no segments and a count of 0, a state that release
    // and the destructor accept.
    if (world_->IsLocked()) {
        ENG_LOGW("classic", "a rope cannot be made inside a world step; it stays without bodies");
        return;
    }
    const float width = a->GetSprite()->getBoundingBox().size.width;
    // Falls back to 1 because r is a divisor throughout the constructor.
    const float r = SharedConstants::getInstance()->GetPTRatio() > 0.f
                        ? SharedConstants::getInstance()->GetPTRatio()
                        : 1.f;
    Ball* balls[2] = {a, b};
    eng::RefPtr<eng::PhysicsSprite>* anchors[2] = {&anchorA_, &anchorB_};
    b2Body* bodies[2] = {};
    for (int i = 0; i < 2; ++i) {
        const eng::Vec2 at = balls[i]->GetSprite()->getPosition();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(at.x / r, at.y / r);
        def.linearDamping = 0.5f;
        def.angularDamping = 0.f;
        def.allowSleep = true;
        def.awake = true;
        def.enabled = true;
        // Gravity, like the density set below, has no effect while the anchor is static. Once
        // released it falls at full gravity and pulls the nearly weightless segments with it.
        def.gravityScale = 1.f;
        bodies[i] = world_->CreateBody(&def);
        eng::PhysicsSprite* anchor = makePiece("tie_texture.png", 160.f);
        if (anchor->getContentSize().width > 0.f)
            anchor->setScale(width / anchor->getContentSize().width);
        anchor->setB2Body(bodies[i]);
        anchor->setPTMRatio(r);
        if (anchorsNode)
            anchorsNode->addChild(anchor);
        if (board_)
            board_->addFollower(balls[i], anchor, false, true);
        anchors[i]->reset(anchor);
    }
    for (b2Body* body : bodies) {
        b2CircleShape circle;
        circle.m_radius = width * 0.5f / r;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.friction = 200.f;
        fixture.restitution = 0.f;
        fixture.density = 0.01f;
        noCollisions(fixture);
        body->CreateFixture(&fixture);
    }

    // Each segment is half a ball width long, so 2 x S of them span S widths. Balls 3 columns
    // apart in one row give 3, rounded up to 4: 8 segments, 4 widths of rope.
    halfSegments_ = std::abs(a->column - b->column) + std::abs(a->row - b->row);
    if (halfSegments_ % 2 != 0)
        ++halfSegments_;
    // Half the height of a segment, since SetAsBox takes half extents.
    const float half = width * 0.25f / r;
    const b2Vec2 top = bodies[0]->GetPosition();
    b2Body* previous = bodies[0];
    b2Vec2 previousAnchor(0.f, 0.f);
    for (int i = 0; i < 2 * halfSegments_; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // Centres lie 0.25, 0.75, 1.25 widths below anchor A, so each segment's bottom meets the
        // next one's top and these joints start without strain.
        def.position.Set(top.x, top.y - half - i * (width * 0.5f / r));
        def.linearDamping = 0.f;
        def.angularDamping = 0.f;
        def.allowSleep = true;
        def.awake = true;
        def.enabled = true;
        def.gravityScale = 0.007f;
        b2Body* body = world_->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(width * 0.125f / r, half);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.friction = 500.f;
        fixture.restitution = 0.2f;
        fixture.density = 0.1f;
        noCollisions(fixture);
        body->CreateFixture(&fixture);

        eng::PhysicsSprite* piece = makePiece("rope_texture.png", 16.f);
        const eng::Size& size = piece->getContentSize();
        if (size.width > 0.f && size.height > 0.f)
            piece->setScale(width * 0.375f / size.width, width * 0.5f / size.height);
        piece->setB2Body(body);
        piece->setPTMRatio(r);
        if (segmentsNode)
            segmentsNode->addChild(piece);
        segments_.emplace_back(piece);
        joints_.push_back(join(world_, previous, previousAnchor, body, b2Vec2(0.f, half)));
        previous = body;
        previousAnchor.Set(0.f, -half);
    }
    // Anchor B sits at its ball, in general not where the straight chain ends, so this joint bends
    // the rope into place over the next steps. With S = 0 it ties the two anchors directly.
    joints_.push_back(join(world_, previous, previousAnchor, bodies[1], b2Vec2(0.f, 0.f)));
}

BallRope::~BallRope() {
    std::vector<b2Body*> bodies;
    for (auto& piece : segments_) {
        // The body is noted before the sprite lets go of it, as the sprite holds the pointer used
        // to find it.
        bodies.push_back(piece->getB2Body());
        piece->setB2Body(nullptr);
        piece->removeFromParent();
    }
    for (eng::RefPtr<eng::PhysicsSprite>* anchor : {&anchorA_, &anchorB_}) {
        if (!*anchor)
            continue;
        bodies.push_back((*anchor)->getB2Body());
        (*anchor)->stopAllActions();
        (*anchor)->setB2Body(nullptr);
        anchor->reset(nullptr);
    }
    // Inside a world step the joints go with their bodies when those are destroyed after it.
    if (!world_->IsLocked()) {
        // Joints must go before the bodies: destroying a body in Box2D also frees its joints,
        // which would leave the pointers in joints_ dangling.
        for (b2Joint* joint : joints_) world_->DestroyJoint(joint);
    }
    joints_.clear();
    for (b2Body* body : bodies) puzzle::DeferredBodyDestroyer::Destroy(body);
}

void BallRope::release(eng::PhysicsSprite* anchor, int id) {
    if (!anchor || !anchor->getB2Body() || anchor->getB2Body()->GetType() == b2_dynamicBody)
        return;
    if (board_)
        board_->stopFollower(id, anchor);
    if (world_->IsLocked()) {
        ENG_LOGW("classic", "a rope anchor cannot turn dynamic inside a world step; it stays static");
        return;
    }
    anchor->getB2Body()->SetType(b2_dynamicBody);
}

void BallRope::BallShouldFall(Ball* ball) {
    eng::PhysicsSprite* anchor = ball->GetUID() == idA_ ? anchorA_.get() : anchorB_.get();
    // Tested here as well as in release, so that a call for an anchor already dynamic does not
    // raise the count.
    if (!anchor || !anchor->getB2Body() || anchor->getB2Body()->GetType() == b2_dynamicBody)
        return;
    release(anchor, ball->GetUID());
    ++releasedEnds_;
}

void BallRope::DestroyRope() {
    release(anchorA_.get(), idA_);
    release(anchorB_.get(), idB_);
    // Set rather than added to, because one end may have been released and counted before.
    releasedEnds_ = 2;
}

}  // namespace classic
