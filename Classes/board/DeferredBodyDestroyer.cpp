/*
 * Destroys Box2D bodies at once or, when their world is locked, parks them in a map keyed by world
 * until Flush. Destroy fills a world's list, Flush empties it through DestroyBody, and Forget
 * drops it without touching the bodies.
 */
#include "board/DeferredBodyDestroyer.h"

#include <box2d/box2d.h>

#include <map>
#include <vector>

#include "engine/base/Log.h"

namespace puzzle {
namespace {

std::map<const b2World*, std::vector<b2Body*>>& pending() {
    static std::map<const b2World*, std::vector<b2Body*>> bodies;
    return bodies;
}

void clearUserData(b2Body* body) {
    body->GetUserData().pointer = 0;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        fixture->GetUserData().pointer = 0;
    }
}

}  // namespace

void DeferredBodyDestroyer::Destroy(b2Body* body) {
    if (!body)
        return;
    clearUserData(body);
    b2World* world = body->GetWorld();
    if (world->IsLocked()) {
        ENG_LOGD("board", "a body released inside a world step is destroyed after the step");
        pending()[world].push_back(body);
        return;
    }
    world->DestroyBody(body);
}

void DeferredBodyDestroyer::Flush(b2World* world) {
    if (!world || world->IsLocked())
        return;
    auto found = pending().find(world);
    if (found == pending().end())
        return;
    // The list is moved out and its map entry erased before the first DestroyBody, so callbacks
    // raised by the destruction meet no entry for this world and cannot change the vector being
    // walked.
    std::vector<b2Body*> bodies = std::move(found->second);
    pending().erase(found);
    for (b2Body* body : bodies) world->DestroyBody(body);
}

void DeferredBodyDestroyer::Forget(b2World* world) {
    pending().erase(world);
}

size_t DeferredBodyDestroyer::PendingCount(const b2World* world) {
    auto found = pending().find(world);
    return found == pending().end() ? 0 : found->second.size();
}

}  // namespace puzzle
