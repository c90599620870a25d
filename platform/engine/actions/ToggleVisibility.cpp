/*
 * Inverts the visibility found at the moment of update(), so two runs cancel out and reverse() can
 * return a plain copy.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace eng {

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

ToggleVisibility* ToggleVisibility::reverse() const {
    return clone();
}

void ToggleVisibility::update(float /*t*/) {
    if (Node* target = getTarget())
        target->setVisible(!target->isVisible());
}

}  // namespace eng
