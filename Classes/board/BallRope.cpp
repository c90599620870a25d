/*
 * Ties two bubbles together with jointed Box2D bodies: a circle at each bubble and a chain of thin
 * boxes between them, each body moving a sprite of its own. The constructor builds it all in one
 * pass, from the first tie down the chain to the second. After that only the ends change:
 * BallShouldFall() releases one and DestroyRope() both, each through loosen(), which counts an end
 * once. The destructor unbinds the sprites first and then hands the bodies to
 * DeferredBodyDestroyer. A locked world refuses new bodies and type changes, so a rope made during
 * a step keeps null tie bodies and no segments.
 */
#include "board/BallRope.h"

#include <box2d/box2d.h>

#include <cstdlib>

#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "board/DeferredBodyDestroyer.h"
#include "board/SharedConstants.h"
#include "board/TrackableSprite.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsSprite.h"

namespace puzzle {
namespace {

constexpr const char* kTieImage = "tie_texture.png";
constexpr const char* kRopeImage = "rope_texture.png";

// Falls back to a sprite without an image when the image gives none, so that a body still gets a
// node to move.
eng::PhysicsSprite* makeSprite(const char* image) {
    eng::PhysicsSprite* sprite = eng::PhysicsSprite::create(image);
    return sprite ? sprite : eng::PhysicsSprite::create();
}

// Scales `sprite` to width x height points (nothing for a sprite without size).
void scaleTo(eng::Node* sprite, float width, float height) {
    const eng::Size& size = sprite->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f)
        return;
    sprite->setScaleX(width / size.width);
    sprite->setScaleY(height / size.height);
}

// Box2D lets two fixtures collide only when each one's category is in the other's mask. Here
// 0x0001 & 0x0010 is 0, so ties and segments pass through one another and touch only fixtures of
// category 0x0010 that accept 0x0001.
void setFilter(b2FixtureDef& fixture) {
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0x0010;
}

// The anchors are in each body's own coordinates; the joint holds the two points together and
// leaves the bodies free to turn around them.
b2RevoluteJointDef link(b2Body* a, const b2Vec2& anchorA, b2Body* b, const b2Vec2& anchorB) {
    b2RevoluteJointDef joint;
    joint.bodyA = a;
    joint.bodyB = b;
    joint.localAnchorA = anchorA;
    joint.localAnchorB = anchorB;
    joint.collideConnected = false;
    return joint;
}

}  // namespace

