/*
 * Swaps a counted reference, registering with the pool under the object held, so removal precedes
 * clearing the pointer.
 */
#include "app/WeakRef.h"

#include "app/WeakRefPool.h"

void WeakRef::reset(eng::Ref* object) {
    if (object)
        object->retain();
    if (object_) {
        WeakRefPool::getInstance().remove(this);
        eng::Ref* old = object_;
        object_ = nullptr;
        old->release();
    }
    object_ = object;
    if (object_)
        WeakRefPool::getInstance().add(this);
}
