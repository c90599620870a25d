/*
 * Boxes a bool in a new autoreleased object per call.
 */
#include "engine/values/Bool.h"

namespace eng {

Bool* Bool::create(bool value) {
    auto* object = new Bool(value);
    object->autorelease();
    return object;
}

}  // namespace eng
