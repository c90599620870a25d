/*
 * Boxes a double in a new autoreleased object per call.
 */
#include "engine/values/Double.h"

namespace eng {

Double* Double::create(double value) {
    auto* object = new Double(value);
    object->autorelease();
    return object;
}

}  // namespace eng
