#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace eng {

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    // The pending objects and the kept empty buffer change places, so neither loses its capacity
    // and a steady frame autoreleases without the heap.
    std::vector<Ref*> pending;
    pending.swap(spare_);
    pending.swap(objects_);
    for (Ref* object : pending) object->release();
    pending.clear();
    if (pending.capacity() > spare_.capacity())
        spare_.swap(pending);
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace eng
