#pragma once

#include <map>
#include <vector>

#include "engine/base/Ref.h"

class WeakRef;

// The weak references of every object, and the per-frame pass (priority -1, before the
// executor and every other update) that clears them and destroys an object once only they hold
// it. Game thread only.
class WeakRefPool : public eng::Ref {
public:
    // Made on first use; its pass is registered with the director's scheduler whenever a weak
    // reference is added and the pass is not scheduled.
    static WeakRefPool& getInstance();

    void add(WeakRef* weak);
    // Forgets one registration; the object's entry stays (empty) until the next pass.
    void remove(WeakRef* weak);
    // The pass.
    void update(float dt);

private:
    WeakRefPool() = default;

    std::map<eng::Ref*, std::vector<WeakRef*>> entries_;
};
