/*
 * Detaches the current target from its parent during update(), whatever the progress value, and
 * passes on the stored cleanup flag.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace eng {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}

RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}

void RemoveSelf::update(float /*t*/) {
    if (Node* target = getTarget())
        target->removeFromParentAndCleanup(cleanup_);
}

}  // namespace eng
