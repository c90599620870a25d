#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Ref;

// The one pool of pending releases, drained by the director once per frame after drawing.
// Game thread only.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added before the call; objects autoreleased by those releases wait
    // for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
    std::vector<Ref*> spare_;  // an empty buffer kept with its capacity for the next frame
};

}  // namespace eng
