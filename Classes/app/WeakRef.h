#pragma once

#include "engine/base/Ref.h"

// A pointer to an engine object that holds one reference to it, cleared together with every other
// weak reference to the object, and the object destroyed, in the first frame in which only weak
// references still hold it (WeakRefPool's pass). Game thread only.
class WeakRef {
public:
    WeakRef() = default;
    explicit WeakRef(eng::Ref* object) { reset(object); }
    WeakRef(const WeakRef& other) { reset(other.object_); }
    WeakRef& operator=(const WeakRef& other) {
        reset(other.object_);
        return *this;
    }
    WeakRef& operator=(eng::Ref* object) {
        reset(object);
        return *this;
    }
    ~WeakRef() { reset(nullptr); }

    // Null once the pool has cleared it.
    eng::Ref* get() const { return object_; }
    template <class T>
    T* get() const {
        return dynamic_cast<T*>(object_);
    }
    explicit operator bool() const { return object_ != nullptr; }

private:
    friend class WeakRefPool;
    // Holds `object` (retained first, so re-assigning an object this is the only holder of never
    // frees it) and lets the current one go.
    void reset(eng::Ref* object);

    eng::Ref* object_ = nullptr;
};