BallRope::BallRope(b2World* world, Ball* a, Ball* b, eng::Node* segmentParent, eng::Node* tieParent,
                   BoardProtocol* board)
    : world_(world), board_(board) {
    // The uids are stored before the lock check, so even a rope without bodies recognises its
    // bubbles and counts its loose ends.
    ends_[0].uid = a->GetUID();
    ends_[1].uid = b->GetUID();
    if (world_->IsLocked()) {
        ENG_LOGW("board", "a rope cannot be made inside a world step; it stays without bodies");
        return;
    }
    // The ratio divides every position below, so one that is zero or negative is replaced by 1.
    const double ratio = SharedConstants::getInstance()->GetPTRatio();
    ptm_ = ratio > 0.0 ? static_cast<float>(ratio) : 1.f;
    const TrackableSprite* sprite = a->GetSprite();
    // Bubble A alone sizes the whole rope, by its width as scaled. A content width of 80 at scale
    // 0.5 gives width 40 and radius 20 points; at 32 points per metre r is 0.625 m.
    const float width = sprite->getContentSize().width * sprite->getScaleX();
    const float radius = width / 2.f;
    segmentLength_ = radius / ptm_;
    const float r = segmentLength_;

    // The ties, static at their bubbles.
    Ball* balls[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        TrackableSprite* bubble = balls[i]->GetSprite();
        eng::Node* parent = bubble->getParent();
        eng::Vec2 at = bubble->getPosition();
        // A bubble's position is relative to its own parent, so it goes through world space into
        // the tie parent's space, the one the bodies use.
        if (parent && tieParent)
            at = tieParent->convertToNodeSpace(parent->convertToWorldSpace(at));
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(at.x / ptm_, at.y / ptm_);
        b2Body* body = world_->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = r;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.friction = 200.f;
        fixture.restitution = 0.f;
        // Density means nothing while the tie is static; it gives the tie its mass once loosen()
        // makes it dynamic.
        fixture.density = 0.01f;
        setFilter(fixture);
        body->CreateFixture(&fixture);

        eng::PhysicsSprite* tie = makeSprite(kTieImage);
        scaleTo(tie, width, width);
        tie->setB2Body(body);
        tie->setPTMRatio(ptm_);
        if (tieParent)
            tieParent->addChild(tie);
        if (board_)
            board_->addFollower(balls[i], tie, false, true);
        ends_[i].body = body;
        ends_[i].sprite.reset(tie);
    }

    // The chain: 2n segments hanging below tie A, each joined to the one before.
    int n = std::abs(a->row - b->row) + std::abs(a->col - b->col);
    // The distance is counted in rows plus columns. From (2, 3) to (5, 5) it is 3 + 2 = 5, rounded
    // up to 6, which makes 12 segments of length r, or six bubble widths of rope. With n = 0 the
    // loop is skipped and the last joint links the two ties directly.
    if (n % 2 != 0)
        ++n;
    const b2Vec2 start = ends_[0].body->GetPosition();
    b2Body* previous = ends_[0].body;
    b2Vec2 previousAnchor(0.f, 0.f);
    for (int i = 0; i < 2 * n; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // Centres lie half a segment below the tie and then one segment apart: with r = 0.5 they
        // are 0.25, 0.75 and 1.25 below it. Each top edge thus meets the bottom of the piece
        // before, and the joints start unstretched.
        def.position.Set(start.x, start.y - r / 2.f - i * r);
        def.linearDamping = 0.1f;
        def.angularDamping = 0.8f;
        def.gravityScale = 0.004f;
        b2Body* segment = world_->CreateBody(&def);
        b2PolygonShape box;
        // SetAsBox takes half extents, so the box is 0.5 r wide and r high; the sprite below is
        // drawn wider, at 0.75 of the radius.
        box.SetAsBox(0.25f * r, 0.5f * r);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.friction = 500.f;
        fixture.restitution = 0.2f;
        fixture.density = 0.1f;
        setFilter(fixture);
        segment->CreateFixture(&fixture);
        // The first segment hangs from the centre of tie A, each later one from the bottom middle
        // of its predecessor.
        const b2RevoluteJointDef joint = link(previous, previousAnchor, segment, b2Vec2(0.f, r / 2.f));
        world_->CreateJoint(&joint);

        eng::PhysicsSprite* piece = makeSprite(kRopeImage);
        scaleTo(piece, 0.75f * radius, radius);
        piece->setB2Body(segment);
        piece->setPTMRatio(ptm_);
        if (segmentParent)
            segmentParent->addChild(piece);
        segments_.push_back(segment);
        segmentSprites_.emplace_back(piece);
        previous = segment;
        previousAnchor.Set(0.f, -r / 2.f);
    }
    // The far end: without this joint the chain would dangle from tie A alone.
    const b2RevoluteJointDef last = link(previous, previousAnchor, ends_[1].body, b2Vec2(0.f, 0.f));
    // The chain was laid straight down, so this joint usually starts stretched, and the solver
    // draws the free end to tie B over the next steps.
    world_->CreateJoint(&last);
}

BallRope::~BallRope() {
    // Sprites let go of their bodies before these are handed over, so none is left pointing at a
    // destroyed body.
    for (auto& piece : segmentSprites_) {
        piece->setB2Body(nullptr);
        piece->removeFromParent();
    }
    for (b2Body* segment : segments_) DeferredBodyDestroyer::Destroy(segment);
    for (End& end : ends_) {
        if (end.sprite)
            end.sprite->setB2Body(nullptr);
        DeferredBodyDestroyer::Destroy(end.body);
    }
}

void BallRope::loosen(End& end) {
    // Without this check a second call for the same end would push the state past 2.
    if (end.loose)
        return;
    end.loose = true;
    // The state counts released ends, not dynamic bodies: it rises even when the tie has no body
    // or has to stay static below.
    ++state_;
    if (board_ && end.sprite)
        board_->stopFollower(end.uid, end.sprite.get());
    if (!end.body)
        return;
    // Box2D does not allow a body's type to change while the world is stepping.
    if (world_->IsLocked()) {
        ENG_LOGW("board", "a rope tie cannot turn dynamic inside a world step; it stays static");
        return;
    }
    end.body->SetType(b2_dynamicBody);
}

void BallRope::BallShouldFall(const Ball* ball) {
    if (!ball)
        return;
    for (End& end : ends_) {
        // Bubbles are matched by uid, so the rope keeps no pointer to either of them.
        if (end.uid == ball->GetUID()) {
            loosen(end);
            return;
        }
    }
}

void BallRope::DestroyRope() {
    // After one BallShouldFall() this releases only the other end, taking the state from 1 to 2.
    for (End& end : ends_) loosen(end);
}

}  // namespace puzzle
