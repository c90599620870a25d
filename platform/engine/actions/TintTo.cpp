/*
 * Blends a node's colour towards a goal fixed at creation, using the colour found at start as the
 * other end.
 */
#include "engine/actions/TintTo.h"

#include "engine/actions/Interpolate.h"
#include "engine/scene/Node.h"

namespace eng {

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return autoreleased(new TintTo(duration, Color3B{red, green, blue}));
}

TintTo::TintTo(float duration, const Color3B& color) : to_(color) {
    initWithDuration(duration);
}

TintTo* TintTo::clone() const {
    return create(getDuration(), to_.r, to_.g, to_.b);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here, so a tint that follows another action begins from the colour that action left.
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (Node* target = getTarget())
        target->setColor(interpolate::color(from_, to_, t));
}

}  // namespace eng
