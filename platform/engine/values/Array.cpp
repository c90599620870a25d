/*
 * Stores counted references in a vector, with one retain per entry, so an object added twice is
 * retained twice and released once for each entry.
 */
#include "engine/values/Array.h"

#include "engine/base/Log.h"

namespace eng {

Array* Array::create() {
    auto* array = new Array();
    array->autorelease();
    return array;
}

Array::~Array() {
    for (Ref* object : objects_) object->release();
}

void Array::addObject(Ref* object) {
    if (!object) {
        ENG_LOGW("values", "Array: null object not added");
        return;
    }
    object->retain();
    objects_.push_back(object);
}

Ref* Array::objectAtIndex(size_t index) const {
    if (index >= objects_.size()) {
        ENG_LOGW("values", "Array: index %zu past the end (%zu objects)", index, objects_.size());
        return nullptr;
    }
    return objects_[index];
}

void Array::removeObjectAtIndex(size_t index) {
    if (index >= objects_.size()) {
        ENG_LOGW("values", "Array: cannot remove index %zu (%zu objects)", index, objects_.size());
        return;
    }
    Ref* object = objects_[index];
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
    // Released only after the entry is gone: this may destroy the object, and code run by its
    // destructor then finds the array without it.
    object->release();
}

}  // namespace eng
