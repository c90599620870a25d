/*
 * Keeps the count by which engine objects own each other and delete themselves.
 */
#include "engine/base/Ref.h"

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    if (ENG_ASSERT("ref", refCount_ > 0, "retain of an object that is being destroyed"))
        ++refCount_;
}

void Ref::release() {
    if (!ENG_ASSERT("ref", refCount_ > 0, "release of an object that is being destroyed"))
        return;
    // The count is already 0 while the destructor runs, so a retain or release from there fails
    // its assertion.
    if (--refCount_ == 0)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

}  // namespace eng
