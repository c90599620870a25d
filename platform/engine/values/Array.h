#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// An ordered list of Refs. The array retains every object it holds and releases it when the object
// is removed or the array is destroyed. Do not add or remove while iterating. Game thread.
class Array : public Ref {
public:
    using const_iterator = std::vector<Ref*>::const_iterator;

    // An empty autoreleased array.
    static Array* create();
    ~Array() override;

    // Appends and retains `object`; null is refused (logged).
    void addObject(Ref* object);
    // The object at `index`, not retained for the caller; null (logged) past the end.
    Ref* objectAtIndex(size_t index) const;
    // Releases and removes the object at `index`; past the end it is logged and nothing changes.
    void removeObjectAtIndex(size_t index);
    size_t count() const { return objects_.size(); }

    const_iterator begin() const { return objects_.begin(); }
    const_iterator end() const { return objects_.end(); }

private:
    Array() = default;

    std::vector<Ref*> objects_;
};

}  // namespace eng
