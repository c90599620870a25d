/*
 * Sets a stored position on the target in one update, whatever the progress; without a target it
 * does nothing.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace eng {

Place* Place::create(const Vec2& position) {
    return autoreleased(new Place(position));
}

Place* Place::clone() const {
    return create(position_);
}

void Place::update(float /*t*/) {
    if (Node* target = getTarget())
        target->setPosition(position_);
}

}  // namespace eng
