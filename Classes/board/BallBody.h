#pragma once

#include <cstdint>

class b2Body;
class b2World;

// The static circle body of a bubble: placed at (x, y) points over `ptm` points per metre, radius
// half the bubble's width, linear damping 0.1, gravity scale 0.12, friction 0.5, density 0.1,
// category 0x0001 and mask 0x0010 (bubbles meet only the pots' sensors). The restitution and the
// fixture's user data are the caller's.
struct BallBodySpec {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    double ptm = 1.0;
    float restitution = 0.5f;
    uintptr_t userData = 0;
};

// The body in `world`; null (logged) inside a world step, when no body can be made. The body
// belongs to the world; destroy it through DeferredBodyDestroyer.
b2Body* CreateBallBody(b2World* world, const BallBodySpec& spec);
