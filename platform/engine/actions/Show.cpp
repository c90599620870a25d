/*
 * Sets the target visible on update, ignoring progress, and names Hide as its opposite through
 * reverse().
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"

namespace eng {

Show* Show::create() {
    return autoreleased(new Show());
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float /*t*/) {
    if (Node* target = getTarget())
        target->setVisible(true);
}

}  // namespace eng
