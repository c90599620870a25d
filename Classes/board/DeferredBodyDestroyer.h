#pragma once

#include <cstddef>

class b2Body;
class b2World;

namespace puzzle {

// Destroys Box2D bodies of bubbles and ropes safely. Inside a world step (a contact callback, the
// world locked) Box2D cannot destroy a body, so the body waits here until the owner of the world
// calls Flush after its step. Either way the body's and its fixtures' user data are cleared at
// once, so no callback of the rest of the step, nor the contact teardown of the later
// destruction, reads the object that owned the body.
//
// The owner of the world (the level scene) calls Flush(world) after every Step and Forget(world)
// before deleting the world (the world then frees the waiting bodies itself).
//
// Process-wide; game thread only. Bodies are not owned: they belong to their world.
class DeferredBodyDestroyer {
public:
    // Destroys `body` now, or after the step when its world is locked. Null does nothing.
    static void Destroy(b2Body* body);
    // Destroys the bodies of `world` that waited for its step to end. Nothing while it is locked.
    static void Flush(b2World* world);
    // Drops the waiting bodies of `world` without touching them.
    static void Forget(b2World* world);
    // Bodies of `world` still waiting.
    static size_t PendingCount(const b2World* world);
};

}  // namespace puzzle
