/*
 * Turns the target's visibility off in one update; the reverse is a Show whether or not the target
 * was visible before.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace eng {

Hide* Hide::create() {
    return autoreleased(new Hide());
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float /*t*/) {
    if (Node* target = getTarget())
        target->setVisible(false);
}

}  // namespace eng
