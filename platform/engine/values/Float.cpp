/*
 * Boxes a float in a new autoreleased object per call.
 */
#include "engine/values/Float.h"

namespace eng {

Float* Float::create(float value) {
    auto* object = new Float(value);
    object->autorelease();
    return object;
}

}  // namespace eng
